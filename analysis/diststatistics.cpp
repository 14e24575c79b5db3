/*
 * Finds the distance histogram of two elements with given charges in a binary statistics file. The
 * symbols become places in a fixed element table, the ordered pair of places selects a table
 * entry, and that entry leads to the pair's class records. The charges then decide between one
 * record and the sum of all. The caller's bins are written only after every read has succeeded, so
 * a failure leaves them as they were. Nothing is kept between calls; each lookup by path reads the
 * whole file again.
 */
#include "diststatistics.h"

#include "platform/os/system.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A symbol's position, counted from 1, is its element number in the file's pair table, so the
// order must not change. One-letter symbols are padded with a blank to two characters.
constexpr const char* Symbols[97] = {"Ac", "Ag", "Al", "Am", "Ar", "As", "Au", "B ", "Ba", "Be", "Bi", "Bk", "Br", "C ",
                                     "Ca", "Cd", "Ce", "Cf", "Cl", "Cm", "Co", "Cr", "Cs", "Cu", "D ", "Dy", "Er", "Es",
                                     "Eu", "F ", "Fe", "Ga", "Gd", "Ge", "H ", "He", "Hf", "Hg", "Ho", "I ", "In", "Ir",
                                     "K ", "Kr", "La", "Li", "Lu", "Mg", "Mn", "Mo", "N ", "Na", "Nb", "Nd", "Ne", "Ni",
                                     "Np", "O ", "Os", "P ", "Pa", "Pb", "Pd", "Pm", "Po", "Pr", "Pt", "Pu", "Ra", "Rb",
                                     "Re", "Rh", "Ru", "S ", "Sb", "Sc", "Se", "Si", "Sm", "Sn", "Sr", "Ta", "Tb", "Tc",
                                     "Te", "Th", "Ti", "Tl", "Tm", "U ", "V ", "W ", "Xe", "Y ", "Yb", "Zn", "Zr"};

struct LowestCharge {
    const char* symbol;
    int charge;
};
// The charge at which an element's classes begin. An element not listed here begins at 0.
constexpr LowestCharge LowestCharges[] = {
    {"As", -3}, {"B ", -3}, {"Bi", -2}, {"Br", -1}, {"C ", -4}, {"Cl", -1}, {"Co", -1}, {"D ", -1}, {"F ", -1},
    {"Ge", -4}, {"H ", -1}, {"I ", -1}, {"Mn", -1}, {"N ", -3}, {"O ", -2}, {"P ", -3}, {"Pb", -4}, {"Rh", -1},
    {"Ru", -1}, {"S ", -2}, {"Sb", -3}, {"Se", -2}, {"Si", -4}, {"Sn", -4}, {"Te", -2}};

constexpr size_t HeadSize = 16;
constexpr size_t PairTableOffsetAt = 160;
constexpr int PairCount = 4753;
constexpr size_t PairEntrySize = 8;
constexpr int MaxBinPairs = 250;

// Little-endian fields of the file's bytes, every read checked against the end.
class ByteReader {
public:
    ByteReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool Int16(std::int64_t at, int& out) const
    {
        if (!Fits(at, 2))
            return false;
        // Going through the unsigned and then the signed 16-bit type restores the sign: the bytes
        // FF FF give -1.
        out = std::int16_t(std::uint16_t(m_data[at] | m_data[at + 1] << 8));
        return true;
    }
    bool Int32(std::int64_t at, std::int64_t& out) const
    {
        if (!Fits(at, 4))
            return false;
        // Each byte is widened to unsigned before the shift, because moving a high byte by 24 bits
        // could overflow an int.
        out = std::int32_t(std::uint32_t(m_data[at]) | std::uint32_t(m_data[at + 1]) << 8 |
                           std::uint32_t(m_data[at + 2]) << 16 | std::uint32_t(m_data[at + 3]) << 24);
        return true;
    }
    bool Byte(std::int64_t at, int& out) const
    {
        if (!Fits(at, 1))
            return false;
        out = m_data[at];
        return true;
    }

private:
    // Offsets come from the file and may be negative or huge; in 64 bits the sum cannot wrap round
    // and pass the test.
    bool Fits(std::int64_t at, std::int64_t length) const { return at >= 0 && at + length <= std::int64_t(m_size); }
    const BYTE* m_data;
    size_t m_size;
};

bool HasStatisticsHead(const BYTE* data, size_t size)
{
    static constexpr char Magic[] = "DIST";
    if (size < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (std::toupper(data[i]) != Magic[i])
            return false;
    return true;
}

// One class record expanded: its class bytes and 250 bins.
struct ClassRecord {
    int classes[2] = {};
    std::array<int, DistanceStatisticsBins> bins{};
};

// The n records from the offset; false when one is damaged or reaches beyond the file.
bool ReadClassRecords(const ByteReader& in, std::int64_t at, int n, std::vector<ClassRecord>& out)
{
    for (int r = 0; r < n; ++r) {
        ClassRecord record;
        int pairs = 0;
        // A record has a head of 6 bytes, with the classes at 1 and 3 and the number of pairs at
        // 4, followed by 4 bytes per pair. Ten pairs make 46 bytes.
        if (!in.Byte(at + 1, record.classes[0]) || !in.Byte(at + 3, record.classes[1]) || !in.Int16(at + 4, pairs))
            return false;
        if (pairs < 0 || pairs > MaxBinPairs)
            return false;
        at += 6;
        for (int p = 0; p < pairs; ++p, at += 4) {
            int bin = 0, count = 0;
            if (!in.Int16(at, bin) || !in.Int16(at + 2, count))
                return false;
            // A bin outside the histogram is skipped without rejecting the record. A bin listed
            // twice keeps its last count.
            if (bin >= 0 && bin < DistanceStatisticsBins)
                record.bins[size_t(bin)] = count;
        }
        out.push_back(record);
    }
    return true;
}

SHORT ClampToShort(int value)
{
    // Summed classes can exceed 16 bits; 40000 becomes 32767 and does not wrap to a negative
    // count.
    return SHORT(std::clamp(value, int(SHRT_MIN), int(SHRT_MAX)));
}

}  // namespace

int DistanceStatisticsElement(const char* symbol)
{
    if (symbol == nullptr || symbol[0] == '\0')
        return 0;
    // "C" and "C " match alike. Characters after the second are ignored.
    const char second = symbol[1] == '\0' ? ' ' : symbol[1];
    for (int i = 0; i < 97; ++i)
        if (Symbols[i][0] == symbol[0] && Symbols[i][1] == second)
            return i + 1;
    return 0;
}

int DistanceStatisticsPairIndex(int i, int j)
{
    // Row i of the triangular table holds 98 - i entries. The pair (1, 1) is at 0, (2, 2) follows
    // the 97 entries of row 1 at 97, and (97, 97) is at 4752.
    int index = j - i;
    for (int k = 1; k < i; ++k)
        index += 98 - k;
    return index;
}

int DistanceStatisticsChargeClass(int element, float charge)
{
    if (element < 1 || element > 97)
        return 0;
    int lowest = 0;
    for (const LowestCharge& entry : LowestCharges)
        if (std::strncmp(entry.symbol, Symbols[element - 1], 2) == 0)
            lowest = entry.charge;
    const float q0 = float(lowest);
    // Written as a negated range so that a charge that is not a number also gives class 0.
    if (!(charge >= q0 - 0.125f && charge <= q0 + 8.125f))
        return 0;
    // The added 0.125 centres each class on its quarter step. For oxygen, starting at -2, a charge
    // of -1.9 gives 1 + int(0.9) = 1 and -1.75 gives 1 + int(1.5) = 2.
    return 1 + int((charge - q0 + 0.125f) * 4.0f);
}

int ReadDistanceStatisticsBytes(const BYTE* data, size_t size, const char* symbol1, float charge1, const char* symbol2,
                                float charge2, SHORT* bins)
{
    int e1 = DistanceStatisticsElement(symbol1);
    int e2 = DistanceStatisticsElement(symbol2);
    if (e1 == 0 || e2 == 0 || size < HeadSize || !HasStatisticsHead(data, size))
        return 0;
    // The table lists a pair under its smaller number first. Na and Cl, at 52 and 19, are
    // exchanged, and the charges must move with them.
    if (e1 > e2) {
        std::swap(e1, e2);
        std::swap(charge1, charge2);
    }
    const ByteReader in(data, size);
    std::int64_t table = 0, first = 0;
    int n = 0;
    const std::int64_t entry = PairEntrySize * std::int64_t(DistanceStatisticsPairIndex(e1, e2));
    if (!in.Int32(PairTableOffsetAt, table) || !in.Int16(table + entry + 2, n) || !in.Int32(table + entry + 4, first))
        return 0;
    std::vector<ClassRecord> records;
    if (n <= 0 || !ReadClassRecords(in, first, n, records))
        return 0;

    const int class1 = DistanceStatisticsChargeClass(e1, charge1);
    const int class2 = DistanceStatisticsChargeClass(e2, charge2);
    std::array<int, DistanceStatisticsBins> sum{};
    int result = 0;
    // One unknown class is enough to sum all records; the other charge is then ignored too.
    if (class1 == 0 || class2 == 0) {
        for (const ClassRecord& record : records)
            for (size_t k = 0; k < sum.size(); ++k)
                sum[k] += record.bins[k];
        result = n;
    } else {
        for (const ClassRecord& record : records)
            if (record.classes[0] == class1 && record.classes[1] == class2) {
                sum = record.bins;
                result = 1;
            }
    }
    // An unlisted pair of classes arrives here with zeros, so it clears the bins although it
    // returns 0. The caller's array must hold 250 values.
    for (size_t k = 0; k < sum.size(); ++k)
        bins[k] = ClampToShort(sum[k]);
    return result;
}

int ReadDistanceStatistics(const char* path, const char* symbol1, float charge1, const char* symbol2, float charge2,
                           SHORT* bins)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<BYTE> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ReadDistanceStatisticsBytes(data.data(), data.size(), symbol1, charge1, symbol2, charge2, bins);
}

BOOL IsDistanceStatisticsFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    BYTE head[4] = {};
    if (!file || !file.read(reinterpret_cast<char*>(head), 4))
        return FALSE;
    return HasStatisticsHead(head, 4) ? TRUE : FALSE;
}

CString DistanceStatisticsPath(const CString& setting)
{
    if (!setting.IsEmpty())
        return setting;
    return GetProgramFolder() + "vistrel.dst";
}
