/*
 * Converts between fractional and Cartesian coordinates and derives lengths, angles and plane
 * spacings from the shared cell_matrix, whose columns are the axes a, b and c. That matrix has to
 * be set before the conversions mean anything; set_cell_if_closed is the way in for values that
 * may not form a cell. The inverse is held as cofactors and a determinant, which serve both
 * cart_to_frac and lattice_plane_spacings. A separate part screens stored points: find_near runs
 * one loop, built with or without AVX2, and returns the indices that may lie within reach.
 * d_spacing and cell_volume work from the values passed, not from the matrix.
 */
#include "metric.h"

#include "model.h"
#include "processorfeatures.h"
#include "reporter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

void set_cell(double a, double b, double c, double alpha, double beta, double gamma)
{
    const double values[6] = {a, b, c, alpha, beta, gamma};
    for (int i = 0; i < 6; ++i)
        cell_parameters[i] = values[i];
    set_cell_matrix(a, b, c, alpha, beta, gamma);
}

// Writes the matrix alone and leaves cell_parameters as they were; set_cell keeps the two in step.
// The axis a is laid along x and b in the xy plane, which makes the matrix upper triangular.
void set_cell_matrix(double a, double b, double c, double alpha, double beta, double gamma)
{
    double ca = std::cos(alpha * degrees_to_radians);
    double cb = std::cos(beta * degrees_to_radians);
    double cg = std::cos(gamma * degrees_to_radians);
    double sg = std::sin(gamma * degrees_to_radians);
    cell_matrix[0][0] = a;
    cell_matrix[0][1] = b * cg;
    cell_matrix[0][2] = c * cb;
    cell_matrix[1][0] = 0;
    cell_matrix[1][1] = b * sg;
    cell_matrix[1][2] = c * (ca - cb * cg) / sg;
    cell_matrix[2][0] = 0;
    cell_matrix[2][1] = 0;
    // The height of c above the ab plane. Angles that close no cell can make the radicand negative
    // and this element NaN, which is why outside values go through cell_angles_close first.
    cell_matrix[2][2] = c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg) / sg;
}

bool cell_angles_close(const double cell[6])
{
    // Three right angles give 1. Angles of 60, 60 and 120 lie flat: 1 - 0.25 - 0.25 - 0.25 + 2 x
    // 0.5 x 0.5 x (-0.5) = 0, so they are refused.
    const double ca = std::cos(cell[3] * degrees_to_radians);
    const double cb = std::cos(cell[4] * degrees_to_radians);
    const double cg = std::cos(cell[5] * degrees_to_radians);
    // The squared volume of the unit cell of these angles; at most 0 when one angle is as large as
    // the other two together, or the three together reach 360 degrees.
    return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg > 1e-10;
}

bool set_cell_if_closed(const double cell[6])
{
    if (!cell_angles_close(cell)) {
        warn("The cell angles %.3f, %.3f and %.3f do not close a cell !\nThe previous cell is kept.", cell[3], cell[4],
             cell[5]);
        return false;
    }
    set_cell(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    return true;
}

void cell_from_matrix(double cell[6])
{
    double column[3][3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            column[j][i] = cell_matrix[i][j];
    auto dot = [&](int p, int q) {
        return column[p][0] * column[q][0] + column[p][1] * column[q][1] + column[p][2] * column[q][2];
    };
    for (int j = 0; j < 3; ++j)
        cell[j] = std::sqrt(dot(j, j));
    // Without a cell the lengths are 0 and the angles read as 0, like the cell values of a reset.
    auto angle = [&](int p, int q) {
        return cell[p] * cell[q] == 0 ? 0.0 : std::acos(dot(p, q) / (cell[p] * cell[q])) * radians_to_degrees;
    };
    // Alpha lies between b and c, beta between a and c, gamma between a and b.
    cell[3] = angle(1, 2);
    cell[4] = angle(0, 2);
    cell[5] = angle(0, 1);
}

void frac_to_cart(const double fractional[3], double cartesian[3])
{
    // The sums are held apart until all three are done, so that both arguments may be the same
    // array.
    double result[3];
    for (int i = 0; i < 3; ++i)
        result[i] =
            cell_matrix[i][0] * fractional[0] + cell_matrix[i][1] * fractional[1] + cell_matrix[i][2] * fractional[2];
    for (int i = 0; i < 3; ++i)
        cartesian[i] = result[i];
}

cell_inverse inverse_of_cell()
{
    const double(&m)[3][3] = cell_matrix;
    cell_inverse inverse;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Taking the indices cyclically builds the cofactor's sign in. For i = 0, j = 1 the
            // rows are 1, 2 and the columns 2, 0: m[1][2] * m[2][0] - m[1][0] * m[2][2], with no
            // separate factor of -1.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            inverse.cofactor[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    inverse.determinant =
        m[0][0] * inverse.cofactor[0][0] + m[0][1] * inverse.cofactor[0][1] + m[0][2] * inverse.cofactor[0][2];
    return inverse;
}

void cart_to_frac(const double cartesian[3], double fractional[3])
{
    // Works the inverse out anew at each call. With an all-zero matrix the determinant is 0 and
    // the fractions come out as NaN.
    cart_to_frac(inverse_of_cell(), cartesian, fractional);
}

// Takes the angles in degrees, unlike d_spacing, and leaves the stored cell alone.
double cell_volume(double a, double b, double c, double alpha, double beta, double gamma)
{
    double ca = std::cos(alpha * degrees_to_radians);
    double cb = std::cos(beta * degrees_to_radians);
    double cg = std::cos(gamma * degrees_to_radians);
    return a * b * c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
}

double cell_distance(const double p[3], const double q[3], const short t[3])
{
    return distance_in(cell_matrix, p, q, t);
}

void lattice_plane_spacings(double spacing[3])
{
    // Row k of the inverse matrix is the reciprocal axis k, column k of the cofactors over the
    // determinant; the spacing is the inverse of its length.
    const cell_inverse inverse = inverse_of_cell();
    const auto& cofactor = inverse.cofactor;
    const double determinant = inverse.determinant;
    for (int k = 0; k < 3; ++k) {
        const double length = std::sqrt(cofactor[0][k] * cofactor[0][k] + cofactor[1][k] * cofactor[1][k] +
                                        cofactor[2][k] * cofactor[2][k]);
        const double s = std::fabs(determinant) / length;
        // An all-zero matrix gives 0 / 0, a NaN, which becomes 0 here. With a spacing of 0 and an
        // unmeasured of at least 0, near_translations keeps every translation, so such an axis
        // rules no point out.
        spacing[k] = std::isfinite(s) ? s : 0;
    }
}

void point_columns::resize(int count)
{
    // The three columns stay equally long, as find_near reads them at the same index without a
    // bounds check.
    for (std::vector<double>& column : axis_)
        column.resize(static_cast<std::size_t>(count));
}

namespace {

// Four points side by side: one instruction each with AVX2, two in the vectors that every x86-64
// processor has.
using lanes = double __attribute__((vector_size(32)));
using lane_masks = std::int64_t __attribute__((vector_size(32)));
constexpr int width = sizeof(lanes) / sizeof(double);

[[gnu::always_inline]] inline lanes broadcast(double v)
{
    return lanes{v, v, v, v};
}

// The lanes of differences d for which near_translations leaves some translation: not every one of
// |d - u| x spacing is above unmeasured.
[[gnu::always_inline]] inline lane_masks near_lanes(lanes d, lanes spacing, lanes unmeasured)
{
    // All bits but the sign: masking with it gives the absolute value of each lane.
    constexpr std::int64_t magnitude = 0x7fff'ffff'ffff'ffff;
    const auto absolute = [](lanes v) {
        return std::bit_cast<lanes>(std::bit_cast<lane_masks>(v) &
                                    lane_masks{magnitude, magnitude, magnitude, magnitude});
    };
    // A lane stays set only while each of the three translations is too far. A NaN compares false
    // and so counts as near, just as the negated test in near_translations has it.
    lane_masks beyond = ~lane_masks{};
    for (int u = -1; u <= 1; ++u)
        beyond &= absolute(d - static_cast<double>(u)) * spacing > unmeasured;
    return ~beyond;
}

// Each point's index is written at out and kept by its answer, without a branch: one in some five
// points is near, at no foreseeable place. Returns the end of the indices kept.
[[gnu::always_inline]] inline int* write_near(const std::vector<double> (&axis)[3], const double p[3], int first,
                                              int last, const double spacing[3], double unmeasured, int* out)
{
    const lanes place[3] = {broadcast(p[0]), broadcast(p[1]), broadcast(p[2])};
    const lanes spacings[3] = {broadcast(spacing[0]), broadcast(spacing[1]), broadcast(spacing[2])};
    const lanes reach = broadcast(unmeasured);
    int n = first;
    // Full groups of four only; of 10 points, 8 go through here and the last 2 through the loop
    // below, which keeps the read within the columns.
    for (; n + width <= last; n += width) {
        lane_masks near = ~lane_masks{};
        for (int k = 0; k < 3; ++k) {
            lanes column;
            // Copied rather than read through a pointer to lanes, since the column's data at n
            // need not be aligned to 32 bytes.
            std::memcpy(&column, axis[k].data() + n, sizeof column);
            near &= near_lanes(place[k] - column, spacings[k], reach);
        }
        // A set lane is -1, hence the test against 0 to step by one. In a group starting at 8 with
        // lanes 1 and 3 near, 8 is overwritten by 9 and 10 by 11, and out ends two places on.
        for (int lane = 0; lane < width; ++lane) {
            *out = n + lane;
            out += near[lane] != 0;
        }
    }
    for (; n < last; ++n) {
        *out = n;
        out += near_translations(p[0] - axis[0][n], spacing[0], unmeasured) &&
               near_translations(p[1] - axis[1][n], spacing[1], unmeasured) &&
               near_translations(p[2] - axis[2][n], spacing[2], unmeasured);
    }
    return out;
}

#if defined(__x86_64__) || defined(__i386__)
// write_near is inlined here and so compiled with AVX2 instructions; call this only once has_avx2
// has said yes.
__attribute__((target("avx2"))) int* write_near_avx2(const std::vector<double> (&axis)[3], const double p[3], int first,
                                                     int last, const double spacing[3], double unmeasured, int* out)
{
    return write_near(axis, p, first, last, spacing, unmeasured, out);
}
#endif

}  // namespace

void point_columns::find_near(const double p[3], int first, int last, const double spacing[3], double unmeasured,
                              std::vector<int>& found) const
{
    // Room for the whole range is needed beforehand, because an index is written before it is
    // judged. The vector is cut to the kept ones afterwards; a range with last below first counts
    // as empty.
    found.resize(static_cast<std::size_t>(std::max(last - first, 0)));
    int* const start = found.data();
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2()) {
        found.resize(
            static_cast<std::size_t>(write_near_avx2(axis_, p, first, last, spacing, unmeasured, start) - start));
        return;
    }
#endif
    found.resize(static_cast<std::size_t>(write_near(axis_, p, first, last, spacing, unmeasured, start) - start));
}

double d_spacing(int hi, int ki, int li, double a, double b, double c, double alpha, double beta, double gamma)
{
    // The indices 0 0 0 would make inverse_square 0 and the spacing infinite.
    if (hi == 0 && ki == 0 && li == 0)
        return 1;
    // Indices come from reflection files too; their products must not overflow an int.
    const double h = hi, k = ki, l = li;
    const double h2 = h * h, k2 = k * k, l2 = l * l;
    const double ca = std::cos(alpha), cb = std::cos(beta), cg = std::cos(gamma);
    const double sa = std::sin(alpha), sb = std::sin(beta), sg = std::sin(gamma);
    double inverse_square = 0;
    // Each case reads only the parameters its system leaves free: case 0 takes all six, cases 1 to
    // 3 a single angle, cases 4 to 9 two lengths with 120 degrees built into the factor 4/3, and
    // case 15 just a. The remaining values are assumed to fit the system and are not checked. In
    // case 15 with a = 4, the indices 2 0 0 give 4 / 16 = 0.25 and a spacing of 2.
    switch (crystal_system_code) {
    case 0: {
        double v = a * b * c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
        inverse_square = (h2 * b * b * c * c * sa * sa + k2 * a * a * c * c * sb * sb + l2 * a * a * b * b * sg * sg +
                          2 * h * k * a * b * c * c * (ca * cb - cg) + 2 * k * l * a * a * b * c * (cb * cg - ca) +
                          2 * h * l * a * b * b * c * (ca * cg - cb)) /
                         (v * v);
        break;
    }
    case 1:
        inverse_square = (h2 * sa * sa / (a * a) + k2 / (b * b) + l2 / (c * c) - 2 * k * l * ca / (b * c)) / (sa * sa);
        break;
    case 2:
        inverse_square = (k2 * sb * sb / (b * b) + h2 / (a * a) + l2 / (c * c) - 2 * h * l * cb / (a * c)) / (sb * sb);
        break;
    case 3:
        inverse_square = (h2 / (a * a) + k2 / (b * b) + l2 * sg * sg / (c * c) - 2 * h * k * cg / (a * b)) / (sg * sg);
        break;
    case 4:
    case 7:
        inverse_square = 4.0 / 3.0 * (k2 + k * l + l2) / (b * b) + h2 / (a * a);
        break;
    case 5:
    case 8:
        inverse_square = 4.0 / 3.0 * (h2 + h * l + l2) / (a * a) + k2 / (b * b);
        break;
    case 6:
    case 9:
        inverse_square = 4.0 / 3.0 * (h2 + h * k + k2) / (a * a) + l2 / (c * c);
        break;
    case 10:
        inverse_square = ((h2 + k2 + l2) * sa * sa + 2 * (h * k + k * l + h * l) * (ca * ca - ca)) /
                         (a * a * (1 - 3 * ca * ca + 2 * ca * ca * ca));
        break;
    case 11:
        inverse_square = h2 / (a * a) + k2 / (b * b) + l2 / (c * c);
        break;
    case 12:
        inverse_square = (h2 + k2) / (a * a) + l2 / (c * c);
        break;
    case 13:
        inverse_square = (h2 + l2) / (a * a) + k2 / (b * b);
        break;
    case 14:
        inverse_square = (k2 + l2) / (b * b) + h2 / (a * a);
        break;
    case 15:
        inverse_square = (h2 + k2 + l2) / (a * a);
        break;
    default:
        stop_fatal("Illegal setting: %d", crystal_system_code);
    }
    return std::sqrt(1 / inverse_square);
}

bool cell_is_set()
{
    // A NaN on the diagonal compares false, so a matrix built from angles that close no cell also
    // reads as unset.
    return cell_matrix[0][0] >= 1e-8 && cell_matrix[1][1] >= 1e-8 && cell_matrix[2][2] >= 1e-8;
}
