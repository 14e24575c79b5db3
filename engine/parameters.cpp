/*
 * Stores the global variables behind the set command and the table that ties each name to a
 * variable, a range and a default. set_parameter looks a name up, stores the parsed value and then
 * runs the entry's action, which updates dependent state or, for an entry without a variable, does
 * the whole job. reset_parameters and within_set_range work from the same table. Some settings
 * reach into the diffraction data: lambda and radiation drop it, and the 2theta limits select the
 * reflections in use. Order therefore matters to a script: radiation goes before lambda and
 * dumscatter, and 2thetamin after loading the pattern.
 */
#include "parameters.h"

#include "diffraction.h"
#include "metric.h"
#include "model.h"
#include "reporter.h"
#include "run.h"
#include "textinput.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

// Apart from their initial zeros, these variables get their defaults from reset_parameters, not
// from their definitions.
int optspeed;
double cfweight, cfweight_current, elid = 0, cffact, lambda, background, sigmaintensity, pdifftol;
double tinit, tparam, tlimit, tempfact;
int formula_units;
int pottype, simpreppot_uses_charges;
int intermediate_quenches, min_num_relaxsteps;
int min_num_tsteps_0, min_num_tsteps_1, min_num_tsteps_2, min_num_tsteps_3;
int equilsteps, find_tinit_automatically;
double min_start_acc_rate;
double max_start_temperature;
int molecules_flexible;
double molecule_stiffness, molecule_distortion_weight;
int allow_molecules_on_special_pos;
double precession_angle_alpha;
int check_peak_positions, peak_triangles, increase_large_2theta_contribution;
double mol_move_max_0, mol_move_max_1, mol_move_max_2, mol_move_max_3;
double mol_rot_max_0, mol_rot_max_1, mol_rot_max_2, mol_rot_max_3;
double mol_part_rot_max, mol_move_max_quench, mol_rot_max_quench, mol_part_rot_max_quench;
double mol_move_max_ref_1, mol_move_max_ref_2, mol_rot_max_ref_1, mol_rot_max_ref_2;
double mol_part_rot_max_ref_1, mol_part_rot_max_ref_2;
double atom_move_max_0, atom_move_max_1, atom_move_max_2, atom_move_max_3;
double at_move_max_ref_1, at_move_max_ref_2;
double t_ref_phase_1, t_ref_phase_2;
int merge_reflections_Fhkl, smooth_rfactors, smooth_Fhkl_comparison;
double smooth_parameter;
int use_precession_geometry;
double max_average_peak_dev, point_of_inflection, max_weight, step_size, triangle_base_width;
int radiation, geometry, writestep, maxnumsteps;
double flatpar, qpar, guinangle, guind, dum1dbl;
int dum1int;

double dumscatter_xray[9] = {};
double dumscatter_neutron = 0;
double dumscatter_electron[9] = {};

namespace {

using arguments_t = std::vector<std::string>;

// A slot past the end gives a reference to an empty string that lives as long as the program, so
// handlers may ask for any slot without checking the number of arguments.
const std::string& argument(const arguments_t& arguments, std::size_t slot)
{
    static const std::string empty;
    return slot < arguments.size() ? arguments[slot] : empty;
}

// Experimental data are tied to the wavelength and the radiation, so changing either drops them.
void delete_experimental_data(const char* origin)
{
    // Only the warning depends on a loaded experimental pattern; the release and the reset of the
    // selected range happen in either case.
    if (has_exp_pattern)
        warn("%sExperimental diffraction pattern in memory has been deleted !\n", origin);
    release_diffraction_data();
    first_reflection = 0;
    last_reflection = 0;
}

void after_cfweight(const arguments_t&)
{
    // cfweight_current is a separate variable that has to follow each newly set cfweight;
    // reset_parameters repeats this copy because it runs no actions.
    cfweight_current = cfweight;
}
void after_tempfact(const arguments_t&)
{
    // An explicit tempfact switches the fitting of the temperature factor off, so that the given
    // number is the one in force.
    fit_temperature_factor = 0;
}
void after_lambda(const arguments_t&)
{
    delete_experimental_data("set(lambda):\n");
}

void after_peak_triangles(const arguments_t&)
{
    // The two options exclude each other, and set_check_peak_positions holds the same rule from
    // its side. Setting peak_triangles back to 0 does not switch the check on again.
    if (peak_triangles == 1)
        check_peak_positions = 0;
}

void after_radiation(const arguments_t&)
{
    static const double wavelengths[3] = {1.540598, 1.76, 0.111};
    // The last digit is the kind of radiation and the index into wavelengths. The range of the
    // table entry, 0 to 32, lets numbers such as 13 through, whose kind 3 has no wavelength; the
    // test below catches them.
    int kind = radiation % 10;
    if (kind > 2)
        stop("Illegal radiation type number: %d", radiation);
    // Each change of radiation replaces lambda, so a wavelength of the user's own has to be set
    // afterwards.
    lambda = wavelengths[kind];
    delete_experimental_data("set(radiation):\n");
}

void set_seed(const arguments_t& arguments)
{
    // Above the largest run number the stored form -(n + 11) would overflow.
    int n = parse_int_in_range(argument(arguments, 2), 1, largest_run_number, argument(arguments, 1));
    // Run number 5, for example, is stored as -16.
    seed = -(n + 11);
}

void set_dumscatter(const arguments_t& arguments)
{
    // The current radiation decides which values are written, so it has to be set first: neutrons
    // take a single number, the other kinds a row of nine.
    int kind = radiation % 10;
    if (kind == 1) {
        dumscatter_neutron = parse_double_in_range(argument(arguments, 2), 0, 1000, "scattering parameter");
        return;
    }
    double* row = kind == 2 ? dumscatter_electron : dumscatter_xray;
    for (int i = 0; i < 9; ++i)
        row[i] = parse_double_in_range(argument(arguments, 2 + i), 0, 1000, "scattering parameter");
}

// Accepted so that scripts may carry it; the theta resolution of the engine is fixed.
void set_resolution(const arguments_t&) {}

void set_min_start_acc_rate(const arguments_t& arguments)
{
    // The argument is a whole percentage: 75 is stored as 0.75, the value reset_parameters uses.
    // Dividing by 100.0 keeps the fraction that integer division would lose.
    min_start_acc_rate = parse_int_in_range(argument(arguments, 2), 1, 99, argument(arguments, 1)) / 100.0;
}

void set_check_peak_positions(const arguments_t& arguments)
{
    // While peak_triangles is 1 the result is 0 whatever the argument says; it is not even parsed.
    check_peak_positions =
        peak_triangles == 1 ? 0 : parse_int_in_range(argument(arguments, 2), 0, 1, argument(arguments, 1));
}

void set_geometry(const arguments_t&)
{
    stop_fatal("Change of geometry currently not supported.");
}

void set_2thetamin(const arguments_t& arguments)
{
    if (reflections.empty())
        stop("Set 2thetamin after loading the experimental diffraction pattern !");
    // The argument is 2theta and the variable holds theta: 10 is stored as 5. The upper bound is
    // the present 2thetamax, so moving the window above it means raising 2thetamax first.
    theta_min = parse_double_in_range(argument(arguments, 2), 2, 2 * theta_max, argument(arguments, 1)) / 2;
    int count = static_cast<int>(reflections.size());
    // Stays at count, one past the end, when no reflection lies above the limit, which leaves the
    // selection empty.
    first_reflection = count;
    for (int i = 0; i < count; ++i)
        if (reflections[i].theta > theta_min - theta_resolution) {
            // The first hit ends the search, which relies on the list being in ascending order of
            // theta. The tolerance keeps a reflection that lies right on the limit.
            first_reflection = i;
            break;
        }
    // The sum covers the selected reflections only, so it has to be formed again after the range
    // has moved.
    exp_intensity_sum = sum_selected_intensities();
}

void set_2thetamax(const arguments_t& arguments)
{
    // Unlike 2thetamin, this limit can be set without reflections; then only the number is stored.
    theta_max = parse_double_in_range(argument(arguments, 2), 2 * theta_min, 180, argument(arguments, 1)) / 2;
    if (reflections.empty())
        return;
    // Searched from the end, so the first hit is the highest reflection within the limit, again
    // with the tolerance on the inclusive side.
    for (int i = static_cast<int>(reflections.size()) - 1; i >= 0; --i)
        if (reflections[i].theta <= theta_max + theta_resolution) {
            last_reflection = i;
            break;
        }
    exp_intensity_sum = sum_selected_intensities();
}

void set_cell(const arguments_t& arguments)
{
    // All six values are collected locally before set_cell_if_closed sees them, so it never gets a
    // half-read cell. They are read from the last to the first; the first three are lengths from 1
    // to 1000, the others angles from 10 to 180.
    double cell[6];
    for (int i = 5; i >= 0; --i)
        cell[i] = parse_double_in_range(argument(arguments, 2 + i), i < 3 ? 1 : 10, i < 3 ? 1000 : 180, "cell");
    set_cell_if_closed(cell);
}

// A parameter is an integer or a real variable with its range and default, optionally followed
// by an action; one without a variable is handled by its action alone.
struct parameter {
    const char* name;
    int* int_variable;
    double* real_variable;
    // Integer parameters keep their limits here as doubles too; even 2147483647 is represented
    // exactly, so the casts back lose nothing.
    double min, max, initial;
    // Runs after the variable has been stored, so it can read the new value from there; it gets
    // the full argument list for entries that parse their own values.
    void (*action)(const arguments_t&);
    bool keeps_value;  // not restored by reset_parameters
};

parameter integer(const char* name, int* variable, double min, double max, double initial,
                  void (*action)(const arguments_t&) = nullptr)
{
    return {name, variable, nullptr, min, max, initial, action, false};
}

parameter real(const char* name, double* variable, double min, double max, double initial,
               void (*action)(const arguments_t&) = nullptr)
{
    return {name, nullptr, variable, min, max, initial, action, false};
}

parameter special(const char* name, void (*action)(const arguments_t&))
{
    // Without a variable there is nothing a reset could write, hence keeps_value is true; defaults
    // of such parameters are written by hand in reset_parameters.
    return {name, nullptr, nullptr, 0, 0, 0, action, true};
}

// Built once, at the first call. The entries hold the addresses of the globals, so values set
// later need no change here. "z" and "Z" are two entries for one variable, because names are
// compared with their case.
const std::vector<parameter>& parameter_table()
{
    static const std::vector<parameter> table = [] {
        // Made apart from the list because real() always gives an entry that reset_parameters
        // overwrites, and this one must keep its value.
        parameter elid_entry = real("elid", &elid, 0, 1000, 0);
        elid_entry.keeps_value = true;
        return std::vector<parameter>{
            integer("optspeed", &optspeed, 1, 10, 10),
            special("dumscatter", set_dumscatter),
            real("cfweight", &cfweight, 0, 1, 0.5, after_cfweight),
            elid_entry,
            real("cffact", &cffact, 0, 10, 1.0),
            real("lambda", &lambda, 0.01, 5, 1.540598, after_lambda),
            special("resolution", set_resolution),
            real("background", &background, 0, 100, 0.1),
            real("sigmaintensity", &sigmaintensity, 0.01, 10, 1.0),
            real("pdifftol", &pdifftol, 1e-6, 1, 0.1),
            real("tinit", &tinit, 1e-7, 10000, 0.5),
            real("tparam", &tparam, 0.1, 0.999, 0.9),
            real("tlimit", &tlimit, 1e-7, 0.1, 0.001),
            real("tempfact", &tempfact, 0, 100, 1.3, after_tempfact),
            special("seed", set_seed),
            integer("z", &formula_units, 1, 2147483647, 1),
            integer("Z", &formula_units, 1, 2147483647, 1),
            integer("pottype", &pottype, 2, 4, 3),
            integer("simpreppot_uses_charges", &simpreppot_uses_charges, 0, 1, 0),
            integer("intermediate_quenches", &intermediate_quenches, 0, 1, 0),
            integer("min_num_relaxsteps", &min_num_relaxsteps, 1, 1000, 10),
            integer("min_num_tsteps_0", &min_num_tsteps_0, 1, 10000, 10),
            integer("min_num_tsteps_1", &min_num_tsteps_1, 1, 10000, 20),
            integer("min_num_tsteps_2", &min_num_tsteps_2, 1, 10000, 20),
            integer("min_num_tsteps_3", &min_num_tsteps_3, 1, 10000, 10),
            integer("equilsteps", &equilsteps, 1, 10000, 300),
            integer("find_tinit_automatically", &find_tinit_automatically, 0, 1, 0),
            special("min_start_acc_rate", set_min_start_acc_rate),
            real("max_start_temperature", &max_start_temperature, 1, 10000, 10000),
            integer("molecules_flexible", &molecules_flexible, 0, 1, 0),
            real("molecule_stiffness", &molecule_stiffness, 0, 5000, 400),
            real("molecule_distortion_weight", &molecule_distortion_weight, 0, 10, 1.0),
            integer("allow_molecules_on_special_pos", &allow_molecules_on_special_pos, 0, 1, 1),
            real("precession_angle_alpha", &precession_angle_alpha, 0, 90, 0.0),
            special("check_peak_positions", set_check_peak_positions),
            integer("peak_triangles", &peak_triangles, 0, 1, 0, after_peak_triangles),
            integer("increase_large_2theta_contribution", &increase_large_2theta_contribution, 0, 1, 0),
            real("mol_move_max_0", &mol_move_max_0, 0.01, 10, 3.0),
            real("mol_move_max_1", &mol_move_max_1, 0.01, 10, 3.0),
            real("mol_move_max_2", &mol_move_max_2, 0.01, 10, 3.0),
            real("mol_move_max_3", &mol_move_max_3, 0.01, 10, 0.5),
            real("mol_rot_max_0", &mol_rot_max_0, 0.1, 360, 270),
            real("mol_rot_max_1", &mol_rot_max_1, 0.1, 360, 180),
            real("mol_rot_max_2", &mol_rot_max_2, 0.1, 360, 90),
            real("mol_rot_max_3", &mol_rot_max_3, 0.1, 360, 25),
            real("mol_part_rot_max", &mol_part_rot_max, 0.1, 360, 270),
            real("mol_move_max_quench", &mol_move_max_quench, 0.01, 10, 3.0),
            real("mol_rot_max_quench", &mol_rot_max_quench, 0.1, 360, 90),
            real("mol_part_rot_max_quench", &mol_part_rot_max_quench, 0.1, 360, 90),
            real("mol_move_max_ref_1", &mol_move_max_ref_1, 0.01, 10, 0.1),
            real("mol_move_max_ref_2", &mol_move_max_ref_2, 0.01, 10, 0.1),
            real("mol_rot_max_ref_1", &mol_rot_max_ref_1, 0.1, 360, 0.5),
            real("mol_rot_max_ref_2", &mol_rot_max_ref_2, 0.1, 360, 0.5),
            real("mol_part_rot_max_ref_1", &mol_part_rot_max_ref_1, 0.1, 360, 270),
            real("mol_part_rot_max_ref_2", &mol_part_rot_max_ref_2, 0.1, 360, 270),
            real("atom_move_max_0", &atom_move_max_0, 0.01, 10, 1.5),
            real("atom_move_max_1", &atom_move_max_1, 0.01, 10, 0.9),
            real("atom_move_max_2", &atom_move_max_2, 0.01, 10, 0.5),
            real("atom_move_max_3", &atom_move_max_3, 0.01, 10, 0.3),
            real("at_move_max_ref_1", &at_move_max_ref_1, 0.01, 10, 2.7),
            real("at_move_max_ref_2", &at_move_max_ref_2, 0.01, 10, 0.8),
            real("t_ref_phase_1", &t_ref_phase_1, 1e-7, 0.1, 0.0001),
            real("t_ref_phase_2", &t_ref_phase_2, 1e-7, 0.1, 0.00001),
            integer("merge_reflections_Fhkl", &merge_reflections_Fhkl, 0, 3, 0),
            integer("smooth_rfactors", &smooth_rfactors, 0, 1, 0),
            integer("smooth_Fhkl_comparison", &smooth_Fhkl_comparison, 0, 1, 0),
            real("smooth_parameter", &smooth_parameter, 0, 100, 3.0),
            integer("use_precession_geometry", &use_precession_geometry, 0, 1, 0),
            real("max_average_peak_dev", &max_average_peak_dev, 0, 1, 0.05),
            real("point_of_inflection", &point_of_inflection, 0.01, 120, 25.0),
            real("max_weight", &max_weight, 1, 100, 10.0),
            real("step_size", &step_size, 0.001, 0.5, 0.1),
            real("triangle_base_width", &triangle_base_width, 0.01, 1, 0.15),
            integer("radiation", &radiation, 0, 32, 0, after_radiation),
            special("geometry", set_geometry),
            integer("writestep", &writestep, 0, 2147483647, 100),
            integer("maxnumsteps", &maxnumsteps, 0, 1000000000, 1000000000),
            real("flatpar", &flatpar, 1, 10000, 1e12),
            real("qpar", &qpar, 0, 100, 0.15),
            real("guinangle", &guinangle, 2, 180, 30.0),
            real("guind", &guind, 0.5, 10, 3.343),
            real("dum1dbl", &dum1dbl, -1000000, 1000000, 1.0),
            integer("dum1int", &dum1int, -2147483647, 2147483647, 1),
            special("2thetamin", set_2thetamin),
            special("2thetamax", set_2thetamax),
            special("cell", set_cell),
        };
    }();
    return table;
}

}  // namespace

bool within_set_range(const void* variable, double value)
{
    // The pointers are tested for null first, so that entries without a variable match nothing.
    // The margin of 1e-6 covers rounding: a tinit of 1e-7 written with six decimals reads back as
    // 0 and still passes. The default is accepted separately since it may lie outside the range,
    // as flatpar's 1e12 does above its maximum of 10000.
    for (const parameter& p : parameter_table())
        if ((p.int_variable && p.int_variable == variable) || (p.real_variable && p.real_variable == variable))
            return (p.min - 1e-6 <= value && value <= p.max + 1e-6) || value == p.initial;
    return true;
}

void set_parameter(const std::vector<std::string>& arguments)
{
    const std::string& name = argument(arguments, 1);
    for (const parameter& entry : parameter_table()) {
        if (name != entry.name)
            continue;
        // The value is stored before the action runs; after_radiation, for one, reads it from the
        // variable. An entry with neither pointer skips both branches and leaves the parsing to
        // its action.
        if (entry.int_variable)
            *entry.int_variable = parse_int_in_range(argument(arguments, 2), static_cast<long long>(entry.min),
                                                     static_cast<long long>(entry.max), name);
        else if (entry.real_variable)
            *entry.real_variable = parse_double_in_range(argument(arguments, 2), entry.min, entry.max, name);
        if (entry.action)
            entry.action(arguments);
        return;
    }
    // Reached only when no entry has the name; the parameters stay as they were.
    warn("Unknown parameter: %s", name.c_str());
}

void reset_parameters()
{
    // Actions are deliberately not run here: those of lambda and radiation would delete the
    // experimental data. What they would otherwise keep in step is written below the loop.
    for (const parameter& entry : parameter_table()) {
        if (entry.keeps_value)
            continue;
        if (entry.int_variable)
            *entry.int_variable = static_cast<int>(entry.initial);
        else if (entry.real_variable)
            *entry.real_variable = entry.initial;
    }
    cfweight_current = cfweight;
    min_start_acc_rate = 0.75;
    // Agrees with the default 0 of peak_triangles; with 1 there, the check would have to be off.
    check_peak_positions = 1;
    geometry = 0;
    // Half angles again: the default window is 2 to 180 degrees in 2theta.
    theta_min = 1.0;
    theta_max = 90.0;
}
