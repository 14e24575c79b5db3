#pragma once

#include <string>

// The pair parameters of the two-body potential, read from a potential-parameter file (".pdt")
// into the tables of the current atom types.

// Fills the tables from the file's section for the current pottype; on return every pair that
// needs parameters has them and potentials_loaded is 1. Failures stop the run.
void load_pot_dat(const std::string& file_name);
// Loads "pot.pdt" from the job folder when an energy is part of the cost and nothing is loaded for
// the current types.
void load_default_potentials();
