// The neighbour searches over lattice images, the polyhedron's distance range, measured values
// from picked atoms and the shift of a fragment.
#include "model/structure.h"

#include "buildfixture.h"
#include "rocksalt.h"

#include "model/base/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Shortest sodium to chlorine distance in Å, half the cube's edge; like atoms are √2 times as far
// apart, about 3.99 Å.
constexpr float HalfEdge = 2.82f;

// Rock salt with sodium as site 0 and chlorine as site 1. The searches count lattice images of the
// sites, so most tests here need no atoms in the picture.
class SiteSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        DefineRockSalt(s);
        // A distance gets its uncertainty from the cell edges, so these must not be zero where the
        // tests expect one.
        s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
    }
    // The searches and bond rules take a type index of this structure, not an element number or a
    // site index.
    LONG TypeOf(int parm) const { return s.parms.sites[parm].typeIndex; }
    CStructure s;
};

TEST_F(SiteSearchTest, NeighboursOfAnAtomLeaveItOutButNotItsTranslates)
{
    // A distance window with an optional type filter, and the neighbours of sodium expected in it;
    // the last member says how many of them are chlorine.
    struct Case {
        float min, max;
        int typeCount;
        int typeOf;  // parameter atom whose type is listed; -1 for no list
        int found;
        int chlorine;
    };
    const Case cases[] = {
        {0.0f, 2.9f, 0, -1, 6, 6},  // the octahedron of chlorine
        {0.0f, 4.0f, 0, -1, 18, 6},  // and the twelve sodium atoms at a/√2
        {0.0f, 4.0f, 1, 0, 12, 0},  // sodium only
        {0.0f, 4.0f, 1, 1, 6, 6},  // chlorine only
        {5.6f, 5.7f, 1, 0, 6, 0},  // the centre's own translates along the axes
        {2.9f, 2.81f, 0, -1, 0, 0},  // an empty window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " type of " << c.typeOf);
        CArray<CDist> list;
        const int types[1] = {c.typeOf >= 0 ? int(TypeOf(c.typeOf)) : -1};
        const int n =
            s.CollectNeighbourDistances(list, 0, c.min, c.max, c.typeCount, c.typeOf >= 0 ? types : nullptr, FALSE);
        EXPECT_EQ(c.found, n);
        ASSERT_EQ(c.found, list.GetSize());
        int chlorine = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            const CDist& d = list[i];
            EXPECT_EQ(0, d.centre);
            // Uncertainties were not asked for, and the undefined value -999 stands in their
            // place.
            EXPECT_EQ(-999.0f, d.esd);
            EXPECT_FALSE(d.code.parmIndex == 0 && d.code.IsIdentity()) << "the centre itself";
            EXPECT_GE(d.distance, c.min);
            EXPECT_LE(d.distance, c.max);
            float p[3];
            // The centre is at the origin, so the length of the position rebuilt from the code
            // must equal the distance. A code with a wrong translation would fail here even if the
            // distance were right.
            ASSERT_TRUE(s.GetCartesianPosition(d.code, p));
            EXPECT_NEAR(d.distance, float(VecLength(p)), 1e-4f) << "the code names the atom found";
            chlorine += d.code.parmIndex == 1;
        }
        EXPECT_EQ(c.chlorine, chlorine);
    }

    // Bounds are inclusive; the uncertainty comes from the cell; appending keeps what was there.
    CArray<CDist> list;
    ASSERT_EQ(6, s.CollectNeighbourDistances(list, 0, 0, 2.9f, 0, nullptr, TRUE));
    // Used as both limits below, the distance found must find itself again. The six new entries go
    // behind the six old ones.
    const float d = list[0].distance;
    EXPECT_NEAR(HalfEdge, d, 1e-5f);
    EXPECT_GT(list[0].esd, 0.0f);
    EXPECT_EQ(6, s.CollectNeighbourDistances(list, 0, d, d, 0, nullptr, FALSE));
    EXPECT_EQ(12, list.GetSize());

    // A centre with an undefined coordinate gives -1, which differs from 0 for no neighbour.
    s.parms.sites[1].xyz[2] = -999.0f;
    EXPECT_EQ(-1, s.CollectNeighbourDistances(list, 1, 0, 3, 0, nullptr, FALSE));
}

// Sites anywhere in a triclinic cell, some far outside it: the grid's search finds what the
// search of each atom finds, in the same order.
TEST(SiteImageGridTest, AllNeighboursThroughTheGridAreThoseOfEachAtom)
{
    // The fixed seed repeats the same sites on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1.5f, 2.5f);
    CArray<CParm> sites;
    for (int i = 0; i < 40; ++i)
        sites.Add(BuildSite(i % 2 ? 8 : 14, 0, coordinate(random), coordinate(random), coordinate(random)));
    // Places one site just above a cell edge, where rounding decides which translation it gets.
    sites[3].xyz[0] = -0.9999f;
    for (const char* group : {"P 1", "P 1 21/c 1"}) {
        SCOPED_TRACE(group);
        CStructure s;
        const float cell[6] = {6.1f, 7.3f, 5.2f, 82.0f, 101.0f, 95.0f};
        ASSERT_TRUE(s.DefineStructure(group, cell, sites));
        s.cell.esdA = 0.002f;
        const int types[1] = {int(s.parms.sites[1].typeIndex)};
        // Both searches run without a type list and with one that holds just the type of site 1.
        for (const int* list : {static_cast<const int*>(nullptr), types}) {
            CArray<CDist> each, all;
            int expected = 0;
            // Searching the centres in rising order and appending gives the sequence in which the
            // grid's search must deliver its results.
            for (int p = 0; p < 40; ++p)
                expected += s.CollectNeighbourDistances(each, p, 0.5f, 3.5f, 1, list, TRUE);
            EXPECT_EQ(expected, s.CollectAllNeighbourDistances(all, 0.5f, 3.5f, 1, list, TRUE));
            // Has to stop the test on a mismatch, as the loop reads both lists by the same index.
            ASSERT_EQ(each.GetSize(), all.GetSize());
            EXPECT_GT(all.GetSize(), 40);
            for (INT_PTR i = 0; i < all.GetSize(); ++i) {
                EXPECT_EQ(each[i].centre, all[i].centre) << i;
                EXPECT_EQ(each[i].code, all[i].code) << i;
                EXPECT_FLOAT_EQ(each[i].distance, all[i].distance) << i;
                EXPECT_FLOAT_EQ(each[i].esd, all[i].esd) << i;
            }
        }
    }
}

TEST(SiteImageEdgeTest, ACoordinateJustBelowACellEdgeTakesTheWholeTranslation)
{
    CStructure s;
    CArray<CParm> sites;
    // The image moved by one cell lies at 0.0001 · 5 = 0.0005 Å from the other site. Its code must
    // carry translation 1; a rounding to 0 would place it almost a whole cell away.
    sites.Add(BuildSite(6, 0, -0.9999f, 0, 0));
    sites.Add(BuildSite(6, 0, 0, 0, 0));
    const float cell[6] = {5, 5, 5, 90, 90, 90};
    ASSERT_TRUE(s.DefineStructure("P 1", cell, sites));
    CArray<CDist> list;
    ASSERT_EQ(1, s.CollectNeighbourDistances(list, 1, 0, 0.01f, 0, nullptr, FALSE));
    EXPECT_EQ(0, list[0].code.parmIndex);
    EXPECT_EQ(1, list[0].code.translation[0]);
    EXPECT_NEAR(0.0005f, list[0].distance, 1e-5f);
    // A neighbour exactly at the far end of the box is still visited.
    s.parms.sites[0].xyz[0] = 0.2f;
    // The coordinate was changed directly, so the data derived from it are renewed before the
    // search. The site is now at 0.2 · 5 = 1 Å, exactly on both limits.
    s.UpdateFromParameters();
    ASSERT_EQ(1, s.CollectNeighbourDistances(list, 1, 1.0f, 1.0f, 0, nullptr, FALSE));
}

TEST_F(SiteSearchTest, SearchesAroundAPointAndForPairsOfTypes)
{
    // Around the sodium position: itself at 0 first, then by distance.
    CArray<CDist> list;
    // A leftover entry that must vanish: the search around a point empties the list first and
    // returns 7 entries, not 8, while CollectNeighbourDistances appends.
    list.Add(CDist());
    const float origin[3] = {0, 0, 0};
    EXPECT_EQ(7, s.FindNeighboursInRange(list, origin, 0, 2.9f));
    ASSERT_EQ(7, list.GetSize());
    EXPECT_EQ(0.0f, list[0].distance);
    EXPECT_EQ(0, list[0].code.parmIndex);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        // The centre is a point and not a site, hence -1.
        EXPECT_EQ(-1, list[i].centre);
        EXPECT_EQ(-999.0f, list[i].esd);
        if (i > 0) {
            EXPECT_LE(list[i - 1].distance, list[i].distance);
        }
    }

    const int chlorine[1] = {int(TypeOf(1))};
    CArray<float> distances;
    EXPECT_EQ(0, s.CollectDistancesAround(&distances, origin, 0, 3, nullptr, FALSE)) << "no type list";
    EXPECT_EQ(0, s.CollectDistancesAround(&distances, origin, 3, 3, chlorine, FALSE)) << "an empty window";
    EXPECT_EQ(6, s.CollectDistancesAround(&distances, origin, 0, 3, chlorine, FALSE));
    EXPECT_EQ(6, distances.GetSize());
    // With the last argument set the search stops at the first hit, and the list may be null when
    // just the answer is wanted.
    EXPECT_EQ(1, s.CollectDistancesAround(nullptr, origin, 0, 3, chlorine, TRUE));

    CBondType rule;
    rule.atomType1 = TypeOf(0);
    rule.atomType2 = TypeOf(1);
    rule.minDistance = 2.0f;
    rule.maxDistance = 3.0f;
    EXPECT_EQ(6, s.CollectPairDistances(nullptr, rule, FALSE));
    EXPECT_EQ(1, s.CollectPairDistances(nullptr, rule, TRUE));
    // Sodium to sodium from 0 on: the centre counts as its own neighbour at distance 0, unlike in
    // CollectNeighbourDistances, and twelve more follow at 3.99 Å.
    rule.atomType2 = TypeOf(0);
    rule.minDistance = 0;
    rule.maxDistance = 4.0f;
    distances.RemoveAll();
    EXPECT_EQ(13, s.CollectPairDistances(&distances, rule, FALSE)) << "the atom itself at 0, then 12";
    EXPECT_EQ(0.0f, *std::min_element(distances.GetData(), distances.GetData() + distances.GetSize()));

    // Reference pairs: only those whose two types the structure has count.
    CArray<CDiff42AtomTypePair> pairs;
    // Sodium and chlorine are in the structure, potassium is not. The pair with potassium is
    // passed over and its values stay empty.
    CDiff42AtomTypePair naCl, kCl;
    naCl.element1 = 11, naCl.charge1 = 1, naCl.element2 = 17, naCl.charge2 = -1;
    kCl.element1 = 19, kCl.charge1 = 1, kCl.element2 = 17, kCl.charge2 = -1;
    pairs.Add(kCl);
    pairs.Add(naCl);
    // The value already there must survive: one old and six new ones make seven, while the call
    // returns just the six.
    pairs[1].values.Add(9.0f);
    int used = -1;
    EXPECT_EQ(6, s.CollectReferenceDistances(3.0f, pairs, used));
    EXPECT_EQ(1, used);
    EXPECT_EQ(0, pairs[0].values.GetSize());
    EXPECT_EQ(7, pairs[1].values.GetSize()) << "appended to what the pair held";
}

TEST_F(SiteSearchTest, APolyhedronsRangeRunsFromItsNearestToItsFarthestVertex)
{
    // Limits slightly beyond the cell bring in the atoms on its far faces as well.
    const float range[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    s.FillStructure(1, range, 1);
    CPolyhedron polyhedron;
    float minMax[2];
    // Without faces nothing narrows the starting values, so the minimum stays above the maximum; a
    // caller can recognise an empty range by that.
    s.GetPolyhedronDistanceRange(polyhedron, minMax);
    EXPECT_EQ(999999.0f, minMax[0]);
    EXPECT_EQ(-999999.0f, minMax[1]);

    // Centre Na at the origin; vertices a chlorine at a/2 and a sodium at a/√2.
    auto atomAt = [this](float x, float y, float z) {
        const float fractional[3] = {x, y, z};
        float cartesian[3];
        TransformPoint(s.cell.matrix, fractional, cartesian);
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const float* p = s.atoms.atoms[i].position;
            if (std::fabs(p[0] - cartesian[0]) + std::fabs(p[1] - cartesian[1]) + std::fabs(p[2] - cartesian[2]) <
                1e-3f)
                return int(i);
        }
        return -1;
    };
    polyhedron.CentralAtom = atomAt(0, 0, 0);
    CPolygon face;
    face.VertexCount = 3;
    face.Vertices[0] = atomAt(0.5f, 0, 0);
    face.Vertices[1] = atomAt(0.5f, 0.5f, 0);
    // Repeats the first vertex, which leaves the range unchanged.
    face.Vertices[2] = atomAt(0.5f, 0, 0);
    ASSERT_TRUE(polyhedron.CentralAtom >= 0 && face.Vertices[0] >= 0 && face.Vertices[1] >= 0);
    polyhedron.Faces.Add(face);
    s.GetPolyhedronDistanceRange(polyhedron, minMax);
    EXPECT_NEAR(HalfEdge, minMax[0], 1e-4f);
    EXPECT_NEAR(HalfEdge * std::sqrt(2.0f), minMax[1], 1e-4f);

    // The invalid index yields -999, which enters the minimum like a distance, while the maximum
    // still comes from the valid vertices.
    polyhedron.Faces[0].Vertices[2] = 100000;
    s.GetPolyhedronDistanceRange(polyhedron, minMax);
    EXPECT_EQ(-999.0f, minMax[0]) << "a vertex outside the atoms";
    EXPECT_NEAR(HalfEdge * std::sqrt(2.0f), minMax[1], 1e-4f);
}

// Adds helpers that turn a fractional point into a code and a code into an atom of the picture, as
// a user's picking would supply.
class PickedMeasureTest : public SiteSearchTest {
protected:
    // A new atom of the code in the picture.
    int Atom(const SymmetryCode& code)
    {
        // Appended without a look for an equal code, so a test must not ask twice for the same
        // atom.
        CAtom atom;
        EXPECT_TRUE(s.InitAtomFromCode(atom, code));
        return int(s.atoms.atoms.Add(atom));
    }
    // The code of the site at the fractional point.
    SymmetryCode CodeAt(float x, float y, float z) const
    {
        const float p[3] = {x, y, z};
        SymmetryCode code;
        EXPECT_GE(s.SymmetryCodeFromPosition(p, code), 0);
        return code;
    }
};

TEST_F(PickedMeasureTest, PickedAtomsBecomeOneReportedValueWhicheverImageWasPicked)
{
    const SymmetryCode sodium = CodeAt(0, 0, 0);
    const SymmetryCode chlorine = CodeAt(0.5f, 0, 0);
    const int na = Atom(sodium), cl = Atom(chlorine);
    CBond bond(na, cl);
    // Must come before the measurement, which notes at that moment whether a bond joins the two
    // atoms.
    s.bonds.InsertBond(bond, s.atoms);
    int pair[2] = {na, cl};
    int index = -1;
    EXPECT_TRUE(s.AddGeometryFromSelection(2, pair, index));
    EXPECT_EQ(0, index);
    const CGeomDist& d = s.geomInfos.distances[0];
    EXPECT_NEAR(HalfEdge, d.distance, 1e-5f);
    // The distance is a/2, so its uncertainty is 0.001 / 2.
    EXPECT_NEAR(0.0005f, d.esd, 1e-5f) << "half the cell edge's uncertainty";
    EXPECT_EQ(1, d.bondFlag);
    EXPECT_EQ(0, d.marker);
    // False means that the value exists already, and the index then names the stored entry.
    EXPECT_FALSE(s.AddGeometryFromSelection(2, pair, index)) << "measured again";
    EXPECT_EQ(0, index);
    std::swap(pair[0], pair[1]);
    EXPECT_TRUE(s.AddGeometryFromSelection(2, pair, index)) << "the other order is another distance";
    EXPECT_EQ(1, index);
    EXPECT_EQ(1, s.geomInfos.distances[1].bondFlag) << "the bond joins them in either order";

    // The same pair moved by an operation of the group gives the codes of the first.
    float operation[16];
    s.symmetry.GetSymmetryMatrix(5, 1, 1, -1, 0, operation);
    SymmetryCode movedSodium = sodium, movedChlorine = chlorine;
    ASSERT_TRUE(s.ApplyOperationToCode(movedSodium, operation));
    ASSERT_TRUE(s.ApplyOperationToCode(movedChlorine, operation));
    // Guards the check below: with an identity code the moved pair would be the first pair again
    // and prove nothing.
    ASSERT_FALSE(movedSodium.IsIdentity());
    int moved[2] = {Atom(movedSodium), Atom(movedChlorine)};
    EXPECT_FALSE(s.AddGeometryFromSelection(2, moved, index));
    EXPECT_EQ(0, index);
    EXPECT_EQ(1, s.geomInfos.distances[0].bondFlag) << "kept as first measured, though no bond joins these";
    EXPECT_EQ(2, s.geomInfos.distances.GetSize());

    // An angle at sodium and a torsion round a square of the cube's face.
    const int corner = Atom(CodeAt(0.5f, 0.5f, 0)), side = Atom(CodeAt(0, 0.5f, 0));
    // The apex is the middle entry: chlorine along x and the other atom along y meet at sodium in
    // a right angle.
    int angle[3] = {cl, na, side};
    EXPECT_TRUE(s.AddGeometryFromSelection(3, angle, index));
    const CGeomAngle& a = s.geomInfos.angles[index];
    EXPECT_NEAR(90.0f, a.angle, 1e-3f);
    EXPECT_GT(a.esd, -999.0f);
    EXPECT_EQ(sodium, a.codes[1]);
    // The four atoms are corners of one square and the two ends lie on the same side of the middle
    // bond, so the torsion is 0.
    int ring[4] = {side, na, cl, corner};
    EXPECT_TRUE(s.AddGeometryFromSelection(4, ring, index));
    const CGeomTorsion& t = s.geomInfos.torsions[index];
    EXPECT_NEAR(0.0f, t.torsion, 1e-3f);
    EXPECT_EQ(sodium, t.codes[1]) << "about the second atom";
    // Three atoms on a line make no torsion: value and uncertainty stay undefined.
    const int beyond = Atom(CodeAt(1.0f, 0, 0));
    int line[4] = {side, na, cl, beyond};
    // The entry is still added and reported as new; sodium, chlorine and the last atom share the x
    // axis and define no plane.
    EXPECT_TRUE(s.AddGeometryFromSelection(4, line, index));
    EXPECT_EQ(-999.0f, s.geomInfos.torsions[index].torsion);
    EXPECT_EQ(-999.0f, s.geomInfos.torsions[index].esd);
}

class FragmentShiftTest : public testing::Test {
protected:
    void SetUp() override
    {
        CArray<CParm> sites;
        sites.Add(CarbonSite("C1", 0.1f, 0.1f, 0.1f));
        sites.Add(CarbonSite("C2", 0.3f, 0.1f, 0.1f));
        sites.Add(CarbonSite("C3", 0.7f, 0.7f, 0.7f));
        const float cell[6] = {5, 5, 5, 90, 90, 90};
        ASSERT_TRUE(s.DefineStructure("P -1", cell, sites));
        // Clears the picture so that the fragments consist of the atoms and bonds a test places
        // itself.
        s.DestroyPicture();
    }
    int Atom(int parm, int op, int tx)
    {
        CAtom atom;
        EXPECT_TRUE(s.InitAtomFromCode(atom, MakeCode(parm, tx, 0, 0, op)));
        return int(s.atoms.atoms.Add(atom));
    }
    int Connect(int a, int b)
    {
        // Keeps the lower atom index first, whatever order a test names them in.
        CBond bond(std::min(a, b), std::max(a, b));
        return s.bonds.InsertBond(bond, s.atoms);
    }
    CStructure s;
};

TEST_F(FragmentShiftTest, AFragmentMovesByItsParameterAtomsThroughEachImagesOperator)
{
    const int c1 = Atom(0, 0, 0), c2 = Atom(1, 0, 0), c3 = Atom(2, 0, 0);
    const int link = Connect(c1, c2);
    const float before1[3] = {s.atoms.atoms[c1].position[0], 0, 0};
    // In Å along x: in the 5 Å cell this is a fraction of 0.2, the step seen in the site
    // coordinates below.
    const float shift[3] = {1.0f, 0, 0};

    // The bond being changed is marked, so only the far side moves.
    s.bonds.bonds[link].flags |= BondHidden;
    EXPECT_EQ(1, s.ShiftFragment(c2, shift));
    EXPECT_NEAR(0.5f, s.parms.sites[1].xyz[0], 1e-6f);
    EXPECT_NEAR(2.5f, s.atoms.atoms[c2].position[0], 1e-5f);
    EXPECT_EQ(before1[0], s.atoms.atoms[c1].position[0]);
    EXPECT_NEAR(0.1f, s.parms.sites[0].xyz[0], 1e-6f);
    s.bonds.bonds[link].flags &= ~BondHidden;
    EXPECT_EQ(2, s.ShiftFragment(c1, shift)) << "across the bond both atoms move";
    EXPECT_NEAR(0.3f, s.parms.sites[0].xyz[0], 1e-6f);
    EXPECT_NEAR(0.7f, s.parms.sites[1].xyz[0], 1e-6f);

    // An inverted image moved along +x moves its parameter atom along -x; the atom follows.
    const int inverted = Atom(2, 1, 1);
    const float x = s.atoms.atoms[inverted].position[0];
    EXPECT_EQ(1, s.ShiftFragment(inverted, shift));
    EXPECT_NEAR(0.5f, s.parms.sites[2].xyz[0], 1e-6f);
    EXPECT_NEAR(x + 1.0f, s.atoms.atoms[inverted].position[0], 1e-5f);
    EXPECT_NEAR(2.5f, s.atoms.atoms[c3].position[0], 1e-5f) << "every image of the atom follows";

    // Both images of one atom in one fragment would have to move apart: nothing moves.
    Connect(c3, inverted);
    EXPECT_EQ(0, s.ShiftFragment(c3, shift));
    EXPECT_NEAR(0.5f, s.parms.sites[2].xyz[0], 1e-6f);
}

TEST_F(FragmentShiftTest, WithoutACellTheShiftIsTakenAsItStands)
{
    s.cellValid = 0;
    // The site positions were derived while the cell was valid, so they are generated again after
    // the flag changes.
    s.atomSites.Generate(&s.parms, &s.symmetry, &s.cell);
    const int c1 = Atom(0, 0, 0);
    const float shift[3] = {0.5f, -0.25f, 2.0f};
    EXPECT_EQ(1, s.ShiftFragment(c1, shift));
    // Coordinates are now Å and the shift is added without scaling: 0.1 + 0.5, 0.1 - 0.25 and 0.1
    // + 2.
    EXPECT_NEAR(0.6f, s.parms.sites[0].xyz[0], 1e-6f);
    EXPECT_NEAR(-0.15f, s.parms.sites[0].xyz[1], 1e-6f);
    EXPECT_NEAR(2.1f, s.atoms.atoms[c1].position[2], 1e-6f);
    EXPECT_EQ(0, s.ShiftFragment(0, shift)) << "a marker has no fragment";
}

}  // namespace
