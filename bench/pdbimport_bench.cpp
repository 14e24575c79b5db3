// Importing PDB entries into a container (the entry read, the space group resolved, each atom's
// Wyckoff position found, the descriptors derived, the container written), side by side with gemmi
// reading the same entry (bench/pdbimport_gemmi.py run by /usr/bin/python3 and timed inside the
// interpreter); Import's counter over_gemmi is its time per import over gemmi's, both of one run. The entries: 1tii and 3al1 as Debian's pymol-data installs them, and a made entry
// of 3,778 atoms in a cell of 208 to 275 A whose atoms stand in pairs on one another, as the
// alternative conformations of a real entry do.
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "bench/gemmireads.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int MadeAtoms = 3778;

std::filesystem::path Folder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "pdbimport_bench";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string MadeEntry()
{
    const std::string path = (Folder() / "paired.pdb").string();
    std::ofstream out(path, std::ios::binary);
    out << "HEADER    MADE ENTRY                              01-JAN-00   9XYZ              \n"
           "CRYST1  208.340  243.120  275.560  90.00  90.00  90.00 P 21 21 21   16          \n"
           "SCALE1      0.004800  0.000000  0.000000        0.00000                         \n"
           "SCALE2      0.000000  0.004113  0.000000        0.00000                         \n"
           "SCALE3      0.000000  0.000000  0.003629        0.00000                         \n";
    char line[96];
    for (int i = 0; i < MadeAtoms; ++i) {
        const int site = i / 2;  // two conformations on one place
        const char* names[] = {" N  ", " CA ", " C  ", " O  "};
        const char elements[] = {'N', 'C', 'C', 'O'};
        std::snprintf(line, sizeof line, "ATOM  %5d %s%cALA A%4d    %8.3f%8.3f%8.3f  0.50 20.00           %c  \n",
                      i + 1, names[site % 4], i % 2 ? 'B' : 'A', site / 4 + 1, 20.0 + (site * 37 % 1500) * 0.11,
                      30.0 + (site * 53 % 1700) * 0.12, 40.0 + (site * 71 % 1900) * 0.12, elements[site % 4]);
        out << line;
    }
    out << "END\n";
    return path;
}

std::string Entry(int which)
{
    if (which == 0)
        return MadeEntry();
    return std::string("/usr/share/pymol/test/dat/") + (which == 1 ? "1tii.pdb" : "3al1.pdb");
}

void Import(benchmark::State& state)
{
    const std::string source = Entry(int(state.range(0)));
    if (!std::filesystem::exists(source)) {
        state.SkipWithError("no such entry (pymol-data installed?)");
        return;
    }
    const double gemmi = GemmiSeconds(source, 20);
    const std::string container = (Folder() / "entry.vsf").string();
    double seconds = 0;
    for (auto _ : state) {
        // Into a new empty file, as the program imports into a temporary file it has just made: the
        // removal of the last container is none of the import's time.
        state.PauseTiming();
        std::filesystem::remove(container);
        std::ofstream(container).close();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CVezavoder v(FormatPdb, FormatContainer, source.c_str(), container.c_str());
        if (v.ImportFile() != 1)
            state.SkipWithError("the entry did not import");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double each = seconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (gemmi > 0) {
        state.counters["gemmi_ms"] = 1000 * gemmi;
        state.counters["over_gemmi"] = each / gemmi;
    }
}

// Each iteration a new interpreter; its time the mean of twenty reads that interpreter measured
// after one to warm it.
void GemmiReads(benchmark::State& state)
{
    const std::string source = Entry(int(state.range(0)));
    if (!std::filesystem::exists(source)) {
        state.SkipWithError("no such entry (pymol-data installed?)");
        return;
    }
    for (auto _ : state) {
        const double seconds = GemmiSeconds(source, 20);
        if (seconds <= 0) {
            state.SkipWithError("gemmi did not read the entry (python3-gemmi installed?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace

// 0 the made entry of paired atoms, 1 1tii, 2 3al1.
BENCHMARK(Import)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(GemmiReads)->DenseRange(0, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
