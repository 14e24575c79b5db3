#pragma once

#include <cstdio>
#include <string>

// Simulated annealing: the "optimize" command.

// The acceptance rate the phase rule aims at, and the length of the current level of steps.
extern double target_acceptance;
extern int level_length;
// The narrowest share of their phase-0 limits that a molecule's moves take.
extern const double min_molecule_step_scale;

// Runs with molecules: how many replicas at fixed control parameters in a ladder, how many ladders
// side by side (each exchanging among its own), between which shares of tinit, and for how many
// rounds of one level each (tests shorten the rounds).
extern const int replica_count;
extern const int ladder_count;
extern int replica_rounds;
extern const double replica_low_share;
extern const double replica_high_share;

// Runs with molecules: the replicas find a molecule's place, its orientation and most of its
// torsions, but an end group left a third or half a turn off about its bond, or a stretch of chain
// the wrong way round between two ends that lie right, stays so, as the way back passes
// configurations that fit the pattern worse. The polish turns the smaller side of each bond by these
// angles, and tries this many of the molecule's other shapes that keep most of its atoms in place
// (heldturns.h); it brings each trial down by a descent of the screen's steps, the lowest of them
// on to rest in this many steps in all, and keeps the lowest at rest when it costs less than the
// configuration brought to rest alike; the trials are made again from it, at most this many times,
// while the kept one costs at least this share less.
extern const double polish_angles[3];
extern const int polish_shapes;
extern const int polish_descent_steps;
extern const int polish_screen_steps;
extern const int polish_screened_kept;
extern const int polish_max_turns;
extern const double polish_least_gain;

// Writes the engine's own state at the head of a restart file (kind 1: a structure solution);
// tests put their own writer here.
extern void (*restart_writer)(std::FILE* file, int kind);

// Runs the annealing from the current configuration for at most step_limit steps; with the
// continue flag it takes its run state from the restart file being read instead.
void run_optimize(int step_limit, int continue_flag);
// Polishes the current configuration, of the given cost, by turns about its molecules' bonds and
// other shapes of them (above), the descents moving within the current move limits (moves.h).
// Returns the cost of the configuration it ends with, evaluated in full, and how many turns it kept;
// where that would cost more than the given one, it keeps the given configuration and cost.
struct polish_result {
    double cost;
    int turns_kept;
};
polish_result polish_turns(double given_cost);
// A short quench of the given number of steps from a configuration of this cost; returns the cost
// of the configuration it ends with, evaluated in full.
double intermediate_quench(double cost, int steps);
// Whether a move that raises the cost is taken: when the draw lies below exp(exponent), the
// exponent being minus the rise over the control parameter.
bool accepts_rise(double draw, double exponent);
// Whether two neighbouring replicas exchange their configurations: always when the colder one's
// cost is the higher, otherwise when the draw lies below exp((colder - warmer cost) * (1 / colder
// control - 1 / warmer control)).
bool swaps_replicas(double draw, double colder_cost, double warmer_cost, double colder_control, double warmer_control);
// How far the run has come, in percent, from the start's control parameter tinit down to tlimit,
// on a logarithmic scale.
int percent_finished(double control);
// The phase of the next level from the deviation of the last level's acceptance rate from the
// target; phase 3 also switches the smoothing of R-factors off until the command ends.
int phase_after_level(int phase, double deviation);
// The limit of turns about a bond in a phase: mol_part_rot_max, narrowed as the phase narrows the
// rotation of whole molecules from its phase-0 limit, never widened.
double torsion_limit(int phase);
// Runs with molecules: the share of their phase-0 limits (translation, rotation and turns about
// bonds alike) that a molecule's moves take after a level that accepted the given share of its
// moves: the last share times the rate over the target acceptance, by at most a factor 2 either
// way, between min_molecule_step_scale and 1. Free atoms keep the phase rule's limits.
double molecule_step_scale_after_level(double scale, double rate);
// The annealing state of a fresh run.
void reset_annealing();
