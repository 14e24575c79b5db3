#include "ewald.h"

#include "phasefactors.h"

#include "model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double ewald_alpha = 0;
std::vector<ewald_vector> ewald_k_list;

namespace {

// The vectors as columns for the phase-factor kernel.
struct ewald_columns {
    std::vector<double> kx, ky, kz, coefficient;
};
ewald_columns k_columns;

}  // namespace
int ewald_k_count = 0;

namespace {

// The rows of the inverse of the orthogonalisation matrix, and the cell volume.
double reciprocal_rows(double rows[3][3])
{
    const double(&m)[3][3] = cell_matrix;
    const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The inverse's element (i, j) is the cofactor of (j, i) over the determinant.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            rows[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / determinant;
        }
    return std::fabs(determinant);
}

double length(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

void build_ewald_k_list()
{
    double rows[3][3];
    const double volume = reciprocal_rows(rows);
    // The smallest distance between opposite faces of the cell: the real-space terms must have
    // decayed there, since the energy sums the images of the neighbouring cells only.
    const double longest_row = std::max({length(rows[0]), length(rows[1]), length(rows[2])});
    const double face_distance = 1 / longest_row;

    double low = 0, high = 10;
    for (int halving = 0; halving < 50; ++halving) {
        const double middle = 0.5 * (low + high);
        const double tail = complementary_error_function(middle * face_distance);
        if (tail > 1e-4)
            low = middle;
        else if (tail < 1e-4)
            high = middle;
        else
            break;
    }
    ewald_alpha = 0.5 * (low + high);

    const double pi = std::numbers::pi;
    const double k2_max = ewald_alpha * ewald_alpha * std::log(1e4) / (pi * pi);
    // A vector u a* + v b* + w c* has u = k·a, so |u| <= |k| |a|: the longest cell edge bounds the
    // multiples of every row, in an oblique cell as in a rectangular one.
    double longest_edge = 0;
    for (int c = 0; c < 3; ++c) {
        const double edge[3] = {cell_matrix[0][c], cell_matrix[1][c], cell_matrix[2][c]};
        longest_edge = std::max(longest_edge, length(edge));
    }
    const int n_max = static_cast<int>(std::ceil(std::sqrt(k2_max) * longest_edge));
    ewald_k_list.clear();
    for (int u = -n_max; u <= n_max; ++u)
        for (int v = -n_max; v <= n_max; ++v)
            for (int w = -n_max; w <= n_max; ++w) {
                if (u == 0 && v == 0 && w == 0)
                    continue;
                ewald_vector k{};
                double* const components[3] = {&k.kx, &k.ky, &k.kz};
                for (int c = 0; c < 3; ++c)
                    *components[c] = u * rows[0][c] + v * rows[1][c] + w * rows[2][c];
                const double k2 = k.kx * k.kx + k.ky * k.ky + k.kz * k.kz;
                if (k2 > k2_max)
                    continue;
                k.coefficient = std::exp(-pi * pi * k2 / (ewald_alpha * ewald_alpha)) / (pi * volume * k2);
                ewald_k_list.push_back(k);
            }
    ewald_k_count = static_cast<int>(ewald_k_list.size());
    index_ewald_vectors();
}

void reset_ewald()
{
    ewald_alpha = 0;
    ewald_k_list.clear();
    ewald_k_count = 0;
    index_ewald_vectors();
}

double coulomb_real_term(double qq, double r)
{
    double v = 1e6;
    if (r > 0.01)
        v = complementary_error_function(ewald_alpha * r) / r;
    // Softened at unphysically short distances.
    if (r <= 1 && v < 1e6)
        v *= 10 * r * r * r - 15 * r * r * r * r + 6 * r * r * r * r * r;
    if (v > 1e6)
        return qq < 0 ? -1e6 : 1e6;
    return v;
}

double ewald_reciprocal_sum(const double delta[3])
{
    const phase_rows rows{k_columns.kx.data(), k_columns.ky.data(), k_columns.kz.data(), k_columns.coefficient.data()};
    return cosine_sum(rows, static_cast<int>(k_columns.kx.size()), delta);
}

void index_ewald_vectors()
{
    // Padded to whole groups of four with vectors of coefficient 0.
    const std::size_t padded = (ewald_k_list.size() + 3) / 4 * 4;
    for (std::vector<double>* column : {&k_columns.kx, &k_columns.ky, &k_columns.kz, &k_columns.coefficient})
        column->assign(padded, 0.0);
    for (std::size_t n = 0; n < ewald_k_list.size(); ++n) {
        const ewald_vector& k = ewald_k_list[n];
        k_columns.kx[n] = k.kx;
        k_columns.ky[n] = k.ky;
        k_columns.kz[n] = k.kz;
        k_columns.coefficient[n] = k.coefficient;
    }
}

double complementary_error_function(double x)
{
    return x <= -8 ? 2.0 : std::erfc(x);
}
