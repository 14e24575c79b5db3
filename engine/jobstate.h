#pragma once

#include <string>

// The job's identity and its random stream: the bottom of the engine, read by the reporter and the
// generator, set by the run and the interpreter.
extern std::string job_name;
extern int include_seed;  // 1: the run number is part of the protocol's and results' names
extern int seed;  // negative: the generator re-seeds from its absolute value before the next draw
extern int random_call_count;

// The run number the seed stands for.
int run_number();

// The kernel version the protocol's header states and a restart file must match.
constexpr int version_major = 1;
constexpr int version_minor = 8;
constexpr char version_letter = ' ';
constexpr int version_build = 385;
