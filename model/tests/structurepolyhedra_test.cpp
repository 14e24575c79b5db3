/*
 * Checks how a CStructure builds, replaces and destroys coordination polyhedra, and how it adds
 * the edges of unit cells. PolyhedraTest appends atoms at chosen positions and hands their indices
 * to the builders, so the expected faces follow from simple geometry. PolyhedraAroundTest starts
 * from a rock salt cell instead and lets the neighbour search find and create the ligands. The
 * results are read back from the shared lists of polyhedra, face centres and atoms, where the
 * flags on the atoms have to agree with the polyhedra that remain.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Site 0 serves as centre and site 1 as ligand. The cell and its symmetry matter to the cell edge
// tests only, as Put sets positions directly.
class PolyhedraTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(8, -2.0f, 0.5f, 0.5f, 0.5f)});
    }
    // The configuration is global and one test changes its polyhedra settings. Resetting here also
    // works after an ASSERT has left a test early.
    void TearDown() override { theConf.SetDefaults(); }
    // An atom of site parm at a Cartesian position of our choosing; codes only have to differ.
    int Put(int parm, float x, float y, float z)
    {
        CAtom atom;
        // The list size becomes the first translation. The modulo keeps it within the 127 a code
        // can hold, and codes of one site stay distinct for up to 100 consecutive atoms.
        atom.code = MakeCode(parm, int(s.atoms.atoms.GetSize()) % 100);
        atom.typeIndex = parm;
        atom.designIndex = s.atomTypes.types[parm].designIndex;
        atom.position[0] = x, atom.position[1] = y, atom.position[2] = z;
        return int(s.atoms.atoms.Add(atom));
    }
    // The pointer leads into the atom array, so don't keep it across a Put, which may make the
    // array grow and move.
    const float* At(int atom) const { return s.atoms.atoms[atom].position; }
    // Each face's normal points away from the centre.
    void ExpectOutwardNormals(const CPolyhedron& polyhedron)
    {
        const float* c = At(polyhedron.CentralAtom);
        for (INT_PTR f = 0; f < polyhedron.Faces.GetSize(); ++f) {
            const CPolygon& face = polyhedron.Faces[f];
            const float* v = At(face.Vertices[0]);
            // Projects the way from the centre to a vertex onto the normal, which gives the
            // distance of the face's plane. A centre lying in that plane gives 0 and fails, so
            // callers place the centre off the faces.
            const float outward =
                (v[0] - c[0]) * face.Normal[0] + (v[1] - c[1]) * face.Normal[1] + (v[2] - c[2]) * face.Normal[2];
            EXPECT_GT(outward, 0.0f) << "face " << f;
            EXPECT_NEAR(VecLength(face.Normal), 1.0, 1e-5);
        }
    }
    CStructure s;
};

TEST_F(PolyhedraTest, CellEdgesOfOneCellAreEightCornersAndTwelveEdgesOnce)
{
    // Lower limits of the three axes first, then the upper ones: the corners from 0 to 1 along
    // each axis.
    const int range[6] = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(s.AddCellEdges(range, theResources.CellEdgeDesign), 12);
    EXPECT_EQ(s.atoms.CountCellPoints(), 8);
    std::set<std::pair<int, int>> edges;
    // The entries before FirstRealBond belong to the axis markers and are no cell edges.
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b) {
        const CBond& edge = s.bonds.bonds[b];
        EXPECT_EQ(edge.kind, BondKindCellEdge);
        // With the smaller index first, an edge stored twice in opposite directions would collapse
        // to one pair in the set and show up in its size.
        EXPECT_LT(edge.atom1, edge.atom2);
        EXPECT_NEAR(s.atoms.GetDistance(edge.atom1, edge.atom2), 10.0f, 1e-5f);
        edges.emplace(edge.atom1, edge.atom2);
    }
    EXPECT_EQ(edges.size(), 12u);
    const CAtom& corner = s.atoms.atoms[FirstRealAtom + 7];
    EXPECT_EQ(corner.kind, AtomKindCellPoint);
    EXPECT_EQ(corner.code.parmIndex, -1);
    EXPECT_FLOAT_EQ(corner.position[1], 10.0f);
    EXPECT_EQ(s.atomDesigns.atomDesigns[corner.designIndex].style, 0);

    // The same range again finds its corners and edges present, so nothing is added and the return
    // value, the number of new edges, is 0.
    EXPECT_EQ(s.AddCellEdges(range, theResources.CellEdgeDesign), 0);
    EXPECT_EQ(s.atoms.CountCellPoints(), 8);
}

TEST_F(PolyhedraTest, CellEdgesNeedACellAndARangeCodesCanHold)
{
    // 128 is one more than the largest translation a code can hold. The whole request is refused,
    // not cut down: the count of cell points at the end is still 0.
    const int beyond[6] = {0, 0, 0, 128, 1, 1};
    EXPECT_EQ(s.AddCellEdges(beyond, theResources.CellEdgeDesign), 0);
    s.cellValid = 0;
    const int range[6] = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(s.AddCellEdges(range, theResources.CellEdgeDesign), 0);
    EXPECT_EQ(s.atoms.CountCellPoints(), 0);
}

TEST_F(PolyhedraTest, OctahedronHasEightOutwardTriangles)
{
    const int centre = Put(0, 5.0f, 5.0f, 5.0f);
    // Two units out along each axis, so the hull has one triangle per octant.
    const float d[6][3] = {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}};
    int ligands[6];
    for (int i = 0; i < 6; ++i)
        ligands[i] = Put(1, 5.0f + d[i][0], 5.0f + d[i][1], 5.0f + d[i][2]);
    EXPECT_TRUE(s.AddPolyhedron(centre, 6, ligands, 1.0f, 0));
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    const CPolyhedron& octahedron = s.polyhedra.polyhedra[0];
    EXPECT_EQ(octahedron.LigandCount, 6);
    ASSERT_EQ(octahedron.Faces.GetSize(), 8);
    for (INT_PTR f = 0; f < 8; ++f)
        EXPECT_EQ(octahedron.Faces[f].VertexCount, 3);
    ExpectOutwardNormals(octahedron);

    // The derived points and flags.
    EXPECT_EQ(s.atoms.faceCentres.GetSize(), 8);
    EXPECT_TRUE(s.atoms.atoms[centre].flags & AtomPolyhedronCentre);
    for (int ligand : ligands)
        EXPECT_TRUE(s.atoms.atoms[ligand].flags & AtomFaceVertex);
    // FaceCentre indexes the separate faceCentres list, not the atoms. For the ligands at (2,0,0),
    // (0,2,0) and (0,0,2) the centroid is (2/3, 2/3, 2/3) from the centre, a distance of 2 /
    // sqrt(3), about 1.155.
    const CAtom& middle = s.atoms.faceCentres[octahedron.Faces[0].FaceCentre];
    EXPECT_EQ(middle.kind, AtomKindFaceCentre);
    EXPECT_NEAR(
        VecLength(std::array<float, 3>{middle.position[0] - 5.0f, middle.position[1] - 5.0f, middle.position[2] - 5.0f}
                      .data()),
        2.0 / std::sqrt(3.0), 1e-5);

    // Already a centre: refused without replace, rebuilt with it.
    EXPECT_FALSE(s.AddPolyhedron(centre, 6, ligands, 1.0f, 0));
    EXPECT_TRUE(s.AddPolyhedron(centre, 6, ligands, 1.0f, 1));
    EXPECT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
}

// The pucker lifts one corner of the square base along z. The base then folds along the diagonal
// between that corner's neighbours, by about 1.1 degrees for 0.02.
struct PyramidCase {
    float pucker;
    float tolerance;
    int triangles;
    int squares;
};

class PyramidTest : public PolyhedraTest, public testing::WithParamInterface<PyramidCase> {};

TEST_P(PyramidTest, BaseMergesWithinTheTolerance)
{
    const int centre = Put(0, 0.0f, 0.0f, 0.3f);
    const int ligands[5] = {Put(1, 1, 0, GetParam().pucker), Put(1, 0, 1, 0), Put(1, -1, 0, 0), Put(1, 0, -1, 0),
                            Put(1, 0, 0, 1.2f)};
    // The return value is the number of ligands, not of faces: it is 5 even in the case that ends
    // with six triangles.
    EXPECT_EQ(s.BuildPolyhedron(centre, 5, ligands, GetParam().tolerance), 5);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    const CPolyhedron& pyramid = s.polyhedra.polyhedra[0];
    int triangles = 0, squares = 0;
    for (INT_PTR f = 0; f < pyramid.Faces.GetSize(); ++f) {
        const CPolygon& face = pyramid.Faces[f];
        if (face.VertexCount == 3)
            ++triangles;
        if (face.VertexCount != 4)
            continue;
        ++squares;
        // A -1 follows the last vertex. In the distances below a side measures about 1.414 and a
        // diagonal 2, so the margin of 0.03 absorbs the pucker but still exposes a wrong order.
        EXPECT_EQ(face.Vertices[4], -1);
        // Ordered around the centroid: neighbours in the list are neighbours in the square.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(s.atoms.GetDistance(face.Vertices[k], face.Vertices[(k + 1) % 4]), std::sqrt(2.0f), 0.03f);
    }
    EXPECT_EQ(triangles, GetParam().triangles);
    EXPECT_EQ(squares, GetParam().squares);
    ExpectOutwardNormals(pyramid);
}

// A flat base is one square, a puckered one is merged under the wide tolerance, and with tolerance
// 0 it stays two triangles, which makes six with the four sides.
INSTANTIATE_TEST_SUITE_P(Bases, PyramidTest,
                         testing::Values(PyramidCase{0.0f, 1.0f, 4, 1}, PyramidCase{0.02f, 3.0f, 4, 1},
                                         PyramidCase{0.02f, 0.0f, 6, 0}));

TEST_F(PolyhedraTest, FourLigandsInAPlaneGiveOneSquare)
{
    const int centre = Put(0, 0.0f, 0.0f, 0.5f);
    // The corners come in crossed order, diagonal partners first. A flat set encloses no volume
    // and must give a single face, not a front and a back; its normal points to -z because the
    // centre is above.
    const int ligands[4] = {Put(1, 1, 1, 0), Put(1, -1, -1, 0), Put(1, 1, -1, 0), Put(1, -1, 1, 0)};
    s.BuildPolyhedron(centre, 4, ligands, 1.0f);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    ASSERT_EQ(s.polyhedra.polyhedra[0].Faces.GetSize(), 1);
    const CPolygon& face = s.polyhedra.polyhedra[0].Faces[0];
    EXPECT_EQ(face.VertexCount, 4);
    EXPECT_NEAR(face.Normal[2], -1.0f, 1e-6f);
}

// Points on a line span no plane. BuildPolyhedron still returns the 3 ligands, so its result alone
// doesn't tell whether a polyhedron was stored.
TEST_F(PolyhedraTest, LigandsOnALineGiveNoFacesAndNoPolyhedron)
{
    const int centre = Put(0, 0.0f, 1.0f, 0.0f);
    const int ligands[3] = {Put(1, 1, 0, 0), Put(1, 2, 0, 0), Put(1, 3, 0, 0)};
    EXPECT_EQ(s.BuildPolyhedron(centre, 3, ligands, 1.0f), 3);
    EXPECT_EQ(s.polyhedra.polyhedra.GetSize(), 0);
}

TEST_F(PolyhedraTest, FillColourIsTheCentresMainColourWhenAskedFor)
{
    const int centre = Put(0, 0.0f, 0.0f, 0.3f);
    CAtomDesign green;
    green.interiorColour = 0x00FF00;
    s.atoms.atoms[centre].designIndex = s.atomDesigns.Add(green);
    const int ligands[4] = {Put(1, 1, 0, 0), Put(1, 0, 1, 0), Put(1, -1, -1, 0), Put(1, 0, 0, 1)};
    // The colour is fixed when the polyhedron is built, so the first one keeps green after the
    // setting changes. BuildPolyhedron doesn't refuse a centre that already has a polyhedron,
    // hence two entries.
    theConf.Polyhedra.UseAtomColor = 1;
    s.BuildPolyhedron(centre, 4, ligands, 1.0f);
    theConf.Polyhedra.UseAtomColor = 0;
    theConf.Polyhedra.FillColor = 0x123456;
    s.BuildPolyhedron(centre, 4, ligands, 1.0f);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 2);
    EXPECT_EQ(s.polyhedra.polyhedra[0].FillColor, 0x00FF00);
    EXPECT_EQ(s.polyhedra.polyhedra[1].FillColor, 0x123456);
}

// Vertices are sorted by their angle about the centroid, here the origin. The one lying on it has
// no angle, so it goes to the end and is left out of the returned count.
TEST_F(PolyhedraTest, OrderingPutsAVertexAtTheCentroidLast)
{
    int vertices[5] = {Put(1, 1, 0, 0), Put(1, -1, 0, 0), Put(1, 0, 0, 0), Put(1, 0, 1, 0), Put(1, 0, -1, 0)};
    const int middle = vertices[2];
    const float up[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(s.OrderFaceVertices(vertices, 5, up), 4);
    EXPECT_EQ(vertices[4], middle);
}

TEST_F(PolyhedraTest, DestroyingOneOfTwoSharingPolyhedraKeepsTheSharedVertex)
{
    const int a = Put(0, 0.0f, 0.0f, 0.0f);
    const int b = Put(0, 4.0f, 0.0f, 0.0f);
    const int shared = Put(1, 2.0f, 0.0f, 0.0f);
    const int aLigands[4] = {shared, Put(1, -2, 0, 0), Put(1, 0, 2, 0), Put(1, 0, 0, 2)};
    const int bLigands[4] = {shared, Put(1, 6, 0, 0), Put(1, 4, 2, 0), Put(1, 4, 0, 2)};
    ASSERT_TRUE(s.AddPolyhedron(a, 4, aLigands, 1.0f, 0));
    ASSERT_TRUE(s.AddPolyhedron(b, 4, bLigands, 1.0f, 0));
    const int faces = int(s.atoms.faceCentres.GetSize());

    // The shared ligand is no centre, so listing it destroys nothing. It keeps its vertex flag
    // because b still uses it, while a ligand of a alone loses the flag.
    const int destroy[2] = {a, shared};
    EXPECT_EQ(s.DestroyPolyhedraOfAtoms(2, destroy), 1);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    EXPECT_EQ(s.polyhedra.polyhedra[0].CentralAtom, b);
    EXPECT_FALSE(s.atoms.atoms[a].flags & AtomPolyhedronCentre);
    EXPECT_TRUE(s.atoms.atoms[shared].flags & AtomFaceVertex);
    EXPECT_FALSE(s.atoms.atoms[aLigands[1]].flags & AtomFaceVertex);
    // The two polyhedra are mirror images with equally many faces, so half of the face centres
    // remain.
    EXPECT_EQ(s.atoms.faceCentres.GetSize(), faces / 2);
}

// Rock salt: the ligands are found (and created) through the neighbour search.
class PolyhedraAroundTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 22500, 5.64f, 5.64f, 5.64f, 90.0f,
                         {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.5f, 0.5f, 0.5f)});
        // The window encloses the Na-Cl distance of 5.64 / 2 = 2.82.
        OnlyBond(s, 0, 1, 2.5f, 3.0f);
        na[0] = PlaceAtom(s, MakeCode(0));
        na[1] = PlaceAtom(s, MakeCode(0, 1));
    }
    CStructure s;
    int na[2] = {};
};

TEST_F(PolyhedraAroundTest, OctahedraAroundTheSodiumsWithoutTouchingBuiltOnes)
{
    EXPECT_EQ(s.AddPolyhedraAroundAtoms(1, na, nullptr, 1.0f, 0), 1);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    EXPECT_EQ(s.polyhedra.polyhedra[0].Faces.GetSize(), 8);
    // The search creates the ligand atoms but leaves no bonds to them.
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond);

    const int types[1] = {0};
    // Both sodiums have type 0, but the first already has its octahedron and replace is 0, so one
    // is built. With replace set to 1 below, both are rebuilt and the list doesn't grow.
    EXPECT_EQ(s.AddPolyhedraAroundTypes(1, types, nullptr, 1.0f, 0), 1);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 2);
    // The two octahedra share the chloride halfway between their sodiums.
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 2 + 11);
    EXPECT_EQ(s.AddPolyhedraAroundTypes(1, types, nullptr, 1.0f, 1), 2);
    EXPECT_EQ(s.polyhedra.polyhedra.GetSize(), 2);
    const int none[1] = {5};
    EXPECT_EQ(s.AddPolyhedraAroundTypes(1, none, nullptr, 1.0f, 0), 0);
}

// A centre with fewer than three ligands gets no polyhedron, and none is counted as built.
TEST(PolyhedraAroundFewLigands, ACentreWithTwoLigandsIsNoPolyhedronBuilt)
{
    CStructure s;
    // Each chloride is 0.25 * 10 = 2.5 from the centre and thus inside the bond window, while its
    // next image is 7.5 away. Exactly two ligands are found.
    PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                     {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.25f, 0.0f, 0.0f),
                      BuildSite(17, -1.0f, 0.0f, 0.25f, 0.0f)});
    OnlyBond(s, 0, 1, 2.0f, 3.0f);
    const int centre = PlaceAtom(s, MakeCode(0));
    const int types[1] = {0};
    EXPECT_EQ(s.AddPolyhedraAroundTypes(1, types, nullptr, 1.0f, 0), 0);
    EXPECT_EQ(s.AddPolyhedraAroundAtoms(1, &centre, nullptr, 1.0f, 1), 0);
    EXPECT_EQ(s.polyhedra.polyhedra.GetSize(), 0);
}

TEST_F(PolyhedraAroundTest, AWindowAndLigandTypesChooseTheLigands)
{
    // A window given by the caller takes the place of the bond distances. The nearest sodiums are
    // at 5.64 / sqrt(2), about 3.99, and the result counts ligands.
    const float window[2] = {3.5f, 4.1f};
    EXPECT_EQ(s.AddPolyhedronAroundAtom(na[0], window, 1.0f), 12);  // the sodiums at a / sqrt(2)
    // Now just chlorides qualify, but they lie at 2.82 and 4.88, either side of the window, so
    // none is found.
    s.build.ligandTypes.Add(1);
    EXPECT_EQ(s.AddPolyhedronAroundAtom(na[1], window, 1.0f), 0);
}

}  // namespace
