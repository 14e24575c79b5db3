// The molecules page with its templates and files, the molecule placement dialog, and the Place
// Atoms dialog, each driven as a user would.
#include "setup/diff42wizcompadvdlg.h"
#include "setup/diff42wizmoladvdlg.h"
#include "setup/moleculefile.h"
#include "setup/tests/wizardfixture.h"

#include "model/tests/rocksalt.h"

#include "resources/resourceids.h"
#include "platform/ui/commondialog.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace wizardtest;

namespace {

// A missing control counts as disabled. A true result therefore also proves that the control
// exists, while a false one does not tell a greyed control from an absent one.
bool Enabled(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

// The file dialog answered with the path.
DialogScript OpenFile(const std::string& path)
{
    // The path is captured by copy because the script runs later, when the dialog opens, and the
    // callers pass temporary strings that are gone by then.
    return [path](CDialog& d) {
        TypeText(d, edt1, path.c_str());
        ClickButton(d, IDOK);
    };
}

// The search starts before the first item and matches the whole text without regard to case. A
// missing text gives -1, which is why the callers that test for presence compare with 0.
int IndexOf(CComboBox& combo, const char* text)
{
    return combo.FindStringExact(-1, text);
}

// Runs the wizard, or one of its dialogs alone, against two known templates in theResources and a
// structure without atoms. The scripts queued with HeadlessDialogs play the user while DoModal is
// running.
class WizardMoleculesTest : public WizardTest {
protected:
    void SetUp() override
    {
        // The base must come first: it deletes the whole "Structure Solution Wizard" section from
        // the profile, so a ShowWelcomePage value written earlier would be lost.
        WizardTest::SetUp();
        // Without the welcome page a single Next leads to the molecules page, which
        // RunFromMolecules relies on and asserts.
        m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 0);
        // The base clears other resource lists but not this one. Starting from empty also puts
        // benzene at index 0, where the placement test picks it up.
        theResources.RigidMolecules.RemoveAll();
        // Three carbons without coordinates or bonds are enough here: the tests look at the name,
        // the atom count and the 2 copies, which make 2 x 4 = 8 molecules per cell.
        CDiff42Rigid benzene = Molecule("benzene", 2, {RigidAtom(6), RigidAtom(6), RigidAtom(6)});
        theResources.RigidMolecules.Add(benzene);
        CDiff42Rigid co = Molecule("CO", 1, {RigidAtom(6), RigidAtom(8)}, {{0, 1}});
        co.atoms[1].x = 1.13f;
        // The number becomes part of the label in the reference atom list, so the oxygen is
        // expected there as "O1".
        co.atoms[0].number = 1;
        co.atoms[1].number = 1;
        theResources.RigidMolecules.Add(co);
        // A cell in P 1 21/c 1, whose general position holds four molecules.
        CArray<CParm> none;
        m_structure.DefineStructure("P 1 21/c 1", RockSaltCell, none);
        m_structure.diff42.energyOnly = 1;
    }
    // theResources is global and outlives the test, so the templates, including those a test has
    // added, are taken out here.
    void TearDown() override
    {
        theResources.RigidMolecules.RemoveAll();
        WizardTest::TearDown();
    }
    // Runs the wizard from its molecules page.
    INT_PTR RunFromMolecules(CDiff42WizSheet& sheet, const std::function<void(CDiff42WizSheet&)>& script)
    {
        sheet.InitFromStructure(m_structure);
        sheet.SetWizardMode();
        // The script is queued before DoModal because that call blocks until the sheet closes. A
        // failing ASSERT inside the lambda leaves just the lambda, so the caller's script is then
        // skipped.
        HeadlessDialogs().Add([&](CDialog&) {
            ClickButton(sheet, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_moleculePage);
            script(sheet);
        });
        return sheet.DoModal();
    }

    CStructure m_structure;
};

// Follows one template from choice to list row, changes the row's count, derives a second template
// from it, and checks after the sheet has closed what remained in theResources.
TEST_F(WizardMoleculesTest, TemplatesCountsAndRows)
{
    CDiff42WizSheet sheet;
    RunFromMolecules(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizMolDlg& page = sheet.m_moleculePage;
        // The multiplicity comes from the space group of the structure loaded into the sheet; the
        // totals per cell below are the count times this 4.
        EXPECT_EQ(sheet.m_generalMultiplicity, 4);
        // What a count means shows before one is typed.
        EXPECT_STREQ(TextOf(page, IDC_MOL_TOTAL), "per asymmetric unit; x 4 = 0 per cell");
        EXPECT_FALSE(Enabled(page, IDC_WIZ_ADD));
        EXPECT_FALSE(Enabled(page, IDC_WIZ_COUNT));
        // Choosing a template also brings its own copies into the count field: 2 per asymmetric
        // unit, hence 2 x 4 = 8 per cell.
        ChooseItem(page, IDC_MOL_IDENTIFIER, IndexOf(page.m_identifiers, "benzene"));
        EXPECT_STREQ(TextOf(page, IDC_MOL_TOTAL), "per asymmetric unit; x 4 = 8 per cell");
        EXPECT_STREQ(TextOf(page, IDC_WIZ_COUNT), "2");
        EXPECT_TRUE(Enabled(page, IDC_WIZ_ADD));
        ClickButton(page, IDC_WIZ_ADD);
        // The count field starts again at 0, and the text beside it with it.
        EXPECT_STREQ(TextOf(page, IDC_WIZ_COUNT), "0");
        EXPECT_STREQ(TextOf(page, IDC_MOL_TOTAL), "per asymmetric unit; x 4 = 0 per cell");
        ASSERT_EQ(page.m_list.GetItemCount(), 1);
        EXPECT_STREQ(page.m_list.GetItemText(0, 0), "benzene");
        // The suffix tells a freely placed molecule, "(v)", from one with a given position, which
        // the test of the placed file molecule expects as "(p)".
        EXPECT_STREQ(page.m_list.GetItemText(0, 1), "2 (v)");
        EXPECT_STREQ(page.m_list.GetItemText(0, 2), "8");
        // Find returns a zero-based offset, so this also pins the 20 characters that stand before
        // the formula. The whole text is printed on failure.
        EXPECT_EQ(TextOf(page, IDC_WIZ_CONTENTS).Find("8*(C3)"), 20) << TextOf(page, IDC_WIZ_CONTENTS).GetString();

        // More and Less on a molecule placed freely.
        EXPECT_FALSE(Enabled(page, IDC_MOL_MORE));
        // More and Less act on the selected row, so they stay disabled until a row is clicked.
        page.m_list.ClickItem(0, 0, MK_LBUTTON, CPoint(5, 5));
        // One step changes the count per asymmetric unit, so the total moves by the multiplicity:
        // 3 x 4 = 12.
        ClickButton(page, IDC_MOL_MORE);
        EXPECT_STREQ(page.m_list.GetItemText(0, 1), "3 (v)");
        EXPECT_STREQ(page.m_list.GetItemText(0, 2), "12");
        // Three steps take the count from 3 down to 0. The row stays in the list at 0, and Less is
        // disabled there so that the count cannot become negative.
        ClickButton(page, IDC_MOL_LESS);
        ClickButton(page, IDC_MOL_LESS);
        ClickButton(page, IDC_MOL_LESS);
        EXPECT_STREQ(page.m_list.GetItemText(0, 1), "0 (v)");
        EXPECT_FALSE(Enabled(page, IDC_MOL_LESS));

        // A template added under a new name is a template of its own; the one it came from
        // stays as it was and is still offered.
        ChooseItem(page, IDC_MOL_IDENTIFIER, IndexOf(page.m_identifiers, "benzene"));
        // Typing over the name keeps the atoms of the benzene chosen just before, which is why the
        // new template "ring" is expected to have three atoms.
        TypeText(page, IDC_MOL_IDENTIFIER, "ring");
        TypeText(page, IDC_WIZ_COUNT, "3");
        EXPECT_STREQ(TextOf(page, IDC_MOL_TOTAL), "per asymmetric unit; x 4 = 12 per cell");
        ClickButton(page, IDC_WIZ_ADD);
        ASSERT_EQ(page.m_molecules.GetSize(), 2);
        EXPECT_STREQ(page.m_molecules[1].name, "ring");
        EXPECT_EQ(page.m_molecules[1].atoms.GetSize(), 3);
        EXPECT_GE(IndexOf(page.m_identifiers, "ring"), 0);
        EXPECT_GE(IndexOf(page.m_identifiers, "benzene"), 0);

        page.m_list.ClickItem(0, 0, MK_LBUTTON, CPoint(5, 5));
        // This removes the list row; the benzene template itself must survive, which is checked
        // once the sheet has closed.
        ClickButton(page, IDC_WIZ_DELETE);
        EXPECT_EQ(page.m_list.GetItemCount(), 1);
        // Next comes before Cancel on purpose: leaving the page is what builds the atom types, and
        // the Cancel that follows does not take them or the new template back.
        ClickButton(d, ID_WIZNEXT);
        ClickButton(d, IDCANCEL);
    });
    ASSERT_NE(theResources.FindRigidBody("benzene", 0), nullptr);
    // Still 2, although the row made from this template was stepped down to 0 and deleted: the
    // row's count is separate from the template's.
    EXPECT_EQ(theResources.FindRigidBody("benzene", 0)->copies, 2);
    ASSERT_NE(theResources.FindRigidBody("ring", 0), nullptr);
    EXPECT_EQ(theResources.FindRigidBody("ring", 0)->copies, 3);
    // Leaving the page built the atom types of the molecules.
    ASSERT_EQ(sheet.m_atomTypes.GetSize(), 1);
    // The carbons of the remaining molecule share one element and charge, so they collapse into a
    // single atom type.
    EXPECT_EQ(sheet.m_atomTypes[0].element, 6);
}

// A molecule taken from a file must make a molecule file for the job that reads back whole:
// atoms of no element are left out and unset charges become 0, each with a note.
TEST_F(WizardMoleculesTest, FileMoleculesMakeMoleculeFilesThatReadBackWhole)
{
    // One input file with what is expected of it; atoms counts what is left after the entries of
    // no element have been dropped.
    struct Case {
        const char* file;
        int atoms;
        const char* note;  // part of the note told, null for none
    };
    const Case cases[] = {
        {"lonepair.mol2", 2, "1 atom(s) that are no chemical element"},
        {"rgroup.sdf", 2, "1 atom(s) that are no chemical element"},
        {"urea.cif", 8, "8 atom(s) without a charge"},
        {"benzene.mol", 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The prompt log is shared by the whole loop, so it is emptied for each file; otherwise
        // the message count below would include the notes of earlier files.
        HeadlessPrompt().Clear();
        CDiff42WizSheet sheet;
        CDiff42Rigid taken;
        RunFromMolecules(sheet, [&](CDiff42WizSheet& d) {
            // The answer must be queued before the click, since the click opens the file dialog
            // modally and returns after it has closed.
            HeadlessDialogs().Add(OpenFile(TestData(c.file).string()));
            ClickButton(sheet.m_moleculePage, IDC_MOL_FROM_FILE);
            // A copy of the molecule is kept so that it can be written out and read back after the
            // sheet has been cancelled.
            taken = sheet.m_moleculePage.m_currentMolecule;
            ClickButton(d, IDCANCEL);
        });
        EXPECT_EQ(taken.atoms.GetSize(), c.atoms);
        CStringArray lines;
        taken.FormatMoleculeText(lines, "job");
        CDiff42Rigid readBack;
        EXPECT_EQ(readBack.ReadMoleculeText(lines, "job", 1, -1, nullptr, 0, 0), 1);
        EXPECT_EQ(readBack.atoms.GetSize(), c.atoms);
        for (INT_PTR i = 0; i < readBack.atoms.GetSize(); ++i)
            EXPECT_GE(readBack.atoms[i].element, 1);
        // Dropping an atom shifts the indices of those after it, so bonds must be renumbered or
        // dropped too. With two atoms left, as for lonepair.mol2, 0 and 1 are the valid ends.
        for (INT_PTR i = 0; i < taken.bonds.GetSize(); ++i)
            for (const LONG atom : {taken.bonds[i].atom1, taken.bonds[i].atom2})
                EXPECT_TRUE(atom >= 0 && atom < taken.atoms.GetSize());
        const auto& messages = HeadlessPrompt().Messages();
        if (c.note) {
            // An EXPECT lets the loop go on to the remaining files after a mismatch, hence the
            // check for an empty list before the first message is read.
            EXPECT_EQ(messages.size(), 1u);
            if (!messages.empty())
                EXPECT_GE(messages[0].text.Find(c.note), 0) << messages[0].text.GetString();
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(WizardMoleculesTest, MoleculesFromFiles)
{
    CDiff42WizSheet sheet;
    const std::string several = TestData("three.sdf").string();
    // The full path is fixed before any dialog runs, so its parent folder later serves as the
    // record of where the working folder was.
    const std::string unknown = (std::filesystem::current_path() / "unknown.txt").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // wizard opens the file.
    std::ofstream(unknown) << "nothing a structure reader knows\n";
    CString summary;
    RunFromMolecules(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizMolDlg& page = sheet.m_moleculePage;
        // One structure with one molecule: taken at once and named after the file.
        HeadlessDialogs().Add(OpenFile(TestData("benzene.mol").string()));
        ClickButton(page, IDC_MOL_FROM_FILE);
        EXPECT_STREQ(TextOf(page, IDC_MOL_IDENTIFIER), "benzene");
        EXPECT_EQ(page.m_currentMolecule.atoms.GetSize(), 6);
        EXPECT_TRUE(Enabled(page, IDC_WIZ_ADD));

        // Several: the choice, whose OK without a row takes the first.
        HeadlessDialogs().Add(OpenFile(several));
        // Two dialogs follow one click here: the file dialog takes the script queued first, then
        // the choice of molecule takes this one.
        HeadlessDialogs().Add(IDD_SELECT_MOLECULE, [&](CDialog& choice) {
            summary = TextOf(choice, IDC_SELECT_MOLECULE_SUMMARY);
            auto& dialog = static_cast<CFileSelectMolDlg&>(choice);
            // The list has a row for each molecule, not for each structure: the file's 3
            // structures hold 5 molecules.
            EXPECT_EQ(dialog.m_list.GetItemCount(), 5);
            EXPECT_STREQ(dialog.m_list.GetItemText(0, 1), "2");
            ClickButton(choice, IDOK);
        });
        ClickButton(page, IDC_MOL_FROM_FILE);
        EXPECT_EQ(page.m_currentMolecule.atoms.GetSize(), 2);
        // The file name serves as identifier when the file holds a single molecule; with several
        // to choose from it is not used.
        EXPECT_STRNE(TextOf(page, IDC_MOL_IDENTIFIER), "three");

        // A cancelled choice and a file of no known format are reported.
        HeadlessDialogs().Add(OpenFile(several));
        HeadlessDialogs().Add(IDD_SELECT_MOLECULE, [](CDialog& choice) { ClickButton(choice, IDCANCEL); });
        ClickButton(page, IDC_MOL_FROM_FILE);
        HeadlessDialogs().Add(OpenFile(unknown));
        ClickButton(page, IDC_MOL_FROM_FILE);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_STREQ(summary, (several + ": 3 structures, 5 molecules total.").c_str());
    // Choosing files leaves the working folder as it was.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(unknown).parent_path());
    // Exactly two messages means that both successful loads were silent; the order is that of the
    // cancelled choice and then the unknown file.
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 2u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text,
                 (several + ":\nNo molecule found or no molecule selected from!").c_str());
    EXPECT_STREQ(HeadlessPrompt().Messages()[1].text,
                 ("Cannot load molecule(s) from file " + unknown + "\nUnknown file format!").c_str());
}

TEST_F(WizardMoleculesTest, PlacementDialogPlacesFixesAndRotates)
{
    // The dialog runs here without the wizard around it, so the multiplicity is set by hand; the
    // templates it offers come from theResources.
    CDiff42WizMolAdvDlg dialog;
    dialog.m_generalMultiplicity = 4;
    HeadlessDialogs().Add([&](CDialog& d) {
        EXPECT_STREQ(TextOf(d, IDC_MOLPLACE_NOTE),
                     "Note: Molecule count will be multiplied with multiplicity of general site (4).");
        // In add mode the position is not asked for.
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_X));
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_REFERENCE));
        // Place mode swaps what can be edited: the position opens and the count closes, because a
        // molecule at a given position is a single copy.
        ClickButton(d, IDC_MOLPLACE_PLACE_MODE);
        EXPECT_TRUE(Enabled(d, IDC_MOLPLACE_X));
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_COUNT));
        // A template without flags shows both boxes checked; its atoms are the reference list.
        ChooseItem(d, IDC_MOLPLACE_IDENTIFIER, IndexOf(dialog.m_identifiers, "benzene"));
        // Choosing CO straight after benzene shows that the reference list is replaced and not
        // extended: 2 entries, where appending would give 3 + 2 = 5.
        ChooseItem(d, IDC_MOLPLACE_IDENTIFIER, IndexOf(dialog.m_identifiers, "CO"));
        ASSERT_EQ(dialog.m_reference.GetCount(), 2);
        CString atom;
        dialog.m_reference.GetLBText(1, atom);
        EXPECT_STREQ(atom, "O1");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_MOLPLACE_FIX_BOX), UINT(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_MOLPLACE_ROTATE_BOX), UINT(BST_CHECKED));
        // Place mode needs the reference atom and three numbers.
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_ADD));
        ChooseItem(d, IDC_MOLPLACE_REFERENCE, 1);
        const char* position[3] = {"0.1", "0.25", "x"};
        // The three coordinate fields have consecutive ids. The focus moves on after each entry,
        // with (i + 1) % 3 wrapping from the third to the first, so the field just typed in has
        // been left before Add is checked.
        for (int i = 0; i < 3; ++i) {
            TypeText(d, IDC_MOLPLACE_X + i, position[i]);
            FocusControl(d, IDC_MOLPLACE_X + (i + 1) % 3);
        }
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_ADD));
        TypeText(d, IDC_MOLPLACE_X + 2, "0.5");
        FocusControl(d, IDC_MOLPLACE_X);
        EXPECT_TRUE(Enabled(d, IDC_MOLPLACE_ADD));
        ClickButton(d, IDC_MOLPLACE_ADD);

        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        // The columns are name, count, total per cell (1 x 4), reference atom, the position to
        // five decimals, and the fixed and rotation marks.
        const char* row[9] = {"CO", "1", "4", "O1", "0.10000", "0.25000", "0.50000", "y", "y"};
        for (int c = 0; c < 9; ++c)
            EXPECT_STREQ(dialog.m_list.GetItemText(0, c), row[c]) << c;
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_FIX));
        dialog.m_list.ClickItem(0, 0, MK_LBUTTON, CPoint(5, 5));
        // The captions name what a click would do, so a fixed and rotating molecule offers "Unfix"
        // and "No rotation".
        EXPECT_STREQ(TextOf(d, IDC_MOLPLACE_FIX), "Un&fix");
        EXPECT_STREQ(TextOf(d, IDC_MOLPLACE_ROTATION), "No &rotation");
        EXPECT_TRUE(Enabled(d, IDC_MOLPLACE_ROTATION));
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_MORE));
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_LESS));
        // Unfixing flips the mark and the caption and also disables the rotation button, though
        // the rotation flag itself is kept, as the result shows.
        ClickButton(d, IDC_MOLPLACE_FIX);
        EXPECT_STREQ(dialog.m_list.GetItemText(0, 7), "n");
        EXPECT_STREQ(TextOf(d, IDC_MOLPLACE_FIX), "&Fix");
        EXPECT_FALSE(Enabled(d, IDC_MOLPLACE_ROTATION));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_changed, 1);
    ASSERT_EQ(dialog.m_molecules.GetSize(), 1);
    const CDiff42Rigid& placed = dialog.m_molecules[0];
    // The anchor is a zero-based atom index and equals the choice in the reference list: entry 1
    // is O1.
    EXPECT_EQ(placed.anchorAtom, 1);
    EXPECT_EQ(placed.copies, 1);
    EXPECT_EQ(placed.placeFlags, 2);  // rotation kept, no longer fixed
    EXPECT_FLOAT_EQ(placed.position[1], 0.25f);

    // Without a multiplicity there is no note and the total is the count.
    CDiff42WizMolAdvDlg plain;
    plain.m_generalMultiplicity = 0;
    // This is benzene with 2 copies. Its total is expected to be 2 and not 2 x 0 = 0, and "*"
    // stands where a placed molecule would show its reference atom.
    plain.m_molecules.Add(theResources.RigidMolecules[0]);
    HeadlessDialogs().Add([&](CDialog& d) {
        EXPECT_STREQ(TextOf(d, IDC_MOLPLACE_NOTE), "");
        EXPECT_STREQ(plain.m_list.GetItemText(0, 2), "2");
        EXPECT_STREQ(plain.m_list.GetItemText(0, 3), "*");
        ClickButton(d, IDCANCEL);
    });
    plain.DoModal();
}

// Takes one molecule all the way: file dialog, placement dialog, molecules page, sheet and finally
// the structure. Anchor, flags and position must come through each step unchanged.
TEST_F(WizardMoleculesTest, MoleculeOfAFilePlacedKeepsItsAnchorAndFlagsInTheStructure)
{
    CDiff42WizSheet sheet;
    const INT_PTR result = RunFromMolecules(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizMolDlg& page = sheet.m_moleculePage;
        HeadlessDialogs().Add(IDD_PLACE_MOLECULES, [&](CDialog& dialog) {
            auto& placement = static_cast<CDiff42WizMolAdvDlg&>(dialog);
            EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_MOLPLACE_ADD_MODE), UINT(BST_CHECKED));
            // Queued from inside the placement script because the file dialog opens on top of the
            // placement dialog, while that script is still running.
            HeadlessDialogs().Add(OpenFile(TestData("benzene.mol").string()));
            ClickButton(dialog, IDC_MOLPLACE_FROM_FILE);
            // The molecule keeps its own identifier here; the reference list waits for a choice.
            EXPECT_STRNE(TextOf(dialog, IDC_MOLPLACE_IDENTIFIER), "benzene");
            EXPECT_EQ(placement.m_reference.GetCount(), 6);
            EXPECT_EQ(placement.m_reference.GetCurSel(), -1);
            ClickButton(dialog, IDC_MOLPLACE_PLACE_MODE);
            ChooseItem(dialog, IDC_MOLPLACE_REFERENCE, 2);
            const char* position[3] = {"0.25", "0.5", "0.75"};
            for (int i = 0; i < 3; ++i)
                TypeText(dialog, IDC_MOLPLACE_X + i, position[i]);
            ClickButton(dialog, IDC_MOLPLACE_FIX_BOX);  // fixed, without rotation
            FocusControl(dialog, IDC_MOLPLACE_X);
            ClickButton(dialog, IDC_MOLPLACE_ADD);
            ClickButton(dialog, IDOK);
        });
        ClickButton(page, IDC_MOL_PLACE);
        ASSERT_EQ(page.m_list.GetItemCount(), 1);
        EXPECT_STREQ(page.m_list.GetItemText(0, 1), "1 (p)");
        EXPECT_STREQ(page.m_list.GetItemText(0, 2), "4");
        page.m_list.ClickItem(0, 0, MK_LBUTTON, CPoint(5, 5));
        // The row is selected, so it is the given position that keeps More and Less disabled,
        // unlike on the "(v)" row of the first test.
        EXPECT_FALSE(Enabled(page, IDC_MOL_MORE));
        EXPECT_FALSE(Enabled(page, IDC_MOL_LESS));
        ClickButton(d, IDC_SAVE_AND_QUIT);
    });
    ASSERT_EQ(result, IDC_SAVE_AND_QUIT);
    // The structure receives the sheet's data through this call, after the sheet has closed with
    // Save and Quit.
    sheet.ApplyToStructure(m_structure);
    ASSERT_EQ(m_structure.diff42.rigidBodies.GetSize(), 1);
    const CDiff42Rigid& body = m_structure.diff42.rigidBodies[0];
    EXPECT_EQ(body.atoms.GetSize(), 6);
    EXPECT_EQ(body.anchorAtom, 2);
    // In placeFlags, 1 stands for fixed and 2 for rotation; the placement test ends with 2 after
    // unfixing, this one with 1.
    EXPECT_EQ(body.placeFlags, 1);
    EXPECT_FLOAT_EQ(body.position[0], 0.25f);
    EXPECT_FLOAT_EQ(body.position[2], 0.75f);
    // The molecule's atoms joined the parameter list.
    EXPECT_EQ(m_structure.parms.sites.GetSize(), 6);
}

TEST_F(WizardMoleculesTest, PlaceAtomsPositionsCapacityAndFixFlags)
{
    CDiff42WizCompAdvDlg dialog;
    // One Ti+4 per formula unit, times the 4 formula units set below, allows four atoms of this
    // type in the cell.
    dialog.m_composition.Add(Site(22, 4, 1));
    dialog.m_spaceGroupCode = 1100;  // P 1 21/m 1: 2e is x, 1/4, z
    dialog.m_formulaUnits = 4;
    HeadlessDialogs().Add([&](CDialog& d) {
        ASSERT_EQ(dialog.m_types.GetCount(), 1);
        EXPECT_FALSE(Enabled(d, IDC_PLACE_ADD));
        EXPECT_FALSE(Enabled(d, IDC_PLACE_FIX_ALL));
        ChooseItem(d, IDC_PLACE_TYPE, 0);
        // Choosing a position fills the coordinate fields with its expressions: a letter where the
        // value is free, a number where symmetry sets it.
        ChooseItem(d, IDC_PLACE_WYCKOFF, IndexOf(dialog.m_positions, "2e"));
        EXPECT_STREQ(TextOf(d, IDC_PLACE_X), "x");
        EXPECT_STREQ(TextOf(d, IDC_PLACE_X + 1), " 0.25");
        EXPECT_STREQ(TextOf(d, IDC_PLACE_X + 2), " z");
        EXPECT_TRUE(Enabled(d, IDC_PLACE_ADD));
        ClickButton(d, IDC_PLACE_ADD);
        // Free coordinates appear as "*". The last column shows the flags in the order w, x, y, z
        // with "-" for those not set; y is set from the start because 2e holds it at 1/4.
        const char* first[6] = {"Ti+4", "2e", "*", "0.2500", "*", "w-y-"};
        for (int c = 0; c < 6; ++c)
            EXPECT_STREQ(dialog.m_list.GetItemText(0, c), first[c]) << c;
        // A number typed for a free coordinate also fixes it, so the second row gains x and reads
        // "wxy-".
        TypeText(d, IDC_PLACE_X, "0.1");
        ClickButton(d, IDC_PLACE_ADD);
        EXPECT_STREQ(dialog.m_list.GetItemText(1, 5), "wxy-");
        // The cell holds four: a third pair is refused.
        ClickButton(d, IDC_PLACE_ADD);
        // Each atom on 2e takes 2 of the 4, so a third would make 2 + 2 + 2 = 6. The list stays at
        // two rows, and the refusal is read from the prompt at the end.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);

        // Several rows: the boxes show what all share; "all below" sets every flag on both.
        dialog.m_list.ClickItem(0, 0, MK_LBUTTON, CPoint(5, 5));
        dialog.m_list.ClickItem(1, 0, MK_LBUTTON | MK_CONTROL, CPoint(5, 20));
        // The rows hold "w-y-" and "wxy-", so w is shared and checked, while x, set in one of
        // them, shows unchecked. The boxes have consecutive ids in the order w, x, y, z.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PLACE_FIX_WYCKOFF), UINT(BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PLACE_FIX_WYCKOFF + 1), UINT(BST_UNCHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PLACE_FIX_ALL), UINT(BST_UNCHECKED));
        ClickButton(d, IDC_PLACE_FIX_ALL);
        EXPECT_STREQ(dialog.m_list.GetItemText(0, 5), "wxyz");
        EXPECT_STREQ(dialog.m_list.GetItemText(1, 5), "wxyz");
        // Offset 3 is the z box, so this click clears z again in both selected rows and leaves
        // "wxy-".
        ClickButton(d, IDC_PLACE_FIX_WYCKOFF + 3);
        EXPECT_STREQ(dialog.m_list.GetItemText(0, 5), "wxy-");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.m_placedAtoms.GetSize(), 2);
    EXPECT_EQ(dialog.m_placedAtoms[0].engineFlags, FixWyckoff | FixX | FixY);
    // Fixing x on this row gave it no value: the coordinate still holds -999, the mark for one
    // that was not given.
    EXPECT_EQ(dialog.m_placedAtoms[0].xyz[0], -999.0f);
    EXPECT_FLOAT_EQ(dialog.m_placedAtoms[1].xyz[0], 0.1f);
    EXPECT_EQ(dialog.m_placedAtoms[1].multiplicity, 2);
    EXPECT_EQ(dialog.m_placedAtoms[1].wyckoffLetter, 'e');
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text,
                 "Cannot add this atom to list of placed atoms, because number\nof atoms of type Ti+4 (6) exceeds "
                 "total count in unit cell (4) !");

    // Removing several rows removes exactly those.
    CDiff42WizCompAdvDlg removing;
    removing.m_composition.Add(Site(8, -2, 4));
    for (float x : {0.1f, 0.2f, 0.3f, 0.4f})
        removing.m_placedAtoms.Add(Placed(8, -2, 1, 'a', x, 0, 0, 0xF0));
    HeadlessDialogs().Add([&](CDialog& d) {
        // The rows are clicked in the order 3, 0, 2. Each removal shifts the rows behind it, so a
        // deletion that ignored the shift would take the wrong atom; row 1 with x = 0.2 must be
        // the one left.
        removing.m_list.ClickItem(3, 0, MK_LBUTTON, CPoint(5, 60));
        removing.m_list.ClickItem(0, 0, MK_LBUTTON | MK_CONTROL, CPoint(5, 5));
        removing.m_list.ClickItem(2, 0, MK_LBUTTON | MK_CONTROL, CPoint(5, 40));
        ClickButton(d, IDC_PLACE_REMOVE);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(removing.DoModal(), IDOK);
    ASSERT_EQ(removing.m_placedAtoms.GetSize(), 1);
    EXPECT_FLOAT_EQ(removing.m_placedAtoms[0].xyz[0], 0.2f);
}

}  // namespace
