// Recognising a 50 MB text file of no format: the folder search asks this of every file it meets,
// so the line tests must read the file once between them, not once each.
#include "vezavod/formatrecognition.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr size_t FileSize = 50u << 20;

std::string MakeTextFile()
{
    std::string path = (std::filesystem::temp_directory_path() / "formatrecognition_bench.txt").string();
    std::ofstream out(path, std::ios::binary);
    const std::string line = "the quick brown fox jumps over the lazy dog, 12.5 times in a row\n";
    for (size_t written = 0; written < FileSize; written += line.size())
        out << line;
    return path;
}

void RecogniseLargeTextFile(benchmark::State& state)
{
    const std::string path = MakeTextFile();
    for (auto _ : state) {
        const int format = RecognizeFileFormat(path.c_str());
        if (format != -1)
            state.SkipWithError("a text of no format was recognised");
        benchmark::DoNotOptimize(format);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileSize));
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(RecogniseLargeTextFile)->Unit(benchmark::kMillisecond);
