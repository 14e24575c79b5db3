#include "random.h"

#include "jobstate.h"

#include <cstdlib>

namespace {

constexpr int modulus = 1000000000;
constexpr int start_constant = 161803398;

int table[56];  // entries 1..55
int next_index = 0;
int next_plus_31 = 0;
bool table_filled = false;

void fill_table()
{
    table_filled = true;
    // abs of a negative int cannot overflow here: the seed is kept above INT_MIN.
    int mj = std::abs(start_constant - std::abs(seed)) % modulus;
    table[55] = mj;
    int mk = 1;
    for (int i = 1; i <= 54; ++i) {
        int k = (21 * i) % 55;
        table[k] = mk;
        mk = mj - mk;
        if (mk < 0)
            mk += modulus;
        mj = table[k];
    }
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 1; i <= 55; ++i) {
            table[i] -= table[1 + (i + 30) % 55];
            if (table[i] < 0)
                table[i] += modulus;
        }
    next_index = 0;
    next_plus_31 = 31;
    seed = std::abs(seed);
}

// The next number of the sequence; both draws take it in their own body, as every step draws a
// few and a call more shows in a small step.
inline double next_number()
{
    if (seed < 0 || !table_filled)
        fill_table();
    if (++next_index == 56)
        next_index = 1;
    if (++next_plus_31 == 56)
        next_plus_31 = 1;
    int mj = table[next_index] - table[next_plus_31];
    if (mj < 0)
        mj += modulus;
    table[next_index] = mj;
    return mj * 1e-9;
}

}  // namespace

double random_subtractive()
{
    return next_number();
}

double random_unit()
{
    ++random_call_count;
    double r = next_number();
    return r > 1.0 ? 1.0 : r;
}
