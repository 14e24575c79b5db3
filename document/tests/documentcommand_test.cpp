// The course every document command follows: guards, the dialog, the undo step, the operation
// and its count, the modified flag and the hint; and the picture and building tools' messages.
#include "rocksaltdocument.h"

#include "document/documentcommand.h"
#include "editing/fillrangedlg.h"
#include "model/base/conf.h"
#include "platform/ui/button.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"
#include "resources/resourceareas.h"

#include <string>
#include <vector>

using namespace documenttest;

namespace {

// Adds a command whose steps leave a trace, so a test can check which of them ran and in what
// order, not just the final result.
class CommandTest : public RockSaltDocumentTest {
protected:
    // A command that records which of its steps ran.
    DocumentCommand Recording(std::vector<std::string>& steps, int count = 3)
    {
        // The callbacks hold the list by reference, so it must outlive the command; the count is
        // copied. Tests replace single callbacks to make a step refuse.
        DocumentCommand command;
        command.undoCode = 51;
        command.precondition = [&steps] {
            steps.push_back("precondition");
            return true;
        };
        command.dialog = [&steps] {
            steps.push_back("dialog");
            return true;
        };
        // Changes something in the structure, so an undo can show whether the step was taken
        // before or after the store.
        command.store = [this, &steps] {
            steps.push_back("store");
            m_doc->m_structure.title = "stored";
        };
        command.progressText = 307;
        command.resultText = 310;
        // The returned count is what RunCommand hands back, and it decides whether the document is
        // marked as modified.
        command.operation = [&steps, count](CommandResult&) {
            steps.push_back("operation");
            return count;
        };
        return command;
    }
};

// Precondition, dialog, store and operation run in this order, with the undo step taken before the
// store.
TEST_F(CommandTest, AnAcceptedCommandTakesItsUndoStepBeforeItChangesAnything)
{
    std::vector<std::string> steps;
    DocumentCommand command = Recording(steps);
    command.hint = 0x10000;
    EXPECT_EQ(3, m_doc->RunCommand(command));
    EXPECT_EQ((std::vector<std::string>{"precondition", "dialog", "store", "operation"}), steps);
    EXPECT_TRUE(m_doc->IsModified());
    // The views get the command's own hint, once.
    EXPECT_EQ(std::vector<LPARAM>{0x10000}, m_view.hints);
    ASSERT_EQ(1, m_doc->GetUndoCount());
    // This command undoes the step. The title comes back empty; had the step been taken after the
    // store, it would come back as "stored".
    m_doc->OnCmdMsg(0xE12B, CN_COMMAND, nullptr, nullptr);
    EXPECT_STREQ("", m_doc->m_structure.title);
    EXPECT_FALSE(m_doc->IsModified());
    // The undo adds a hint of its own behind that of the command.
    EXPECT_EQ((std::vector<LPARAM>{0x10000, HINT_STRUCTURE_CHANGED}), m_view.hints);
}

// Each row stops the command one stage later: the guard for a running job, the Auto-Builder
// question, the precondition, the dialog, and the applied check. Whatever the stage, the result is
// 0 and the document stays untouched.
TEST_F(CommandTest, EndsBeforeTheUndoStepWhenAStepSaysSo)
{
    // An answer of 0 queues no reply, the steps are those expected to have run, and the message is
    // a part of the expected text or null where none may appear.
    struct Case {
        const char* what;
        SHORT jobState;
        int autoBuilder;
        int answer;
        bool precondition;
        bool dialog;
        bool applied;
        std::vector<std::string> steps;
        const char* message;
    };
    // Job states 1 and 5 are held back by the guard, while 2 and 6 get past it, as their recorded
    // steps show. The two guards that speak come before the precondition, so their lists of steps
    // are empty.
    const std::vector<Case> cases = {
        {"solution running", 1, 0, 0, true, true, false, {}, "Structural parameters"},
        {"refinement running", 5, 0, 0, true, true, false, {}, "Structural parameters"},
        {"Auto-Builder kept", 0, 1, IDNO, true, true, false, {}, "Switch off Auto-Builder now?"},
        {"silent precondition", 2, 0, 0, false, true, false, {"precondition"}, nullptr},
        {"cancelled", 0, 0, 0, true, false, false, {"precondition", "dialog"}, nullptr},
        {"applied", 6, 0, 0, true, true, true, {"precondition", "dialog"}, nullptr},
    };
    for (const Case& c : cases) {
        HeadlessPrompt().Clear();
        if (c.answer)
            HeadlessPrompt().Answer({c.answer});
        // Both are set in every row, so nothing is left over from the row before.
        m_doc->m_structure.diff42.jobState = c.jobState;
        m_doc->m_structure.autoBuild.leading = c.autoBuilder;
        std::vector<std::string> steps;
        DocumentCommand command = Recording(steps);
        command.runningGuard = IDS_GUARD_STRUCTURE;
        command.manualBuilding = true;
        // Replaces the recording callback, which accepts by default, with one that gives the row's
        // answer but still leaves its trace.
        command.precondition = [&steps, &c] {
            steps.push_back("precondition");
            return c.precondition;
        };
        command.dialog = [&steps, &c] {
            steps.push_back("dialog");
            return c.dialog;
        };
        // Asked after an accepted dialog. True ends the command there, before the undo step and
        // the store.
        command.applied = [&c] { return c.applied; };
        EXPECT_EQ(0, m_doc->RunCommand(command)) << c.what;
        EXPECT_EQ(c.steps, steps) << c.what;
        EXPECT_EQ(0, m_doc->GetUndoCount()) << c.what;
        EXPECT_FALSE(m_doc->IsModified()) << c.what;
        EXPECT_TRUE(m_view.hints.empty()) << c.what;
        // Answering No ends the command and leaves the Auto-Builder on, still at 1.
        EXPECT_EQ(c.autoBuilder, m_doc->m_structure.autoBuild.leading) << c.what;
        if (c.message) {
            ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.what;
            EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find(c.message)) << c.what;
        } else {
            EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << c.what;
        }
    }
}

// Two documents both have the Auto-Builder on, so a switch that reached beyond the command's own
// structure would show in the other one.
TEST_F(CommandTest, YesSwitchesTheAutoBuilderOffForThisStructureOnly)
{
    auto* other = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(Path("salt.pld").c_str()));
    ASSERT_NE(nullptr, other);
    m_doc->m_structure.autoBuild.leading = 1;
    other->m_structure.autoBuild.leading = 1;
    // The answer is queued before the command runs, because the question is put inside the call.
    HeadlessPrompt().Answer({IDYES});
    std::vector<std::string> steps;
    DocumentCommand command = Recording(steps);
    command.manualBuilding = true;
    EXPECT_EQ(3, m_doc->RunCommand(command));
    EXPECT_EQ(0, m_doc->m_structure.autoBuild.leading);
    EXPECT_EQ(1, other->m_structure.autoBuild.leading);
    // Switching off takes no undo step of its own; the whole command counts as one.
    EXPECT_EQ(1, m_doc->GetUndoCount());
}

// The undo step is taken before the operation can report a count. A count of 0 therefore leaves
// the step in the list, while the modified flag and the hint wait for a count above 0.
TEST_F(CommandTest, NothingCreatedKeepsTheUndoStepButNotTheModifiedFlag)
{
    std::vector<std::string> steps;
    EXPECT_EQ(0, m_doc->RunCommand(Recording(steps, 0)));
    EXPECT_EQ(1, m_doc->GetUndoCount());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(m_view.hints.empty());
}

// With nothing selected the result holds every index from 0 to count - 1.
TEST_F(CommandTest, SelectedAtomsElseAllAtoms)
{
    CStructure& s = m_doc->m_structure;
    const int count = int(s.atoms.atoms.GetSize());
    ASSERT_GT(count, 4);
    const std::vector<int> all = m_doc->SelectedAtomsElseAll();
    ASSERT_EQ(size_t(count), all.size());
    EXPECT_EQ(0, all.front());
    EXPECT_EQ(count - 1, all.back());
    // The atoms are selected in falling order with a bond between them. The result is still
    // sorted, 3 before 7, and leaves the bond out.
    s.SelectObject(CObjectInfo(ObjectAtom, 7), 1);
    s.SelectObject(CObjectInfo(ObjectBond, 0), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, 3), 1);
    EXPECT_EQ((std::vector<int>{3, 7}), m_doc->SelectedAtomsElseAll());
}

// Each of these commands also writes the new state to the frame's message line, which is where the
// test reads it.
TEST_F(CommandTest, RotatingShiftingAndViewingTakeTheirStepsAndShowTheState)
{
    CStructure& s = m_doc->m_structure;
    const float angles[3] = {0.0f, 0.0f, 90.0f};
    EXPECT_EQ(1, m_doc->RotateStructure(angles));
    EXPECT_EQ(1, m_doc->GetUndoCount());
    EXPECT_TRUE(m_doc->IsModified());
    const CString rotated = m_frame->MessageText();
    EXPECT_EQ(0, rotated.Find("Current angles of rotation are (deg): x: 0.000, y: ")) << rotated;
    // The searched text is 25 characters long, so finding it at length - 25 means that the message
    // ends with it. The y angle in between is left open.
    EXPECT_EQ(rotated.GetLength() - 25, rotated.Find("z: 90.000 (hkl = 0, 0, 1)")) << rotated;

    const float shift[2] = {1.5f, -0.25f};
    // The shift is added to the position already there: 1.0 + 1.5 gives 2.500 and 0.0 - 0.25 gives
    // -0.250.
    s.displayData.shift[0] = 1.0f;
    s.displayData.shift[1] = 0.0f;
    EXPECT_EQ(1, m_doc->ShiftStructure(shift));
    EXPECT_STREQ("Current position of center of rotation relative to window center: 2.500 cm (hor.), -0.250 cm (vert.)",
                 m_frame->MessageText());
    EXPECT_EQ(2, m_doc->GetUndoCount());

    // Direction 9 is refused without an undo step. Direction 0 also returns 0 but takes one, so
    // only the undo count tells the two apart.
    EXPECT_EQ(0, m_doc->SetViewDirection(9, 0));
    EXPECT_EQ(2, m_doc->GetUndoCount());
    EXPECT_EQ(0, m_doc->SetViewDirection(0, 0));
    EXPECT_EQ(3, m_doc->GetUndoCount());
    EXPECT_NE(-1, m_frame->MessageText().Find("(hkl = 1, 0, 0)")) << m_frame->MessageText();
    // Direction 8 reads its plane through the pointer in the LPARAM, so the array has to live
    // until the call returns.
    const float plane[3] = {1.0f, 1.0f, 1.0f};
    m_doc->SetViewDirection(8, reinterpret_cast<LPARAM>(plane));
    EXPECT_NE(-1, m_frame->MessageText().Find("(hkl = 1, 1, 1)")) << m_frame->MessageText();
    // After the undo the message line still shows the plane 1, 1, 1.
    m_doc->OnCmdMsg(0xE12B, CN_COMMAND, nullptr, nullptr);
    EXPECT_NE(-1, m_frame->MessageText().Find("(hkl = 1, 1, 1)"));

    // Kind 4 has no text of its own here and must leave the string as it was passed in.
    CString text = "unchanged";
    m_doc->FormatViewState(text, 4);
    EXPECT_STREQ("unchanged", text);
    s.displayData.enlargement = 0.5f;
    m_doc->FormatViewState(text, 2);
    // The last character is the angstrom sign as a single byte, written as an escape so that the
    // encoding of the source does not matter.
    EXPECT_STREQ("Current enlargement factor is: 0.5000 cm/\xc5", text);
    s.displayData.cameraDistance = 40.0f;
    m_doc->FormatViewState(text, 3);
    EXPECT_STREQ("Current viewing distance is: 40.000 cm", text);
}

// Counts visible atoms rather than trusting the returned number alone, so an atom reported but not
// shown would be noticed.
TEST_F(CommandTest, AddingAtomsAndFillingSpheres)
{
    CStructure& s = m_doc->m_structure;
    const int before = s.atoms.CountVisibleAtoms();
    auto request = std::make_unique<AddAtomsRequest>();
    request->counts[0] = 1;
    request->indices[0] = new int[1]{0};
    request->counts[1] = 1;
    request->indices[1] = new int[1]{0};
    request->counts[2] = 1;
    request->indices[2] = new int[1]{0};
    const int range[6] = {2, 2, 0, 0, 0, 0};
    std::copy(std::begin(range), std::end(range), request->range);
    EXPECT_EQ(1, m_doc->AddAtoms(*request));
    EXPECT_EQ(before + 1, s.atoms.CountVisibleAtoms());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(1, m_doc->GetUndoCount());

    // The same again creates nothing: the step stays, the flag is not set.
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(0, m_doc->AddAtoms(*request));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(2, m_doc->GetUndoCount());

    // One array serves both lists: with a count of 1 the central atoms are type 0 only, with a
    // count of 2 the ligands are types 0 and 1. The request points into it, so it must outlive the
    // call.
    const int types[2] = {0, 1};
    FillSpheresRequest spheres;
    spheres.centralCount = 1;
    spheres.centralTypes = types;
    spheres.ligandCount = 2;
    spheres.ligandTypes = types;
    spheres.cycles = 1;
    EXPECT_GT(m_doc->FillSpheres(spheres), 0);
    EXPECT_LT(before + 1, s.atoms.CountVisibleAtoms());
    // Three steps for three commands, the one that created nothing included.
    EXPECT_EQ(3, m_doc->GetUndoCount());
}

// Labels move by the shift over the enlargement, texts and overlays by the shift itself; the
// overlays' new places become the defaults; -999 leaves a direction alone; one undo step puts all
// back.
TEST_F(CommandTest, MovingAndCopyingObjectsOnThePicture)
{
    CStructure& s = m_doc->m_structure;
    // At 0.5 a shift of (1, -0.5) becomes (2, -1) for a label, which tells it clearly from the
    // unscaled shift of a text or overlay.
    s.displayData.enlargement = 0.5f;
    s.atomLabels.labels.Add(CLabel());
    s.bondLabels.labels.Add(CLabel());
    CUserText text;
    text.position[0] = 1.0f;
    text.position[1] = 2.0f;
    text.text = "NaCl";
    s.userTexts.userTexts.Add(text);
    s.legend.position[0] = s.legend.position[1] = 0.0f;
    s.coordSystem.position[0] = s.coordSystem.position[1] = 0.0f;

    // The list holds plain pointers, reused for three commands, so the test keeps them and deletes
    // them at the end.
    CTypedPtrList<CPtrList, CObjectInfo*> list;
    for (const LONG kind :
         {ObjectAtomLabel, ObjectBondLabel, ObjectUserText, ObjectLegend, ObjectCoordinateSystem, ObjectAtom})
        list.AddTail(new CObjectInfo(kind, 0));
    list.AddTail(new CObjectInfo(ObjectAtomLabel, 5));  // no such label: passed over
    const float shift[2] = {1.0f, -0.5f};
    m_doc->ShiftObjects(list, shift);
    EXPECT_EQ(88, m_doc->LastUndoCode());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(0, m_view.hints.back());
    struct Case {
        const char* what;
        const float* position;
        float x, y;
    };
    // The text goes from (1, 2) to (2, 1.5) and the overlays from the origin to (1, -0.5), the
    // same place that the global defaults must now hold.
    for (const Case& c :
         {Case{"atom label", s.atomLabels.labels[0].offset, 2.0f, -1.0f},
          Case{"bond label", s.bondLabels.labels[0].offset, 2.0f, -1.0f},
          Case{"text", s.userTexts.userTexts[0].position, 2.0f, 1.5f}, Case{"legend", s.legend.position, 1.0f, -0.5f},
          Case{"coordinate system", s.coordSystem.position, 1.0f, -0.5f},
          Case{"legend default", theConf.Legend.Position, 1.0f, -0.5f},
          Case{"coordinate system default", theConf.CoordSystem.Position, 1.0f, -0.5f}}) {
        EXPECT_FLOAT_EQ(c.x, c.position[0]) << c.what;
        EXPECT_FLOAT_EQ(c.y, c.position[1]) << c.what;
    }

    // Only the vertical part counts: the atom label stays at 2 and goes from -1 to -1 + 1 / 0.5 =
    // 1, while the text goes from 1.5 to 2.5.
    const float across[2] = {-999.0f, 1.0f};
    m_doc->ShiftObjects(list, across);
    EXPECT_FLOAT_EQ(2.0f, s.atomLabels.labels[0].offset[0]);
    EXPECT_FLOAT_EQ(1.0f, s.atomLabels.labels[0].offset[1]);
    EXPECT_FLOAT_EQ(2.0f, s.userTexts.userTexts[0].position[0]);

    // Copies of the texts alone, moved; the original stays.
    m_doc->DuplicateObjects(list, shift);
    EXPECT_EQ(89, m_doc->LastUndoCode());
    ASSERT_EQ(2, s.userTexts.userTexts.GetSize());
    EXPECT_STREQ("NaCl", s.userTexts.userTexts[1].text);
    EXPECT_FLOAT_EQ(3.0f, s.userTexts.userTexts[1].position[0]);
    EXPECT_FLOAT_EQ(2.0f, s.userTexts.userTexts[1].position[1]);
    EXPECT_FLOAT_EQ(2.0f, s.userTexts.userTexts[0].position[0]);
    EXPECT_EQ(1, s.atomLabels.labels.GetSize());

    // Undone, step by step.
    m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(1, s.userTexts.userTexts.GetSize());
    m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_FLOAT_EQ(0.0f, s.atomLabels.labels[0].offset[0]);
    EXPECT_FLOAT_EQ(1.0f, s.userTexts.userTexts[0].position[0]);
    EXPECT_FLOAT_EQ(0.0f, s.legend.position[0]);
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// An area dragged in the picture opens the range dialog in view coordinates, which the user
// cannot change, with the structure's depth range; OK keeps the depth range and fills.
TEST_F(CommandTest, FillingAnAreaAsksForItsRangeInViewCoordinates)
{
    resources::InstallEditingTables();
    // Drops scripts still waiting in the queue, so that the first dialog opened here plays this
    // test's script.
    HeadlessDialogs().Clear();
    CStructure& s = m_doc->m_structure;
    s.build.fillAreaZ[0] = -1.0f;
    s.build.fillAreaZ[1] = 1.0f;
    // Starts at 0, so the 1 found after OK must come from the cell edges box clicked in the
    // dialog.
    theConf.Build.AutoCell = 0;
    // Three minima, then three maxima. The depth entries are 0 and are replaced by the structure's
    // range, so the dialog shows -1 and 1 there.
    const float box[6] = {-6.0f, -6.5f, 0.0f, 6.0f, 6.5f, 0.0f};
    const int before = s.atoms.CountVisibleAtoms();

    HeadlessDialogs().Add(IDD_FILL_RANGE, [](CDialog& d) {
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_RANGE_VIEW));
        for (const int id : {IDC_RANGE_CRYSTAL, IDC_RANGE_REFERENCE, IDC_RANGE_VIEW})
            EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
        // Compared as numbers, so the count of decimals in the fields does not matter. The six
        // fields have consecutive ids from the x minimum on.
        const char* shown[6] = {"-6", "-6.5", "-1", "6", "6.5", "1"};
        for (int i = 0; i < 6; ++i) {
            CString text;
            d.GetDlgItemText(IDC_RANGE_XMIN + i, text);
            EXPECT_EQ(std::stod(shown[i]), std::stod(text.GetString())) << i;
        }
        // Field 5 is the upper depth, raised from 1 to 6; the lower one stays at -1.
        TypeText(d, IDC_RANGE_XMIN + 5, "6");
        ClickButton(d, IDC_RANGE_CELL_EDGES);
        ClickButton(d, IDOK);
    });
    const int created = m_doc->FillArea(box);
    EXPECT_GT(created, 0);
    // The returned number has to match the visible atoms gained, not just be above 0.
    EXPECT_EQ(before + created, s.atoms.CountVisibleAtoms());
    EXPECT_EQ(56, m_doc->LastUndoCode());
    EXPECT_FLOAT_EQ(-1.0f, s.build.fillAreaZ[0]);
    EXPECT_FLOAT_EQ(6.0f, s.build.fillAreaZ[1]);
    // The new depth goes to the global settings as well as to the structure.
    EXPECT_FLOAT_EQ(6.0f, theConf.Build.FillAreaZ[1]);
    EXPECT_EQ(1, theConf.Build.AutoCell);
    EXPECT_TRUE(m_doc->IsModified());

    // Cancelled, nothing changes.
    const int steps = m_doc->GetUndoCount();
    HeadlessDialogs().Add(IDD_FILL_RANGE, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(0, m_doc->FillArea(box));
    EXPECT_EQ(steps, m_doc->GetUndoCount());
    HeadlessDialogs().Clear();
}

}  // namespace
