// Structure factors on the shapes of the established powder program's speed test, for a
// side-by-side comparison: oxygen atoms on the general position of a 9 x 11 x 15 Å cell, X-rays of
// 0.25 Å, the lowest-angle reflections. The counters are nanoseconds per term, a term being one
// cell atom with one reflection as the speed test counts them:
//   full: every atom at a new position on every call, the cell expanded and summed;
//   incremental: one atom at a new position on every call (each atom in turn), its images made
//   again and their contributions updated; per_term divides the call by all cell atoms and
//   reflections, as a full evaluation would, and per_image_term by the moved images' terms only.
#include "benchjob.h"
#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "diffraction.h"
#include "model.h"
#include "reflections.h"
#include "scattering.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

struct shape {
    const char* symbol;
    int atoms;  // in the asymmetric unit
    int reflections;
};

constexpr shape shapes[] = {
    {"P 1", 20, 100}, {"P -1", 20, 100}, {"P n m a", 20, 100}, {"P 1 21 1", 100, 500}, {"P 1 21/c 1", 100, 500},
};

void build_model(const shape& s)
{
    start_bench_job("pelorin-speedtest-bench", s.symbol, {"9", "11", "15", "90", "90", "90"});
    set_parameter({"set", "lambda", "0.25"});
    std::uint64_t state = 7;
    for (int i = 0; i < s.atoms; ++i) {
        const double x = next_fraction(state), y = next_fraction(state), z = next_fraction(state);
        new_atoms(8, 0, 1, 0, x, y, z, 0);
    }
    theta_max = 0.5;
    do {
        theta_max += 0.1;
        build_reflection_list(1);
    } while (static_cast<int>(reflections.size()) < s.reflections);
    first_reflection = 0;
    last_reflection = s.reflections - 1;
    expand_cell();
    calc_structure_factors(-1, 1);
    cell_atoms_saved = cell_atoms;
}

void move_atom(int a, std::uint64_t& state)
{
    atoms[a].x = next_fraction(state);
    atoms[a].y = next_fraction(state);
    atoms[a].z = next_fraction(state);
}

void count_terms(benchmark::State& state, const shape& s, double terms, const char* name)
{
    state.SetLabel(s.symbol);
    state.counters["cell_atoms"] = cell_atom_count;
    state.counters["reflections"] = last_reflection - first_reflection + 1;
    state.counters[name] =
        benchmark::Counter(terms, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void full(benchmark::State& state)
{
    const shape& s = shapes[state.range(0)];
    build_model(s);
    std::uint64_t random = 11;
    for (auto _ : state) {
        for (int a = 0; a < atom_count; ++a)
            move_atom(a, random);
        expand_cell();
        calc_structure_factors(-1, 1);
    }
    count_terms(state, s, static_cast<double>(cell_atom_count) * s.reflections, "per_term");
}

void incremental(benchmark::State& state)
{
    const shape& s = shapes[state.range(0)];
    build_model(s);
    std::uint64_t random = 13;
    int a = 0;
    for (auto _ : state) {
        a = (a + 1) % atom_count;
        move_atom(a, random);
        update_cell();
        changed_cell_atom_count = 0;
        for (int i = 0; i < image_count[a]; ++i)
            changed_cell_atoms[changed_cell_atom_count++] = image_table[a][i];
        calc_structure_factors(a, 1);
        for (int i = 0; i < image_count[a]; ++i)
            copy_atom_record(cell_atoms_saved[image_table[a][i]], cell_atoms[image_table[a][i]]);
    }
    count_terms(state, s, static_cast<double>(cell_atom_count) * s.reflections, "per_term");
    state.counters["per_image_term"] =
        benchmark::Counter(static_cast<double>(image_count[0]) * s.reflections,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(full)->ArgName("shape")->DenseRange(0, 4);
BENCHMARK(incremental)->ArgName("shape")->DenseRange(0, 4);
