// Undo and redo: the snapshots of picture-only and whole-structure steps, the list limit, the
// undo group of a structure-solution run, and the Edit menu's items.
#include "rocksaltdocument.h"

#include "document/backup.h"
#include "model/base/conf.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/commandids.h"

#include <algorithm>
#include <iterator>

using namespace documenttest;

namespace {

// Fixture that sends undo and redo through the document's command routing and reads the results
// from a real popup menu. The tests therefore cover the handlers and the item texts as well as the
// two lists.
class UndoTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        // The two items need the real command ids because both the update and the queries below
        // find them by command, not by position.
        m_menu.CreatePopupMenu();
        m_menu.AppendMenu(MF_STRING, ID_EDIT_UNDO, "Undo");
        m_menu.AppendMenu(MF_STRING, ID_EDIT_REDO, "Redo");
    }
    void TearDown() override
    {
        m_menu.DestroyMenu();
        RockSaltDocumentTest::TearDown();
    }
    // The item's text and whether it is enabled after the menu was updated through the document.
    std::pair<std::string, bool> Item(UINT id)
    {
        // Updating first is essential: the item's text and state come from the document's update
        // handlers, so without this call the menu would still show what an earlier update left.
        UpdateMenuCommands(&m_menu, m_doc, FALSE);
        CString text;
        m_menu.GetMenuString(id, text, MF_BYCOMMAND);
        // An item counts as enabled only when neither the grayed nor the disabled bit is set.
        return {text.GetString(), (m_menu.GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0};
    }
    void Undo() { m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr); }
    void Redo() { m_doc->OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, nullptr, nullptr); }
    // Copies the 16 floats of the orientation matrix, so that a later rotation or undo cannot
    // change the values kept for comparison.
    std::vector<float> Orientation() const
    {
        const float* m = m_doc->m_structure.displayData.orientation;
        return {m, m + 16};
    }
    std::vector<float> ViewPositions() const
    {
        std::vector<float> out;
        const CArray<CAtom>& atoms = m_doc->m_structure.atoms.atoms;
        for (int i = 0; i < atoms.GetSize(); ++i)
            out.insert(out.end(), atoms[i].viewPosition, atoms[i].viewPosition + 3);
        return out;
    }

    CMenu m_menu;
};

TEST_F(UndoTest, APictureStepRestoresTheRotationAndTheSelectionAndLeavesTheAtoms)
{
    CStructure& s = m_doc->m_structure;
    // Atom 5 is selected before the step and atom 6 after it, so the index at the head of the
    // selection tells which of the two states is in force.
    s.SelectObject(CObjectInfo(ObjectAtom, 5), 1);
    const std::vector<BYTE> records = rocksalt::Records(s);
    const std::vector<float> orientation = Orientation();
    const std::vector<float> view = ViewPositions();
    const int legendAlignment = s.legend.alignment;

    ASSERT_EQ(1, m_doc->SaveUndoStep(11));
    const float angles[3] = {30.0f, 10.0f, 0.0f};
    s.RotateAndUpdate(7, angles);
    // The legend is changed without a step of its own. Its return after the undo shows that a
    // picture step covers more than the rotation.
    s.legend.alignment = WORD(legendAlignment + 1);
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectAtom, 6), 1);
    // The flag is set after the snapshot was taken, so the step remembers an unmodified document.
    // Undo must bring that back, while redo must bring back the modified state that was current
    // when the undo ran.
    m_doc->SetModifiedFlag();
    const std::vector<float> turned = Orientation();
    const std::vector<float> turnedView = ViewPositions();
    ASSERT_NE(orientation, turned);
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo: Rotate structure\tCtrl+Z", true}), Item(ID_EDIT_UNDO));
    EXPECT_EQ((std::pair<std::string, bool>{"&Redo\tCtrl+Y", false}), Item(ID_EDIT_REDO));

    Undo();
    EXPECT_EQ(orientation, Orientation());
    EXPECT_EQ(view, ViewPositions());
    EXPECT_EQ(legendAlignment, s.legend.alignment);
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(5, s.selection.GetHead()->index);
    // The records were taken before the step, so equality here shows that undoing a picture step
    // leaves the structure's data as it was.
    EXPECT_EQ(records, rocksalt::Records(s));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo\tCtrl+Z", false}), Item(ID_EDIT_UNDO));
    EXPECT_EQ((std::pair<std::string, bool>{"&Redo: Rotate structure\tCtrl+Y", true}), Item(ID_EDIT_REDO));

    Redo();
    EXPECT_EQ(turned, Orientation());
    EXPECT_EQ(turnedView, ViewPositions());
    EXPECT_EQ(6, s.selection.GetHead()->index);
    EXPECT_TRUE(m_doc->IsModified());
    // Redo moves the step back: the undo list holds one again and the redo list is empty.
    EXPECT_EQ(1, m_doc->GetUndoCount());
    EXPECT_EQ(0, m_doc->GetRedoCount());
}

TEST_F(UndoTest, AStructureStepRestoresEverythingAndANewStepEmptiesTheRedoList)
{
    CStructure& s = m_doc->m_structure;
    const std::vector<BYTE> before = rocksalt::Records(s);
    const int atoms = int(s.atoms.atoms.GetSize());
    m_doc->SaveUndoStep(52);
    const float range[6] = {-1.01f, -1.01f, -1.01f, 1.01f, 1.01f, 1.01f};
    // The fill has to add atoms, otherwise the states before and after would hardly differ and the
    // comparisons below would prove little.
    ASSERT_GT(s.FillStructure(1, range, 1), 0);
    s.title = "filled";
    m_doc->SetModifiedFlag();
    const std::vector<BYTE> after = rocksalt::Records(s);

    Undo();
    EXPECT_EQ(before, rocksalt::Records(s));
    EXPECT_EQ(atoms, int(s.atoms.atoms.GetSize()));
    Redo();
    EXPECT_EQ(after, rocksalt::Records(s));
    EXPECT_TRUE(m_doc->IsModified());

    // This second undo puts one step on the redo list, so that the next SaveUndoStep has something
    // to discard.
    Undo();
    EXPECT_EQ(1, m_doc->GetRedoCount());
    m_doc->SaveUndoStep(69);
    EXPECT_EQ(0, m_doc->GetRedoCount());
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo: Destroy atom(s)\tCtrl+Z", true}), Item(ID_EDIT_UNDO));
}

TEST_F(UndoTest, TheListKeepsTheNewestStepsUpToTheLimit)
{
    // With a limit of 2, the third step pushes out the oldest one, code 31. The count stays at 2,
    // and codes 29 and 30 remain.
    theConf.UndoRedo.MaxCount = 2;
    EXPECT_EQ(1, m_doc->SaveUndoStep(31));
    EXPECT_EQ(2, m_doc->SaveUndoStep(29));
    EXPECT_EQ(2, m_doc->SaveUndoStep(30));
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo: Zoom\tCtrl+Z", true}), Item(ID_EDIT_UNDO));
    Undo();
    // The menu shows "&&" as one "&".
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo: Center && Adjust\tCtrl+Z", true}), Item(ID_EDIT_UNDO));
    Undo();
    EXPECT_EQ(0, m_doc->GetUndoCount());
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo\tCtrl+Z", false}), Item(ID_EDIT_UNDO));
    // Both undone steps wait on the redo list, while the dropped one is in neither list.
    EXPECT_EQ(2, m_doc->GetRedoCount());
}

TEST_F(UndoTest, PictureStepsKeepNoStructureBytes)
{
    CStructure& s = m_doc->m_structure;
    // Code 34 is a picture-only code and gets an empty snapshot, while code 31 is not and stores
    // the structure's bytes. The third argument is the modified flag to remember.
    const CBackup picture(34, &s, FALSE);
    const CBackup unnamed(31, &s, TRUE);
    EXPECT_TRUE(picture.m_snapshot.empty());
    EXPECT_EQ(1, picture.m_displayOnly);
    EXPECT_FALSE(unnamed.m_snapshot.empty());
    EXPECT_STREQ("Not possible", unnamed.m_actionText);
    EXPECT_EQ(1, unnamed.m_modified);
}

TEST_F(UndoTest, AStructureSolutionRunIsOneStep)
{
    // An ordinary step comes first, so the start of the run is the second and the count of 2 can
    // be told apart from a list holding the run alone.
    m_doc->SaveUndoStep(93);
    EXPECT_EQ(2, m_doc->SaveUndoStep(UndoStartStructureSolution));
    EXPECT_TRUE(m_doc->IsUndoGroupOpen());
    // While the group is open a save returns 0 and adds nothing, whatever its code.
    EXPECT_EQ(0, m_doc->SaveUndoStep(11));
    EXPECT_EQ(0, m_doc->SaveUndoStep(94));
    EXPECT_FALSE(Item(ID_EDIT_UNDO).second);
    // The command does nothing while the group is open, although two steps are on the list.
    Undo();
    EXPECT_EQ(2, m_doc->GetUndoCount());
    // The closing code adds no step either. The newest step is then the one taken at the start, so
    // a single undo takes back the whole run.
    EXPECT_EQ(0, m_doc->SaveUndoStep(UndoEndGroup));
    EXPECT_FALSE(m_doc->IsUndoGroupOpen());
    EXPECT_EQ(2, m_doc->GetUndoCount());
    EXPECT_EQ((std::pair<std::string, bool>{"&Undo: Start Structure Solution\tCtrl+Z", true}), Item(ID_EDIT_UNDO));
}

// Needs no document, so it runs without the fixture. It installs the string table itself and
// empties it at the end.
TEST(BackupTest, PictureCodesAndTheirTexts)
{
    InstallStringTable(resources::DocumentStrings());
    struct Case {
        int code;
        bool displayOnly;
        const char* text;
    };
    const Case cases[] = {{1, true, "Wire model"},
                          {30, true, "Zoom"},
                          {31, false, "Not possible"},
                          {32, true, "Ellipsoids"},
                          {34, true, "Legend"},
                          {35, false, "Add label(s)"},
                          {100, false, "Not possible"},
                          {146, false, "Not possible"},
                          {15, true, "Representation"},
                          {195, false, "Edit configuration comment"},
                          {144, false, "Save && Quit Structure Solution Wizard"}};
    for (const Case& c : cases) {
        // The code is appended to each check, because a failure in the loop would otherwise not
        // tell which row it came from.
        EXPECT_EQ(c.displayOnly, CBackup::IsDisplayOnly(c.code)) << c.code;
        EXPECT_STREQ(c.text, CBackup::LoadActionText(c.code)) << c.code;
    }
    InstallStringTable({});
}

TEST_F(UndoTest, TheBuildingStateComesBackButNotTheFillAreaDepth)
{
    CStructure& s = m_doc->m_structure;
    s.build.fillEpsilon = 0.01f;
    s.build.centralTypes.RemoveAll();
    s.build.centralTypes.Add(1);
    // The depth is 5 before the step and 8 after it. The 8 has to survive the undo, unlike the
    // other building values, which return to their state at the step.
    s.build.fillAreaZ[1] = 5.0f;
    s.defaultOrientationRequest = -1;
    m_doc->SaveUndoStep(12);
    s.build.fillEpsilon = 0.2f;
    s.build.centralTypes.Add(0);
    s.build.ligandTypes.Add(1);
    s.build.fillAreaZ[1] = 8.0f;
    s.defaultOrientationRequest = 0;
    Undo();
    // Exact comparison is right for this float: the undo has to return the very value assigned
    // above, not a recomputed one.
    EXPECT_EQ(0.01f, s.build.fillEpsilon);
    ASSERT_EQ(1, s.build.centralTypes.GetSize());
    EXPECT_EQ(1, s.build.centralTypes[0]);
    EXPECT_EQ(0, s.build.ligandTypes.GetSize());
    EXPECT_EQ(8.0f, s.build.fillAreaZ[1]);
    EXPECT_EQ(-1, s.defaultOrientationRequest);
}

}  // namespace
