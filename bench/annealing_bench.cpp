// Annealing steps per second on the bundled example (examples/salt): the random move, the cost of
// the moved configuration and the acceptance, from random starting positions at a fixed control
// parameter, with no reports; and the writing of the example's restart file.
#include "annealing.h"
#include "parameters.h"
#include "restart.h"
#include "run.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int steps = 20000;

void prepare_job(const std::filesystem::path& folder)
{
    const std::filesystem::path example = std::filesystem::path(PELORIN_SOURCE_DIR) / "examples" / "salt";
    std::filesystem::create_directories(folder);
    for (const char* name : {"salt.dif", "p21c.sdt"})
        std::filesystem::copy_file(example / name, folder / name, std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(example / "salt.inp");
    std::stringstream script;
    script << in.rdbuf();
    std::string text = script.str();
    // A fixed number of steps at a fixed control parameter, without periodic files.
    text.replace(text.find("set(find_tinit_automatically,1)"), 31,
                 "set(tinit,0.5)\nset(tlimit,1e-7)\nset(writestep,0)\nset(maxnumsteps," + std::to_string(steps) + ")");
    std::ofstream(folder / "salt.inp") << text;
}

void run_job()
{
    const auto folder = std::filesystem::temp_directory_path() / "pelorin-annealing-bench";
    prepare_job(folder);
    std::filesystem::current_path(folder);
    std::string job = "salt";
    char* argv[] = {job.data(), job.data(), nullptr};
    solvcore_main(2, argv);
}

void BM_AnnealingSteps(benchmark::State& state)
{
    for (auto _ : state)
        run_job();
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnnealingSteps)->Unit(benchmark::kMillisecond);

// The whole engine state of the finished example, as the optimiser writes it periodically.
void BM_RestartFile(benchmark::State& state)
{
    run_job();
    std::FILE* file = std::fopen("bench.rst", "w");
    for (auto _ : state) {
        std::rewind(file);
        write_restart(file, 1);
    }
    state.counters["bytes"] = static_cast<double>(std::ftell(file));
    std::fclose(file);
}
BENCHMARK(BM_RestartFile)->Unit(benchmark::kMicrosecond);

}  // namespace
