// The document's commands that build and destroy the picture, on rock salt with the editing
// subsystem's own dialogs driven by scripts: the blocks of cells each super-cell kind fills, a box
// in each kind of coordinates, connecting a selection, one polyhedron on a chosen or a new centre,
// the cell edges' pens and axes, the rules that build nothing, the destroy commands and their
// buttons' states.
#include "rocksaltdocument.h"

#include "resources/resourceids.h"
#include "editing/dialogs/addatomsdlg.h"
#include "editing/dialogs/celledgesdlg.h"
#include "editing/dialogs/conndlg.h"
#include "editing/dialogs/fillboxdlg.h"
#include "editing/dialogs/filldialogs.h"
#include "editing/dialogs/filterdlg.h"
#include "editing/dialogs/polyhedradialogs.h"
#include "editing/dialogs/spheresdlg.h"
#include "editing/fillrangedlg.h"
#include "editing/polyhedra.h"
#include "model/base/conf.h"
#include "picture/dialogs/polyhedronsheet.h"
#include "platform/os/system.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commandids.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/progress.h"
#include "platform/ui/userinput.h"
#include "resources/programresources.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace documenttest;

namespace {

class BuildCommandTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        resources::InstallProgramResources();
        HeadlessDialogs().Clear();
        theConf.Build.AutoCell = 0;
        Command(ID_DESTROY_ALL);
        m_steps = m_doc->GetUndoCount();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        RockSaltDocumentTest::TearDown();
    }
    BOOL Enabled(UINT id) { return Update(id).enabled; }
    CStructure& S() { return m_doc->m_structure; }
    bool IsSiteAtom(INT_PTR i)
    {
        const CAtom& atom = S().atoms.atoms[i];
        return i >= FirstRealAtom && atom.kind == AtomKindSite && !atom.IsHidden();
    }
    std::array<float, 3> Fractional(INT_PTR i)
    {
        std::array<float, 3> f{};
        S().GetFractionalPosition(S().atoms.atoms[i].code, f.data());
        return f;
    }
    // The created atom at the fractional position, -1 for none.
    int AtomAt(float x, float y, float z)
    {
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i) {
            const std::array<float, 3> f = Fractional(i);
            if (IsSiteAtom(i) && std::fabs(f[0] - x) < 1e-3f && std::fabs(f[1] - y) < 1e-3f &&
                std::fabs(f[2] - z) < 1e-3f)
                return int(i);
        }
        return -1;
    }
    void Select(std::initializer_list<int> atoms)
    {
        S().ClearSelection();
        for (int atom : atoms)
            S().selection.AddTail(new CObjectInfo(ObjectAtom, atom));
    }
    int OrdinaryBonds()
    {
        int count = 0;
        for (INT_PTR i = 0; i < S().bonds.bonds.GetSize(); ++i)
            count += S().bonds.bonds[i].kind == BondKindOrdinary && !S().bonds.bonds[i].IsHidden();
        return count;
    }
    int m_steps = 0;
};

TEST_F(BuildCommandTest, EachSuperCellKindFillsItsBlockOfCells)
{
    struct Case {
        int kind;
        float low[3], high[3];
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {1, 1, 1}},    {1, {-1, 0, 0}, {1, 1, 1}},   {2, {0, -1, 0}, {1, 1, 1}},
        {3, {0, 0, -1}, {1, 1, 1}},   {4, {-1, -1, 0}, {1, 1, 1}},  {5, {-1, -1, -1}, {1, 1, 1}},
        {6, {-1, -1, -1}, {2, 2, 2}}, {7, {-2, -2, -2}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Command(ID_DESTROY_ALL);
        const int steps = m_doc->GetUndoCount();
        EXPECT_GT(m_doc->FillSuperCell(c.kind, 0.01f), 0);
        EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
        EXPECT_EQ(52, m_doc->LastUndoCode());
        // Rock salt's atoms lie on the half-cell grid: the block's faces carry atoms, nothing
        // lies beyond them.
        std::array<float, 3> low{99, 99, 99}, high{-99, -99, -99};
        int points = 0;
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i) {
            if (!IsSiteAtom(i))
                continue;
            const std::array<float, 3> f = Fractional(i);
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], f[axis]);
                high[axis] = std::max(high[axis], f[axis]);
            }
            ++points;
        }
        int expected = 1;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(c.low[axis], low[axis], 1e-4f) << axis;
            EXPECT_NEAR(c.high[axis], high[axis], 1e-4f) << axis;
            expected *= int(std::lround(2 * (c.high[axis] - c.low[axis]))) + 1;
        }
        EXPECT_EQ(expected, points);
    }
}

TEST_F(BuildCommandTest, FillBoxTakesItsCentreInCrystalReferenceAndViewCoordinates)
{
    // A cube of 10 Å: chlorine, the second site, at its centre (5, 5, 5) Å.
    S().cell.SetParameters(10, 10, 10, 90, 90, 90);
    S().UpdateAfterCellChange();
    struct Case {
        int button;  // the coordinate type's radio button
        const char* extent;
        int atoms;
    };
    const Case cases[] = {
        {IDC_BOX_CRYSTAL, "0.51", 27},  // the unit cell around the centre
        {1011, "1", 1},  // 4 .. 6 Å: chlorine alone
        {1015, "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Command(ID_DESTROY_ALL);
        HeadlessDialogs().Add(IDD_FILL_BOX, [&](CDialog& d) {
            ClickButton(d, c.button);
            TypeText(d, IDC_CENTER_CODE, "2555011");
            for (int axis = 0; axis < 3; ++axis)
                TypeText(d, IDC_BOX_EXTENT + axis, c.extent);
            ClickButton(d, IDOK);
        });
        Command(ID_BUILD_FILL_BOX);
        EXPECT_EQ(54, m_doc->LastUndoCode());
        EXPECT_EQ(c.atoms, S().atoms.CountVisibleAtoms());
        const int centre = AtomAt(0.5f, 0.5f, 0.5f);
        ASSERT_GE(centre, 0);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(5.0f, S().atoms.atoms[centre].position[axis], 1e-4f);
        EXPECT_EQ(c.button == IDC_BOX_CRYSTAL ? 0 : c.button == 1011 ? 1 : 2, theConf.Build.RangeCoordType);
    }
}

// Connecting the selected atoms bonds them alone; Destroy Fragment then cuts the chain at the
// selected bond and keeps the part on the side of the lower index.
TEST_F(BuildCommandTest, ASelectionIsConnectedAloneAndAFragmentIsCutOffAtItsBond)
{
    Command(ID_BUILD_FILL_UNIT_CELL);
    const int na = AtomAt(0, 0, 0), cl = AtomAt(0.5f, 0, 0), far = AtomAt(1, 0, 0);
    ASSERT_TRUE(na >= 0 && cl >= 0 && far >= 0);
    Select({far, na, cl});
    Command(ID_BUILD_CONNECT_ATOMS);
    EXPECT_EQ(62, m_doc->LastUndoCode());
    EXPECT_EQ(2, OrdinaryBonds());

    Select({cl, na});
    const int lower = std::min(na, cl), higher = std::max(na, cl);
    const int atoms = S().atoms.CountVisibleAtoms();
    EXPECT_TRUE(Enabled(ID_DESTROY_FRAGMENT));
    Command(ID_DESTROY_FRAGMENT);
    EXPECT_EQ(75, m_doc->LastUndoCode());
    EXPECT_TRUE(S().selection.IsEmpty());
    // The purge renumbers: the kept atom is found by its place.
    EXPECT_EQ(lower == na ? 0 : 1, OrdinaryBonds());
    EXPECT_GE(AtomAt(lower == na ? 0 : 0.5f, 0, 0), 0) << "the lower index stays";
    EXPECT_LT(AtomAt(higher == na ? 0 : 0.5f, 0, 0), 0) << "the higher index goes";
    EXPECT_LT(S().atoms.CountVisibleAtoms(), atoms);

    // Connecting without a selection bonds every atom, the markers are left alone.
    Command(ID_EDIT_UNDO);
    S().ClearSelection();
    Command(ID_BUILD_CONNECT_ATOMS);
    EXPECT_EQ(54, OrdinaryBonds());
}

TEST_F(BuildCommandTest, InsertBondJoinsTwoSelectedAtomsWhateverTheirDistance)
{
    Command(ID_BUILD_FILL_UNIT_CELL);
    const int a = AtomAt(0, 0, 0), b = AtomAt(1, 1, 1);
    Select({a});
    EXPECT_FALSE(Enabled(ID_BUILD_INSERT_BOND));
    Select({b, a});
    EXPECT_TRUE(Enabled(ID_BUILD_INSERT_BOND));
    Command(ID_BUILD_INSERT_BOND);
    EXPECT_EQ(65, m_doc->LastUndoCode());
    EXPECT_NE(nullptr, S().FindBond(a, b));
    EXPECT_EQ(1, OrdinaryBonds());
}

// Six sodiums around the cell's centre: the build dialog offers the chlorine there (nearer than
// the sodiums by more than 0.1 Å) and a new dummy atom.
TEST_F(BuildCommandTest, OnePolyhedronIsBuiltOnTheChosenCentreOrOnANewDummySite)
{
    struct Case {
        bool dummy;
        int sites;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.dummy);
        Command(ID_DESTROY_ALL);
        Command(ID_BUILD_FILL_UNIT_CELL);
        Select({AtomAt(0.5f, 0.5f, 0), AtomAt(0.5f, 0.5f, 1), AtomAt(0.5f, 0, 0.5f), AtomAt(0.5f, 1, 0.5f),
                AtomAt(0, 0.5f, 0.5f), AtomAt(1, 0.5f, 0.5f)});
        const size_t hints = m_view.hints.size();
        HeadlessDialogs().Add(IDD_POLYHEDRA_CHOOSE, [](CDialog& d) {
            ClickButton(d, IDC_CHOOSE_ONE_POLYHEDRON);
            ClickButton(d, IDOK);
        });
        HeadlessDialogs().Add(IDD_BUILD_POLYHEDRON, [&](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(IDC_POLY_CENTRAL));
            ASSERT_EQ(2, list->GetCount());
            CString first;
            list->GetLBText(0, first);
            EXPECT_EQ(0, first.Find("'Cl1'")) << first.GetString();
            ChooseItem(d, IDC_POLY_CENTRAL, c.dummy ? 1 : 0);
            ClickButton(d, IDOK);
        });
        Command(ID_BUILD_ADD_POLYHEDRA_SELECTED);
        EXPECT_EQ(41, m_doc->LastUndoCode());
        ASSERT_EQ(1, S().polyhedra.polyhedra.GetSize());
        const CAtom& centre = S().atoms.atoms[S().polyhedra.polyhedra[0].CentralAtom];
        ASSERT_EQ(c.sites, S().parms.sites.GetSize());
        const CParm& site = S().parms.sites[centre.code.parmIndex];
        EXPECT_STREQ(c.dummy ? "Dummy1" : "Cl1", site.label);
        const std::array<float, 3> at = Fractional(S().polyhedra.polyhedra[0].CentralAtom);
        for (float v : at)
            EXPECT_NEAR(0.5f, v, 1e-4f);
        ASSERT_GT(m_view.hints.size(), hints);
        EXPECT_EQ(HINT_STRUCTURE_CHANGED, m_view.hints.back());
    }
}

// Add Polyhedra with one central and one ligand type chosen in the lists, in a fixed sphere out
// to the nearest sodiums (3.99 Å): polyhedra around the atoms of that central type alone, their
// corners of that ligand type alone.
TEST_F(BuildCommandTest, AddPolyhedraBuildsAroundTheChosenCentresWithTheChosenLigands)
{
    struct Case {
        int central, ligand;  // 0 Na, 1 Cl
        int corners;
    };
    theConf.Polyhedra.SphereType = 1;
    theConf.Polyhedra.FixedSphere[0] = 0.0f;
    theConf.Polyhedra.FixedSphere[1] = 4.1f;
    for (const Case& c : {Case{0, 1, 6}, Case{0, 0, 12}, Case{1, 0, 6}}) {
        SCOPED_TRACE(testing::Message() << c.central << " " << c.ligand);
        Command(ID_DESTROY_ALL);
        Command(ID_BUILD_FILL_UNIT_CELL);
        S().ClearSelection();
        HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [&](CDialog& d) {
            ChooseItems(d, IDC_POLY_CENTRAL, {c.central});
            ChooseItems(d, IDC_POLY_LIGAND, {c.ligand});
            ClickButton(d, IDOK);
        });
        Command(ID_BUILD_ADD_POLYHEDRA);
        const CArray<CPolyhedron>& made = S().polyhedra.polyhedra;
        ASSERT_GT(made.GetSize(), 0);
        for (INT_PTR i = 0; i < made.GetSize(); ++i) {
            EXPECT_EQ(c.central, S().atoms.atoms[made[i].CentralAtom].typeIndex);
            std::vector<int> corners(size_t(8 * made[i].Faces.GetSize()));
            ASSERT_EQ(c.corners, made[i].GetVertexAtoms(corners.data()));
            for (int k = 0; k < c.corners; ++k)
                EXPECT_EQ(c.ligand, S().atoms.atoms[corners[size_t(k)]].typeIndex);
        }
    }
}

TEST_F(BuildCommandTest, CellEdgesTakeThePenOfTheListAndTheAxesSwitch)
{
    struct Case {
        int pen;  // list index
        int style;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 3}, Case{2, 4}}) {
        SCOPED_TRACE(c.pen);
        Command(ID_DESTROY_ALL);
        theConf.Display.ShowAxes = 0;
        S().displayData.axesShown = 1;
        HeadlessDialogs().Add(IDD_ADD_CELL_EDGES, [&](CDialog& d) {
            ChooseItem(d, IDC_EDGES_PEN, c.pen);
            ClickButton(d, IDOK);
        });
        Command(ID_BUILD_ADD_CELL_EDGES);
        EXPECT_EQ(44, m_doc->LastUndoCode());
        EXPECT_EQ(c.style, theConf.CellEdges.Pen);
        EXPECT_EQ(0, S().displayData.axesShown) << "the program's default";
        int edges = 0;
        for (INT_PTR i = 0; i < S().bonds.bonds.GetSize(); ++i) {
            const CBond& bond = S().bonds.bonds[i];
            if (bond.kind != BondKindCellEdge)
                continue;
            ++edges;
            EXPECT_EQ(c.style, S().bondDesigns.bondDesigns[bond.designIndex].pen);
        }
        EXPECT_EQ(12, edges);
    }
    // Destroying the edges leaves the axes as they were; the unit cell's edges keep them too.
    S().displayData.axesShown = 1;
    Command(ID_BUILD_ADD_UNIT_CELL_EDGES);
    EXPECT_EQ(1, S().displayData.axesShown);
    EXPECT_TRUE(Enabled(ID_DESTROY_CELL_EDGES));
    Command(ID_DESTROY_CELL_EDGES);
    EXPECT_EQ(45, m_doc->LastUndoCode());
    EXPECT_EQ(0, S().atoms.CountCellPoints());
    EXPECT_EQ(1, S().displayData.axesShown);
    EXPECT_FALSE(Enabled(ID_DESTROY_CELL_EDGES));
}

// The rules change without building: the filter and the cage take their step, leave the document
// unmodified and have the picture repaint its notes; a connectivity change clears every atom's
// connected mark.
TEST_F(BuildCommandTest, RulesChangeWithTheirStepsAndClearTheConnectedMarks)
{
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_FALSE(Enabled(ID_BUILD_FILTER_OFF));
    HeadlessDialogs().Add(IDD_FILTER, [](CDialog& d) {
        auto* sites = static_cast<CListBox*>(d.GetDlgItem(IDC_FILTER_SITES));
        sites->SetSel(-1, TRUE);
        sites->SetSel(1, FALSE);
        ClickButton(d, IDOK);
    });
    Command(ID_BUILD_FILTER);
    EXPECT_EQ(48, m_doc->LastUndoCode());
    EXPECT_EQ(1, S().parms.sites[1].filterExcluded);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(Enabled(ID_BUILD_FILTER_OFF));
    Command(ID_BUILD_FILTER_OFF);
    EXPECT_EQ(49, m_doc->LastUndoCode());
    EXPECT_EQ(0, S().parms.sites[1].filterExcluded);
    EXPECT_FALSE(Enabled(ID_BUILD_FILTER_OFF));

    HeadlessDialogs().Add(IDD_CAGE, [](CDialog& d) {
        ClickButton(d, IDC_CAGE_CRYSTAL + 2);
        ClickButton(d, IDOK);
    });
    Command(ID_BUILD_MOLECULE_CAGE);
    EXPECT_EQ(77, m_doc->LastUndoCode());
    EXPECT_EQ(4, S().build.cageMask);
    EXPECT_EQ(4, theConf.Build.MolBoundMask);
    Command(ID_BUILD_MOLECULE_CAGE_OFF);
    EXPECT_EQ(78, m_doc->LastUndoCode());
    EXPECT_EQ(0, S().build.cageMask);
    EXPECT_FALSE(m_doc->IsModified());
    int repaints = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        repaints += msg.wParam == ID_REFRESH_PICTURE;
    EXPECT_EQ(4, repaints);

    Command(ID_BUILD_FILL_UNIT_CELL);
    for (INT_PTR i = 0; i < S().atoms.atoms.GetSize(); ++i)
        S().atoms.atoms[i].flags |= AtomShellComplete;
    const CArray<CBondType>& rules = S().bondTypes.bondTypes;
    const LONG design = rules[0].designIndex;
    HeadlessDialogs().Add(IDD_CONNECTIVITY, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_BUILD_CONNECTIVITY);
    EXPECT_EQ(50, m_doc->LastUndoCode());
    EXPECT_EQ(design, rules[0].designIndex);
    for (INT_PTR i = 0; i < S().atoms.atoms.GetSize(); ++i)
        EXPECT_EQ(0, S().atoms.atoms[i].flags & AtomShellComplete) << i;
    EXPECT_TRUE(m_doc->IsModified());
}

// Spheres without created atoms keep the radii but build nothing and take no step.
TEST_F(BuildCommandTest, SpheresWithoutAtomsStoreTheRadiiOnly)
{
    EXPECT_FALSE(Enabled(ID_BUILD_SPHERES));
    HeadlessDialogs().Add(IDD_FIXED_SPHERE, [](CDialog& d) {
        TypeText(d, IDC_FIXED_RMIN, "0.5");
        TypeText(d, IDC_FIXED_RMAX, "3.25");
        ClickButton(d, IDOK);
    });
    Command(ID_BUILD_SPHERES);
    EXPECT_FLOAT_EQ(0.5f, theConf.Build.FixedSphere[0]);
    EXPECT_FLOAT_EQ(3.25f, theConf.Build.FixedSphere[1]);
    EXPECT_EQ(m_steps, m_doc->GetUndoCount());
}

TEST_F(BuildCommandTest, DestroyCommandsRemoveWhatIsSelectedButNeverTheMarkers)
{
    struct Case {
        UINT id;
        int undoCode;
        int atomsLeft;  // of the filled cell's 27
        bool selectionEmptied;
    };
    const Case cases[] = {
        {ID_DESTROY_ATOMS, 69, 26, false},  {ID_DESTROY_MOLECULES, 74, 26, true},  // no bonds: the molecule is the atom
        {ID_DELETE_OBJECTS, 87, 26, false}, {ID_DESTROY_NON_BONDED_ATOMS, 68, 0, false}, {ID_DESTROY_ALL, 67, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Command(ID_DESTROY_ALL);
        Command(ID_BUILD_FILL_UNIT_CELL);
        Select({0, AtomAt(0.5f, 0.5f, 0.5f)});
        EXPECT_TRUE(Enabled(c.id));
        Command(c.id);
        EXPECT_EQ(c.undoCode, m_doc->LastUndoCode());
        EXPECT_EQ(c.atomsLeft, S().atoms.CountVisibleAtoms());
        EXPECT_FALSE(S().atoms.atoms[0].IsHidden()) << "the origin's marker stays";
        EXPECT_EQ(2, S().parms.sites.GetSize());
        if (c.selectionEmptied) {
            EXPECT_TRUE(S().selection.IsEmpty());
        }
        EXPECT_TRUE(m_doc->IsModified());
    }
    EXPECT_FALSE(Enabled(ID_DESTROY_ALL));
    EXPECT_FALSE(Enabled(ID_DESTROY_ATOMS));
    EXPECT_FALSE(Enabled(ID_DELETE_OBJECTS));
}

// A destroy command that finds nothing to destroy takes its step but changes nothing else.
TEST_F(BuildCommandTest, DestroyingNothingKeepsTheDocumentUnmodified)
{
    Command(ID_BUILD_FILL_UNIT_CELL);
    m_doc->SetModifiedFlag(FALSE);
    Select({AtomAt(0, 0, 0)});
    EXPECT_FALSE(Enabled(ID_DESTROY_POLYHEDRA));
    EXPECT_FALSE(Enabled(ID_DESTROY_BONDS));
    for (UINT id : {ID_DESTROY_POLYHEDRA, ID_DESTROY_BONDS, ID_DESTROY_CELL_EDGES}) {
        const int steps = m_doc->GetUndoCount();
        Command(id);
        EXPECT_EQ(steps + 1, m_doc->GetUndoCount()) << id;
        EXPECT_FALSE(m_doc->IsModified()) << id;
        EXPECT_EQ(27, S().atoms.CountVisibleAtoms()) << id;
    }
}

// The edges already built and the axes take the style the settings hold now, as one step.
TEST_F(BuildCommandTest, CellEdgesAreRestyledWithTheAxesSwitch)
{
    Command(ID_BUILD_ADD_UNIT_CELL_EDGES);
    theConf.CellEdges.Pen = 4;
    theConf.CellEdges.Thickness = 0.5f;
    S().displayData.axesShown = 1;
    const int steps = m_doc->GetUndoCount();
    // Twelve edges and the three axes.
    EXPECT_EQ(15, m_doc->UpdateCellEdges(0));
    EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
    EXPECT_EQ(46, m_doc->LastUndoCode());
    EXPECT_EQ(0, S().displayData.axesShown);
    for (INT_PTR i = 0; i < S().bonds.bonds.GetSize(); ++i) {
        const CBond& bond = S().bonds.bonds[i];
        if (bond.kind == BondKindOrdinary)
            continue;
        EXPECT_EQ(4, S().bondDesigns.bondDesigns[bond.designIndex].pen) << i;
        EXPECT_FLOAT_EQ(0.5f, S().bondDesigns.bondDesigns[bond.designIndex].edgeThickness) << i;
    }
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(1, S().displayData.axesShown);
}

// The sheet's design goes over the polyhedra of the selected centres alone, as one step.
TEST_F(BuildCommandTest, APolyhedronDesignGoesOverTheSelectedCentresPolyhedra)
{
    Command(ID_BUILD_FILL_UNIT_CELL);
    Command(ID_BUILD_CONNECT_ATOMS);
    const int sodium = S().atoms.atoms[AtomAt(0, 0, 0)].typeIndex;
    ASSERT_GT(S().AddPolyhedraAroundTypes(1, &sodium, nullptr, 1.0f, 0), 1);
    const CPolyhedron& first = S().polyhedra.polyhedra[0];
    const LONG before = S().polyhedra.polyhedra[1].FillColor;
    CPolyhedron design;
    design.LoadDefaultDesign();
    design.FillColor = RGB(10, 20, 30);
    design.EdgeThick = 0.75f;
    CPolyhedronSheet sheet(IDS_NEW_POLYHEDRA_DESIGN);
    sheet.SetPolyhedron(design);
    sheet.m_designPage.m_useAtomColour = FALSE;
    Select({int(first.CentralAtom)});
    EXPECT_EQ(1, m_doc->ApplyPolyhedronDesign(sheet));
    EXPECT_EQ(91, m_doc->LastUndoCode());
    EXPECT_EQ(LONG(RGB(10, 20, 30)), S().polyhedra.polyhedra[0].FillColor);
    EXPECT_FLOAT_EQ(0.75f, S().polyhedra.polyhedra[0].EdgeThick);
    EXPECT_EQ(before, S().polyhedra.polyhedra[1].FillColor);
    Command(ID_EDIT_UNDO);
    EXPECT_NE(LONG(RGB(10, 20, 30)), S().polyhedra.polyhedra[0].FillColor);
}

// Add Atoms on an emptied picture: the code "1555011" (the first site, no translation, the identity,
// no centring) brings back the sodium atom at the origin alone, with undo step 57; undo takes it
// away again.
TEST_F(BuildCommandTest, AddAtomsFromACodeCreatesThatAtom)
{
    ASSERT_EQ(0, S().atoms.CountVisibleAtoms());
    HeadlessDialogs().Add(IDD_ADD_ATOMS, [](CDialog& d) {
        TypeText(d, IDC_ADD_CODES, "1555011");
        ClickButton(d, IDOK);
    });
    Command(ID_BUILD_ADD_ATOMS);
    EXPECT_EQ(m_steps + 1, m_doc->GetUndoCount());
    EXPECT_EQ(57, m_doc->LastUndoCode());
    EXPECT_EQ(1, S().atoms.CountVisibleAtoms());
    const int sodium = AtomAt(0, 0, 0);
    ASSERT_GE(sodium, 0);
    EXPECT_EQ(0, S().atoms.atoms[sodium].code.parmIndex);
    EXPECT_TRUE(m_doc->IsModified());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(-1, AtomAt(0, 0, 0));
    EXPECT_EQ(0, S().atoms.CountVisibleAtoms());
}

// Coordination spheres of three cycles around the filled unit cell grow the picture; with Ctrl+Break
// pending they stop before their first atom, and the undo step stays recorded all the same.
TEST_F(BuildCommandTest, ABreakStopsTheCoordinationSpheres)
{
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "Ctrl+Break" : "no break");
        Command(ID_DESTROY_ALL);
        Command(ID_BUILD_FILL_UNIT_CELL);
        const int atoms = S().atoms.CountVisibleAtoms();
        const int steps = m_doc->GetUndoCount();
        DWORD now = 0;
        const TickSource previous = SetTickSource([&now] { return now += 1000; });
        CProgressService service;
        service.SetBreakKeyTest([pressed] { return pressed; });
        SetCurrentProgress(&service);
        HeadlessDialogs().Add(IDD_FILL_SPHERES, [](CDialog& d) {
            TypeText(d, IDC_SPHERES_CYCLES, "3");
            ClickButton(d, IDOK);
        });
        Command(ID_BUILD_COORDINATION_SPHERES);
        SetCurrentProgress(nullptr);
        SetTickSource(previous);
        EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
        EXPECT_EQ(60, m_doc->LastUndoCode());
        if (pressed)
            EXPECT_EQ(atoms, S().atoms.CountVisibleAtoms());
        else
            EXPECT_GT(S().atoms.CountVisibleAtoms(), atoms);
    }
}

// Each building command creates with its own undo step; with a dialog, its OK builds from the
// values the settings preset.
TEST_F(BuildCommandTest, BuildingCommandsCreateWithTheirOwnSteps)
{
    struct Case {
        UINT id;
        UINT dialog;  // 0: none
        bool filled;  // the unit cell is filled and connected first
        int undoCode;
        bool polyhedra;  // what grows: polyhedra, else atoms
    };
    const Case cases[] = {
        {ID_BUILD_ADD_ALL_ATOMS, 0, false, 76, false},
        {ID_BUILD_FILL_CELL_RANGE, IDD_FILL_RANGE, false, 53, false},
        {ID_BUILD_FILL_SPHERE, IDD_FILL_SPHERE, false, 55, false},
        {ID_BUILD_FIXED_SPHERES, 0, true, 59, false},
        {ID_BUILD_FILL_COORDINATION_SPHERES, 0, true, 61, false},
        {ID_BUILD_COMPLETE_FRAGMENTS, 0, true, 64, false},
        {ID_BUILD_ADD_POLYHEDRA_NOW, 0, true, 42, true},
    };
    // Fixed spheres out to the neighbours at 2.82 Å.
    theConf.Build.FixedSphere[1] = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Command(ID_DESTROY_ALL);
        if (c.filled) {
            Command(ID_BUILD_FILL_UNIT_CELL);
            Command(ID_BUILD_CONNECT_ATOMS);
            Select({AtomAt(0.5f, 0.5f, 0)});
        }
        if (c.dialog)
            HeadlessDialogs().Add(c.dialog, [](CDialog& d) { ClickButton(d, IDOK); });
        const int atoms = S().atoms.CountVisibleAtoms();
        const int steps = m_doc->GetUndoCount();
        EXPECT_TRUE(Enabled(c.id));
        Command(c.id);
        EXPECT_EQ(steps + 1, m_doc->GetUndoCount());
        EXPECT_EQ(c.undoCode, m_doc->LastUndoCode());
        if (c.polyhedra)
            EXPECT_EQ(1, S().polyhedra.polyhedra.GetSize());
        else
            EXPECT_GT(S().atoms.CountVisibleAtoms(), atoms);
        EXPECT_TRUE(m_doc->IsModified());
    }
}

}  // namespace
