// The structure the symmetry programs work on: a cell, atoms numbered by atom type, and the
// operations of a space group in the structure's own basis, with the arithmetic they share.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace symmetryprograms {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;  // [row][column]
using IntMatrix = std::array<std::array<int, 3>, 3>;

struct Atom {
    std::string name;  // "A<type>", as the command file gives it
    int type = 0;  // the number after the name's first character
    Vector xyz{};  // fractional
};

struct Structure {
    std::array<double, 6> cell{};  // a, b, c in Å, alpha, beta, gamma in degrees
    std::vector<Atom> atoms;
};

// x' = rotation x + translation, in fractional coordinates.
struct Operation {
    IntMatrix rotation{};
    Vector translation{};
};

// The basis vectors as columns, in Å: a along x, b in the x-y plane. Empty (all zero) for a cell
// that has no volume.
Matrix LatticeOfCell(const std::array<double, 6>& cell);
std::array<double, 6> CellOfLattice(const Matrix& lattice);

Vector Multiply(const Matrix& m, const Vector& v);
Vector Multiply(const IntMatrix& m, const Vector& v);
Matrix Inverse(const Matrix& m);  // of a regular matrix
Matrix Transpose(const Matrix& m);
double Length(const Vector& v);
// The fractional difference moved by whole cells to its shortest form (each coordinate in
// [-0.5, 0.5]).
Vector Reduced(const Vector& fractional);
Vector Wrapped(const Vector& fractional);  // each coordinate in [0, 1)
Vector Apply(const Operation& op, const Vector& x);

// The largest distance in Å from an atom's image under the operation to the nearest atom of its
// type: 0 for an exact symmetry of the structure.
double Deviation(const Structure& structure, const Matrix& lattice, const Operation& op);

}  // namespace symmetryprograms
