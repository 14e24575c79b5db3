/*
 * Holds the job's shared state and derives the run number.
 */
#include "jobstate.h"

#include <cstdlib>

std::string job_name;
int include_seed = 0;
int seed = -12;
int random_call_count = 0;

int run_number()
{
    // The starting seed -12 gives run 1: 12 - 11.
    return std::abs(seed) - 11;
}
