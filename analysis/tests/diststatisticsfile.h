// A distance-statistics file made by the tests: the head, the offset of the pair table at byte
// 160, the table of all 4753 pairs, and the class records of the pairs given.
#pragma once

#include "analysis/diststatistics.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct StatisticsRecord {
    int class1 = 0;
    int class2 = 0;
    std::vector<std::pair<int, int>> bins;  // bin, count
    int claimedPairs = -1;  // the count written, when not that of bins
};

class DistanceStatisticsFile {
public:
    // The offset itself fills bytes 160 to 163; the four behind it stay 0.
    static constexpr std::int64_t TableOffset = 168;
    static constexpr int PairCount = 4753;

    void AddPair(const char* symbol1, const char* symbol2, std::vector<StatisticsRecord> records)
    {
        int i = DistanceStatisticsElement(symbol1), j = DistanceStatisticsElement(symbol2);
        if (i > j)
            std::swap(i, j);
        // The pair is put in table order, but the classes in the records are not exchanged with
        // it: class1 always goes with the element that comes first in the table. Adding a pair
        // again replaces its records.
        m_pairs[DistanceStatisticsPairIndex(i, j)] = std::move(records);
    }
    std::vector<std::uint8_t> Bytes(const char* head = "DIST") const
    {
        // Head and table are laid out at full size with zeros, so a pair that was not added has a
        // count of 0. The records are then appended behind the table.
        std::vector<std::uint8_t> bytes(size_t(TableOffset + 8 * PairCount), 0);
        for (int k = 0; k < 4 && head[k]; ++k)
            bytes[size_t(k)] = std::uint8_t(head[k]);
        Put32(bytes, 160, std::int32_t(TableOffset));
        for (const auto& [index, records] : m_pairs) {
            const size_t entry = size_t(TableOffset + 8 * index);
            Put16(bytes, entry + 2, int(records.size()));
            // The current end of the file is where the first record of this pair will go, so this
            // has to be taken before the loop below appends it.
            Put32(bytes, entry + 4, std::int32_t(bytes.size()));
            for (const StatisticsRecord& record : records) {
                const size_t at = bytes.size();
                // A record has six bytes for classes and count, then four for each bin: with two
                // bins it takes 14.
                bytes.resize(at + 6 + 4 * record.bins.size());
                bytes[at + 1] = std::uint8_t(record.class1);
                bytes[at + 3] = std::uint8_t(record.class2);
                // A claimed count changes only this number, not the bytes written after it.
                Put16(bytes, at + 4, record.claimedPairs >= 0 ? record.claimedPairs : int(record.bins.size()));
                for (size_t b = 0; b < record.bins.size(); ++b) {
                    Put16(bytes, at + 6 + 4 * b, record.bins[b].first);
                    Put16(bytes, at + 8 + 4 * b, record.bins[b].second);
                }
            }
        }
        return bytes;
    }
    // False when the file could not be written whole.
    static bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing writes out what is still buffered, so a failure there shows in the state tested
        // next.
        file.close();
        return bool(file);
    }
    static void Put16(std::vector<std::uint8_t>& bytes, size_t at, int value)
    {
        // The low byte comes first: 300 is written as 2C 01, and -1 as FF FF.
        bytes[at] = std::uint8_t(value & 0xFF);
        bytes[at + 1] = std::uint8_t((value >> 8) & 0xFF);
    }
    static void Put32(std::vector<std::uint8_t>& bytes, size_t at, std::int32_t value)
    {
        // The value is shifted as unsigned, which gives a negative one its two's complement bytes:
        // -8 becomes F8 FF FF FF.
        for (int k = 0; k < 4; ++k)
            bytes[at + size_t(k)] = std::uint8_t((std::uint32_t(value) >> (8 * k)) & 0xFF);
    }

private:
    // Sorted by pair index, which fixes the order of the records in the file: those of the highest
    // pair come last.
    std::map<int, std::vector<StatisticsRecord>> m_pairs;
};
