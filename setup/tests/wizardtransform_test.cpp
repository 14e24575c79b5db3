// Placed atoms and molecules moved from one space group into another, and molecules read from
// structure files through the conversion library.
#include "setup/moleculefile.h"
#include "setup/tests/wizardfixture.h"
#include "setup/wizardtransform.h"

#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "platform/core/tests/testdata.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace wizardtest;

namespace {

constexpr int P1 = 100;
constexpr int PMinus1 = 200;
constexpr int Fm3m = 22500;

using WizardTransformTest = WizardTest;

SpaceGroupOperations Group(int code)
{
    SpaceGroupOperations group;
    EXPECT_TRUE(group.Load(code)) << code;
    return group;
}

struct SiteCase {
    const char* name;
    int from;
    int to;
    std::vector<CParm> sites;
    int result;
    // Of the sites after the move: their number, and of the first one its letter,
    // multiplicity and special-position flag.
    int count;
    char letter;
    int multiplicity;
    int special;
};

TEST_F(WizardTransformTest, PlacedSitesFollowTheSpaceGroup)
{
    const SiteCase cases[] = {
        {"one site into P -1 doubles the atoms of the cell",
         P1,
         PMinus1,
         {Placed(6, 0, 1, 'a', 0.1f, 0.2f, 0.3f)},
         -3,
         1,
         'i',
         2,
         0},
        {"two sites related by the inversion become one",
         P1,
         PMinus1,
         {Placed(6, 0, 1, 'a', 0.1f, 0.2f, 0.3f), Placed(6, 0, 1, 'a', 0.9f, 0.8f, 0.7f)},
         1,
         1,
         'i',
         2,
         0},
        {"the same two of different charges stay apart",
         P1,
         PMinus1,
         {Placed(6, 0, 1, 'a', 0.1f, 0.2f, 0.3f), Placed(6, 2, 1, 'a', 0.9f, 0.8f, 0.7f)},
         -3,
         2,
         'i',
         2,
         0},
        {"P -1 into P 1 doubles the sites", PMinus1, P1, {Placed(8, 0, 2, 'i', 0.1f, 0.2f, 0.3f)}, 1, 2, 'a', 1, 0},
        {"the origin lies on a centre", P1, PMinus1, {Placed(11, 1, 1, 'a', 0, 0, 0)}, 1, 1, 'a', 1, 1},
        {"a coordinate near 1 is the origin", P1, PMinus1, {Placed(11, 1, 1, 'a', 0.999999f, 0, 0)}, 1, 1, 'a', 1, 1},
    };
    for (const SiteCase& c : cases) {
        SCOPED_TRACE(c.name);
        CArray<CParm> sites;
        for (const CParm& site : c.sites)
            sites.Add(site);
        EXPECT_EQ(TransformPlacedSites(sites, Group(c.from), Group(c.to)), c.result);
        ASSERT_EQ(sites.GetSize(), c.count);
        EXPECT_EQ(sites[0].wyckoffLetter, c.letter);
        EXPECT_EQ(sites[0].multiplicity, c.multiplicity);
        EXPECT_EQ(sites[0].specialPosition, c.special);
        for (INT_PTR i = 0; i < sites.GetSize(); ++i)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(sites[i].xyz[k], 0.0f);
                EXPECT_LT(sites[i].xyz[k], 1.0f);
                EXPECT_EQ(sites[i].esd[k], -999.0f);
            }
    }
}

TEST_F(WizardTransformTest, RockSaltFromP1GivesItsTwoSitesOfFm3m)
{
    // The eight atoms of the cell placed in P 1.
    CArray<CParm> sites;
    const float corners[4][3] = {{0, 0, 0}, {0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}};
    for (const auto& p : corners) {
        sites.Add(Placed(17, -1, 1, 'a', p[0] + 0.5f, p[1], p[2]));
        sites.Add(Placed(11, 1, 1, 'a', p[0], p[1], p[2]));
    }
    EXPECT_EQ(TransformPlacedSites(sites, Group(P1), Group(Fm3m)), 1);
    ASSERT_EQ(sites.GetSize(), 2);
    // Sorted by element: sodium first.
    EXPECT_EQ(sites[0].element, 11);
    EXPECT_EQ(sites[0].wyckoffLetter, 'a');
    EXPECT_EQ(sites[0].multiplicity, 4);
    EXPECT_EQ(sites[1].element, 17);
    EXPECT_EQ(sites[1].wyckoffLetter, 'b');
    EXPECT_EQ(sites[1].multiplicity, 4);
    EXPECT_EQ(sites[1].specialPosition, 1);

    // Back into P 1: the eight atoms again.
    EXPECT_EQ(TransformPlacedSites(sites, Group(Fm3m), Group(P1)), 1);
    EXPECT_EQ(sites.GetSize(), 8);
}

TEST_F(WizardTransformTest, GroupWithoutWyckoffPositionsAndUndefinedCoordinates)
{
    CArray<CParm> sites;
    sites.Add(Placed(11, 1, 4, 'a', 0, 0, 0, 0xF0));
    // A site whose x the engine is to find: kept as it was, without a position.
    sites.Add(Placed(17, -1, 4, 'b', -999.0f, 0.25f, 0.25f, 0xD0));
    SpaceGroupOperations bare = Group(Fm3m);
    bare.positions.clear();
    EXPECT_EQ(TransformPlacedSites(sites, Group(P1), bare), -2);
    ASSERT_EQ(sites.GetSize(), 2);
    EXPECT_EQ(sites[0].wyckoffLetter, '?');
    EXPECT_EQ(sites[1].element, 17);
    EXPECT_EQ(sites[1].wyckoffLetter, '?');
    EXPECT_EQ(sites[1].xyz[0], -999.0f);
    EXPECT_EQ(sites[1].xyz[1], 0.25f);
    EXPECT_EQ(sites[1].engineFlags, 0xD0);
}

TEST_F(WizardTransformTest, SheetLeavesEqualCodesAndUnknownGroupsAlone)
{
    CDiff42WizSheet sheet;
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90, 90, 90};
    std::copy_n(cell, 6, sheet.m_cellPage.m_cell);
    EXPECT_EQ(sheet.TransformPlacedAtoms(P1, P1), 0);
    EXPECT_EQ(sheet.TransformPlacedAtoms(P1, PMinus1), 0);  // nothing placed
    sheet.m_atomsPage.m_placedAtoms.Add(Placed(6, 0, 1, 'a', 0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sheet.TransformPlacedAtoms(P1, P1), 0);
    EXPECT_EQ(sheet.TransformPlacedAtoms(P1, 99999), -1);
    EXPECT_EQ(sheet.m_atomsPage.m_placedAtoms.GetSize(), 1);
    EXPECT_EQ(sheet.TransformPlacedAtoms(P1, PMinus1), -3);
    EXPECT_EQ(sheet.m_atomsPage.m_placedAtoms[0].multiplicity, 2);
}

// A molecule of two atoms, its anchor (the first) at the fractional position.
CDiff42Rigid PlacedPair(const char* name, int element, const float* position, float dx, float dy, float dz)
{
    CDiff42Rigid molecule = Molecule(name, 1, {RigidAtom(element), RigidAtom(element)});
    molecule.atoms[1].x = dx, molecule.atoms[1].y = dy, molecule.atoms[1].z = dz;
    molecule.anchorAtom = 0;
    molecule.placeFlags = 3;
    std::copy_n(position, 3, molecule.position);
    return molecule;
}

constexpr float CubicCell[6] = {10, 10, 10, 90, 90, 90};

TEST_F(WizardTransformTest, PlacedMoleculesExpandedAndReduced)
{
    const float at[3] = {0.1f, 0.2f, 0.3f};
    CArray<CDiff42Rigid> molecules;
    molecules.Add(Molecule("free", 3, {RigidAtom(8)}));
    molecules.Add(PlacedPair("CO", 6, at, 1.2f, 0, 0));
    // In P -1 the molecule stands for itself and its inverted copy.
    TransformPlacedMolecules(molecules, CubicCell, Group(P1), Group(PMinus1));
    ASSERT_EQ(molecules.GetSize(), 2);

    // Back in P 1 both copies are placed; the free one stays first.
    TransformPlacedMolecules(molecules, CubicCell, Group(PMinus1), Group(P1));
    ASSERT_EQ(molecules.GetSize(), 3);
    EXPECT_STREQ(molecules[0].name, "free");
    EXPECT_EQ(molecules[0].anchorAtom, -1);
    EXPECT_EQ(molecules[0].copies, 3);
    const float expected[2][4] = {{0.1f, 0.2f, 0.3f, 1.2f}, {0.9f, 0.8f, 0.7f, -1.2f}};
    for (int i = 0; i < 2; ++i) {
        const CDiff42Rigid& m = molecules[i + 1];
        EXPECT_STREQ(m.name, "CO");
        EXPECT_EQ(m.anchorAtom, 0);
        EXPECT_EQ(m.placeFlags, 3);
        EXPECT_EQ(m.copies, 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m.position[k], expected[i][k], 1e-5);
        EXPECT_NEAR(m.atoms[0].x, 0, 1e-4);
        EXPECT_NEAR(m.atoms[1].x, expected[i][3], 1e-4);
    }

    // The two copies related by the inversion are one molecule of P -1 again.
    TransformPlacedMolecules(molecules, CubicCell, Group(P1), Group(PMinus1));
    ASSERT_EQ(molecules.GetSize(), 2);
    EXPECT_NEAR(molecules[1].position[0], 0.1f, 1e-5);
}

TEST_F(WizardTransformTest, PartialMatchesWithDifferentCopiesDeleteNothing)
{
    // The third molecule's first atom lies on the first molecule's first atom and its second on
    // the second molecule's second atom; no single molecule covers it.
    const float first[3] = {0.1f, 0.1f, 0.1f};
    const float second[3] = {0.5f, 0.5f, 0.5f};
    CArray<CDiff42Rigid> molecules;
    molecules.Add(PlacedPair("X", 6, first, 1, 0, 0));
    molecules.Add(PlacedPair("Y", 6, second, 0, 1, 0));
    molecules.Add(PlacedPair("Z", 6, first, 4, 5, 4));
    TransformPlacedMolecules(molecules, CubicCell, Group(P1), Group(P1));
    ASSERT_EQ(molecules.GetSize(), 3);
    EXPECT_STREQ(molecules[2].name, "Z");
}

TEST_F(WizardTransformTest, MoleculesOfStructureFiles)
{
    struct Case {
        const char* file;
        int structures;
        std::vector<int> atomCounts;
    };
    const Case cases[] = {
        {"benzene.mol", 1, {6}},
        {"three.sdf", 3, {2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CArray<CDiff42Rigid> molecules;
        EXPECT_EQ(ReadMoleculesOfFile(TestData(c.file).c_str(), molecules), c.structures);
        ASSERT_EQ(molecules.GetSize(), INT_PTR(c.atomCounts.size()));
        for (size_t i = 0; i < c.atomCounts.size(); ++i)
            EXPECT_EQ(molecules[INT_PTR(i)].atoms.GetSize(), c.atomCounts[i]);
    }
    // The program's own container of the same structures is read as it is.
    const std::string container = (std::filesystem::current_path() / "three.vsf").string();
    std::ofstream(container).close();
    ASSERT_EQ(convertentry::VezavodFile(convertentry::GetFileFormat(TestData("three.sdf").c_str()), FormatContainer,
                                        TestData("three.sdf").c_str(), container.c_str()),
              3);
    CArray<CDiff42Rigid> contained;
    EXPECT_EQ(ReadMoleculesOfFile(container.c_str(), contained), 3);
    EXPECT_EQ(contained.GetSize(), 5);
    // Reading leaves the user's container where it is.
    EXPECT_TRUE(std::filesystem::exists(container));

    CArray<CDiff42Rigid> none;
    EXPECT_EQ(ReadMoleculesOfFile(TestData("missing.mol").c_str(), none), -1);
    EXPECT_EQ(none.GetSize(), 0);
}

}  // namespace
