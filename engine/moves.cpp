/*
 * Does the geometry of random moves: single atoms are stepped or redrawn and put on a Wyckoff
 * position, and bonded molecules are gathered or turned as one body. The molecule walks are
 * depth-first recursions over the bond lists. They share the global atom_marks, which they set but
 * do not clear, so marks left by an earlier walk decide where the next one goes. Turns are applied
 * to Cartesian vectors, between conversions from and to fractional coordinates. The least-squares
 * fit works on its arguments alone.
 */
#include "moves.h"

#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "random.h"
#include "spacegroup.h"

#include <cmath>

double current_atom_move_max = 0;
double current_mol_move_max = 0;
double current_mol_rot_max = 0;
double current_mol_part_rot_max = 0;

namespace {

// Into [0, 1); exact negative integers go to 0 like every other whole number.
double wrap_unit(double v)
{
    return v - std::floor(v);
}

}  // namespace

void shift_atom_in_position(int atom, int position, int mode)
{
    atom_record& record = atoms[atom];
    double coordinates[3] = {record.x, record.y, record.z};
    double parameters[3];
    for (int c = 0; c < 3; ++c) {
        // The limit spans the whole step, half to each side, and dividing by the cell edge makes
        // it fractional: a limit of 1 Å on a 10 Å edge gives at most 0.05 either way.
        if (mode == 0)
            parameters[c] = coordinates[c] + (random_unit() - 0.5) * current_atom_move_max / cell_parameters[c];
        else if (mode == 1)
            parameters[c] = random_unit();
        else
            parameters[c] = coordinates[c];
    }
    const wyckoff_position& wyckoff = wyckoff_positions[position];
    double* stored[3] = {&record.x, &record.y, &record.z};
    for (int c = 0; c < 3; ++c) {
        // A coordinate row may mix the parameters, so all three are ready before any coordinate is
        // stored. Mode 2 skips the rows and only wraps the atom's own coordinates, 1.25 to 0.25
        // and -0.25 to 0.75.
        double value = mode == 2 ? parameters[c] : apply_coordinate_row(wyckoff.coordinates[c], parameters);
        if (!(fix_mask[atom] & fix_bits[c]))
            *stored[c] = wrap_unit(value);
    }
    if (!(fix_mask[atom] & 1))
        record.wyckoff_index = static_cast<short>(position);
}

// A positive angle turns the opposite way to turn_about: 90 degrees about axis 2 takes (1, 0, 0)
// to (0, -1, 0) here and to (0, 1, 0) there. Any other axis number leaves out unwritten.
void rotate_about_axis(int axis, double angle, const double in[3], double out[3])
{
    const double c = std::cos(angle * degrees_to_radians), s = std::sin(angle * degrees_to_radians);
    const double x = in[0], y = in[1], z = in[2];
    switch (axis) {
    case 0:
        out[0] = x, out[1] = y * c + z * s, out[2] = z * c - y * s;
        break;
    case 1:
        out[0] = x * c - z * s, out[1] = y, out[2] = z * c + x * s;
        break;
    case 2:
        out[0] = y * s + x * c, out[1] = y * c - x * s, out[2] = z;
        break;
    default:
        break;
    }
}

void collect_molecule_cartesian(int atom, const int translation[3], int reference)
{
    // Marking on entry ends the walk in rings. The molecule's atoms must be unmarked beforehand,
    // and molecule_atom_count must hold the index where the list is to continue.
    atom_marks[atom] = 1;
    const atom_record& record = atoms[atom];
    const atom_record& origin = atoms[reference];
    // With the reference at 0.95 and a partner at 0.05 reached through translation 1, the
    // difference is 0.1 rather than -0.9.
    double difference[3] = {record.x - origin.x + translation[0], record.y - origin.y + translation[1],
                            record.z - origin.z + translation[2]};
    double cartesian[3];
    frac_to_cart(difference, cartesian);
    molecule_atoms[molecule_atom_count] = atom;
    molecule_vectors[molecule_atom_count] = {cartesian[0], cartesian[1], cartesian[2]};
    ++molecule_atom_count;
    for (int b = 0; b < record.bond_count; ++b) {
        const bond_entry& bond = record.bonds[b];
        if (atom_marks[bond.partner] != 0)
            continue;
        int next[3] = {translation[0] + bond.translation[0], translation[1] + bond.translation[1],
                       translation[2] + bond.translation[2]};
        collect_molecule_cartesian(bond.partner, next, reference);
    }
}

// The first call passes start as atom, with the marks at 0. In a ring A-B-C, leaving out A's bond
// to B still reaches B through C and gives 1; in a chain A-B it gives 0. The marks stay set
// afterwards.
int bond_in_ring(int atom, int start, int target, int bond_index)
{
    atom_marks[atom] = 1;
    if (atom == target)
        return 1;
    const atom_record& record = atoms[atom];
    for (int b = 0; b < record.bond_count; ++b) {
        if (atom == start && b == bond_index)
            continue;
        const int partner = record.bonds[b].partner;
        if (atom_marks[partner] == 0 && bond_in_ring(partner, start, target, bond_index))
            return 1;
    }
    return 0;
}

int mark_bond_side(int atom, int start, int excluded, int value)
{
    atom_marks[atom] = value;
    int marked = 1;
    const atom_record& record = atoms[atom];
    for (int b = 0; b < record.bond_count; ++b) {
        const int partner = record.bonds[b].partner;
        // The bond is left out by partner, and only at the start atom, so in a ring the walk comes
        // round to excluded and marks it too. In a chain A-B-C-D, starting at B with C excluded
        // marks B and A and returns 2. Marks other than value do not stop the walk.
        if ((atom == start && partner == excluded) || atom_marks[partner] == value)
            continue;
        marked += mark_bond_side(partner, start, excluded, value);
    }
    return marked;
}

namespace {

// The turn of a molecule, and the cell's inverse to bring the turned vectors back.
struct molecule_turn {
    turn_matrix turn;
    cell_inverse inverse;
};

// The point p of an image (translation t) turned about the centre point c, kept in the image's
// own frame: frac(R M (p - c + t)) + c - t.
void turn_point(double* p[3], const double c[3], const int t[3], const molecule_turn& turn)
{
    // All three components are read before any is written back. With c = 0.95, p = 0.05 and t = 1,
    // v is 0.1; if the turn makes it -0.1, p becomes -0.15. The result is not wrapped, so the bond
    // translations still fit.
    double v[3] = {*p[0] - c[0] + t[0], *p[1] - c[1] + t[1], *p[2] - c[2] + t[2]};
    double cartesian[3];
    frac_to_cart(v, cartesian);
    turn_by(turn.turn, cartesian, cartesian);
    double fractional[3];
    cart_to_frac(turn.inverse, cartesian, fractional);
    for (int a = 0; a < 3; ++a)
        *p[a] = fractional[a] + c[a] - t[a];
}

void turn_molecule(int atom, const int translation[3], int centre, const molecule_turn& turn)
{
    atom_marks[atom] = 1;
    atom_record& record = atoms[atom];
    // The centre is never written, so each atom is turned about the same point, whatever the order
    // of the walk.
    if (atom != centre) {
        const atom_record& middle = atoms[centre];
        const double position[3] = {middle.x, middle.y, middle.z};
        double* coordinates[3] = {&record.x, &record.y, &record.z};
        turn_point(coordinates, position, translation, turn);
        // The reference coordinates get the same turn about the centre's own reference position,
        // so they keep their orientation relative to the molecule.
        if (molecules_flexible && record.bond_count > 0) {
            const double reference[3] = {middle.reference_x, middle.reference_y, middle.reference_z};
            double* references[3] = {&record.reference_x, &record.reference_y, &record.reference_z};
            turn_point(references, reference, translation, turn);
        }
    }
    for (int b = 0; b < record.bond_count; ++b) {
        const bond_entry& bond = record.bonds[b];
        if (atom_marks[bond.partner] != 0)
            continue;
        int next[3] = {translation[0] + bond.translation[0], translation[1] + bond.translation[1],
                       translation[2] + bond.translation[2]};
        turn_molecule(bond.partner, next, centre, turn);
    }
}

}  // namespace

turn_matrix turn_about(const double axis[3], double angle)
{
    // Rodrigues: R = c I + s [axis]x + (1 - c) axis axis^T.
    const double c = std::cos(angle * degrees_to_radians), s = std::sin(angle * degrees_to_radians);
    const double x = axis[0], y = axis[1], z = axis[2], t = 1 - c;
    return {{{c + t * x * x, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, c + t * y * y, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, c + t * z * z}}};
}

void turn_by(const turn_matrix& turn, const double in[3], double out[3])
{
    // The copy lets out be the same array as in, which turn_point relies on.
    const double v[3] = {in[0], in[1], in[2]};
    for (int r = 0; r < 3; ++r)
        out[r] = turn.m[r][0] * v[0] + turn.m[r][1] * v[1] + turn.m[r][2] * v[2];
}

void rotate_molecule(int atom, const int translation[3], int centre, const turn_matrix& turn)
{
    // The cell's inverse is computed once here and handed down the whole recursion.
    turn_molecule(atom, translation, centre, {turn, inverse_of_cell()});
}

namespace {

// The unit eigenvector of the largest eigenvalue of a symmetric 4 x 4 matrix (Jacobi's turns).
std::array<double, 4> largest_eigenvector(double m[4][4])
{
    // Gathers the product of the turns; at the end its column k is the eigenvector belonging to
    // m[k][k]. The caller's m is overwritten.
    double v[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = 0, diagonal = 0;
        for (int p = 0; p < 4; ++p) {
            diagonal += std::fabs(m[p][p]);
            for (int q = p + 1; q < 4; ++q)
                off += std::fabs(m[p][q]);
        }
        // The test is relative to the diagonal, so the scale of the coordinates does not matter.
        // An all-zero matrix passes at once and yields (1, 0, 0, 0), the quaternion of no turn.
        if (off <= 1e-15 * diagonal)
            break;
        for (int p = 0; p < 3; ++p)
            for (int q = p + 1; q < 4; ++q) {
                if (m[p][q] == 0)
                    continue;
                // The smaller of the two possible turns, at most 45 degrees, brings m[p][q] to
                // zero. For diagonal entries 2 and 2 with 1 between them, theta is 0 and t is 1,
                // and the diagonal becomes 1 and 3. The zero entries skipped above would divide by
                // zero here.
                const double theta = (m[q][q] - m[p][p]) / (2 * m[p][q]);
                const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Columns first, then rows on the result: both are needed to keep m symmetric with
                // its eigenvalues unchanged.
                for (int k = 0; k < 4; ++k) {
                    const double kp = m[k][p], kq = m[k][q];
                    m[k][p] = c * kp - s * kq, m[k][q] = s * kp + c * kq;
                }
                for (int k = 0; k < 4; ++k) {
                    const double pk = m[p][k], qk = m[q][k];
                    m[p][k] = c * pk - s * qk, m[q][k] = s * pk + c * qk;
                }
                for (int k = 0; k < 4; ++k) {
                    const double kp = v[k][p], kq = v[k][q];
                    v[k][p] = c * kp - s * kq, v[k][q] = s * kp + c * kq;
                }
            }
    }
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (m[k][k] > m[best][best])
            best = k;
    return {v[0][best], v[1][best], v[2][best], v[3][best]};
}

}  // namespace

void superpose_onto(std::array<double, 3>* points, const std::array<double, 3>* target, int count,
                    const double* weights)
{
    if (count <= 0)
        return;
    auto weight = [weights](int n) { return weights != nullptr ? weights[n] : 1.0; };
    double total = count;
    if (weights != nullptr) {
        total = 0;
        for (int n = 0; n < count; ++n)
            total += weights[n];
        // Without a positive total there are no means to divide out, so the points stay as they
        // are.
        if (total <= 0)
            return;
    }
    double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    for (int n = 0; n < count; ++n)
        for (int a = 0; a < 3; ++a)
            from[a] += weight(n) * points[n][a] / total, to[a] += weight(n) * target[n][a] / total;
    // s[a][b]: the weighted sum of the points' component a times the target's component b, both from
    // their means.
    double s[3][3] = {};
    for (int n = 0; n < count; ++n)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                s[a][b] += weight(n) * (points[n][a] - from[a]) * (target[n][b] - to[b]);
    // For a unit quaternion q, q·m·q is the weighted sum of the products of the turned points with
    // their targets. The largest eigenvalue's vector maximises it, which minimises the squared
    // distances.
    double m[4][4] = {{s[0][0] + s[1][1] + s[2][2], s[1][2] - s[2][1], s[2][0] - s[0][2], s[0][1] - s[1][0]},
                      {s[1][2] - s[2][1], s[0][0] - s[1][1] - s[2][2], s[0][1] + s[1][0], s[2][0] + s[0][2]},
                      {s[2][0] - s[0][2], s[0][1] + s[1][0], -s[0][0] + s[1][1] - s[2][2], s[1][2] + s[2][1]},
                      {s[0][1] - s[1][0], s[2][0] + s[0][2], s[1][2] + s[2][1], -s[0][0] - s[1][1] + s[2][2]}};
    const std::array<double, 4> q = largest_eigenvector(m);
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    // Both q and -q give the same matrix, so the eigenvector's sign is irrelevant. With w = z =
    // 0.7071 and x = y = 0, r[1][0] is 1 and the first axis turns onto the second. No quaternion
    // gives a reflection, so a mirror image is not laid onto its counterpart.
    const double r[3][3] = {{w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y)},
                            {2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x)},
                            {2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z}};
    for (int n = 0; n < count; ++n) {
        const double d[3] = {points[n][0] - from[0], points[n][1] - from[1], points[n][2] - from[2]};
        for (int a = 0; a < 3; ++a)
            points[n][a] = r[a][0] * d[0] + r[a][1] * d[1] + r[a][2] * d[2] + to[a];
    }
}
