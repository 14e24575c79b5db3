/*
 * Writes the part of the protocol that lists the settings of an optimization, in a fixed order:
 * general numbers, structure, peak list, potential and scattering data. print_parameters drives it
 * and first sees to the potentials and the reflection list, so printing can change shared state:
 * prepare_pattern may fill the global reflections with a calculated pattern. The potential and
 * scattering parts read the globals behind the set parameters and the atom types, and send their
 * text to protocol_printf. An element without a row of scattering data leads to stop_fatal partway
 * through the report.
 */
#include "parameterreport.h"

#include "diffraction.h"
#include "elements.h"
#include "model.h"
#include "parameters.h"
#include "potentials.h"
#include "protocol.h"
#include "reflections.h"
#include "reporter.h"
#include "rfactor.h"
#include "run.h"
#include "scattering.h"
#include "writers.h"

#include <algorithm>
#include <cmath>

namespace {

void separator()
{
    protocol_printf("\n---------------------------------------------------------");
    protocol_printf("--------------------\n\n");
}

// Without experimental data the calculated pattern stands in for the observed one.
void prepare_pattern()
{
    build_reflection_list(1);
    require_pattern();
    calc_structure_factors(-1, 1);
    if (has_exp_pattern)
        return;
    // Clamped to the end of the list; an empty list gives -1, so none of the loops below runs.
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    double largest = 0;
    // Neighbours with exactly equal theta count as one peak and their intensities are added, so
    // largest belongs to the strongest peak, not to the strongest single reflection. With 30 and
    // 20 at one angle and 40 at the next, largest is 50.
    for (int r = first_reflection; r <= last;) {
        int end = r;
        double sum = reflections[r].i_calc;
        while (end + 1 <= last && reflections[end + 1].theta == reflections[r].theta)
            sum += reflections[++end].i_calc;
        largest = std::max(largest, sum);
        r = end + 1;
    }
    for (int r = first_reflection; r <= last; ++r) {
        reflections[r].theta_peak = reflections[r].theta;
        reflections[r].i_obs = reflections[r].i_calc;
    }
    // One common factor keeps the ratios: with largest 50, intensities of 30, 20 and 40 become
    // 600, 400 and 800, and the first two together reach report_pattern_scale. i_calc takes the
    // same number, so that observed and calculated values agree. Without any intensity the scaling
    // is skipped, which avoids a division by zero.
    for (reflection_record& record : reflections) {
        if (largest > 0)
            record.i_obs = record.i_obs * report_pattern_scale / largest;
        record.i_calc = record.i_obs;
    }
    note_reflection_changes();
    if (exp_intensity_sum < 1e-8)
        exp_intensity_sum = calc_intensity_sum;
}

// Keeps the column seven characters wide by giving up decimals as the number grows: 1.5 prints as
// 1.50000, 12.5 as 12.5000. A negative number gets one decimal less to make room for its sign, so
// -1.5 prints as -1.5000. The size of the logarithm counts, not its sign, so small numbers lose
// decimals too: 0.05 prints as 0.0500. Zero needs its own branch because its logarithm is not
// finite.
void print_coefficient(double v)
{
    if (v > 0)
        protocol_printf("%7.*f ", 5 - static_cast<int>(std::fabs(std::log10(v))), v);
    else if (v < 0)
        protocol_printf("%7.*f ", 4 - static_cast<int>(std::fabs(std::log10(-v))), v);
    else
        protocol_printf("0.00000 ");
}

const char* symbol_of_type(int type)
{
    return element_symbols[atom_types[type].element];
}

void print_potential()
{
    protocol_printf("Potential used for calculation of potential energy:\n\n");
    // At a cfweight of 1 the section ends here, without a potential or its table. print_parameters
    // has the counterpart at 0, where it leaves out the peak list.
    if (std::fabs(cfweight - 1) <= 1e-8) {
        protocol_printf("\nTwo-body potential  : none\n");
        protocol_printf("\n");
        separator();
        return;
    }
    if (coulomb_on > 0)
        protocol_printf("Coulomb interactions: Ewald sum\n");
    protocol_printf("\nTwo-body potential  : ");
    // Every pottype other than 2 and 3 is reported as the Hofmann potential and gets no parameter
    // table below.
    protocol_printf(pottype == 2   ? "Lennard-Jones\n"
                    : pottype == 3 ? "simple repulsion\n"
                                   : "Hofmann intermolecular potential\n");
    protocol_printf("\n");
    if (pottype == 2 || pottype == 3) {
        protocol_printf(pottype == 2 ? "Parameters for Lennard-Jones potential:\n\n"
                                     : "Parameters for repulsion potential:\n\n");
        protocol_printf(pottype == 2 ? "    Interaction              A           C\n"
                                     : "    Interaction         min. distance\n");
        // j starts at i, so each unordered pair appears once, a type with itself included: three
        // types give six lines.
        for (int i = 0; i < atom_type_count; ++i)
            for (int j = i; j < atom_type_count; ++j) {
                protocol_printf("%2s(%4.1f) - %2s(%4.1f)   %13.6f", symbol_of_type(i), atom_types[i].charge,
                                symbol_of_type(j), atom_types[j].charge, atom_types[i].pair_parameters[0][j]);
                if (pottype == 2)
                    protocol_printf("  %13.6f", atom_types[i].pair_parameters[1][j]);
                protocol_printf("\n");
            }
    }
    if (repulsion_only > 0) {
        protocol_printf("\n");
        protocol_printf("Two-body potential will be calculated only for d(i,j) < mindist(i,j).\n");
    }
    separator();
}

void print_scattering()
{
    protocol_printf("Parameters for calculation and comparison of powder diffraction patterns:\n");
    protocol_printf("\nScattering                        : ");
    // radiation packs two choices: its last digit is the kind of scattering, the rest selects the
    // corrections. So 21 is neutron scattering with only the polarization correction, and 0 is
    // X-ray scattering with both corrections.
    switch (radiation % 10) {
    case 0:
        protocol_printf("X-ray\n");
        protocol_printf("Scattering coefficients           :\n\n");
        protocol_printf("El chrg    a1      b1      a2      b2      a3      ");
        protocol_printf("b3      a4      b4      c\n");
        for (int t = 0; t < atom_type_count; ++t) {
            // The printed charge is the one the row is looked up by, so the line shows which
            // coefficients apply; print_potential prints atom_types[].charge instead.
            const double charge = scattering_charge(t);
            const int row = find_xray_row(atom_types[t].element, charge);
            if (row < 0)
                stop_fatal("Error: Atomic form-factor for element %s missing !\n", symbol_of_type(t));
            protocol_printf("%2s %4.1f ", symbol_of_type(t), charge);
            for (int c = 0; c < 9; ++c)
                print_coefficient(xray_coefficients(row)[c]);
            protocol_printf("\n");
        }
        break;
    case 1:
        protocol_printf("Neutron\n");
        protocol_printf("Scattering lengths (bc) [10^-14 m]:\n\n");
        protocol_printf("El        bc\n");
        for (int t = 0; t < atom_type_count; ++t) {
            const int row = find_neutron_row(atom_types[t].element);
            if (row < 0)
                stop_fatal("Error: Atomic scattering length for element %s missing !\n", symbol_of_type(t));
            protocol_printf("%2s     %7.4f\n", symbol_of_type(t), neutron_length(row));
        }
        break;
    default:
        protocol_printf("Electron\n");
        protocol_printf(
            "Atomic scattering factors for electron diffraction are calculated from the\n"
            "corresponding X-ray factors using the Mott-Bethe-formula.\n\n");
        break;
    }
    const char* const corrections[4] = {
        "\nLorentz- and Polarization-correction are applied in intensity calculation.\n",
        "\nOnly Lorentz-correction is applied in intensity calculation.\n",
        "\nOnly Polarization-correction is applied in intensity calculation.\n",
        "\nNo Lorentz- or Polarization-correction is applied in intensity calculation.\n",
    };
    // The limit of 3 keeps the index inside the table: 30, 31 and 32 all select the last text.
    protocol_printf("%s", corrections[std::min(radiation / 10, 3)]);
    protocol_printf("\n");
    protocol_printf("Wavelength of radiation [A]           : lambda          = %11.6f\n", lambda);
    protocol_printf("Geometry of Diffractometer            : ");
    if (geometry == 0) {
        protocol_printf("Debye-Scherrer\n");
    } else {
        protocol_printf("Guinier\n");
        protocol_printf("Angle between normal to plane of speci-\n");
        protocol_printf("men and direction of incident beam    : guinangle       = %11.6f\n", guinangle);
        protocol_printf("D-spacing of monochromator            : guind           = %11.6f\n", guind);
    }
    protocol_printf("Background intensity                  : background      = %11.6f\n", background);
    // The limits are stored as theta and reported as 2theta, so a stored 90 prints as 180.
    protocol_printf("Minimum value of 2theta               : 2thetamin       = %11.6f\n", 2 * theta_min);
    protocol_printf("Maximum value of 2theta               : 2thetamax       = %11.6f\n", 2 * theta_max);
    if (fit_temperature_factor >= 1) {
        protocol_printf("\n");
        protocol_printf("Temperature factor will be optimized to yield minimum intensity difference.");
        protocol_printf("\n");
    } else {
        protocol_printf("Overall temperature factor            : tempfact        = %11.6f\n", tempfact);
    }
    separator();
}

}  // namespace

void print_parameters()
{
    load_default_potentials();
    // Only an empty list is filled, so a pattern already in memory is neither rebuilt nor rescaled
    // by printing the report. This comes before print_peak_list.
    if (reflections.empty())
        prepare_pattern();
    protocol_printf("********************* Parameters used in optimization: **");
    protocol_printf("********************\n\n");
    protocol_printf("Start value of random number simulator  :  seed       =  %3d\n", run_number());
    protocol_printf("Optimization speed                      :  optspeed   =  %3d\n", optspeed);
    // The report shows the quotient, while the tests here and in print_potential use cfweight
    // itself: 0.5 with a cffact of 2 prints as 0.25.
    protocol_printf("Pareto parameter for costfunc. balance  :  cfweight   = %4.2f\n", cfweight / cffact);
    separator();
    print_structure();
    separator();
    if (cfweight > 1e-8) {
        print_peak_list();
        separator();
    }
    print_potential();
    print_scattering();
}
