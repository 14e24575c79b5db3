// Importing a large refinement CIF into a container: 5,000 sites with s.u.s, an aniso loop of
// 5,000 rows and bond and angle loops of 20,000 rows each. The label look-ups of the aniso and
// geometry rows must not scan the sites.
// Side by side, CIFs of 5,000, 20,000 and 80,000 sites with their aniso rows: imported here (the
// block read, the space group resolved, each site's Wyckoff position found, the container
// written) and read by gemmi (its CIF reading and its small structure built from the block,
// bench/cifimport_gemmi.py run by /usr/bin/python3 and timed inside the interpreter).
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int Sites = 5000;
constexpr int GeometryRows = 20000;

std::filesystem::path Folder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "cifimport_bench";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string MakeCif(const std::filesystem::path& folder, int sites, int geometryRows)
{
    std::string path = (folder / ("large" + std::to_string(sites) + ".cif")).string();
    std::ofstream out(path, std::ios::binary);
    out << "data_large\n_cell_length_a 30.123(4)\n_cell_length_b 31.456(5)\n_cell_length_c 32.789(6)\n"
           "_cell_angle_alpha 90\n_cell_angle_beta 101.23(1)\n_cell_angle_gamma 90\n"
           "loop_\n_space_group_symop_id\n_space_group_symop_operation_xyz\n"
           "1 'x, y, z'\n2 '-x, y+1/2, -z+1/2'\n3 '-x, -y, -z'\n4 'x, -y-1/2, z-1/2'\n"
           "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
           "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_adp_type\n_atom_site_occupancy\n";
    char line[256];
    for (int i = 0; i < sites; ++i) {
        std::snprintf(line, sizeof line, "C%d C 0.%04d(3) 0.%04d(2) 0.%04d(4) 0.0%03d(5) Uani 1\n", i + 1, i,
                      (i * 7) % 10000, (i * 13) % 10000, 100 + i % 900);
        out << line;
    }
    out << "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n_atom_site_aniso_U_33\n"
           "_atom_site_aniso_U_23\n_atom_site_aniso_U_13\n_atom_site_aniso_U_12\n";
    for (int i = 0; i < sites; ++i) {
        std::snprintf(line, sizeof line, "C%d 0.021(1) 0.022(1) 0.023(1) 0.001(1) 0.002(1) -0.001(1)\n", i + 1);
        out << line;
    }
    if (geometryRows == 0)
        return path;
    out << "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_distance\n"
           "_geom_bond_site_symmetry_2\n_geom_bond_publ_flag\n";
    for (int i = 0; i < geometryRows; ++i) {
        std::snprintf(line, sizeof line, "C%d C%d 1.5%02d(3) %s ?\n", i % sites + 1, (i * 3 + 1) % sites + 1, i % 100,
                      i % 5 ? "." : "3_656");
        out << line;
    }
    out << "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
           "_geom_angle\n_geom_angle_site_symmetry_1\n_geom_angle_site_symmetry_3\n_geom_angle_publ_flag\n";
    for (int i = 0; i < geometryRows; ++i) {
        std::snprintf(line, sizeof line, "C%d C%d C%d 109.%d(2) . . ?\n", i % sites + 1, (i + 1) % sites + 1,
                      (i + 2) % sites + 1, i % 10);
        out << line;
    }
    return path;
}

void PerSite(benchmark::State& state, int sites)
{
    // Seconds per site, shown in the time unit that suits.
    state.counters["per_site"] =
        benchmark::Counter(sites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Beside the time, the pages the import touched first (minor faults): memory that growing lists
// move costs them, and they do not vary with the machine's load as times do.
void Import(benchmark::State& state, const std::string& source)
{
    const std::string container = (Folder() / "large.vsf").string();
    long faults = 0;
    for (auto _ : state) {
        std::ofstream(container).close();
        const long before = MinorFaults();
        CVezavoder v(FormatCif, FormatContainer, source.c_str(), container.c_str());
        if (v.ImportFile() != 1)
            state.SkipWithError("the CIF did not import");
        faults += MinorFaults() - before;
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(Folder());
}

void ImportLargeCif(benchmark::State& state)
{
    Import(state, MakeCif(Folder(), Sites, GeometryRows));
    PerSite(state, Sites);
}

void ImportSites(benchmark::State& state)
{
    const int sites = int(state.range(0));
    Import(state, MakeCif(Folder(), sites, 0));
    PerSite(state, sites);
}

// Each iteration a new interpreter; its time the mean of five reads that interpreter measured
// after one to warm it.
void GemmiReadsSites(benchmark::State& state)
{
    const int sites = int(state.range(0));
    const std::string command =
        "/usr/bin/python3 " PELORIN_SOURCE_DIR "/bench/cifimport_gemmi.py " + MakeCif(Folder(), sites, 0) + " 5";
    for (auto _ : state) {
        std::FILE* pipe = popen(command.c_str(), "r");
        double seconds = 0;
        int read = 0;
        const bool answered = pipe && std::fscanf(pipe, "%lf %d", &seconds, &read) == 2;
        if (pipe)
            pclose(pipe);
        if (!answered || read != sites) {
            state.SkipWithError("gemmi did not read the sites (python3-gemmi installed?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(Folder());
    PerSite(state, sites);
}

}  // namespace

BENCHMARK(ImportLargeCif)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportSites)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(GemmiReadsSites)->Arg(5000)->Arg(20000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond);
