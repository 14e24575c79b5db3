#pragma once

#include <string>

// Marks a random position and orientation for new_rigid.
constexpr double random_placement = -1000000;

// Places one rigid molecule from a molecule file (".pmo"), its atom with 0-based index central at
// the fractional position x, y, z, or anywhere and in any orientation when x is below -999999.
// Its title goes into the last entry of molecule_names.
void new_rigid(const std::string& name, int molecule, int central, double x, double y, double z, int fix,
               int allow_rotation);
