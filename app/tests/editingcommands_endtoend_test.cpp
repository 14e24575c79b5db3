// Pelorin headless editing a rock-salt document by its commands: the cell made monoclinic asks to
// change the cubic space group, whose dialog follows at once, and two undo steps bring the start
// back; labels of every sodium take the style of a chlorine label by Copy and Paste Style and are
// there again after a save and a reload.
#include "appfixture.h"

#include "document/tests/rocksalt.h"
#include "editing/dialogs/celldlg.h"
#include "editing/dialogs/labeldlg.h"
#include "editing/symmetrydlg.h"
#include "platform/ui/userinput.h"

#include <cstring>

using namespace apptest;

namespace {

// Fixture that starts the program with a freshly written rock-salt file open, so each test begins
// from the same document. The helpers pick atoms by site, select objects by index and send menu
// commands; a dialog's handler or a prompt's answer is queued before the command that needs it.
class EditingCommandsEndToEnd : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below use its folder and m_app. File and
        // profile settings are written before Start, which opens the document. A failed ASSERT
        // here keeps the test body from running.
        AppTest::SetUp();
        m_file = Path("salt.pld");
        rocksalt::WriteDocument(m_file);
        StoreSettingsWithoutFileNew();
        m_app->WriteProfileInt("Upwell", "Automatic", 0);
        ASSERT_TRUE(Start({m_file}));
        ASSERT_NE(nullptr, ActiveDoc());
    }
    // SendMessage returns only after the handler has run, dialogs included; what the handler posts
    // stays queued until Pump.
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id, 0); }
    static void Pump()
    {
        MSG msg;
        // Runs until the queue is empty, so messages posted while one is dispatched are handled
        // too.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    // The visible atoms of the site.
    static std::vector<int> AtomsOfSite(const CStructure& s, int site)
    {
        std::vector<int> found;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            if (s.atoms.atoms[i].code.parmIndex == site && !s.atoms.atoms[i].IsHidden())
                found.push_back(int(i));
        return found;
    }
    static void SelectOnly(CStructure& s, LONG kind, const std::vector<int>& indices)
    {
        s.ClearSelection();
        for (int i : indices)
            s.SelectObject(CObjectInfo(kind, i), 1);
    }
    // The result runs parallel to the atoms given: entry i is the index, in the label array, of
    // the label of atoms[i].
    static std::vector<int> LabelsOf(const CStructure& s, const std::vector<int>& atoms)
    {
        std::vector<int> labels;
        for (int atom : atoms)
            labels.push_back(s.atoms.atoms[atom].labelIndex);
        return labels;
    }

    std::string m_file;
};

TEST_F(EditingCommandsEndToEnd, AMonoclinicCellLeadsToTheSpaceGroupAndBackByTwoUndoSteps)
{
    CPelorinDoc* doc = ActiveDoc();
    // Taken before any command, to be compared with the records after both undo steps.
    const std::vector<BYTE> start = rocksalt::Records(doc->m_structure);
    HeadlessDialogs().Add(IDD_CELL, [](CDialog& d) {
        ClickButton(d, IDC_CELL_RESTRICT);
        TypeText(d, IDC_CELL_BETA, "100");
        ClickButton(d, IDOK);
    });
    HeadlessPrompt().Answer({IDYES});
    Command(ID_EDIT_CELL);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("Change space group now?"));
    EXPECT_FLOAT_EQ(100.0f, doc->m_structure.cell.beta);

    // The space-group dialog opens next, from the command the question posted.
    CString offered;
    // The handler writes to offered by reference, so the variable has to live until Pump has run
    // the dialog.
    HeadlessDialogs().Add(IDD_SYMMETRY, [&](CDialog& d) {
        offered = static_cast<CSymmetryDlg&>(d).m_symbol;
        TypeText(d, IDC_SYMMETRY_SYMBOL, "C 1 2/m 1");
        ClickButton(d, IDOK);
    });
    Pump();
    // Find returning 0 means that the text starts with the cubic symbol: the cell change alone
    // left the space group at 225.
    EXPECT_EQ(0, offered.Find("F 4/m -3 2/m (225)")) << offered.GetString();
    EXPECT_EQ(12, doc->m_structure.symmetry.number);
    EXPECT_EQ(1u, HeadlessPrompt().Messages().size()) << "the monoclinic cell fits the new group";
    EXPECT_EQ(2, doc->GetUndoCount());
    EXPECT_STREQ("&Undo: Symmetry\tCtrl+Z", UndoItem());

    // The steps come back in reverse order: the first restores group 225 while beta stays 100, the
    // second restores beta to 90.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(225, doc->m_structure.symmetry.number);
    EXPECT_FLOAT_EQ(100.0f, doc->m_structure.cell.beta);
    Command(ID_EDIT_UNDO);
    EXPECT_FLOAT_EQ(90.0f, doc->m_structure.cell.beta);
    EXPECT_EQ(start, rocksalt::Records(doc->m_structure));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(EditingCommandsEndToEnd, SodiumLabelsTakeAChlorineLabelsStyleAndSurviveAReload)
{
    CPelorinDoc* doc = ActiveDoc();
    CStructure& s = doc->m_structure;
    const std::vector<int> sodium = AtomsOfSite(s, 0);
    const std::vector<int> chlorine = AtomsOfSite(s, 1);
    ASSERT_GT(sodium.size(), 1u);
    ASSERT_FALSE(chlorine.empty());

    SelectOnly(s, ObjectAtom, sodium);
    HeadlessDialogs().Add(IDD_ADD_LABEL, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_ATOM_LABELS);
    SelectOnly(s, ObjectAtom, {chlorine[0]});
    HeadlessDialogs().Add(IDD_ADD_LABEL, [](CDialog& d) {
        TypeText(d, IDC_LABEL_SIZE, "0.8");
        ClickButton(d, IDC_LABEL_UNDERLINE);
        ClickButton(d, IDOK);
    });
    Command(ID_ADD_ATOM_LABELS);
    // A copy, not a reference, because it is still compared after the document that holds the
    // label is closed.
    const CLabel style = s.atomLabels.labels[s.atoms.atoms[chlorine[0]].labelIndex];
    ASSERT_FLOAT_EQ(0.8f, style.size);

    // Labels are selected by their own index, not by that of their atom.
    SelectOnly(s, ObjectAtomLabel, {s.atoms.atoms[chlorine[0]].labelIndex});
    Command(ID_COPY_STYLE);
    SelectOnly(s, ObjectAtomLabel, LabelsOf(s, sodium));
    Command(ID_PASTE_STYLE);
    // Two label commands and one paste make three steps; copying the style adds none, and all
    // sodium labels change in a single step.
    EXPECT_EQ(3, doc->GetUndoCount());
    EXPECT_STREQ("&Undo: Paste style\tCtrl+Z", UndoItem());

    Command(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    // Closed first so that the reopened document is read from the file. From here on doc and s
    // must not be used.
    doc->OnCloseDocument();
    auto* reloaded = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(m_file.c_str()));
    ASSERT_NE(nullptr, reloaded);
    const CStructure& r = reloaded->m_structure;
    // Atoms are looked up again, so no index from the closed document is relied on.
    const std::vector<int> labelled = AtomsOfSite(r, 0);
    EXPECT_EQ(sodium.size(), labelled.size());
    for (int atom : labelled) {
        const LONG index = r.atoms.atoms[atom].labelIndex;
        // Both bounds are asserted before the index is used; a sodium that lost its label ends the
        // test here.
        ASSERT_GE(index, 0) << atom;
        ASSERT_LT(index, r.atomLabels.labels.GetSize()) << atom;
        const CLabel& label = r.atomLabels.labels[index];
        EXPECT_FLOAT_EQ(style.size, label.size) << atom;
        EXPECT_EQ(style.fontAttributes, label.fontAttributes) << atom;
        EXPECT_EQ(style.colour, label.colour) << atom;
        EXPECT_EQ(0, std::strcmp(style.fontName, label.fontName)) << atom;
        EXPECT_EQ(style.content, label.content) << atom;
    }
}

}  // namespace
