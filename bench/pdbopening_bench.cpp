// Opening a protein entry of the PDB format through the document, as the program opens another
// program's file: the conversion into the program's container, the structure taken out of it, the
// document opened on it and the picture built by the automatic build (the cell filled and
// connected), or without that build. The entries have 5,700 and 20,000 atoms along a chain in a
// cell of P 21 21 21.
// Beside it the peak memory with the 5,700-atom entry open and built, measured first, before any
// larger entry raises the process's peak; and the peak of PyMOL loading the same entry without its
// window, and of gemmi reading it, each in an interpreter of its own (bench/pdbopening_peers.py run
// by /usr/bin/python3). Run them alone for the figures: --benchmark_filter=PeakMemory. The peak
// before the entry is opened is given beside it.

#include "document/pelorindoc.h"
#include "model/filehelpers.h"
#include "model/powderpattern.h"
#include "model/resources.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "platform/ui/app.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

CWinApp& App()
{
    static CWinApp app("Pelorin");
    if (theResources.AtomTypes.GetSize() == 0)
        theResources.InitDefaultAtomTypes();
    return app;
}

// A folder of this process's own, removed when it ends: runs side by side (other trees, other
// builds) must not open each other's half-written entries.
std::filesystem::path Folder()
{
    static const struct Scratch {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pelorin-bench-pdb-" + std::to_string(getpid()));
        Scratch() { std::filesystem::create_directories(path); }
        ~Scratch()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } scratch;
    return scratch.path;
}

// A chain of atoms 1.5 Å apart wandering through the cell, in residues of eight.
std::string WriteEntry(int atoms)
{
    std::string path = (Folder() / ("entry" + std::to_string(atoms) + ".pdb")).string();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return path;
    std::fprintf(f, "HEADER    BENCHMARK ENTRY                         01-JAN-00   1BEN              \n");
    std::fprintf(f, "CRYST1   60.000   75.000   90.000  90.00  90.00  90.00 P 21 21 21    4          \n");
    std::uint32_t state = 11;
    auto random = [&] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    const double size[3] = {60, 75, 90};
    double p[3] = {30, 37, 45};
    const char* elements[4] = {"C", "N", "C", "O"};
    for (int i = 0; i < atoms; ++i) {
        double d[3] = {random() - 0.5, random() - 0.5, random() - 0.5};
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + 1e-9;
        for (int k = 0; k < 3; ++k) {
            p[k] += 1.5 * d[k] / length;
            if (p[k] < 0 || p[k] > size[k])
                p[k] -= 3 * d[k] / length;
        }
        const char* element = elements[i % 4];
        std::fprintf(f, "ATOM  %5d  %-3s ALA A%4d    %8.3f%8.3f%8.3f  1.00 20.00          %2s  \n", i % 99999 + 1,
                     element, (i / 8) % 9999 + 1, p[0], p[1], p[2], element);
    }
    std::fprintf(f, "END\n");
    std::fclose(f);
    return path;
}

// The process's peak resident memory so far, in kilobytes.
double PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6));
    return 0;
}

// Opens the entry as the program does; the document is left to the caller. False when a step failed.
bool OpenThroughDocument(const std::string& source, CPelorinDoc& doc)
{
    const std::string container = (Folder() / "entry.container").string();
    // The container's file exists before the conversion fills it.
    std::fclose(std::fopen(container.c_str(), "wb"));
    char record[MAX_PATH];
    if (convertentry::VezavodFile(FormatPdb, FormatContainer, source.c_str(), container.c_str()) < 1 ||
        !CreateTempStructureFile(Folder().string().c_str(), record) ||
        convertentry::ExtractStructure(0, container.c_str(), record) < 0)
        return false;
    const bool opened = doc.OnOpenDocument(record);
    std::filesystem::remove(record);
    return opened;
}

void PeakMemoryWithEntryOpen(benchmark::State& state)
{
    App();
    const std::string source = WriteEntry(5700);
    // The program's own start (its libraries loaded, the settings and resources read) apart.
    state.counters["before_MB"] = PeakKilobytes() / 1024;
    for (auto _ : state) {
        CPelorinDoc doc;
        if (!OpenThroughDocument(source, doc)) {
            state.SkipWithError("the entry was not opened");
            break;
        }
        doc.BuildOpenedStructure();
        state.counters["peak_MB"] = PeakKilobytes() / 1024;
        state.counters["atoms"] = doc.m_structure.atoms.CountVisibleAtoms();
    }
}
BENCHMARK(PeakMemoryWithEntryOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument 0 PyMOL, 1 gemmi.
void PeakMemoryOfPeer(benchmark::State& state)
{
    const char* peer = state.range(0) == 0 ? "pymol" : "gemmi";
    const std::string command = std::string("/usr/bin/python3 " PELORIN_SOURCE_DIR "/bench/pdbopening_peers.py ") +
                                peer + " " + WriteEntry(5700);
    for (auto _ : state) {
        std::FILE* pipe = popen(command.c_str(), "r");
        double kilobytes = 0;
        int atoms = 0;
        const bool answered = pipe && std::fscanf(pipe, "%lf %d", &kilobytes, &atoms) == 2;
        if (pipe)
            pclose(pipe);
        if (!answered || atoms != 5700) {
            state.SkipWithError("the peer did not read the entry (pymol and python3-gemmi installed?)");
            break;
        }
        state.counters["peak_MB"] = kilobytes / 1024;
        state.counters["atoms"] = atoms;
    }
}
BENCHMARK(PeakMemoryOfPeer)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void OpenEntry(benchmark::State& state)
{
    App();
    const std::string source = WriteEntry(int(state.range(0)));
    int atoms = 0;
    for (auto _ : state) {
        CPelorinDoc doc;
        if (!OpenThroughDocument(source, doc)) {
            state.SkipWithError("the entry was not opened");
            break;
        }
        if (state.range(1))
            doc.BuildOpenedStructure();
        atoms = doc.m_structure.atoms.CountVisibleAtoms();
    }
    state.counters["sites"] = double(state.range(0));
    state.counters["atoms"] = atoms;
}
// Second argument 1: with the picture's automatic build.
BENCHMARK(OpenEntry)->ArgsProduct({{5700, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The entry opened and built, then what the diagram pane does on the user-interface thread when
// it meets the outdated pattern of so large a cell: the inputs read twice (the size estimate and
// the worker's copy); the sums themselves run on the worker.
void OpenEntryAndHandThePatternOver(benchmark::State& state)
{
    App();
    const std::string source = WriteEntry(int(state.range(0)));
    double work = 0;
    for (auto _ : state) {
        CPelorinDoc doc;
        if (!OpenThroughDocument(source, doc)) {
            state.SkipWithError("the entry was not opened");
            break;
        }
        doc.BuildOpenedStructure();
        work = CPatternCalculation(doc.m_structure).Work();
        CPatternCalculation handedOver(doc.m_structure);
        benchmark::DoNotOptimize(handedOver);
    }
    state.counters["site_terms"] = work;
}
BENCHMARK(OpenEntryAndHandThePatternOver)->Arg(5700)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
