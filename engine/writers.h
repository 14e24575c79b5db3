#pragma once

#include <string>

// Structure writers. Each takes a base name: when it holds the writer's extension it is cut at
// its first "."; the run number follows it while include_seed is set.
void save_cfg(const std::string& base);
void save_cif_cfg(const std::string& base);
void save_kpl_cfg(const std::string& base);
void save_rgs_cfg(const std::string& base);

// The structure printout in the protocol.
void print_structure();

// Where a configuration shows an atom: a bonded atom at its own position, a free one at its
// image in the cell with the smallest coordinate sum. Needs a current expand_cell.
void output_position(int atom, double position[3]);
