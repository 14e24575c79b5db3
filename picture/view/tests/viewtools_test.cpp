// Measuring rock salt in the picture end to end: two atoms picked with the Distances tool open
// become a reported distance with its uncertainty and a row of the tool; measuring them again
// selects the row; Delete removes it and undo brings it back; the object-information tool shows
// a picked symmetry image.
#include "viewfixture.h"

#include "model/base/programmessages.h"

#include <string>

using namespace viewtest;

namespace {

class ToolsTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        std::vector<StringResource> strings;
        for (auto area : {resources::DocumentStrings(), resources::ShellStrings(), resources::MeasureStrings(),
                          resources::DocumentFilesStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallMeasureTables();
        CStructure& s = doc->m_structure;
        s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
        PaintView();
    }
    // Hands the posted messages to their windows, as the message loop would.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    // A front sodium atom and a chlorine atom bonded to it, both clickable.
    std::pair<int, int> BondedPair()
    {
        CStructure& s = doc->m_structure;
        for (const int na : PickableAtoms(0))
            for (const int cl : PickableAtoms(1))
                if (s.FindBond(na, cl) != nullptr)
                    return {na, cl};
        return {-1, -1};
    }
    CMeasureDlg& Tool() const { return *view->m_measureTool; }
    static int Columns(const CListCtrl& list)
    {
        LVCOLUMN column;
        column.mask = LVCF_WIDTH;
        int count = 0;
        while (list.GetColumn(count, &column))
            ++count;
        return count;
    }
    std::string Cell(int row, int column) const { return Tool().m_list.GetItemText(row, column).GetString(); }
};

TEST_F(ToolsTest, TwoPickedAtomsBecomeADistanceThatTheToolListsDeletesAndGetsBack)
{
    CStructure& s = doc->m_structure;
    view->SendMessage(WM_COMMAND, ID_TOOL_MEASURE_DISTANCES);
    ASSERT_TRUE(IsWindow(view->m_measureTool.get()));
    EXPECT_EQ(MeasureDistances, view->m_measureKind);
    EXPECT_EQ(0, Tool().m_list.GetItemCount());

    const auto [na, cl] = BondedPair();
    ASSERT_GE(na, 0);
    const int undoBefore = doc->GetUndoCount();
    Click(AtomPoint(na));
    Click(AtomPoint(cl));
    Pump();
    ASSERT_EQ(1, s.geomInfos.distances.GetSize());
    const CGeomDist& d = s.geomInfos.distances[0];
    EXPECT_NEAR(2.82f, d.distance, 1e-4f);
    EXPECT_NEAR(0.0005f, d.esd, 1e-5f) << "from the cell's s.u. of 0.001 Å";
    EXPECT_EQ(1, d.bondFlag);
    EXPECT_EQ(113, doc->LastUndoCode());
    EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(s.selection.IsEmpty()) << "the picked atoms are let go";
    ASSERT_EQ(1, Tool().m_list.GetItemCount());
    EXPECT_EQ("Na1", Cell(0, 0));
    EXPECT_EQ("Cl1", Cell(0, 1));
    CString operation;
    s.GetSymmetryOperatorText(d.codes[1], operation);
    EXPECT_EQ(operation.GetString(), Cell(0, 2));
    EXPECT_EQ("2.820(1)", Cell(0, 3));
    EXPECT_EQ(std::vector<int>{0}, Tool().SelectedRows());

    // The same pair again selects its row and adds nothing.
    Tool().m_list.SetItemState(0, 0, LVIS_SELECTED);
    Click(AtomPoint(na));
    Click(AtomPoint(cl));
    Pump();
    EXPECT_EQ(1, s.geomInfos.distances.GetSize());
    EXPECT_EQ(1, Tool().m_list.GetItemCount());
    EXPECT_EQ(std::vector<int>{0}, Tool().SelectedRows());

    // Delete takes the selected row and its distance; undo brings both back.
    Tool().SendMessage(WM_COMMAND, IDC_MEASURE_DELETE);
    EXPECT_EQ(0, s.geomInfos.distances.GetSize());
    EXPECT_EQ(0, Tool().m_list.GetItemCount());
    EXPECT_EQ(116, doc->LastUndoCode());
    Tool().SendMessage(WM_COMMAND, IDC_MEASURE_DELETE);
    EXPECT_EQ(116, doc->LastUndoCode()) << "nothing selected: no step";
    view->GetParentFrame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    Pump();
    ASSERT_EQ(1, s.geomInfos.distances.GetSize());
    ASSERT_EQ(1, Tool().m_list.GetItemCount());
    EXPECT_EQ("2.820(1)", Cell(0, 3));

    // Choosing the open kind again closes the tool, which tells the other views.
    recorder.hints.clear();
    view->SendMessage(WM_COMMAND, ID_TOOL_MEASURE_DISTANCES);
    EXPECT_FALSE(IsWindow(view->m_measureTool.get()));
    ASSERT_FALSE(recorder.hints.empty());
    EXPECT_EQ(0x10000, recorder.hints.front().hint);

    // Opened again, the tool lists each reported value and each column once.
    view->SendMessage(WM_COMMAND, ID_TOOL_MEASURE_DISTANCES);
    ASSERT_TRUE(IsWindow(view->m_measureTool.get()));
    EXPECT_EQ(1, Tool().m_list.GetItemCount());
    EXPECT_EQ(Tool().ColumnCount(), Columns(Tool().m_list));
}

TEST_F(ToolsTest, EachKindMeasuresItsOwnNumberOfAtoms)
{
    CStructure& s = doc->m_structure;
    const std::vector<int> sodium = PickableAtoms(0);
    ASSERT_GE(sodium.size(), 4u);
    view->SendMessage(WM_COMMAND, ID_TOOL_MEASURE_ANGLES);
    ASSERT_EQ(MeasureAngles, view->m_measureKind);
    for (int i = 0; i < 3; ++i)
        Click(AtomPoint(sodium[size_t(i)]));
    Pump();
    ASSERT_EQ(1, s.geomInfos.angles.GetSize());
    EXPECT_EQ(114, doc->LastUndoCode());
    EXPECT_EQ(1, Tool().m_list.GetItemCount());
    EXPECT_EQ(6, Tool().ColumnCount());

    // The command itself takes any two to four picked atoms, and nothing else.
    s.SelectObject(CObjectInfo(ObjectAtom, sodium[0]), 1);
    s.SelectObject(CObjectInfo(ObjectBond, FirstRealBond), 1);
    view->SendMessage(WM_COMMAND, ID_ADD_MEASURED_VALUE);
    EXPECT_EQ(0, s.geomInfos.distances.GetSize()) << "a bond among the picked objects";
    s.ClearSelection();
    for (int i = 0; i < 4; ++i)
        s.SelectObject(CObjectInfo(ObjectAtom, sodium[size_t(i)]), 1);
    view->SendMessage(WM_COMMAND, ID_ADD_MEASURED_VALUE);
    EXPECT_EQ(1, s.geomInfos.torsions.GetSize());
    EXPECT_EQ(115, doc->LastUndoCode());
    EXPECT_EQ(1, Tool().m_list.GetItemCount()) << "a torsion is no row of the angles";
}

TEST_F(ToolsTest, ObjectInfoShowsTheSymmetryImagePicked)
{
    CStructure& s = doc->m_structure;
    int image = -1;
    for (const int cl : PickableAtoms(1))
        if (image < 0 && !s.atoms.atoms[cl].code.IsIdentity())
            image = cl;
    ASSERT_GE(image, 0);
    view->SendMessage(WM_COMMAND, ID_TOOL_OBJECT_INFO);
    Pump();
    ASSERT_TRUE(IsWindow(view->m_objectInfoTool.get()));
    CListCtrl& list = view->m_objectInfoTool->m_list;
    EXPECT_EQ("No object selected...", std::string(list.GetItemText(0, 1).GetString()));

    Click(AtomPoint(image));
    Pump();
    ASSERT_EQ(9, list.GetItemCount());
    CString operation, crystal;
    s.GetSymmetryOperatorText(s.atoms.atoms[image].code, operation);
    s.FormatAtomCoordinates(image, 0, crystal);
    const std::string code = list.GetItemText(5, 1).GetString();
    EXPECT_NE(std::string::npos, code.find(operation.GetString())) << code;
    EXPECT_EQ(crystal.GetString(), std::string(list.GetItemText(6, 1).GetString()));
    EXPECT_NE(list.GetItemText(4, 1), list.GetItemText(6, 1));

    // Clicking empty space shows that nothing is picked; the command again closes the tool.
    Click(CPoint(2, 2));
    Pump();
    EXPECT_EQ("No object selected...", std::string(list.GetItemText(0, 1).GetString()));
    view->SendMessage(WM_COMMAND, ID_TOOL_OBJECT_INFO);
    EXPECT_FALSE(IsWindow(view->m_objectInfoTool.get()));
    // Opened again, it shows its two columns once.
    view->SendMessage(WM_COMMAND, ID_TOOL_OBJECT_INFO);
    Pump();
    ASSERT_TRUE(IsWindow(view->m_objectInfoTool.get()));
    EXPECT_EQ(2, Columns(view->m_objectInfoTool->m_list));
}

}  // namespace
