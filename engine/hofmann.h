#pragma once

#include <span>
#include <vector>

// The tabulated intermolecular pair potential (pottype 4): energies of element pairs on a grid of
// distances r = 10 / sqrt(n) for the grid numbers n from 3 upward.

struct hofmann_entry {
    double energy;  // eV, before the factor 0.1
    short first;  // element codes, first <= second; hydrogen bonded to carbon, nitrogen or
    short second;  // oxygen has the codes 2, 10 and 18
    int grid;  // n
    double distance;  // Å
};

// The table built from the data file of the tree; empty when none is present.
extern const std::vector<hofmann_entry> builtin_hofmann_entries;
// The table in use, sorted by first and second code and grid number: the built-in one, or a
// test's own.
extern std::span<const hofmann_entry> hofmann_table;

// The first and last entry of each pair of atoms of `atoms`, row by row over atom_count.
struct hofmann_range {
    short first, last;
};
extern std::vector<hofmann_range> hofmann_pair_ranges;

// The code of the atom's element in the table: hydrogen bonded to carbon, nitrogen or oxygen (its
// first bond partner) takes 2, 10 or 18.
int hofmann_code(int atom);
// The block of the pair of codes, in either order; a code or pair without entries stops the run.
hofmann_range find_hofmann_entries(int code, int other_code);
// Fills hofmann_pair_ranges for the current atoms.
void build_hofmann_pairs();
// The pair energy of atoms a and b of `atoms` at distance r, with the short-range wall below the
// table and the factor 0.1.
double hofmann_energy(int a, int b, double r);
