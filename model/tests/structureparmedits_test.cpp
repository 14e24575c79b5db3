/*
 * Checks that edits to the parameter list, atom types, cell and space group reach the data that
 * depends on them. The fixture links sites, placed atoms, a connection rule and reported geometry
 * by site index, so a test can change one part and see whether the others follow. For list edits,
 * a test takes a copy from Edited, alters it and passes it to ApplyAtomParameters, which uses
 * previousIndex to match new entries with old ones and returns a level for the kind of change. A
 * separate parameterised test covers which cell parameters the symmetry leaves free.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Three sites of a P 1 cell (Na, Cl, O), one atom of each in the picture, a rule joining the
// first two sites and one reported distance, angle and torsion.
class ParmEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With a 10 by 10 by 10 cell the sites lie at (1, 1, 1), (3, 1, 1) and (3, 3, 1), which
        // makes the Na to Cl distance 2.
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.1f, 0.1f, 0.1f), BuildSite(17, -1.0f, 0.3f, 0.1f, 0.1f),
                          BuildSite(8, -2.0f, 0.3f, 0.3f, 0.1f)});
        // The indices of the placed atoms are kept, because the atom array starts with
        // FirstRealAtom entries of its own.
        for (int p = 0; p < 3; ++p)
            atom[p] = PlaceAtom(s, MakeCode(p));
        CConn rule;
        rule.first = MakeCode(0);
        // The second end lies one cell along a, so tests can see that renumbering a site leaves
        // its translation alone.
        rule.second = MakeCode(1, 1);
        s.conns.conns.Add(rule);
        CGeomDist distance;
        distance.codes[0] = MakeCode(0);
        distance.codes[1] = MakeCode(1);
        s.geomInfos.AddDistance(distance);
        CGeomTorsion torsion;
        torsion.codes[0] = MakeCode(0);
        torsion.codes[1] = MakeCode(1);
        torsion.codes[2] = MakeCode(0, 1);
        torsion.codes[3] = MakeCode(1, 1);
        s.geomInfos.AddTorsion(torsion);
        // Shares three atoms with the first torsion and ends on the oxygen, so deleting that site
        // must remove this torsion and spare the other.
        CGeomTorsion withOxygen = torsion;
        withOxygen.codes[3] = MakeCode(2);
        s.geomInfos.AddTorsion(withOxygen);
    }
    // The structure's list as an editor hands it back: previous indices set, no displacements.
    void Edited(CArray<CParm>& out, CArray<CTherm>& therms) const
    {
        out.SetSize(s.parms.sites.GetSize());
        therms.SetSize(s.parms.sites.GetSize());
        for (INT_PTR i = 0; i < out.GetSize(); ++i) {
            out[i] = s.parms.sites[i];
            // ApplyAtomParameters finds an entry's old place through this index. In the
            // structure's own list it is -1, so an editor has to set it before handing the list
            // back.
            out[i].previousIndex = int(i);
            // -999 marks a displacement value as not given.
            std::fill_n(therms[i].values, 6, -999.0f);
        }
    }
    CStructure s;
    int atom[3] = {};
};

TEST_F(ParmEditTest, AnUnchangedListIsLevelZeroAndStillRebuilt)
{
    CArray<CParm> edited;
    CArray<CTherm> therms;
    Edited(edited, therms);
    // Emptying the generated sites shows that level 0 does not skip the rebuild: three must be
    // back afterwards, one per site in P 1. The powder R factor is likewise put back to -999, its
    // unset value.
    s.atomSites.sites.RemoveAll();
    s.powder.rFactor = 12.0f;
    EXPECT_EQ(s.ApplyAtomParameters(edited, therms), 0);
    EXPECT_EQ(s.atomSites.sites.GetSize(), 3);
    EXPECT_EQ(s.powder.rFactor, -999.0f);
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        EXPECT_EQ(s.parms.sites[i].previousIndex, -1);
}

// One edit of a single site and the level it must return. The edit is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct LevelCase {
    const char* what;
    void (*edit)(CParm&);
    int level;
};

class ParmEditLevelTest : public ParmEditTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ParmEditLevelTest, TheChangeDecidesTheLevel)
{
    CArray<CParm> edited;
    CArray<CTherm> therms;
    Edited(edited, therms);
    GetParam().edit(edited[1]);
    EXPECT_EQ(s.ApplyAtomParameters(edited, therms), GetParam().level) << GetParam().what;
}

// Position, charge and occupancy give 3, a label or an isotropic displacement gives 1. Reordering,
// tested separately below, gives 2.
INSTANTIATE_TEST_SUITE_P(Changes, ParmEditLevelTest,
                         testing::Values(LevelCase{"label", [](CParm& p) { std::strcpy(p.label, "Cl9"); }, 1},
                                         LevelCase{"x", [](CParm& p) { p.xyz[0] = 0.35f; }, 3},
                                         LevelCase{"charge", [](CParm& p) { p.charge = -2.0f; }, 3},
                                         LevelCase{"occupancy", [](CParm& p) { p.occupancy = 0.5f; }, 3},
                                         LevelCase{"isotropic displacement",
                                                   [](CParm& p) { p.isoDisplacement = 0.02f; }, 1}));

TEST_F(ParmEditTest, SwappingSitesCarriesAtomsRulesAndGeometryAlong)
{
    CArray<CParm> edited;
    CArray<CTherm> therms;
    Edited(edited, therms);
    const CParm first = edited[0];
    // The entries move together with their previousIndex, so the new list reads 1, 0. That tells
    // the structure that old site 0 is now site 1 and the reverse, and each stored code is
    // renumbered accordingly.
    edited[0] = edited[1];
    edited[1] = first;
    EXPECT_EQ(s.ApplyAtomParameters(edited, therms), 2);
    EXPECT_EQ(s.parms.sites[0].element, 17);
    EXPECT_EQ(s.atoms.atoms[atom[0]].code.parmIndex, 1);
    EXPECT_EQ(s.atoms.atoms[atom[1]].code.parmIndex, 0);
    EXPECT_EQ(s.conns.conns[0].first.parmIndex, 1);
    EXPECT_EQ(s.conns.conns[0].second.parmIndex, 0);
    EXPECT_EQ(s.conns.conns[0].second.translation[0], 1);
    EXPECT_EQ(s.geomInfos.distances[0].codes[0].parmIndex, 1);
    // Both ends were renumbered together, so the distance is still the one between the same two
    // atoms.
    EXPECT_NEAR(s.geomInfos.distances[0].distance, 2.0f, 1e-4f);
    // The atoms stay where they were.
    EXPECT_NEAR(s.atoms.atoms[atom[0]].position[0], 1.0f, 1e-5f);
}

TEST_F(ParmEditTest, DeletingASiteRemovesItsAtomsRulesAndGeometryOnly)
{
    const int oxygen = 2;
    // Takes a count and an array of site indices and returns 1 when it has deleted. Removing the
    // last site renumbers nothing, so the rule and the first torsion must come through with their
    // codes unchanged.
    EXPECT_EQ(s.DeleteParameterAtoms(1, &oxygen), 1);
    EXPECT_EQ(s.parms.sites.GetSize(), 2);
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 2);
    EXPECT_EQ(s.conns.conns.GetSize(), 1);
    ASSERT_EQ(s.geomInfos.torsions.GetSize(), 1);
    EXPECT_EQ(s.geomInfos.torsions[0].codes[3].parmIndex, 1);

    const int sodium = 0;
    // Sodium is an end of the rule and of the distance and occurs in the remaining torsion, so
    // these go with it. Chlorine moves from index 1 to 0, and the code of its atom must follow.
    s.DeleteParameterAtoms(1, &sodium);
    EXPECT_EQ(s.conns.conns.GetSize(), 0);
    EXPECT_EQ(s.geomInfos.distances.GetSize(), 0);
    EXPECT_EQ(s.geomInfos.torsions.GetSize(), 0);
    ASSERT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 1);
    EXPECT_EQ(s.atoms.atoms[FirstRealAtom].code.parmIndex, 0);
    EXPECT_EQ(s.parms.sites[0].element, 17);
}

TEST_F(ParmEditTest, DeletingKeepsEachSitesDisplacementWithIt)
{
    CTherm therm;
    // The displacement names its site by index, so once site 0 is gone it has to say 0 instead of
    // 1. Its standard deviations must survive the move too.
    therm.siteIndex = 1;
    std::fill_n(therm.values, 6, 0.01f);
    std::fill_n(therm.esds, 6, 0.001f);
    s.parms.therms.Add(therm);
    const int sodium = 0;
    s.DeleteParameterAtoms(1, &sodium);
    ASSERT_EQ(s.parms.therms.GetSize(), 1);
    EXPECT_EQ(s.parms.therms[0].siteIndex, 0);
    EXPECT_EQ(s.parms.therms[0].esds[5], 0.001f);
}

TEST_F(ParmEditTest, EmptyListDeletesNothing)
{
    CStructure empty;
    const int none = 0;
    // An index is passed although the list has no entry for it; the empty list has to return 0
    // before the index is used.
    EXPECT_EQ(empty.DeleteParameterAtoms(1, &none), 0);
}

TEST_F(ParmEditTest, APreviousIndexOutsideTheListChangesNothing)
{
    CArray<CParm> edited;
    CArray<CTherm> therms;
    Edited(edited, therms);
    // Three sites allow indices 0 to 2, so 3 is just past the end. The valid change to site 0
    // shows that the whole list is checked before anything is copied: the exception must leave 0.1
    // in place.
    edited[2].previousIndex = 3;
    edited[0].xyz[0] = 0.5f;
    EXPECT_THROW(s.ApplyAtomParameters(edited, therms), CInvalidArgException);
    EXPECT_EQ(s.parms.sites[0].xyz[0], 0.1f);
    EXPECT_EQ(s.parms.sites[0].previousIndex, -1);
}

TEST_F(ParmEditTest, AddedSiteIsAppendedAndGenerated)
{
    const float position[3] = {0.5f, 0.5f, 0.5f};
    // Returns the index of the new site, 3 after the existing 0 to 2. The label is cut to seven
    // characters.
    EXPECT_EQ(s.AddParameterAtom("Longlabel", "Created", position), 3);
    EXPECT_STREQ(s.parms.sites[3].label, "Longlab");
    EXPECT_EQ(s.parms.sites[3].description, "Created");
    EXPECT_EQ(s.atomSites.sites.GetSize(), 4);
    // The generated sites grow to four, but the picture keeps its three atoms: adding a site does
    // not place one.
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom + 3);
}

TEST_F(ParmEditTest, NewTypesBringTheirDesignsAndSiteIndices)
{
    CArray<CAtomType> types;
    CArray<CAtomDesign> designs;
    CArray<CParm> sites;
    types.Copy(s.atomTypes.types);
    // The designs run parallel to the types, one for each. They are appended to the structure's
    // designs, so type 0 must point to the old count, and the oxygen atom, now of type 0, must
    // take over both indices.
    designs.SetSize(types.GetSize());
    designs[0].interiorColour = 0x123456;
    sites.Copy(s.parms.sites);
    sites[2].typeIndex = 0;
    const INT_PTR designsBefore = s.atomDesigns.atomDesigns.GetSize();
    EXPECT_EQ(s.ApplyAtomTypes(types, designs, sites, TRUE), 1);
    EXPECT_EQ(s.atomDesigns.atomDesigns.GetSize(), designsBefore + types.GetSize());
    EXPECT_EQ(s.atomTypes.types[0].designIndex, designsBefore);
    EXPECT_EQ(s.parms.sites[2].typeIndex, 0);
    EXPECT_EQ(s.atoms.atoms[atom[2]].typeIndex, 0);
    EXPECT_EQ(s.atoms.atoms[atom[2]].designIndex, designsBefore);
}

TEST_F(ParmEditTest, CellChangeMovesAtomsAndStoresTheVolume)
{
    // This first call supplies the density for the original volume of 1000, against which the
    // later one is measured.
    s.UpdateAfterCellChange();
    const float density = s.crystalData.calculatedDensity;
    ASSERT_GT(density, 0);
    s.cell.SetParameters(20.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f);
    EXPECT_EQ(s.UpdateAfterCellChange(), 1);
    // Doubling a doubles the volume to 2000 and halves the density. Crystal coordinates stay fixed
    // while Cartesian ones follow the cell: 0.3 * 20 puts the chlorine at x = 6, and the distance
    // becomes 0.2 * 20 = 4.
    EXPECT_NEAR(s.crystalData.volume, 2000.0f, 0.01f);
    EXPECT_NEAR(s.crystalData.calculatedDensity, density / 2, 1e-4f * density);
    EXPECT_NEAR(s.atoms.atoms[atom[1]].position[0], 6.0f, 1e-4f);
    EXPECT_NEAR(s.geomInfos.distances[0].distance, 4.0f, 1e-4f);
}

TEST_F(ParmEditTest, SpaceGroupChangeEmptiesPictureAndSelection)
{
    // The selection refers to atoms by index, so it has to be emptied together with the picture;
    // an entry left behind would name an atom that is gone.
    s.selection.AddTail(new CObjectInfo(ObjectAtom, atom[0]));
    s.crystalData.volume = 1000.0f;
    s.UpdateCrystalData();
    const float density = s.crystalData.calculatedDensity;
    ASSERT_GT(density, 0);
    s.symmetry.SetCode(200);
    s.symmetry.SetSpaceGroup();
    EXPECT_EQ(s.UpdateAfterSpaceGroupChange(), 1);
    // Every site's multiplicity is now the group's two, and so is the density's factor.
    EXPECT_NEAR(s.crystalData.calculatedDensity, 2 * density, 1e-4f * density);
    EXPECT_TRUE(s.selection.IsEmpty());
    EXPECT_EQ(s.atoms.atoms.GetSize(), FirstRealAtom);
    // Three sites under the group's two operations give six generated sites, although no atom is
    // drawn.
    EXPECT_EQ(s.atomSites.sites.GetSize(), 6);
}

// The mask has one bit per cell parameter: 1, 2 and 4 for a, b and c, then 8, 16 and 32 for alpha,
// beta and gamma. A set bit means that the parameter may be varied on its own.
struct FreeCase {
    int number;
    int uniqueAxis;
    int lattice;
    float alpha, gamma;
    int mask;
};

class FreeCellTest : public testing::TestWithParam<FreeCase> {};

TEST_P(FreeCellTest, TheCrystalSystemFixesTheRest)
{
    CStructure s;
    // The symmetry fields are written directly, so a case can leave uniqueAxis at 0, which the
    // angles must then settle.
    s.symmetry.number = GetParam().number;
    s.symmetry.uniqueAxis = GetParam().uniqueAxis;
    s.symmetry.latticeType = GetParam().lattice;
    s.cell.SetParameters(5.0f, 6.0f, 7.0f, GetParam().alpha, 100.0f, GetParam().gamma);
    EXPECT_EQ(s.GetFreeCellParameters(), GetParam().mask);
}

// Group 14 shows the fallback: with no unique axis given, alpha = 95 frees alpha (7 + 8 = 15),
// gamma = 95 frees gamma (7 + 32 = 39), and two right angles leave beta (7 + 16 = 23). Group 166
// gives a and alpha (1 + 8 = 9) on rhombohedral axes but a and c (1 + 4 = 5) on hexagonal ones.
INSTANTIATE_TEST_SUITE_P(Systems, FreeCellTest,
                         testing::Values(FreeCase{1, 0, 1, 80, 70, 63}, FreeCase{14, 1, 1, 90, 90, 15},
                                         FreeCase{14, 2, 1, 90, 90, 23}, FreeCase{14, 3, 1, 90, 90, 39},
                                         FreeCase{14, 0, 1, 90, 90, 23}, FreeCase{14, 0, 1, 95, 90, 15},
                                         FreeCase{14, 0, 1, 90, 95, 39}, FreeCase{62, 0, 1, 90, 90, 7},
                                         FreeCase{166, 0, 1, 90, 90, 9}, FreeCase{166, 0, 7, 90, 120, 5},
                                         FreeCase{150, 0, 1, 90, 120, 5}, FreeCase{123, 0, 1, 90, 90, 5},
                                         FreeCase{194, 0, 1, 90, 120, 5}, FreeCase{225, 0, 2, 90, 90, 1}));

}  // namespace
