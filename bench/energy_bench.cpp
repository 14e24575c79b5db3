// The potential energy of 24 ions (12 in the asymmetric unit) in P 1 21/c 1, evaluated in full: the
// cut-off repulsion alone, which is 0 beyond the contact distance, and the repulsion with the
// Coulomb energy by the Ewald sum. The counter is the time per ordered pair of cell atoms.
#include "benchjob.h"
#include "cellatoms.h"
#include "configuration.h"
#include "energies.h"
#include "model.h"
#include "parameters.h"
#include "run.h"
#include "spacegroup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

void build_model(bool coulomb)
{
    start_bench_job("pelorin-energy-bench", "P 1 21/c 1", {"9", "11", "15", "90", "100", "90"});
    for (int i = 0; i < 6; ++i) {
        new_atoms(12, 2, 1, 0, 0.11 * i + 0.05, 0.13 * i + 0.02, 0.07 * i + 0.03, 0);
        new_atoms(8, -2, 1, 0, 0.11 * i + 0.09, 0.13 * i + 0.08, 0.07 * i + 0.06, 0);
    }
    formula_units = 1;
    for (int t = 0; t < atom_type_count; ++t) {
        atom_types[t].number_of_atoms = static_cast<short>(count_type_atoms(t));
        for (int u = 0; u < atom_type_count; ++u)
            atom_types[t].pair_parameters[0][u] = 2.4;
    }
    potentials_loaded = 1;
    pottype = 3;
    repulsion_only = 1;
    coulomb_on = coulomb ? 1 : 0;
    expand_cell();
}

void full_energy(benchmark::State& state)
{
    build_model(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(calc_energy(-1));
    state.counters["per_pair"] =
        benchmark::Counter(static_cast<double>(cell_atom_count) * cell_atom_count,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(full_energy)->ArgName("coulomb")->Arg(0)->Arg(1);
