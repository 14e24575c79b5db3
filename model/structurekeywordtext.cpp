// The keyword structure text (SIF): space group, cell and atom sites, then the powder data the
// same lines hold.
#include "structure.h"

#include "model/base/elements.h"
#include "model/base/valuetext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr float KeywordTextWavelength = 1.540598f;  // Cu K-alpha 1
constexpr int KeywordTextFormat = 37;
constexpr int CompositionLength = 63;
constexpr int UnknownElement = 255;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The words of the text, separated by blanks and, where given, by the further separator.
std::vector<CString> SplitWords(const CString& text, char separator = ' ')
{
    std::vector<CString> words;
    const char* p = text.GetString();
    while (*p) {
        while (*p && (IsBlank(*p) || *p == separator))
            ++p;
        const char* start = p;
        while (*p && !IsBlank(*p) && *p != separator)
            ++p;
        if (p > start)
            words.emplace_back(start, int(p - start));
    }
    return words;
}

// The word's leading float, when it has one that is finite.
bool ReadFloat(const char* word, float& value)
{
    char* end = nullptr;
    const float read = std::strtof(word, &end);
    if (end == word || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

void CopyField(char* field, size_t size, const CString& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.GetString(), std::min(size - 1, size_t(text.GetLength())));
}

// "SPGR n": the space group of that number in its default setting; other numbers change nothing.
void ReadSpaceGroupLine(CSymmetry& symmetry, const std::vector<CString>& words)
{
    if (words.size() < 2)
        return;
    char* end = nullptr;
    const long number = std::strtol(words[1].GetString(), &end, 10);
    if (end == words[1].GetString() || number < 1 || number > 230)
        return;
    const int code = CSymmetry::DefaultCodeForNumber(int(number));
    if (code > 0)
        symmetry.SetCode(code);
}

// "CELL a b c alpha beta gamma" with the edges in nanometres; a line with fewer than six finite
// numbers changes nothing.
void ReadCellLine(CCell& cell, const CString& line)
{
    float v[6];
    if (std::sscanf(line.GetString(), "%*s %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return;
    for (float value : v)
        if (!std::isfinite(value * 10))
            return;
    cell.SetParameters(v[0] * 10, v[1] * 10, v[2] * 10, v[3], v[4], v[5]);
}

// "ATOM <label> [<composition>] <multiplicity> <letter> <site symmetry> <x> <y> <z>
// <occupancy> <unused> [...]": one site per component of the composition, all at the same
// position. A line without its bracketed composition adds nothing; a coordinate that does not
// read stays undefined.
void ReadAtomLine(CParms& parms, const CString& line)
{
    const int open = line.Find('[');
    const int close = open < 0 ? -1 : line.Find(']', open + 1);
    if (close < 0)
        return;
    const std::vector<CString> head = SplitWords(line.Left(open));
    const CString label = head.size() > 1 ? head[1] : CString();
    const CString composition = line.Mid(open + 1, close - open - 1).Left(CompositionLength);
    const int next = line.Find('[', close + 1);
    const std::vector<CString> site =
        SplitWords(next < 0 ? line.Mid(close + 1) : line.Mid(close + 1, next - close - 1));
    auto word = [&site](size_t i) { return i < site.size() ? site[i] : CString(); };

    CParm p;
    CopyField(p.label, sizeof p.label, label);
    const long multiplicity = std::strtol(word(0).GetString(), nullptr, 10);
    p.multiplicity = BYTE(multiplicity >= 0 && multiplicity <= 255 ? multiplicity : 0);
    if (!word(1).IsEmpty())
        p.wyckoffLetter = word(1)[0];
    CopyField(p.siteSymmetry, sizeof p.siteSymmetry, word(2));
    for (int k = 0; k < 3; ++k) {
        float value, esd;
        if (ParseValueEsdOrFraction(word(3 + k).GetString(), value, esd) && std::isfinite(value))
            p.xyz[k] = value;
    }
    float occupancy = 1.0f;
    ReadFloat(word(6).GetString(), occupancy);
    if (occupancy < 0)
        occupancy = 0;

    for (const CString& component : SplitWords(composition, '+')) {
        float fraction = 1.0f;
        CString symbol = component;
        if (std::isdigit(static_cast<unsigned char>(component[0])) || component[0] == '.') {
            char* end = nullptr;
            const float read = std::strtof(component.GetString(), &end);
            fraction = std::isfinite(read) ? read : 1.0f;
            symbol = CString(end);
        }
        CParm entry = p;
        const int element = ElementSymbolToNumber(symbol.GetString());
        entry.element = BYTE(element < 0 ? UnknownElement : element);
        entry.occupancy = fraction * occupancy;
        parms.sites.Add(entry);
    }
}

}  // namespace

int CStructure::ReadKeywordStructure(const CStringArray& lines)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        line.TrimLeft();
        if (strncasecmp(line.GetString(), "SPGR", 4) == 0)
            ReadSpaceGroupLine(symmetry, SplitWords(line));
        else if (strncasecmp(line.GetString(), "CELL", 4) == 0)
            ReadCellLine(cell, line);
        else if (strncasecmp(line.GetString(), "ATOM", 4) == 0)
            ReadAtomLine(parms, line);
    }
    powder.LoadDiffractionData(lines, KeywordTextFormat, &cell, &symmetry, KeywordTextWavelength, TRUE, 0, 0);
    return 1;
}
