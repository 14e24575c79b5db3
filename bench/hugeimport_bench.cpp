// Importing huge inputs: 200 MB of junk, a 200 MB CIF (a real refinement CIF, its data block
// repeated), a 200 MB CIF of one data block (that block's site rows repeated) and that block written
// on one line after its "data_" line, all made in the temporary folder. Each import runs in a child
// process, which reports the time to the progress window (Begin) and to the first poll for Cancel,
// the whole time, the import's result and its peak memory above what the child held before it
// (VmHWM after the kernel's peak was reset). Targets: the first poll under 1 s, the peak at most
// twice the file. The junk is imported as a CIF and as the formats of one structure whose lines may
// stand anywhere (SHELX, MOL2, kplot, the engine's molecule), as a user who picks the format imports
// it (refused after 16 MiB without a structure), and cancelled at the first poll; the recognition of
// each file is timed beside. A sparse file of 2 GiB of zero bytes without a line end is imported as
// a CIF and as SHELX: the peak of either stays within a few mebibytes.
#include "vezavod/convert.h"
#include "vezavod/formatrecognition.h"
#include "vezavod/progress.h"
#include "vezavod/vezavoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t FileSize = 200u << 20;
using Clock = std::chrono::steady_clock;

std::filesystem::path Folder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "hugeimport_bench";
    std::filesystem::create_directories(folder);
    return folder;
}

// The files go when the benchmarks end (the import's children leave without it).
struct FolderRemoval {
    ~FolderRemoval()
    {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "hugeimport_bench", error);
    }
} const removeFolderAtExit;

// Bytes of every value from a fixed generator: no format, with a line end now and then.
const std::string& JunkFile()
{
    static const std::string path = [] {
        std::string name = (Folder() / "junk.cif").string();
        std::ofstream out(name, std::ios::binary);
        std::string piece(1 << 20, '\0');
        uint64_t state = 0x9E3779B97F4A7C15u;
        for (size_t written = 0; written < FileSize; written += piece.size()) {
            for (char& c : piece) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                c = char(state >> 56);
            }
            out << piece;
        }
        return name;
    }();
    return path;
}

const std::string& CifFile()
{
    static const std::string path = [] {
        std::ifstream in(PELORIN_SOURCE_DIR "/vezavod/tests/data/refined.cif", std::ios::binary);
        std::ostringstream block;
        block << in.rdbuf();
        std::string name = (Folder() / "repeated.cif").string();
        std::ofstream out(name, std::ios::binary);
        // Its global block once, then its data block again and again.
        const std::string whole = block.str();
        const std::string data = whole.substr(whole.find("data_mono"));
        out << whole;
        for (size_t written = whole.size(); written < FileSize; written += data.size())
            out << data;
        return name;
    }();
    return path;
}

// The data block with its site rows again and again up to the size: one block of 200 MB.
const std::string& OneBlockCifFile()
{
    static const std::string path = [] {
        std::ifstream in(PELORIN_SOURCE_DIR "/vezavod/tests/data/refined.cif", std::ios::binary);
        std::ostringstream block;
        block << in.rdbuf();
        const std::string whole = block.str();
        const size_t rowsBegin = whole.find("N1 N ");
        const size_t rowsEnd = whole.find("loop_", rowsBegin);
        const std::string rows = whole.substr(rowsBegin, rowsEnd - rowsBegin);
        std::string name = (Folder() / "oneblock.cif").string();
        std::ofstream out(name, std::ios::binary);
        out << whole.substr(0, rowsEnd);
        for (size_t written = whole.size(); written < FileSize; written += rows.size())
            out << rows;
        out << whole.substr(rowsEnd);
        return name;
    }();
    return path;
}

// The same block with everything after its "data_" line on one line of 200 MB, its values
// separated by spaces.
const std::string& OneLineCifFile()
{
    static const std::string path = [] {
        std::ifstream in(OneBlockCifFile(), std::ios::binary);
        std::string name = (Folder() / "oneline.cif").string();
        std::ofstream out(name, std::ios::binary);
        std::string line;
        bool inBlock = false;
        while (std::getline(in, line)) {
            out << line << (inBlock ? ' ' : '\n');
            inBlock = inBlock || line.starts_with("data_mono");
        }
        out << '\n';
        return name;
    }();
    return path;
}

// 2 GiB of zero bytes and no line end, made sparse: it takes neither disk space nor time to make.
const std::string& ZerosFile()
{
    static const std::string path = [] {
        std::string name = (Folder() / "zeros").string();
        std::ofstream(name).close();
        std::filesystem::resize_file(name, std::uintmax_t(2) << 30);
        return name;
    }();
    return path;
}

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

class TimingProgress : public CVezavodProgress {
public:
    TimingProgress(Clock::time_point start, bool cancel) : m_start(start), m_cancel(cancel) {}
    void Begin(const CString&) override { m_begin = Seconds(); }
    void SetRange(int) override {}
    void SetPos(int) override {}
    void ShowRunningCount(int) override {}
    void End() override {}
    int PollUserBreak() override
    {
        if (m_firstPoll < 0)
            m_firstPoll = Seconds();
        return m_cancel ? 1 : 0;
    }
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - m_start).count(); }

    double m_begin = -1;
    double m_firstPoll = -1;

private:
    Clock::time_point m_start;
    bool m_cancel;
};

struct ImportFigures {
    double begin, firstPoll, total;
    long peakKilobytes;
    int result;
};

// One import in a child process, whose figures come back through a pipe.
bool ImportInChild(const std::string& source, int format, bool cancel, ImportFigures& figures)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const long before = StatusKilobytes("VmRSS:");
        const std::string container = (Folder() / "out.vsf").string();
        std::ofstream(container).close();
        const Clock::time_point start = Clock::now();
        TimingProgress progress(start, cancel);
        CVezavoder v(format, FormatContainer, source.c_str(), container.c_str());
        v.m_pProgress = &progress;
        ImportFigures result{0, 0, 0, 0, v.ImportFile()};
        result.total = progress.Seconds();
        result.begin = progress.m_begin;
        result.firstPoll = progress.m_firstPoll;
        result.peakKilobytes = StatusKilobytes("VmHWM:") - before;
        const bool written = write(ends[1], &result, sizeof result) == sizeof result;
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    const bool read = child > 0 && ::read(ends[0], &figures, sizeof figures) == sizeof figures;
    close(ends[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return read;
}

void Import(benchmark::State& state, const std::string& source, bool cancel, int format = FormatCif)
{
    ImportFigures figures{};
    for (auto _ : state) {
        if (!ImportInChild(source, format, cancel, figures)) {
            state.SkipWithError("the import's child gave no figures");
            break;
        }
        state.SetIterationTime(figures.total);
    }
    const double size = double(std::filesystem::file_size(source));
    state.counters["result"] = figures.result;
    state.counters["begin_s"] = figures.begin;
    state.counters["first_poll_s"] = figures.firstPoll;
    state.counters["peak_MB"] = double(figures.peakKilobytes) / 1024;
    state.counters["peak_per_size"] = double(figures.peakKilobytes) * 1024 / size;
}

void ImportJunk(benchmark::State& state)
{
    Import(state, JunkFile(), false);
}
void CancelJunk(benchmark::State& state)
{
    Import(state, JunkFile(), true);
}
void ImportJunkAs(benchmark::State& state, int format)
{
    Import(state, JunkFile(), false, format);
}
void CancelJunkAs(benchmark::State& state, int format)
{
    Import(state, JunkFile(), true, format);
}
void ImportRepeatedCif(benchmark::State& state)
{
    Import(state, CifFile(), false);
}
void CancelRepeatedCif(benchmark::State& state)
{
    Import(state, CifFile(), true);
}

void ImportOneBlockCif(benchmark::State& state)
{
    Import(state, OneBlockCifFile(), false);
}
void ImportOneLineCif(benchmark::State& state)
{
    Import(state, OneLineCifFile(), false);
}

void ImportZerosAs(benchmark::State& state, int format)
{
    Import(state, ZerosFile(), false, format);
}

void Recognise(benchmark::State& state, const std::string& path)
{
    int format = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(format = RecognizeFileFormat(path.c_str()));
    state.counters["format"] = format;
}

void RecogniseJunk(benchmark::State& state)
{
    Recognise(state, JunkFile());
}
void RecogniseRepeatedCif(benchmark::State& state)
{
    Recognise(state, CifFile());
}

}  // namespace

BENCHMARK(RecogniseJunk)->Unit(benchmark::kMillisecond);
BENCHMARK(RecogniseRepeatedCif)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportJunk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CancelJunk)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportJunkAs, shelx, FormatShelx)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportJunkAs, mol2, FormatSybylMol2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportJunkAs, kplot, FormatKPlot)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportJunkAs, molecule, FormatEngineMolecule)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CancelJunkAs, shelx, FormatShelx)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportZerosAs, cif, FormatCif)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportZerosAs, shelx, FormatShelx)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CancelRepeatedCif)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportRepeatedCif)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportOneBlockCif)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportOneLineCif)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
