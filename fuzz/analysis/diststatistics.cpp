// The distance-statistics file is read from outside: any bytes must read as a pair's histogram or
// as an absent pair, never past their end. The bytes are read as they come, and once more behind a
// valid head and table offset, so that the pair table and the class records are reached at once.
#include "analysis/diststatistics.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void ReadPairs(const std::uint8_t* data, size_t size)
{
    struct Pair {
        const char* s1;
        float q1;
        const char* s2;
        float q2;
    };
    // Pairs early in the table, by charge classes and summed over them.
    static const Pair pairs[] = {
        {"Ac", 0, "Ac", 0}, {"Ac", 1, "Al", 3}, {"Ag", 9, "Ag", 1}, {"O", -2, "Si", 4}, {"Al", 0.5f, "Ac", 2}};
    for (const Pair& p : pairs) {
        SHORT bins[DistanceStatisticsBins] = {};
        const int n = ReadDistanceStatisticsBytes(data, size, p.s1, p.q1, p.s2, p.q2, bins);
        if (n < 0)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadPairs(data, size);
    std::vector<std::uint8_t> framed(168, 0);
    std::memcpy(framed.data(), "DIST", 4);
    framed[160] = 168;
    framed.insert(framed.end(), data, data + size);
    ReadPairs(framed.data(), framed.size());
    return 0;
}
