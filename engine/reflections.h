#pragma once

#include <array>
#include <vector>

using index_triple = std::array<int, 3>;

// Extends a list holding one triple to all distinct triples equivalent to it under the space
// group's operators (and Friedel's law when asked); returns the list length.
int equivalent_reflections(std::vector<index_triple>& list, int friedel);
// Rebuilds the reflection list for the current cell, wavelength and upper angle; merge: one record
// per class of equivalent reflections.
void build_reflection_list(int merge);
// Lorentz-polarisation factor of a Bragg angle in radians, by the tens digit of "radiation".
double lorentz_polarisation(double theta);
