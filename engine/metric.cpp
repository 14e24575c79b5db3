#include "metric.h"

#include "model.h"
#include "reporter.h"

#include <cmath>

void set_cell(double a, double b, double c, double alpha, double beta, double gamma)
{
    const double values[6] = {a, b, c, alpha, beta, gamma};
    for (int i = 0; i < 6; ++i)
        cell_parameters[i] = values[i];
    set_cell_matrix(a, b, c, alpha, beta, gamma);
}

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
    cell_matrix[2][2] = c * std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg) / sg;
}

bool set_cell_if_closed(const double cell[6])
{
    const double ca = std::cos(cell[3] * degrees_to_radians);
    const double cb = std::cos(cell[4] * degrees_to_radians);
    const double cg = std::cos(cell[5] * degrees_to_radians);
    // The squared volume of the unit cell of these angles; at most 0 when one angle is as large as
    // the other two together, or the three together reach 360 degrees.
    if (!(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg > 1e-10)) {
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
    cell[3] = angle(1, 2);
    cell[4] = angle(0, 2);
    cell[5] = angle(0, 1);
}

void frac_to_cart(const double fractional[3], double cartesian[3])
{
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
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            inverse.cofactor[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    inverse.determinant =
        m[0][0] * inverse.cofactor[0][0] + m[0][1] * inverse.cofactor[0][1] + m[0][2] * inverse.cofactor[0][2];
    return inverse;
}

void cart_to_frac(const double cartesian[3], double fractional[3])
{
    cart_to_frac(inverse_of_cell(), cartesian, fractional);
}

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
        spacing[k] = std::isfinite(s) ? s : 0;
    }
}

double d_spacing(int hi, int ki, int li, double a, double b, double c, double alpha, double beta, double gamma)
{
    if (hi == 0 && ki == 0 && li == 0)
        return 1;
    // Indices come from reflection files too; their products must not overflow an int.
    const double h = hi, k = ki, l = li;
    const double h2 = h * h, k2 = k * k, l2 = l * l;
    const double ca = std::cos(alpha), cb = std::cos(beta), cg = std::cos(gamma);
    const double sa = std::sin(alpha), sb = std::sin(beta), sg = std::sin(gamma);
    double inverse_square = 0;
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
    return cell_matrix[0][0] >= 1e-8 && cell_matrix[1][1] >= 1e-8 && cell_matrix[2][2] >= 1e-8;
}
