/*
 * Checks how ComputeDisplacementEllipsoids turns the displacement data of the sites into
 * ellipsoids, and tries SolveEigen3 and SolveLinear3 on their own. A test builds a cell, adds
 * sites with OneSite and tensors with AddTherm, runs the computation and reads the results back
 * from the sites. In an ellipsoid, elements 0 to 11 are three rows of four, where the first three
 * numbers of a row give an axis in fractional coordinates, and elements 12 to 14 are the radii.
 * Tensors refer to their site by index, so the order of the OneSite calls matters.
 */
#include "model/ellipsoid.h"

#include "model/base/cell.h"
#include "model/parms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CCell Cell(float a, float b, float c, float alpha = 90, float beta = 90, float gamma = 90)
{
    CCell cell;
    cell.SetParameters(a, b, c, alpha, beta, gamma);
    return cell;
}

// Appends a site on every call, so two calls on one list give sites 0 and 1. Kinds 1 to 3 take
// their values from a tensor entry, kinds 4 and 5 from iso.
CParms& OneSite(CParms& list, int kind, float iso = -999)
{
    CParm p;
    p.displacementKind = BYTE(kind);
    p.isoDisplacement = iso;
    list.sites.Add(p);
    return list;
}

// The values are stored in the order 11, 22, 33, 12, 13, 23. The site index is not checked here,
// which lets a test add an entry for a site that does not exist.
void AddTherm(CParms& list, int site, float u11, float u22, float u33, float u12 = 0, float u13 = 0, float u23 = 0)
{
    CTherm t;
    t.siteIndex = site;
    const float v[6] = {u11, u22, u33, u12, u13, u23};
    std::copy(v, v + 6, t.values);
    list.therms.Add(t);
}

// Cartesian length of a fractional vector.
double Length(const CCell& cell, const float* v)
{
    float cart[3];
    cell.VezavodCoordinates(v, cart, 1);
    return std::sqrt(double(cart[0]) * cart[0] + double(cart[1]) * cart[1] + double(cart[2]) * cart[2]);
}

double CartesianDot(const CCell& cell, const float* u, const float* v)
{
    float a[3], b[3];
    cell.VezavodCoordinates(u, a, 1);
    cell.VezavodCoordinates(v, b, 1);
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

// A sphere has no axes of its own, so its rows are the inverse cell matrix copied exactly, and the
// three radii are equal.
void ExpectSphere(const CCell& cell, const float* m, float radius)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m[i], cell.inverse[i]) << i;
    for (int i = 12; i < 15; ++i)
        EXPECT_NEAR(m[i], radius, 1e-5) << i;
}

TEST(EllipsoidTest, IsotropicSpheres)
{
    const CCell cell = Cell(5, 6, 7, 90, 100, 90);
    CParms list;
    OneSite(list, 4, 0.02f);
    // Kind 5 gives B = 8 pi^2 U, so 1.5791 / 78.9568 = 0.02 and the radius is the same 0.14142 as
    // for kind 4 with U = 0.02.
    OneSite(list, 5, 1.5791f);
    list.ComputeDisplacementEllipsoids(cell);
    ExpectSphere(cell, list.sites[0].ellipsoid, std::sqrt(0.02f));
    ExpectSphere(cell, list.sites[1].ellipsoid, 0.14142f);
    EXPECT_EQ(list.sites[0].ellipsoidValid, 1);
    EXPECT_EQ(list.hasDisplacement, 1);
}

TEST(EllipsoidTest, SitesWithoutDisplacementGetTheDefaultRadius)
{
    const CCell cell = Cell(5, 5, 5);
    CParms list;
    // A value as small as 0.0005 counts as no displacement: the radius is the default 0.3 and not
    // sqrt(0.0005) = 0.022, and hasDisplacement stays 0.
    OneSite(list, 4, 0.0005f);
    OneSite(list, 0);
    list.ComputeDisplacementEllipsoids(cell, 0.3f);
    ExpectSphere(cell, list.sites[0].ellipsoid, 0.3f);
    ExpectSphere(cell, list.sites[1].ellipsoid, 0.3f);
    EXPECT_EQ(list.sites[1].ellipsoidValid, 1);
    EXPECT_EQ(list.hasDisplacement, 0);
}

TEST(EllipsoidTest, AnisotropicKindWithoutEntryKeepsAZeroMatrix)
{
    CParms list;
    OneSite(list, 2);
    // A leftover value shows that the computation clears the matrix even when no tensor entry
    // follows.
    list.sites[0].ellipsoid[0] = 9;
    list.ComputeDisplacementEllipsoids(Cell(5, 5, 5));
    for (float v : list.sites[0].ellipsoid)
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(list.sites[0].ellipsoidValid, 1);
    EXPECT_EQ(list.hasDisplacement, 1);
}

TEST(EllipsoidTest, OrthogonalTensorGivesAxesAlongTheCellEdges)
{
    const CCell cell = Cell(4, 5, 6);
    for (int kind : {1, 2, 3}) {
        // The same tensor as U, as B = 8 pi^2 U and as beta = 2 pi^2 U a*_i a*_j.
        const double scale[3] = {1, 78.956835, 19.739209 / 16}, scaleB = 19.739209 / 25, scaleC = 19.739209 / 36;
        CParms list;
        OneSite(list, kind);
        // Kinds 1 and 2 scale all three elements alike, while kind 3 needs a factor for each axis.
        // For a = 4, U11 = 0.01 becomes 0.01 * 19.739209 / 16 = 0.012337, and the radius must
        // still come out as 0.1.
        const double s1 = scale[kind - 1], s2 = kind == 3 ? scaleB : s1, s3 = kind == 3 ? scaleC : s1;
        AddTherm(list, 0, float(0.01 * s1), float(0.04 * s2), float(0.09 * s3));
        list.ComputeDisplacementEllipsoids(cell);
        const float* m = list.sites[0].ellipsoid;
        const float expected[3] = {0.1f, 0.2f, 0.3f};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(m[12 + axis], expected[axis], 1e-4) << kind;
            // The axis rows are fractional but have Cartesian length 1; the size of the ellipsoid
            // is held in the radii alone.
            EXPECT_NEAR(Length(cell, m + 4 * axis), 1.0, 1e-4);
            for (int j = 0; j < 3; ++j) {
                if (j != axis) {
                    EXPECT_NEAR(m[4 * axis + j], 0, 1e-5) << kind;
                }
            }
        }
    }
}

TEST(EllipsoidTest, TwoEqualEigenvaluesGiveAPerpendicularFrame)
{
    const CCell cell = Cell(5, 5, 8);
    CParms list;
    OneSite(list, 1);
    AddTherm(list, 0, 0.02f, 0.02f, 0.05f);
    list.ComputeDisplacementEllipsoids(cell);
    const float* m = list.sites[0].ellipsoid;
    // A unit vector along c has the fractional component 1/8 in a cell with c = 8. The sign of an
    // eigenvector is arbitrary, hence the fabs.
    EXPECT_NEAR(std::fabs(m[10]), 1.0 / 8, 1e-6);  // row 2 along c
    EXPECT_NEAR(m[14], std::sqrt(0.05), 1e-4);
    EXPECT_NEAR(m[12], std::sqrt(0.02), 1e-4);
    EXPECT_NEAR(m[13], std::sqrt(0.02), 1e-4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Length(cell, m + 4 * i), 1.0, 1e-5);
        for (int j = i + 1; j < 3; ++j)
            EXPECT_NEAR(CartesianDot(cell, m + 4 * i, m + 4 * j), 0, 1e-5);
    }

    // SolveEigen3 counts from 1, so the arrays have size 4 and index 0 is unused.
    float a[4][4] = {}, values[4] = {}, vectors[4][4] = {};
    a[1][1] = a[2][2] = 0.02f, a[3][3] = 0.05f;
    // The return value tells which eigenvalues coincide: -2 for the lower two, -4 for the upper
    // two, -6 for all three, 0 for none and 6 for a zero matrix.
    EXPECT_EQ(SolveEigen3(a, values, vectors), -2);
    a[1][1] = 0.01f;
    a[2][2] = a[3][3] = 0.07f;
    EXPECT_EQ(SolveEigen3(a, values, vectors), -4);
    EXPECT_NEAR(std::fabs(vectors[1][1]), 1, 1e-6);
}

TEST(EllipsoidTest, GeneralTensorInAMonoclinicCell)
{
    const CCell cell = Cell(5.5f, 7, 9, 90, 104, 90);
    const float u[6] = {0.021f, 0.034f, 0.015f, 0.0f, 0.004f, 0.0f};
    CParms list;
    OneSite(list, 1);
    AddTherm(list, 0, u[0], u[1], u[2], u[3], u[4], u[5]);
    list.ComputeDisplacementEllipsoids(cell);
    const float* m = list.sites[0].ellipsoid;
    // Each axis is an eigenvector of T G with the square of its radius as eigenvalue.
    const double recip[3] = {cell.aStar, cell.bStar, cell.cStar};
    // Maps a row and column of the symmetric tensor to the packed order of u, for example row 0,
    // column 2 to u[4], the 13 element.
    const int index[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
    for (int row = 0; row < 3; ++row) {
        const float* v = m + 4 * row;
        // The dot products of the cell edges with v give G v, the metric tensor applied to the
        // axis, without building G itself.
        float unit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        double Gv[3];
        for (int i = 0; i < 3; ++i)
            Gv[i] = CartesianDot(cell, unit[i], v);
        for (int i = 0; i < 3; ++i) {
            double TGv = 0;
            for (int k = 0; k < 3; ++k)
                TGv += u[index[i][k]] * recip[i] * recip[k] * Gv[k];
            EXPECT_NEAR(TGv, double(m[12 + row]) * m[12 + row] * v[i], 1e-6) << row;
        }
        EXPECT_NEAR(Length(cell, v), 1, 1e-5);
    }
    // The axes are sorted by increasing radius, as the solver returns its eigenvalues in ascending
    // order.
    EXPECT_LT(m[12], m[13]);
    EXPECT_LT(m[13], m[14]);
}

TEST(EllipsoidTest, NonPositiveTensors)
{
    const CCell cell = Cell(5, 5, 5);
    CParms list;
    OneSite(list, 1);
    OneSite(list, 1);
    AddTherm(list, 0, 0.01f, 0.01f, -0.01f);  // skipped
    // The diagonal is positive, but the 0.02 off it gives 0.01 - 0.02 = -0.01 as an eigenvalue.
    // Such a site gets a sphere of radius -0.1, so a negative radius sets it apart from the
    // skipped site with its zero matrix.
    AddTherm(list, 1, 0.01f, 0.01f, 0.01f, 0.02f);  // eigenvalues -0.01, 0.01, 0.03
    AddTherm(list, 7, 0.01f, 0.01f, 0.01f);  // a site that is not there
    list.ComputeDisplacementEllipsoids(cell);
    for (float v : list.sites[0].ellipsoid)
        EXPECT_EQ(v, 0.0f);
    ExpectSphere(cell, list.sites[1].ellipsoid, -0.1f);
}

TEST(EllipsoidTest, LaterEntryForTheSameSiteWins)
{
    const CCell cell = Cell(5, 5, 5);
    CParms list;
    OneSite(list, 1);
    AddTherm(list, 0, 0.01f, 0.04f, 0.09f);
    AddTherm(list, 0, 0.04f, 0.04f, 0.04f);  // all equal: a sphere
    list.ComputeDisplacementEllipsoids(cell);
    ExpectSphere(cell, list.sites[0].ellipsoid, 0.2f);
}

TEST(EllipsoidTest, Solvers)
{
    float a[4][4] = {}, values[4] = {}, vectors[4][4] = {};
    EXPECT_EQ(SolveEigen3(a, values, vectors), 6);
    EXPECT_EQ(values[1], 0.0f);
    // The 1-2 block has the eigenvalues 2 -+ sqrt(1 + 0.25), and axis 3 stands alone with the
    // value 2. That one is second in ascending order, so its vector is row 2 with component 3
    // equal to 1.
    a[1][1] = 3, a[2][2] = 1, a[3][3] = 2, a[1][2] = a[2][1] = 0.5f;
    ASSERT_EQ(SolveEigen3(a, values, vectors), 0);
    EXPECT_NEAR(values[1], 2 - std::sqrt(1.25), 1e-5);
    EXPECT_NEAR(values[2], 2, 1e-5);
    EXPECT_NEAR(values[3], 2 + std::sqrt(1.25), 1e-5);
    EXPECT_NEAR(std::fabs(vectors[2][3]), 1, 1e-5);
    // Only the entries set above are changed back, so the test counts on the solver leaving the
    // rest of the input at zero.
    a[1][2] = a[2][1] = 0, a[1][1] = a[2][2] = a[3][3] = 0.5f;
    EXPECT_EQ(SolveEigen3(a, values, vectors), -6);

    // The row sums are 3, 5 and 5, equal to b, so the solution is 1 in each component.
    const double m[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
    const double b[3] = {3, 5, 5};
    double x[3];
    SolveLinear3(m, b, x);
    for (double v : x)
        EXPECT_NEAR(v, 1, 1e-12);
    // The second row is twice the first, so there is no unique solution. The result is not
    // specified beyond being free of infinities and NaN.
    const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
    SolveLinear3(singular, b, x);
    for (double v : x)
        EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
