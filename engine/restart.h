#pragma once

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

struct atom_record;

// Restart files: the whole engine state as text, one value per line, so that an interrupted run
// can go on exactly where it stopped.

// Writes the engine state to an open file; kind 1 is a structure solution, 0 a refinement. The
// optimiser appends its own run state.
void write_restart(std::FILE* file, int kind);
// One value of a restart file on a line of its own: an integer, or a real with 17 decimals
// right-aligned in 28 columns ("%28.17f").
void write_restart_integer(std::FILE* file, long long value);
void write_restart_real(std::FILE* file, double value);

// The "restart" command: reads the named file (also with ".rst" appended), restores the engine
// state and continues the interrupted optimiser.
void restart_run(const std::string& name);

// The optimiser that continues reads its run state from the lines the restart left unread.
// A value outside [min, max], or a real that is not finite, is a damaged file and stops the run.
int restart_read_int(int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
double restart_read_real(double min = -std::numeric_limits<double>::max(),
                         double max = std::numeric_limits<double>::max());
// How many lines of the restart file are still unread.
int restart_lines_left();
void release_restart_lines();

// A list of atom records in an optimiser's run state, written and read as the engine state's own.
void write_restart_atoms(std::FILE* file, std::vector<atom_record>& list, int count);
void read_restart_atoms(std::vector<atom_record>& list, int count);
