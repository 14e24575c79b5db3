// The distance-statistics file: the element table, pair index and charge classes, the histogram
// of a pair by its charges, and files that are damaged or reach beyond their end.
#include "analysis/diststatistics.h"

#include "diststatisticsfile.h"

#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using Bins = std::array<SHORT, DistanceStatisticsBins>;

TEST(DistanceStatisticsTable, ElementsPairsAndChargeClasses)
{
    struct Symbol {
        const char* symbol;
        int index;
    };
    // Places in the table count from 1, and 0 means not found. A trailing blank is accepted, but
    // the case must match.
    for (const Symbol& s : {Symbol{"Ac", 1}, Symbol{"O", 58}, Symbol{"O ", 58}, Symbol{"Si", 78}, Symbol{"Zr", 97},
                            Symbol{"B", 8}, Symbol{"o", 0}, Symbol{"SI", 0}, Symbol{"Xx", 0}, Symbol{"", 0}})
        EXPECT_EQ(s.index, DistanceStatisticsElement(s.symbol)) << s.symbol;
    // The index runs through the pairs i <= j row by row, and row i holds 98 - i of them. Row 1
    // takes 0 to 96, row 2 starts at 97, and the last of the 97 * 98 / 2 = 4753 pairs is 4752.
    EXPECT_EQ(0, DistanceStatisticsPairIndex(1, 1));
    EXPECT_EQ(96, DistanceStatisticsPairIndex(1, 97));
    EXPECT_EQ(97, DistanceStatisticsPairIndex(2, 2));
    EXPECT_EQ(4752, DistanceStatisticsPairIndex(97, 97));
    // The 20 is the distance from 58 to 78 within row 58. The 57 rows before it add 3933 pairs,
    // which makes 3953.
    int expected = 20;
    for (int k = 1; k < 58; ++k)
        expected += 98 - k;
    EXPECT_EQ(expected, DistanceStatisticsPairIndex(58, 78));

    struct Charge {
        const char* symbol;
        float charge;
        int charClass;
    };
    // Classes go up in steps of 0.25 from the lowest charge of the element, which is class 1: Si
    // starts at -4, so 4 is 32 steps on and gets 33. A charge half a step below the start, -2.125
    // for O, still counts as class 1. Class 0 stands for a charge outside the classes, -999
    // included.
    for (const Charge& c : {Charge{"O", -2.0f, 1}, Charge{"Si", 4.0f, 33}, Charge{"O", 9.0f, 0},
                            Charge{"O", -2.125f, 1}, Charge{"O", -2.2f, 0}, Charge{"O", -1.75f, 2},
                            Charge{"Na", 1.0f, 5}, Charge{"Na", -999.0f, 0}, Charge{"Si", -4.0f, 1}})
        EXPECT_EQ(c.charClass, DistanceStatisticsChargeClass(DistanceStatisticsElement(c.symbol), c.charge))
            << c.symbol << " " << c.charge;
}

class DistanceStatisticsRead : public testing::Test {
protected:
    void SetUp() override
    {
        // The first class of a record belongs to O, which comes before Si in the table, whatever
        // the order of the symbols here. Two records share the classes 1 and 33, and the second of
        // them has the bins 300 and -1, which lie outside the histogram and must be dropped.
        file.AddPair("Si", "O",
                     {{1, 33, {{10, 5}, {80, 7}}}, {1, 33, {{81, 2}, {300, 9}, {-1, 9}}}, {2, 33, {{100, 1}}}});
        file.AddPair("Na", "Cl", {});
        ASSERT_TRUE(DistanceStatisticsFile::Write(Path("stats.dst"), file.Bytes()));
    }
    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }
    // The bins read, starting from 77 everywhere so that untouched bins show.
    int Read(const std::string& path, const char* s1, float q1, const char* s2, float q2, Bins& bins) const
    {
        bins.fill(77);
        return ReadDistanceStatistics(path.c_str(), s1, q1, s2, q2, bins.data());
    }
    static Bins With(std::initializer_list<std::pair<int, SHORT>> set)
    {
        Bins bins{};
        for (const auto& [bin, count] : set)
            bins[size_t(bin)] = count;
        return bins;
    }
    static Bins Untouched()
    {
        Bins bins;
        bins.fill(77);
        return bins;
    }

    TempFolder m_temp;
    DistanceStatisticsFile file;
};

TEST_F(DistanceStatisticsRead, APairReadsByItsChargeClassesOrSummedOverThem)
{
    struct Case {
        const char* s1;
        float q1;
        const char* s2;
        float q2;
        int result;
        Bins bins;
    };
    // The result is 1 for a match by classes and the number of records added up for a sum. A 0 has
    // two forms: bins set to zero when the pair has records but none of these classes, and bins
    // left alone when it has no records or an element is unknown.
    const Case cases[] = {
        {"O", -2, "Si", 4, 1, With({{81, 2}})},  // the last record of the classes wins
        {"Si", 4, "O", -2, 1, With({{81, 2}})},  // the charges follow the swapped pair
        {"O", 9, "Si", 4, 3, With({{10, 5}, {80, 7}, {81, 2}, {100, 1}})},  // any charge: the sum
        {"O", -1.75f, "Si", 4, 1, With({{100, 1}})},
        {"O", -1.5f, "Si", 4, 0, With({})},  // classes not listed: zeros
        {"Na", 1, "Cl", -1, 0, Untouched()},  // a pair without records
        {"Qq", 1, "Cl", -1, 0, Untouched()},  // an element the table does not hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s1 << c.q1 << " " << c.s2 << c.q2);
        Bins bins;
        EXPECT_EQ(c.result, Read(Path("stats.dst"), c.s1, c.q1, c.s2, c.q2, bins));
        EXPECT_EQ(c.bins, bins);
    }
}

TEST_F(DistanceStatisticsRead, TheHeadIsComparedWithoutCase)
{
    Bins bins;
    ASSERT_TRUE(DistanceStatisticsFile::Write(Path("lower.dst"), file.Bytes("dist")));
    ASSERT_TRUE(DistanceStatisticsFile::Write(Path("other.dst"), file.Bytes("DISC")));
    // Three bytes are too few for the head, so this must be refused without reading past them.
    ASSERT_TRUE(DistanceStatisticsFile::Write(Path("short.dst"), {'D', 'I', 'S'}));
    EXPECT_EQ(1, Read(Path("lower.dst"), "O", -2, "Si", 4, bins));
    EXPECT_EQ(0, Read(Path("other.dst"), "O", -2, "Si", 4, bins));
    EXPECT_EQ(Untouched(), bins);
    EXPECT_EQ(0, Read(Path("missing.dst"), "O", -2, "Si", 4, bins));
    EXPECT_EQ(Untouched(), bins);
    EXPECT_TRUE(IsDistanceStatisticsFile(Path("lower.dst").c_str()));
    EXPECT_TRUE(IsDistanceStatisticsFile(Path("stats.dst").c_str()));
    EXPECT_FALSE(IsDistanceStatisticsFile(Path("other.dst").c_str()));
    EXPECT_FALSE(IsDistanceStatisticsFile(Path("short.dst").c_str()));
    EXPECT_FALSE(IsDistanceStatisticsFile(Path("missing.dst").c_str()));

    EXPECT_STREQ("/data/my.dst", DistanceStatisticsPath("/data/my.dst"));
    const std::string fallback = DistanceStatisticsPath("").GetString();
    // Only the last twelve characters are compared, which leaves the folder open.
    EXPECT_EQ("/vistrel.dst", fallback.substr(fallback.size() - 12));
}

// Offsets, counts and records that reach beyond the file, or a record of more pairs than bins,
// read as an absent pair.
TEST_F(DistanceStatisticsRead, DamagedFilesReadAsAnAbsentPair)
{
    const std::vector<std::uint8_t> good = file.Bytes();
    // The entry of the pair O and Si starts at 168 + 8 * 3953 = 31792, with the record count at
    // byte 2 and the offset of the records at byte 4.
    const size_t oSi = size_t(DistanceStatisticsFile::TableOffset + 8 * DistanceStatisticsPairIndex(58, 78));
    struct Damage {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    };
    // The first offset passes the 32-bit range once the place of the pair, 31624, is added, so the
    // sum must not wrap. The records of O and Si are the last in the file: a claimed fourth one
    // would begin at its end, and cutting three bytes hits the third. At 162 bytes only half of
    // the table offset is left.
    const Damage damages[] = {
        {"table beyond the end", [](auto& b) { DistanceStatisticsFile::Put32(b, 160, 0x7FFFFFF0); }},
        {"negative table", [](auto& b) { DistanceStatisticsFile::Put32(b, 160, -8); }},
        {"records beyond the end", [&](auto& b) { DistanceStatisticsFile::Put32(b, oSi + 4, std::int32_t(b.size())); }},
        {"more records than written", [&](auto& b) { DistanceStatisticsFile::Put16(b, oSi + 2, 4); }},
        {"cut inside a record", [](auto& b) { b.resize(b.size() - 3); }},
        {"cut before the offset", [](auto& b) { b.resize(162); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<std::uint8_t> bytes = good;
        d.apply(bytes);
        Bins bins;
        bins.fill(77);
        // O at 9 asks for the sum, so the reader has to get as far as the damaged last record. The
        // sound records before it must not reach the bins.
        EXPECT_EQ(0, ReadDistanceStatisticsBytes(bytes.data(), bytes.size(), "O", 9, "Si", 4, bins.data()));
        EXPECT_EQ(Untouched(), bins);
    }

    DistanceStatisticsFile malformed;
    StatisticsRecord tooMany{1, 33, {{1, 1}}, 251};
    // The 251 pairs are really written, so the record fits the file and only its count can lead to
    // the refusal.
    tooMany.bins.resize(251, {2, 1});
    malformed.AddPair("O", "Si", {tooMany});
    const std::vector<std::uint8_t> bytes = malformed.Bytes();
    Bins bins;
    bins.fill(77);
    EXPECT_EQ(0, ReadDistanceStatisticsBytes(bytes.data(), bytes.size(), "O", -2, "Si", 4, bins.data()));
    EXPECT_EQ(Untouched(), bins);
}

}  // namespace
