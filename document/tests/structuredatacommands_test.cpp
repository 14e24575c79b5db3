// The Structure menu's commands on rock salt: the bibliographic data, the cell with the question
// after a cell the space group does not fit, the atomic parameters, Insert Atom, the atom types,
// the transformation to P 1, the properties and Update All, each with its guard, undo step, hint
// and enabling.
#include "editingcommandfixture.h"

#include "resources/resourceids.h"

#include "document/files/filepropsheet.h"
#include "editing/dialogs/addatomsdlg.h"
#include "editing/dialogs/atomparmsheet.h"
#include "editing/dialogs/bibliosheet.h"
#include "editing/dialogs/celldlg.h"
#include "editing/symmetrydlg.h"
#include "picture/dialogs/atomtypedlg.h"

#include "platform/ui/tabctrl.h"
#include "platform/ui/userinput.h"

#include <cmath>

using namespace documenttest;

namespace {

using StructureDataCommandTest = EditingCommandTest;

// The sum formula starts as a text that no computation gives, so finding it afterwards proves that
// nothing was recomputed. Z goes from 4 to 4 in the first round and keeps the text; from 4 to 2 in
// the second, which must replace it.
TEST_F(StructureDataCommandTest, BibliographicDataRecomputeTheSumFormulaOnlyWhenZChanged)
{
    struct Case {
        const char* z;
        bool recomputed;
    };
    // Both rounds run on one document, so the undo count is compared with the number read at the
    // start of the round and not with a constant.
    for (const Case& c : {Case{"4", false}, Case{"2", true}}) {
        S().crystalData.z = 4;
        S().biblio.formulaSum = "stale";
        const int undoBefore = m_doc->GetUndoCount();
        // The script has to be queued before the command, because the dialog takes it while the
        // command runs; a dialog without a script is cancelled.
        HeadlessDialogs().Add([&](CDialog& d) {
            auto& sheet = static_cast<CBiblioSheet&>(d);
            sheet.GetTabControl()->SetCurFocus(1);
            TypeText(sheet.m_crystalData, IDC_BIBLIO_Z, c.z);
            sheet.GetTabControl()->SetCurFocus(2);
            // The year is typed in both rounds, so the sheet carries a change even where Z stays
            // at 4, and one undo step is due either way.
            TypeText(sheet.m_publication, IDC_BIBLIO_YEAR, "1998");
            ClickButton(d, IDOK);
        });
        // Cleared just before the command, so that the comparison of the whole list sees the hints
        // of this command alone.
        m_view.hints.clear();
        Command(ID_BIBLIOGRAPHIC_DATA);
        EXPECT_EQ(undoBefore + 1, m_doc->GetUndoCount()) << c.z;
        EXPECT_EQ(96, m_doc->LastUndoCode());
        EXPECT_EQ(std::atoi(c.z), S().crystalData.z);
        EXPECT_STREQ("1998", S().biblio.year);
        // Only the difference from the planted text counts here; the message prints the formula in
        // case of failure.
        EXPECT_EQ(c.recomputed, S().biblio.formulaSum != "stale") << c.z << " " << S().biblio.formulaSum.GetString();
        EXPECT_EQ((std::vector<LPARAM>{0x10000}), m_view.hints);
    }
}

// The four commands run one after another on the same document, so a step or a modified flag left
// behind by one would also show in the checks after the next.
TEST_F(StructureDataCommandTest, ACancelledSheetLeavesNeitherAStepNorTheModifiedFlag)
{
    for (UINT id : {ID_BIBLIOGRAPHIC_DATA, ID_EDIT_CELL, ID_ATOMIC_PARAMETERS, ID_ATOM_TYPES}) {
        Command(id);  // no script: the dialog is cancelled
        EXPECT_EQ(0, m_doc->GetUndoCount()) << id;
        EXPECT_FALSE(m_doc->IsModified()) << id;
    }
    // Four runs prove that each command did open its dialog. Without this count, a command that
    // returned at once would pass the checks above as well.
    EXPECT_EQ(4u, HeadlessDialogs().Runs().size());
}

// Monoclinic angles in a cubic group: question 582; No keeps the mismatch, Yes posts the
// space-group command; the cell change is one undo step either way.
TEST_F(StructureDataCommandTest, ACellTheGroupDoesNotFitAsksToChangeTheGroup)
{
    for (int answer : {IDNO, IDYES}) {
        // Set again in each round, since the accepted dialog leaves the switch at 0 and the script
        // expects to start with the restriction on.
        theConf.EditParms.CheckCellConstants = 1;
        HeadlessDialogs().Add(IDD_CELL, [](CDialog& d) {
            auto& dialog = static_cast<CCellDlg&>(d);
            EXPECT_EQ(1, dialog.m_restrict);
            EXPECT_FLOAT_EQ(5.64f, dialog.m_values[0]);
            EXPECT_FALSE(d.GetDlgItem(IDC_CELL_BETA)->IsWindowEnabled());
            // The order matters: under the restriction the beta field is disabled, and this click
            // lifts the restriction before 100 is typed into it.
            ClickButton(d, IDC_CELL_RESTRICT);
            TypeText(d, IDC_CELL_BETA, "100");
            ClickButton(d, IDOK);
        });
        // The question comes up while the command runs, so its answer has to be waiting
        // beforehand.
        HeadlessPrompt().Answer({answer});
        m_view.hints.clear();
        const int undoBefore = m_doc->GetUndoCount();
        Command(ID_EDIT_CELL);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        // A position of 0 means that the message begins with this sentence, while the check after
        // it accepts its text anywhere in the message.
        EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find(
                         "The actual cell parameters do not fit with space group F 4/m -3 2/m"));
        EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("Change space group now?"));
        EXPECT_FLOAT_EQ(100.0f, S().cell.beta);
        EXPECT_EQ(0, theConf.EditParms.CheckCellConstants);
        EXPECT_EQ(undoBefore + 1, m_doc->GetUndoCount());
        EXPECT_EQ(94, m_doc->LastUndoCode());
        EXPECT_EQ((std::vector<LPARAM>{0x30000}), m_view.hints);
        // Yes only posts the space-group command; the group itself is not changed within the cell
        // command. After No nothing is posted, which reads as 0.
        EXPECT_EQ(answer == IDYES ? ID_EDIT_SPACE_GROUP : 0u, PostedCommand());
        HeadlessPrompt().Clear();
        // Besides testing the undo step, this brings back the cubic cell, so the second round
        // starts from beta 90 with the field disabled again.
        Command(ID_EDIT_UNDO);
        EXPECT_FLOAT_EQ(90.0f, S().cell.beta);
    }
}

// After a group the cell does not fit, Yes posts the cell command with the restriction off.
TEST_F(StructureDataCommandTest, YesAfterAGroupChangePostsTheCellCommandFree)
{
    theConf.EditParms.CheckCellConstants = 1;
    HeadlessDialogs().Add(IDD_SYMMETRY, [](CDialog& d) {
        // A hexagonal group needs a gamma of 120 degrees, but the rock-salt cell has 90 and three
        // equal edges, so the new group is sure to raise the question.
        TypeText(d, IDC_SYMMETRY_SYMBOL, "P 63/m m c");
        ClickButton(d, IDOK);
    });
    HeadlessPrompt().Answer({IDYES});
    Command(ID_EDIT_SPACE_GROUP);
    // The group is taken over although the cell does not fit it yet; the posted cell command is
    // what lets the user adapt the cell afterwards.
    EXPECT_EQ(194, S().symmetry.number);
    EXPECT_EQ(0, theConf.EditParms.CheckCellConstants);
    EXPECT_EQ(ID_EDIT_CELL, PostedCommand());
}

// Choosing the group the structure has already still empties the picture and the selection.
TEST_F(StructureDataCommandTest, TheSameGroupAgainClearsThePictureAndTheSelection)
{
    const INT_PTR atomsBefore = S().atoms.atoms.GetSize();
    // The picture must hold atoms at the start, or finding it empty at the end would prove
    // nothing.
    ASSERT_GT(atomsBefore, FirstRealAtom);
    Select(ObjectAtom, {AtomOfSite(0)});
    // OK without typing accepts the group the dialog proposes, which is the structure's present
    // one.
    HeadlessDialogs().Add(IDD_SYMMETRY, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_EDIT_SPACE_GROUP);
    EXPECT_EQ(22500, S().symmetry.code);
    // Real atoms start at index FirstRealAtom, so a list of exactly that size has none left.
    EXPECT_EQ(FirstRealAtom, S().atoms.atoms.GetSize());
    EXPECT_TRUE(S().selection.IsEmpty());
    EXPECT_EQ(95, m_doc->LastUndoCode());
}

// The command is checked as enabled first, so that the cleared cell flag alone accounts for the
// change.
TEST_F(StructureDataCommandTest, TheSpaceGroupNeedsACell)
{
    EXPECT_TRUE(Enabled(ID_EDIT_SPACE_GROUP));
    S().cellValid = 0;
    EXPECT_FALSE(Enabled(ID_EDIT_SPACE_GROUP));
}

// While a calculation of the structure runs, each guarded command tells so and does nothing.
TEST_F(StructureDataCommandTest, WhileACalculationRunsTheGuardedCommandsOnlyTellSo)
{
    struct Case {
        UINT id;
        const char* message;
    };
    const Case cases[] = {
        {ID_EDIT_CELL, "Structural parameters cannot be changed manually"},
        {ID_EDIT_SPACE_GROUP, "Structural parameters cannot be changed manually"},
        {ID_ATOMIC_PARAMETERS, "Structural parameters cannot be changed manually"},
        {ID_INSERT_ATOM, "Structural parameters cannot be changed manually"},
        {ID_TRANSFORM_TO_P1, "Structural parameters cannot be changed manually"},
        {ID_ATOM_TYPES, "Atom types cannot be changed"},
    };
    // Insert Atom is disabled with one selected atom and enabled with two, as its own test shows.
    // Selecting two here makes sure that the running calculation, and not the selection, is what
    // stops it.
    Select(ObjectAtom, {AtomOfSite(0), AtomOfSite(1)});
    for (SHORT state : {SHORT(1), SHORT(5)}) {
        S().diff42.jobState = state;
        for (const Case& c : cases) {
            // Cleared for each command, so that exactly one message can be asked for in each of
            // the twelve rounds, six commands in two job states.
            HeadlessPrompt().Clear();
            Command(c.id);
            ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.id;
            EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find(c.message)) << c.id;
        }
    }
    S().diff42.jobState = 0;
    // Checked once after all rounds: a single dialog or undo step from any of the commands would
    // show here.
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    EXPECT_EQ(0, m_doc->GetUndoCount());
}

TEST_F(StructureDataCommandTest, AtomicParametersStartOnTheCurrentRowWithTheDisplacementRecords)
{
    // Row 1 is set on the document, not chosen in the script. The label typed below must therefore
    // land in site 1, which shows that the sheet opened on that row.
    m_doc->m_currentParameter = 1;
    theConf.EditParms.CopyAtomParms = 1;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& sheet = static_cast<CAtomParmSheet&>(d);
        EXPECT_EQ(1, sheet.m_current);
        EXPECT_EQ(1, sheet.m_copyFlag);
        // One record for each of the two sites, even though neither has displacements.
        ASSERT_EQ(2, sheet.m_therms.GetSize());
        // Rock salt has no anisotropic displacements: every record is undefined.
        for (INT_PTR i = 0; i < sheet.m_therms.GetSize(); ++i) {
            EXPECT_EQ(-1, sheet.m_therms[i].siteIndex);
            EXPECT_EQ(-999.0f, sheet.m_therms[i].values[0]);
        }
        TypeText(sheet.m_definition, IDC_PARM_LABEL, "Cl9");
        // The click turns the copy switch from 1 to 0, and OK carries the new state back into the
        // settings, where it is read after the command.
        ClickButton(sheet, IDC_PARM_COPY);
        ClickButton(d, IDOK);
    });
    m_view.hints.clear();
    Command(ID_ATOMIC_PARAMETERS);
    EXPECT_STREQ("Cl9", S().parms.sites[1].label);
    EXPECT_EQ(0, theConf.EditParms.CopyAtomParms);
    EXPECT_EQ(1, m_doc->m_currentParameter);
    EXPECT_EQ(93, m_doc->LastUndoCode());
    EXPECT_EQ((std::vector<LPARAM>{0x30000}), m_view.hints);
}

// The picture follows an edited coordinate: every created atom of the site moves with it, on the
// screen too (its view position), however the fill placed it.
TEST_F(StructureDataCommandTest, AnEditedCoordinateMovesTheCreatedAtomsOfItsSite)
{
    HeadlessPrompt().Answer({IDYES});
    Command(ID_BUILD_FILL_UNIT_CELL);
    // Where an atom stood before the edit. Atoms are found again by index, which holds only while
    // the edit leaves the atom list in place; the check of the site index below guards this.
    struct Placed {
        INT_PTR atom;
        float position[3];
        float view[3];
    };
    std::vector<Placed> before;
    for (INT_PTR i = 4; i < S().atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = S().atoms.atoms[i];
        if (atom.code.parmIndex != 1)
            continue;
        Placed placed{i, {}, {}};
        std::copy_n(atom.position, 3, placed.position);
        std::copy_n(atom.viewPosition, 3, placed.view);
        before.push_back(placed);
    }
    // The cell has four chlorine positions, so more than four atoms means that copies shifted by
    // whole cells are tested too.
    ASSERT_GT(before.size(), 4u);
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& sheet = static_cast<CAtomParmSheet&>(d);
        sheet.m_list.SetCurSel(1);
        // Setting the selection from code sends no notification on Windows. The test sends it
        // itself, so that the sheet changes to row 1 before the coordinate is typed.
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PARM_LIST, LBN_SELCHANGE), LPARAM(sheet.m_list.m_hWnd));
        TypeText(sheet.m_definition, IDC_PARM_X, "0.3");
        ClickButton(d, IDOK);
    });
    Command(ID_ATOMIC_PARAMETERS);
    ASSERT_NEAR(0.3f, S().parms.sites[1].xyz[0], 1e-6f);
    for (const Placed& placed : before) {
        const CAtom& atom = S().atoms.atoms[placed.atom];
        ASSERT_EQ(1, atom.code.parmIndex);
        // The expected place is computed afresh from the atom's code and the edited site, so a
        // position kept from before the edit would differ from it.
        CAtom expected;
        ASSERT_TRUE(S().InitAtomFromCode(expected, atom.code));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(expected.position[axis], atom.position[axis], 1e-4f) << placed.atom;
        // Summed over the axes, because a symmetry copy of the site may move along y or z when x
        // is edited. The bound of 0.5 is less than a tenth of the cell edge of 5.64 Å.
        const float moved = std::fabs(atom.position[0] - placed.position[0]) +
                            std::fabs(atom.position[1] - placed.position[1]) +
                            std::fabs(atom.position[2] - placed.position[2]);
        const float shown = std::fabs(atom.viewPosition[0] - placed.view[0]) +
                            std::fabs(atom.viewPosition[1] - placed.view[1]) +
                            std::fabs(atom.viewPosition[2] - placed.view[2]);
        EXPECT_GT(moved, 0.5f) << placed.atom;
        EXPECT_GT(shown, 0.5f) << placed.atom;
    }
}

// An appended site has no atom yet: while the Auto-Builder is on, the picture is built again and
// shows it; with the Auto-Builder off the picture is the user's own and stays as it was.
TEST_F(StructureDataCommandTest, AnAppendedSiteIsDrawnWhileTheAutoBuilderIsOn)
{
    for (const int autoBuilder : {1, 0}) {
        S().autoBuild.leading = autoBuilder;
        // The count before appending is also the index of the new site: 2 in the first round and 3
        // in the second, which keeps the site of the first.
        const INT_PTR sites = S().parms.sites.GetSize();
        HeadlessDialogs().Add([&](CDialog& d) {
            auto& sheet = static_cast<CAtomParmSheet&>(d);
            ClickButton(sheet, IDC_PARM_APPEND);
            TypeText(sheet.m_definition, IDC_PARM_ELEMENT, "Cl");
            // Three times 0.37 lies away from the sodium and chlorine positions, whose coordinates
            // are multiples of a half.
            for (UINT field : {IDC_PARM_X, IDC_PARM_Y, IDC_PARM_Z})
                TypeText(sheet.m_definition, field, "0.37");
            ClickButton(d, IDOK);
        });
        Command(ID_ATOMIC_PARAMETERS);
        ASSERT_EQ(sites + 1, S().parms.sites.GetSize());
        int drawn = 0;
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i)
            drawn += S().atoms.atoms[i].code.parmIndex == sites ? 1 : 0;
        // Only whether the site is drawn is compared, not how many atoms it gets.
        EXPECT_EQ(autoBuilder != 0, drawn > 0) << autoBuilder;
        EXPECT_EQ(autoBuilder, S().autoBuild.leading);
    }
}

TEST_F(StructureDataCommandTest, AtomicParametersOfAnEmptyListStartOnNoRow)
{
    S().parms.sites.RemoveAll();
    m_doc->m_currentParameter = 0;
    // Neither a row of the list nor the expected -1, so a script that never ran cannot pass for a
    // right result.
    int current = 7;
    HeadlessDialogs().Add([&](CDialog& d) { current = static_cast<CAtomParmSheet&>(d).m_current; });
    Command(ID_ATOMIC_PARAMETERS);
    EXPECT_EQ(-1, current);
}

// Insert Atom proposes the midpoint of the selected atoms; at the place of a generated site it
// adds no site but still creates the atom.
TEST_F(StructureDataCommandTest, InsertAtomAtTheMidpointOfTheSelectedAtoms)
{
    struct Case {
        const char* name;
        float a[3];
        float b[3];
        int sitesAdded;
    };
    // The midpoint of the first pair is (0.25, 0, 0), where no site stands, so one is added. That
    // of the second is (0.5, 0, 0), already a chlorine position, so none is.
    const Case cases[] = {
        {"between Na and Cl", {0, 0, 0}, {0.5f, 0, 0}, 1},
        {"on a Cl site", {0, 0, 0}, {1, 0, 0}, 0},
    };
    // The chlorine atom at the second place is hidden, so that inserting creates it again.
    const auto atomAt = [&](float x, float y, float z) {
        // Hidden atoms are not skipped: the search must find the chlorine atom to hide it, and the
        // visibility of the inserted atom is checked separately. Places are compared as fractions
        // of the cell, with a small tolerance for rounding.
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i) {
            float f[3];
            S().GetFractionalPosition(S().atoms.atoms[i].code, f);
            if (std::fabs(f[0] - x) < 1e-4f && std::fabs(f[1] - y) < 1e-4f && std::fabs(f[2] - z) < 1e-4f)
                return int(i);
        }
        return -1;
    };
    const int hidden = atomAt(0.5f, 0, 0);
    ASSERT_GE(hidden, 0);
    S().atoms.atoms[hidden].flags |= AtomHidden;
    for (const Case& c : cases) {
        const int ends[2] = {atomAt(c.a[0], c.a[1], c.a[2]), atomAt(c.b[0], c.b[1], c.b[2])};
        ASSERT_GE(ends[0], 0) << c.name;
        ASSERT_GE(ends[1], 0) << c.name;
        S().ClearSelection();
        Select(ObjectAtom, {ends[0]});
        EXPECT_FALSE(Enabled(ID_INSERT_ATOM)) << c.name;
        // Select adds to the selection, so both ends are selected from here on; that is why the
        // selection is cleared at the start of each case.
        Select(ObjectAtom, {ends[1]});
        EXPECT_TRUE(Enabled(ID_INSERT_ATOM)) << c.name;
        const INT_PTR sites = S().parms.sites.GetSize();
        const INT_PTR atoms = S().atoms.atoms.GetSize();
        HeadlessDialogs().Add(IDD_INSERT_ATOM, [&](CDialog& d) {
            auto& dialog = static_cast<CInsertAtomDlg&>(d);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR((c.a[k] + c.b[k]) / 2, dialog.m_position[k], 1e-4f) << c.name;
            EXPECT_STREQ("Dummy", dialog.m_label) << c.name;
            EXPECT_EQ(1, dialog.m_create);
            ClickButton(d, IDOK);
        });
        m_view.hints.clear();
        Command(ID_INSERT_ATOM);
        EXPECT_EQ(sites + c.sitesAdded, S().parms.sites.GetSize()) << c.name;
        // The inserted atom is looked up by its place, since its index is not known beforehand.
        const int created = atomAt((c.a[0] + c.b[0]) / 2, (c.a[1] + c.b[1]) / 2, (c.a[2] + c.b[2]) / 2);
        ASSERT_GE(created, 0) << c.name;
        EXPECT_FALSE(S().atoms.atoms[created].IsHidden()) << c.name;
        // At the new site one atom is added, not its symmetry copies. At the chlorine position the
        // hidden atom was counted already, so the number stays the same while the atom becomes
        // visible.
        EXPECT_EQ(atoms + c.sitesAdded, S().atoms.atoms.GetSize()) << c.name;
        EXPECT_EQ(66, m_doc->LastUndoCode());
        EXPECT_EQ((std::vector<LPARAM>{0x30000}), m_view.hints);
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(sites, S().parms.sites.GetSize());
    }
}

// The switch is off when the dialog opens; one click and OK must leave it on in the settings,
// beside the new description in the structure.
TEST_F(StructureDataCommandTest, AtomTypesKeepTheUpdateSwitchAndNeedASite)
{
    EXPECT_TRUE(Enabled(ID_ATOM_TYPES));
    HeadlessDialogs().Add(IDD_ATOM_TYPES, [](CDialog& d) {
        EXPECT_EQ(0, static_cast<CAtomTypeDlg&>(d).m_updateResources);
        TypeText(d, IDC_TYPES_DESCRIPTION, "sodium cation");
        ClickButton(d, IDC_TYPES_UPDATE_RESOURCES);
        ClickButton(d, IDOK);
    });
    m_view.hints.clear();
    Command(ID_ATOM_TYPES);
    EXPECT_EQ(80, m_doc->LastUndoCode());
    EXPECT_EQ(1, theConf.AtomTypes.UpdateResources);
    EXPECT_STREQ("sodium cation", S().atomTypes.types[0].description);
    EXPECT_EQ((std::vector<LPARAM>{0}), m_view.hints);

    S().parms.sites.RemoveAll();
    EXPECT_FALSE(Enabled(ID_ATOM_TYPES));
}

TEST_F(StructureDataCommandTest, TransformToP1OnceAndThenNeverAgain)
{
    ASSERT_TRUE(Enabled(ID_TRANSFORM_TO_P1));
    m_view.hints.clear();
    Command(ID_TRANSFORM_TO_P1);
    EXPECT_EQ(100, S().symmetry.code);
    // The two sites become the eight positions of the cell, four of sodium and four of chlorine,
    // since P 1 has no symmetry to generate them.
    EXPECT_EQ(8, S().parms.sites.GetSize());
    EXPECT_EQ(176, m_doc->LastUndoCode());
    EXPECT_EQ((std::vector<LPARAM>{0x30000}), m_view.hints);

    // On P 1 nothing happens, silently, even while a calculation runs.
    EXPECT_FALSE(Enabled(ID_TRANSFORM_TO_P1));
    // The guarded command would normally report a running calculation. No message here means that
    // the test for P 1 comes before that guard.
    S().diff42.jobState = 1;
    Command(ID_TRANSFORM_TO_P1);
    S().diff42.jobState = 0;
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(1, m_doc->GetUndoCount());

    // Undo brings the former group back, so that the remaining conditions can be tested one at a
    // time: first the cell, then, with the cell valid again, the coordinates.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(Enabled(ID_TRANSFORM_TO_P1));
    S().cellValid = 0;
    EXPECT_FALSE(Enabled(ID_TRANSFORM_TO_P1));
    S().cellValid = 1;
    for (INT_PTR i = 0; i < S().parms.sites.GetSize(); ++i)
        S().parms.sites[i].xyz[2] = -999.0f;
    EXPECT_FALSE(Enabled(ID_TRANSFORM_TO_P1));
}

TEST_F(StructureDataCommandTest, PropertiesAndUpdateAllChangeNothing)
{
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = static_cast<CFilePropSheet&>(d);
        EXPECT_GT(sheet.m_contents.m_list.GetItemCount(), 0);
        ClickButton(d, IDOK);
    });
    m_view.hints.clear();
    Command(ID_FILE_PROPERTIES);
    Command(ID_VIEW_UPDATE_ALL);
    // The one run belongs to the properties sheet; Update All opens no dialog.
    EXPECT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(0, m_doc->GetUndoCount());
    EXPECT_FALSE(m_doc->IsModified());
    // The two commands together send a single update to the view.
    EXPECT_EQ((std::vector<LPARAM>{0xFF0000}), m_view.hints);
}

}  // namespace
