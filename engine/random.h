#pragma once

#include "jobstate.h"

// The engine's only source of random numbers: a subtractive generator driven by `seed`.

// The generator's state, which only the draws below touch: a table of 55 numbers (entries 1..55),
// each draw replacing one by its difference from the one 31 places on.
constexpr int random_modulus = 1000000000;
struct subtractive_generator {
    int table[56];
    int next_index;
    int next_plus_31;
    bool filled;
};
extern subtractive_generator random_generator;
// Fills the table from the seed and makes the seed positive.
void fill_random_table();

// The next number of the sequence, in [0, 1): a difference of two table entries, each below the
// modulus, brought into [0, modulus). Inline, as every step draws a few and a call more shows in a small step.
inline double next_random_number()
{
    subtractive_generator& g = random_generator;
    if (seed < 0 || !g.filled)
        fill_random_table();
    if (++g.next_index == 56)
        g.next_index = 1;
    if (++g.next_plus_31 == 56)
        g.next_plus_31 = 1;
    int mj = g.table[g.next_index] - g.table[g.next_plus_31];
    if (mj < 0)
        mj += random_modulus;
    g.table[g.next_index] = mj;
    return mj * 1e-9;
}

// A draw that the restart point counts; random_subtractive is not counted.
inline double random_unit()
{
    ++random_call_count;
    return next_random_number();
}

inline double random_subtractive()
{
    return next_random_number();
}
