/*
 * Checks how molecules grow from sites and placed atoms along bonds, and what ends that growth:
 * completeness, the depth limit, a cage or a user break. The fixtures set up a structure with one
 * allowed bond distance, and the tests compare counts and list positions after each call. Walks
 * along existing bonds, coordination spheres and the extraction of rigid bodies are checked on the
 * same kind of small structure. Real atoms and bonds follow the reserved ones, so positions are
 * given from FirstRealAtom and FirstRealBond.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Carbon sites of a P -1 cell, the pair joined by 1 Å bonds; each test sets cages and depth.
class MoleculeTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 200, 10.0f, 10.0f, 10.0f, 90.0f,
                         {BuildSite(6, 0.0f, 0.1f, 0.1f, 0.1f), BuildSite(6, 0.0f, 0.2f, 0.1f, 0.1f)});
        // The sites are 0.1 · 10 = 1 Å apart, in the middle of this window, while their inverted
        // images near 0.9 are too far away to join.
        OnlyBond(s, 0, 0, 0.9f, 1.1f);
        // No cage is active, so with this depth a small molecule ends only when it is complete.
        s.build.cageMask = 0;
        s.build.maxRecursionDepth = 128;
    }
    // No call takes this object, yet setting its breakAfter is enough to stop the searches on s.
    ScriptedProgress progress;
    CStructure s;
    // Outputs of the growing methods; -1 is no valid count and shows an output that was not
    // written.
    int atoms = -1, molecules = -1;
};

TEST_F(MoleculeTest, EachSiteStartsAMoleculeUnlessItIsThereAlready)
{
    // Site 0 starts the molecule and site 1 is grown from it. The atom count leaves out the
    // starting atom, so it is 1 although two atoms are in the list, and site 1 starts no second
    // molecule.
    EXPECT_EQ(s.GenerateMolecules(atoms, molecules), 1);
    EXPECT_EQ(atoms, 1);
    EXPECT_EQ(molecules, 1);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 2);
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + 1);
    // Complete fragments grow nothing more.
    EXPECT_EQ(s.CompleteAllFragments(atoms, molecules), 0);
    EXPECT_EQ(atoms, 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 2);
}

TEST_F(MoleculeTest, DepthOneReportsTheLimitButCountsTheFirstRound)
{
    s.build.maxRecursionDepth = 1;
    // The one round allowed still adds the partner, but the search ends at its limit before it can
    // find the molecule complete. The result is therefore -1, with the atom counted and the
    // molecule not.
    EXPECT_EQ(s.GenerateMolecules(atoms, molecules), -1);
    EXPECT_EQ(atoms, 1);
    EXPECT_EQ(molecules, 0);
}

TEST_F(MoleculeTest, AFragmentIsCompletedFromAnyOfItsAtoms)
{
    // Starting from the second site shows that growth does not depend on the site order; the
    // partner added is site 0.
    const int first = PlaceAtom(s, MakeCode(1));
    EXPECT_EQ(s.CompleteSelectedFragments(1, &first, atoms, molecules), 1);
    EXPECT_EQ(atoms, 1);
    EXPECT_EQ(s.atoms.atoms[FirstRealAtom + 1].code.parmIndex, 0);
}

// A chain of four carbons across the cell's face x = 1 (at x = 0.90, 0.98, 1.06 and 1.14): the
// filled cell holds it in two pieces, and completing them makes each piece the whole chain on its
// side of the face.
TEST_F(MoleculeTest, FragmentsCutByTheCellFacesAreCompletedAcrossThem)
{
    s.parms.sites.RemoveAll();
    for (const float x : {0.90f, 0.98f, 0.06f, 0.14f})
        s.parms.sites.Add(BuildSite(6, 0.0f, x, 0.5f, 0.5f));
    // The sites were put in directly above and the empty list adds none, so the fill finds these
    // four.
    PrepareStructure(s, 1, 10.0f, 10.0f, 10.0f, 90.0f, {});
    // Neighbours in the chain are 0.08 · 10 = 0.8 Å apart, the next but one already 1.6 Å.
    OnlyBond(s, 0, 0, 0.7f, 0.9f);
    s.build.cageMask = 0;
    s.build.maxRecursionDepth = 128;
    const float cell[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    ASSERT_EQ(s.FillStructure(1, cell, 1), 4);
    // Inside the cell the pieces are 9.0–9.8 and 0.6–1.4 Å, one bond each; 9.8 and 0.6 are 9.2 Å
    // apart here and do not join.
    ASSERT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 2);

    EXPECT_EQ(s.CompleteAllFragments(atoms, molecules), 2);
    EXPECT_EQ(atoms, 4);
    EXPECT_EQ(molecules, 2);
    // Rounded to hundredths, the positions can be compared exactly. The first piece gains 10.6 and
    // 11.4, the second -0.2 and -1.0.
    std::vector<float> xs;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        xs.push_back(std::round(s.atoms.atoms[i].position[0] * 100.0f) / 100.0f);
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-1.0f, -0.2f, 0.6f, 1.4f, 9.0f, 9.8f, 10.6f, 11.4f}));
    // Two whole chains of four atoms with three bonds each.
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + 6);
    // Complete now: a second call creates nothing.
    EXPECT_EQ(s.CompleteAllFragments(atoms, molecules), 0);
}

// Pairs cut by the face x = 1 in rows along b and c, more atoms than a block of the search that is
// made beforehand on several threads: each atom, in list order, gains its partner across the face,
// so the partners come out in the order of the atoms they complete, each bonded to its own.
TEST_F(MoleculeTest, ManyFragmentsAreCompletedInTheOrderOfTheirAtoms)
{
    // Gives 2·48·48 = 4608 atoms, above the 4096 required below; 45 rows would give 4050 and fail
    // that check. The rows are 100 / 48 ≈ 2.1 Å apart, too far to bond with one another.
    constexpr int Rows = 48;
    s.parms.sites.RemoveAll();
    for (int j = 0; j < Rows; ++j)
        for (int k = 0; k < Rows; ++k)
            for (const float x : {0.98f, 0.06f})
                s.parms.sites.Add(BuildSite(6, 0.0f, x, (j + 0.5f) / Rows, (k + 0.5f) / Rows));
    PrepareStructure(s, 1, 10.0f, 100.0f, 100.0f, 90.0f, {});
    OnlyBond(s, 0, 0, 0.7f, 0.9f);
    s.build.cageMask = 0;
    s.build.maxRecursionDepth = 128;
    const float cell[6] = {0.0f, 0.0f, 0.0f, 0.999f, 1.0f, 1.0f};
    const int sites = 2 * Rows * Rows;
    ASSERT_EQ(s.FillStructure(1, cell, 1), sites);
    ASSERT_GT(sites, 4096);

    // Partners at 9.8 and 0.6 Å do not touch inside the cell, so each atom is a fragment of its
    // own and gains exactly one atom from across the face.
    EXPECT_EQ(s.CompleteAllFragments(atoms, molecules), sites);
    EXPECT_EQ(atoms, sites);
    EXPECT_EQ(molecules, sites);
    ASSERT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 2 * sites);
    ASSERT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + sites);
    // New atoms follow all old ones, so the partner of atom i must be at sites + i and their bond
    // at i. Any other order would show that results from the threads were joined out of turn.
    for (int i = 0; i < sites; ++i) {
        const CBond& bond = s.bonds.bonds[FirstRealBond + i];
        ASSERT_EQ(bond.atom1, FirstRealAtom + i) << i;
        ASSERT_EQ(bond.atom2, FirstRealAtom + sites + i) << i;
        EXPECT_NEAR(s.atoms.GetDistance(bond.atom1, bond.atom2), 0.8f, 1e-3f) << i;
        // Sites were added in pairs 2n and 2n + 1, so flipping the lowest bit of the index gives
        // the partner's site.
        EXPECT_EQ(s.atoms.atoms[bond.atom2].code.parmIndex, s.atoms.atoms[bond.atom1].code.parmIndex ^ 1) << i;
    }
}

TEST_F(MoleculeTest, AUserBreakStopsGeneration)
{
    // The break comes before anything is done, so not even a starting atom appears.
    progress.breakAfter = 0;
    EXPECT_EQ(s.GenerateMolecules(atoms, molecules), 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom);
}

// One carbon site repeated every 1.5 Å along a: a polymer chain.
class ChainTest : public MoleculeTest {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 1.5f, 10.0f, 10.0f, 90.0f, {BuildSite(6, 0.0f, 0.0f, 0.0f, 0.0f)});
        OnlyBond(s, 0, 0, 1.4f, 1.6f);
        s.build.cageMask = 0;
        // The chain never ends by itself, so this limit decides the result. It is kept small to
        // make the atoms easy to count.
        s.build.maxRecursionDepth = 5;
    }
};

TEST_F(ChainTest, APolymerReachesTheLimitAndKeepsItsAtoms)
{
    EXPECT_EQ(s.GenerateMolecules(atoms, molecules), -1);
    // Each of the five rounds adds one atom at either end, 5 · 2 = 10, and the starting atom makes
    // eleven. Reaching the limit does not take them back.
    EXPECT_EQ(atoms, 10);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 11);
}

TEST_F(ChainTest, TheCrystalCageStopsGrowthOutsideTheCell)
{
    // Bit 0 switches on the cage whose limits are the first six entries of the cages, given as
    // fractions of the cell.
    s.build.cageMask = 0x01;
    const float cage[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    std::copy_n(cage, 6, s.build.cages);
    EXPECT_EQ(s.GenerateMolecules(atoms, molecules), 1);
    // An atom outside the cage is still placed but not grown further: -1 ends one side, while 1
    // lies inside and brings 2, which ends the other.
    EXPECT_EQ(atoms, 3);  // x = 1, -1 and 2; only 0 and 1 lie in the cage
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        EXPECT_LE(std::abs(s.atoms.atoms[i].code.translation[0] - 0.5), 1.5);
}

TEST_F(ChainTest, WalksStopAtTheirLimitWithoutRecursion)
{
    const int length = 20000;
    CAtom atom;
    atom.code.parmIndex = 0;
    // The atoms share one code and position; the walk follows the bonds alone, so that does not
    // matter here.
    for (int i = 0; i < length; ++i)
        s.atoms.atoms.Add(atom);
    for (int i = 0; i < length - 1; ++i)
        s.bonds.bonds.Add(CBond(FirstRealAtom + i, FirstRealAtom + i + 1));
    s.RebuildBondLinks();
    FragmentWalk walk;
    EXPECT_EQ(s.CollectConnectedAtoms(FirstRealAtom, walk), 1);
    // The chain is longer than MaxAtoms, so the walk stops there and sets the flag, while the
    // result is still 1. Each atom is one step deeper than the last and the start has depth 0,
    // which makes the deepest MaxAtoms - 1.
    EXPECT_TRUE(walk.overflow);
    EXPECT_EQ(walk.atoms.size(), size_t(FragmentWalk::MaxAtoms));
    EXPECT_EQ(walk.atoms[100], FirstRealAtom + 100);
    EXPECT_EQ(walk.deepest, FragmentWalk::MaxAtoms - 1);
}

TEST_F(ChainTest, EachWalkHasItsOwnMarks)
{
    const int a = PlaceAtom(s, MakeCode(0));
    const int b = PlaceAtom(s, MakeCode(0, 1));
    s.bonds.InsertBond(CBond(a, b), s.atoms);
    FragmentWalk first;
    EXPECT_EQ(s.CollectConnectedAtoms(a, first), 1);
    // The marks in the walk remember that atom a was visited, so the second call with it collects
    // nothing. A new walk starts with clean marks.
    EXPECT_EQ(s.CollectConnectedAtoms(a, first), 0);
    FragmentWalk second;
    EXPECT_EQ(s.CollectConnectedAtoms(b, second), 1);
    EXPECT_EQ(second.atoms, (std::vector<int>{b, a}));
    // Markers and cell points end a walk.
    FragmentWalk marker;
    EXPECT_EQ(s.CollectConnectedAtoms(0, marker), 0);
    EXPECT_EQ(s.DestroyMolecule(0), 0);
    // The whole molecule of b is hidden, two atoms, but they stay in the list and indices remain
    // valid.
    EXPECT_EQ(s.DestroyMolecule(b), 2);
    EXPECT_TRUE(s.atoms.atoms[a].IsHidden());
}

// Types A (site 0) and B (site 1) alternate every 2 Å along a.
class SphereTest : public MoleculeTest {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 4.0f, 20.0f, 20.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.5f, 0.0f, 0.0f)});
        // Sites are half of the 4 Å edge apart, so the window around 2 Å joins A to B but not A to
        // A.
        OnlyBond(s, 0, 1, 1.9f, 2.1f);
        PlaceAtom(s, MakeCode(0));
    }
};

TEST_F(SphereTest, CyclesAlternateCentreAndLigandRoles)
{
    const int a = 0, b = 1;
    // Starts as TRUE to show that a finished call clears it.
    BOOL cancelled = TRUE;
    // The first cycle puts B at ±2 Å around the placed A; the second takes these as centres and
    // adds A at ±4 Å. That makes four new atoms, the last of them of type A again.
    EXPECT_EQ(s.FillCoordinationSpheres(1, &a, 1, &b, 2, 0, cancelled), 4);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 5);
    EXPECT_EQ(s.atoms.atoms[FirstRealAtom + 4].typeIndex, a);
}

TEST_F(SphereTest, BrokenOffLigandsAreInvisible)
{
    const int a = 0, b = 1;
    BOOL cancelled = FALSE;
    // Unlike the test above, the last argument before the output is 1, and the ligands then get a
    // design whose style is 0.
    EXPECT_EQ(s.FillCoordinationSpheres(1, &a, 1, &b, 1, 1, cancelled), 2);
    const CAtom& ligand = s.atoms.atoms[FirstRealAtom + 1];
    EXPECT_EQ(s.atomDesigns.atomDesigns[ligand.designIndex].style, 0);
}

TEST_F(SphereTest, AUserBreakInAShellReportsMinusOne)
{
    progress.breakAfter = 0;
    // Here the centre is an atom index and the ligand a type index, whereas
    // FillCoordinationSpheres takes types for both.
    const int centre = FirstRealAtom, b = 1;
    EXPECT_EQ(s.AddCoordinationShell(1, &centre, 1, &b, 0, TRUE), -1);
}

TEST(RigidMoleculeTest, MoleculesOfTheRulesBecomeNamedBodies)
{
    CStructure s;
    PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                     {BuildSite(6, 0.0f, 0.1f, 0.1f, 0.1f), BuildSite(6, 0.0f, 0.25f, 0.1f, 0.1f),
                      BuildSite(8, -2.0f, 0.6f, 0.6f, 0.6f)});
    CDiff42Rigid existing;
    existing.SetName("kept");
    s.diff42.rigidBodies.Add(existing);
    CArray<CDiff42Rigid> bodies;
    // Without rules there are no molecules to extract, so the one body is that already held by
    // diff42.
    EXPECT_EQ(s.ExtractRigidMolecules(bodies), 1);

    CConn rule;
    rule.first = MakeCode(0);
    rule.second = MakeCode(1);
    rule.flags[1] = ConnRotatable;
    s.conns.conns.Add(rule);
    // The list is appended to, not emptied: the kept body from the first call, the kept body
    // again, then C2 and O1 make four. The oxygen has no rule and forms a body of one atom.
    EXPECT_EQ(s.ExtractRigidMolecules(bodies), 3);
    ASSERT_EQ(bodies.GetSize(), 4);
    EXPECT_STREQ(bodies[2].name, "C2");
    ASSERT_EQ(bodies[2].atoms.GetSize(), 2);
    // Coordinates are relative to the body's first atom. The other carbon is 0.15 · 10 = 1.5 Å
    // away, with the sign left open.
    EXPECT_EQ(bodies[2].atoms[0].x, 0.0f);
    EXPECT_NEAR(std::fabs(bodies[2].atoms[1].x), 1.5f, 1e-5f);
    ASSERT_EQ(bodies[2].bonds.GetSize(), 1);
    EXPECT_EQ(bodies[2].bonds[0].bondValue, 1.0f);
    EXPECT_STREQ(bodies[3].name, "O1");
    EXPECT_EQ(bodies[3].atoms[0].charge, -2.0f);
    // The molecules are worked out without leaving atoms behind in the structure.
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom);
}

}  // namespace
