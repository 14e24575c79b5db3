// A settings save on exit: the program writes some 840 values, one call each, into its profile
// (about the count and mix of a real profile), first into a fresh file and then again unchanged.

#include "platform/os/profile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Section and name follow from the index alone: i = 31 writes Value31 into Section1, so 28
// sections get 30 values each. The values depend only on i too, so a second call repeats the first
// exactly, which the unchanged case relies on.
void SaveSettings(CProfileStore& store)
{
    char section[32], name[32];
    for (int i = 0; i < 840; ++i) {
        std::snprintf(section, sizeof section, "Section%d", i / 30);
        std::snprintf(name, sizeof name, "Value%d", i);
        if (i % 3 == 0)
            store.WriteText(section, name, "C:\\Structures\\rock salt.pld");
        else if (i % 3 == 1)
            store.WriteNumber(section, name, DWORD(i * 7919));
        else {
            // The cast keeps the low eight bits, so i = 257 stores 1; the bytes not listed are
            // zero.
            const BYTE placement[44] = {44, 0, 0, 0, 2, BYTE(i)};
            store.WriteBinary(section, name, placement, sizeof placement);
        }
    }
}

std::string FreshPath(const char* leaf)
{
    const auto path = std::filesystem::temp_directory_path() / leaf;
    // Clears a file left by an earlier run; a missing one is no error.
    std::filesystem::remove(path);
    return path.string();
}

void BM_ProfileSaveFresh(benchmark::State& state)
{
    // Numbers the files, so no two iterations of this loop share a path.
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& store = CProfileStore::At(FreshPath(("pelorin-bench-fresh-" + std::to_string(run++)).c_str()),
                                        CProfileStore::Typed);
        state.ResumeTiming();
        SaveSettings(store);
        state.PauseTiming();
        std::filesystem::remove(store.Path());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProfileSaveFresh)->Unit(benchmark::kMillisecond);

void BM_ProfileSaveUnchanged(benchmark::State& state)
{
    auto& store = CProfileStore::At(FreshPath("pelorin-bench-unchanged"), CProfileStore::Typed);
    // Untimed first save, so that the loop measures only repeats of values already written.
    SaveSettings(store);
    for (auto _ : state)
        SaveSettings(store);
    std::filesystem::remove(store.Path());
}
BENCHMARK(BM_ProfileSaveUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
