// The cell expansion runs at every cost evaluation of an optimisation: 50 free atoms in a
// face-centred cubic group give 9600 images per call.

#include "cellatoms.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "random.h"
#include "run.h"
#include "spacegroup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Writes the 48 matrices of the group without its centring, 6 axis permutations times 8 sign
// choices; the four F centring points bring the general position to the 192 of its label.
void write_face_centred_cubic(const std::string& name)
{
    const int permutations[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
    std::FILE* file = std::fopen(name.c_str(), "w");
    std::fputs("22501 (F m -3 m)\nCentering: All-face-centered (F)\nSymmetry Matrices:\n", file);
    int number = 0;
    for (const auto& permutation : permutations)
        for (int signs = 0; signs < 8; ++signs) {
            std::fprintf(file, "(%d) ", ++number);
            // Bit row of signs negates that row: with the first permutation, signs = 5 gives "(6)
            // -x, y, -z".
            for (int row = 0; row < 3; ++row)
                std::fprintf(file, "%s%s%c", row ? ", " : "", signs & (1 << row) ? "-" : "", "xyz"[permutation[row]]);
            std::fputs("\n", file);
        }
    std::fputs("Positions:\n192l      1 x, y, z\n", file);
    std::fclose(file);
}

void BM_ExpandCellFaceCentredCubic(benchmark::State& state)
{
    const int atoms_wanted = static_cast<int>(state.range(0));
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "pelorin_bench_expand_cell";
    std::filesystem::create_directories(folder);
    // The group file is written and then loaded by a bare name, so the working folder must change
    // first.
    std::filesystem::current_path(folder);
    job_name = "bench";
    init_globals();
    reset_state();
    set_cell(10, 10, 10, 90, 90, 90);
    write_face_centred_cubic("fm3m.sdt");
    load_space_group("fm3m");
    register_atom_type(6, 0, atoms_wanted);
    ensure_atom_room(atoms_wanted + 1);
    for (int i = 0; i < atoms_wanted; ++i) {
        init_atom_record(atoms[i]);
        atoms[i].type_index = 0;
        // Index 0 is the general position, the only one the written file lists; random coordinates
        // keep the atoms off the symmetry elements, where images would coincide.
        atoms[i].wyckoff_index = 0;
        atoms[i].x = random_unit();
        atoms[i].y = random_unit();
        atoms[i].z = random_unit();
    }
    atom_count = atoms_wanted;
    for (auto _ : state) {
        expand_cell();
        benchmark::DoNotOptimize(cell_atom_count);
    }
    // Counts images, not free atoms: 10 atoms give 1920 per call, 50 give 9600.
    state.SetItemsProcessed(state.iterations() * cell_atom_count);
    // Step out before the removal, or the process would be left in a deleted folder and later
    // relative paths would fail.
    std::filesystem::current_path(folder.parent_path());
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ExpandCellFaceCentredCubic)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
