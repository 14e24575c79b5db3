// Annealing steps per second on powder jobs shaped like the established powder program's two
// examples, for a side-by-side comparison with its trials per second: lead sulphate (P n m a, six
// atoms, sin(theta)/lambda up to 0.3) and cimetidine (the example's P 1 21/c 1 cell, 17 atoms,
// sin(theta)/lambda up to 0.25). Each job first writes the pattern of a structure with fixed
// positions, then anneals from random positions for at most a number of steps, with no periodic
// reports; the R-factor is the cost. The rate counts the steps that the run made: the control
// parameter may fall below its limit first.
//
// The scaling of a step: oxygen atoms on the general position of P 1 21/c 1 (9 x 11 x 15 A), from 5
// to 100 atoms at 200 reflections and from 50 to 800 reflections at 20 atoms, with the R-factor
// alone as the cost and with the cut-off repulsion weighed in half.
//
// Molecule steps by thread count: one or ten copies of a 20-atom rigid molecule, at most 1, 2 or 4
// threads or as many as the processors left idle.
#include "benchjob.h"
#include "diffraction.h"
#include "parallel.h"
#include "parameters.h"
#include "reflections.h"
#include "run.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int steps = 20000;

struct powder_job {
    const char* name;
    const char* symbol;
    const char* general;  // the general position's code
    std::vector<std::string> cell;
    double lambda;
    double sin_theta_over_lambda;
    int z;
    std::vector<std::pair<const char*, int>> formula;  // element, atoms per formula unit
};

const powder_job jobs[] = {
    {"pbso4",
     "P n m a",
     "8d",
     {"8.482", "5.398", "6.959", "90", "90", "90"},
     1.54184,
     0.3,
     8,
     {{"Pb", 1}, {"S", 1}, {"O", 4}}},
    {"cimetidine",
     "P 1 21/c 1",
     "4e",
     {"10.3942", "18.819", "6.82503", "90", "106.437", "90"},
     1.52904,
     0.25,
     4,
     {{"C", 10}, {"N", 6}, {"S", 1}}},
};

std::string text_of(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// The cell, the space group, the wavelength and the angle range of a job script.
std::string job_head(const powder_job& job)
{
    std::string head = "set(cell";
    for (const std::string& value : job.cell)
        head += "," + value;
    const double two_theta = 2 * std::asin(job.sin_theta_over_lambda * job.lambda) * 180 / std::numbers::pi;
    return head + ")\nspacegroup(group)\nset(lambda," + text_of(job.lambda) + ")\nset(2thetamax," + text_of(two_theta) +
           ")\n";
}

void run_script(const std::string& job_name_text, const std::string& script)
{
    std::ofstream(job_name_text + ".inp") << script;
    std::string name = job_name_text;
    char* argv[] = {name.data(), name.data(), nullptr};
    solvcore_main(2, argv);
}

void prepare(const powder_job& job)
{
    start_bench_job(std::string("pelorin-powderjob-") + job.name, job.symbol, job.cell);
    std::string known = job_head(job);
    std::uint64_t state = 3;
    for (const auto& [element, count] : job.formula)
        for (int n = 0; n < count; ++n)
            known += std::string("placeatom(") + element + ",0," + job.general + "," + text_of(next_fraction(state)) +
                     "," + text_of(next_fraction(state)) + "," + text_of(next_fraction(state)) + ",0)\n";
    run_script("known", known + "savepdiffcalc(known)\n");
}

// The steps that the last run of job "job" made, from its end file.
int steps_made()
{
    std::ifstream in("endjob.dat");
    std::string line;
    std::getline(in, line);
    const std::size_t at = line.find("stepnumber = ");
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 13);
}

// Runs the job script as often as the state asks; the counter is the steps made per second.
void run_steps(benchmark::State& state, const std::string& script)
{
    for (auto _ : state)
        run_script("job", script);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps_made()) * state.iterations(), benchmark::Counter::kIsRate);
}

// Anneals the job from random positions for the steps, with this weight of the R-factor.
void anneal(benchmark::State& state, const powder_job& job, double weight, int step_count)
{
    std::string script = "set(seed,1)\n" + job_head(job) + "set(z," + std::to_string(job.z) + ")\n";
    for (const auto& [element, count] : job.formula)
        script += std::string("newatoms(") + element + ",0," + std::to_string(count) + ")\n";
    script += "loadpdiffexp(known.dif)\nset(cfweight," + text_of(weight) +
              ")\nset(tinit,0.5)\nset(tlimit,1e-7)\nset(writestep,0)\nset(maxnumsteps," + std::to_string(step_count) +
              ")\noptimize\n";
    run_steps(state, script);
}

void annealing_steps(benchmark::State& state)
{
    const powder_job& job = jobs[state.range(0)];
    prepare(job);
    state.SetLabel(job.name);
    anneal(state, job, 1, steps);
}

// Arguments: atoms, reflections, energy weighed (1) or not (0).
void step_scaling(benchmark::State& state)
{
    powder_job job{"scaling", "P 1 21/c 1",
                   "4e",      {"9", "11", "15", "90", "100", "90"},
                   1.540598,  0,
                   4,         {{"O", static_cast<int>(state.range(0))}}};
    // The range of sin(theta)/lambda that holds the wanted number of reflections.
    start_bench_job("pelorin-powderjob-scaling", job.symbol, job.cell);
    theta_max = 1;
    do {
        theta_max += 0.05;
        build_reflection_list(1);
    } while (static_cast<long>(reflections.size()) < state.range(1));
    job.sin_theta_over_lambda = std::sin(theta_max * std::numbers::pi / 180) / job.lambda;
    prepare(job);
    std::ofstream("pot.pdt") << "<repulsion>\no 0.00 o 0.00 2.50\n";
    anneal(state, job, state.range(2) != 0 ? 0.5 : 1, 10000);
}

// A rigid molecule of this many atoms: a flat zig-zag chain of carbon, nitrogen and oxygen 1.4 A
// apart, in the engine's molecule file format.
std::string chain_molecule(int atoms)
{
    const char* const elements[] = {"C", "C", "N", "C", "O"};
    std::string text = "Chain\n";
    for (int n = 0; n < atoms; ++n)
        text += std::string(elements[n % 5]) + " 0.0 " + text_of(1.2 * n) + " " + text_of(n % 2 * 0.7) + " 0.0\n";
    for (int n = 1; n < atoms; ++n)
        text += std::to_string(n) + " " + std::to_string(n + 1) + " 1.5\n";
    return text;
}

// Arguments: copies of a 20-atom rigid molecule, threads (0: every processor). With the default
// settings a molecule atom's site may be shared on special positions, and the temperature factor
// is fitted at every step; every step moves one molecule.
void molecule_thread_scaling(benchmark::State& state)
{
    const powder_job job{"molecules", "P 1 21/c 1", "4e", {"14", "16", "18", "90", "100", "90"}, 1.540598, 0.25, 4, {}};
    start_bench_job("pelorin-powderjob-molecules", job.symbol, job.cell);
    std::ofstream("chain.pmo") << chain_molecule(20);
    const int copies = static_cast<int>(state.range(0));
    std::string known = job_head(job);
    std::uint64_t seed = 5;
    for (int m = 0; m < copies; ++m)
        known += "placerigid(chain.pmo,1," + text_of(next_fraction(seed)) + "," + text_of(next_fraction(seed)) + "," +
                 text_of(next_fraction(seed)) + ",0,1)\n";
    run_script("known", known + "savepdiffcalc(known)\n");
    const int step_count = 2000;
    const std::string script = "set(seed,1)\n" + job_head(job) + "set(z,4)\nnewrigid(chain.pmo," +
                               std::to_string(copies) +
                               ")\nloadpdiffexp(known.dif)\nset(cfweight,1)\nset(optspeed,1)\nset(tparam,0.999)\n"
                               "set(tinit,0.5)\nset(writestep,0)\nset(maxnumsteps," +
                               std::to_string(step_count) + ")\noptimize\n";
    engine_threads = static_cast<int>(state.range(1));
    run_steps(state, script);
    engine_threads = 0;
    state.SetLabel(std::to_string(20 * copies) + " atoms");
}

}  // namespace

BENCHMARK(annealing_steps)->ArgName("job")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(step_scaling)
    ->ArgNames({"atoms", "reflections", "energy"})
    ->ArgsProduct({{5, 10, 20, 50, 100}, {200}, {0, 1}})
    ->ArgsProduct({{20}, {50, 100, 400, 800}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(molecule_thread_scaling)
    ->ArgNames({"molecules", "threads"})
    ->ArgsProduct({{1, 10}, {1, 2, 4, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
