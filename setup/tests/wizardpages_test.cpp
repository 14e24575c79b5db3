// The wizard's pages driven as a user would: the cell and space group, the single atoms with the
// Place Atoms dialog (rock salt entered and placed, through to the structure), optimisation,
// environment, and the welcome, automatic-settings and summary pages.
#include "setup/diff42advsheet.h"
#include "setup/diff42wizcompadvdlg.h"
#include "setup/tests/wizardfixture.h"

#include "editing/dialogs/autobuilddlg.h"
#include "editing/symmetrydlg.h"
#include "model/tests/rocksalt.h"

#include "platform/ui/bitmaptable.h"
#include "platform/ui/commondialog.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/slider.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace wizardtest;

namespace {

// A code is the space group's number times 100 plus its setting: P 1 is group 1, so 100, and F m
// -3 m is group 225, so 22500. The cases below show the last digits at work, with 1400 for P 1
// 21/c 1 and 1401 for P 1 21/n 1, both group 14.
constexpr int P1 = 100;
constexpr int Fm3m = 22500;

// An id without a control counts as disabled, so a false result covers both a greyed and an absent
// control.
bool Enabled(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

// Kept apart from Enabled because a control can be one without the other: the convergence limit on
// the optimisation page is expected to be enabled while hidden.
bool Shown(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    return control && control->IsWindowVisible();
}

// Fixture for tests that open the whole wizard modally. A test prepares a sheet, queues answers
// for the dialogs the wizard will open, hands Run a script of user actions, and then checks the
// sheet, which outlives the modal run.
class WizardPagesTest : public WizardTest {
protected:
    // Runs the wizard with the user's part; its result.
    INT_PTR Run(CDiff42WizSheet& sheet, const std::function<void(CDiff42WizSheet&)>& script)
    {
        // DoModal does not return before the wizard ends, so the user's part has to be queued
        // first and must itself close the wizard with Cancel, Finish or Save and Quit. A failed
        // ASSERT inside a script returns from that script only; the test's lines after Run are
        // still executed.
        sheet.SetWizardMode();
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        return sheet.DoModal();
    }
    // The space-group dialog answered with the symbol.
    static void ChooseSpaceGroup(const char* symbol)
    {
        // The dialog id ties this answer to the space-group dialog. Callers queue it before Run
        // queues the wizard's script, although the wizard is the dialog that opens first. The
        // symbol is captured as a pointer, so its text must live until the dialog opens.
        HeadlessDialogs().Add(IDD_SYMMETRY, [symbol](CDialog& d) {
            TypeText(d, IDC_SYMMETRY_SYMBOL, symbol);
            ClickButton(d, IDOK);
        });
    }
    // A structure with rock salt's cell in P 1 and nothing in it.
    static void EmptyCubicCell(CStructure& s)
    {
        // An empty site list leaves the contents to the test, which adds composition and placed
        // atoms to the sheet itself. With energyOnly at 1 the job has no diffraction data; the
        // optimisation test sets it back to 0 to get a usable balance slider.
        CArray<CParm> none;
        s.DefineStructure("P 1", RockSaltCell, none);
        s.diff42.energyOnly = 1;
    }
    void SetUp() override
    {
        // The base set-up comes first, then the profile entry that drops the welcome page and
        // makes the cell page the first. The entry must be written before a sheet is constructed,
        // since a new sheet already has its first page chosen. Tests that want the welcome page
        // write 1 over it.
        WizardTest::SetUp();
        m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 0);
    }
};

TEST_F(WizardPagesTest, CellPageFieldsButtonsAndLeaving)
{
    CStructure s;
    EmptyCubicCell(s);
    // The value -999 marks an undefined number. Here it leaves the gamma field empty and keeps
    // Next disabled, though the other five cell values are known.
    s.cell.gamma = -999.0f;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    Run(sheet, [&](CDiff42WizSheet& d) {
        CWnd& page = sheet.m_cellPage;
        ASSERT_EQ(d.GetActivePage(), &page);
        // An undefined value is an empty field; the first page offers neither Back nor Next.
        EXPECT_STREQ(TextOf(page, IDC_WIZ_CELL_A + 5), "");
        EXPECT_STREQ(TextOf(page, IDC_WIZ_CELL_A), "5.64");
        EXPECT_FALSE(Enabled(d, ID_WIZBACK));
        EXPECT_FALSE(Enabled(d, ID_WIZNEXT));
        EXPECT_TRUE(Enabled(d, IDC_SAVE_AND_QUIT));
        // A value is taken as its field loses the focus.
        TypeText(page, IDC_WIZ_CELL_A + 5, "90");
        // Typing alone does not store the number; moving the focus to another field does. The cell
        // fields have consecutive ids in the order a, b, c, alpha, beta, gamma, so offset 5 is
        // gamma, the same index as in m_cell.
        FocusControl(page, IDC_WIZ_CELL_A);
        EXPECT_FLOAT_EQ(sheet.m_cellPage.m_cell[5], 90.0f);
        ClickButton(d, IDCANCEL);
    });

    // Leaving: a change below 1e-4 is none; a new group, chosen in the dialog or typed into the
    // field as a symbol or a number, gives its general multiplicity and shows with its number.
    CStructure full;
    EmptyCubicCell(full);
    struct Case {
        const char* a;
        const char* chosen;  // null: the dialog is not used
        const char* typed;  // null: the field is not typed into
        int changed;
        int code;
        int multiplicity;
        const char* shown;
    };
    // The cell's a is 5.64. Typing 5.64005 differs by 0.00005 and counts as unchanged, while 5.641
    // differs by 0.001 and counts as a change. In the other rows a stays the same and the new
    // group alone sets the flag. The number 225 is taken with blanks around it and selects the
    // same code as the symbol. The field then shows the full symbol, so the text can differ from
    // what was entered.
    const Case cases[] = {
        {"5.64005", nullptr, nullptr, 0, P1, 1, "P 1 (1)"},
        {"5.641", nullptr, nullptr, 1, P1, 1, "P 1 (1)"},
        {"5.64", "P 1 21/c 1", nullptr, 1, 1400, 4, "P 1 21/c 1 (14)"},
        {"5.64", "P 1 21/n 1", nullptr, 1, 1401, 4, "P 1 21/n 1 (14)"},
        {"5.64", "F m -3 m", nullptr, 1, Fm3m, 192, "F 4/m -3 2/m (225)"},
        {"5.64", nullptr, "P 1 21/n 1", 1, 1401, 4, "P 1 21/n 1 (14)"},
        {"5.64", nullptr, " 225 ", 1, Fm3m, 192, "F 4/m -3 2/m (225)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + (c.chosen ? c.chosen : c.typed ? c.typed : ""));
        // A fresh sheet from the same structure for each case, so that neither the change flag nor
        // the group of one case reaches the next.
        CDiff42WizSheet next;
        next.InitFromStructure(full);
        if (c.chosen)
            ChooseSpaceGroup(c.chosen);
        Run(next, [&](CDiff42WizSheet& d) {
            CWnd& page = next.m_cellPage;
            EXPECT_TRUE(Enabled(d, ID_WIZNEXT));
            TypeText(page, IDC_WIZ_CELL_A, c.a);
            if (c.chosen)
                ClickButton(page, IDC_CELL_CHANGE);
            // The text is turned into a group when the focus leaves the field. The check of the
            // shown symbol below comes before Next, so the focus has to be moved here.
            if (c.typed) {
                TypeText(page, IDC_CELL_SPACEGROUP, c.typed);
                FocusControl(page, IDC_WIZ_CELL_A);
            }
            EXPECT_STREQ(TextOf(page, IDC_CELL_SPACEGROUP), c.shown);
            ClickButton(d, ID_WIZNEXT);
            EXPECT_EQ(d.GetActivePage(), &next.m_moleculePage);
            ClickButton(d, IDCANCEL);
        });
        // Cancel closes the wizard without undoing what the pages stored in the sheet, so the
        // results of leaving the cell page can still be read.
        EXPECT_EQ(next.m_cellChanged, c.changed);
        EXPECT_EQ(next.m_spaceGroupCode, c.code);
        EXPECT_EQ(next.m_generalMultiplicity, c.multiplicity);
    }

    // A typed text that names no group keeps the page, says so and leaves the group as it was;
    // typed again right, it is taken.
    CDiff42WizSheet unknown;
    unknown.InitFromStructure(full);
    Run(unknown, [&](CDiff42WizSheet& d) {
        CWnd& page = unknown.m_cellPage;
        TypeText(page, IDC_CELL_SPACEGROUP, "P 9 9");
        FocusControl(page, IDC_WIZ_CELL_A);
        EXPECT_STREQ(TextOf(page, IDC_CELL_SPACEGROUP), "P 9 9");
        // Cleared here so that the count below covers just the two refused attempts to leave, one
        // by Next and one by Save and Quit.
        HeadlessPrompt().Clear();
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &page);
        ClickButton(d, IDC_SAVE_AND_QUIT);
        EXPECT_EQ(d.GetActivePage(), &page);
        ASSERT_EQ(HeadlessPrompt().Messages().size(), 2u);
        for (const auto& message : HeadlessPrompt().Messages())
            EXPECT_STREQ(message.text, "P 9 9:\nInvalid space group!");
        EXPECT_EQ(unknown.m_spaceGroupCode, P1);
        TypeText(page, IDC_CELL_SPACEGROUP, "P 1 21/n 1");
        // No focus change this time: Next itself takes the typed text before it leaves the page.
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &unknown.m_moleculePage);
        ClickButton(d, IDCANCEL);
    });
    // Save and Quit was refused above, so the wizard must end with the code of the later Cancel.
    EXPECT_EQ(unknown.GetModalResult(), IDCANCEL);
    EXPECT_EQ(unknown.m_spaceGroupCode, 1401);
    HeadlessPrompt().Clear();

    // A value out of range keeps the page with the framework's message.
    CDiff42WizSheet refused;
    refused.InitFromStructure(full);
    Run(refused, [&](CDiff42WizSheet& d) {
        // Offset 3 is alpha, the first of the three angles; 200 lies above the upper limit of 180.
        TypeText(refused.m_cellPage, IDC_WIZ_CELL_A + 3, "200");
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &refused.m_cellPage);
        ClickButton(d, IDCANCEL);
    });
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, "Enter a number between 0 and 180.");
}

// Changing the group from P 1 to P -1 must carry the placed atoms over to the new symmetry, once,
// and tell the user about a count that no longer fits.
TEST_F(WizardPagesTest, CellPageMovesPlacedAtomsAndReportsTheCount)
{
    CStructure s;
    EmptyCubicCell(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_atomsPage.m_composition.Add(Site(6, 0, 2));
    // The arguments are element, charge, multiplicity, Wyckoff letter, the three coordinates and
    // the flags. The point 0.1, 0.2, 0.3 is no inversion centre, so in P -1 it is a general
    // position and its multiplicity goes from 1 to 2.
    sheet.m_atomsPage.m_placedAtoms.Add(Placed(6, 0, 1, 'a', 0.1f, 0.2f, 0.3f, 0xF0));
    ChooseSpaceGroup("P -1");
    Run(sheet, [&](CDiff42WizSheet& d) {
        ClickButton(sheet.m_cellPage, IDC_CELL_CHANGE);
        ClickButton(d, ID_WIZNEXT);
        // Back and on again: the atoms are not moved twice.
        ClickButton(d, ID_WIZBACK);
        ClickButton(d, ID_WIZNEXT);
        ClickButton(d, IDCANCEL);
    });
    // Next was clicked twice on the cell page. A second message would show that the second click
    // had transformed the atoms again.
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    CString expected;
    expected.LoadString(IDS_WIZ_TRANSFORM_COUNT);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, expected);
    EXPECT_EQ(HeadlessPrompt().Messages()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    ASSERT_EQ(sheet.m_atomsPage.m_placedAtoms.GetSize(), 1);
    EXPECT_EQ(sheet.m_atomsPage.m_placedAtoms[0].multiplicity, 2);
}

// The Place Atoms dialog's script: each atom type on the position of that text.
void PlaceOn(const std::vector<std::pair<int, const char*>>& placements)
{
    // The list is captured by value because the script runs later, when the caller's temporary
    // vector is gone. The cast relies on the dialog id, which limits the script to the Place Atoms
    // dialog. Types are chosen by their index in the dialog's list, positions by exact text such
    // as "4a".
    HeadlessDialogs().Add(IDD_PLACE_ATOMS, [placements](CDialog& d) {
        auto& dialog = static_cast<CDiff42WizCompAdvDlg&>(d);
        for (const auto& [type, position] : placements) {
            ChooseItem(d, IDC_PLACE_TYPE, type);
            ChooseItem(d, IDC_PLACE_WYCKOFF, dialog.m_positions.FindStringExact(-1, position));
            ClickButton(d, IDC_PLACE_ADD);
        }
        ClickButton(d, IDOK);
    });
}

// The full path from an empty cell to a finished structure: group, composition, placement, and the
// transfer into the structure. The answers for both inner dialogs are queued before Run because
// the wizard opens them from within its script.
TEST_F(WizardPagesTest, RockSaltEnteredAndPlacedBecomesTheStructure)
{
    CStructure s;
    EmptyCubicCell(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    ChooseSpaceGroup("F m -3 m");
    PlaceOn({{0, "4a"}, {1, "4b"}});
    const INT_PTR result = Run(sheet, [&](CDiff42WizSheet& d) {
        ClickButton(sheet.m_cellPage, IDC_CELL_CHANGE);
        ClickButton(d, ID_WIZNEXT);
        // No molecules: on to the single atoms, where nothing lets the user go on yet.
        ClickButton(d, ID_WIZNEXT);
        CDiff42WizComp2Dlg& page = sheet.m_atomsPage;
        ASSERT_EQ(d.GetActivePage(), &page);
        EXPECT_FALSE(Enabled(d, ID_WIZNEXT));
        EXPECT_FALSE(Enabled(page, IDC_WIZ_ADD));
        EXPECT_FALSE(Enabled(page, IDC_ATOMS_PLACE));
        // "Add" comes on for an element and a count of at least 1.
        const std::tuple<const char*, const char*, bool> typed[] = {
            {"Xx", "1", false}, {"Na", "0", false}, {"du", "1", true}, {"Na", "abc", false}, {"Na", "1", true}};
        // The fields are filled in pairs and the button is checked after each pair. The last row
        // must stay the valid "Na" and "1", because the charge and the Add click that follow work
        // on what it leaves in the fields.
        for (const auto& [element, count, ready] : typed) {
            TypeText(page, IDC_ATOMS_ELEMENT, element);
            TypeText(page, IDC_WIZ_COUNT, count);
            EXPECT_EQ(Enabled(page, IDC_WIZ_ADD), ready) << element << " " << count;
        }
        TypeText(page, IDC_ATOMS_CHARGE, "1");
        ClickButton(page, IDC_WIZ_ADD);
        // An element chosen from the list.
        ChooseItem(page, IDC_ATOMS_ELEMENT, page.m_elements.FindStringExact(-1, "Cl"));
        TypeText(page, IDC_ATOMS_CHARGE, "-1");
        TypeText(page, IDC_WIZ_COUNT, "1");
        ClickButton(page, IDC_WIZ_ADD);
        // Entered after both atoms were added, so the existing rows have to be recalculated: the
        // last column is the count per formula unit times Z, here 1 times 4.
        TypeText(page, IDC_ATOMS_Z, "4");
        EXPECT_TRUE(Enabled(d, ID_WIZNEXT));
        ASSERT_EQ(page.m_list.GetItemCount(), 2);
        const char* rows[2][4] = {{"Na", "+1.00", "1", "4"}, {"Cl", "-1.00", "1", "4"}};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_STREQ(page.m_list.GetItemText(row, column), rows[row][column]);
        // The density follows from the cell: four formula units of 58.44 g/mol are 233.8 g/mol,
        // and 5.64 cubed is 179.4 cubic angstroms, so 233.8 times 1.6605 divided by 179.4 gives
        // 2.16. Comparing the position with 0 tests the beginning of the text and leaves whatever
        // follows open.
        EXPECT_EQ(TextOf(page, IDC_WIZ_CONTENTS).Find("Unit cell contents:  Na4 Cl4 -- Density: 2.16"), 0)
            << TextOf(page, IDC_WIZ_CONTENTS).GetString();

        ClickButton(page, IDC_ATOMS_PLACE);
        ASSERT_EQ(page.m_placedAtoms.GetSize(), 2);
        // Every atom sits on a fixed position: nothing is left to optimise.
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &page);
        // Next is refused for a structure without free coordinates, but Save and Quit is accepted
        // and adds no message of its own, so one message is expected in all.
        ClickButton(d, IDC_SAVE_AND_QUIT);
    });
    EXPECT_EQ(result, IDC_SAVE_AND_QUIT);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    CString expected;
    expected.LoadString(IDS_WIZ_ALL_FIXED);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, expected);

    // The structure is checked after this explicit transfer of the sheet's contents, which the
    // test makes once the wizard has closed.
    sheet.ApplyToStructure(s);
    EXPECT_EQ(s.symmetry.code, Fm3m);
    EXPECT_EQ(s.diff42.zValue, 4);
    const CArray<CParm>& sites = s.parms.sites;
    ASSERT_EQ(sites.GetSize(), 2);
    // Sodium on 4a lies at 0, 0, 0 and chlorine on 4b at 1/2, 1/2, 1/2. The three coordinates of
    // an atom are equal, so one number per atom is enough.
    const std::tuple<int, float, char, float> placed[] = {{11, 1.0f, 'a', 0.0f}, {17, -1.0f, 'b', 0.5f}};
    for (int i = 0; i < 2; ++i) {
        const auto& [element, charge, letter, x] = placed[i];
        EXPECT_EQ(sites[i].element, element);
        EXPECT_FLOAT_EQ(sites[i].charge, charge);
        EXPECT_EQ(sites[i].wyckoffLetter, letter);
        EXPECT_EQ(sites[i].multiplicity, 4);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(sites[i].xyz[k], x);
        // The mask limits the check to these four bits, all of which must be set for an atom on a
        // fixed position; other engine flags may have any value.
        EXPECT_EQ(sites[i].engineFlags & 0xF0, 0xF0);
    }
}

TEST_F(WizardPagesTest, AtomsPageDeletesExcessAtomsAndAsksAboutSitesWithoutPosition)
{
    CStructure s;
    EmptyCubicCell(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    CDiff42WizComp2Dlg& atoms = sheet.m_atomsPage;
    // With two formula units, the two oxygens per formula become 4 in the cell, the number
    // expected in the last column of the list's second row.
    atoms.m_formulaUnits = 2;
    atoms.m_composition.Add(Site(14, 4, 1));
    atoms.m_composition.Add(Site(8, -2, 2));
    atoms.m_placedAtoms.Add(Placed(14, 4, 1, 'a', 0.1f, 0.1f, 0.1f, 0xF0));
    // The letter '?' marks a site without a Wyckoff position; it is this oxygen that raises the
    // question on Next.
    atoms.m_placedAtoms.Add(Placed(8, -2, 1, '?', 0.3f, 0.3f, 0.3f, 0x10));
    // Next is clicked twice on the atoms page and asks each time, since the oxygen is still
    // without a position after silicon is deleted. The first answer keeps the page, the second
    // lets the wizard go on.
    HeadlessPrompt().Answer({IDNO, IDYES});
    Run(sheet, [&](CDiff42WizSheet& d) {
        ClickButton(d, ID_WIZNEXT);
        ClickButton(d, ID_WIZNEXT);
        ASSERT_EQ(d.GetActivePage(), &atoms);
        EXPECT_STREQ(atoms.m_list.GetItemText(1, 3), "4");
        // The question about the site without a Wyckoff position: No stays.
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &atoms);
        // Deleting silicon removes the placed silicon atom.
        atoms.m_list.ClickItem(0, 0, MK_LBUTTON, CPoint(5, 5));
        // The click on the row before selects it, and Delete acts on the selection. With silicon
        // gone from the composition its placed atom is in excess and goes too, which leaves oxygen
        // at index 0.
        ClickButton(atoms, IDC_WIZ_DELETE);
        EXPECT_EQ(atoms.m_placedAtoms.GetSize(), 1);
        EXPECT_EQ(atoms.m_placedAtoms[0].element, 8);
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &sheet.m_diffractionPage);
        ClickButton(d, IDCANCEL);
    });
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 2u);
    const CScriptedPrompt::Message& question = HeadlessPrompt().Messages()[0];
    CString expected;
    expected.LoadString(IDS_WIZ_NO_WYCKOFF);
    EXPECT_STREQ(question.text, expected);
    EXPECT_EQ(question.type, UINT(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
    // Leaving the page built the atom types of what is left.
    EXPECT_EQ(sheet.m_atomTypes.GetSize(), 1);
}

// Covers the values the page takes from the structure, how the choice of method depends on the
// coordinates, and how the seed range is put in order on leaving.
TEST_F(WizardPagesTest, OptimisationPageSeedsSlidersAndMethod)
{
    CStructure s;
    EmptyCubicCell(s);
    s.diff42.energyOnly = 0;
    s.diff42.cfWeight = 0.5f;
    s.diff42.optSpeed = 8;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    // A complete structure: every atom placed with coordinates, one of them free.
    sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    sheet.m_atomsPage.m_placedAtoms.Add(Placed(11, 1, 1, 'a', 0.1f, 0.2f, 0.3f, 0x10));
    CDiff42WizOptDlg& page = sheet.m_optimisationPage;
    Run(sheet, [&](CDiff42WizSheet& d) {
        ASSERT_TRUE(d.SetActivePage(&page));
        // The slider runs in hundredths: a weight of 0.5 is position 50, and position 73 further
        // down is shown as 0.73.
        EXPECT_EQ(page.m_balance.GetPos(), 50);
        EXPECT_EQ(page.m_speed.GetPos(), 8);
        EXPECT_TRUE(page.m_balance.IsWindowEnabled());
        EXPECT_STREQ(TextOf(page, IDC_OPT_BALANCE_TEXT), "0.50");
        // The local method for a complete structure, with the (hidden) convergence fields.
        EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(IDC_WIZ_FILLING_METHOD))->GetCurSel(), 1);
        EXPECT_TRUE(Enabled(page, IDC_WIZ_FILLING_METHOD));
        EXPECT_TRUE(Enabled(page, IDC_OPT_LIMIT));
        EXPECT_FALSE(Shown(page, IDC_OPT_LIMIT));
        ChooseItem(page, IDC_WIZ_FILLING_METHOD, 0);
        EXPECT_FALSE(Enabled(page, IDC_OPT_LIMIT));
        page.m_balance.SetPos(73);
        // Setting the position from code does not tell the page about it, so the scroll message
        // that ends a drag is sent by hand, with the slider's address as its sender.
        page.SendMessage(WM_HSCROLL, TB_ENDTRACK, LPARAM(&page.m_balance));
        EXPECT_STREQ(TextOf(page, IDC_OPT_BALANCE_TEXT), "0.73");
        // The range is entered the wrong way round. Leaving the page swaps it, so after Back the
        // first field shows 10.
        TypeText(page, IDC_OPT_SEED_FROM, "20");
        TypeText(page, IDC_OPT_SEED_TO, "10");
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &sheet.m_environmentPage);
        // Back: the user's pick of the global method stays.
        ClickButton(d, ID_WIZBACK);
        // The structure is still complete, which made the local method, index 1, the preset on
        // first entry. Coming back must not apply that preset again over the user's 0.
        EXPECT_EQ(page.m_method, 0);
        EXPECT_STREQ(TextOf(page, IDC_OPT_SEED_FROM), "10");
        TypeText(page, IDC_OPT_SEED_FROM, "");
        TypeText(page, IDC_OPT_SEED_TO, "7");
        ClickButton(d, ID_WIZNEXT);
        ClickButton(d, IDCANCEL);
    });
    // The start was left empty and the end was 7. The single number becomes the start, and -1
    // stands for the field without a value.
    EXPECT_EQ(page.m_seedFrom, 7);
    EXPECT_EQ(page.m_seedTo, -1);
    EXPECT_STREQ(page.m_costBalanceText, "0.73");

    // Without diffraction data the balance is not the user's; with a coordinate missing only the
    // global method is offered.
    CDiff42WizSheet other;
    s.diff42.energyOnly = 1;
    other.InitFromStructure(s);
    other.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    // The -999 in x is a missing coordinate, which makes the structure incomplete: the method is
    // fixed at 0 and its list is disabled.
    other.m_atomsPage.m_placedAtoms.Add(Placed(11, 1, 1, 'a', -999.0f, 0.2f, 0.3f, 0x10));
    Run(other, [&](CDiff42WizSheet& d) {
        CDiff42WizOptDlg& opt = other.m_optimisationPage;
        ASSERT_TRUE(d.SetActivePage(&opt));
        EXPECT_FALSE(opt.m_balance.IsWindowEnabled());
        EXPECT_FALSE(Shown(opt, IDC_OPT_BALANCE_TEXT));
        EXPECT_FALSE(Enabled(opt, IDC_WIZ_FILLING_METHOD));
        EXPECT_EQ(opt.m_method, 0);
        // Zero is just below the lower limit of 1, so Next must keep the page. The one message
        // counted afterwards also shows that the first wizard raised none.
        TypeText(opt, IDC_OPT_SEED_FROM, "0");
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &opt);
        ClickButton(d, IDCANCEL);
    });
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, "Enter an integer between 1 and 999999.");
}

TEST_F(WizardPagesTest, EnvironmentPageLocationAndTheQuestionsAtStart)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "jobs";
    // Leftovers of an aborted run would change which questions appear. The subfolder is there for
    // the first case, which shows that folders alone do not count as files in the way.
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    CStructure s;
    EmptyCubicCell(s);
    struct Case {
        const char* name;
        bool scriptExists;
        bool otherFile;
        int answer;  // 0: no question
        INT_PTR result;
    };
    // The order matters because the cases share the folder. The first needs it free of files, and
    // other.txt from the second is still there in the third, where a single question at Start is
    // expected for both files together.
    const Case cases[] = {
        {"a folder of folders asks nothing", false, false, 0, ID_WIZFINISH},
        {"another file in the folder: No stays", false, true, IDNO, IDCANCEL},
        {"the script exists: Yes starts", true, true, IDYES, ID_WIZFINISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPrompt().Clear();
        if (c.otherFile)
            std::ofstream(folder / "other.txt") << "x";
        if (c.scriptExists)
            std::ofstream(folder / "quartz run.inp") << "x";
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        // Something to place, without which Start is refused.
        sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
        sheet.m_jobName = "salt";
        const std::string chosen = (folder / "quartz run.inp").string();
        // Answers are used in the order they are queued: the save dialog's overwrite question
        // comes first, while the location is chosen, and the question at Start second.
        if (c.scriptExists)  // the save dialog asks before it takes an existing file
            HeadlessPrompt().Answer({IDYES});
        if (c.answer)
            HeadlessPrompt().Answer({c.answer});
        const INT_PTR result = Run(sheet, [&](CDiff42WizSheet& d) {
            CDiff42WizEnvDlg& page = sheet.m_environmentPage;
            ASSERT_TRUE(d.SetActivePage(&page));
            EXPECT_FALSE(Enabled(page, IDC_ENV_LOCATION));
            EXPECT_FALSE(Shown(page, IDC_ENV_PATH));
            EXPECT_TRUE(Enabled(page, IDC_ENV_AUTO_BUILD_SETTINGS));
            ClickButton(page, IDC_ENV_AUTO_BUILD);
            EXPECT_FALSE(Enabled(page, IDC_ENV_AUTO_BUILD_SETTINGS));
            ClickButton(page, IDC_ENV_INPUT_ONLY);
            EXPECT_TRUE(Shown(page, IDC_ENV_PATH));
            // Queued without an id, inside the wizard's script and just before the click that
            // opens the save dialog. The id edt1 is the common dialog's file name field.
            HeadlessDialogs().Add([&](CDialog& save) {
                CString title;
                save.GetWindowText(title);
                EXPECT_STREQ(title, "Save Script File As");
                TypeText(save, edt1, chosen.c_str());
                ClickButton(save, IDOK);
            });
            ClickButton(page, IDC_ENV_LOCATION);
            // The job name follows the chosen file without its folder and extension, replacing the
            // "salt" set before.
            EXPECT_STREQ(sheet.m_jobName, "quartz run");
            EXPECT_STREQ(TextOf(page, IDC_ENV_PATH), chosen.c_str());
            ClickButton(d, ID_WIZNEXT);
            ASSERT_EQ(d.GetActivePage(), &sheet.m_summaryPage);
            ClickButton(d, ID_WIZFINISH);
            if (c.result == IDCANCEL) {
                // No keeps the wizard open on the summary.
                EXPECT_EQ(d.GetActivePage(), &sheet.m_summaryPage);
                ClickButton(d, IDCANCEL);
            }
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sheet.m_environmentPage.m_autoBuild, 0);
        EXPECT_EQ(sheet.m_environmentPage.m_inputFilesOnly, 1);
        size_t questions = 0;
        // Counted by text, not by number of messages, because in the third case the save dialog
        // has put a question of its own. The check for pending answers then shows that every
        // queued answer was really asked for.
        for (const auto& message : HeadlessPrompt().Messages())
            questions += message.text.Find("Choose YES to overwrite") >= 0;
        EXPECT_EQ(questions, c.answer ? 1u : 0u);
        EXPECT_EQ(HeadlessPrompt().PendingAnswers(), 0u);
    }
    fs::remove_all(folder);
}

TEST_F(WizardPagesTest, WelcomeAutomaticAndSummaryPages)
{
    // Has to precede the sheet's construction, which decides whether the welcome page comes first.
    m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 1);
    CStructure s;
    EmptyCubicCell(s);
    // A job state of an ended run makes the sheet treat this as a job set up before, and the
    // automatic settings then start switched off.
    s.diff42.jobState = CDiff42::GlobalEnded;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
    sheet.m_atomsPage.m_composition.Add(Site(17, -1, 1));
    sheet.m_noEquivalentReflections = 1;
    ASSERT_EQ(sheet.m_previousJob, 1);
    ASSERT_EQ(sheet.m_automaticPage.m_automatic, 0);
    CWnd main;
    // The quick start posts a command to the application's main window, so the test needs a real
    // window to receive it. It is a local object, which is why m_pMainWnd is set back to null
    // after the run.
    ASSERT_TRUE(main.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0));
    m_app.m_pMainWnd = &main;
    std::vector<MSG> posted;
    const INT_PTR result = Run(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizWelcomeDlg& welcome = sheet.m_welcomePage;
        ASSERT_EQ(d.GetActivePage(), &welcome);
        EXPECT_FALSE(Enabled(d, ID_WIZBACK));
        EXPECT_TRUE(Enabled(d, ID_WIZNEXT));
        EXPECT_EQ(TextOf(welcome, IDC_WELCOME_TEXT).Find("Current structure parameters:\r\n"), 0);
        // The quick start opens from the main window; the wizard stays.
        ClickButton(welcome, IDC_WELCOME_QUICKSTART);
        MSG msg;
        // Takes the posted messages out of the queue at once, limited to the main window, so that
        // they can be compared after the wizard has closed.
        while (PeekMessage(&msg, &main, 0, 0, PM_REMOVE))
            posted.push_back(msg);
        EXPECT_EQ(d.GetActivePage(), &welcome);
        ClickButton(welcome, IDC_WELCOME_HIDE);
        ClickButton(d, ID_WIZNEXT);
        // The default passed here is 1, so a missing entry would fail the test; the 0 must have
        // been written.
        EXPECT_EQ(m_app.GetProfileInt("Structure Solution Wizard", "ShowWelcomePage", 1), 0u);
        // From the cell page Back leads to the welcome.
        EXPECT_TRUE(Enabled(d, ID_WIZBACK));

        CDiff42WizAutoDlg& automatic = sheet.m_automaticPage;
        ASSERT_TRUE(d.SetActivePage(&automatic));
        EXPECT_EQ(automatic.IsDlgButtonChecked(IDC_AUTO_MANUAL), UINT(BST_CHECKED));
        // For a job set up before, on is the user's own choice; off again is the default.
        ClickButton(automatic, IDC_AUTO_AUTOMATIC);
        // The default 5 is neither of the stored values, 1 for on and -1 for the default, so a
        // missing entry cannot pass for either. The entry is read as unsigned, hence the cast for
        // the -1.
        EXPECT_EQ(m_app.GetProfileInt("Pelorin-Kernel", "Automatic Settings", 5), 1u);
        ClickButton(automatic, IDC_AUTO_AUTOMATIC);
        EXPECT_EQ(int(m_app.GetProfileInt("Pelorin-Kernel", "Automatic Settings", 5)), -1);
        // The third click leaves the automatic settings on. Together with the jump to the summary,
        // Next then passes over the potential, optimisation and environment pages.
        ClickButton(automatic, IDC_AUTO_AUTOMATIC);
        ClickButton(automatic, IDC_AUTO_TO_SUMMARY);
        ClickButton(d, ID_WIZNEXT);

        CDiff42WizFinalDlg& summary = sheet.m_summaryPage;
        ASSERT_EQ(d.GetActivePage(), &summary);
        EXPECT_EQ(TextOf(summary, IDC_WIZ_CONTENTS).Find("Structure parameters:\r\n"), 0);
        EXPECT_STREQ(TextOf(d, ID_WIZFINISH), "Start");
        EXPECT_TRUE(Enabled(d, ID_WIZFINISH));
        EXPECT_FALSE(Shown(d, ID_WIZNEXT));
        // Back returns to the page before the summary; the automatic box shows clear again.
        ClickButton(d, ID_WIZBACK);
        EXPECT_EQ(d.GetActivePage(), &sheet.m_environmentPage);
        ASSERT_TRUE(d.SetActivePage(&automatic));
        EXPECT_EQ(automatic.IsDlgButtonChecked(IDC_AUTO_AUTOMATIC), UINT(BST_UNCHECKED));
        // Start belongs to the summary, so the page is activated again before the click.
        ASSERT_TRUE(d.SetActivePage(&summary));
        ClickButton(d, ID_WIZFINISH);
    });
    m_app.m_pMainWnd = nullptr;
    EXPECT_EQ(result, ID_WIZFINISH);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, UINT(WM_COMMAND));
    EXPECT_EQ(posted[0].wParam, WPARAM(ID_HELP_MANUAL_QUICKSTART));
    ASSERT_NE(sheet.m_extraParams, nullptr);
    EXPECT_EQ(sheet.m_extraParams->merge_reflections_Fhkl, 3);
    // The automatic settings chose the potential and the speed.
    EXPECT_EQ(sheet.m_potentialPage.m_potentialIndex, 0);
    EXPECT_STREQ(sheet.m_optimisationPage.m_speedText, "8");

    // The next wizard starts without the welcome.
    CDiff42WizSheet again;
    EXPECT_EQ(again.GetPage(0), &again.m_cellPage);
}

// Every page but the diffraction data's shows its own picture in its right column.
TEST_F(WizardPagesTest, EveryPageShowsItsPicture)
{
    // With the welcome page switched on it is part of the wizard and can be activated like the
    // others.
    m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 1);
    CStructure s;
    EmptyCubicCell(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    // A bitmap of 0 stands for a page without a picture control. Some pages share a picture, so
    // the id in the trace names the picture and not necessarily one page.
    const struct {
        CDiff42WizPage* page;
        UINT bitmap;
    } pages[] = {
        {&sheet.m_welcomePage, resources::IDB_WIZARD_PAGE},
        {&sheet.m_cellPage, resources::IDB_CELL_PAGE},
        {&sheet.m_moleculePage, resources::IDB_MOLECULES_PAGE},
        {&sheet.m_atomsPage, resources::IDB_ATOMS_PAGE},
        {&sheet.m_diffractionPage, 0},
        {&sheet.m_automaticPage, resources::IDB_OPTIMISATION_PAGE},
        {&sheet.m_potentialPage, resources::IDB_POTENTIAL_PAGE},
        {&sheet.m_optimisationPage, resources::IDB_OPTIMISATION_PAGE},
        {&sheet.m_environmentPage, resources::IDB_WIZARD_PAGE},
        {&sheet.m_summaryPage, resources::IDB_WIZARD_PAGE},
    };
    Run(sheet, [&](CDiff42WizSheet& d) {
        for (const auto& p : pages) {
            SCOPED_TRACE(p.bitmap);
            ASSERT_TRUE(d.SetActivePage(p.page));
            CWnd* picture = p.page->GetDlgItem(IDC_WIZ_PICTURE);
            if (!p.bitmap) {
                EXPECT_EQ(nullptr, picture);
                continue;
            }
            // The control found by id must be the page's own member object. Its icon is compared
            // as a resource id, and the lookup in the bitmap table further down confirms that a
            // picture exists under that id.
            ASSERT_EQ(&p.page->m_pagePicture, picture);
            EXPECT_EQ(p.bitmap, p.page->m_pagePicture.GetIcon());
            EXPECT_TRUE(picture->IsWindowVisible());
            EXPECT_NE(nullptr, FindBitmap(p.bitmap));
        }
        ClickButton(d, IDCANCEL);
    });
}

TEST_F(WizardPagesTest, SummaryWarningAndAdvancedSettings)
{
    CStructure s;
    EmptyCubicCell(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_autoMessages.Add("The peak(s) at 2theta = 12.00 deg.");
    sheet.m_autoMessages.Add("second");
    // The parameters do not exist until they are needed. The null here and the check after the run
    // show that they were created while the wizard was open.
    ASSERT_EQ(sheet.m_extraParams, nullptr);
    Run(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizFinalDlg& summary = sheet.m_summaryPage;
        ASSERT_TRUE(d.SetActivePage(&summary));
        // Of the two messages the warning field shows the first alone.
        EXPECT_STREQ(TextOf(summary, IDC_SUMMARY_WARNINGS), "The peak(s) at 2theta = 12.00 deg.");
        EXPECT_EQ(TextOf(summary, IDC_WIZ_CONTENTS).Find("Advanced settings"), -1);
        // The expert settings open on their optimisation page; OK there shows what deviates.
        HeadlessDialogs().Add([&](CDialog& advanced) {
            auto& adv = static_cast<CDiff42AdvSheet&>(advanced);
            EXPECT_EQ(adv.GetActivePage(), &adv.m_optimisationPage);
            adv.m_extraParams->intermediate_quenches = 0;
            ClickButton(advanced, IDOK);
        });
        ClickButton(summary, IDC_WIZ_ADVANCED);
        EXPECT_GE(TextOf(summary, IDC_WIZ_CONTENTS).Find("Advanced settings deviating from defaults:"), 0);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_NE(sheet.m_extraParams, nullptr);
}

TEST_F(WizardPagesTest, AutoBuildSettingsTakenOnOkOnly)
{
    CStructure s;
    EmptyCubicCell(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_environmentPage.m_autoBuildSettings.connect = 0;
    Run(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizEnvDlg& page = sheet.m_environmentPage;
        ASSERT_TRUE(d.SetActivePage(&page));
        // Cancel comes before OK on purpose. Each pass clicks the box once, turning 0 into 1 in
        // the dialog. After Cancel the page must still hold 0, so the second pass starts from 0
        // again and OK stores 1. Had Cancel kept the change, the second click would turn it back
        // to 0.
        for (int button : {IDCANCEL, IDOK}) {
            HeadlessDialogs().Add(IDD_AUTO_BUILD, [button](CDialog& dialog) {
                ClickButton(dialog, IDC_AUTO_CONNECT);
                ClickButton(dialog, button);
            });
            ClickButton(page, IDC_ENV_AUTO_BUILD_SETTINGS);
            EXPECT_EQ(page.m_autoBuildSettings.connect, button == IDOK ? 1 : 0);
        }
        ClickButton(d, IDCANCEL);
    });
}

}  // namespace
