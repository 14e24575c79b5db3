#include "moves.h"

#include "metric.h"
#include "model.h"
#include "random.h"
#include "spacegroup.h"

#include <cmath>

double current_atom_move_max = 0;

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
        double value = mode == 2 ? parameters[c] : apply_coordinate_row(wyckoff.coordinates[c], parameters);
        if (!(fix_mask[atom] & fix_bits[c]))
            *stored[c] = wrap_unit(value);
    }
    if (!(fix_mask[atom] & 1))
        record.wyckoff_index = static_cast<short>(position);
}

void rotate_about_axis(int axis, double angle, const double in[3], double out[3])
{
    double c = std::cos(angle * degrees_to_radians);
    double s = std::sin(angle * degrees_to_radians);
    double x = in[0], y = in[1], z = in[2];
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
    atom_marks[atom] = 1;
    const atom_record& record = atoms[atom];
    const atom_record& origin = atoms[reference];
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
