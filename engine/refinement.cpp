/*
 * Searches for a lower cost by random moves, each kept or undone by the Metropolis rule, in two
 * stages with their own move limits and control parameter. A new run is prepared by start_run, a
 * resumed one by continue_run; then make_step and report_and_advance alternate until end_run
 * writes the results. They share one run_state, which the restart file also stores, so a resumed
 * run goes on in the middle of a window.
 */
#include "refinement.h"

#include "cost.h"
#include "model.h"
#include "moves.h"
#include "optimizer.h"
#include "parameterreport.h"
#include "parameters.h"
#include "protocol.h"
#include "random.h"
#include "randommoves.h"
#include "reporter.h"
#include "restart.h"
#include "results.h"
#include "rfactor.h"
#include "run.h"
#include "snapshots.h"
#include "textinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Marks a window decrease that is not known yet.
constexpr double unknown_decrease = 1000000.0;

// The state of one run, in the order the restart file keeps it.
struct run_state {
    int step_number = 1;
    int open_retries = 0;
    int last_move = 0;
    int finished_by_user = 0;
    int stage = 0;
    int percent = 0;
    int percent_before_update = 0;
    int window = 0;
    double cost = 0;
    double previous_cost = 0;
    double control = 0;
    double decrease = unknown_decrease;
    double previous_mean = 0;
    double running_mean = 0;
    double first_decrease = unknown_decrease;
    double reserved = 0;
    double rfactor = 0;
    double limit = 0;
};

void write_run_state(std::FILE* file, const run_state& s)
{
    for (int v : {s.step_number, s.open_retries, s.last_move, s.finished_by_user, s.stage, s.percent,
                  s.percent_before_update, s.window})
        write_restart_integer(file, v);
    for (double v : {s.cost, s.previous_cost, s.control, s.decrease, s.previous_mean, s.running_mean, s.first_decrease,
                     s.reserved, s.rfactor, s.limit})
        write_restart_real(file, v);
}

// The file holds bare numbers, so this order must match write_run_state's; a field added to one
// list needs the same place in the other.
void read_run_state(run_state& s)
{
    for (int* v : {&s.step_number, &s.open_retries, &s.last_move, &s.finished_by_user, &s.stage, &s.percent,
                   &s.percent_before_update})
        *v = restart_read_int();
    s.window = restart_read_int(1, std::numeric_limits<int>::max());  // the step number is taken modulo it
    for (double* v : {&s.cost, &s.previous_cost, &s.control, &s.decrease, &s.previous_mean, &s.running_mean,
                      &s.first_decrease, &s.reserved, &s.rfactor, &s.limit})
        *v = restart_read_real();
}

void write_refinement_restart(const std::string& target, run_state& s)
{
    write_restart_file(target, 0, s.open_retries, [&s](std::FILE* file) { write_run_state(file, s); });
}

void print_table_header()
{
    protocol_printf("   Steps    %% finished   costfunction   R-factor [%%]\n");
}

void start_run(run_state& s)
{
    setup_cost(1);
    if (degrees_of_freedom == 0)
        stop("%sNothing may be moved.", "No optimization possible.\n");
    print_parameters();
    // Replaces the window the caller passed; the limit stays as passed.
    s.window = refinement_window(optspeed);
    protocol_printf("Terminate if cost function decreased no more than %f for %d steps.\n", s.limit, s.window);
    print_table_title("Local Optimization :\n\n");
    print_table_header();

    if (allow_molecules_on_special_pos)
        share_occupancies();
    if (weighs_rfactor())
        require_pattern();
    s.cost = full_cost();
    keep_accepted_cell();
    s.previous_mean = s.running_mean = s.cost;
    s.rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    protocol_printf("\n");
    write_table_line(0, 0, s.cost, s.rfactor, nullptr);
    write_inter_results(0, s.rfactor, s.cost, 0);
    // make_step sets the control only in the second stage, so the first keeps this value or the
    // one read from a restart file.
    s.control = t_ref_phase_1;
    no_intermediate_quench = 1;
}

void continue_run(run_state& s)
{
    // Must precede release_restart_lines, which drops the lines these values are read from.
    read_run_state(s);
    finish_run();
    release_restart_lines();
    open_protocol();
    print_parameters();
    protocol_printf("Local Optimization (Continued):\n\n");
    print_table_header();
}

void make_step(run_state& s)
{
    // The decrease changes only where a window ends, so the second stage starts with a fresh
    // window. Making it unknown again keeps the first stage's small decrease from ending the run
    // at once.
    if (s.stage == 0 && s.decrease <= s.limit) {
        s.stage = 1;
        s.decrease = s.first_decrease = unknown_decrease;
        s.cost = full_cost();
        s.previous_mean = s.running_mean = s.cost;
        s.percent = std::max(s.percent, 50);
    }
    if (s.stage == 0) {
        current_atom_move_max = at_move_max_ref_1;
        current_mol_move_max = mol_move_max_ref_1;
        current_mol_rot_max = mol_rot_max_ref_1;
        current_mol_part_rot_max = mol_part_rot_max_ref_1;
    } else {
        current_atom_move_max = at_move_max_ref_2;
        current_mol_move_max = mol_move_max_ref_2;
        current_mol_rot_max = mol_rot_max_ref_2;
        current_mol_part_rot_max = mol_part_rot_max_ref_2;
        s.control = t_ref_phase_2;
    }

    s.previous_cost = s.cost;
    s.last_move = random_move();
    if (allow_molecules_on_special_pos)
        share_occupancies();
    bound_update_drift(s.step_number);
    double energy;
    s.cost = calc_cost(s.last_move, energy);
    // Drawn even when the cost falls, so the number of draws here does not depend on the outcome;
    // drawing only on demand would change the course of a run with a given seed.
    const double r = random_unit();
    // A rise equal to the control passes with probability exp(-1), about 0.37, one of five times
    // the control with about 0.007.
    if (s.cost <= s.previous_cost || r < std::exp(-std::fabs(s.cost - s.previous_cost) / s.control)) {
        keep_accepted_cell();
    } else {
        restore_previous_configuration();
        s.cost = s.previous_cost;
    }

    // For k from 1 to window - 1 the running mean covers the k costs since the last boundary: at k
    // = 1 the old value has weight 0. With a window of 100, step 100 compares the mean of steps 1
    // to 99 with the previous mean, at first the starting cost. A rejected move counts with the
    // cost it went back to.
    const int k = s.step_number % s.window;
    if (k == 0) {
        s.decrease = std::fabs(s.previous_mean - s.running_mean);
        if (s.first_decrease == unknown_decrease)
            s.first_decrease = s.decrease;
        s.previous_mean = s.running_mean;
        s.running_mean = s.cost;
    } else {
        s.running_mean = ((k - 1) * s.running_mean + s.cost) / k;
    }

    if (file_exists("plfinish")) {
        // Written before the flag is set, so a run resumed from this file does not end at once.
        write_refinement_restart(finish_restart_name(), s);
        s.finished_by_user = 1;
    }
}

// The share of the logarithmic way from the first window decrease down to the limit.
int percent_of_way(const run_state& s)
{
    // With a limit of 0.001 and a first decrease of 0.1, a decrease of 0.01 lies halfway and gives
    // about 50 percent.
    const double way =
        (std::log(1 / s.limit) - std::log(1 / s.decrease)) / (std::log(1 / s.limit) - std::log(1 / s.first_decrease));
    // A decrease of 0, or a first decrease equal to the limit, leaves no finite way to measure.
    if (!std::isfinite(way))
        return s.decrease <= s.limit ? 100 : 0;
    // The clamp keeps the conversion to int in range. The result is negative when the decrease
    // exceeds the first one; the caller's maximum takes care of that.
    return std::min(100, 100 - static_cast<int>(std::clamp(100 * way, -1e9, 1e9)));
}

// The report of the step just made; a continued run starts here.
void report_and_advance(run_state& s)
{
    // writestep 0 asks for no periodic reports.
    if (writestep > 0 && s.step_number % writestep == 0) {
        // Looked for only on report steps, and it ends the process without end_run, so no end
        // results are written.
        if (file_exists("plstop")) {
            protocol_printf("\nOptimization stopped by user.\n");
            finish_run();
            std::remove("plstop");
            reset_state();
            end_process();
        }
        if (s.first_decrease < unknown_decrease) {
            const int p = percent_of_way(s);
            s.percent_before_update = s.percent;
            // Each stage fills half of the scale: 60 percent of the way shows as 30 in the first
            // stage and 60 in the second. The maximum with the old value keeps the figure from
            // falling.
            s.percent = s.stage == 0 ? std::max(p / 2, s.percent) : std::max(std::max(p, 50), s.percent);
        }
        s.rfactor = weighs_rfactor() ? calc_rfactor() : 0;
        write_table_line(s.step_number, s.percent, s.cost, s.rfactor, nullptr);
        write_inter_results(s.step_number, s.rfactor, s.cost, s.percent);
        // Holds the step just made, before the number advances; run_refine therefore resumes with
        // this function, which repeats the report and then moves on.
        write_refinement_restart("inter.rst", s);
    }
    ++s.step_number;
}

void end_run(run_state& s)
{
    s.cost = full_cost();
    if (!s.finished_by_user)
        s.percent = 100;
    s.rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    // The step number has already advanced past the last step made.
    write_inter_results(s.step_number - 1, s.rfactor, s.cost, s.percent);
    write_end_results(s.step_number - 1, s.rfactor, s.cost, s.percent);
    if (s.finished_by_user)
        protocol_printf("\nOptimization finished by user.\n");
    else
        protocol_printf("\nOptimization finished (convergence reached). ");
    print_final_report("\nCostfunction after optimization:\n");
}

}  // namespace

int refinement_window(int speed)
{
    static const int windows[] = {100000, 50000, 30000, 15000, 8000, 4000, 2000, 1000, 500, 100};
    return windows[std::clamp(speed, 1, 10) - 1];
}

void run_refine(int window, double limit, int continue_flag)
{
    note_atoms_changed();
    run_state s;
    if (continue_flag) {
        continue_run(s);
        report_and_advance(s);
    } else {
        s.window = window;
        s.limit = limit;
        start_run(s);
    }
    // When the first stage converges the stage is still 0 here, so the loop goes on and the next
    // make_step changes it.
    while (!(s.stage == 1 && s.decrease <= s.limit) && !s.finished_by_user && s.step_number <= maxnumsteps) {
        make_step(s);
        report_and_advance(s);
    }
    end_run(s);
}
