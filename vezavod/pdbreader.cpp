#include "convertstrings.h"
#include "displacementtensor.h"
#include "elementtable.h"
#include "hybrid36.h"
#include "numerictext.h"
#include "vezavoder.h"

#include "platform/ui/messagebox.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr size_t LineBuffer = 4096;
constexpr int Deuterium = 108;
constexpr int Tritium = 109;
constexpr ULONGLONG PdbLineLength = 81;  // 80 columns and the line feed

// Columns first..last (1-based) of the line; shorter lines give what they hold.
std::string Columns(std::string_view line, size_t first, size_t last)
{
    return first <= line.size() ? std::string(line.substr(first - 1, last - first + 1)) : std::string();
}

// The same without a copy, for the fields read on every atom line.
std::string_view ColumnView(std::string_view line, size_t first, size_t last)
{
    return first <= line.size() ? line.substr(first - 1, last - first + 1) : std::string_view();
}

// A record name of known length: a comparison of known size with zero is compiled to a few
// compares of words, where the library's ordering comparison is a call for every record name
// tried on every line.
template <size_t N>
bool StartsWith(std::string_view line, const char (&prefix)[N])
{
    return line.size() >= N - 1 && std::equal(prefix, prefix + N - 1, line.begin());
}

// The lines of an entry, read from the source in large blocks rather than a character at a time.
// A line is what the source's line reading gives: up to a line feed, without one carriage return
// before it, ended at a NUL as a C string ends. A line's view holds until Next after the one that
// gave it.
class EntryLines {
public:
    // The lines of the length of source from its position: an entry ends where the next begins,
    // the last at the end of the file, and the reading stops there without a call that finds it.
    EntryLines(CStdioFile& file, ULONGLONG length) : m_file(file), m_left(length) {}

    bool Next(std::string_view& line)
    {
        if (!Peek(line))
            return false;
        m_start = m_end + (m_lineFeed ? 1 : 0);
        m_takenEnded = m_lineFeed;
        ++m_taken;
        return true;
    }

    // How many lines Next has given: the number of the last one within the entry.
    size_t Taken() const { return m_taken; }
    // Whether the last line Next gave ended with a line feed: the last line of a file cut short
    // does not.
    bool TakenEnded() const { return m_takenEnded; }

    // The next line without taking it: Next gives it again.
    bool Peek(std::string_view& line)
    {
        if (!Fill())
            return false;
        line = std::string_view(m_buffer.get() + m_start, m_end - m_start);
        if (m_lineFeed && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The buffer's NULs are found once a block, not once a line: most sources hold none.
        if (m_nul < m_start)
            m_nul = NulFrom(m_start);
        if (m_nul < m_start + line.size())
            line = line.substr(0, m_nul - m_start);
        return true;
    }

private:
    static constexpr size_t Block = size_t(1) << 16;

    // Finds the end of the line at m_start (m_end, at its line feed or at the end of the source),
    // reading blocks as needed; false when no line is left.
    bool Fill()
    {
        size_t from = m_start;
        for (;;) {
            if (const void* feed = from < m_size ? std::memchr(m_buffer.get() + from, '\n', m_size - from) : nullptr) {
                m_end = size_t(static_cast<const char*>(feed) - m_buffer.get());
                m_lineFeed = true;
                return true;
            }
            // The unfinished line moves to the front, the rest of the buffer is filled after it; the
            // buffer is left unset where the block comes, as clearing it costs as much as reading it.
            // It grows only for a line longer than it: a larger block would be fresh memory, whose
            // pages cost more to touch than the reading.
            const size_t held = m_size - m_start;
            if (held > 0)
                std::memmove(m_buffer.get(), m_buffer.get() + m_start, held);
            m_start = 0;
            m_size = held;
            from = held;
            if (m_capacity < held + Block / 2) {
                const size_t capacity = std::max(2 * m_capacity, Block);
                std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity);
                if (held > 0)
                    std::memcpy(larger.get(), m_buffer.get(), held);
                m_buffer = std::move(larger);
                m_capacity = capacity;
            }
            // A file's reading stops short only at its end: no further read is asked of it. Whole
            // pages are asked for: the stream reads the rest of a request through its own small
            // buffer, a system call more.
            constexpr size_t Page = 4096;
            const size_t asked = m_ended ? 0 : size_t(std::min<ULONGLONG>((m_capacity - held) / Page * Page, m_left));
            const size_t read = asked > 0 ? m_file.Read(m_buffer.get() + held, UINT(asked)) : 0;
            m_ended = m_ended || read < asked;
            m_left -= read;
            m_size = held + read;
            m_nul = NulFrom(0);
            if (read == 0) {
                m_end = held;
                m_lineFeed = false;
                return held > 0;
            }
        }
    }

    // The first NUL of the buffer at or after the index; its size when there is none.
    size_t NulFrom(size_t index) const
    {
        const void* nul = index < m_size ? std::memchr(m_buffer.get() + index, 0, m_size - index) : nullptr;
        return nul ? size_t(static_cast<const char*>(nul) - m_buffer.get()) : m_size;
    }

    CStdioFile& m_file;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_size = 0;
    size_t m_start = 0;
    size_t m_end = 0;
    bool m_lineFeed = false;
    bool m_takenEnded = true;
    ULONGLONG m_left;  // bytes of the entry not yet read
    bool m_ended = false;  // the file's end read
    size_t m_nul = 0;  // the buffer's first NUL at or after m_start, or its size
    size_t m_taken = 0;
};

// The number of line feeds of the file before the position, read from its start.
size_t LinesBefore(CFile& file, ULONGLONG position)
{
    file.SeekToBegin();
    std::vector<char> block(size_t(1) << 16);
    size_t lines = 0;
    while (position > 0) {
        const UINT read = file.Read(block.data(), UINT(std::min<ULONGLONG>(block.size(), position)));
        if (read == 0)
            break;
        lines += size_t(std::count(block.data(), block.data() + read, '\n'));
        position -= read;
    }
    return lines;
}

// The element of a symbol of one or two characters, remembered: an entry names a few elements
// thousands of times, and the table is searched symbol by symbol.
class ElementMemo {
public:
    int Of(std::string_view symbol)
    {
        char text[3] = {0, 0, 0};
        for (size_t i = 0; i < symbol.size() && i < 2; ++i)
            text[i] = symbol[i];
        // A zero byte ends the symbol there, as it ends the text the table reads.
        if (text[0] == 0)
            text[1] = 0;
        const unsigned key = unsigned(static_cast<unsigned char>(text[0])) << 8 | static_cast<unsigned char>(text[1]);
        Slot& slot = m_slots[(key * 40503u >> 10) % Slots];
        if (slot.key != key + 1) {
            slot.key = key + 1;
            slot.element = LookupElementSymbol(text);
        }
        return slot.element;
    }

private:
    static constexpr unsigned Slots = 32;
    struct Slot {
        unsigned key = 0;  // the symbol's two bytes plus one; 0 for none
        int element = 0;
    };
    Slot m_slots[Slots];
};

// A letter as the C library's test takes it in the "C" locale, without a call.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// White space as the C library's test takes it in the "C" locale, the program's, without a call
// for each character.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void Trim(std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    text.erase(0, first == std::string::npos ? text.size() : first);
    while (!text.empty() && IsSpace(text.back()))
        text.pop_back();
}

// The text after the blanks and tabs that begin it, looked at a character at a time: a search
// among the set of the two would call the library once for every character it passes.
std::string_view AfterLeadingBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The element of an atom record: its element columns' symbol, "?" or "Du" no element; where they
// are blank or name none, the atom name's first two characters, and no element for a name that
// begins with "Du" (a dummy atom) or names none (a lone pair "LP1").
int AtomElement(std::string_view line, std::string_view name, ElementMemo& elements)
{
    const int element =
        line.size() < 78 ? -1 : elements.Of(IsLetter(line[76]) ? line.substr(76, 2) : line.substr(77, 1));
    if (element >= 0)
        return element;
    const std::string_view trimmed = AfterLeadingBlanks(name);
    if (trimmed.size() >= 2 && elements.Of(trimmed.substr(0, 2)) == 0)
        return 0;
    std::string_view pair = AfterLeadingBlanks(name.substr(0, 2));
    while (!pair.empty() && IsSpace(pair.back()))
        pair.remove_suffix(1);
    return std::max(elements.Of(pair), 0);
}

// The text without the blanks around it, as Trim leaves it, into the field: cut to fit and ended.
void CopyTrimmed(char* field, size_t size, std::string_view text)
{
    text = AfterLeadingBlanks(text);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    const size_t length = std::min(text.size(), size - 1);
    if (length > 0)  // an empty view may hold no text at all
        std::memcpy(field, text.data(), length);
    field[length] = 0;
}

// A number of at most eight digits ("-12.345", as nearly every field of an entry is) read as the
// full reading rounds it: the digits and the power of ten are both exact in single precision, so
// their quotient is rounded once, as the decimal is. None for any other text.
std::optional<float> ShortDecimal(const char* at, const char* end)
{
    static constexpr float Powers[] = {1, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f};
    const bool negative = at != end && *at == '-';
    if (negative)
        ++at;
    // The whole digits, then those after the point: a loop each, without a test of the point per
    // digit. Digits beyond eight may wrap the sum; such a number is refused anyway.
    std::uint32_t digits = 0;
    const char* const first = at;
    for (; at != end && unsigned(*at - '0') < 10; ++at)
        digits = digits * 10 + std::uint32_t(*at - '0');
    int decimals = 0;
    const bool point = at != end && *at == '.';
    if (point) {
        const char* const fraction = ++at;
        for (; at != end && unsigned(*at - '0') < 10; ++at)
            digits = digits * 10 + std::uint32_t(*at - '0');
        decimals = int(at - fraction);
    }
    const long count = long(at - first) - (point ? 1 : 0);
    if (count == 0 || count > 8 || digits > (std::uint32_t(1) << 24))
        return std::nullopt;
    const float value = float(digits) / Powers[decimals];
    return negative ? -value : value;
}

// A fixed-column number: the run of digits, blanks, '.' and '-' at the field's start, read as a
// C number read skips the blanks before it; -999 when it reads as none.
float FieldNumber(std::string_view field)
{
    size_t start = 0;
    while (start < field.size() && field[start] == ' ')
        ++start;
    // A number that ends before the field does reads the same whatever follows it.
    if (const std::optional<float> value = ShortDecimal(field.data() + start, field.data() + field.size()))
        return *value;
    size_t length = start;
    while (length < field.size() && (std::isdigit(static_cast<unsigned char>(field[length])) || field[length] == ' ' ||
                                     field[length] == '.' || field[length] == '-'))
        ++length;
    if (start == length)
        return Unset;
    float value = Unset;
    const auto [end, error] = std::from_chars(field.data() + start, field.data() + length, value);
    return error == std::errc() ? value : Unset;
}

// FieldNumber of a field that PDB writes right-aligned with the given decimals ("  -1.234"), read
// in that layout first: one pass over the field without the general reading's tests. The digits
// are at most seven, exact in single precision as ShortDecimal needs them.
template <size_t Decimals>
float PdbFieldNumber(std::string_view field)
{
    static constexpr float Power = Decimals == 2 ? 1e2f : 1e3f;
    static_assert(Decimals == 2 || Decimals == 3);
    const size_t point = field.size() - Decimals - 1;
    if (field.size() <= Decimals || field.size() > 8 || field[point] != '.')
        return FieldNumber(field);
    size_t i = 0;
    while (i < point && field[i] == ' ')
        ++i;
    const bool negative = i < point && field[i] == '-';
    i += negative ? 1 : 0;
    std::uint32_t digits = 0;
    for (; i < point; ++i) {
        const unsigned digit = unsigned(field[i] - '0');
        if (digit > 9)
            return FieldNumber(field);
        digits = digits * 10 + digit;
    }
    for (size_t k = 1; k <= Decimals; ++k) {
        const unsigned digit = unsigned(field[point + k] - '0');
        if (digit > 9)
            return FieldNumber(field);
        digits = digits * 10 + digit;
    }
    const float value = float(digits) / Power;
    return negative ? -value : value;
}

// Whole numbers apart by white space, as the C library's scanning of "%ld" reads them: an optional
// sign and digits, a value past the type's range held at its end. How many were read before the
// first that is none.
int ReadLongs(std::string_view text, long* values, int count)
{
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int k = 0; k < count; ++k) {
        while (at != end && IsSpace(*at))
            ++at;
        const bool negative = at != end && *at == '-';
        if (at != end && (*at == '-' || *at == '+'))
            ++at;
        // Up to 18 digits cannot pass the range: summed here, longer runs read by the library.
        const char* const digits = at;
        const char* const summed = end - at > 18 ? at + 18 : end;
        unsigned long magnitude = 0;
        for (; at != summed && unsigned(*at - '0') < 10; ++at)
            magnitude = magnitude * 10 + unsigned(*at - '0');
        if (at == digits)
            return k;
        std::errc error{};
        if (at != end && unsigned(*at - '0') < 10) {
            const auto read = std::from_chars(digits, end, magnitude);
            at = read.ptr;
            error = read.ec;
        }
        constexpr unsigned long Largest = static_cast<unsigned long>(LONG_MAX);
        if (error == std::errc::result_out_of_range || magnitude > Largest + (negative ? 1 : 0))
            values[k] = negative ? LONG_MIN : LONG_MAX;
        else
            values[k] = negative ? long(0 - magnitude) : long(magnitude);
    }
    return count;
}

// One field of an ANISOU record, seven columns: a blank, then six right-aligned columns of blanks,
// an optional minus and at least one digit. The columns are judged all at once, as the high bits
// of the bytes of one 64-bit word, and the digits added up in three multiplications: the layout
// varies from field to field, which costs a branch the processor cannot foresee per field when
// the columns are read one by one.
bool FieldLong(const char* field, long& value)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    constexpr std::uint64_t Columns = 0x0080808080808000ull;  // columns 2 to 7 of the field
    // Column j in byte j - 1, from two loads of four that share the fourth column.
    static_assert(std::endian::native == std::endian::little);
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, field, 4);
    std::memcpy(&tail, field + 3, 4);
    const std::uint64_t word = head | std::uint64_t(tail) << 24;
    // The high bit of each byte that equals c: exact, without carries between bytes.
    const auto equal = [word](unsigned char c) {
        const std::uint64_t t = word ^ (Ones * c);
        return ~(((t & ~Highs) + ~Highs) | t) & Highs;
    };
    const std::uint64_t low = word & ~Highs;
    const std::uint64_t digits = (low + Ones * (0x80 - '0')) & ~(low + Ones * (0x80 - '9' - 1)) & ~word & Columns;
    // The digits run from the first to the field's end; before them blanks, the last of which may
    // be a minus.
    const std::uint64_t first = digits & (0 - digits);
    const std::uint64_t before = Columns & (first - 1);
    const std::uint64_t minus = equal('-') & (first >> 8) & Columns;
    if (digits == 0 || digits != (Columns & (0 - first)) || (word & 0xff) != ' ' ||
        ((equal(' ') | minus) & before) != before)
        return false;
    // Each digit's value in its byte, the most significant in byte 2: the standard sum of eight
    // digits in a word, two to a pair, pairs to fours, fours to eight.
    std::uint64_t sum = (word & ((digits >> 7) * 0xff) & (Ones * 0x0f)) << 8;
    sum = (sum * 10 + (sum >> 8)) & 0x00ff00ff00ff00ffull;
    sum = (sum * 100 + (sum >> 16)) & 0x0000ffff0000ffffull;
    sum = (sum * 10000 + (sum >> 32)) & 0xffffffffull;
    value = minus ? -long(sum) : long(sum);
    return true;
}

// The six numbers of an ANISOU or SIGUIJ record as PDB lays them out, each right-aligned in seven
// columns after a blank, read a field at a time as ReadLongs reads them; false, for ReadLongs,
// on any other layout.
bool ReadFieldLongs(std::string_view text, long (&values)[6])
{
    constexpr size_t Width = 7;
    if (text.size() < 6 * Width || (text.size() > 6 * Width && unsigned(text[6 * Width] - '0') < 10))
        return false;
    for (size_t k = 0; k < 6; ++k)
        if (!FieldLong(text.data() + Width * k, values[k]))
            return false;
    return true;
}

bool HasCell(const float (&cell)[12])
{
    return std::all_of(cell, cell + 6, [](float v) { return v > 0; });
}

// The fractionalisation of the cell: the inverse of the cell matrix, as rows.
void CellScale(const float (&cell)[12], float (&scale)[3][3])
{
    float m[16];
    float inverse[16];
    MakeCellMatrix(cell, m);
    InvertMatrix(m, inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scale[r][c] = inverse[4 * c + r];
}

// Half a unit in the last printed digit of each of the first numbers of a text: how far each may
// lie from the value it was printed from.
template <size_t N>
void PrintedHalfUnits(std::string_view text, double (&halfUnits)[N])
{
    size_t at = 0;
    for (double& halfUnit : halfUnits) {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        const size_t begin = at;
        while (at < text.size() && !IsSpace(text[at]))
            ++at;
        const std::string_view number = text.substr(begin, at - begin);
        const size_t point = number.find('.');
        size_t decimals = 0;
        while (point != std::string_view::npos && point + 1 + decimals < number.size() &&
               unsigned(number[point + 1 + decimals] - '0') < 10)
            ++decimals;
        halfUnit = 0.5 * std::pow(10.0, -double(std::min<size_t>(decimals, 9)));
    }
}

// The cell that the fractionalisation rows describe (the lengths and angles of the columns of
// their inverse); false for rows that span no volume.
bool CellOfScale(const float (&scale)[3][3], double (&cell)[6])
{
    double s[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            s[r][c] = double(scale[r][c]);
    const double det = s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
                       s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
                       s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
    if (!std::isfinite(det) || det == 0)
        return false;
    // The inverse's columns are the axes: column c of the adjugate over the determinant.
    double axes[3][3];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            axes[c][r] = (s[r1][c1] * s[r2][c2] - s[r1][c2] * s[r2][c1]) / det;
        }
    const auto dot = [&axes](int i, int j) {
        return axes[i][0] * axes[j][0] + axes[i][1] * axes[j][1] + axes[i][2] * axes[j][2];
    };
    for (int i = 0; i < 3; ++i)
        cell[i] = std::sqrt(dot(i, i));
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        cell[3 + i] = std::acos(std::clamp(dot(j, k) / (cell[j] * cell[k]), -1.0, 1.0)) * 180.0 / M_PI;
    }
    return std::all_of(cell, cell + 6, [](double v) { return std::isfinite(v) && v > 0; });
}

// Whether every element of the rows lies within the tolerance of the other rows' element.
bool RowsWithin(const float (&a)[3][3], const float (&b)[3][3], float tolerance)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(a[r][c] - b[r][c]) <= tolerance))
                return false;
    return true;
}

// SCALE rows that describe the cell's own orthogonalisation are taken as the inverse of the cell
// matrix exactly: the writer converts with the cell, so that a file whose SCALE rows were
// rounded or refined apart from CRYST1 (by parts in a thousand) comes back to the same positions,
// and a printed inverse to its last digit. Rows that are more than CRYST1's inverse printed (off
// by more than a unit in their last digit) but whose cell is CRYST1's to its last printed digit
// carry the cell with more digits (a small cell's six decimals against CRYST1's three): the
// structure takes their cell and the rows as given, so that the positions are the file's own and
// the writer gives them back. Rows of another orthogonalisation stay as given. cellPrinted and
// scaleUnit are the printed precision of CRYST1's numbers and of a unit in the rows' last digit.
void SettleScale(float (&cell)[12], float (&scale)[3][3], const float (&shift)[3], const double (&cellPrinted)[6],
                 double scaleUnit)
{
    if (!HasCell(cell) || shift[0] != 0 || shift[1] != 0 || shift[2] != 0)
        return;
    float exact[3][3];
    CellScale(cell, exact);
    // The largest element of the rows sets what float can tell apart.
    float largest = 0;
    for (const auto& row : exact)
        for (const float value : row)
            largest = std::max(largest, std::fabs(value));
    double ofScale[6];
    const auto agrees = [&](int i) {
        // The printed value, read into a float, is itself off by a few parts in ten million.
        return std::isfinite(cell[i]) &&
               std::fabs(ofScale[i] - double(cell[i])) <= cellPrinted[i] + 1e-6 * double(cell[i]);
    };
    if (!RowsWithin(exact, scale, float(scaleUnit) + 1e-6f * largest) && CellOfScale(scale, ofScale) && agrees(0) &&
        agrees(1) && agrees(2) && agrees(3) && agrees(4) && agrees(5)) {
        for (int i = 0; i < 6; ++i)
            cell[i] = float(ofScale[i]);
        return;
    }
    if (RowsWithin(exact, scale, 1e-2f * largest))
        std::copy(&exact[0][0], &exact[0][0] + 9, &scale[0][0]);
}

// A text record's text joined with that of its continuation lines, which carry the record's name
// and a number.
CString JoinedText(EntryLines& lines, std::string_view line, bool journal)
{
    const size_t textColumn = journal ? 20 : 11;
    const size_t numberColumn = journal ? 18 : 10;
    const size_t nameLength = journal ? 16 : 6;
    const char separator = journal ? ' ' : '\n';
    const std::string name(line.substr(0, nameLength));
    std::string text = Columns(line, textColumn, 70);
    Trim(text);
    std::string piece;
    std::string_view continuation;
    while (lines.Peek(continuation)) {
        if (continuation.size() < numberColumn || continuation.substr(0, nameLength) != name ||
            !std::isdigit(static_cast<unsigned char>(continuation[numberColumn - 1])))
            break;
        lines.Next(continuation);
        // The blank that conventionally follows the number is no part of the text.
        piece = Columns(continuation, textColumn, 70);
        piece.erase(0, std::min(piece.find_first_not_of(' '), piece.size()));
        text += separator + piece;
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    if (text.size() >= LineBuffer)
        text.resize(LineBuffer - 1);
    return CString(text.c_str());
}

}  // namespace

int CVezavoder::ReadPdb(int index)
{
    if (index < 0 || index >= m_nStructures || index >= m_aStructureOffsets.GetSize())
        return -1;
    m_strHmSymbol = "P 1";
    m_crystalData.Z = 1;
    m_nSpaceGroupNumber = 1;
    m_nDatabase = 4;

    float scale[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float shift[3] = {0, 0, 0};
    double cellPrinted[6] = {};  // how far each CRYST1 number may lie from the cell it was printed from
    double scaleUnit = 0;  // a unit in the last digit of the SCALE rows
    int electronCounts = 0;
    bool scaleSettled = false;
    bool scaleRead = false;
    std::optional<TensorTransform> basis;  // of the scale, made at the first displacement read with it
    // The records that follow an atom name it by its serial, which TER records and gaps make
    // differ from its position. The site records mostly follow their atom at once: the last atom is
    // looked at first. Serials mostly rise through an entry and are then searched in order; only
    // an entry whose serials do not rise is put in a table, the atoms read since it was last needed
    // taken in when it is needed, the last of equal serials holding.
    std::vector<long> atomSerials;  // of the sites read, in their order
    bool rising = true;
    std::unordered_map<long, INT_PTR> serials;
    size_t tabled = 0;
    const INT_PTR firstSite = m_aParms.GetSize();
    const auto siteOf = [&](long serial) {
        if (!atomSerials.empty() && atomSerials.back() == serial)
            return firstSite + INT_PTR(atomSerials.size() - 1);
        if (rising) {
            const auto found = std::lower_bound(atomSerials.begin(), atomSerials.end(), serial);
            return found != atomSerials.end() && *found == serial ? firstSite + INT_PTR(found - atomSerials.begin())
                                                                  : INT_PTR(-1);
        }
        for (; tabled < atomSerials.size(); ++tabled)
            serials.insert_or_assign(atomSerials[tabled], firstSite + INT_PTR(tabled));
        const auto found = serials.find(serial);
        return found == serials.end() ? INT_PTR(-1) : found->second;
    };
    // The last atom's serial as its record writes it: the displacement records that follow the atom
    // name it in the same text, found without reading the number.
    char lastSerial[5];
    std::string_view lastSerialText;
    const auto siteOfSerial = [&](std::string_view record) {
        const std::string_view serial = ColumnView(record, 7, 11);
        if (!atomSerials.empty() && serial == lastSerialText)
            return firstSite + INT_PTR(atomSerials.size() - 1);
        return siteOf(ReadHybrid36(serial));
    };
    // CONECT records name each bond from both of its atoms: a pair is taken once.
    std::set<std::pair<INT_PTR, INT_PTR>> connected;

    // Room for the entry's atoms (as the entry search counted them, else an atom a line), so that
    // the sites are not moved as they come: on entries of many thousand atoms those moves, and the
    // memory they touch, cost as much as the reading. Room for no more than that: the C library
    // gives the room of a small entry back to the system after each import and takes it anew.
    const ULONGLONG start = ULONGLONG(m_aStructureOffsets[index]);
    const ULONGLONG end =
        index + 1 < m_aStructureOffsets.GetSize() ? ULONGLONG(m_aStructureOffsets[index + 1]) : m_fileIn.GetLength();
    const size_t expected = size_t(std::min<ULONGLONG>(m_aEntryAtomRecords.GetSize() == m_aStructureOffsets.GetSize()
                                                           ? ULONGLONG(m_aEntryAtomRecords[index])
                                                       : end > start ? (end - start) / PdbLineLength + 1
                                                                     : 0,
                                                       1 << 20));
    m_aParms.Reserve(INT_PTR(expected));
    atomSerials.reserve(expected);
    m_fileIn.Seek(LONGLONG(start), CFile::begin);
    EntryLines lines(m_fileIn, end > start ? end - start : 0);
    std::string_view line;
    lines.Next(line);
    ParsePdbDate(Columns(line, 51, 59).c_str(), &m_dateRecorded);
    const std::string code = Columns(line, 63, 80);
    size_t codeLength = 0;
    while (codeLength < code.size() && codeLength < sizeof m_szRefCode - 1 &&
           (std::isupper(static_cast<unsigned char>(code[codeLength])) ||
            std::isdigit(static_cast<unsigned char>(code[codeLength]))))
        ++codeLength;
    std::snprintf(m_szRefCode, sizeof m_szRefCode, "%s", code.substr(0, codeLength).c_str());

    // The records read by the C library's number scanning, which wants its text ended.
    std::string ended;
    const auto endedText = [&ended, &line](size_t from) {
        ended.assign(line.substr(std::min(from, line.size())));
        return ended.c_str();
    };
    ElementMemo elements;
    // Atom records without a position: their count and the first one's line within the entry.
    int unreadableAtoms = 0;
    size_t firstUnreadable = 0;
    bool more = true;
    // The entry ran to the file's end inside a line, without an END record: the line number.
    size_t cutLine = 0;
    while (more) {
        more = lines.Next(line);
        if (!more) {
            line = {};
            if (lines.Taken() > 0 && !lines.TakenEnded())
                cutLine = lines.Taken();
        }
        // Remarks, of no record read here, are most of an entry's other lines and often blank to
        // column 80: passed before the blanks are cut.
        if (StartsWith(line, "REMARK"))
            continue;
        while (!line.empty() && IsSpace(line.back()))
            line.remove_suffix(1);
        // Atoms first, then their displacements: most lines of an entry are theirs.
        if (StartsWith(line, "ATOM") || StartsWith(line, "HETATM")) {
            // Entries written without SCALE records (many programs leave them out) still have
            // Cartesian positions: with a cell, the standard orthogonalisation of CRYST1 holds.
            if (!scaleSettled && !scaleRead && HasCell(m_cell))
                CellScale(m_cell, scale);
            else if (!scaleSettled)
                SettleScale(m_cell, scale, shift, cellPrinted, scaleUnit);
            if (!scaleSettled)
                basis.reset();
            scaleSettled = true;
            tagPARM parm;
            InitParm(parm);
            // Coordinates end in column 54: a shorter line is cut (a file cut short, a line broken).
            if (line.size() < 54 && unreadableAtoms++ == 0)
                firstUnreadable = lines.Taken();
            const std::string_view name = ColumnView(line, 13, 16);
            CopyTrimmed(parm.label, sizeof parm.label, name);
            parm.element = BYTE(AtomElement(line, name, elements));
            // The charge follows the element on a full line.
            if (line.size() >= 80 && (line[79] == '+' || line[79] == '-') &&
                std::isdigit(static_cast<unsigned char>(line[78])))
                parm.charge = float(line[78] - '0') * (line[79] == '-' ? -1.0f : 1.0f);
            const float cartesian[3] = {PdbFieldNumber<3>(ColumnView(line, 31, 38)),
                                        PdbFieldNumber<3>(ColumnView(line, 39, 46)),
                                        PdbFieldNumber<3>(ColumnView(line, 47, 54))};
            parm.occupancy = PdbFieldNumber<2>(ColumnView(line, 55, 60));
            parm.isotropic = PdbFieldNumber<2>(ColumnView(line, 61, 66));
            if (parm.occupancy > 1.5f)
                ++electronCounts;
            if (cartesian[0] != Unset && cartesian[1] != Unset && cartesian[2] != Unset) {
                float* fractional[3] = {&parm.x, &parm.y, &parm.z};
                for (int r = 0; r < 3; ++r)
                    *fractional[r] =
                        scale[r][0] * cartesian[0] + scale[r][1] * cartesian[1] + scale[r][2] * cartesian[2] + shift[r];
            } else if (line.size() >= 54 && unreadableAtoms++ == 0) {
                firstUnreadable = lines.Taken();
            }
            const std::string_view serialText = ColumnView(line, 7, 11);
            const long serial = ReadHybrid36(serialText);
            std::copy(serialText.begin(), serialText.end(), lastSerial);
            lastSerialText = std::string_view(lastSerial, serialText.size());
            rising = rising && (atomSerials.empty() || serial > atomSerials.back());
            atomSerials.push_back(serial);
            const INT_PTR site = m_aParms.Add(parm);
            // An alternate location is the site's disorder group: atoms of different locations
            // are alternatives and are never bonded to each other.
            if (line.size() >= 17 && line[16] != ' ') {
                if (m_aDisorders.IsEmpty())
                    m_aDisorders.Reserve(INT_PTR(expected));
                tagDISORDER disorder{};
                disorder.parm = LONG(site);
                disorder.group[0] = line[16];
                m_aDisorders.Add(disorder);
            }
        } else if (StartsWith(line, "ANISOU") || StartsWith(line, "SIGUIJ")) {
            const INT_PTR site = siteOfSerial(line);
            const bool esds = StartsWith(line, "SIGUIJ");
            long u[6];
            if (site < 0 || line.size() <= 28 || (esds && m_aTherms.IsEmpty()) ||
                (!ReadFieldLongs(line.substr(28), u) && ReadLongs(line.substr(28), u, 6) != 6))
                continue;
            float cartesian[6];
            for (int k = 0; k < 6; ++k)
                cartesian[k] = float(double(u[k]) * 0.0001);
            if (!basis)
                basis.emplace(BasisFromScale(scale));
            tagTHERM therm;
            if (!esds) {
                if (m_aTherms.IsEmpty())
                    m_aTherms.Reserve(INT_PTR(expected));
                therm.parm = LONG(site);
                basis->Apply(cartesian, therm.values);
                std::fill(std::begin(therm.esds), std::end(therm.esds), Unset);
                m_aTherms.Add(therm);
            } else {
                tagTHERM& last = m_aTherms[m_aTherms.GetSize() - 1];
                last.parm = LONG(site);
                basis->ApplyToEsds(cartesian, last.esds);
            }
            m_aParms[site].displacementKind = 1;
        } else if (StartsWith(line, "TITLE")) {
            m_strTitle = JoinedText(lines, line, false);
        } else if (StartsWith(line, "COMPND")) {
            m_strNameCommon = JoinedText(lines, line, false);
        } else if (StartsWith(line, "SOURCE")) {
            m_strCompoundSource = JoinedText(lines, line, false);
        } else if (StartsWith(line, "REVDAT")) {
            ParsePdbDate(Columns(line, 14, 22).c_str(), &m_dateRevised);
        } else if (StartsWith(line, "JRNL")) {
            const std::string sub = Columns(line, 13, 16);
            if (sub == "AUTH") {
                m_strAuthors = JoinedText(lines, line, true);
            } else if (sub == "TITL") {
                m_strPublTitle = JoinedText(lines, line, true);
            } else if (sub == "REFN") {
                CopyTrimmed(m_szCoden, sizeof m_szCoden, ColumnView(line, 25, 30));
            } else if (sub.starts_with("REF") && Columns(line, 50, 51) == "V.") {
                std::string journal = Columns(line, 20, 47);
                Trim(journal);
                m_strJournalName = journal.c_str();
                CopyTrimmed(m_szVolume, sizeof m_szVolume, ColumnView(line, 52, 55));
                CopyTrimmed(m_szFirstPage, sizeof m_szFirstPage, ColumnView(line, 57, 61));
                CopyTrimmed(m_szYear, sizeof m_szYear, ColumnView(line, 63, 66));
            }
        } else if (StartsWith(line, "CRYST1")) {
            std::sscanf(endedText(6), "%f %f %f %f %f %f", &m_cell[0], &m_cell[1], &m_cell[2], &m_cell[3], &m_cell[4],
                        &m_cell[5]);
            PrintedHalfUnits(line.substr(std::min<size_t>(6, line.size())), cellPrinted);
            std::string symbol = Columns(line, 56, 66);
            Trim(symbol);
            m_strHmSymbol = symbol.c_str();
            if (line.size() >= 67)
                m_crystalData.Z = LONG(std::strtol(endedText(66), nullptr, 10));
        } else if (StartsWith(line, "SCALE") && line.size() > 5 && line[5] >= '1' && line[5] <= '3') {
            const int row = line[5] - '1';
            scaleRead = true;
            basis.reset();
            if (line.size() > 10) {
                std::sscanf(endedText(10), "%f %f %f %f", &scale[row][0], &scale[row][1], &scale[row][2], &shift[row]);
                double printed[3];
                PrintedHalfUnits(line.substr(10), printed);
                scaleUnit = std::max({scaleUnit, 2 * printed[0], 2 * printed[1], 2 * printed[2]});
            }
        } else if (StartsWith(line, "SIGATM")) {
            const INT_PTR site = siteOfSerial(line);
            float s[5] = {Unset, Unset, Unset, Unset, Unset};
            if (site >= 0 && line.size() > 30 &&
                std::sscanf(endedText(30), "%f %f %f %f %f", &s[0], &s[1], &s[2], &s[3], &s[4]) >= 3) {
                tagPARM& parm = m_aParms[site];
                float* esds[3] = {&parm.sx, &parm.sy, &parm.sz};
                for (int r = 0; r < 3; ++r)
                    *esds[r] = scale[r][0] * s[0] + scale[r][1] * s[1] + scale[r][2] * s[2];
                parm.occupancyEsd = s[3];
                parm.isotropicEsd = s[4];
            }
        } else if (StartsWith(line, "CONECT")) {
            // The four bonded atoms' serials; older entries carry hydrogen bonds after them.
            const INT_PTR site = siteOfSerial(line);
            for (size_t column = 12; site >= 0 && column <= 27; column += 5) {
                const std::string_view field = ColumnView(line, column, column + 4);
                if (field.find_first_not_of(' ') == std::string_view::npos)
                    continue;
                const INT_PTR other = siteOf(ReadHybrid36(field));
                if (other >= 0 && other != site &&
                    connected.emplace(std::min(site, other), std::max(site, other)).second)
                    m_aConns.Add(MakeConnEntry(LONG(std::min(site, other)), LONG(std::max(site, other)), Unset));
            }
        } else if (StartsWith(line, "END") || (StartsWith(line, "HEADER") && more)) {
            // The next entry's head also ends this one.
            break;
        }
    }

    // A file cut short or damaged among its atoms reads without the atoms' positions: said, as the
    // sites before and after them are read.
    if (unreadableAtoms > 0) {
        const size_t lineNumber = LinesBefore(m_fileIn, start) + firstUnreadable;
        CString text;
        text.Format(ConvertString(16), m_strSource.GetString(), index + 1, unreadableAtoms, int(lineNumber));
        GetPromptService().MessageBox(text, "convert", MB_OK | MB_ICONWARNING);
    } else if (cutLine > 0) {
        // Cut elsewhere (in the head, a displacement, a bond, an atom after its coordinates), the
        // entry reads as far as it goes and would otherwise pass for whole.
        const size_t lineNumber = LinesBefore(m_fileIn, start) + cutLine;
        CString text;
        text.Format(ConvertString(17), m_strSource.GetString(), index + 1, int(lineNumber));
        GetPromptService().MessageBox(text, "convert", MB_OK | MB_ICONWARNING);
    }

    // An ANISOU record made its site a Uani site, whose isotropic value is a U: the B column
    // becomes its U(eq).
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        tagPARM& parm = m_aParms[i];
        if (parm.displacementKind == 1)
            for (float* value : {&parm.isotropic, &parm.isotropicEsd})
                if (*value != Unset)
                    *value *= BToU;
    }

    // Occupancies that count electrons.
    const INT_PTR sites = m_aParms.GetSize();
    if (sites > 0 && sites / 2 < electronCounts)
        for (INT_PTR i = 0; i < sites; ++i) {
            tagPARM& parm = m_aParms[i];
            if (parm.element < 1 || parm.element > 109 || !(parm.occupancy > 0))
                continue;
            const int q = parm.charge == Unset ? 0 : int(parm.charge);
            const int e = parm.element == Deuterium || parm.element == Tritium ? 1 : parm.element;
            if (q < e)
                parm.occupancy /= float(e - q);
        }
    return 1;
}
