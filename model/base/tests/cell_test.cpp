/*
 * Checks the arithmetic of a unit cell and its two stored forms. SetParameters takes the six
 * constants, clears the standard uncertainties and computes the derived values, while tests that
 * write the fields directly call ComputeMetrics or ComputeVolume themselves. The value -999 marks
 * an undefined constant, uncertainty or result. The record tests build the expected bytes by hand,
 * so a changed field order or width shows as a mismatch.
 */
#include "model/base/cell.h"

#include "model/base/matrix.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

struct MetricsCase {
    const char* name;
    float a, b, c, alpha, beta, gamma;
    double volume;
    int h, k, l;
    double d;
    int nonOrthogonal;
};

class CellMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(CellMetricsTest, VolumeSpacingAndMatrices)
{
    const MetricsCase& t = GetParam();
    CCell cell;
    cell.SetParameters(t.a, t.b, t.c, t.alpha, t.beta, t.gamma);
    EXPECT_NEAR(cell.volume, t.volume, 1e-4 * t.volume);
    EXPECT_NEAR(cell.GetDSpacing(t.h, t.k, t.l), t.d, 1e-5 * t.d);
    EXPECT_EQ(cell.nonOrthogonal, t.nonOrthogonal);
    // Reflection 0 0 0 has no spacing, so the answer is the undefined value and not a division by
    // zero.
    EXPECT_EQ(cell.GetDSpacing(0, 0, 0), -999.0);
    // The matrices are inverse to each other and map the axes onto their lengths.
    const float corner[3] = {1, 1, 1};
    float cart[3], back[3];
    // The last argument gives the direction: 1 goes from cell fractions to Cartesian, 0 goes back.
    cell.VezavodCoordinates(corner, cart, 1);
    cell.VezavodCoordinates(cart, back, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], 1, 1e-5);
    EXPECT_NEAR(VecLength(cart), cell.GetLength(1, 1, 1), 1e-4);
    const float unitB[3] = {0, 1, 0};
    cell.VezavodCoordinates(unitB, cart, 1);
    EXPECT_NEAR(VecLength(cart), t.b, 1e-5);
    // A zero z component fixes the orientation as well as the length: b lies in the Cartesian x-y
    // plane.
    EXPECT_NEAR(cart[2], 0, 1e-6);
}

// The simpler rows can be worked by hand. Monoclinic: 5 * 6 * 7 * sin 100 = 206.8096 and d(001) =
// 7 * sin 100 = 6.89365. Hexagonal: 45 * sin 120 = 38.9711 and d(100) = 3 * sin 120 = 2.59808.
INSTANTIATE_TEST_SUITE_P(
    Systems, CellMetricsTest,
    testing::Values(MetricsCase{"cubic", 4, 4, 4, 90, 90, 90, 64, 1, 1, 1, 4 / std::sqrt(3.0), 0},
                    MetricsCase{"monoclinic", 5, 6, 7, 90, 100, 90, 206.80963, 0, 0, 1, 6.8936543, 1},
                    MetricsCase{"hexagonal", 3, 3, 5, 90, 90, 120, 38.971143, 1, 0, 0, 2.5980762, 1},
                    MetricsCase{"triclinic", 5, 6, 7, 80, 85, 95, 204.89974, 1, 2, 3, 1.8583886, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A cell without constants holds identity matrices, so a conversion gives back the same bytes
// instead of undefined numbers.
TEST(CellTest, ResetCellConvertsAsIdentity)
{
    CCell cell;
    EXPECT_FALSE(cell.IsComplete());
    EXPECT_EQ(cell.a, -999.0f);
    const float p[3] = {0.25f, 0.5f, 2};
    float q[3];
    cell.VezavodCoordinates(p, q, 1);
    EXPECT_EQ(std::memcmp(p, q, sizeof p), 0);
}

// The cosine of 90 degrees computed in floating point leaves a tiny residue. SetParameters has to
// replace it by an exact 0, or the matrix would carry it on.
TEST(CellTest, RightAnglesGiveExactZeroCosines)
{
    CCell cell;
    cell.SetParameters(3, 4, 5, 90, 90, 90);
    EXPECT_EQ(cell.cosAlpha, 0.0f);
    EXPECT_EQ(cell.cosGamma, 0.0f);
    EXPECT_EQ(cell.matrix[4], 0.0f);
    EXPECT_TRUE(cell.IsComplete());
}

// At 90.05 degrees the cosine is kept, about -0.00087, yet the cell counts as orthogonal. The
// length is then exactly the root of 25 + 36; the general formula would give the root of about
// 60.948.
TEST(CellTest, NearRightAngleUsesOrthogonalFormulas)
{
    CCell cell;
    cell.SetParameters(4, 5, 6, 90.05f, 90, 90);
    EXPECT_EQ(cell.nonOrthogonal, 0);
    EXPECT_NE(cell.cosAlpha, 0.0f);
    EXPECT_FLOAT_EQ(cell.GetLength(0, 1, 1), std::sqrt(61.0f));
    EXPECT_DOUBLE_EQ(cell.GetDSpacing(0, 1, 1), 1 / std::sqrt(1 / 25.0 + 1 / 36.0));
}

// The cases are a zero edge, a negative edge, angles that cannot meet (10 + 10 < 100), angles that
// add up to 360 and so enclose no volume, and undefined constants. A failure puts the derived
// values at -999 and both matrices at the identity, but leaves the entered constants alone.
TEST(CellTest, ImpossibleCellsAreInvalidNotNaN)
{
    struct Bad {
        float a, b, c, alpha, beta, gamma;
    };
    for (Bad bad : {Bad{0, 4, 4, 90, 90, 90}, Bad{4, -1, 4, 90, 90, 90}, Bad{4, 4, 4, 10, 10, 100},
                    Bad{4, 4, 4, 120, 120, 120}, Bad{-999, -999, -999, -999, -999, -999}}) {
        CCell cell;
        cell.a = bad.a, cell.b = bad.b, cell.c = bad.c;
        cell.alpha = bad.alpha, cell.beta = bad.beta, cell.gamma = bad.gamma;
        EXPECT_FALSE(cell.ComputeMetrics());
        EXPECT_EQ(cell.volume, -999.0f);
        EXPECT_EQ(cell.aStar, -999.0f);
        float identity[16];
        MatSetIdentity(identity);
        EXPECT_EQ(std::memcmp(cell.matrix, identity, sizeof identity), 0);
        EXPECT_EQ(std::memcmp(cell.inverse, identity, sizeof identity), 0);
        EXPECT_EQ(cell.a, bad.a);
    }
}

// ComputeVolume refreshes the cosines without rounding the residue to 0 and does not touch the
// reciprocal constants, so it is no substitute for ComputeMetrics.
TEST(CellTest, ComputeVolumeKeepsUnclampedCosines)
{
    CCell cell;
    cell.a = 2, cell.b = 3, cell.c = 4, cell.alpha = 90, cell.beta = 90, cell.gamma = 90;
    EXPECT_NEAR(cell.ComputeVolume(), 24, 1e-5);
    EXPECT_NE(cell.cosAlpha, 0.0f);
    EXPECT_LT(std::fabs(cell.cosAlpha), 1e-6f);
    EXPECT_EQ(cell.aStar, -999.0f);
}

TEST(CellTest, VolumeEsd)
{
    CCell cell;
    cell.SetParameters(4, 4, 4, 90, 90, 90);
    EXPECT_EQ(cell.ComputeVolumeEsd(), -999.0f);
    cell.esdA = 0.01f;
    // In a cubic cell the uncertainty of a stands for all three edges: 3 * 4 * 4 * 0.01 = 0.48.
    EXPECT_NEAR(cell.ComputeVolumeEsd(), 0.48, 1e-5);

    cell.SetParameters(3, 3, 5, 90, 90, 120);
    cell.esdA = 0.01f, cell.esdC = 0.02f;
    // V is a * a * c * sin 120, so a enters twice: the terms are sqrt(3) * a * c * esdA and
    // sqrt(3) / 2 * a * a * esdC, here with a factor of 3 taken out of the root.
    EXPECT_NEAR(cell.ComputeVolumeEsd(), 3 * std::sqrt(3 * 25 * 1e-4 + 0.75 * 9 * 4e-4), 1e-5);

    cell.SetParameters(3, 4, 5, 90, 90, 90);
    // A negative uncertainty counts as 0, which leaves the terms b * c * esdA = 0.2 and a * b *
    // esdC = 0.24.
    cell.esdA = 0.01f, cell.esdB = -1, cell.esdC = 0.02f;
    EXPECT_NEAR(cell.ComputeVolumeEsd(), std::sqrt(std::pow(20 * 0.01, 2) + std::pow(12 * 0.02, 2)), 1e-5);

    // Only the s.u. of a known: the general formula with the others as 0.
    cell.SetParameters(5, 6, 7, 80, 85, 95);
    // The expected value is 204.89974 / 5 * 0.01. It holds only if SetParameters has cleared the
    // esdC of the case before.
    cell.esdA = 0.01f;
    EXPECT_NEAR(cell.ComputeVolumeEsd(), 0.40979948, 1e-5);
}

TEST(CellTest, DistanceEsd)
{
    CCell cell;
    cell.SetParameters(10, 10, 10, 90, 90, 90);
    const float p1[3] = {0, 0, 0}, p2[3] = {0.1f, 0, 0}, esd[3] = {0.001f, 0.001f, 0.001f};
    // Each end contributes 10 * 0.001 along a and the two add as squares. The y and z
    // uncertainties have no effect on a distance along a.
    EXPECT_NEAR(cell.GetDistanceEsd(p1, esd, p2, esd, 1), 10 * std::sqrt(2.0) * 0.001, 1e-6);
    cell.esdA = 0.05f;
    const float none[3] = {};
    // With exact coordinates the cell's share remains: the distance is 0.1 * a, so its uncertainty
    // is 0.1 * 0.05.
    EXPECT_NEAR(cell.GetDistanceEsd(p1, none, p2, none, 1), 0.1 * 0.05, 1e-6);
}

TEST(CellTest, MaxAxisSpacing)
{
    CCell cell;
    cell.SetParameters(3, 7, 5, 90, 90, 90);
    EXPECT_DOUBLE_EQ(cell.GetMaxAxisDSpacing(), 7.0);
}

TEST(CellTest, BuildOrthogonalisationMatrixMatchesCell)
{
    CCell cell;
    cell.SetParameters(5, 6, 7, 80, 85, 95);
    float m[16];
    ASSERT_TRUE(CCell::BuildOrthogonalisationMatrix(5, 6, 7, 80, 85, 95, m));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], cell.matrix[i], 1e-5);
    EXPECT_FALSE(CCell::BuildOrthogonalisationMatrix(4, 4, 4, 10, 10, 100, m));
}

// axis uses 1, 2, 3 for a, b, c and 0 for no fixed choice.
struct FitCase {
    float a, b, c, alpha, beta, gamma;
    int system, axis;
    bool fits;
};

class CellFitsTest : public testing::TestWithParam<FitCase> {};

TEST_P(CellFitsTest, FitsCrystalSystem)
{
    const FitCase& t = GetParam();
    CCell cell;
    cell.SetParameters(t.a, t.b, t.c, t.alpha, t.beta, t.gamma);
    EXPECT_EQ(cell.FitsCrystalSystem(t.system, t.axis), t.fits);
}

// System 2 wants the odd angle at the given axis, or at any one axis for 0. System 6 accepts the
// 120 degree angle at any axis if the two edges enclosing it are equal. Differences of 0.2 degrees
// or 0.01 in an edge already fail.
INSTANTIATE_TEST_SUITE_P(
    Systems, CellFitsTest,
    testing::Values(FitCase{5, 6, 7, 80, 85, 95, 1, 0, true}, FitCase{5, 6, 7, 80, 85, 95, 9, 0, true},
                    FitCase{5, 6, 7, 90, 100, 90, 2, 2, true}, FitCase{5, 6, 7, 90, 100, 90, 2, 3, false},
                    FitCase{5, 6, 7, 100, 90, 90, 2, 1, true}, FitCase{5, 6, 7, 90, 90, 100, 2, 3, true},
                    FitCase{5, 6, 7, 90, 90, 100, 2, 0, true}, FitCase{5, 6, 7, 90, 100, 100, 2, 0, false},
                    FitCase{5, 6, 7, 90, 90, 90, 3, 0, true}, FitCase{5, 6, 7, 90, 90, 90.2f, 3, 0, false},
                    FitCase{5, 5, 7, 90, 90, 90, 4, 0, true}, FitCase{5, 6, 7, 90, 90, 90, 4, 0, false},
                    FitCase{5, 5, 5, 70, 70, 70, 5, 0, true}, FitCase{5, 5, 5, 70, 70, 71, 5, 0, false},
                    FitCase{5, 5, 7, 90, 90, 120, 6, 0, true}, FitCase{5, 7, 5, 90, 120, 90, 6, 0, true},
                    FitCase{7, 5, 5, 120, 90, 90, 6, 0, true}, FitCase{5, 6, 7, 90, 90, 120, 6, 0, false},
                    FitCase{5, 5, 5, 90, 90, 90, 7, 0, true}, FitCase{5, 5, 5.01f, 90, 90, 90, 7, 0, false}));

}  // namespace

namespace {

using namespace recordbytes;

Bytes StoreCell(CCell& cell, int whole)
{
    return Store([&](CArchive& ar) { cell.SerializeRecord(ar, whole); });
}

void LoadCell(CCell& cell, Bytes bytes, int whole)
{
    Load(std::move(bytes), [&](CArchive& ar) { cell.SerializeRecord(ar, whole); });
}

CCell SampleCell()
{
    CCell cell;
    cell.SetParameters(5.25f, 6.5f, 7.125f, 80, 85.5f, 95);
    cell.esdA = 0.001f, cell.esdB = 0.002f, cell.esdC = -999, cell.esdAlpha = 0.01f;
    cell.esdBeta = 0.02f, cell.esdGamma = 0.03f;
    return cell;
}

// The length word counts what follows it: a version word and twelve floats, 4 + 12 * 4 = 52.
TEST(CellRecordTest, Record256Layout)
{
    CCell cell = SampleCell();
    Bytes expected;
    Put32(expected, 256);
    Put32(expected, 52);
    Put32(expected, 1);
    for (float v : {5.25f, 6.5f, 7.125f, 80.0f, 85.5f, 95.0f, 0.001f, 0.002f, -999.0f, 0.01f, 0.02f, 0.03f})
        PutFloat(expected, v);
    EXPECT_EQ(StoreCell(cell, 0), expected);
}

// The tagged record carries no derived values, so volume and nonOrthogonal stay as in a fresh cell
// until the metrics are computed.
TEST(CellRecordTest, Record256ReadsFromVersionWordAndSetsConstantsOnly)
{
    CCell written = SampleCell();
    Bytes bytes = StoreCell(written, 0);
    bytes.erase(bytes.begin(), bytes.begin() + 8);  // the stream reader takes tag and length
    CCell read;
    LoadCell(read, bytes, 0);
    EXPECT_EQ(read.a, 5.25f);
    EXPECT_EQ(read.gamma, 95.0f);
    EXPECT_EQ(read.esdC, -999.0f);
    EXPECT_EQ(read.esdGamma, 0.03f);
    EXPECT_EQ(read.volume, -999.0f);
    EXPECT_EQ(read.nonOrthogonal, 0);
}

// This form has no tag, length or version: 28 single floats and two matrices of 16 make 240 bytes,
// and nonOrthogonal adds one byte.
TEST(CellRecordTest, WholeObjectFormIs241BytesAndRestoresEveryField)
{
    CCell written = SampleCell();
    Bytes bytes = StoreCell(written, 1);
    ASSERT_EQ(bytes.size(), 241u);
    Bytes expected;
    for (float v : {written.a,
                    written.b,
                    written.c,
                    written.alpha,
                    written.beta,
                    written.gamma,
                    written.esdA,
                    written.esdB,
                    written.esdC,
                    written.esdAlpha,
                    written.esdBeta,
                    written.esdGamma,
                    written.aStar,
                    written.bStar,
                    written.cStar,
                    written.alphaStar,
                    written.betaStar,
                    written.gammaStar,
                    written.cosAlpha,
                    written.cosBeta,
                    written.cosGamma,
                    written.sinAlpha,
                    written.sinBeta,
                    written.sinGamma,
                    written.cosAlphaStar,
                    written.cosBetaStar,
                    written.cosGammaStar,
                    written.volume})
        PutFloat(expected, v);
    for (float v : written.matrix)
        PutFloat(expected, v);
    for (float v : written.inverse)
        PutFloat(expected, v);
    expected.push_back(1);
    EXPECT_EQ(bytes, expected);

    CCell read;
    LoadCell(read, bytes, 1);
    EXPECT_EQ(StoreCell(read, 1), bytes);
    EXPECT_EQ(read.nonOrthogonal, 1);
    EXPECT_EQ(read.volume, written.volume);
}

// 200 bytes end inside the second matrix, which starts at byte 176, so the read fails partway
// through the object.
TEST(CellRecordTest, ShortRecordRaisesEndOfFile)
{
    CCell cell = SampleCell();
    Bytes bytes = StoreCell(cell, 1);
    bytes.resize(200);
    CCell read;
    EXPECT_EQ(LoadFailure(bytes, [&](CArchive& ar) { read.SerializeRecord(ar, 1); }), CArchiveException::endOfFile);
}

}  // namespace
