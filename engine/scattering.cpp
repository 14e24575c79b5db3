#include "scattering.h"

#include "cellatoms.h"
#include "cost.h"
#include "diffraction.h"
#include "elements.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int deuterium = 200;
constexpr double two_pi = 6.283185307179586;

// The hot loop runs over reflections for one atom image at a time, so the indices, the factors
// of each type and the parts live in contiguous arrays beside the records.
struct structure_factor_arrays {
    std::vector<double> h, k, l;
    std::vector<double> factors[max_atom_types];
    std::vector<double> a, b;
};
structure_factor_arrays arrays;

// exp(-B s2) of every reflection for the temperature factors B used since the reflections were
// last loaded: the temperature-factor search visits the same few values of B step after step.
struct temperature_factor_memo {
    std::vector<double> b;
    std::vector<std::vector<double>> factors;  // one row of the whole list for each b
};
temperature_factor_memo memo;
// More values than a search walks through; a full memo starts afresh.
constexpr std::size_t remembered_temperature_factors = 64;

const double* temperature_factors(double b)
{
    for (std::size_t n = 0; n < memo.b.size(); ++n)
        if (memo.b[n] == b)
            return memo.factors[n].data();
    if (memo.b.size() == remembered_temperature_factors) {
        memo.b.clear();
        memo.factors.clear();
    }
    std::vector<double> row(reflections.size());
    for (std::size_t r = 0; r < row.size(); ++r)
        row[r] = std::exp(-b * reflections[r].s2);
    memo.b.push_back(b);
    memo.factors.push_back(std::move(row));
    return memo.factors.back().data();
}

void load_arrays()
{
    const std::size_t count = reflections.size();
    memo.b.clear();
    memo.factors.clear();
    arrays.h.resize(count);
    arrays.k.resize(count);
    arrays.l.resize(count);
    arrays.a.resize(count);
    arrays.b.resize(count);
    for (int t = 0; t < max_atom_types; ++t)
        arrays.factors[t].resize(count);
    for (std::size_t r = 0; r < count; ++r) {
        const reflection_record& record = reflections[r];
        arrays.h[r] = record.h;
        arrays.k[r] = record.k;
        arrays.l[r] = record.l;
        for (int t = 0; t < atom_type_count; ++t)
            arrays.factors[t][r] = record.f[t];
    }
}

// Adds sign x the contribution of an image of the type at (x, y, z) to the parts of the
// reflections [first, last].
void add_image(const atom_record& image, int type, double sign, int first, int last)
{
    const double weight = sign * image.occupancy;
    const double x = image.x, y = image.y, z = image.z;
    const double* h = arrays.h.data();
    const double* k = arrays.k.data();
    const double* l = arrays.l.data();
    const double* f = arrays.factors[type].data();
    double* a = arrays.a.data();
    double* b = arrays.b.data();
    for (int r = first; r <= last; ++r) {
        const double phase = two_pi * (h[r] * x + k[r] * y + l[r] * z);
        const double scale = f[r] * weight;
        a[r] += scale * std::cos(phase);
        b[r] += scale * std::sin(phase);
    }
}

// The precession correction d / (g sqrt(1 - (g / limit)²)); 0 where it has no value.
double precession_factor(const reflection_record& record, const double reciprocal[3], double limit)
{
    const double g = record.h * reciprocal[0] + record.k * reciprocal[1] + record.l * reciprocal[2];
    if (g == 0 || std::fabs(g) >= limit)
        return 0;
    return record.d / (g * std::sqrt(1 - (g / limit) * (g / limit)));
}

}  // namespace

double form_factor(const double coefficients[9], double s2)
{
    return coefficients[8] + coefficients[0] * std::exp(-coefficients[1] * s2) +
           coefficients[2] * std::exp(-coefficients[3] * s2) + coefficients[4] * std::exp(-coefficients[5] * s2) +
           coefficients[6] * std::exp(-coefficients[7] * s2);
}

double scattering_charge(int type)
{
    if (pottype == 4 || (pottype == 3 && simpreppot_uses_charges == 0))
        return 0;
    return atom_types[type].charge;
}

int find_xray_row(int element, double charge)
{
    int found = -1;
    double nearest = 20;
    for (int row = 0; row < xray_form_factor_count; ++row) {
        if (xray_form_factors[row].element != element)
            continue;
        const double distance = std::fabs(xray_form_factors[row].charge - charge);
        if (distance < nearest) {
            nearest = distance;
            found = row;
        }
    }
    return found;
}

const double* xray_coefficients(int row)
{
    return xray_form_factors[row].element == 0 ? dumscatter_xray : xray_form_factors[row].coefficients;
}

int find_neutron_row(int element)
{
    int found = -1;
    for (int row = 0; row < neutron_length_count; ++row)
        if (neutron_lengths[row].element == element)
            found = row;
    return found;
}

double neutron_length(int row)
{
    return neutron_lengths[row].element == 0 ? dumscatter_neutron : neutron_lengths[row].length;
}

void compute_scattering_factors()
{
    const int kind = radiation % 10;
    for (int t = 0; t < atom_type_count; ++t) {
        const int element = atom_types[t].element;
        if (kind == 1) {
            const int row = find_neutron_row(element);
            if (row < 0)
                stop_fatal("Neutron scattering length for element %s missing !\n",
                           element_symbols[element]);
            for (reflection_record& record : reflections)
                record.f[t] = neutron_length(row);
            continue;
        }
        if (kind == 2 && element == 0) {
            for (reflection_record& record : reflections)
                record.f[t] = form_factor(dumscatter_electron, record.s2);
            continue;
        }
        const int row = find_xray_row(element, scattering_charge(t));
        if (row < 0)
            stop_fatal("Error: Atomic form-factor for element %s missing !\n", element_symbols[element]);
        const double* coefficients = xray_coefficients(row);
        const double atomic_number = element == deuterium ? 1 : element;
        for (reflection_record& record : reflections) {
            const double f = form_factor(coefficients, record.s2);
            record.f[t] = kind == 2 ? 0.023934 * (atomic_number - f) / record.s2 : f;
        }
    }
    load_arrays();
}

void calc_structure_factors(int atom, int recompute)
{
    double reciprocal[3] = {};
    const bool precession = radiation % 10 == 2 && fhkl_mode == 2 && use_precession_geometry;
    if (precession) {
        double cell[6];
        cell_from_matrix(cell);
        const double volume = cell_volume(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
        reciprocal[0] = std::sin(cell[3] * degrees_to_radians) * cell[1] * cell[2] / volume;
        reciprocal[1] = std::sin(cell[4] * degrees_to_radians) * cell[0] * cell[2] / volume;
        reciprocal[2] = std::sin(cell[5] * degrees_to_radians) * cell[0] * cell[1] / volume;
    }
    if (cell_atom_count == 0)
        expand_cell();
    calc_intensity_sum = 0;
    if (exp_is_fhkl)
        exp_intensity_sum = 0;
    if (arrays.h.size() != reflections.size())
        load_arrays();

    const int first = first_reflection < 0 ? 0 : first_reflection;
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    if (first > last)
        return;
    if (recompute) {
        for (int r = first; r <= last; ++r) {
            arrays.a[r] = atom < 0 ? 0 : reflections[r].a_part;
            arrays.b[r] = atom < 0 ? 0 : reflections[r].b_part;
        }
        if (atom < 0) {
            for (int j = 0; j < cell_atom_count; ++j)
                add_image(cell_atoms[j], cell_atoms[j].type_index, 1, first, last);
        } else {
            for (int n = 0; n < changed_cell_atom_count; ++n) {
                const int j = changed_cell_atoms[n];
                add_image(cell_atoms_saved[j], cell_atoms[j].type_index, -1, first, last);
                add_image(cell_atoms[j], cell_atoms[j].type_index, 1, first, last);
            }
        }
        for (int r = first; r <= last; ++r) {
            reflections[r].a_part = arrays.a[r];
            reflections[r].b_part = arrays.b[r];
        }
    }

    const double limit = 2 * std::sin(precession_angle_alpha * degrees_to_radians) / lambda;
    const double* temperature = temperature_factors(tempfact);
    for (int r = first; r <= last; ++r) {
        reflection_record& record = reflections[r];
        const double t = temperature[r];
        const double at = record.a_part * t, bt = record.b_part * t;
        const double f2 = at * at + bt * bt;
        double value;
        if (!exp_is_fhkl)
            value = record.multiplicity * record.lp * f2;
        else if (fhkl_mode == 0)
            value = std::sqrt(f2);
        else if (fhkl_mode == 1)
            value = f2;
        else
            value = record.multiplicity * f2 * (precession ? precession_factor(record, reciprocal, limit) : 1);
        record.i_calc = value;
        if (record.include > 0) {
            calc_intensity_sum += value;
            if (exp_is_fhkl)
                exp_intensity_sum += record.i_obs;
        }
    }
    if (!exp_is_fhkl)
        return;
    if (exp_intensity_sum < 1e-8)
        exp_intensity_sum = calc_intensity_sum;
    // Nothing calculated (only dummy atoms, say) leaves the values at 0 instead of 0 / 0.
    for (int r = first; r <= last && calc_intensity_sum != 0; ++r)
        if (reflections[r].include > 0)
            reflections[r].i_calc *= exp_intensity_sum / calc_intensity_sum;
    calc_intensity_sum = exp_intensity_sum;
}
