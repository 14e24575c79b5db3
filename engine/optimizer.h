#pragma once

#include <cstdio>
#include <functional>
#include <string>

// What the optimisers share: the accepted configuration, the restart file written in place, the
// finish request's file name and the rows of the optimisation table.

// Whether the cost weighs the R-factor, so that the pattern is needed.
bool weighs_rfactor();
// The cost of the whole configuration, evaluated in full.
double full_cost();
// The images of the accepted configuration, against which the next move is updated.
void keep_accepted_cell();
// Whether the kept images are count in number.
bool saved_cell_has(int count);

// Writes the engine state (kind 1 a structure solution, 0 a refinement) and the run state that
// append writes to the target; failed_attempts receives the failed openings of the temporary file
// before append runs, since it is part of the run state.
void write_restart_file(const std::string& target, int kind, int& failed_attempts,
                        const std::function<void(std::FILE*)>& append);
// The restart file a finish request leaves: the job's own, numbered while the seed is included.
std::string finish_restart_name();

// The rule of asterisks and the title that open an optimiser's table.
void print_table_title(const char* title);
// One row of the table; control null leaves out the control-parameter column.
void write_table_line(int step, int percent, double cost, double rfactor, const double* control);
