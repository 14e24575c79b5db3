// The annotation dialogs and destroy operations end to end on a rock-salt document: each runs
// through the document's command with its undo step, its result shows in the painted picture,
// and Undo takes it back.
#include "editing/dialogs/bibliosheet.h"
#include "editing/dialogs/labeldlg.h"
#include "editing/dialogs/usertextdlg.h"

#include "document/documentcommand.h"
#include "document/tests/rocksaltdocument.h"
#include "model/designs.h"
#include "picture/dialogs/colordiffdialogs.h"
#include "picture/draw/picturepainter.h"
#include "resources/programresources.h"

#include "platform/gdi/recordingdc.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/userinput.h"
#include "platform/ui/tests/headlessdialogs.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT ID_EDIT_UNDO_COMMAND = 0xE12B;
// Codes by which LastUndoCode tells which operation made the newest undo step. The two destroy
// codes are handed to RunCommand by the tests themselves; the others must come from the commands
// under test.
constexpr int UndoAddAtomLabels = 36;
constexpr int UndoEditAtomLabels = 84;
constexpr int UndoAddText = 40;
constexpr int UndoEditText = 86;
constexpr int UndoDestroyAtomLabels = 71;
constexpr int UndoDestroyNonBonded = 68;
constexpr int UndoBibliographicData = 96;
constexpr int UndoAutoFormat = 119;

// Sends commands to the document as a menu would, answers their dialogs with scripts, and checks
// both the structure and the recorded text output. A script has to be queued before the command
// that opens its dialog, because the command returns only after the dialog has closed.
class AnnotationRockSaltTest : public documenttest::RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        resources::InstallProgramResources();
        // Scripts and recent texts outlive a single test, so leftovers of an earlier one are
        // dropped before this one starts.
        HeadlessDialogs().Clear();
        RecentTexts().RemoveAll();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        RecentTexts().RemoveAll();
        RockSaltDocumentTest::TearDown();
    }
    CStructure& S() { return m_doc->m_structure; }
    // Adds to the selection instead of replacing it, so several calls select several objects and
    // ClearSelection is needed between unrelated steps.
    void Select(LONG kind, LONG index) { S().SelectObject(CObjectInfo(kind, index), 1); }
    void Undo() { Command(ID_EDIT_UNDO_COMMAND); }
    void Command(UINT id) { m_doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // The texts the painter writes on the device, sorted.
    std::vector<std::string> PaintedTexts()
    {
        // The recording device keeps the drawing calls, so the text can be read back without
        // comparing pixels.
        CRecordingDC dc;
        PictureOptions options{};
        options.gridStepAngstrom = 1;
        options.gridStepCm = 1;
        const RECT target{0, 0, 800, 600};
        const float scale[2] = {40.0f, 40.0f};
        CPicturePainter painter(&S(), &dc, target, scale, 0, options);
        painter.Draw();
        std::vector<std::string> texts;
        for (const DCCall& call : dc.CallsNamed("TextOut"))
            texts.push_back(call.text);
        // Sorted, two paintings compare equal whatever order the texts were drawn in.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    // Adds element-symbol labels to the selected atoms through the add dialog.
    void AddLabelsToSelection(const char* size)
    {
        // The script is only queued here; it runs inside the command below, when the dialog opens.
        // The size is passed as text because it is typed into the field.
        HeadlessDialogs().Add(IDD_ADD_LABEL, [&](CDialog& d) {
            ChooseItem(d, IDC_LABEL_CONTENT, LabelElementSymbol);
            TypeText(d, IDC_LABEL_SIZE, size);
            ClickButton(d, IDOK);
        });
        Command(ID_ADD_ATOM_LABELS);
    }
};

TEST_F(AnnotationRockSaltTest, LabelsOfTwoSelectedAtomsArePaintedAndUndone)
{
    const std::vector<std::string> before = PaintedTexts();
    Select(ObjectAtom, AtomOfSite(0));
    Select(ObjectAtom, AtomOfSite(1));
    AddLabelsToSelection("0.4");
    ASSERT_EQ(2, S().atomLabels.labels.GetSize());
    EXPECT_EQ(UndoAddAtomLabels, m_doc->LastUndoCode());
    EXPECT_TRUE(m_doc->IsModified());
    std::vector<std::string> after = PaintedTexts();
    // Takes out one copy of each text painted before, so that just the added ones remain. Each
    // earlier text must still be painted, as erase needs a valid position.
    for (const std::string& text : before)
        after.erase(std::find(after.begin(), after.end(), text));
    // Chlorine comes first because the texts are sorted, although the sodium atom was selected
    // first.
    EXPECT_EQ((std::vector<std::string>{"Cl", "Na"}), after);
    EXPECT_FLOAT_EQ(0.4f, theConf.AtomLabel.Size) << "the label became the default";

    Undo();
    EXPECT_EQ(0, S().atomLabels.labels.GetSize());
    EXPECT_EQ(before, PaintedTexts());
}

// Two labels of different sizes edited together: the empty size field keeps each size while the
// colour chosen reaches both.
TEST_F(AnnotationRockSaltTest, EditingLabelsOfDifferentSizesKeepsEachSize)
{
    Select(ObjectAtom, AtomOfSite(0));
    AddLabelsToSelection("0.4");
    // Without this the first atom would still be selected when the second label is added with its
    // other size.
    S().ClearSelection();
    Select(ObjectAtom, AtomOfSite(1));
    AddLabelsToSelection("0.8");
    S().ClearSelection();
    Select(ObjectAtomLabel, 0);
    Select(ObjectAtomLabel, 1);

    HeadlessDialogs().Add(IDD_EDIT_LABEL, [](CDialog& d) {
        EXPECT_STREQ("", TextOf(d, IDC_LABEL_SIZE));
        ChooseItem(d, IDC_LABEL_COLOR, 3);
        ClickButton(d, IDOK);
    });
    Command(ID_EDIT_ATOM_LABELS);
    EXPECT_EQ(UndoEditAtomLabels, m_doc->LastUndoCode());
    EXPECT_FLOAT_EQ(0.4f, S().atomLabels.labels[0].size);
    EXPECT_FLOAT_EQ(0.8f, S().atomLabels.labels[1].size);
    EXPECT_EQ(S().atomLabels.labels[0].colour, S().atomLabels.labels[1].colour);
    // The colour was -1 before the edit, as the check after Undo shows. This rules out that the
    // two colours agree merely because neither was changed.
    EXPECT_NE(-1, S().atomLabels.labels[0].colour);

    Undo();
    EXPECT_EQ(-1, S().atomLabels.labels[0].colour);
}

TEST_F(AnnotationRockSaltTest, DestroyingOneOfThreeLabelsKeepsTheOthersAttached)
{
    const int atoms[3] = {AtomOfSite(0), AtomOfSite(1), AtomOfSite(0, 1)};
    for (int atom : atoms)
        Select(ObjectAtom, atom);
    AddLabelsToSelection("0.5");
    S().ClearSelection();
    // The label's index is taken from its atom, so the test does not depend on the order in which
    // the labels were made.
    Select(ObjectAtomLabel, S().atoms.atoms[atoms[1]].labelIndex);

    DocumentCommand command;
    command.undoCode = UndoDestroyAtomLabels;
    command.operation = [&](CommandResult&) { return S().DestroySelectedLabels(FALSE); };
    m_doc->RunCommand(command);
    EXPECT_EQ(2, S().atomLabels.labels.GetSize());
    // Atoms refer to labels by index, so a removal has to renumber these links: the two labels
    // left are 0 and 1, and the atom without a label goes back to -1.
    EXPECT_EQ(-1, S().atoms.atoms[atoms[1]].labelIndex);
    EXPECT_EQ(0, S().atoms.atoms[atoms[0]].labelIndex);
    EXPECT_EQ(1, S().atoms.atoms[atoms[2]].labelIndex);
    std::vector<std::string> texts = PaintedTexts();
    // Both remaining labels belong to sodium atoms and the destroyed one to the chlorine atom.
    EXPECT_EQ(2, std::count(texts.begin(), texts.end(), "Na"));
    EXPECT_EQ(0, std::count(texts.begin(), texts.end(), "Cl"));

    Undo();
    EXPECT_EQ(3, S().atomLabels.labels.GetSize());
    EXPECT_NE(-1, S().atoms.atoms[atoms[1]].labelIndex);
}

// Every bond of a sodium atom gone: the atom goes with the other non-bonded atoms unless it is a
// polyhedron's centre.
TEST_F(AnnotationRockSaltTest, DestroyingNonBondedAtomsKeepsAPolyhedronCentre)
{
    // Two atoms of the same site, treated alike except that only the first becomes the centre of a
    // polyhedron.
    const int centre = AtomOfSite(0);
    const int lone = AtomOfSite(0, 1);
    // The bonds are only marked in this loop and removed together by the purge after it, so no
    // bond pointer is used once bonds are gone.
    for (int atom : {centre, lone}) {
        std::vector<CBond*> own;
        S().bonds.GetAtomBonds(atom, S().atoms.atoms[atom], own);
        for (CBond* bond : own)
            bond->flags |= BondHidden;
    }
    S().PurgeMarkedObjects();
    CPolyhedron around;
    // The index is looked up again, since the purge may have changed the numbering of the atoms.
    around.CentralAtom = AtomOfSite(0);
    S().polyhedra.polyhedra.Add(around);
    S().RecalculateAtomPositions();
    const INT_PTR atomsBefore = S().atoms.atoms.GetSize();
    // A copy, because the operation shifts atom indices; the centre is found again later by
    // comparing its code.
    const CAtom kept = S().atoms.atoms[around.CentralAtom];
    // The centre must have no bonds itself, otherwise its survival would say nothing about the
    // exception for polyhedra.
    ASSERT_EQ(0, kept.bondCount);

    DocumentCommand command;
    command.undoCode = UndoDestroyNonBonded;
    command.operation = [&](CommandResult&) { return S().DestroyNonBondedAtoms(); };
    m_doc->RunCommand(command);
    // A lower bound only: the lone atom must go, and neighbours that lost their last bond may go
    // with it.
    EXPECT_GE(atomsBefore - S().atoms.atoms.GetSize(), 1);
    bool centreLeft = false;
    for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = S().atoms.atoms[i];
        const bool isCentre = atom.CompareCode(kept) == 0;
        centreLeft |= isCentre;
        std::vector<CBond*> own;
        S().bonds.GetAtomBonds(int(i), atom, own);
        // Each atom left must be the centre, be of another kind than a site atom, or still have a
        // bond.
        EXPECT_TRUE(isCentre || atom.kind != AtomKindSite || !own.empty()) << "non-bonded atom " << i << " left";
    }
    EXPECT_TRUE(centreLeft);

    Undo();
    EXPECT_EQ(atomsBefore, S().atoms.atoms.GetSize());
}

// Grey-scale style through the auto-format dialog: every atom and bond design grey, undone again.
TEST_F(AnnotationRockSaltTest, AutoFormatStyleFourTurnsEveryDesignGrey)
{
    // A colour is grey when its red, green and blue parts are equal, so RGB(200, 120, 0) is not.
    auto isGrey = [](LONG colour) {
        const COLORREF c = COLORREF(colour);
        return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
    };
    // Follows the design index of each atom and bond in use, so designs that nothing refers to do
    // not count. Atoms without a site and bonds of other kinds are passed over.
    auto allGrey = [&] {
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i) {
            const CAtom& atom = S().atoms.atoms[i];
            if (atom.code.parmIndex >= 0 && !isGrey(S().atomDesigns.atomDesigns[atom.designIndex].interiorColour))
                return false;
        }
        for (INT_PTR b = FirstRealBond; b < S().bonds.bonds.GetSize(); ++b) {
            const CBond& bond = S().bonds.bonds[b];
            if (bond.kind == BondKindOrdinary && !isGrey(S().bondDesigns.bondDesigns[bond.designIndex].interiorColour))
                return false;
        }
        return true;
    };
    // Sodium and chlorine in colours of their own, the bonds in a third.
    const LONG colours[] = {LONG(RGB(200, 120, 0)), LONG(RGB(0, 160, 40))};
    // The limit of two keeps the index inside the colours array if there are more atom types.
    for (INT_PTR t = 0; t < S().atomTypes.types.GetSize() && t < 2; ++t)
        S().atomDesigns.atomDesigns[S().atomTypes.types[t].designIndex].interiorColour = colours[t];
    for (INT_PTR d = 0; d < S().bondDesigns.bondDesigns.GetSize(); ++d)
        S().bondDesigns.bondDesigns[d].interiorColour = LONG(RGB(30, 60, 220));
    for (INT_PTR d = 0; d < S().bondDesigns.bondDesigns.GetSize(); ++d)
        S().bondDesigns.bondDesigns[d].style = 2;
    // The colours were set on the designs of the types, while allGrey looks at the design of each
    // atom, so the atoms are put back on their types' designs first.
    S().ResetAtomDesignsToTypes();
    // Without a coloured start the later check for grey would pass even if the command did
    // nothing.
    ASSERT_FALSE(allGrey());
    HeadlessDialogs().Add(IDD_AUTO_FORMAT, [](CDialog& d) {
        ClickButton(d, IDC_AUTO_FORMAT_GREY);
        ClickButton(d, IDOK);
    });
    m_doc->OnCmdMsg(ID_AUTO_FORMAT, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(UndoAutoFormat, m_doc->LastUndoCode());
    // The grey button is stored in the settings as style 4, and the picture is switched to black
    // on white with it.
    EXPECT_EQ(4, theConf.AutoFormat.Destination);
    EXPECT_TRUE(allGrey());
    EXPECT_EQ(1, S().displayData.blackOnWhite);

    Undo();
    EXPECT_FALSE(allGrey());
}

// A title typed into the bibliographic sheet shows where a user text holds its field code.
TEST_F(AnnotationRockSaltTest, ATitleEnteredInTheSheetShowsInAFieldText)
{
    // This script is queued without a template id, and its cast requires that the dialog running
    // it is the bibliographic sheet.
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& sheet = static_cast<CBiblioSheet&>(d);
        // SetCurFocus changes the tab with the notifications of a user's click, which SetCurSel
        // would not send. A property page gets its controls when it is first shown, so this comes
        // before the typing.
        sheet.GetTabControl()->SetCurFocus(2);
        TypeText(sheet.m_publication, IDC_BIBLIO_TITLE, "Halite revisited");
        ClickButton(sheet, IDOK);
    });
    Command(ID_BIBLIOGRAPHIC_DATA);
    EXPECT_EQ(UndoBibliographicData, m_doc->LastUndoCode());
    EXPECT_STREQ("Halite revisited", S().biblio.title);

    // This dialog opens from inside the text dialog, so its script must be waiting before the
    // command below starts the outer one.
    HeadlessDialogs().Add(IDD_USER_TEXT_GET, [](CDialog& get) {
        ClickButton(get, IDC_TEXT_GET_AS_FIELD);
        dynamic_cast<CListCtrl*>(get.GetDlgItem(IDC_TEXT_GET_LIST))
            ->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ClickButton(get, IDOK);
    });
    HeadlessDialogs().Add(IDD_USER_TEXT, [](CDialog& d) {
        ClickButton(d, IDC_TEXT_GET);
        EXPECT_STREQ("{FIELD=TITLE}", TextOf(d, IDC_TEXT_TEXT));
        ClickButton(d, IDOK);
    });
    Command(ID_ADD_TEXT);
    EXPECT_EQ(UndoAddText, m_doc->LastUndoCode());
    ASSERT_EQ(1, S().userTexts.userTexts.GetSize());
    std::vector<std::string> texts = PaintedTexts();
    // The text object holds the field code, yet the painter writes the title in its place.
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "Halite revisited"));

    // Steps are taken back newest first: the text goes with this Undo and the title with the next.
    Undo();
    EXPECT_EQ(0, S().userTexts.userTexts.GetSize());
    Undo();
    EXPECT_TRUE(S().biblio.title.IsEmpty());
}

// Apply then OK: the label dialog's OK adds nothing after Apply (one step); the text dialog's OK
// applies again (two steps with the same result).
TEST_F(AnnotationRockSaltTest, ApplyThenOkTakesOneLabelStepButTwoTextSteps)
{
    Select(ObjectAtom, AtomOfSite(0));
    AddLabelsToSelection("0.4");
    S().ClearSelection();
    Select(ObjectAtomLabel, 0);
    // Counted after the label was added, so only the steps of the edit dialog are measured.
    const int stepsBefore = m_doc->GetUndoCount();
    HeadlessDialogs().Add(IDD_EDIT_LABEL, [](CDialog& d) {
        TypeText(d, IDC_LABEL_SIZE, "0.7");
        ClickButton(d, IDC_LABEL_APPLY);
        ClickButton(d, IDOK);
    });
    Command(ID_EDIT_ATOM_LABELS);
    EXPECT_EQ(stepsBefore + 1, m_doc->GetUndoCount());
    EXPECT_FLOAT_EQ(0.7f, S().atomLabels.labels[0].size);

    CUserText first;
    first.text = "one";
    // Added straight to the structure and not by a command, so it makes no undo step of its own.
    S().userTexts.userTexts.Add(first);
    Select(ObjectUserText, 0);
    HeadlessDialogs().Add(IDD_USER_TEXT, [](CDialog& d) {
        TypeText(d, IDC_TEXT_SIZE, "1.5");
        ClickButton(d, IDC_TEXT_APPLY);
        ClickButton(d, IDOK);
    });
    const int textStepsBefore = m_doc->GetUndoCount();
    Command(ID_EDIT_TEXT);
    EXPECT_EQ(textStepsBefore + 2, m_doc->GetUndoCount());
    EXPECT_EQ(UndoEditText, m_doc->LastUndoCode());
    EXPECT_FLOAT_EQ(1.5f, S().userTexts.userTexts[0].size);
    // Takes back the step of OK, which leaves the result of Apply, still 1.5. The second Undo
    // returns to 0.5, the size a new CUserText has, since the test sets only its text.
    Undo();
    EXPECT_FLOAT_EQ(1.5f, S().userTexts.userTexts[0].size) << "the same result twice";
    Undo();
    EXPECT_FLOAT_EQ(0.5f, S().userTexts.userTexts[0].size);
}

}  // namespace
