#pragma once

// Scattering tables and the structure factors of the reflection list.

// One row of the X-ray table: f = c + sum of a_i exp(-b_i s2), coefficients in the order
// a1, b1, a2, b2, a3, b3, a4, b4, c. A charge of 9 marks the variant for bonded atoms.
struct xray_form_factor_row {
    short element;
    short charge;
    double coefficients[9];
};

// Coherent scattering length in 10^-12 cm.
struct neutron_length_row {
    short element;
    double length;
};

constexpr int xray_form_factor_count = 217;
constexpr int neutron_length_count = 91;
// Row 0 of both tables is the dummy scatterer; its values come from "dumscatter".
extern const xray_form_factor_row xray_form_factors[xray_form_factor_count];
extern const neutron_length_row neutron_lengths[neutron_length_count];

// The nine-coefficient formula at s2 = sin²(theta) / lambda².
double form_factor(const double coefficients[9], double s2);
// The charge that chooses an atom type's X-ray row: 0 for potentials that ignore charges.
double scattering_charge(int type);
// The X-ray row of the element whose charge is nearest (the first of equally near rows; only rows
// nearer than 20 count); -1 when there is none.
int find_xray_row(int element, double charge);
// The row's coefficients; the dummy scatterer's are the "dumscatter" values.
const double* xray_coefficients(int row);
// The last neutron row of the element; -1 when there is none.
int find_neutron_row(int element);
double neutron_length(int row);

// Fills the scattering factor of every atom type into every reflection.
void compute_scattering_factors();
// calc_structure_factors' atom for a move of several atoms (a molecule or a part of one), whose
// images the changed cell atoms list.
constexpr int several_atoms_moved = -2;

// A sum over the whole cell takes a thread for each this many unit-reflection terms (a unit being
// an atom whose images are summed at once, or one image), so that one below twice as many stays on
// one thread: each thread is started for the sum and prepares every unit again for its
// reflections, which costs more than smaller sums gain.
constexpr double whole_cell_terms_per_thread = 1 << 20;

// The calculated value of every reflection in the selected range and the intensity sums. atom -1
// with recompute 1 sums over the whole cell; an atom index or several_atoms_moved with recompute 1
// updates the stored parts from the changed images; recompute 0 reuses the stored parts.
void calc_structure_factors(int atom, int recompute);
// The stored parts of calc_structure_factors(atom, 1) alone, without the calculated values and
// sums: calc_structure_factors(atom, 0) afterwards completes the same results.
void calc_structure_factor_parts(int atom);
// Sets the stored parts of the reflections [first, last] (within the list) to a[r] and b[r], as a
// restore of saved parts does; an update afterwards starts from them.
void restore_structure_factor_parts(const double* a, const double* b, int first, int last);
// exp(-B s2) of every reflection of the list, kept for the values of B used since the list was
// loaded: the row of a finite B stays valid while fewer than 63 other values are asked for.
const double* temperature_factor_row(double b);
