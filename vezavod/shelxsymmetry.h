// The symmetry of a SHELX file: the LATT number and the SYMM operators that make a group's
// operations, whatever group, known by a code or given by its operators alone.
#pragma once

#include <array>
#include <vector>

class SymmetryOperations;

// The centring type of a LATT value's magnitude, 0 for none.
inline constexpr int LattCentrings[] = {0, 1, 6, 7, 2, 3, 4, 5};

struct ShelxSymmetry {
    // 1 P, 2 I, 3 R obverse, 4 F, 5 A, 6 B, 7 C; negative when the inversion through the origin is
    // not one of the operations.
    int latt = -1;
    // Besides the identity; each with its translation in [0, 1).
    std::vector<std::array<float, 12>> symm;
};

// The operations' lattice when SHELX has a LATT for their centring translations, else P with
// every centred copy listed; their coset representatives in the order of preferred (operators
// of 12 floats, such as a setting's own list), then of the rest; with a positive LATT only one of
// each pair related by the inversion through the origin.
ShelxSymmetry ShelxSymmetryOf(const SymmetryOperations& operations, const float (*preferred)[12], int preferredCount);
