// Structure factors of 50 carbon atoms in P 1 21/c 1 over about 1000 reflections, in full (again
// at the same positions, and at new ones) and after a one-atom move; the counter is the time per
// atom-image-reflection term, and the largest error of |F| against a long-double sum.
#include "benchjob.h"
#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "diffraction.h"
#include "model.h"
#include "parallel.h"
#include "parameters.h"
#include "reflections.h"
#include "run.h"
#include "scattering.h"
#include "spacegroup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int reflection_target = 1000;

// The model of this many atoms, built again when another count is asked for.
void build_model(int atom_number = 50)
{
    static int built = 0;
    if (built == atom_number)
        return;
    built = atom_number;
    start_bench_job("pelorin-structurefactors-bench", "P 1 21/c 1", {"10", "12", "14", "90", "100", "90"});
    for (int i = 0; i < atom_number; ++i)
        new_atoms(6, 0, 1, 0, 0.013 * i + 0.05, 0.017 * i + 0.02, 0.019 * i + 0.03, 0);
    theta_max = 10;
    do {
        theta_max += 1;
        build_reflection_list(1);
    } while (static_cast<int>(reflections.size()) < reflection_target);
    first_reflection = 0;
    last_reflection = static_cast<int>(reflections.size()) - 1;
    expand_cell();
    calc_structure_factors(-1, 1);
    cell_atoms_saved = cell_atoms;
}

// How far each image moves in x when every atom moves by 0.01 in x: +0.01 or -0.01 by its
// operator. The benchmarks move the images along these, as a move of the atoms would.
std::vector<double> image_steps()
{
    for (int i = 0; i < atom_count; ++i)
        atoms[i].x += 0.01;
    expand_cell();
    std::vector<double> steps(cell_atom_count);
    for (int j = 0; j < cell_atom_count; ++j)
        steps[j] = cell_atoms[j].x - cell_atoms_saved[j].x - std::round(cell_atoms[j].x - cell_atoms_saved[j].x);
    for (int i = 0; i < atom_count; ++i)
        atoms[i].x -= 0.01;
    std::copy_n(cell_atoms_saved.begin(), cell_atom_count, cell_atoms.begin());
    return steps;
}

// The largest error of |F| over the list, relative to the largest |F|, against a sum of every image
// in long double with the library's sine and cosine.
double largest_f_error()
{
    double largest = 0, worst = 0;
    for (std::size_t r = 0; r < reflections.size(); ++r) {
        const reflection_record& record = reflections[r];
        long double a = 0, b = 0;
        for (int j = 0; j < cell_atom_count; ++j) {
            const atom_record& image = cell_atoms[j];
            const long double phase =
                2 * std::numbers::pi_v<long double> *
                (static_cast<long double>(record.h) * image.x + static_cast<long double>(record.k) * image.y +
                 static_cast<long double>(record.l) * image.z);
            a += record.f[image.type_index] * image.occupancy * std::cos(phase);
            b += record.f[image.type_index] * image.occupancy * std::sin(phase);
        }
        const double reference = static_cast<double>(std::sqrt(a * a + b * b));
        largest = std::max(largest, reference);
        worst = std::max(worst, std::fabs(std::hypot(a_parts[r], b_parts[r]) - reference));
    }
    return worst / largest;
}

void full_structure_factors(benchmark::State& state)
{
    build_model();
    for (auto _ : state)
        calc_structure_factors(-1, 1);
    state.counters["reflections"] = static_cast<double>(reflections.size());
    state.counters["F_error"] = largest_f_error();
    state.counters["per_term"] =
        benchmark::Counter(static_cast<double>(cell_atom_count) * reflections.size(),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same with every image at a new position on every call, so that nothing calculated before
// can be reused. Arguments: atoms, at most this many threads (0: every processor).
void full_structure_factors_moved(benchmark::State& state)
{
    build_model(static_cast<int>(state.range(0)));
    engine_threads = static_cast<int>(state.range(1));
    const std::vector<double> steps = image_steps();
    double shift = 0;
    for (auto _ : state) {
        shift += 0.01;
        for (int j = 0; j < cell_atom_count; ++j)
            cell_atoms[j].x = cell_atoms_saved[j].x + shift * steps[j];
        calc_structure_factors(-1, 1);
    }
    engine_threads = 0;
    std::copy_n(cell_atoms_saved.begin(), cell_atom_count, cell_atoms.begin());
    state.counters["per_term"] =
        benchmark::Counter(static_cast<double>(cell_atom_count) * reflections.size(),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void incremental_structure_factors(benchmark::State& state)
{
    build_model();
    const std::vector<double> steps = image_steps();
    atoms[0].x += 0.01;
    expand_cell();
    changed_atoms[0] = 0;
    changed_atom_count = 1;
    changed_cell_atom_count = 0;
    for (int i = 0; i < image_count[0]; ++i)
        changed_cell_atoms[changed_cell_atom_count++] = image_table[0][i];
    // A new position on every call, as every step of a run tries one.
    double shift = 1;
    for (auto _ : state) {
        shift += 0.01;
        for (int n = 0; n < changed_cell_atom_count; ++n) {
            const int j = changed_cell_atoms[n];
            cell_atoms[j].x = cell_atoms_saved[j].x + shift * steps[j];
        }
        calc_structure_factors(0, 1);
    }
    // Each changed image is taken off at its old and put on at its new position.
    state.counters["per_term"] =
        benchmark::Counter(2.0 * changed_cell_atom_count * reflections.size(),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(full_structure_factors);
BENCHMARK(full_structure_factors_moved)
    ->ArgNames({"atoms", "threads"})
    ->ArgsProduct({{50, 150, 300, 1000, 4000}, {1, 2, 4, 0}})
    ->UseRealTime();
BENCHMARK(incremental_structure_factors);
