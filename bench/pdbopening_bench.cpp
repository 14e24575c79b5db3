// Opening a protein entry of the PDB format through the document, as the program opens another
// program's file: the conversion into the program's container, the structure taken out of it, the
// document opened on it and the picture built by the automatic build (the cell filled and
// connected), or without that build. The entries have 5,700 and 20,000 atoms along a chain in a
// cell of P 21 21 21.
// The whole road on real entries (OpenRealEntry): 1tii as Debian's pymol-data installs it (5,684
// atoms, P 31 2 1), and the same entry four times over in its 2 x 2 x 1 cell (22,736 atoms, the
// group the same), each step timed: the import, the document, the automatic build and the first
// picture (fitted and drawn as the view draws it, into a 1024 x 768 bitmap), beside gemmi reading
// the same file (bench/pdbimport_gemmi.py, timed inside its interpreter) in the same run.
// Beside it the peak memory with the 5,700-atom entry open and built, measured first, before any
// larger entry raises the process's peak; and the peak of PyMOL loading the same entry without its
// window, and of gemmi reading it, each in an interpreter of its own (bench/pdbopening_peers.py run
// by /usr/bin/python3). Run them alone for the figures: --benchmark_filter=PeakMemory. The peak
// before the entry is opened is given beside it.

#include "document/pelorindoc.h"
#include "model/displaygeometry.h"
#include "model/filehelpers.h"
#include "model/powderpattern.h"
#include "model/resources.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "picture/draw/picturepainter.h"
#include "picture/draw/picturerenderer.h"
#include "picture/draw/tests/bitmapcontext.h"
#include "platform/ui/app.h"

#include "bench/entryopening.h"
#include "bench/gemmireads.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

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

// 1tii, or (fourTimes) 1tii with three copies moved by a, b and a + b in a cell of 2a, 2b, c: empty
// when the entry is not installed.
std::string RealEntry(bool fourTimes)
{
    const std::string installed = "/usr/share/pymol/test/dat/1tii.pdb";
    std::ifstream in(installed);
    if (!in || !fourTimes)
        return in ? installed : std::string();
    const std::string path = (Folder() / "1tii-2x2x1.pdb").string();
    std::ofstream out(path, std::ios::binary);
    std::vector<std::string> atoms;
    std::string line;
    double cell[6] = {};
    while (std::getline(in, line)) {
        if (line.rfind("CRYST1", 0) == 0) {
            std::sscanf(line.c_str() + 6, "%lf %lf %lf %lf %lf %lf", &cell[0], &cell[1], &cell[2], &cell[3], &cell[4],
                        &cell[5]);
            char doubled[32];
            std::snprintf(doubled, sizeof doubled, "CRYST1%9.3f%9.3f", 2 * cell[0], 2 * cell[1]);
            out << doubled << line.substr(24) << '\n';
        } else if (line.rfind("SCALE1", 0) == 0 || line.rfind("SCALE2", 0) == 0) {
            // The orthogonalisation's inverse, its first two rows halved with the axes doubled.
            double row[4];
            std::sscanf(line.c_str() + 10, "%lf %lf %lf %lf", &row[0], &row[1], &row[2], &row[3]);
            char halved[96];
            std::snprintf(halved, sizeof halved, "%s    %10.6f%10.6f%10.6f     %10.5f", line.substr(0, 6).c_str(),
                          row[0] / 2, row[1] / 2, row[2] / 2, row[3]);
            out << halved << '\n';
        } else if (line.rfind("ATOM", 0) == 0 || line.rfind("HETATM", 0) == 0) {
            atoms.push_back(line);
        } else if (line.rfind("END", 0) != 0 && line.rfind("MASTER", 0) != 0 && line.rfind("CONECT", 0) != 0 &&
                   line.rfind("TER", 0) != 0) {
            out << line << '\n';
        }
    }
    // The cell's axes a and b in the file's orthogonal frame: a along x, b in the xy plane.
    const double gamma = cell[5] * std::acos(-1.0) / 180;
    const double shifts[4][2] = {{0, 0},
                                 {cell[0], 0},
                                 {cell[1] * std::cos(gamma), cell[1] * std::sin(gamma)},
                                 {cell[0] + cell[1] * std::cos(gamma), cell[1] * std::sin(gamma)}};
    int serial = 0;
    for (const auto& shift : shifts)
        for (const std::string& atom : atoms) {
            double x = 0, y = 0, z = 0;
            std::sscanf(atom.c_str() + 30, "%8lf%8lf%8lf", &x, &y, &z);
            char moved[32];
            std::snprintf(moved, sizeof moved, "%8.3f%8.3f%8.3f", x + shift[0], y + shift[1], z);
            char number[8];
            std::snprintf(number, sizeof number, "%5d", ++serial);
            out << atom.substr(0, 6) << number << atom.substr(11, 19) << moved << atom.substr(54) << '\n';
        }
    out << "END\n";
    return path;
}

// The first picture as the view draws it with double buffering (its default): the painter fits
// the structure into the window and places it, painting only when the picture is not rendered,
// and the renderer draws the rendered picture.
void DrawFirstPicture(CStructure& s, BitmapContext& bitmap)
{
    constexpr int Width = 1024, Height = 768;
    float scale[2];
    GetPixelsPerCm(bitmap.dc, scale[0], scale[1]);
    PictureOptions options;
    InitPictureOptions(&options);
    const RECT target{0, 0, Width, Height};
    const float margins[2] = {1.0f, 1.0f};
    CPicturePainter painter(&s, &bitmap.dc, target, scale, 0, options);
    painter.painting = s.displayData.rendered ? 0 : 1;
    painter.FitToWindow(target, margins);
    painter.Draw();
    if (s.displayData.rendered) {
        bitmap.MakeCurrent();
        CPictureRenderer renderer(&s, &bitmap.dc, Width, Height, scale, 0, &options, 0);
        benchmark::DoNotOptimize(renderer.Draw());
        bitmap.Release();
    }
}

// Argument 0 1tii, 1 the entry four times over. The counters give each step's milliseconds, the
// import's time over gemmi's and the whole road's over a second.
void OpenRealEntry(benchmark::State& state)
{
    App();
    const std::string source = RealEntry(state.range(0) == 1);
    if (source.empty()) {
        state.SkipWithError("1tii is not installed (pymol-data)");
        return;
    }
    const double gemmi = GemmiSeconds(source, 10);
    if (gemmi <= 0) {
        state.SkipWithError("gemmi did not read the entry (python3-gemmi installed?)");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double steps[4] = {};
    int atoms = 0;
    BitmapContext bitmap(1024, 768, 24);
    const std::string container = (Folder() / "real.container").string();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::fclose(std::fopen(container.c_str(), "wb"));
        if (convertentry::VezavodFile(FormatPdb, FormatContainer, source.c_str(), container.c_str()) < 1) {
            state.SkipWithError("the entry did not import");
            break;
        }
        const double imported = since(start);
        start = Clock::now();
        CPelorinDoc doc;
        char record[MAX_PATH];
        if (!CreateTempStructureFile(Folder().string().c_str(), record) ||
            convertentry::ExtractStructure(0, container.c_str(), record) < 0 || !doc.OnOpenDocument(record)) {
            state.SkipWithError("the document was not opened");
            break;
        }
        std::filesystem::remove(record);
        const double opened = since(start);
        start = Clock::now();
        doc.BuildOpenedStructure();
        const double built = since(start);
        start = Clock::now();
        DrawFirstPicture(doc.m_structure, bitmap);
        const double drawn = since(start);
        const double road[4] = {imported, opened, built, drawn};
        for (int k = 0; k < 4; ++k)
            steps[k] += road[k];
        state.SetIterationTime(imported + opened + built + drawn);
        atoms = doc.m_structure.atoms.CountVisibleAtoms();
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const char* names[4] = {"import_ms", "document_ms", "build_ms", "picture_ms"};
    double total = 0;
    for (int k = 0; k < 4; ++k) {
        state.counters[names[k]] = 1000 * steps[k] / n;
        total += steps[k] / n;
    }
    state.counters["gemmi_ms"] = 1000 * gemmi;
    state.counters["import_over_gemmi"] = steps[0] / n / gemmi;
    state.counters["road_over_1s"] = total;
    state.counters["atoms"] = atoms;
}
// Three roads each, the counters their means: the first in a process also loads what later ones find loaded.
BENCHMARK(OpenRealEntry)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
