/*
 * Checks how a CStructure turns its picture: stepwise rotation, views along axes, directions, atom
 * pairs and plane normals, default and reset views, and the centres and matrices that go with
 * them. A view test sets displayData.orientation through a CStructure method, then carries crystal
 * vectors through the cell matrix and that orientation to see where they land, with +z as the
 * viewing axis. Matrices are sixteen floats with the translation in elements 12 to 14, and
 * MatMultiply(A, B, C) gives A followed by B. Resetting the view also reads the global theConf,
 * which the fixture restores after a test.
 */
#include "model/structure.h"

#include "modelchecks.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using modelchecks::ExpectPoint;

// A failed ASSERT_TRUE returns from this helper and not from the test that called it, so cellValid
// is then not set here although the test runs on. Tests call it again to replace the fixture's
// cell.
void Prepare(CStructure& s, int code, float a, float b, float c, float alpha, float beta, float gamma)
{
    s.symmetry.SetCode(code);
    s.cell.SetParameters(a, b, c, alpha, beta, gamma);
    ASSERT_TRUE(s.cell.ComputeMetrics());
    s.cellValid = 1;
}

// A created atom at a Cartesian position.
int AddPoint(CStructure& s, float x, float y, float z, SHORT kind = AtomKindSite)
{
    CAtom atom;
    // An index of -1 ties the atom to no entry of the parameter list, so the tests can place
    // points without defining sites.
    atom.code.parmIndex = -1;
    atom.position[0] = x, atom.position[1] = y, atom.position[2] = z;
    atom.kind = kind;
    // Callers keep the index that Add returns instead of assuming that the array started empty.
    return int(s.atoms.atoms.Add(atom));
}

// R applied to the crystal axis (0 a, 1 b, 2 c), normalised.
void ViewOfAxis(const CStructure& s, int axis, float* out)
{
    float unit[3] = {0, 0, 0};
    unit[axis] = 1;
    float cart[3];
    TransformPoint(s.cell.matrix, unit, cart);
    float turn[16];
    std::copy_n(s.displayData.orientation, 16, turn);
    // An axis is a direction, so the translation is cleared in a copy; left in, it would shift the
    // result as well as turn it and spoil the length taken below.
    turn[12] = turn[13] = turn[14] = 0;
    TransformPoint(turn, cart, out);
    // A step of one along a is 6 long in the fixture's cell, so the division is what makes the
    // result comparable with (0, 0, 1). The axis must not have zero length.
    const float length = float(VecLength(out));
    for (int k = 0; k < 3; ++k)
        out[k] /= length;
}

void ExpectIdentity(const float* m)
{
    float identity[16];
    MatSetIdentity(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], identity[i], 1e-6f) << i;
}

// Beta is 110 degrees, so a and c are not perpendicular and a method that confused c with the
// Cartesian z axis would fail here. GoogleTest builds a new fixture for each test, so s carries
// nothing over from one to the next.
class OrientationTest : public testing::Test {
protected:
    void SetUp() override { Prepare(s, 1400, 6.0f, 7.0f, 8.0f, 90.0f, 110.0f, 90.0f); }
    // theConf outlives the fixture, so a view stored by one test would otherwise steer
    // ResetOrientation in a later one.
    void TearDown() override { theConf.SetDefaults(); }
    CStructure s;
};

TEST_F(OrientationTest, RotateStructureActsAboutScreenAxesAfterTheCurrentTurn)
{
    const float angles[3] = {30.0f, 40.0f, 50.0f};
    // Starting from a 20 degree turn makes the order of multiplication visible; from the identity
    // both orders would give the same matrix.
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    float before[16];
    std::copy_n(s.displayData.orientation, 16, before);

    // The mask has one bit per screen axis, 0x1, 0x2 and 0x4 for x, y and z. 0x8 names none of
    // them, and a null angle pointer is refused even with the three bits set; both calls must
    // leave the matrix exactly as it was, hence EXPECT_EQ.
    s.RotateStructure(0x8, angles);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(s.displayData.orientation[i], before[i]);
    s.RotateStructure(0x7, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(s.displayData.orientation[i], before[i]);

    // Bit 0x2 takes angles[1], so the turn is 40 degrees about y and the 30 and 50 beside it must
    // be ignored.
    s.RotateStructure(0x2, angles);
    float turn[16], expected[16];
    MatRotationAboutAxis(1, turn, 40.0f);
    MatMultiply(before, turn, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(s.displayData.orientation[i], expected[i], 1e-6f);
}

TEST_F(OrientationTest, RotateAndUpdateMovesTheViewPositions)
{
    const int atom = AddPoint(s, 1, 0, 0);
    const float quarter[3] = {0, 0, 90.0f};
    s.RotateAndUpdate(0x4, quarter);
    float expected[3];
    TransformPoint(s.displayData.orientation, s.atoms.atoms[atom].position, expected);
    ExpectPoint(s.atoms.atoms[atom].viewPosition, expected[0], expected[1], expected[2]);
    // A quarter turn about z takes (1, 0, 0) to y = 1 or y = -1. The absolute value leaves the
    // sense of rotation open and still proves that the atom moved.
    EXPECT_NEAR(std::fabs(expected[1]), 1.0f, 1e-6f);
}

TEST_F(OrientationTest, ViewAlongACrystalAxisPutsItOnTheViewAxis)
{
    float v[3];
    // Codes 0 to 2 pick a, b and c. The second argument reverses the view, which puts the same
    // axis on -z.
    ASSERT_EQ(s.SetViewAlongAxis(0, FALSE), 1);
    ViewOfAxis(s, 0, v);
    ExpectPoint(v, 0, 0, 1);
    ASSERT_EQ(s.SetViewAlongAxis(0, TRUE), 1);
    ViewOfAxis(s, 0, v);
    ExpectPoint(v, 0, 0, -1);
    // c is not perpendicular to a, so looking along it is not looking along z.
    ASSERT_EQ(s.SetViewAlongAxis(2, FALSE), 1);
    ViewOfAxis(s, 2, v);
    ExpectPoint(v, 0, 0, 1);
    // Code 4 is checked on the Cartesian y axis itself, without going through the cell matrix.
    ASSERT_EQ(s.SetViewAlongAxis(4, FALSE), 1);
    const float y[3] = {0, 1, 0};
    float turned[3];
    TransformPoint(s.displayData.orientation, y, turned);
    ExpectPoint(turned, 0, 0, 1);
}

TEST_F(OrientationTest, ViewAlongACrystalDirection)
{
    const float direction[3] = {1, 0, 1};
    // Code 6 reads the direction from the third argument, in crystal coordinates, so (1, 0, 1)
    // means a + c. A rotation keeps its length, the square root of 36 + 64 + 96 cos 110, about
    // 8.2, and that whole length must end up on z.
    ASSERT_EQ(s.SetViewAlongAxis(6, FALSE, direction), 1);
    float cart[3], turned[3];
    TransformPoint(s.cell.matrix, direction, cart);
    float turn[16];
    std::copy_n(s.displayData.orientation, 16, turn);
    TransformPoint(turn, cart, turned);
    ExpectPoint(turned, 0, 0, float(VecLength(cart)), 1e-4f);
}

TEST_F(OrientationTest, RefusedViewsLeaveTheIdentityAndTheAtoms)
{
    const int atom = AddPoint(s, 1, 2, 3);
    // A marker value that no update would produce: if it survives, the view positions were not
    // recomputed.
    s.atoms.atoms[atom].viewPosition[0] = 42.0f;
    const float none[3] = {0, 0, 0};
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    // A zero vector has no direction to look along. The call returns 0 but still resets the
    // orientation, which the 20 degree turn set just before makes visible. An unknown code, 8
    // below, behaves the same way.
    EXPECT_EQ(s.SetViewAlongAxis(6, FALSE, none), 0);
    ExpectIdentity(s.displayData.orientation);
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    EXPECT_EQ(s.SetViewAlongAxis(8, FALSE), 0);
    ExpectIdentity(s.displayData.orientation);
    EXPECT_EQ(s.atoms.atoms[atom].viewPosition[0], 42.0f);
}

TEST_F(OrientationTest, ViewAlongTwoSelectedAtoms)
{
    // This atom is never selected; it is there so that the pair is not simply the first two atoms
    // added.
    AddPoint(s, 9, 9, 9);
    const int a = AddPoint(s, 1, 1, 1);
    const int b = AddPoint(s, 1, 3, 1);
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    float before[16];
    std::copy_n(s.displayData.orientation, 16, before);
    s.displayData.shift[0] = 2.0f;

    // With fewer than two selected atoms nothing changes.
    EXPECT_EQ(s.SetViewAlongAxis(7, FALSE), 0);
    // The bond entry must not count as an atom, so after these two additions the selection still
    // holds one atom and code 7 is refused. Unlike the refusals of codes 6 and 8, this one keeps
    // the orientation and the shift.
    s.selection.AddTail(new CObjectInfo(ObjectBond, 0));
    s.selection.AddTail(new CObjectInfo(ObjectAtom, a));
    EXPECT_EQ(s.SetViewAlongAxis(7, FALSE), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(s.displayData.orientation[i], before[i]);
    EXPECT_EQ(s.displayData.shift[0], 2.0f);

    s.selection.AddTail(new CObjectInfo(ObjectAtom, b));
    ASSERT_EQ(s.SetViewAlongAxis(7, FALSE), 1);
    // The first selected atom becomes the centre of rotation. The second lies 2 away along y, so
    // it is drawn 2 along z from that centre: (1, 1, 1) turns into (1, 1, 3).
    ExpectPoint(s.displayData.rotationCentre, 1, 1, 1);
    EXPECT_EQ(s.displayData.shift[0], 0.0f);
    ExpectPoint(s.atoms.atoms[b].viewPosition, 1, 1, 3);
}

TEST_F(OrientationTest, ViewNormalToAPlaneAndItsIndicesBack)
{
    Prepare(s, 1600, 4.0f, 5.0f, 6.0f, 90, 90, 90);
    ASSERT_EQ(s.SetViewNormalToPlane(0, 0, 1), 1);
    ExpectIdentity(s.displayData.orientation);

    ASSERT_EQ(s.SetViewNormalToPlane(1, 1, 0), 1);
    float indices[3];
    // Goes the other way, from the orientation back to the plane's indices. TRUE means that small
    // integers were found within the tolerance given as the first argument.
    EXPECT_TRUE(s.GetOrientationAngles(0.01f, indices));
    ExpectPoint(indices, 1, 1, 0, 0.01f);

    // Normal to (1 0 1) in the monoclinic cell: the view axis is a* + c*, not a + c.
    Prepare(s, 1400, 6.0f, 7.0f, 8.0f, 90, 110, 90);
    ASSERT_EQ(s.SetViewNormalToPlane(1, 0, 1), 1);
    EXPECT_TRUE(s.GetOrientationAngles(0.01f, indices));
    ExpectPoint(indices, 1, 0, 1, 0.01f);
    float inPlane[3];
    // For the plane (1 0 1) and the direction [1 0 -1] the sum 1*1 + 0*0 + 1*(-1) is zero, so the
    // direction must show no z component.
    const float aMinusC[3] = {1, 0, -1};  // lies in the plane: perpendicular to the view
    TransformPoint(s.cell.matrix, aMinusC, inPlane);
    float turned[3];
    TransformPoint(s.displayData.orientation, inPlane, turned);
    EXPECT_NEAR(turned[2], 0.0f, 1e-4f);
}

TEST_F(OrientationTest, OrientationAnglesWithoutSmallIntegersReturnTheRawDirection)
{
    Prepare(s, 1600, 4.0f, 5.0f, 6.0f, 90, 90, 90);
    MatRotationAboutAxis(0, s.displayData.orientation, 37.3f);
    float indices[3];
    EXPECT_FALSE(s.GetOrientationAngles(1e-4f, indices));
    float p[16];
    // Cell matrix followed by orientation puts a, b and c into the view, and elements 2, 6 and 10
    // are their z components. Here a gives 0, b about 3.03 in size (5 sin 37.3) and c about 4.77
    // (6 cos 37.3), a ratio that no small integers meet within 1e-4. The unscaled values are then
    // returned along with FALSE.
    MatMultiply(s.cell.matrix, s.displayData.orientation, p);
    ExpectPoint(indices, p[2], p[6], p[10]);
}

// One cell and the view expected of it. The name becomes part of the GoogleTest name, so it must
// be unique and made of letters and digits. An axis of -1 skips that check.
struct DefaultCase {
    const char* name;
    int code;
    float cell[6];
    int viewAxis;  // crystal axis expected along z, or -1
    int xAxis;  // crystal axis expected along x, or -1
    float xSide = 1.0f;  // -1: along -x
};

// SetUp has already installed the monoclinic cell when the test body runs; the body's own Prepare
// call replaces it.
class DefaultOrientationTest : public OrientationTest, public testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultOrientationTest, ByCrystalSystemAndCell)
{
    const DefaultCase& c = GetParam();
    Prepare(s, c.code, c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    // Zero tilts leave the bare default view, so the axes can be compared directly.
    const float tilt[2] = {0, 0};
    ASSERT_EQ(s.SetDefaultOrientation(tilt), 1);
    float v[3];
    if (c.viewAxis >= 0) {
        ViewOfAxis(s, c.viewAxis, v);
        ExpectPoint(v, 0, 0, 1, 1e-5f);
    }
    if (c.xAxis >= 0) {
        ViewOfAxis(s, c.xAxis, v);
        ExpectPoint(v, c.xSide, 0, 0, 1e-5f);
    }
}

// Two monoclinic cases show the sign rule: looking along b with c on x leaves a as the third, and
// b, c, a is cyclic, so c stays on +x; with a longer, the order b, a, c is not cyclic and a goes
// to -x. The orthorhombic and tetragonal cases turn on lengths, so 4, 4, 6 brings c to x while 6,
// 6, 4 keeps c on z.
INSTANTIATE_TEST_SUITE_P(
    Systems, DefaultOrientationTest,
    testing::Values(DefaultCase{"CubicLooksAlongC", 22500, {5, 5, 5, 90, 90, 90}, 2, 0},
                    // Monoclinic: along the unique axis, the longer of the other two along x. The
                    // third axis must show on +y, so unless the view axis, the x axis and the third
                    // run cyclically as a, b, c do, the half turn puts the second on -x.
                    DefaultCase{"MonoclinicBLooksAlongB", 1400, {6, 7, 8, 90, 110, 90}, 1, 2},
                    DefaultCase{"MonoclinicBWithALonger", 1400, {8, 7, 6, 90, 110, 90}, 1, 0, -1},
                    DefaultCase{"MonoclinicALooksAlongA", 1400, {6, 7, 8, 100, 90, 90}, 0, 2, -1},
                    DefaultCase{"MonoclinicCLooksAlongC", 1400, {6, 7, 8, 90, 90, 100}, 2, 1, -1},
                    DefaultCase{"TriclinicLongestAlongX", 100, {4, 5, 6, 80, 85, 75}, -1, 2},
                    DefaultCase{"OrthorhombicLongestAlongX", 1600, {4, 5, 6, 90, 90, 90}, -1, 2},
                    DefaultCase{"OrthorhombicBLongest", 1600, {4, 6, 5, 90, 90, 90}, -1, 1},
                    DefaultCase{"OrthorhombicDescendingStays", 1600, {6, 5, 4, 90, 90, 90}, 2, 0},
                    DefaultCase{"TetragonalLongCAlongX", 7500, {4, 4, 6, 90, 90, 90}, -1, 2},
                    DefaultCase{"TetragonalShortCStays", 7500, {6, 6, 4, 90, 90, 90}, 2, 0},
                    DefaultCase{"HexagonalLooksAlongC", 19100, {3, 3, 5, 90, 90, 120}, 2, 0},
                    DefaultCase{"TrigonalOnHexagonalAxesLooksAlongC", 16600, {3, 3, 5, 90, 90, 120}, 2, 0},
                    // On rhombohedral axes the lengths decide, and three equal ones leave R alone.
                    DefaultCase{"RhombohedralAxesStay", 16601, {5, 5, 5, 80, 80, 80}, -1, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(OrientationTest, DefaultOrientationThenTilts)
{
    Prepare(s, 22500, 5, 5, 5, 90, 90, 90);
    // The default view of a cubic cell with a on x and c on z is the identity, so what remains is
    // the tilt alone: the first value turns about x.
    const float tilt[2] = {30.0f, 0.0f};
    ASSERT_EQ(s.SetDefaultOrientation(tilt), 1);
    float expected[16];
    MatRotationAboutAxis(0, expected, 30.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(s.displayData.orientation[i], expected[i], 1e-6f);
}

TEST_F(OrientationTest, ResetOrientationFollowsTheDefaultView)
{
    s.displayData.shift[0] = s.displayData.shift[1] = 3.0f;
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    s.ResetOrientation();  // the store's default: along z
    ExpectIdentity(s.displayData.orientation);
    EXPECT_EQ(s.displayData.shift[0], 0.0f);
    EXPECT_EQ(s.displayData.shift[1], 0.0f);

    // The first number switches the stored view on, the second is the axis code of
    // SetViewAlongAxis and the third asks for the reversed view.
    const int view[5] = {1, 0, 1, 0, 0};  // along a, reversed
    std::copy_n(view, 5, theConf.Display.View);
    s.ResetOrientation();
    float v[3];
    ViewOfAxis(s, 0, v);
    ExpectPoint(v, 0, 0, -1);

    // With code 6 the last three numbers are the direction, so the third is its first component
    // here and not the reversal flag.
    const int direction[5] = {1, 6, 0, 1, 0};  // along b
    std::copy_n(direction, 5, theConf.Display.View);
    s.ResetOrientation();
    ViewOfAxis(s, 1, v);
    ExpectPoint(v, 0, 0, 1);

    // A zero in front switches the stored view off, and the result is the identity whatever the
    // remaining numbers are.
    const int off[5] = {0, 0, 1, 0, 0};
    std::copy_n(off, 5, theConf.Display.View);
    MatRotationAboutAxis(0, s.displayData.orientation, 20.0f);
    s.ResetOrientation();
    ExpectIdentity(s.displayData.orientation);
}

TEST_F(OrientationTest, ViewTransformTurnsAboutTheCentre)
{
    MatRotationAboutAxis(1, s.displayData.orientation, 35.0f);
    const float centre[3] = {1, 2, 3};
    std::copy_n(centre, 3, s.displayData.rotationCentre);
    const int atom = AddPoint(s, 4, -1, 2);
    // Fills in viewPosition from the orientation and centre set above; without it there would be
    // nothing current to compare the matrix with.
    s.UpdateAfterChange(0);
    float m[16], p[3];
    s.GetViewTransform(m);
    TransformPoint(m, s.atoms.atoms[atom].position, p);
    const float* view = s.atoms.atoms[atom].viewPosition;
    ExpectPoint(p, view[0], view[1], view[2], 1e-5f);
    // The centre is the fixed point of the turn. A matrix holding the rotation without its
    // compensating translation would move it.
    TransformPoint(m, centre, p);
    ExpectPoint(p, 1, 2, 3, 1e-5f);
}

TEST_F(OrientationTest, CenterOfGravityLeavesOutMarkersHiddenAtomsAndCorners)
{
    float out[3] = {7, 7, 7};
    EXPECT_FALSE(s.GetCenterOfGravity(out, TRUE));
    AddPoint(s, 100, 100, 100, AtomKindMarker);
    const int hidden = AddPoint(s, -50, 0, 0);
    s.atoms.atoms[hidden].flags = AtomHidden;
    // A marker and a hidden atom leave nothing to average, so the call fails and out must keep its
    // earlier values.
    EXPECT_FALSE(s.GetCenterOfGravity(out, TRUE));
    ExpectPoint(out, 7, 7, 7);

    AddPoint(s, 1, 2, 3);
    AddPoint(s, 3, 2, 1);
    AddPoint(s, 8, 8, 8, AtomKindCellPoint);
    // The second argument decides whether cell points count. Without them the mean of (1, 2, 3)
    // and (3, 2, 1) is (2, 2, 2); with (8, 8, 8) each sum becomes 12 over three atoms, giving 4.
    ASSERT_TRUE(s.GetCenterOfGravity(out, FALSE));
    ExpectPoint(out, 2, 2, 2);
    ASSERT_TRUE(s.GetCenterOfGravity(out, TRUE));
    ExpectPoint(out, 4, 4, 4);
}

TEST_F(OrientationTest, CenterOfSelectedAtoms)
{
    float out[3] = {7, 7, 7};
    // No atoms at all gives -1, while atoms with an empty selection give 0. In the second case out
    // is zeroed and minMax holds 9999 and -9999, so a caller must look at the count before using
    // the range.
    EXPECT_EQ(s.GetCenterOfSelectedAtoms(out, FALSE, nullptr), -1);
    AddPoint(s, 1, 0, 0);
    const int a = AddPoint(s, 2, 0, 0);
    const int b = AddPoint(s, 2, 4, 0);
    const int c = AddPoint(s, 2, 0, 6);
    float minMax[2];
    EXPECT_EQ(s.GetCenterOfSelectedAtoms(out, FALSE, minMax), 0);
    ExpectPoint(out, 0, 0, 0);
    EXPECT_EQ(minMax[0], 9999.0f);
    EXPECT_EQ(minMax[1], -9999.0f);

    s.selection.AddTail(new CObjectInfo(ObjectAtom, c));
    s.selection.AddTail(new CObjectInfo(ObjectAtomLabel, 0));
    s.selection.AddTail(new CObjectInfo(ObjectAtom, a));
    s.selection.AddTail(new CObjectInfo(ObjectAtom, b));
    EXPECT_EQ(s.GetCenterOfSelectedAtoms(out, FALSE, minMax), 3);
    ExpectPoint(out, 2, 4.0f / 3, 2);
    // The range is the nearest and farthest distance from the centre to a selected atom. From (2,
    // 4/3, 2) these are about 2.40 to a, 3.33 to b and 4.22 to c; the label entry adds neither to
    // the count nor to the mean.
    EXPECT_NEAR(minMax[0], std::hypot(4.0f / 3, 2.0f), 1e-5f);
    EXPECT_NEAR(minMax[1], std::hypot(4.0f / 3, 4.0f), 1e-5f);

    // TRUE returns the same centre in crystal coordinates, so the cell matrix must bring it back.
    // The range may be left out with a null pointer.
    EXPECT_EQ(s.GetCenterOfSelectedAtoms(out, TRUE, nullptr), 3);
    float cart[3];
    TransformPoint(s.cell.matrix, out, cart);
    ExpectPoint(cart, 2, 4.0f / 3, 2, 1e-5f);
}

TEST_F(OrientationTest, EllipsoidTransformTurnsTheAxesToTheView)
{
    Prepare(s, 1600, 4.0f, 5.0f, 6.0f, 90, 90, 90);
    MatRotationAboutAxis(2, s.displayData.orientation, 90.0f);
    // Each group of four floats is one axis in crystal coordinates. The first two come to length 1
    // (0.25 * 4 and 0.2 * 5); the third is (0.4, 0, 0.6), about 0.72 long, so it shows whether the
    // result is normalised.
    float axes[16] = {};
    axes[0] = 0.25f;  // along a
    axes[5] = 0.2f;  // along b
    axes[8] = 0.1f;  // along a and c
    axes[10] = 0.1f;
    float op[16];
    MatSetIdentity(op);
    op[12] = 1.0f;  // a translation moves nothing that is a difference
    float out[16];
    s.GetEllipsoidTransform(axes, out, op);
    float column[3];
    for (int col = 0; col < 3; ++col) {
        float cart[3], turned[3];
        TransformPoint(s.cell.matrix, axes + 4 * col, cart);
        float turn[16];
        std::copy_n(s.displayData.orientation, 16, turn);
        TransformPoint(turn, cart, turned);
        const float length = float(VecLength(turned));
        for (int k = 0; k < 3; ++k)
            column[k] = turned[k] / length;
        ExpectPoint(out + 4 * col, column[0], column[1], column[2]);
    }
    EXPECT_EQ(out[15], 1.0f);
    EXPECT_EQ(out[12], 0.0f);
}

}  // namespace
