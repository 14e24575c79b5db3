// Building rock salt's picture by command in the program's main frame, headless: the unit cell
// filled, its atoms connected, octahedra around sodium added and destroyed, each one undo step
// that Undo and Redo walk through; with the Auto-Builder on, keeping it builds nothing. The
// dialogs' Apply buttons fill through the main window, and OK after Apply fills no second time.
#include "appfixture.h"

#include "resources/resourceids.h"
#include "document/tests/rocksalt.h"
#include "editing/dialogs/conndlg.h"
#include "editing/dialogs/filldialogs.h"
#include "editing/dialogs/polyhedradialogs.h"
#include "editing/dialogs/spheresdlg.h"
#include "editing/polyhedra.h"
#include "platform/ui/commandids.h"
#include "platform/ui/userinput.h"

#include <cmath>

using namespace apptest;

namespace {

constexpr float NaClDistance = 2.82f;  // half of a = 5.64 Å
constexpr int Sodium = 11;
constexpr int Chlorine = 17;

// The radio button of a super-cell kind.
int KindButton(int kind)
{
    return kind == 0 ? IDC_SUPER_CELL_KIND : 1010 + kind;
}

// What the picture holds at one stage.
struct Counts {
    int atoms = 0;  // visible site atoms
    int bonds = 0;  // visible ordinary bonds
    int polyhedra = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << c.atoms << " atoms, " << c.bonds << " bonds, " << c.polyhedra << " polyhedra";
}

class BuildEndToEnd : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Rock salt's sites without a picture.
        CStructure salt;
        DefineRockSalt(salt);
        salt.UpdateFromParameters();
        const std::string file = Path("salt.pld");
        rocksalt::WriteStructureDocument(file, salt);
        StoreSettingsWithoutFileNew();
        m_app->WriteProfileInt("Upwell", "Automatic", 0);
        ASSERT_TRUE(Start({file}));
        doc = ActiveDoc();
        ASSERT_NE(nullptr, doc);
        theConf.Build.AutoCell = 0;
    }
    CStructure& S() const { return doc->m_structure; }
    void Command(UINT id) const { Frame()->SendMessage(WM_COMMAND, id, 0); }
    int Element(const CAtom& atom) const { return S().parms.sites[atom.code.parmIndex].element; }
    bool IsSiteAtom(int i) const
    {
        const CAtom& atom = S().atoms.atoms[i];
        return i >= FirstRealAtom && atom.kind == AtomKindSite && !atom.IsHidden();
    }
    Counts Count() const
    {
        Counts c;
        c.atoms = S().atoms.CountVisibleAtoms();
        for (INT_PTR i = 0; i < S().bonds.bonds.GetSize(); ++i) {
            const CBond& bond = S().bonds.bonds[i];
            c.bonds += bond.kind == BondKindOrdinary && !bond.IsHidden();
        }
        c.polyhedra = int(S().polyhedra.polyhedra.GetSize());
        return c;
    }
    int TypeOf(int element) const
    {
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i)
            if (IsSiteAtom(int(i)) && Element(S().atoms.atoms[i]) == element)
                return S().atoms.atoms[i].typeIndex;
        return -1;
    }
    void SelectAtomsOf(int element) const
    {
        S().ClearSelection();
        for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i)
            if (IsSiteAtom(int(i)) && Element(S().atoms.atoms[i]) == element)
                S().selection.AddTail(new CObjectInfo(ObjectAtom, LONG(i)));
    }
    float Distance(int a, int b) const
    {
        const float* p = S().atoms.atoms[a].position;
        const float* q = S().atoms.atoms[b].position;
        return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
    }

    CPelorinDoc* doc = nullptr;
};

TEST_F(BuildEndToEnd, RockSaltIsFilledConnectedAndGetsOctahedraThatUndoAndRedoWalkThrough)
{
    ASSERT_EQ(0, S().atoms.CountVisibleAtoms());
    const Counts empty = Count();

    Command(ID_BUILD_FILL_UNIT_CELL);
    // The unit cell widened by 0.01 holds the 3 x 3 x 3 points of the half-cell grid.
    const Counts filled = Count();
    EXPECT_EQ((Counts{27, 0, 0}), filled);
    EXPECT_EQ(51, doc->LastUndoCode());
    EXPECT_STREQ("Success. 27 atoms created.", Frame()->m_wndStatusBar.GetPaneText(0));

    Command(ID_BUILD_CONNECT_ATOMS);
    // Every neighbouring pair of the grid is sodium and chlorine at half the cell edge.
    const Counts connected = Count();
    EXPECT_EQ((Counts{27, 54, 0}), connected);
    EXPECT_EQ(62, doc->LastUndoCode());
    // Each atom is bonded to every neighbour the picture holds.
    for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i) {
        if (!IsSiteAtom(int(i)))
            continue;
        int neighbours = 0;
        for (INT_PTR j = FirstRealAtom; j < S().atoms.atoms.GetSize(); ++j)
            neighbours += IsSiteAtom(int(j)) && j != i && Distance(int(i), int(j)) < NaClDistance + 0.01f;
        EXPECT_EQ(neighbours, S().atoms.atoms[i].bondCount) << "atom " << i;
    }
    for (INT_PTR i = FirstRealBond; i < S().bonds.bonds.GetSize(); ++i) {
        const CBond& bond = S().bonds.bonds[i];
        if (bond.kind != BondKindOrdinary)
            continue;
        const int a = bond.atom1, b = bond.atom2;
        EXPECT_EQ(Sodium + Chlorine, Element(S().atoms.atoms[a]) + Element(S().atoms.atoms[b]));
        EXPECT_NEAR(NaClDistance, Distance(a, b), 0.005f);
    }

    // Add Polyhedra of the Build menu, around the sodium type with chlorine as ligands.
    S().build.centralTypes.RemoveAll();
    S().build.centralTypes.Add(TypeOf(Sodium));
    S().build.ligandTypes.RemoveAll();
    S().build.ligandTypes.Add(TypeOf(Chlorine));
    HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_BUILD_ADD_POLYHEDRA);
    const Counts octahedra = Count();
    EXPECT_EQ(41, doc->LastUndoCode());
    int sodiumAtoms = 0;
    for (INT_PTR i = FirstRealAtom; i < S().atoms.atoms.GetSize(); ++i)
        sodiumAtoms += IsSiteAtom(int(i)) && Element(S().atoms.atoms[i]) == Sodium;
    EXPECT_EQ(sodiumAtoms, octahedra.polyhedra);
    for (INT_PTR p = 0; p < S().polyhedra.polyhedra.GetSize(); ++p) {
        const CPolyhedron& polyhedron = S().polyhedra.polyhedra[p];
        EXPECT_EQ(Sodium, Element(S().atoms.atoms[polyhedron.CentralAtom]));
        std::vector<int> vertices(size_t(polyhedron.Faces.GetSize()) * 8, -1);
        vertices.resize(size_t(polyhedron.GetVertexAtoms(vertices.data())));
        EXPECT_EQ(6u, vertices.size()) << "polyhedron " << p;
        EXPECT_EQ(8, polyhedron.Faces.GetSize()) << "polyhedron " << p;
        for (int vertex : vertices)
            EXPECT_NEAR(NaClDistance, Distance(polyhedron.CentralAtom, vertex), 0.005f);
    }

    SelectAtomsOf(Sodium);
    Command(ID_DESTROY_POLYHEDRA);
    const Counts destroyed = Count();
    EXPECT_EQ(0, destroyed.polyhedra);
    EXPECT_EQ(octahedra.atoms, destroyed.atoms);
    EXPECT_EQ(43, doc->LastUndoCode());
    EXPECT_EQ(4, doc->GetUndoCount());

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(octahedra, Count());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(connected, Count());
    EXPECT_EQ(2, doc->GetRedoCount());
    Command(ID_EDIT_REDO);
    EXPECT_EQ(octahedra, Count());
    EXPECT_EQ(3, doc->GetUndoCount());
    EXPECT_NE(empty, Count());
}

TEST_F(BuildEndToEnd, KeepingTheAutoBuilderBuildsNothingAndRecordsNothing)
{
    S().autoBuild.leading = 1;
    const Counts before = Count();
    for (UINT id : {ID_BUILD_FILL_UNIT_CELL, ID_BUILD_ADD_ALL_ATOMS, ID_BUILD_MOLECULES}) {
        HeadlessPrompt().Answer({IDNO});
        Command(id);
        EXPECT_EQ(0u, HeadlessPrompt().PendingAnswers()) << id << ": the question was asked";
        EXPECT_EQ(before, Count()) << id;
        EXPECT_EQ(0, doc->GetUndoCount()) << id;
        EXPECT_EQ(1, S().autoBuild.leading) << id;
    }
    HeadlessPrompt().Answer({IDYES});
    Command(ID_BUILD_FILL_UNIT_CELL);
    EXPECT_EQ(0, S().autoBuild.leading);
    EXPECT_EQ(27, Count().atoms);
    EXPECT_EQ(1, doc->GetUndoCount());
}

// Apply fills through the main window at once; OK fills again only for another kind.
TEST_F(BuildEndToEnd, SuperCellOkAfterApplyFillsOnlyAnotherKind)
{
    struct Case {
        int applied, chosen;
        int fills;
    };
    for (const Case& c : {Case{3, 3, 1}, Case{3, 5, 2}}) {
        SCOPED_TRACE(c.chosen);
        Command(ID_DESTROY_ALL);
        const int steps = doc->GetUndoCount();
        HeadlessDialogs().Add(IDD_FILL_SUPER_CELL, [&](CDialog& d) {
            ClickButton(d, KindButton(c.applied));
            ClickButton(d, IDC_FILL_APPLY);
            EXPECT_EQ(steps + 1, doc->GetUndoCount());
            EXPECT_GT(S().atoms.CountVisibleAtoms(), 0);
            ClickButton(d, KindButton(c.chosen));
            ClickButton(d, IDOK);
        });
        Command(ID_BUILD_FILL_SUPER_CELL);
        EXPECT_EQ(steps + c.fills, doc->GetUndoCount());
        EXPECT_EQ(52, doc->LastUndoCode());
        EXPECT_EQ(c.chosen, theConf.Build.SuperCellType);
    }
}

// Apply fills the coordination spheres at once; OK takes its step but fills no second time.
TEST_F(BuildEndToEnd, CoordinationSpheresOkAfterApplyTakesAStepWithoutFillingAgain)
{
    Command(ID_BUILD_FILL_UNIT_CELL);
    S().build.centralTypes.RemoveAll();
    S().build.centralTypes.Add(TypeOf(Sodium));
    S().build.ligandTypes.RemoveAll();
    S().build.ligandTypes.Add(TypeOf(Chlorine));
    Counts applied;
    HeadlessDialogs().Add(IDD_FILL_SPHERES, [&](CDialog& d) {
        ClickButton(d, IDC_FILL_APPLY);
        applied = Count();
        ClickButton(d, IDOK);
    });
    Command(ID_BUILD_COORDINATION_SPHERES);
    EXPECT_GT(applied.atoms, 27);
    EXPECT_EQ(applied, Count());
    EXPECT_EQ(3, doc->GetUndoCount());
    EXPECT_EQ(60, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());
}

// Rock salt is one endless network: the molecule generator grows it from each site up to its limit
// and says so, and the picture shows what it grew.
TEST_F(BuildEndToEnd, MoleculesOfAPolymericStructureSayItAndStillUpdate)
{
    Command(ID_BUILD_MOLECULES);
    EXPECT_EQ(63, doc->LastUndoCode());
    EXPECT_EQ(0, Frame()->m_wndStatusBar.GetPaneText(0).Find("Structure is probably polymeric. "))
        << Frame()->m_wndStatusBar.GetPaneText(0).GetString();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_GT(Count().atoms, 0);
}

// Connect of the connectivity dialog bonds the active picture through the main window at once;
// OK then takes the rules as a step of their own.
TEST_F(BuildEndToEnd, ConnectOfTheConnectivityDialogBondsTheActivePicture)
{
    Command(ID_BUILD_FILL_UNIT_CELL);
    HeadlessDialogs().Add(IDD_CONNECTIVITY, [&](CDialog& d) {
        ClickButton(d, IDC_CONN_CONNECT);
        EXPECT_EQ(54, Count().bonds);
        EXPECT_EQ(62, doc->LastUndoCode());
        ClickButton(d, IDOK);
    });
    Command(ID_BUILD_CONNECTIVITY);
    EXPECT_EQ(50, doc->LastUndoCode());
    EXPECT_EQ(3, doc->GetUndoCount());
    EXPECT_EQ(54, Count().bonds);
}

}  // namespace
