#include "model/structure.h"

#include "buildfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

// Two atom types (sodium 0, chlorine 1) in a large P 1 cell; atoms are placed by hand.
class ConnectTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 40.0f, 40.0f, 40.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.5f, 0.5f, 0.5f)});
        OnlyBond(s, 0, 1, 2.0f, 3.0f);
    }
    // An atom of the site at a Cartesian position of our choosing; the code only has to differ.
    int Put(int parm, float x, float y = 0.0f, float z = 0.0f)
    {
        CAtom atom;
        atom.code = MakeCode(parm, int(s.atoms.atoms.GetSize()) % 100);
        atom.typeIndex = parm;
        atom.position[0] = x, atom.position[1] = y, atom.position[2] = z;
        return int(s.atoms.atoms.Add(atom));
    }
    CStructure s;
};

struct WindowCase {
    float distance;
    int bonds;
};

class ConnectWindowTest : public ConnectTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(ConnectWindowTest, BothLimitsAreInclusive)
{
    const int na = Put(0, 1.0f);
    const int cl = Put(1, 1.0f + GetParam().distance);
    const int chosen[2] = {na, cl};
    EXPECT_EQ(s.ConnectAtoms(2, chosen, &s.bondTypes.bondTypes, -1, nullptr), GetParam().bonds);
}

INSTANTIATE_TEST_SUITE_P(Distances, ConnectWindowTest,
                         testing::Values(WindowCase{3.0f, 1}, WindowCase{2.0f, 1}, WindowCase{1.99f, 0},
                                         WindowCase{3.01f, 0}));

// Alternate locations: sites of groups A and B of one assembly are never bonded to each other,
// while a site of no group (the residue's common atoms) bonds to both, by the distance rule and
// by the neighbour search; sites of another assembly are no alternatives of them.
TEST_F(ConnectTest, AlternateLocationsAreNeverBondedToEachOther)
{
    // A common atom, two carbons of location A and their location-B counterparts 0.3 Å aside,
    // so that A and B atoms of neighbouring positions lie within bonding distance, and a carbon of
    // another assembly bonded to both locations.
    s.parms.sites.RemoveAll();
    const struct {
        const char* assembly;
        const char* group;
        float x, y;  // Å
    } sites[] = {{"", "", 15.0f, 15.0f},  {"", "A", 16.5f, 15.0f}, {"", "B", 16.5f, 15.3f},
                 {"", "A", 18.0f, 15.0f}, {"", "B", 18.0f, 15.3f}, {"2", "C", 19.5f, 15.15f}};
    for (const auto& site : sites) {
        CParm parm = BuildSite(6, 0.0f, site.x / 30.0f, site.y / 30.0f, 0.5f);
        std::strcpy(parm.disorderAssembly, site.assembly);
        std::strcpy(parm.disorderGroup, site.group);
        s.parms.sites.Add(parm);
    }
    PrepareStructure(s, 100, 30.0f, 30.0f, 30.0f, 90.0f, {});
    OnlyBond(s, 0, 0, 1.3f, 1.6f);
    const std::set<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 5}};
    const auto bondedSites = [&] {
        std::set<std::pair<int, int>> bonded;
        for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b) {
            const CBond& bond = s.bonds.bonds[b];
            const int p = s.atoms.atoms[bond.atom1].code.parmIndex, q = s.atoms.atoms[bond.atom2].code.parmIndex;
            bonded.insert({std::min(p, q), std::max(p, q)});
        }
        return bonded;
    };

    const float cell[6] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    ASSERT_EQ(s.FillStructure(1, cell, 1), 6);
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), int(expected.size()));
    EXPECT_EQ(bondedSites(), expected);

    // Grown from the common atom, the molecule takes both locations and the same bonds.
    s.DestroyPicture();
    s.build.cageMask = 0;
    s.build.maxRecursionDepth = 128;
    const int start = PlaceAtom(s, MakeCode(0));
    int atoms = 0, molecules = 0;
    EXPECT_EQ(s.CompleteSelectedFragments(1, &start, atoms, molecules), 1);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 6);
    EXPECT_EQ(bondedSites(), expected);
}

TEST_F(ConnectTest, WithoutBondTypesChosenAtomsJoinAtAnyDistanceOnce)
{
    const int na = Put(0, 0.0f);
    const int cl = Put(1, 20.0f);
    const int descending[2] = {cl, na};
    EXPECT_EQ(s.ConnectAtoms(2, descending, nullptr, 5, nullptr), 1);
    const CBond& bond = s.bonds.bonds[s.bonds.bonds.GetUpperBound()];
    EXPECT_EQ(bond.atom1, na);
    EXPECT_EQ(bond.atom2, cl);
    EXPECT_EQ(bond.ruleIndex, 5);
    EXPECT_EQ(bond.kind, BondKindOrdinary);
    EXPECT_EQ(s.ConnectAtoms(2, descending, nullptr, 5, nullptr), 0);
}

TEST_F(ConnectTest, HiddenBondIsRevivedAndCounted)
{
    const int na = Put(0, 0.0f);
    const int cl = Put(1, 2.5f);
    ASSERT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 1);
    const INT_PTR count = s.bonds.bonds.GetSize();
    s.bonds.bonds[count - 1].flags |= BondHidden;
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 1);
    EXPECT_EQ(s.bonds.bonds.GetSize(), count);
    EXPECT_FALSE(s.bonds.bonds[count - 1].IsHidden());
    EXPECT_TRUE(s.bonds.bonds[count - 1].Joins(na, cl));
}

TEST_F(ConnectTest, GivenDesignIsSharedAndHiddenAtomsAreLeftOut)
{
    const int na = Put(0, 0.0f);
    const int cl = Put(1, 2.5f);
    const int hidden = Put(1, -2.5f);
    s.atoms.atoms[hidden].flags |= AtomHidden;
    CBondDesign red;
    red.interiorColour = 255;
    const INT_PTR designs = s.bondDesigns.bondDesigns.GetSize();
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, &red), 1);
    ASSERT_EQ(s.bondDesigns.bondDesigns.GetSize(), designs + 1);
    const CBond& bond = s.bonds.bonds[s.bonds.bonds.GetUpperBound()];
    EXPECT_TRUE(bond.Joins(na, cl));
    EXPECT_EQ(s.bondDesigns.bondDesigns[bond.designIndex].interiorColour, 255);
}

// The grid must find exactly the pairs that the plain pair loop finds, in the same order: for a
// few atoms, and for so many that the search is shared out in blocks; a tenth of them have an
// image moved by whole cells, beyond the cell's faces.
class ConnectScatterTest : public ConnectTest, public testing::WithParamInterface<int> {};

TEST_P(ConnectScatterTest, ScatteredAtomsGiveTheBondsOfThePairLoop)
{
    std::vector<int> placed;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) % 10000) / 10000.0f;
    };
    const int count = GetParam();
    const float side = 30.0f * std::cbrt(float(count) / 300.0f);
    for (int i = 0; i < count; ++i)
        placed.push_back(Put(i % 2, side * next(), side * next(), 0.4f * side * next()));
    for (int i = 0; i < count / 10; ++i) {
        const CAtom& atom = s.atoms.atoms[placed[size_t(i)]];
        placed.push_back(Put(i % 2, atom.position[0] - 40.0f, atom.position[1], atom.position[2] + 40.0f));
    }

    std::vector<std::pair<int, int>> expected;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const CAtom& a = s.atoms.atoms[placed[i]];
            const CAtom& b = s.atoms.atoms[placed[j]];
            if (a.typeIndex == b.typeIndex)
                continue;
            const float dx = a.position[0] - b.position[0], dy = a.position[1] - b.position[1],
                        dz = a.position[2] - b.position[2];
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 >= 4.0f && d2 <= 9.0f)
                expected.emplace_back(placed[i], placed[j]);
        }
    ASSERT_GT(expected.size(), 20u);

    const INT_PTR first = s.bonds.bonds.GetSize();
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), int(expected.size()));
    std::vector<std::pair<int, int>> made;
    for (INT_PTR b = first; b < s.bonds.bonds.GetSize(); ++b)
        made.emplace_back(s.bonds.bonds[b].atom1, s.bonds.bonds[b].atom2);
    EXPECT_EQ(made, expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, ConnectScatterTest, testing::Values(300, 4500));

TEST_F(ConnectTest, UserBreakKeepsTheBondsMadeSoFar)
{
    for (int i = 0; i < 10; ++i) {
        Put(0, 10.0f * float(i));
        Put(1, 10.0f * float(i) + 2.5f);
    }
    ScriptedProgress progress;
    // Positions 0 to 3 are the markers; the break comes at position 10, after three pairs.
    progress.breakAfter = 10;
    EXPECT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 3);
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + 3);
}

TEST_F(ConnectTest, SearchExtentIsTheLongestEnabledBondInCellFractions)
{
    EXPECT_TRUE(s.ComputeBondSearchExtent());
    for (float extent : s.build.bondSearchExtents)
        EXPECT_NEAR(extent, 3.0f / 40.0f, 1e-6f);
    OnlyBond(s, -1, -1, 2.0f, 3.0f);
    s.build.bondSearchExtents[0] = 7.0f;
    EXPECT_FALSE(s.ComputeBondSearchExtent());
    EXPECT_EQ(s.build.bondSearchExtents[0], 7.0f);
}

// Rock salt: each sodium has six chlorides at a/2, across the cell edges too.
class NeighbourTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 22500, 5.64f, 5.64f, 5.64f, 90.0f,
                         {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.5f, 0.5f, 0.5f)});
        OnlyBond(s, 0, 1, 2.5f, 3.0f);
        ASSERT_TRUE(s.ComputeBondSearchExtent());
        na = PlaceAtom(s, MakeCode(0));
    }
    int CountBondsOf(int atom) const
    {
        std::vector<int> neighbours;
        s.bonds.GetNeighbours(atom, s.atoms.atoms[atom], neighbours);
        return int(neighbours.size());
    }
    CStructure s;
    int na = -1;
};

TEST_F(NeighbourTest, CreatesAndBondsTheOctahedronAcrossCellEdges)
{
    int added[CStructure::MaxNeighbours];
    EXPECT_EQ(s.AddBondedNeighbours(na, added, 0, 0, nullptr, 0, nullptr, nullptr), 6);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 7);
    EXPECT_EQ(CountBondsOf(na), 6);
    bool acrossEdge = false;
    for (int i = 0; i < 6; ++i) {
        const CAtom& cl = s.atoms.atoms[added[i]];
        EXPECT_EQ(cl.code.parmIndex, 1);
        EXPECT_NEAR(s.atoms.GetDistance(na, added[i]), 2.82f, 1e-4f);
        for (signed char t : cl.code.translation)
            acrossEdge = acrossEdge || t < 0;
    }
    EXPECT_TRUE(acrossEdge);
    EXPECT_TRUE(s.atoms.atoms[na].flags & AtomShellComplete);
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 0);

    // A destroyed ligand opens the shell again, and the search revives it.
    s.DestroyAtom(added[2]);
    EXPECT_FALSE(s.atoms.atoms[na].flags & AtomShellComplete);
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 1);
    EXPECT_FALSE(s.atoms.atoms[added[2]].IsHidden());
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 7);
}

TEST_F(NeighbourTest, NeighbourListCreatesWithoutBondingAndNeverListsTheCentre)
{
    int listed[CStructure::MaxNeighbours];
    const float window[2] = {0.0f, 4.0f};
    // Within 4 Å: six chlorides at 2.82 and twelve sodiums at 3.99; the centre itself is left out.
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, listed, window), 18);
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond);
    for (int i = 0; i < 18; ++i)
        EXPECT_NE(listed[i], na);
    EXPECT_FALSE(s.atoms.atoms[na].flags & AtomShellComplete);
}

TEST_F(NeighbourTest, ShellIsCompleteOnlyWhenTheLigandTypesNameEveryType)
{
    const int onlyChloride[1] = {1};
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 1, onlyChloride, 0, nullptr, nullptr), 6);
    EXPECT_FALSE(s.atoms.atoms[na].flags & AtomShellComplete);
    const int both[2] = {0, 1};
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 2, both, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(s.atoms.atoms[na].flags & AtomShellComplete);
}

// A site left out by the building filter gives no ligand, and a filtered search never completes
// the shell.
TEST_F(NeighbourTest, FilteredSitesGiveNoLigandsAndLeaveTheShellOpen)
{
    s.parms.sites[1].filterExcluded = 1;
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(s.atoms.atoms[na].flags & AtomShellComplete);
    s.parms.sites[1].filterExcluded = 0;
    // The chlorides at (+-1/2, 0, 0) are the ones moved by the centring (0, 1/2, 1/2).
    s.symmetry.centringFilter[1] = 1;
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 4);
    for (INT_PTR i = na + 1; i < s.atoms.atoms.GetSize(); ++i)
        EXPECT_NE(s.atoms.atoms[i].code.Centring(), 1);
    EXPECT_FALSE(s.atoms.atoms[na].flags & AtomShellComplete);
}

TEST_F(NeighbourTest, BrokenOffLigandsTakeAnInvisibleCopyOfTheirDesign)
{
    int added[CStructure::MaxNeighbours];
    ASSERT_EQ(s.AddBondedNeighbours(na, added, 0, 0, nullptr, 1, nullptr, nullptr), 6);
    const CAtom& cl = s.atoms.atoms[added[0]];
    const CAtomDesign& own = s.atomDesigns.atomDesigns[s.atomTypes.types[1].designIndex];
    const CAtomDesign& given = s.atomDesigns.atomDesigns[cl.designIndex];
    EXPECT_EQ(given.style, 0);
    EXPECT_EQ(given.interiorColour, own.interiorColour);
    EXPECT_NE(own.style, 0);
}

struct CageCase {
    const char* name;
    int mask;
    int first;  // where the values go in the cages
    std::vector<float> values;
    int added;  // from the sodium at the origin, with its six chlorides at 2.82 Å
};

class CageTest : public NeighbourTest, public testing::WithParamInterface<CageCase> {};

// An active cage must hold the centre, limits inclusive; without the cage flag no cage is consulted.
TEST_P(CageTest, CentreMustLieInEveryActiveCage)
{
    const CageCase& c = GetParam();
    s.build.cageMask = c.mask;
    std::copy(c.values.begin(), c.values.end(), s.build.cages + c.first);
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 1, 0, nullptr, 0, nullptr, nullptr), c.added);
    if (c.added == 0) {
        EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cages, CageTest,
    testing::Values(
        CageCase{"CrystalInside", 0x01, 0, {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f}, 6},
        CageCase{"CrystalLimitsInclusive", 0x01, 0, {0, 0, 0, 1, 1, 1}, 6},
        CageCase{"CrystalOutside", 0x01, 0, {0.1f, 0, 0, 1, 1, 1}, 0},
        CageCase{"CartesianInside", 0x02, 6, {-1, -1, -1, 1, 1, 1}, 6},
        CageCase{"CartesianOutside", 0x02, 6, {1, 1, 1, 2, 2, 2}, 0},
        CageCase{"SphereInside", 0x04, 12, {0, 0, 0, 0, 1}, 6},
        CageCase{"SphereRimInclusive", 0x04, 12, {2.82f, 0, 0, 0, 2.82f}, 6},
        CageCase{"SphereOutside", 0x04, 12, {2.82f, 0, 0, 0, 2.8f}, 0},
        CageCase{"SphereShellLeavesTheCentreOut", 0x04, 12, {0, 0, 0, 0.5f, 5}, 0},
        CageCase{"OneOfThreeRefuses", 0x07, 0, {0, 0, 0, 1, 1, 1, -1, -1, -1, 1, 1, 1, 2.82f, 0, 0, 0, 2.8f}, 0}),
    [](const auto& info) { return info.param.name; });

// With the cage flag the cages decide where growth goes, not the ligand types.
TEST_F(NeighbourTest, WithTheCageFlagTheLigandTypesAreNotConsulted)
{
    const int onlySodium[1] = {0};
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 1, onlySodium, 0, nullptr, nullptr), 0);
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 1, 1, onlySodium, 0, nullptr, nullptr), 6);
}

TEST_F(NeighbourTest, MoreThan128NeighboursAreCountedButNotStored)
{
    int listed[CStructure::MaxNeighbours + 1];
    listed[CStructure::MaxNeighbours] = -77;
    const float window[2] = {0.0f, 10.0f};
    const int count = s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, listed, window);
    EXPECT_GT(count, CStructure::MaxNeighbours);
    EXPECT_EQ(listed[CStructure::MaxNeighbours], -77);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 1 + count);
}

TEST_F(NeighbourTest, ASearchBeyondTheTranslationsOfACodeIsRefused)
{
    const int far = PlaceAtom(s, MakeCode(0, 127));
    EXPECT_EQ(s.AddBondedNeighbours(far, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 2);
}

TEST_F(NeighbourTest, UnusableCentresGiveNothing)
{
    EXPECT_EQ(s.AddBondedNeighbours(0, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 0);  // a marker
    s.atoms.atoms[na].flags |= AtomHidden;
    EXPECT_EQ(s.AddBondedNeighbours(na, nullptr, 0, 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 1);
}

}  // namespace
