#pragma once

// The start of the engine benchmarks: a fresh engine state for job "bench" in a temporary folder,
// with one of a few space groups (general position only) loaded and a cell set.
#include "parameters.h"
#include "run.h"
#include "spacegroup.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The space-group file of "P 1", "P -1", "P 1 21 1", "P 1 21/c 1" or "P n m a", in the form the
// structure program writes, with the general position only.
inline std::string bench_space_group(const std::string& symbol)
{
    struct group {
        const char* symbol;
        const char* head;
        std::vector<const char*> operators;
        const char* general;
    };
    static const group groups[] = {
        {"P 1", "100 (P 1)", {"x, y, z"}, "1a      1 x, y, z"},
        {"P -1", "200 (P -1)", {"x, y, z", "-x, -y, -z"}, "2i      1 x, y, z"},
        {"P 1 21 1", "400 (P 1 21 1)", {"x, y, z", "-x, 0.5+y, -z"}, "2a      1 x, y, z"},
        {"P 1 21/c 1",
         "1400 (P 1 21/c 1)",
         {"x, y, z", "-x, 0.5+y, 0.5-z", "-x, -y, -z", "x, 0.5-y, 0.5+z"},
         "4e      1 x, y, z"},
        {"P n m a",
         "6200 (P n m a)",
         {"x, y, z", "0.5-x, -y, 0.5+z", "-x, 0.5+y, -z", "0.5+x, 0.5-y, 0.5-z", "-x, -y, -z", "0.5+x, y, 0.5-z",
          "x, 0.5-y, z", "0.5-x, 0.5+y, 0.5+z"},
         "8d      1 x, y, z"},
    };
    for (const group& g : groups) {
        if (symbol != g.symbol)
            continue;
        std::string text = std::string(g.head) + "\nCentering: Primitive (P)\nSymmetry Matrices:\n";
        for (std::size_t n = 0; n < g.operators.size(); ++n)
            text += "(" + std::to_string(n + 1) + ") " + g.operators[n] + "\n";
        return text + "Positions:\n" + g.general + "\n";
    }
    return {};
}

// A fixed sequence of fractions in [0, 1), the same on every run and machine.
inline double next_fraction(std::uint64_t& state)
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
}

// Fresh state for job "bench" in the temporary folder of this name, the cell (a, b, c, alpha,
// beta, gamma) set and the space group loaded.
inline void start_bench_job(const std::string& folder_name, const std::string& symbol,
                            const std::vector<std::string>& cell)
{
    const auto folder = std::filesystem::temp_directory_path() / folder_name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream("group.sdt") << bench_space_group(symbol);
    job_name = "bench";
    init_globals();
    reset_state();
    std::vector<std::string> arguments{"set", "cell"};
    arguments.insert(arguments.end(), cell.begin(), cell.end());
    set_parameter(arguments);
    load_space_group("group");
}
