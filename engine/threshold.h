#pragma once

// Threshold accepting ("threshold") and its downhill special case ("quench"): a fixed number of
// random moves from the current configuration.

// Keeps every move whose cost stays within elid of the starting cost.
void run_threshold(int numsteps);
// Keeps only moves that do not raise the cost.
void run_quench(int numsteps);
