/*
 * Checks the conversions between symmetry codes and positions: fractional and Cartesian
 * coordinates, their uncertainties, atoms set up from a code, and the way back from a position to
 * its code. A code combines a site index, three cell translations, an operator and a centring.
 * PrepareWithSites derives the group, the metric and the generated sites that these conversions
 * read, so the sites have to be added before it runs. Since operator numbers depend on the order
 * in the group's table, OperatorIndex looks them up by matrix.
 */
#include "model/structure.h"

#include "buildfixture.h"
#include "modelchecks.h"

#include "model/base/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int CodeP21c = 1400;  // P 1 21/c 1: x,y,z; -x,y+1/2,-z+1/2; -x,-y,-z; x,-y+1/2,z+1/2
constexpr int CodePm3m = 22100;

using modelchecks::ExpectPoint;

// The derived state positions rely on, built by hand: group, metric and generated sites.
void PrepareWithSites(CStructure& s, int code, float a, float b, float c, float alpha, float beta, float gamma)
{
    // The order matters: the sites are generated from the symmetry and the parameters, so both
    // must be complete by then.
    s.symmetry.SetCode(code);
    s.cell.SetParameters(a, b, c, alpha, beta, gamma);
    // A failed ASSERT leaves just this helper, not the test that called it, and cellValid is then
    // not set.
    ASSERT_TRUE(s.cell.ComputeMetrics());
    s.cellValid = 1;
    s.atomSites.Generate(&s.parms, &s.symmetry);
}

// The index of the operator whose 3 x 4 matrix (rows r0 r1 r2 t) is given, at centring 0.
int OperatorIndex(const CSymmetry& symmetry, const float (&rows)[12])
{
    // The rows are written as one reads an operator, but the matrix is stored by columns with the
    // translation in elements 12 to 14. The 0.5 in rows[7], the shift along y, therefore goes to
    // m[13].
    float m[16] = {};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            m[4 * col + row] = rows[4 * row + col];
        m[12 + row] = rows[4 * row + 3];
    }
    m[15] = 1;
    int index = -1, centring = -1, tx = 0, ty = 0, tz = 0;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. After a failure the caller still gets an index.
    EXPECT_TRUE(symmetry.FindOperation(m, index, centring, tx, ty, tz));
    EXPECT_EQ(centring, 0);
    return index;
}

class PositionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        s.parms.sites.Add(CarbonSite("C1", 0.1f, 0.2f, 0.3f));
        s.parms.sites.Add(CarbonSite("C2", 0.4f, 0.25f, 0.0f));
        // A monoclinic cell with beta at 100 degrees, so that x mixes a and c and a mistake in the
        // metric shows.
        PrepareWithSites(s, CodeP21c, 5.0f, 6.0f, 7.0f, 90.0f, 100.0f, 90.0f);
    }
    CStructure s;
};

struct ValidityCase {
    const char* name;
    SymmetryCode code;
    int cellValid;
    BOOL valid;
};

class ValidityTest : public PositionsTest, public testing::WithParamInterface<ValidityCase> {};

// With a cell the operator and centring must exist in the group; without one just the site index
// counts.
TEST_P(ValidityTest, SiteIndexAlwaysOperatorAndCentringOnlyWithACell)
{
    s.cellValid = GetParam().cellValid;
    EXPECT_EQ(s.IsValidSymmetryCode(GetParam().code), GetParam().valid);
}

// There are two sites, four operators and one centring, so the last valid indices are 1, 3 and 0.
// Site -1 is valid as the marker code. Operator 5 passes once there is no cell, but site 2 still
// fails. 127 and -128 are the limits of a translation.
INSTANTIATE_TEST_SUITE_P(Codes, ValidityTest,
                         testing::Values(ValidityCase{"NoSite", MakeCode(-1, 1), 1, TRUE},
                                         ValidityCase{"LastSite", MakeCode(1, 0, 0, 0, 3), 1, TRUE},
                                         ValidityCase{"BelowMinusOne", MakeCode(-2), 1, FALSE},
                                         ValidityCase{"PastTheList", MakeCode(2), 1, FALSE},
                                         ValidityCase{"OperatorOutOfGroup", MakeCode(0, 0, 0, 0, 4), 1, FALSE},
                                         ValidityCase{"CentringOutOfGroup", MakeCode(0, 0, 0, 0, 0, 1), 1, FALSE},
                                         ValidityCase{"OperatorWithoutCell", MakeCode(0, 1, 1, 1, 5), 0, TRUE},
                                         ValidityCase{"SiteWithoutCell", MakeCode(2), 0, FALSE},
                                         ValidityCase{"FarTranslations", MakeCode(0, 127, -128, 90), 1, TRUE}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PositionsTest, FractionalPositionAppliesOperatorCentringAndTranslations)
{
    const float screw[12] = {-1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, -1, 0.5f};
    const int op = OperatorIndex(s.symmetry, screw);
    float p[3];
    ASSERT_TRUE(s.GetFractionalPosition(MakeCode(0, 1, 0, -2, op), p));
    // The result is (0.9, 0.7, -1.8): the translations are added after the operator and nothing is
    // wrapped back into the cell.
    ExpectPoint(p, -0.1f + 1, 0.2f + 0.5f, -0.3f + 0.5f - 2);

    float q[3];
    ASSERT_TRUE(s.GetCartesianPosition(MakeCode(0, 1, 0, -2, op), q));
    // a along x, b along y, c in the xz plane at beta from a.
    const float beta = 100.0f * DegToRad;
    // With those numbers x is 4.5 + 7 * cos(100) * -1.8, about 6.69; the negative cosine turns the
    // c contribution positive.
    ExpectPoint(q, 5.0f * p[0] + 7.0f * std::cos(beta) * p[2], 6.0f * p[1], 7.0f * std::sin(beta) * p[2], 1e-4f);
}

TEST_F(PositionsTest, CentringTranslationIsAdded)
{
    CStructure c;
    c.parms.sites.Add(CarbonSite("Na", 0.0f, 0.0f, 0.0f));
    PrepareWithSites(c, 22500, 5.64f, 5.64f, 5.64f, 90, 90, 90);
    ASSERT_EQ(c.symmetry.centringCount, 4);
    float p[3];
    ASSERT_TRUE(c.GetCartesianPosition(MakeCode(0, 0, 0, 1, 0, 2), p));
    // Read from the table, so the test doesn't depend on the order of the centrings. The site is
    // at the origin, which leaves just this vector plus one cell along c.
    const float* t = c.symmetry.centrings[2];
    ExpectPoint(p, 5.64f * t[0], 5.64f * t[1], 5.64f * (t[2] + 1), 1e-4f);
}

// A code with site -1 has no coordinates of its own: its translations are the fractional position.
// The end of c has a negative x because beta is obtuse.
TEST_F(PositionsTest, MarkerCodesSitOnTheCellAxes)
{
    float p[3];
    ASSERT_TRUE(s.GetFractionalPosition(MakeCode(-1, 1, 0, 0), p));
    ExpectPoint(p, 1, 0, 0);
    ASSERT_TRUE(s.GetCartesianPosition(MakeCode(-1, 1, 0, 0), p));
    ExpectPoint(p, 5.0f, 0, 0);
    ASSERT_TRUE(s.GetCartesianPosition(MakeCode(-1, 0, 0, 1), p));
    ExpectPoint(p, 7.0f * std::cos(100.0f * DegToRad), 0, 7.0f * std::sin(100.0f * DegToRad), 1e-4f);
}

TEST_F(PositionsTest, WithoutACellTheSiteIsTakenAsItStands)
{
    s.cellValid = 0;
    s.parms.sites[0].xyz[0] = 3.5f;  // Cartesian coordinates now
    float p[3];
    // Translations and operator 5 are ignored, and both functions return the stored numbers
    // unchanged.
    ASSERT_TRUE(s.GetFractionalPosition(MakeCode(0, 1, 1, 1, 5), p));
    ExpectPoint(p, 3.5f, 0.2f, 0.3f);
    ASSERT_TRUE(s.GetCartesianPosition(MakeCode(0, 1, 1, 1, 5), p));
    ExpectPoint(p, 3.5f, 0.2f, 0.3f);

    CAtom atom;
    ASSERT_TRUE(s.InitAtomFromCode(atom, MakeCode(0, 1, 1, 1, 5)));
    ExpectPoint(atom.position, 3.5f, 0.2f, 0.3f);
}

TEST_F(PositionsTest, AnUndefinedCoordinateFailsEveryPositionButTheBulkUpdate)
{
    // -999 stands for a coordinate that is not defined.
    s.parms.sites[1].xyz[0] = -999.0f;
    // The sevens reveal any write: a failed call must leave the caller's array alone.
    float p[3] = {7, 7, 7};
    EXPECT_FALSE(s.GetFractionalPosition(MakeCode(1), p));
    EXPECT_FALSE(s.GetCartesianPosition(MakeCode(1), p));
    ExpectPoint(p, 7, 7, 7);

    CAtom atom;
    atom.typeIndex = 9;
    atom.position[0] = 1.5f;
    EXPECT_FALSE(s.InitAtomFromCode(atom, MakeCode(1)));
    EXPECT_EQ(atom.typeIndex, 9);
    EXPECT_EQ(atom.position[0], 1.5f);
    // The refused code isn't stored either; the atom keeps the -1 it was constructed with.
    EXPECT_EQ(atom.code.parmIndex, -1);

    // Setting the code directly goes round the check in InitAtomFromCode. The bulk update doesn't
    // test for -999 and converts it like any number, giving about -4995 in x.
    atom.code = MakeCode(1);
    s.atoms.atoms.Add(atom);
    EXPECT_EQ(s.UpdateAtomCoordinates(), 1);
    EXPECT_NEAR(s.atoms.atoms[0].position[0], -999.0f * 5.0f, 1.0f);  // meaningless, but computed
}

TEST_F(PositionsTest, InitAtomFromCodeTakesTypeDesignAndFlagsOfTheSite)
{
    s.atomTypes.types.Add(CAtomType(6, 0.0f));
    s.atomTypes.types[0].designIndex = 3;
    s.parms.sites[0].typeIndex = 0;
    s.parms.sites[0].ellipsoidValid = 1;
    s.parms.sites[0].siteFlags = SiteMixedHead;

    CAtom atom;
    // These flags must vanish: for a site the flags are replaced, not added to. The new ones come
    // from the site's ellipsoid and its mixed-head flag, and the design comes by way of the site's
    // type.
    atom.flags = AtomHidden | AtomShellComplete;
    ASSERT_TRUE(s.InitAtomFromCode(atom, MakeCode(0)));
    EXPECT_EQ(atom.typeIndex, 0);
    EXPECT_EQ(atom.designIndex, 3);
    EXPECT_EQ(atom.flags, AtomHasEllipsoid | AtomMixedHead);
    float expected[3];
    ASSERT_TRUE(s.GetCartesianPosition(MakeCode(0), expected));
    ExpectPoint(atom.position, expected[0], expected[1], expected[2]);

    // A marker code has no site to take anything from, so just the position is set and type,
    // design and flags stay.
    CAtom marker;
    marker.typeIndex = 4;
    marker.designIndex = 5;
    marker.flags = AtomHidden;
    ASSERT_TRUE(s.InitAtomFromCode(marker, MakeCode(-1, 0, 1, 0)));
    EXPECT_EQ(marker.typeIndex, 4);
    EXPECT_EQ(marker.designIndex, 5);
    EXPECT_EQ(marker.flags, AtomHidden);
    ExpectPoint(marker.position, 0, 6.0f, 0);
}

TEST_F(PositionsTest, UpdateAtomCoordinatesRecomputesPositionsAndViewPositions)
{
    CAtom atom;
    atom.code = MakeCode(0, 1, 0, 0, 2);
    s.atoms.atoms.Add(atom);
    // No site 7 exists. The update gives this atom -999 in each coordinate, yet still counts it in
    // the 2 it returns.
    atom.code = MakeCode(7);
    s.atoms.atoms.Add(atom);
    s.parms.sites[0].xyz[1] = 0.6f;
    // A quarter turn about z around the centre (1, 0, 0).
    MatRotationAboutAxis(2, s.displayData.orientation, 90.0f);
    s.displayData.rotationCentre[0] = 1.0f;

    EXPECT_EQ(s.UpdateAtomCoordinates(), 2);
    float expected[3];
    ASSERT_TRUE(s.GetCartesianPosition(MakeCode(0, 1, 0, 0, 2), expected));
    ExpectPoint(s.atoms.atoms[0].position, expected[0], expected[1], expected[2]);
    ExpectPoint(s.atoms.atoms[1].position, -999.0f, -999.0f, -999.0f);

    float view[3];
    const float* m = s.displayData.orientation;
    // The view position turns the offset from the rotation centre and adds the centre again.
    // Leaving out either step would shift the picture when the centre isn't the origin.
    const float d[3] = {expected[0] - 1.0f, expected[1], expected[2]};
    for (int k = 0; k < 3; ++k)
        view[k] = (k == 0 ? 1.0f : 0.0f) + m[k] * d[0] + m[4 + k] * d[1] + m[8 + k] * d[2];
    ExpectPoint(s.atoms.atoms[0].viewPosition, view[0], view[1], view[2], 1e-4f);
    // Without this the comparison would also hold for an orientation that does nothing.
    EXPECT_GT(std::fabs(view[0] - expected[0]), 0.1f);  // the turn did move it
}

TEST(PositionEsdTest, OrthogonalCellCombinesSiteAndSpreadTerms)
{
    CStructure s;
    CParm site = CarbonSite("C1", 0.1f, 0.2f, 0.3f);
    site.esd[0] = 0.001f, site.esd[1] = 0.002f, site.esd[2] = 0.003f;
    s.parms.sites.Add(site);
    PrepareWithSites(s, CodePm3m, 5.0f, 5.0f, 5.0f, 90, 90, 90);
    s.cell.esdA = 0.01f, s.cell.esdB = 0.02f, s.cell.esdC = 0.03f;
    s.parms.spread[0] = 0.5f, s.parms.spread[1] = 0.25f, s.parms.spread[2] = 0.1f;

    float out[3];
    ASSERT_TRUE(s.GetPositionWithEsd(MakeCode(0), out));
    // Independent errors add as squares. In x the cell gives 0.5 * 0.01 = 0.005 and the site 5 *
    // 0.001 = 0.005, together about 0.0071. The cell's share is scaled by the spread, not by the
    // site's coordinate.
    ExpectPoint(out, std::hypot(0.5f * 0.01f, 5.0f * 0.001f), std::hypot(0.25f * 0.02f, 5.0f * 0.002f),
                std::hypot(0.1f * 0.03f, 5.0f * 0.003f), 1e-6f);
}

TEST(PositionEsdTest, TheOperatorTurnsTheSiteUncertainties)
{
    CStructure s;
    CParm site = CarbonSite("C1", 0.1f, 0.2f, 0.3f);
    site.esd[0] = 0.001f, site.esd[1] = 0.002f, site.esd[2] = 0.003f;
    s.parms.sites.Add(site);
    PrepareWithSites(s, CodePm3m, 5.0f, 5.0f, 5.0f, 90, 90, 90);
    const float cyclic[12] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0};  // z, x, y
    const int op = OperatorIndex(s.symmetry, cyclic);
    // Operator 0 leaves the site as it is and would prove nothing about the exchange of axes.
    ASSERT_GT(op, 0);
    float out[3];
    ASSERT_TRUE(s.GetPositionWithEsd(MakeCode(0, 0, 0, 0, op), out));
    // The operator takes x from the site's z, so the largest uncertainty, 0.003, moves to the
    // first place: (0.015, 0.005, 0.010).
    ExpectPoint(out, 5.0f * 0.003f, 5.0f * 0.001f, 5.0f * 0.002f, 1e-6f);
}

TEST(PositionEsdTest, CellUncertaintiesAloneSufficeAndNothingKnownFails)
{
    CStructure s;
    s.parms.sites.Add(CarbonSite("C1", 0.1f, 0.2f, 0.3f));
    PrepareWithSites(s, CodeP21c, 5.0f, 6.0f, 7.0f, 90, 100, 90);
    float out[3] = {1, 1, 1};
    EXPECT_FALSE(s.GetPositionWithEsd(MakeCode(0), out));
    // Unlike the position functions, this one overwrites the output on failure, with -999.
    ExpectPoint(out, -999.0f, -999.0f, -999.0f);
    EXPECT_FALSE(s.GetPositionWithEsd(MakeCode(-1), out));

    s.cell.esdBeta = 0.1f;
    s.parms.spread[2] = 0.3f;
    ASSERT_TRUE(s.GetPositionWithEsd(MakeCode(0), out));
    // Only beta is uncertain: x carries Z c sin(beta) s-beta, z carries Z c cos(beta) s-beta.
    const float sBeta = 0.1f * DegToRad;
    const float beta = 100.0f * DegToRad;
    // These are the derivatives of Z c cos(beta) and Z c sin(beta) by beta, with the angle's error
    // in radians. They come to about 0.0036 in x and 0.0006 in z; fabs is needed because cos(100)
    // is negative and an uncertainty isn't.
    EXPECT_NEAR(out[0], 0.3f * 7.0f * std::sin(beta) * sBeta, 1e-6f);
    EXPECT_NEAR(out[1], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.3f * 7.0f * std::fabs(std::cos(beta)) * sBeta, 1e-6f);
}

TEST_F(PositionsTest, ApplyOperationToCodeCombinesAndFindsTheGroupsOperation)
{
    float identity[16];
    MatSetIdentity(identity);
    SymmetryCode code = MakeCode(1, 2, -1, 0, 1);
    EXPECT_TRUE(s.ApplyOperationToCode(code, identity));
    EXPECT_EQ(code, MakeCode(1, 2, -1, 0, 1));

    const float screw[12] = {-1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, -1, 0.5f};
    const float glide[12] = {1, 0, 0, 0, 0, -1, 0, 0.5f, 0, 0, 1, 0.5f};
    const int screwOp = OperatorIndex(s.symmetry, screw);
    const int glideOp = OperatorIndex(s.symmetry, glide);
    float inversion[16];
    MatSetIdentity(inversion);
    inversion[0] = inversion[5] = inversion[10] = -1;
    // -(-x, y + 1/2, -z + 1/2) = (x, -y + 1/2, z + 1/2) translated by (0, -1, -1).
    code = MakeCode(1, 0, 0, 0, screwOp);
    ASSERT_TRUE(s.ApplyOperationToCode(code, inversion));
    // In y, -(y + 1/2) equals (-y + 1/2) - 1, and z behaves alike. The operator is stored with its
    // shift of 1/2, so the remaining whole cells go into the translations.
    EXPECT_EQ(code, MakeCode(1, 0, -1, -1, glideOp));
    float p[3], q[3], r[3];
    // Confirms the code by coordinates: moving the old point must give the same place as
    // evaluating the new code.
    ASSERT_TRUE(s.GetFractionalPosition(MakeCode(1, 0, 0, 0, screwOp), p));
    ASSERT_TRUE(s.GetFractionalPosition(code, q));
    TransformPoint(inversion, p, r);
    ExpectPoint(q, r[0], r[1], r[2]);
}

TEST_F(PositionsTest, ApplyOperationToCodeRefusesForeignOperationsAndOverflowingTranslations)
{
    float fourfold[16];
    // A fourfold axis doesn't belong to this monoclinic group. The refusal must leave the code as
    // it was.
    MatRotationAboutAxis(2, fourfold, 90.0f);
    SymmetryCode code = MakeCode(0, 1, 2, 3, 2);
    EXPECT_FALSE(s.ApplyOperationToCode(code, fourfold));
    EXPECT_EQ(code, MakeCode(0, 1, 2, 3, 2));

    float shift[16];
    MatSetIdentity(shift);
    shift[12] = 1.0f;
    // 127 + 1 no longer fits a translation, so the call fails and the code is unchanged. From 126
    // the same shift just reaches the limit.
    code = MakeCode(0, 127);
    EXPECT_FALSE(s.ApplyOperationToCode(code, shift));
    EXPECT_EQ(code, MakeCode(0, 127));
    code = MakeCode(0, 126);
    EXPECT_TRUE(s.ApplyOperationToCode(code, shift));
    EXPECT_EQ(code, MakeCode(0, 127));
}

TEST_F(PositionsTest, SymmetryCodeFromPositionFindsTheSiteAndItsTranslations)
{
    const float screw[12] = {-1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, -1, 0.5f};
    const int screwOp = OperatorIndex(s.symmetry, screw);
    float p[3];
    ASSERT_TRUE(s.GetFractionalPosition(MakeCode(0, -1, 2, 1, screwOp), p));
    // Site 5 doesn't exist, so a code that was never written is easy to recognise.
    SymmetryCode code = MakeCode(5);
    EXPECT_EQ(s.SymmetryCodeFromPosition(p, code), 0);
    EXPECT_EQ(code, MakeCode(0, -1, 2, 1, screwOp));

    // Off by 0.01 along c, which is 0.07 in length and too far to count as the site.
    const float beside[3] = {0.1f, 0.2f, 0.31f};
    code = MakeCode(5);
    EXPECT_EQ(s.SymmetryCodeFromPosition(beside, code), -1);
    EXPECT_EQ(code, MakeCode(5));
}

TEST(SymmetryCodeFromPositionTest, NoWrapAcrossTheCellEdge)
{
    CStructure s;
    s.parms.sites.Add(CarbonSite("C1", 0.0001f, 0.5f, 0.5f));
    PrepareWithSites(s, 100, 5.0f, 5.0f, 5.0f, 90, 90, 90);
    SymmetryCode code;
    // The site's image at 1.0001 is just 0.0002 * 5 = 0.001 away, but lies across the cell edge,
    // and the search doesn't look there. Given the image's own position, it finds the site with a
    // translation of 1.
    const float edge[3] = {0.9999f, 0.5f, 0.5f};
    EXPECT_EQ(s.SymmetryCodeFromPosition(edge, code), -1);
    const float image[3] = {1.0001f, 0.5f, 0.5f};
    EXPECT_EQ(s.SymmetryCodeFromPosition(image, code), 0);
    EXPECT_EQ(code, MakeCode(0, 1));
}

}  // namespace
