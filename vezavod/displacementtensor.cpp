/*
 * Turns displacement tensors from one frame into another and reduces a tensor to its equivalent
 * isotropic value. A basis is built first, from a SCALE matrix or a cell matrix; TensorTransform
 * expands it into a 6 x 6 table of coefficients, and its two methods run values or their
 * uncertainties through that table. The free functions build the table for a single use, so many
 * tensors with one basis are better served by one TensorTransform.
 */
#include "displacementtensor.h"

#include "numerictext.h"

#include <cmath>

namespace {

// Row and column of the six tensor values.
constexpr int RowOf[6] = {0, 1, 2, 0, 0, 1};
constexpr int ColumnOf[6] = {0, 1, 2, 1, 2, 2};

double RowLength(const double (&row)[3])
{
    return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
}

// The coefficient of the independent value k in element (i, j) of B U B^T.
double Coefficient(const TensorBasis& basis, int i, int j, int k)
{
    // An off-diagonal value stands for two equal entries of U, (r, c) and (c, r), so both products
    // count; a diagonal value has one.
    const int r = RowOf[k];
    const int c = ColumnOf[k];
    const double direct = basis.b[i][r] * basis.b[j][c];
    return r == c ? direct : direct + basis.b[i][c] * basis.b[j][r];
}

}  // namespace

TensorBasis BasisFromScale(const float (&scale)[3][3])
{
    TensorBasis basis{};
    for (int i = 0; i < 3; ++i) {
        double row[3] = {scale[i][0], scale[i][1], scale[i][2]};
        // A row of zeros gives a zero row in the basis instead of a division by zero.
        const double length = RowLength(row);
        for (int j = 0; j < 3; ++j)
            basis.b[i][j] = length > 0 ? row[j] / length : 0.0;
    }
    return basis;
}

TensorBasis BasisFromCellMatrix(const float (&cell)[16])
{
    float inverse[16];
    InvertMatrix(cell, inverse);
    TensorBasis basis{};
    for (int j = 0; j < 3; ++j) {
        // The cell vectors are the rows of cell, so the columns of its inverse are the reciprocal
        // vectors, and their lengths are a*, b* and c*.
        const double column[3] = {inverse[j], inverse[4 + j], inverse[8 + j]};
        const double reciprocal = RowLength(column);
        for (int i = 0; i < 3; ++i)
            basis.b[i][j] = std::isfinite(reciprocal) ? double(cell[4 * j + i]) * reciprocal : 0.0;
    }
    return basis;
}

TensorTransform::TensorTransform(const TensorBasis& basis)
{
    for (int e = 0; e < 6; ++e)
        for (int k = 0; k < 6; ++k)
            m_coefficients[k][e] = Coefficient(basis, RowOf[e], ColumnOf[e], k);
}

void TensorTransform::Apply(const float (&in)[6], float (&out)[6]) const
{
    // The six sums side by side, each over the values in their order: the same sums, unrolled so
    // that they stay in registers.
    double sums[6] = {0, 0, 0, 0, 0, 0};
#pragma GCC unroll 6
    for (int k = 0; k < 6; ++k) {
        const double value = in[k] == -999.0f ? 0.0 : double(in[k]);
#pragma GCC unroll 6
        for (int e = 0; e < 6; ++e)
            sums[e] += m_coefficients[k][e] * value;
    }
    for (int e = 0; e < 6; ++e)
        out[e] = float(sums[e]);
}

void TensorTransform::ApplyToEsds(const float (&in)[6], float (&out)[6]) const
{
    double sums[6] = {0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        const double variance = in[k] > 0 ? double(in[k]) * double(in[k]) : 0.0;
        // Variances add with squared coefficients: a coefficient of 2 and an uncertainty of 0.01
        // give 4 x 0.0001, and so 0.02.
        for (int e = 0; e < 6; ++e)
            sums[e] += m_coefficients[k][e] * m_coefficients[k][e] * variance;
    }
    for (int e = 0; e < 6; ++e)
        out[e] = float(std::sqrt(sums[e]));
}

void TransformTensor(const TensorBasis& basis, const float (&in)[6], float (&out)[6])
{
    TensorTransform(basis).Apply(in, out);
}

void TransformTensorEsds(const TensorBasis& basis, const float (&in)[6], float (&out)[6])
{
    TensorTransform(basis).ApplyToEsds(in, out);
}

float EquivalentU(const float* u, const float* cell)
{
    const double rad = 3.14159265358979 / 180;
    const double a = cell[0], b = cell[1], c = cell[2];
    const double ca = std::cos(cell[3] * rad), cb = std::cos(cell[4] * rad), cg = std::cos(cell[5] * rad);
    const double v2 = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
    if (!(a > 0 && b > 0 && c > 0 && v2 > 0))
        return -999.0f;
    const double v = a * b * c * std::sqrt(v2);
    const double as = b * c * std::sin(cell[3] * rad) / v, bs = a * c * std::sin(cell[4] * rad) / v,
                 cs = a * b * std::sin(cell[5] * rad) / v;
    // Each value is weighted by its reciprocal lengths and the dot product of its two cell edges.
    // With right angles the cosines vanish and as * a is 1, so 0.01, 0.02, 0.03 give 0.06 / 3 =
    // 0.02.
    const double trace = u[0] * as * as * a * a + u[1] * bs * bs * b * b + u[2] * cs * cs * c * c +
                         2 * u[3] * as * bs * a * b * cg + 2 * u[4] * as * cs * a * c * cb +
                         2 * u[5] * bs * cs * b * c * ca;
    return float(trace / 3);
}
