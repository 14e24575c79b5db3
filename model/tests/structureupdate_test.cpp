/*
 * Checks what a CStructure derives from its master data: picture atoms and bonds, the rules bonds
 * are bound to, build settings, geometry tables, and the full rebuild by UpdateFromParameters. The
 * picture tests begin with markers and axes already in the arrays, so the totals they expect
 * exceed what a test adds. The geometry tests measure between sites named by codes, mostly without
 * a cell. An undefined number is -999 and a missing index is -1.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Starts from a picture reset by DestroyPicture, so markers fill atom indices 0 to 3 and cell axes
// fill bond indices 0 to 2. What the helpers add comes on top of these.
class PictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        s.symmetry.SetCode(1400);
        s.cell.SetParameters(5.0f, 6.0f, 7.0f, 90.0f, 90.0f, 90.0f);
        ASSERT_TRUE(s.cell.ComputeMetrics());
        // Tests use codes up to site 5, so six sites are needed.
        for (int i = 0; i < 6; ++i)
            s.parms.sites.Add(CarbonSite("C", 0.1f * float(i), 0.2f, 0.3f));
        s.DestroyPicture();
    }
    // theConf is shared by the whole test program, so settings changed by one test would otherwise
    // reach the next.
    void TearDown() override { theConf.SetDefaults(); }

    // Builds an atom from site, x translation and operator and returns its index. The check is an
    // EXPECT because a fatal ASSERT can't be used in a function that returns a value.
    int AddAtom(int site, int tx = 0, int op = 0)
    {
        CAtom atom;
        EXPECT_TRUE(s.InitAtomFromCode(atom, MakeCode(site, tx, 0, 0, op)));
        return s.atoms.AddAtom(atom);
    }
    int Connect(int a, int b)
    {
        CBond bond(std::min(a, b), std::max(a, b));
        return s.bonds.InsertBond(bond, s.atoms);
    }
    CStructure s;
};

// Fills the picture lists, then checks that one call empties them and rebuilds four markers and
// three axes. The rotation centre returns to 0, while the orientation keeps its turn.
TEST_F(PictureTest, DestroyPictureLeavesTheMarkersAndAxes)
{
    const int a = AddAtom(0);
    const int b = AddAtom(1);
    Connect(a, b);
    s.atomLabels.labels.Add(CLabel());
    s.bondLabels.labels.Add(CLabel());
    s.polyhedra.polyhedra.Add(CPolyhedron());
    s.atoms.faceCentres.Add(CAtom());
    s.displayData.rotationCentre[0] = 3.0f;
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    const float turned = s.displayData.orientation[5];

    EXPECT_EQ(s.DestroyPicture(), 1);
    ASSERT_EQ(s.atoms.atoms.GetSize(), 4);
    ASSERT_EQ(s.bonds.bonds.GetSize(), 3);
    EXPECT_EQ(s.atoms.faceCentres.GetSize(), 0);
    EXPECT_EQ(s.atomLabels.labels.GetSize(), 0);
    EXPECT_EQ(s.bondLabels.labels.GetSize(), 0);
    EXPECT_EQ(s.polyhedra.polyhedra.GetSize(), 0);
    EXPECT_EQ(s.displayData.rotationCentre[0], 0.0f);
    EXPECT_EQ(s.displayData.orientation[5], turned);

    const float corners[4][3] = {{0, 0, 0}, {5, 0, 0}, {0, 6, 0}, {0, 0, 7}};
    for (int i = 0; i < 4; ++i) {
        const CAtom& marker = s.atoms.atoms[i];
        EXPECT_EQ(marker.kind, AtomKindMarker);
        // A marker comes from no site, so its code carries -1 where an ordinary atom has a site
        // index.
        EXPECT_EQ(marker.code.parmIndex, -1);
        EXPECT_EQ(marker.code.opCentring, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(marker.position[k], corners[i][k], 1e-5f);
        const CAtomDesign& design = s.atomDesigns.atomDesigns[marker.designIndex];
        EXPECT_EQ(design.style, 0);
        EXPECT_FLOAT_EQ(design.ballRadius, 0.01f);
    }
    EXPECT_EQ(s.atoms.atoms[0].bondCount, 3);
    for (int i = 0; i < 3; ++i) {
        const CBond& axis = s.bonds.bonds[i];
        EXPECT_EQ(axis.atom1, 0);
        EXPECT_EQ(axis.atom2, i + 1);
        EXPECT_EQ(axis.kind, BondKindAxis);
        EXPECT_EQ(axis.ruleIndex, -1);
        EXPECT_TRUE(s.bondDesigns.bondDesigns[axis.designIndex].IsEqual(theResources.StandardBondDesign));
    }
    // Designs are found, not added again.
    const INT_PTR designs = s.atomDesigns.atomDesigns.GetSize() + s.bondDesigns.bondDesigns.GetSize();
    s.DestroyPicture();
    EXPECT_EQ(s.atomDesigns.atomDesigns.GetSize() + s.bondDesigns.bondDesigns.GetSize(), designs);
}

// One row for UpdateAfterChange. An expected -4 is the starting value, so it means the centre was
// left alone.
struct CentringCase {
    const char* name;
    int mode;
    int autoCenter;
    int withCell;
    float expectedX;  // rotation centre x after the update
};

class CentringTest : public PictureTest, public testing::WithParamInterface<CentringCase> {};

// Atoms at x = 1 and 3 and a cell corner at 8 tell the averages apart: the atoms alone give (1 +
// 3) / 2 = 2, with the corner (1 + 3 + 8) / 3 = 4. Mode 0 keeps the centre even with AutoCenter
// on, mode 1 follows AutoCenter, and mode 2 recentres with it off.
TEST_P(CentringTest, RecentresByModeAndSettings)
{
    const CentringCase& c = GetParam();
    theConf.Build.AutoCenter = c.autoCenter;
    theConf.Build.RotCenterWithCell = c.withCell;
    s.atoms.atoms[AddAtom(0)].position[0] = 1.0f;
    s.atoms.atoms[AddAtom(1)].position[0] = 3.0f;
    CAtom corner;
    corner.kind = AtomKindCellPoint;
    corner.position[0] = 8.0f;
    corner.position[1] = corner.position[2] = 0.0f;
    s.atoms.atoms.Add(corner);
    s.displayData.rotationCentre[0] = -4.0f;
    // Without a turn, view and model positions would coincide, and the check below could not tell
    // which centre was used.
    MatRotationAboutAxis(2, s.displayData.orientation, 90.0f);

    EXPECT_EQ(s.UpdateAfterChange(c.mode), 7);
    EXPECT_NEAR(s.displayData.rotationCentre[0], c.expectedX, 1e-5f);
    // View positions follow the new centre: a point at the centre stays there.
    const float* m = s.displayData.orientation;
    const float* centre = s.displayData.rotationCentre;
    for (int k = 0; k < 3; ++k) {
        // A point p is seen at centre + R (p - centre). Atom 0 is the marker at the origin, so
        // centre - R centre remains; the terms of row k lie four elements apart in m.
        const float expected = centre[k] - (m[k] * centre[0] + m[4 + k] * centre[1] + m[8 + k] * centre[2]);
        EXPECT_NEAR(s.atoms.atoms[0].viewPosition[k], expected, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CentringTest,
                         testing::Values(CentringCase{"ModeZeroKeeps", 0, 1, 0, -4.0f},
                                         CentringCase{"ModeOneWithoutAutoCenterKeeps", 1, 0, 0, -4.0f},
                                         CentringCase{"ModeOneWithAutoCenter", 1, 1, 0, 2.0f},
                                         CentringCase{"ModeTwoAlways", 2, 0, 0, 2.0f},
                                         CentringCase{"ModeTwoWithCellCorners", 2, 0, 1, 4.0f}),
                         [](const auto& info) { return info.param.name; });

// The one atom added is hidden, so mode 2 finds nothing to average. The markers don't stand in for
// it: their mean y would be 6 / 4 = 1.5.
TEST_F(PictureTest, RecentringWithoutAnAtomKeepsTheCentre)
{
    s.atoms.atoms[AddAtom(0)].flags |= AtomHidden;
    s.displayData.rotationCentre[1] = 2.5f;
    s.UpdateAfterChange(2);
    EXPECT_EQ(s.displayData.rotationCentre[1], 2.5f);
}

// An update rebinds bonds once a rule is rotatable; with a plain rule alone, design and rule index
// stay as they were.
TEST_F(PictureTest, UpdateAfterChangeMarksBondsOnlyWhenARuleIsRotatable)
{
    const int a = AddAtom(0), b = AddAtom(1);
    const int bond = Connect(a, b);
    s.bonds.bonds[bond].designIndex = 7;
    CConn rule;
    // Names the sites in reverse order and with a translation the bond lacks, and must still
    // match.
    rule.first = MakeCode(1);
    rule.second = MakeCode(0, 1);
    s.conns.conns.Add(rule);
    s.UpdateAfterChange(0);
    EXPECT_EQ(s.bonds.bonds[bond].designIndex, 7);
    EXPECT_EQ(s.bonds.bonds[bond].ruleIndex, -1);

    s.conns.conns[0].flags[1] = ConnRotatable;
    s.UpdateAfterChange(0);
    EXPECT_EQ(s.bonds.bonds[bond].ruleIndex, 0);
    const CBondDesign& design = s.bondDesigns.bondDesigns[s.bonds.bonds[bond].designIndex];
    EXPECT_EQ(design.interiorColour, 255);
}

// Both rules cover sites 2 and 5, and the later one wins: the bond gets index 1 and, as that rule
// isn't rotatable, the standard design. Site order, translations and operators play no part in the
// match.
TEST_F(PictureTest, MarkRotatableBondsBindsToTheLastRuleOfTheSites)
{
    const int a = AddAtom(2), b = AddAtom(5, 1, 3), c = AddAtom(3);
    const int ab = Connect(a, b), bc = Connect(b, c), axisCount = 3;
    CConn rotatable;
    rotatable.first = MakeCode(2, 0, 0, 0, 1);
    rotatable.second = MakeCode(5);
    rotatable.flags[1] = ConnRotatable;
    CConn plain;
    plain.first = MakeCode(5, -1);
    plain.second = MakeCode(2);
    s.conns.conns.Add(rotatable);
    s.conns.conns.Add(plain);
    s.bonds.bonds[Connect(a, c)].flags = BondHidden;

    EXPECT_EQ(s.MarkRotatableBonds(), 1);
    EXPECT_EQ(s.bonds.bonds[ab].ruleIndex, 1);
    EXPECT_EQ(s.bonds.bonds[bc].ruleIndex, -1);
    const CBondDesign& design = s.bondDesigns.bondDesigns[s.bonds.bonds[ab].designIndex];
    EXPECT_TRUE(design.IsEqual(theResources.StandardBondDesign));
    for (int i = 0; i < axisCount; ++i)
        EXPECT_EQ(s.bonds.bonds[i].ruleIndex, -1);

    // The stored index 1 would now point past the end of the list; marking again moves the bond to
    // rule 0 and its rotatable design.
    s.conns.conns.RemoveAt(1);
    EXPECT_EQ(s.MarkRotatableBonds(), 1);
    EXPECT_EQ(s.bonds.bonds[ab].ruleIndex, 0);
    EXPECT_EQ(s.bondDesigns.bondDesigns[s.bonds.bonds[ab].designIndex].interiorColour, 255);
}

// Gets the rule behind a bond and makes it rotatable. Sites 5 and 2 have a rule, which is flagged;
// sites 2 and 4 have none, so one is appended with the full codes of the bond's atoms.
TEST_F(PictureTest, FindConnRuleForBondFindsOrAppendsAndMarksTheRule)
{
    const int a = AddAtom(5, 1, 2), b = AddAtom(2), c = AddAtom(4, -1);
    const int ab = Connect(a, b), bc = Connect(b, c);
    CConn rule;
    rule.first = MakeCode(2, 3);
    rule.second = MakeCode(5);
    s.conns.conns.Add(rule);

    EXPECT_EQ(s.FindConnRuleForBond(ab), 0);
    EXPECT_TRUE(s.conns.conns[0].IsRotatable());
    EXPECT_EQ(s.bonds.bonds[ab].ruleIndex, 0);

    EXPECT_EQ(s.FindConnRuleForBond(bc), 1);
    ASSERT_EQ(s.conns.conns.GetSize(), 2);
    const CConn& added = s.conns.conns[1];
    EXPECT_EQ(added.first, s.atoms.atoms[s.bonds.bonds[bc].atom1].code);
    EXPECT_EQ(added.second, s.atoms.atoms[s.bonds.bonds[bc].atom2].code);
    EXPECT_EQ(added.value, -999.0f);
    EXPECT_EQ(added.flags[1], ConnRotatable);
    EXPECT_EQ(added.flags[0] | added.flags[2] | added.flags[3], 0);

    // Axes, hidden bonds and indices outside the array are refused with -1, and the final count
    // shows that a refusal appends no rule.
    EXPECT_EQ(s.FindConnRuleForBond(0), -1);  // a cell axis
    s.bonds.bonds[ab].flags = BondHidden;
    EXPECT_EQ(s.FindConnRuleForBond(ab), -1);
    EXPECT_EQ(s.FindConnRuleForBond(99), -1);
    EXPECT_EQ(s.FindConnRuleForBond(-1), -1);
    EXPECT_EQ(s.conns.conns.GetSize(), 2);
}

// The result points into the bond array, or is null when the atoms share no bond, so it may dangle
// once another bond is inserted.
TEST_F(PictureTest, FindBondInEitherOrderHiddenIncluded)
{
    const int a = AddAtom(0), b = AddAtom(1), c = AddAtom(2);
    const int ab = Connect(a, b);
    s.bonds.bonds[ab].flags = BondHidden;
    EXPECT_EQ(s.FindBond(b, a), &s.bonds.bonds[ab]);
    EXPECT_EQ(s.FindBond(a, b), &s.bonds.bonds[ab]);
    EXPECT_EQ(s.FindBond(a, c), nullptr);
    EXPECT_EQ(s.FindBond(2, 0), &s.bonds.bonds[1]);
}

// In the chain a-b-c-d, removing b hides it and its two bonds. Atoms a and c have lost a
// neighbour, so their shells no longer count as complete; d keeps its flag. The atom stays in the
// array, which keeps the other indices valid.
TEST_F(PictureTest, DestroyAtomHidesItsBondsAndOpensItsNeighboursShells)
{
    const int a = AddAtom(0), b = AddAtom(1), c = AddAtom(2), d = AddAtom(3);
    const int ab = Connect(a, b), bc = Connect(b, c), cd = Connect(c, d);
    for (const int i : {a, b, c, d})
        s.atoms.atoms[i].flags |= AtomShellComplete;
    s.atoms.atoms[b].labelIndex = 0;

    EXPECT_EQ(s.DestroyAtom(b), 1);
    EXPECT_TRUE(s.atoms.atoms[b].IsHidden());
    EXPECT_EQ(s.atoms.atoms[b].labelIndex, -1);
    EXPECT_TRUE(s.bonds.bonds[ab].IsHidden());
    EXPECT_TRUE(s.bonds.bonds[bc].IsHidden());
    EXPECT_FALSE(s.bonds.bonds[cd].IsHidden());
    EXPECT_FALSE(s.atoms.atoms[a].flags & AtomShellComplete);
    EXPECT_FALSE(s.atoms.atoms[c].flags & AtomShellComplete);
    EXPECT_TRUE(s.atoms.atoms[d].flags & AtomShellComplete);

    // Set again to show that a second call on the hidden atom leaves its neighbours alone.
    s.atoms.atoms[a].flags |= AtomShellComplete;
    EXPECT_EQ(s.DestroyAtom(b), 0);
    EXPECT_TRUE(s.atoms.atoms[a].flags & AtomShellComplete);
}

// The flag is recomputed, not just added: it needs a visible atom and a site with a valid
// ellipsoid. Stale flags on c and on a marker are cleared.
TEST_F(PictureTest, EllipsoidFlagsFollowVisibleAtomsOfSitesWithEllipsoids)
{
    s.parms.sites[0].ellipsoidValid = 1;
    s.parms.sites[1].ellipsoidValid = 0;
    const int a = AddAtom(0), b = AddAtom(0, 1), c = AddAtom(1);
    s.atoms.atoms[b].flags |= AtomHidden;
    s.atoms.atoms[c].flags |= AtomHasEllipsoid;
    s.atoms.atoms[0].flags |= AtomHasEllipsoid;
    EXPECT_EQ(s.UpdateAtomEllipsoidFlags(), 7);
    EXPECT_TRUE(s.atoms.atoms[a].flags & AtomHasEllipsoid);
    EXPECT_FALSE(s.atoms.atoms[b].flags & AtomHasEllipsoid);
    EXPECT_FALSE(s.atoms.atoms[c].flags & AtomHasEllipsoid);
    EXPECT_FALSE(s.atoms.atoms[0].flags & AtomHasEllipsoid);
}

// Settings are copied from theConf, partly under other names: MolCycles becomes maxRecursionDepth,
// MolBoundMask cageMask and MolBoundaries cages. The type lists are emptied and the bond search
// extent is zeroed instead.
TEST_F(PictureTest, ResetBuildSettingsTakesTheStoreAndFreesTheTypeLists)
{
    theConf.Build.FillEpsilon = 0.02f;
    theConf.Build.MolCycles = 64;
    theConf.Build.MolBoundMask = 5;
    theConf.Build.MolBoundaries[16] = 7.5f;
    theConf.Build.FillAreaZ[1] = 3.0f;
    s.build.centralTypes.Add(1);
    s.build.ligandTypes.Add(2);
    s.build.bondSearchExtents[2] = 4.0f;
    EXPECT_EQ(s.ResetBuildSettings(), 1);
    EXPECT_EQ(s.ResetBuildSettings(), 1);
    EXPECT_EQ(s.build.fillEpsilon, 0.02f);
    EXPECT_EQ(s.build.maxRecursionDepth, 64);
    EXPECT_EQ(s.build.cageMask, 5);
    EXPECT_EQ(s.build.cages[16], 7.5f);
    EXPECT_EQ(s.build.cages[0], theConf.Build.MolBoundaries[0]);
    EXPECT_EQ(s.build.fillAreaZ[1], 3.0f);
    EXPECT_EQ(s.build.centralTypes.GetSize(), 0);
    EXPECT_EQ(s.build.ligandTypes.GetSize(), 0);
    EXPECT_EQ(s.build.bondSearchExtents[2], 0.0f);
}

}  // namespace

namespace {

// Sites given in Angstrom: without a cell, codes name them as they stand.
class GeometryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Sites 0 to 3 form a chain with right angles at sites 1 and 2. Site 4 has an undefined x,
        // which the calculations must refuse.
        const float points[5][3] = {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {-999, 0, 0}};
        for (const auto& p : points)
            s.parms.sites.Add(CarbonSite("C", p[0], p[1], p[2]));
        s.cellValid = 0;
    }
    CStructure s;
};

// Sites 0 and 2 lie one unit from the origin on y and x, so they are sqrt(1 + 1) apart. Seen from
// site 1 to 2, the turn from y to z is a clockwise quarter, hence +90.
TEST_F(GeometryTest, DistanceAngleAndTorsionOfKnownPoints)
{
    float value = 0, esd = 0;
    ASSERT_TRUE(s.CalcDistance(MakeCode(0), MakeCode(2), value, esd));
    EXPECT_NEAR(value, std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(esd, -999.0f);
    ASSERT_TRUE(s.CalcAngle(MakeCode(0), MakeCode(1), MakeCode(2), value, esd));
    EXPECT_NEAR(value, 90.0f, 1e-4f);
    EXPECT_EQ(esd, -999.0f);
    ASSERT_TRUE(s.CalcTorsion(MakeCode(0), MakeCode(1), MakeCode(2), MakeCode(3), value, esd));
    EXPECT_NEAR(value, 90.0f, 1e-4f);
    // Unlike distance and angle, a torsion without known uncertainties reports 0 here, not -999.
    EXPECT_NEAR(esd, 0.0f, 1e-6f);

    // A failed calculation must leave both outputs at these values.
    value = esd = 5.0f;
    EXPECT_FALSE(s.CalcDistance(MakeCode(0), MakeCode(4), value, esd));
    EXPECT_FALSE(s.CalcAngle(MakeCode(0), MakeCode(4), MakeCode(1), value, esd));
    EXPECT_FALSE(s.CalcTorsion(MakeCode(0), MakeCode(1), MakeCode(2), MakeCode(4), value, esd));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(esd, 5.0f);
}

TEST_F(GeometryTest, DistanceUncertaintyFromTheCellAndTheSites)
{
    s.symmetry.SetCode(22100);
    s.cell.SetParameters(4.0f, 4.0f, 4.0f, 90, 90, 90);
    ASSERT_TRUE(s.cell.ComputeMetrics());
    s.cellValid = 1;
    // Coordinates are now fractions: site 0 moves to (0.5, 0, 0), so its distance from the origin
    // is 0.5 * 4 = 2 and depends on the a edge alone.
    s.parms.sites[0].xyz[0] = 0.5f, s.parms.sites[0].xyz[1] = 0.0f;
    s.cell.esdA = 0.01f;
    float value = 0, esd = 0;
    ASSERT_TRUE(s.CalcDistance(MakeCode(1), MakeCode(0), value, esd));
    EXPECT_NEAR(value, 2.0f, 1e-6f);
    EXPECT_NEAR(esd, 0.005f, 1e-6f);  // half an edge carries half the edge's uncertainty

    s.cell.esdA = -999.0f;
    s.parms.sites[0].esd[0] = 0.002f;
    ASSERT_TRUE(s.CalcDistance(MakeCode(1), MakeCode(0), value, esd));
    EXPECT_NEAR(esd, 4.0f * 0.002f, 1e-6f);
}

// Distances and angles that can't be calculated are removed, but a torsion goes just when one of
// its sites is missing.
TEST_F(GeometryTest, UpdateGeometryInfosRecomputesAndDropsWhatIsGone)
{
    CGeomDist kept, dropped;
    kept.codes[0] = MakeCode(0), kept.codes[1] = MakeCode(2);
    dropped.codes[0] = MakeCode(0), dropped.codes[1] = MakeCode(4);
    // The entry to drop comes first, so the kept one must move to index 0 without being skipped.
    s.geomInfos.distances.Add(dropped);
    s.geomInfos.distances.Add(kept);
    CGeomAngle angle;
    angle.codes[0] = MakeCode(4), angle.codes[1] = MakeCode(1), angle.codes[2] = MakeCode(2);
    s.geomInfos.angles.Add(angle);
    CGeomTorsion right, undefined, gone;
    right.codes[0] = MakeCode(0), right.codes[1] = MakeCode(1), right.codes[2] = MakeCode(2),
    right.codes[3] = MakeCode(3);
    undefined = right;
    undefined.codes[3] = MakeCode(4);
    undefined.torsion = 12.0f;
    gone = right;
    // Five sites exist, so index 9 names none.
    gone.codes[0] = MakeCode(9);
    s.geomInfos.torsions.Add(right);
    s.geomInfos.torsions.Add(gone);
    s.geomInfos.torsions.Add(undefined);

    EXPECT_EQ(s.UpdateGeometryInfos(), 3);
    ASSERT_EQ(s.geomInfos.distances.GetSize(), 1);
    EXPECT_NEAR(s.geomInfos.distances[0].distance, std::sqrt(2.0f), 1e-6f);
    EXPECT_EQ(s.geomInfos.angles.GetSize(), 0);
    ASSERT_EQ(s.geomInfos.torsions.GetSize(), 2);
    EXPECT_NEAR(s.geomInfos.torsions[0].torsion, 90.0f, 1e-4f);
    // Its sites are still there, only a coordinate is undefined: the torsion stays as it was.
    EXPECT_EQ(s.geomInfos.torsions[1].torsion, 12.0f);
}

}  // namespace

namespace {

CParm Ion(const char* label, int element, float charge, float x, float y, float z)
{
    CParm site = CarbonSite(label, x, y, z);
    site.element = BYTE(element);
    site.charge = charge;
    return site;
}

// Rock salt as a file leaves it: master data only.
void RockSalt(CStructure& s)
{
    s.symmetry.SetCode(22500);
    s.cell.SetParameters(5.64f, 5.64f, 5.64f, 90, 90, 90);
    s.parms.sites.Add(Ion("Na1", 11, 1.0f, 0, 0, 0));
    s.parms.sites.Add(Ion("Cl1", 17, -1.0f, 0.5f, 0.5f, 0.5f));
}

TEST(UpdateFromParametersTest, DerivesEverythingFromTheMasterData)
{
    CStructure s;
    RockSalt(s);
    s.diff42.rFactor = 7.5f;
    s.powder.twoThetaMin = 5.0f;
    s.displayData.ellipsoidsShown = 1;
    s.distanceListRefresh = s.dataSheetRefresh = s.powderRecalculation = 0;

    EXPECT_EQ(s.UpdateFromParameters(), 1);
    EXPECT_EQ(s.cellValid, 1);
    EXPECT_NEAR(s.crystalData.volume, 5.64 * 5.64 * 5.64, 1e-2);
    EXPECT_EQ(s.crystalData.volumeEsd, -999.0f);  // no cell uncertainties
    EXPECT_EQ(s.symmetry.operatorCount, 48);
    EXPECT_EQ(s.symmetry.centringCount, 4);
    EXPECT_EQ(s.parms.sites[0].wyckoffLetter, 'a');
    EXPECT_EQ(s.parms.sites[1].wyckoffLetter, 'b');
    // Each ion has four positions in the cell, one per centring: 4 Na + 4 Cl = 8. Two atom types
    // then give three pairs: Na-Na, Na-Cl and Cl-Cl.
    EXPECT_EQ(s.atomSites.sites.GetSize(), 8);
    ASSERT_EQ(s.atomTypes.types.GetSize(), 2);
    EXPECT_EQ(s.bondTypes.bondTypes.GetSize(), 3);
    EXPECT_EQ(s.bondTypes.atomTypes, &s.atomTypes);
    // The picture gets its markers and axes, nothing more while the cell is valid.
    EXPECT_EQ(s.atoms.atoms.GetSize(), 4);
    EXPECT_EQ(s.bonds.bonds.GetSize(), 3);
    EXPECT_NEAR(s.atoms.atoms[3].position[2], 5.64f, 1e-5f);
    EXPECT_EQ(s.distanceListRefresh, 1);
    EXPECT_EQ(s.dataSheetRefresh, 1);
    EXPECT_EQ(s.powderRecalculation, 1);
    // No reflections are present, so the powder range is reset, while the R factor comes from
    // diff42.
    EXPECT_EQ(s.powder.twoThetaMin, -999.0f);
    EXPECT_EQ(s.powder.rFactor, 7.5f);
    EXPECT_EQ(s.displayData.ellipsoidsShown, 1);  // no visible atom yet
    EXPECT_EQ(s.build.fillEpsilon, theConf.Build.FillEpsilon);
}

// A volume already given is kept with its uncertainty, though the cell would give about 179.4. One
// calculated reflection is enough to keep the powder range.
TEST(UpdateFromParametersTest, AStatedVolumeAndObservedDataStay)
{
    CStructure s;
    RockSalt(s);
    s.crystalData.volume = 180.0f;
    s.crystalData.volumeEsd = 0.3f;
    s.powder.twoThetaMin = 5.0f;
    s.powder.calcReflections.Add(CRefl());
    s.UpdateFromParameters();
    EXPECT_EQ(s.crystalData.volume, 180.0f);
    EXPECT_EQ(s.crystalData.volumeEsd, 0.3f);
    EXPECT_EQ(s.powder.twoThetaMin, 5.0f);
}

// Each site becomes one picture atom behind the four markers: 4 + 3 = 7. Their mean is the new
// centre: x = (1 + 1.6 + 0.4) / 3 = 1 and y = (0.5 + 1.25 + 1.25) / 3 = 1.
TEST(UpdateFromParametersTest, WithoutACellTheSitesAreShownAsTheyStand)
{
    CStructure s;
    s.symmetry.SetCode(100);
    s.parms.sites.Add(Ion("O1", 8, -2.0f, 1.0f, 0.5f, 0.25f));
    s.parms.sites.Add(Ion("H1", 1, 1.0f, 1.6f, 1.25f, 0.25f));
    s.parms.sites.Add(Ion("H2", 1, 1.0f, 0.4f, 1.25f, 0.25f));

    s.UpdateFromParameters();
    EXPECT_EQ(s.cellValid, 0);
    EXPECT_EQ(s.atomSites.sites.GetSize(), 3);
    EXPECT_EQ(s.atomTypes.types.GetSize(), 2);
    ASSERT_EQ(s.atoms.atoms.GetSize(), 7);
    for (int i = 0; i < 3; ++i) {
        const CAtom& atom = s.atoms.atoms[4 + i];
        EXPECT_EQ(atom.code.parmIndex, i);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(atom.position[k], s.parms.sites[i].xyz[k]);
    }
    // Recentred on the atoms.
    EXPECT_NEAR(s.displayData.rotationCentre[0], 1.0f, 1e-6f);
    EXPECT_NEAR(s.displayData.rotationCentre[1], 1.0f, 1e-6f);
    EXPECT_NEAR(s.displayData.rotationCentre[2], 0.25f, 1e-6f);
    EXPECT_EQ(s.displayData.ellipsoidsShown, 0);

    // A second update keeps the picture it made.
    s.UpdateFromParameters();
    EXPECT_EQ(s.atoms.atoms.GetSize(), 7);
}

// Operators are rebuilt from the symmetry code even if some are present. Picture atoms and bonds
// survive the second update, with their type and rule indices renewed.
TEST(UpdateFromParametersTest, StaleOperatorsAndRuleReferencesAreReplaced)
{
    CStructure s;
    RockSalt(s);
    s.symmetry.operatorCount = 1;
    s.symmetry.operators[0][3] = 0.25f;
    s.UpdateFromParameters();
    EXPECT_EQ(s.symmetry.operatorCount, 48);
    EXPECT_EQ(s.symmetry.operators[0][3], 0.0f);

    CAtom na, cl;
    ASSERT_TRUE(s.InitAtomFromCode(na, MakeCode(0)));
    ASSERT_TRUE(s.InitAtomFromCode(cl, MakeCode(1)));
    const int a = s.atoms.AddAtom(na), b = s.atoms.AddAtom(cl);
    CBond bond(a, b);
    // This structure has no rules, so index 0 refers to nothing and must become -1.
    bond.ruleIndex = 0;
    const int joined = s.bonds.InsertBond(bond, s.atoms);
    s.UpdateFromParameters();
    EXPECT_EQ(s.bonds.bonds[joined].ruleIndex, -1);
    EXPECT_EQ(s.atoms.atoms[a].bondCount, 1);
    EXPECT_EQ(s.atoms.atoms[a].typeIndex, s.parms.sites[0].typeIndex);
}

}  // namespace
