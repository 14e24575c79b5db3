/*
 * Checks how a structure is filled with symmetry images of its sites, from boxes, spheres, lists
 * of parameters, code texts and connectivity rules. A test first lets Prepare build a 10 Å cubic
 * cell, then calls one of the adding methods and compares the returned count with the atoms found
 * in the list. Real atoms start at FirstRealAtom, behind the reserved ones, so the helpers count
 * and read from there. Calls within a test build on the atoms left by earlier ones, so the
 * expected counts depend on their order.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using Translations = std::set<std::tuple<int, int, int>>;

class FillTest : public testing::Test {
protected:
    // The default group code 100 is P 1, where a site has no images but its lattice translates;
    // tests that need more operators pass another code.
    void Prepare(std::initializer_list<CParm> sites, int groupCode = 100)
    {
        PrepareStructure(s, groupCode, 10.0f, 10.0f, 10.0f, 90.0f, sites);
    }
    // theConf is global and outlives the fixture, so a changed AutoCell would otherwise reach the
    // tests that run later.
    void TearDown() override { theConf.SetDefaults(); }
    // Translations of the created atoms of a site.
    Translations Of(int parm) const
    {
        // A set drops repeats and ignores order, so two atoms of one site that differ only in
        // operator or centring count once here. Tests that care about these use Created or the
        // returned count.
        Translations out;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const SymmetryCode& code = s.atoms.atoms[i].code;
            if (code.parmIndex == parm)
                out.emplace(code.translation[0], code.translation[1], code.translation[2]);
        }
        return out;
    }
    int Created() const { return int(s.atoms.atoms.GetSize()) - FirstRealAtom; }
    CStructure s;
};

TEST_F(FillTest, BorderSitesGetTheirBorderImagesOnceAndAFillTwiceAddsNone)
{
    // With limits a little outside 0 and 1, a coordinate of 0 appears at both ends and one of 0.5
    // once. That gives 2·2·2 = 8 corners, 1·2·1 = 2 images for the second site and one for the
    // third.
    Prepare({BuildSite(6, 0, 0.0f, 0.0f, 0.0f), BuildSite(8, 0, 0.5f, 0.0f, 0.5f), BuildSite(1, 0, 0.5f, 0.5f, 0.5f)});
    const float cell[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    EXPECT_EQ(s.FillStructure(1, cell, 1), 8 + 2 + 1);
    EXPECT_EQ(Of(0).size(), 8u);
    EXPECT_EQ(Of(1), (Translations{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(Of(2), (Translations{{0, 0, 0}}));
    // The eighth atom is the last image of the first site, translation (1, 1, 1), as atoms are
    // added site by site with rising translations.
    const CAtom& corner = s.atoms.atoms[FirstRealAtom + 7];
    EXPECT_EQ(corner.code.parmIndex, 0);
    EXPECT_FLOAT_EQ(corner.position[0], 10.0f);
    EXPECT_FLOAT_EQ(corner.position[2], 10.0f);
    EXPECT_EQ(corner.typeIndex, s.parms.sites[0].typeIndex);
    EXPECT_EQ(corner.designIndex, s.atomTypes.types[corner.typeIndex].designIndex);

    theConf.Build.AutoCell = 0;
    // The eleven codes exist already, so the same box yields nothing new and the total stays at
    // 11.
    EXPECT_EQ(s.FillStructure(1, cell, 1), 0);
    EXPECT_EQ(Created(), 11);
}

TEST_F(FillTest, ImagesStartAtTheLowerLimit)
{
    // Along a the images lie at 0.25 + n. The range from -1 to 0.3 takes -0.75 and 0.25, and the
    // lower one comes first in the list, at -0.75 · 10 = -7.5 Å.
    Prepare({BuildSite(6, 0, 0.25f, 0.5f, 0.5f)});
    const float box[6] = {-1.0f, 0.0f, 0.0f, 0.3f, 1.0f, 1.0f};
    EXPECT_EQ(s.FillStructure(1, box, 1), 2);
    EXPECT_EQ(Of(0), (Translations{{-1, 0, 0}, {0, 0, 0}}));
    EXPECT_FLOAT_EQ(s.atoms.atoms[FirstRealAtom].position[0], -7.5f);
}

TEST_F(FillTest, CartesianBoxAndSphereShell)
{
    Prepare({BuildSite(6, 0, 0.0f, 0.0f, 0.0f)});
    // Kind 2 reads its limits in Å: along x the range from -1 to 15 holds the atoms at 0 and 10
    // but not the one at 20.
    const float box[6] = {-1.0f, -1.0f, -1.0f, 15.0f, 1.0f, 1.0f};
    EXPECT_EQ(s.FillStructure(2, box, 1), 2);
    EXPECT_EQ(Of(0), (Translations{{0, 0, 0}, {1, 0, 0}}));

    // A shell from 5 to 10 Å around the origin leaves out the atom at its centre.
    const float shell[6] = {0.0f, 0.0f, 0.0f, 5.0f, 10.0f, 0.0f};
    // Six translates lie at exactly 10 Å, so the outer radius is inclusive. The one at (1, 0, 0)
    // was made by the box above, which leaves five new atoms and seven in all.
    EXPECT_EQ(s.FillStructure(4, shell, 1), 5);
    const Translations all = Of(0);
    EXPECT_EQ(all.size(), 7u);
    EXPECT_TRUE(all.count({-1, 0, 0}) && all.count({0, 0, -1}));
}

TEST_F(FillTest, ViewBoxTakesXAndYFromTheCentreAndZAsItIs)
{
    Prepare({BuildSite(6, 0, 0.5f, 0.5f, 0.5f)});
    MatSetIdentity(s.displayData.orientation);
    s.displayData.rotationCentre[0] = 5.0f;
    s.displayData.rotationCentre[1] = 5.0f;
    s.displayData.rotationCentre[2] = 5.0f;
    // The atoms sit at z = 5, 15 and so on. Read as an absolute range, -1 to 1 holds none of them,
    // although the centre itself is at z = 5.
    const float relativeZ[6] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(s.FillStructure(3, relativeZ, 1), 0);
    // Here x and y still run from 4 to 6 around the centre, while z from 4 to 16 takes the atoms
    // at 5 and 15.
    const float absoluteZ[6] = {-1.0f, -1.0f, 4.0f, 1.0f, 1.0f, 16.0f};
    EXPECT_EQ(s.FillStructure(3, absoluteZ, 1), 2);
    EXPECT_EQ(Of(0), (Translations{{0, 0, 0}, {0, 0, 1}}));
}

TEST_F(FillTest, WithoutACellEverySiteGivesOneAtomAtItsOwnCoordinates)
{
    Prepare({BuildSite(6, 0, 1.5f, 2.5f, 3.5f), BuildSite(8, 0, 20.0f, 0.0f, 0.0f)}, 200);
    // Without a valid cell there is no lattice to repeat and the inversion of group 200 is not
    // applied either, so the coordinates count as Å and are compared exactly.
    s.cellValid = 0;
    const float box[6] = {-100.0f, -100.0f, -100.0f, 100.0f, 100.0f, 100.0f};
    EXPECT_EQ(s.FillStructure(1, box, 1), 2);
    const CAtom& atom = s.atoms.atoms[FirstRealAtom];
    EXPECT_TRUE(atom.code.IsIdentity());
    EXPECT_EQ(atom.position[1], 2.5f);
    // The first site lies inside this box but has its atom already, and the second is outside at x
    // = 20, hence no new atom.
    const float near[6] = {0.0f, 0.0f, 0.0f, 5.0f, 5.0f, 5.0f};
    EXPECT_EQ(s.FillStructure(2, near, 1), 0);
}

TEST_F(FillTest, FilteredOperatorsAndSitesGiveNoAtoms)
{
    Prepare({BuildSite(6, 0, 0.1f, 0.2f, 0.3f), BuildSite(8, 0, 0.3f, 0.3f, 0.3f)}, 200);  // P -1
    ASSERT_EQ(s.symmetry.operatorCount, 2);
    // A filter entry of 1 switches the operator off. Operator 1 is the inversion, so only the
    // identity image of each site remains.
    s.symmetry.operatorFilter[1] = 1;
    const float cell[6] = {0.0f, 0.0f, 0.0f, 0.999f, 0.999f, 0.999f};
    EXPECT_EQ(s.FillStructure(1, cell, 1), 2);
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        EXPECT_EQ(s.atoms.atoms[i].code.Operator(), 0);
    // The inversion is back but site 1 is now excluded: the one new atom is the inverted image of
    // site 0 at (0.9, 0.8, 0.7). The atom of site 1 from the first fill stays in the list.
    s.symmetry.operatorFilter[1] = 0;
    s.parms.sites[1].filterExcluded = 1;
    EXPECT_EQ(s.FillStructure(1, cell, 1), 1);
    EXPECT_EQ(Of(1).size(), 1u);
}

TEST_F(FillTest, FilteredCentringGivesNoAtoms)
{
    // C 1 2 1: the site and its image under -x, y, -z, each also moved by (1/2, 1/2, 0).
    Prepare({BuildSite(6, 0, 0.1f, 0.2f, 0.3f)}, 500);
    ASSERT_EQ(s.symmetry.centringCount, 2);
    // Two operators times two centrings give four images in the cell. With the second centring off
    // two of them are made, and the later fill without the filter adds the other two.
    s.symmetry.centringFilter[1] = 1;
    const float cell[6] = {0.0f, 0.0f, 0.0f, 0.999f, 0.999f, 0.999f};
    EXPECT_EQ(s.FillStructure(1, cell, 1), 2);
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        EXPECT_EQ(s.atoms.atoms[i].code.Centring(), 0);
    s.symmetry.centringFilter[1] = 0;
    EXPECT_EQ(s.FillStructure(1, cell, 1), 2);
    EXPECT_EQ(Created(), 4);
}

TEST_F(FillTest, BadKindsRegionsAndBoxesBeyondTheCodesAreRefused)
{
    Prepare({BuildSite(6, 0, 0.0f, 0.0f, 0.0f)});
    // A code keeps its translations up to 127, so a box reaching 130 is refused as a whole with -1
    // instead of being cut at the limit; no atom is left behind.
    const float far[6] = {100.0f, 0.0f, 0.0f, 130.0f, 0.5f, 0.5f};
    EXPECT_EQ(s.FillStructure(0, far, 1), -1);
    EXPECT_EQ(s.FillStructure(5, far, 1), -1);
    EXPECT_EQ(s.FillStructure(1, nullptr, 1), -1);
    EXPECT_EQ(s.FillStructure(1, far, 1), -1);
    EXPECT_EQ(Created(), 0);
    // The last translation that still fits: the site at 0 gives x = 127, which is also the
    // inclusive upper limit.
    const float edge[6] = {126.5f, 0.0f, 0.0f, 127.0f, 0.5f, 0.5f};
    EXPECT_EQ(s.FillStructure(1, edge, 1), 1);
    EXPECT_EQ(s.atoms.atoms[FirstRealAtom].code.translation[0], 127);
}

TEST_F(FillTest, UserBreakStopsTheSitesButStillAddsTheCellEdges)
{
    Prepare({BuildSite(6, 0, 0.1f, 0.1f, 0.1f), BuildSite(8, 0, 0.2f, 0.2f, 0.2f), BuildSite(1, 0, 0.3f, 0.3f, 0.3f)});
    theConf.Build.AutoCell = 1;
    ScriptedProgress progress;
    // The break comes after the first site. Its one atom is kept and counted, the other two sites
    // give none, and the eight cell points and twelve edges are still made without entering the
    // returned count.
    progress.breakAfter = 1;
    const float cell[6] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(s.FillStructure(1, cell, 0), 1);
    EXPECT_EQ(Of(1).size() + Of(2).size(), 0u);
    EXPECT_EQ(s.atoms.CountCellPoints(), 8);
    EXPECT_EQ(s.bonds.CountCellEdges(), 12);
}

TEST_F(FillTest, FixedSpheresSkipHiddenAtomsAndPoints)
{
    Prepare({BuildSite(6, 0, 0.0f, 0.0f, 0.0f)});
    const int origin = PlaceAtom(s, MakeCode(0));
    const int hidden = PlaceAtom(s, MakeCode(0, 3));
    s.atoms.atoms[hidden].flags |= AtomHidden;
    // Index 0 is a reserved point and the second atom is hidden, so only the atom at the origin
    // serves as a centre. Its six neighbours at 10 Å join the two placed atoms, eight in all; a
    // hidden atom taken as centre would have added its own neighbours around x = 30.
    const int chosen[3] = {0, hidden, origin};
    EXPECT_EQ(s.FillFixedSpheres(3, chosen, 9.0f, 10.0f), 6);
    EXPECT_EQ(Created(), 8);
    // An empty selection is an error here, told apart from a search that finds nothing by -1.
    EXPECT_EQ(s.FillFixedSpheres(0, chosen, 0.0f, 1.0f), -1);
}

TEST_F(FillTest, AtomsFromParametersComposeEveryCodeOfTheRange)
{
    Prepare({BuildSite(6, 0, 0.1f, 0.2f, 0.3f), BuildSite(8, 0, 0.3f, 0.3f, 0.3f)}, 200);
    const int sites[2] = {0, 1};
    const int operators[2] = {0, 1};
    const int centrings[1] = {0};
    // Lower and upper translation for each axis in turn, both inclusive: two along a, one along b,
    // two along c. With two sites, two operators and one centring that is 2·2·1·4 = 16 codes.
    const int range[6] = {0, 1, 0, 0, -1, 0};
    EXPECT_EQ(s.AddAtomsFromParameters(0, 2, 1, sites, operators, centrings, range), 0);
    EXPECT_EQ(s.AddAtomsFromParameters(2, 2, 1, sites, operators, centrings, range), 16);
    EXPECT_EQ(s.AddAtomsFromParameters(2, 2, 1, sites, operators, centrings, range), 0);
    EXPECT_EQ(Of(1).count({1, 0, -1}), 1u);
    // One translation beyond 127 rejects the whole call, since even the new codes from 2 to 127
    // along a are not added. The result is 0 here, where FillStructure returns -1.
    const int beyond[6] = {0, 128, 0, 0, 0, 0};
    EXPECT_EQ(s.AddAtomsFromParameters(2, 2, 1, sites, operators, centrings, beyond), 0);
    const int badOperator[1] = {5};
    EXPECT_EQ(s.AddAtomsFromParameters(1, 1, 1, sites, badOperator, centrings, range), 0);
    EXPECT_EQ(Created(), 16);
}

// One text with the atoms it should add to a P -1 structure of two sites.
struct CodeTextCase {
    const char* text;
    int added;
    // Concerns the form of the codes, not whether their atoms exist: a text naming site 9 still
    // gives 1.
    int allValid;
};

class CodeTextTest : public FillTest, public testing::WithParamInterface<CodeTextCase> {};

TEST_P(CodeTextTest, AddsTheAtomsOfTheCodes)
{
    Prepare({BuildSite(6, 0, 0.1f, 0.2f, 0.3f), BuildSite(8, 0, 0.3f, 0.3f, 0.3f)}, 200);
    // A start value that is neither result shows a call that leaves the output unwritten.
    int allValid = -1;
    EXPECT_EQ(s.AddAtomFromCodeText(GetParam().text, &allValid), GetParam().added);
    EXPECT_EQ(allValid, GetParam().allValid);
    EXPECT_EQ(Created(), GetParam().added);
}

// A code is the site, three translation digits with 5 for zero, two operator digits and a centring
// digit, the last two counted from 1. In a range, sites and translations include the end, while
// operators and centrings stop before it. Thus 1555011-2555032 covers sites 1 and 2, operators 0
// and 1 and centring 0, four atoms, and a range whose ends share operator and centring is empty.
INSTANTIATE_TEST_SUITE_P(Texts, CodeTextTest,
                         testing::Values(CodeTextCase{"1555011 2555011", 2, 1},  // two sites
                                         CodeTextCase{"1555011-2565011", 0, 1},  // same operator and centring: nothing
                                         CodeTextCase{"1555011-2555032", 4, 1},  // operators 0, 1 of sites 1, 2
                                         CodeTextCase{"1455011-1555022", 2, 1},  // translations -1 and 0 along a
                                         CodeTextCase{"1555011;9555011/2655021", 2, 1},  // site 9 does not exist
                                         CodeTextCase{"999999, 1555011", 1, 0}, CodeTextCase{"abc-1555011", 0, 0},
                                         CodeTextCase{"1555661 1555010", 0,
                                                      0},  // operator 65 and centring -1 are no codes
                                         CodeTextCase{" ,; ", 0, 0}, CodeTextCase{"", 0, 0}));

TEST_F(FillTest, AllAtomsTakeTheRulesThenTheMissingSites)
{
    Prepare({BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f), BuildSite(17, -1.0f, 0.5f, 0.0f, 0.0f),
             BuildSite(8, 0, 0.2f, 0.2f, 0.2f)});
    CConn rotatable;
    rotatable.first = MakeCode(0);
    rotatable.second = MakeCode(1, -1);
    rotatable.flags[1] = ConnRotatable;
    s.conns.conns.Add(rotatable);
    // A rule whose ends are the same code brings its atom but no bond. Without it chlorine would
    // be present only at translation -1.
    CConn same;
    same.first = same.second = MakeCode(1);
    s.conns.conns.Add(same);

    // Atoms 0 (Na), 1 (Cl at -1), 1 (Cl), then site 2: four atoms and one bond.
    EXPECT_EQ(s.AddAllAtoms(), 5);
    ASSERT_EQ(Created(), 4);
    EXPECT_EQ(Of(1), (Translations{{-1, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(Of(2), (Translations{{0, 0, 0}}));
    const CBond& bond = s.bonds.bonds[FirstRealBond];
    EXPECT_EQ(bond.ruleIndex, 0);
    EXPECT_EQ(bond.atom1, FirstRealAtom);
    EXPECT_EQ(s.bondDesigns.bondDesigns[bond.designIndex].interiorColour, 255);
    // Atoms and bond are found in place, so a repeated call reports nothing added.
    EXPECT_EQ(s.AddAllAtoms(), 0);
}

}  // namespace
