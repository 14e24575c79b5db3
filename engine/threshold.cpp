/*
 * Runs a fixed number of random moves, keeping or undoing each by comparing its cost with a bound.
 * Both public functions call one loop, which works on the engine's global model, step sizes and
 * cost state. Each step moves, evaluates, then either keeps the new state or restores the previous
 * one, so the next move starts from an accepted configuration. Reports are written along the way,
 * and a file named plfinish ends the loop early.
 */
#include "threshold.h"

#include "annealing.h"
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
#include "results.h"
#include "rfactor.h"
#include "run.h"
#include "snapshots.h"

namespace {

// The two commands differ only in the bound a moved configuration's cost is held to.
void run_fixed_steps(int numsteps, bool downhill)
{
    note_atoms_changed();
    // Smoothing is off for the whole run, and the caller's setting is put back at the end.
    const int kept_smoothing = smooth_rfactors;
    smooth_rfactors = 0;
    setup_cost(1);
    if (degrees_of_freedom == 0)
        stop("%sNothing may be moved.", "No optimization possible.\n");
    print_parameters();
    protocol_printf("Terminate optimization when maximum number of steps has been reached.\n");
    print_table_title(downhill ? "Quench :\n\n" : "Threshold :\n\n");
    protocol_printf("   Steps    %% finished   costfunction   R-factor [%%]  controlparameter\n");

    if (weighs_rfactor())
        require_pattern();
    const double starting_cost = full_cost();
    double cost = starting_cost;
    keep_accepted_cell();
    level_length = steps_per_level[0];
    double rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    protocol_printf("\n");
    write_table_line(0, 0, cost, rfactor, &tinit);
    write_inter_results(0, rfactor, cost, 0);

    // The quench sets its step limits once, while the threshold run sets its own again before each
    // move.
    if (downhill) {
        current_atom_move_max = 1.5;
        current_mol_move_max = mol_move_max_quench;
        current_mol_rot_max = mol_rot_max_quench;
        current_mol_part_rot_max = mol_part_rot_max_quench;
    }
    bool finish_requested = false;
    int percent = 0;
    int step = 1;
    for (; step <= numsteps && !finish_requested; ++step) {
        if (!downhill) {
            current_atom_move_max = atom_move_max_by_phase[0];
            current_mol_move_max = mol_move_max_by_phase[0];
            current_mol_rot_max = mol_rot_max_by_phase[0];
            current_mol_part_rot_max = mol_part_rot_max;
        }
        no_intermediate_quench = 1;
        const int moved = random_move();
        if (allow_molecules_on_special_pos)
            share_occupancies();
        bound_update_drift(step);
        double energy;
        const double moved_cost = calc_cost(moved, energy);
        snapshot_state = 1;
        random_unit();  // drawn every step, as the other optimisers do, so that runs stay comparable

        // A quench compares with the last accepted cost, so the bound falls with it. The threshold
        // bound stays put: from a start of 10 with elid 2, a move to 11.9 is kept even after one
        // to 10.5, and 12.1 is undone.
        if (moved_cost <= (downhill ? cost : starting_cost + elid)) {
            cost = moved_cost;
            keep_accepted_cell();
        } else {
            restore_previous_configuration();
        }
        // The long long product avoids int overflow in runs beyond some 21 million steps.
        percent = static_cast<int>(100LL * (step - 1) / numsteps);
        finish_requested = file_exists("plfinish");

        // writestep 0 asks for no periodic reports.
        if (writestep > 0 && step % writestep == 0) {
            // In a quench this recomputed cost also becomes the bound for the next move.
            if (symmetry_operator_count > 1 || wyckoff_count > 1)
                cost = full_cost();
            rfactor = weighs_rfactor() ? calc_rfactor() : 0;
            write_table_line(step, percent, cost, rfactor, &tinit);
            write_inter_results(step, rfactor, cost, percent);
            setup_cost(0);
        }
    }

    cost = full_cost();
    // The loop's own figure stops short of 100, for example at 99 after 100 steps; a run ended
    // early keeps it.
    if (!finish_requested)
        percent = 100;
    rfactor = weighs_rfactor() ? calc_rfactor() : 0;
    // The loop increments step once more before it ends, so step - 1 is the last move made,
    // whether the count ran out or the user stopped it.
    write_inter_results(step - 1, rfactor, cost, percent);
    if (downhill)
        write_end_results(step - 1, rfactor, cost, percent);
    if (finish_requested)
        protocol_printf("\nOptimization finished by user.\n");
    else
        protocol_printf("\nOptimization finished. %d threshold steps have been performed.\n", numsteps);
    print_final_report(downhill ? "\nCostfunction after optimization:\n" : nullptr);
    smooth_rfactors = kept_smoothing;
}

}  // namespace

void run_threshold(int numsteps)
{
    run_fixed_steps(numsteps, false);
}

void run_quench(int numsteps)
{
    run_fixed_steps(numsteps, true);
}
