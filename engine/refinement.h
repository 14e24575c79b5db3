#pragma once

// Structure refinement ("refine"): a Metropolis search at a small fixed control parameter in two
// stages of decreasing move limits, ending when the windowed mean of the cost stops falling.

// The window length of a new run for an optspeed of 1 to 10.
int refinement_window(int speed);
// Window and limit are replaced by the values for optspeed in a new run; with the continue flag
// the run state comes from the restart file being read.
void run_refine(int window, double limit, int continue_flag);
