// Rendering the 10 x 10 x 10 rock-salt super cell (about 9300 atoms and 27000 bonds) in ball and
// stick with OpenGL into a 1024 x 768, 24-bit DIB section through Mesa's off-screen renderer, as
// printing and bitmap export render, designs of resolution 20. Reports milliseconds per frame
// and atoms per second, into one kept context, into a new context per frame and into a window's
// context as the view turns the picture. Beside it,
// PyMOL's shaders draw the same atoms and bonds in a window of the same size on the same software
// OpenGL (bench/picturerenderer_pymol.py, run by /usr/bin/python3 under xvfb-run; the frames
// timed inside PyMOL, its start-up left out).

#include "document/pelorindoc.h"
#include "model/displaygeometry.h"
#include "model/filehelpers.h"
#include "model/resources.h"
#include "model/structure.h"
#include "picture/draw/picturegeometry.h"
#include "picture/draw/picturepainter.h"
#include "picture/draw/picturerenderer.h"
#include "picture/draw/tests/bitmapcontext.h"
#include "picture/draw/tests/rocksalt.h"
#include "platform/ui/app.h"
#include "platform/ui/wnd.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int Width = 1024, Height = 768;

// The super cell in plain ball and stick with light, as the benchmark draws it.
void BuildSuperCell(CStructure& s)
{
    BuildRockSalt(s, 10, 1);
    CDisplayData& d = s.displayData;
    PlainBallAndStick(d);
    d.lighting = 1;
    d.superimposeMode = 0;
    d.legendShown = 0;
    d.coordSystemShown = 0;
    d.resolutions[1] = d.resolutions[3] = 20;
}

// The block fitted into the target as the view fits it, and the options the benchmark draws
// with.
PictureOptions FitSuperCell(CStructure& s, CDC& dc, float* scale)
{
    BuildSuperCell(s);
    GetPixelsPerCm(dc, scale[0], scale[1]);
    PictureOptions options;
    InitPictureOptions(&options);
    options.hideUserTexts = 1;
    const RECT target{0, 0, Width, Height};
    const float margins[2] = {1.0f, 1.0f};
    CPicturePainter(&s, &dc, target, scale, 0, options).FitToWindow(target, margins);
    return options;
}

// The same, fitted on a bitmap of the frame's size that is gone before the frames are drawn.
PictureOptions FitSuperCellApart(CStructure& s, float* scale)
{
    BitmapContext fitting(Width, Height, 24);
    return FitSuperCell(s, fitting.dc, scale);
}

void Draw(CStructure& s, BitmapContext& bitmap, const float* scale, const PictureOptions& options)
{
    bitmap.MakeCurrent();
    CPictureRenderer renderer(&s, &bitmap.dc, Width, Height, scale, 0, &options, 0);
    benchmark::DoNotOptimize(renderer.Draw());
    // The picture handed to the bitmap, as a drawing ends.
    bitmap.Release();
}

void Count(benchmark::State& state, const CStructure& s)
{
    const double atoms = double(s.atoms.atoms.GetSize());
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
    state.counters["atoms_per_second"] = benchmark::Counter(atoms, benchmark::Counter::kIsIterationInvariantRate);
}

// Frames into one context, which the view keeps. The CPU time is the process's, the renderer's
// threads included.
void RenderSuperCell(benchmark::State& state)
{
    CStructure s;
    BitmapContext bitmap(Width, Height, 24);
    float scale[2];
    const PictureOptions options = FitSuperCell(s, bitmap.dc, scale);
    // The first frame compiles the shaders that the context keeps for the next.
    Draw(s, bitmap, scale, options);
    for (auto _ : state)
        Draw(s, bitmap, scale, options);
    Count(state, s);
}
BENCHMARK(RenderSuperCell)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Each picture in a new context, which compiles the shaders again: what a view that does not keep
// its context pays for each paint.
void RenderSuperCellInNewContexts(benchmark::State& state)
{
    CStructure s;
    float scale[2];
    const PictureOptions options = FitSuperCellApart(s, scale);
    for (auto _ : state) {
        BitmapContext bitmap(Width, Height, 24);
        Draw(s, bitmap, scale, options);
    }
    Count(state, s);
}
BENCHMARK(RenderSuperCellInNewContexts)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Frames into a window's context, as the view turns the picture on screen: double-buffered, each
// frame handed to the window's image by SwapBuffers.
void RenderSuperCellOnAWindow(benchmark::State& state)
{
    CStructure s;
    float scale[2];
    const PictureOptions options = FitSuperCellApart(s, scale);
    CWnd view;
    view.Create("", "Structure", WS_VISIBLE, CRect(0, 0, Width, Height), nullptr, 0);
    CDC* dc = view.GetDC();
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
    HGLRC context = wglCreateContext(dc);
    const auto frame = [&] {
        wglMakeCurrent(dc, context);
        CPictureRenderer renderer(&s, dc, Width, Height, scale, 0, &options, 0);
        benchmark::DoNotOptimize(renderer.Draw());
        SwapBuffers(dc);
        wglMakeCurrent(nullptr, nullptr);
    };
    frame();
    for (auto _ : state)
        frame();
    Count(state, s);
    wglDeleteContext(context);
    view.ReleaseDC(dc);
}
BENCHMARK(RenderSuperCellOnAWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

std::filesystem::path Folder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "picturerenderer_bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// The drawn atoms and ordinary bonds as a Tripos MOL2 file; the ball and bond radii of the
// picture. Ball and stick: sodium for the first site, chlorine for the second. Space filling:
// each atom's element and, in the charge column, its space-filling radius; no bonds.
void WriteMol2(const CStructure& s, const std::filesystem::path& path, float& ball, float& bond,
               bool spaceFilling = false)
{
    const CArray<CAtom>& atoms = s.atoms.atoms;
    std::vector<int> numbers(size_t(atoms.GetSize()), 0);
    std::string atomLines, bondLines;
    int count = 0, bonds = 0;
    char line[160];
    for (INT_PTR a = FirstRealAtom; a < atoms.GetSize(); ++a) {
        const CAtom& atom = atoms[a];
        const CAtomDesign* design = AtomDesignOf(s, atom);
        if (atom.IsHidden() || atom.code.parmIndex < 0 || !design)
            continue;
        numbers[size_t(a)] = ++count;
        CString element = atom.code.parmIndex == 0 ? "Na" : "Cl";
        float charge = 0;
        if (spaceFilling) {
            const INT_PTR type = atom.typeIndex;
            element = type >= 0 && type < s.atomTypes.types.GetSize()
                          ? ElementSymbolText(s.atomTypes.types[type].element)
                          : CString("C");
            charge = design->spaceFillingRadius;
        }
        const float* p = atom.viewPosition;
        std::snprintf(line, sizeof line, "%d %s%d %.4f %.4f %.4f %s 1 SLT %.4f\n", count, element.GetString(), count,
                      p[0], p[1], p[2], element.GetString(), charge);
        atomLines += line;
        ball = ModelRadius(s, atom, 0);
    }
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize() && !spaceFilling; ++b) {
        const CBond& link = s.bonds.bonds[b];
        const int n1 = numbers[size_t(link.atom1)], n2 = numbers[size_t(link.atom2)];
        if (link.IsHidden() || link.kind != BondKindOrdinary || !n1 || !n2)
            continue;
        std::snprintf(line, sizeof line, "%d %d %d 1\n", ++bonds, n1, n2);
        bondLines += line;
        bond = s.bondDesigns.bondDesigns[link.designIndex].radius;
    }
    std::ofstream(path) << "@<TRIPOS>MOLECULE\nblock\n"
                        << count << ' ' << bonds << " 0 0 0\nSMALL\n"
                        << (spaceFilling ? "USER_CHARGES" : "NO_CHARGES") << "\n\n@<TRIPOS>ATOM\n"
                        << atomLines << "@<TRIPOS>BOND\n"
                        << bondLines;
}

// One PyMOL session drawing the scene: its milliseconds per frame, or a negative number when it
// did not draw; a bond radius of 0 draws the spheres alone.
double PyMolFrame(const std::filesystem::path& scene, float ball, float bond, int degrees, int& atoms, int& bonds)
{
    const std::filesystem::path answer = Folder() / "answer.txt";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' /usr/bin/python3 -m pymol -q -W 1024 -H 768 " +
                                std::string(PELORIN_SOURCE_DIR) + "/bench/picturerenderer_pymol.py -- " +
                                scene.string() + ' ' + std::to_string(ball) + ' ' + std::to_string(bond) + " 20 " +
                                answer.string() + ' ' + std::to_string(degrees) + " > /dev/null 2>&1";
    std::filesystem::remove(answer);
    double milliseconds = -1;
    const bool ran = std::system(command.c_str()) == 0;
    std::ifstream in(answer);
    if (!ran || !(in >> milliseconds >> atoms >> bonds))
        return -1;
    return milliseconds;
}

// Each iteration one PyMOL session; its time the mean of 20 frames it timed after 3 to warm it.
void PyMolRendersSuperCell(benchmark::State& state)
{
    CStructure s;
    BuildSuperCell(s);
    const std::filesystem::path scene = Folder() / "block.mol2";
    float ball = 0, bond = 0;
    WriteMol2(s, scene, ball, bond);
    int atoms = 0, bonds = 0;
    for (auto _ : state) {
        const double milliseconds = PyMolFrame(scene, ball, bond, 1, atoms, bonds);
        if (milliseconds < 0) {
            state.SkipWithError("PyMOL did not draw the scene (pymol and xvfb installed?)");
            break;
        }
        state.SetIterationTime(milliseconds / 1000);
    }
    std::filesystem::remove_all(Folder());
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
}
BENCHMARK(PyMolRendersSuperCell)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Space filling of the protein entry 1tii opened as the program opens it (its cell filled and
// connected by the automatic build) and of the rock-salt blocks of 18 x 18 x 18 cells (50,653
// atoms) and 10 x 10 x 10 cells (9,261 atoms), fitted into the frame or at the scale a structure opens at, where the spheres are large
// on screen and most of the block lies outside the frame. The first picture is drawn into a new
// context, as a view's first paint is, its time and the growth of the process's peak memory
// reported; then a drag of 8 moves of 5 degrees about y, each move's time reported. Beside it
// PyMOL's spheres, the same atoms fitted and turned 5 degrees a frame.

constexpr const char* ProteinEntry = "/usr/share/pymol/test/dat/1tii.pdb";

CWinApp& App()
{
    static CWinApp app("Pelorin");
    if (theResources.AtomTypes.GetSize() == 0)
        theResources.InitDefaultAtomTypes();
    return app;
}

// The entry opened and built as File > Open does; false when a step failed.
bool OpenProtein(CPelorinDoc& doc)
{
    App();
    const std::string container = (Folder() / "entry.container").string();
    std::fclose(std::fopen(container.c_str(), "wb"));
    char record[MAX_PATH];
    if (convertentry::VezavodFile(FormatPdb, FormatContainer, ProteinEntry, container.c_str()) < 1 ||
        !CreateTempStructureFile(Folder().string().c_str(), record) ||
        convertentry::ExtractStructure(0, container.c_str(), record) < 0)
        return false;
    const bool opened = doc.OnOpenDocument(record);
    std::filesystem::remove(record);
    if (opened)
        doc.BuildOpenedStructure();
    return opened;
}

// First argument 0: the protein's cell; 1: the large rock-salt block; 2: the small one.
bool BuildSpaceFilling(benchmark::State& state, CPelorinDoc& doc)
{
    CStructure& s = doc.m_structure;
    if (state.range(0) == 0) {
        if (!OpenProtein(doc))
            return false;
    } else {
        BuildRockSalt(s, state.range(0) == 1 ? 18 : 10, 0);
    }
    CDisplayData& d = s.displayData;
    d.model = 3;
    d.legendShown = 0;
    d.coordSystemShown = 0;
    return true;
}

// A figure of the process's memory in kilobytes: "VmHWM" its peak, "VmRSS" what it holds now.
double MemoryKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ':', 0) == 0)
            return std::stod(line.substr(field.size() + 1));
    return 0;
}

double ProcessCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void SpaceFillingFirstPictureAndDrag(benchmark::State& state)
{
    CPelorinDoc doc;
    if (!BuildSpaceFilling(state, doc)) {
        state.SkipWithError("1tii was not opened");
        return;
    }
    CStructure& s = doc.m_structure;
    float scale[2];
    PictureOptions options;
    {
        BitmapContext fitting(Width, Height, 24);
        GetPixelsPerCm(fitting.dc, scale[0], scale[1]);
        InitPictureOptions(&options);
        options.hideUserTexts = 1;
        const RECT target{0, 0, Width, Height};
        const float margins[2] = {1.0f, 1.0f};
        if (state.range(1))
            CPicturePainter(&s, &fitting.dc, target, scale, 0, options).FitToWindow(target, margins);
    }
    for (auto _ : state) {
        // The peak so far forgotten, so that the picture's own shows.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = MemoryKilobytes("VmRSS");
        auto start = std::chrono::steady_clock::now();
        BitmapContext bitmap(Width, Height, 24);
        Draw(s, bitmap, scale, options);
        state.counters["first_ms"] = Milliseconds(start);
        state.counters["first_peak_growth_MB"] = (MemoryKilobytes("VmHWM") - before) / 1024;
        const float turn[3] = {0.0f, 5.0f, 0.0f};
        double slowest = 0, total = 0;
        const double cpuBefore = ProcessCpuMilliseconds();
        for (int move = 1; move <= 8; ++move) {
            start = std::chrono::steady_clock::now();
            s.RotateAndUpdate(3, turn);
            Draw(s, bitmap, scale, options);
            const double ms = Milliseconds(start);
            state.counters["move" + std::to_string(move) + "_ms"] = ms;
            slowest = std::max(slowest, ms);
            total += ms;
        }
        state.counters["move_mean_ms"] = total / 8;
        // The processor time of a move, the rasteriser's threads included: steadier than the
        // wall time on a loaded machine.
        state.counters["move_cpu_mean_ms"] = (ProcessCpuMilliseconds() - cpuBefore) / 8;
        state.counters["move_max_ms"] = slowest;
        state.counters["drag_peak_growth_MB"] = (MemoryKilobytes("VmHWM") - before) / 1024;
    }
    state.counters["atoms"] = double(s.atoms.CountVisibleAtoms());
}
// Arguments: 0 the protein, 1 and 2 rock salt; 1 fitted, 0 at the scale it opens at.
BENCHMARK(SpaceFillingFirstPictureAndDrag)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same atoms and spheres in PyMOL, 5 degrees a frame.
void PyMolSpaceFilling(benchmark::State& state)
{
    CPelorinDoc doc;
    if (!BuildSpaceFilling(state, doc)) {
        state.SkipWithError("1tii was not opened");
        return;
    }
    CStructure& s = doc.m_structure;
    const std::filesystem::path scene = Folder() / "spheres.mol2";
    float ball = 0, bond = 0;
    WriteMol2(s, scene, ball, bond, true);
    int atoms = 0, bonds = 0;
    for (auto _ : state) {
        const double milliseconds = PyMolFrame(scene, ball, 0, 5, atoms, bonds);
        if (milliseconds < 0) {
            state.SkipWithError("PyMOL did not draw the scene (pymol and xvfb installed?)");
            break;
        }
        state.SetIterationTime(milliseconds / 1000);
    }
    state.counters["atoms"] = atoms;
}
BENCHMARK(PyMolSpaceFilling)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
