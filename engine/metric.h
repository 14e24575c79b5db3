#pragma once

#include <cmath>
#include <vector>

// The cell metric: the orthogonalisation matrix (cell_matrix, model.h) and what derives from it.

constexpr double degrees_to_radians = 0.017453292519943295;
constexpr double radians_to_degrees = 57.29577951308232;

// Stores the six values and rebuilds the matrix from them.
void set_cell(double a, double b, double c, double alpha, double beta, double gamma);
void set_cell_matrix(double a, double b, double c, double alpha, double beta, double gamma);
// Whether the three angles (degrees) of a, b, c, alpha, beta, gamma close a cell of some volume.
bool cell_angles_close(const double cell[6]);
// set_cell for cell values that came from outside: three angles that cannot close a cell are
// refused with a warning, keeping the previous cell. True when the cell was set.
bool set_cell_if_closed(const double cell[6]);
// a, b, c, alpha, beta, gamma (degrees) back from the matrix's columns.
void cell_from_matrix(double cell[6]);
void frac_to_cart(const double fractional[3], double cartesian[3]);
void cart_to_frac(const double cartesian[3], double fractional[3]);
// The inverse of the cell matrix as cart_to_frac takes it, the transposed cofactors over the
// determinant, worked out once where many vectors are turned into fractions of one cell.
struct cell_inverse {
    double cofactor[3][3];
    double determinant;
};
cell_inverse inverse_of_cell();
[[gnu::always_inline]] inline void cart_to_frac(const cell_inverse& inverse, const double cartesian[3],
                                                double fractional[3])
{
    const auto& cofactor = inverse.cofactor;
    double result[3];
    for (int i = 0; i < 3; ++i)
        result[i] = (cofactor[0][i] * cartesian[0] + cofactor[1][i] * cartesian[1] + cofactor[2][i] * cartesian[2]) /
                    inverse.determinant;
    for (int i = 0; i < 3; ++i)
        fractional[i] = result[i];
}
double cell_volume(double a, double b, double c, double alpha, double beta, double gamma);
// The length of p - q - t in the cell.
double cell_distance(const double p[3], const double q[3], const short t[3]);
// cell_distance in the cell of the matrix given (a copy of cell_matrix), inlined where many
// distances are measured in one cell: the bonds of every image at every step.
// The first two Cartesian coordinates are worked out side by side in two lanes, each lane taking the
// very steps of its coordinate's own sum.
[[gnu::always_inline]] inline double distance_in(const double (&matrix)[3][3], const double p[3], const double q[3],
                                                 const short t[3])
{
    using pair = double __attribute__((vector_size(16)));
    const double difference[3] = {p[0] - q[0] - t[0], p[1] - q[1] - t[1], p[2] - q[2] - t[2]};
    const pair first_two =
        (pair{matrix[0][0], matrix[1][0]} * difference[0] + pair{matrix[0][1], matrix[1][1]} * difference[1]) +
        pair{matrix[0][2], matrix[1][2]} * difference[2];
    const double third = matrix[2][0] * difference[0] + matrix[2][1] * difference[1] + matrix[2][2] * difference[2];
    const pair squares = first_two * first_two;
    return std::sqrt(squares[0] + squares[1] + third * third);
}
// The distances between neighbouring lattice planes (100), (010) and (001) of the cell: a vector
// whose fractional coordinate along axis k is u is at least |u| x spacing[k] long. 0 for an axis
// of a cell without volume.
void lattice_plane_spacings(double spacing[3]);
// The whole translations u of -1, 0 and 1 along one axis that may leave a fractional difference d
// as d - u within reach, as bit u + 1 each: those whose separation across the lattice planes,
// |d - u| x spacing, is not above unmeasured. Callers pass unmeasured far enough above the reach
// that no rounding of the separation or of a distance measured later decides between them.
inline unsigned near_translations(double d, double spacing, double unmeasured)
{
    unsigned near = 0;
    for (int u = -1; u <= 1; ++u)
        if (!(std::fabs(d - u) * spacing > unmeasured))
            near |= 1u << (u + 1);
    return near;
}
// Points' fractional coordinates by axis, so that the points near one are found four at a time.
class point_columns {
public:
    void resize(int count);
    void set(int n, double x, double y, double z)
    {
        axis_[0][n] = x;
        axis_[1][n] = y;
        axis_[2][n] = z;
    }
    // The points n from first to last (exclusive), in order, whose near_translations from p (of
    // p - point along each axis) leave a translation along every axis: those that some translation
    // may bring within unmeasured of p. Each is decided by near_translations' very steps.
    void find_near(const double p[3], int first, int last, const double spacing[3], double unmeasured,
                   std::vector<int>& found) const;

private:
    std::vector<double> axis_[3];
};
// Angles in radians; the formula follows crystal_system_code.
double d_spacing(int h, int k, int l, double a, double b, double c, double alpha, double beta, double gamma);
// True when a cell is set: every diagonal element of the matrix is at least 1e-8.
bool cell_is_set();
