/*
 * Turns the table's ionisation and attachment energies into one formation energy for a charge.
 * ion_self_energy finds the element's first row and hands it to the cation or anion walk, which
 * sums row energies and, off the tabulated charges, adds a parabola correction. The walks look at
 * the row after an element's last one, so they rely on elements in rising order and on the closing
 * 999 row.
 */
#include "ionisation.h"

#include <cmath>

#include "tempfactor.h"

namespace {

constexpr int end_element = 999;
constexpr double tolerance = 1e-8;

const ionisation_energy_row& row(int k)
{
    return ionisation_energies[k];
}

// The correction for a charge off the tabulated ones: the vertex of the parabola through the
// neutral atom and two rows of the element.
double between(int lower, int upper)
{
    return parabola_vertex(0, 0, row(lower).charge, row(lower).energy, row(upper).charge, row(upper).energy);
}

double scaled(int k, double charge)
{
    return row(k).energy * row(k).charge * row(k).charge / (charge * charge);
}

double cation_energy(int element, int first, double charge)
{
    int i = first;
    while (row(i).element == element && row(i).charge < 0)
        ++i;
    if (row(i).element > element)
        return 0;
    if (row(i + 1).element > element)
        return scaled(i, charge);
    // With rows of charge 1, 2 and 3, charge 2 stops the loop at row 2, as 2 - 2 is not above the
    // tolerance, and that row is added below; for 2.5, rows 1 and 2 are summed and the correction
    // takes rows 2 and 3.
    double sum = row(i).energy;
    int k = i + 1;
    while (row(k).element == element && charge - row(k).charge > tolerance)
        sum += row(k++).energy;
    if (row(k).element != element)
        return between(k - 2, k - 1) + sum;
    if (std::fabs(row(k).charge - charge) <= tolerance)
        return row(k).energy + sum;
    return between(k - 1, k) + sum;
}

double anion_energy(int element, int first, double charge)
{
    // Rows rise in charge, so a positive first row means the element has no anion rows.
    if (row(first).charge > 0)
        return 0;
    if (row(first + 1).element > element || row(first + 1).charge > 0)
        return scaled(first, charge);
    double sum = 0;
    bool tabulated = false;
    int k = first;
    for (; row(k).element == element && row(k).charge < 0; ++k) {
        sum += row(k).energy;
        tabulated = tabulated || std::fabs(row(k).charge - charge) <= tolerance;
    }
    if (tabulated)
        return sum;
    if (row(k).element != element)
        return between(k - 2, k - 1) + sum;
    return between(k - 1, k) + sum;
}

}  // namespace

double ion_self_energy(int element, double charge)
{
    if (std::fabs(charge) < tolerance)
        return 0;
    int first = 0;
    while (row(first).element != end_element && row(first).element != element)
        ++first;
    if (row(first).element == end_element)
        return 0;
    return charge > 0 ? cation_energy(element, first, charge) : anion_energy(element, first, charge);
}
