#pragma once

#include "parameters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Runs each test in a fresh folder of its own, with the protocol clock fixed at
// 1 February 2024, 09:05:03, the build stamp at Oct 11 2018, 07:47:18, and the engine's state
// reset for job "job".
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void write_file(const std::string& name, const std::string& text);
    static std::string read_file(const std::string& name);
    static bool exists(const std::string& name);
    // Reads and removes the message log of job "job".
    static std::string take_messages();
    // Runs the whole program on a script written as job.inp.
    static int run_job(const std::string& script);
    static int run_engine(std::vector<std::string> arguments);
    // The protocol text from the header to the first line after "Calculation started".
    static std::string expected_header();
    static std::string expected_trailer();
    // A space-group file in the form the structure program writes: "(n) x, y, z" operator lines
    // and "4e      1 x, y, z" position lines.
    static void write_space_group(const std::string& name, const std::string& symbol_line, char centring,
                                  const std::vector<std::string>& operators, const std::vector<std::string>& positions);
    // The 48 operators of the cubic holohedry: every signed permutation of x, y, z.
    static std::vector<std::string> cubic_operators();

private:
    // The folder the process's tests run in, below the temporary folder: a death test's child
    // started afresh takes its parent's.
    static std::filesystem::path work_folder();
    static bool in_death_test_child();

    std::filesystem::path previous_folder_;
    std::filesystem::path folder_;
};

// Starts each test with "known.dif", the pattern of tin chloride in P2_1/c (two atoms, one on a
// special and one on a general position), and "p21c.sdt" in the folder; the optimisers are
// solved against it.
class KnownPatternTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

namespace engine_test {

constexpr int oxygen = 8;

// A molecule file: a chain of five atoms, rigid but for a free torsion about its middle bond.
inline const std::string chain_molecule =
    "Chain\nC 0.0 0.0 0.0 0.0\nC 0.0 1.5 0.0 0.0\nN 0.0 2.0 1.4 0.0\n"
    "C 0.0 3.5 1.4 0.0\nO 0.0 4.0 2.8 0.0\n1 2 1.5\n2 3 1.0\n3 4 1.5\n4 5 1.5\n";

// The line that frames the protocol's header, trailer and sections.
inline const std::string stars(77, '*');

// The script command set(arguments...).
inline void set(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "set");
    set_parameter(arguments);
}

// The state a progress file (endjob.dat, inter.dat) reports.
struct progress {
    int step;
    double rfactor;
    int percent;
};

inline progress read_progress(const std::string& text)
{
    progress p{};
    int seed;
    double cost;
    EXPECT_EQ(std::sscanf(text.c_str(), "seed = %d stepnumber = %d R-factor = %lf %% Cost Function = %lf %d%% finished",
                          &seed, &p.step, &p.rfactor, &cost, &p.percent),
              5)
        << text;
    return p;
}

}  // namespace engine_test
