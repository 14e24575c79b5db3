/*
 * Spreads the seed over the generator's 55 entries and restarts both draw indices, so equal seeds
 * repeat the sequence.
 */
#include "random.h"

#include <cstdlib>

subtractive_generator random_generator = {};

namespace {

constexpr int start_constant = 161803398;

}  // namespace

void fill_random_table()
{
    subtractive_generator& g = random_generator;
    int* table = g.table;
    g.filled = true;
    // abs of a negative int cannot overflow here: the seed is kept above INT_MIN.
    int mj = std::abs(start_constant - std::abs(seed)) % random_modulus;
    table[55] = mj;
    int mk = 1;
    for (int i = 1; i <= 54; ++i) {
        // 21 and 55 share no factor, so k takes each of 1..54 once: 21, 42, 8, ...
        int k = (21 * i) % 55;
        table[k] = mk;
        mk = mj - mk;
        if (mk < 0)
            mk += random_modulus;
        mj = table[k];
    }
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 1; i <= 55; ++i) {
            table[i] -= table[1 + (i + 30) % 55];
            if (table[i] < 0)
                table[i] += random_modulus;
        }
    g.next_index = 0;
    g.next_plus_31 = 31;
    // Left negative, the seed would refill the table at every draw, repeating one number.
    seed = std::abs(seed);
}
