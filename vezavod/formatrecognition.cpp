#include "formatrecognition.h"

#include "convert.h"
#include "elementtable.h"

#include "platform/core/file.h"
#include "linereader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <strings.h>

namespace {

// What one pass over the lines learns for the line tests.
struct LineFacts {
    bool cifBlock = false;  // a line beginning "data_"
    bool shelxCell = false;  // a CELL line with a first number other than 0
    bool shelxSfac = false;  // an SFAC line, which a file without a cell has as well
    bool idfAtoms = false;  // "[ANZAHLATOME]"
    bool tripos = false;  // "@<TRIPOS>", any case
    bool kplotAtom = false;  // ATOM (n)
    std::vector<std::string> first;  // the first five lines
};

constexpr size_t LinePiece = 511;
constexpr size_t HeadLines = 5;
// The line tests look no further: every format shows itself at its head.
constexpr ULONGLONG HeadBytes = 4 << 20;

// Whether the needle occurs in the line without regard to case. Candidates are found by the
// needle's first character, so a line without it costs one scan.
bool ContainsNoCase(const std::string& line, const char* needle)
{
    const size_t n = std::strlen(needle);
    const char lower = char(std::tolower(BYTE(needle[0])));
    const char upper = char(std::toupper(BYTE(needle[0])));
    const char first[3] = {lower, upper, '\0'};
    const auto next = [&](size_t from) {
        return lower == upper ? line.find(lower, from) : line.find_first_of(first, from);
    };
    for (size_t i = next(0); i != std::string::npos && i + n <= line.size(); i = next(i + 1))
        if (strncasecmp(line.c_str() + i, needle, n) == 0)
            return true;
    return false;
}

LineFacts ScanLines(CFile& file)
{
    LineFacts facts;
    CLineReader reader(file, LinePiece);
    std::string line;
    while (reader.Next(line) && reader.LinePosition() < HeadBytes) {
        // Lines that hold a zero byte end there, as a C line read sees them.
        line.resize(std::strlen(line.c_str()));
        if (facts.first.size() < HeadLines)
            facts.first.push_back(line);
        // A CIF block settles every later test but XYZ's, which only needs the head lines.
        facts.cifBlock = facts.cifBlock || IsCifBlockLine(line);
        if (facts.cifBlock) {
            if (facts.first.size() >= HeadLines)
                break;
            continue;
        }
        facts.shelxCell = facts.shelxCell || IsShelxCell(line);
        facts.shelxSfac = facts.shelxSfac || IsShelxSfac(line);
        facts.idfAtoms = facts.idfAtoms || line.find("[ANZAHLATOME]") != std::string::npos;
        facts.tripos = facts.tripos || IsTriposLine(line);
        facts.kplotAtom = facts.kplotAtom || IsKplotAtom(line);
    }
    return facts;
}

// The element code of the line's first word when the line reads as an atom of the engine's
// molecule file (a name, the charge and x, y, z), whether or not the name is an element.
std::optional<int> EngineAtomElement(const std::string& whole)
{
    const std::string line = whole.substr(0, 254);
    char name[255];
    double charge, x, y, z;
    if (std::sscanf(line.c_str(), "%254s %lf %lf %lf %lf", name, &charge, &x, &y, &z) != 5)
        return std::nullopt;
    return LookupElementSymbol(name);
}

const char* LineAt(const LineFacts& facts, size_t index)
{
    return index < facts.first.size() ? facts.first[index].c_str() : nullptr;
}

bool IsXyz(const LineFacts& facts)
{
    const char* count = LineAt(facts, 0);
    const char* atom = LineAt(facts, 2);
    if (!count || !atom)
        return false;
    std::string digits(count);
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    digits.erase(digits.begin(), std::find_if_not(digits.begin(), digits.end(), blank));
    digits.erase(std::find_if_not(digits.rbegin(), digits.rend(), blank).base(), digits.end());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    char symbol[3];
    double x, y, z, extra;
    // An extended XYZ comment line names the columns that follow the position.
    const char* comment = LineAt(facts, 1);
    const bool extended = ContainsNoCase(comment, "Lattice=\"") || ContainsNoCase(comment, "Properties=");
    const int fields = std::sscanf(atom, "%2s %lf %lf %lf %lf", symbol, &x, &y, &z, &extra);
    return (fields == 4 || (extended && fields == 5)) && LookupElementSymbol(symbol) >= 0;
}

bool IsCssr(const LineFacts& facts)
{
    const char* line = LineAt(facts, 4);
    if (!line)
        return false;
    int n, i[8];
    char name[LinePiece + 1];
    double x, y, z, charge;
    return std::sscanf(line, "%d %511s %lf %lf %lf %d %d %d %d %d %d %d %d %lf", &n, name, &x, &y, &z, &i[0], &i[1],
                       &i[2], &i[3], &i[4], &i[5], &i[6], &i[7], &charge) == 14;
}

bool IsSybylMol(const LineFacts& facts)
{
    const char* line = LineAt(facts, 0);
    if (!line)
        return false;
    int a, b;
    char word[LinePiece + 1], name[LinePiece + 1];
    return std::sscanf(line, "%d %511s %511s %d", &a, word, name, &b) == 4 && strcasecmp(word, "MOL") == 0;
}

bool IsMdlMol(const LineFacts& facts)
{
    const char* counts = LineAt(facts, 3);
    const char* atom = LineAt(facts, 4);
    if (!counts || !atom)
        return false;
    char atoms[4], bonds[4];
    if (std::sscanf(counts, "%3[0-9 ]%3[0-9 ]", atoms, bonds) != 2 || std::atoi(atoms) <= 0)
        return false;
    double x, y, z;
    char symbol[LinePiece + 1];
    return std::sscanf(atom, "%lf %lf %lf %511s", &x, &y, &z, symbol) == 4;
}

bool IsEngineConfiguration(const LineFacts& facts)
{
    const char* cell = LineAt(facts, 2);
    const char* site = LineAt(facts, 3);
    if (!LineAt(facts, 1) || !cell || !site)
        return false;
    double v[6];
    if (std::sscanf(cell, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    char name[LinePiece + 1], letter;
    double charge, x, y, z;
    int multiplicity, flag;
    return std::sscanf(site, "%511s %lf %d%c %lf %lf %lf %d", name, &charge, &multiplicity, &letter, &x, &y, &z,
                       &flag) == 8;
}

bool IsEngineMolecule(const LineFacts& facts)
{
    for (size_t i = 0; i < 2; ++i) {
        const char* line = LineAt(facts, i);
        if (!line)
            return false;
        if (const std::optional<int> element = EngineAtomElement(line))
            return *element >= 0;
    }
    return false;
}

bool IsExecutable(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (!dot || !dot[1])
        return false;
    for (const char* extension : {"EXE", "COM", "BAT", "DLL", "SYS"})
        if (strcasecmp(dot + 1, extension) == 0)
            return true;
    return false;
}

// The tests on the file's first bytes: a code, or 0 when none fits.
int RecogniseHead(const BYTE* head, UINT size)
{
    static const BYTE container[24] = {'V', 'i', 's', 't', 'r', 'e', 'l', ' ', 'S', 't', 'r',  'u',
                                       'c', 't', 'u', 'r', 'e', ' ', 'F', 'i', 'l', 'e', 0x1A, 0x00};
    if (size >= 12 && std::memcmp(head, "VSF2\x1A", 6) == 0 &&
        (DWORD(head[8]) | DWORD(head[9]) << 8 | DWORD(head[10]) << 16 | DWORD(head[11]) << 24) == 0x3C810F8A)
        return FormatStructureRecord;
    if (size >= 36 && std::memcmp(head, container, sizeof container) == 0) {
        const WORD version = WORD(head[24] | head[25] << 8);
        if (version != 0)
            return version < 512 ? FormatOldBinary : FormatContainer;
    }
    if (size >= 16) {
        char text[17] = {};
        std::memcpy(text, head, 16);
        if (std::memcmp(text, "Z Struct File", 13) == 0)
            return FormatZStructure;
        if (std::memcmp(text, "Z Picture File", 14) == 0)
            return FormatZPicture;
        if (strncasecmp(text, "BEG", 3) == 0)
            return FormatZText;
        if (ReadsAsZero(text))
            return FormatCrystin;
    }
    return 0;
}

// The tests on the first bytes that follow the CIF test.
int RecogniseTextHead(const BYTE* head, UINT size)
{
    if (size >= 16 && head[0] == '#' && (std::isupper(head[1]) || std::isdigit(head[1])))
        return FormatFdat;
    if (size >= 6 && strncasecmp(reinterpret_cast<const char*>(head), "HEADER", 6) == 0)
        return FormatPdb;
    if (size >= 16 && head[0] == '?' && std::isdigit(head[1]))
        return FormatCrystmet;
    if (size >= 32 && strncasecmp(reinterpret_cast<const char*>(head), "sentry", 6) == 0)
        return FormatLpf;
    return 0;
}

}  // namespace

bool ReadsAsZero(const char* text)
{
    int value;
    return std::sscanf(text, "%d", &value) == 1 && value == 0;
}

bool IsFdatMarker(const std::string& line)
{
    return line.size() >= 2 && line[0] == '#' && (std::isupper(BYTE(line[1])) || std::isdigit(BYTE(line[1])));
}

bool IsCrystmetMarker(const std::string& line)
{
    return line.size() >= 2 && line[0] == '?' && std::isdigit(BYTE(line[1]));
}

bool IsLpfMarker(const std::string& line)
{
    char word[LinePiece + 1];
    unsigned long number;
    return line.size() <= LinePiece && std::sscanf(line.c_str(), "%511s %lu", word, &number) == 2 &&
           strncasecmp(word, "sentry", 6) == 0;
}

bool IsCifBlockLine(const std::string& line)
{
    const size_t start = line.find_first_not_of(" \t\r\f\v");
    return start != std::string::npos && strncasecmp(line.c_str() + start, "data_", 5) == 0;
}

bool IsShelxCell(const std::string& line)
{
    if (line.size() < 4 || strncasecmp(line.c_str(), "CELL", 4) != 0)
        return false;
    double value;
    return std::sscanf(line.c_str() + 4, "%lf", &value) == 1 && value != 0;
}

bool IsShelxSfac(const std::string& line)
{
    return strncasecmp(line.c_str(), "SFAC", 4) == 0;
}

bool IsTriposLine(const std::string& line)
{
    return ContainsNoCase(line, "@<TRIPOS>");
}

bool IsKplotAtom(std::string line)
{
    const size_t bracket = line.find(')');
    if (bracket == std::string::npos || !ContainsNoCase(line, "ATOM"))
        return false;
    line.resize(bracket + 1);
    char word[LinePiece + 1];
    int number;
    return std::sscanf(line.c_str(), "%511s (%d)", word, &number) == 2;
}

bool IsEngineMoleculeAtom(const std::string& line)
{
    const std::optional<int> element = EngineAtomElement(line);
    return element && *element >= 0;
}

bool IsOtherThanFile(const char* path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

int RecognizeFileFormat(const char* path)
{
    CFile file;
    if (!path || IsOtherThanFile(path) || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return ConvertCannotOpen;
    if (IsExecutable(path))
        return ConvertUnknown;

    BYTE head[36];
    const UINT size = file.Read(head, sizeof head);
    if (const int code = RecogniseHead(head, size))
        return code;

    file.SeekToBegin();
    const LineFacts facts = ScanLines(file);
    // A count alone on the first line and an atom on the third are XYZ's own: its free title line
    // may read like a line of any other format ("data_...").
    if (IsXyz(facts))
        return FormatXyz;
    if (facts.cifBlock)
        return FormatCif;
    if (const int code = RecogniseTextHead(head, size))
        return code;
    if (facts.shelxCell || (facts.shelxSfac && strncasecmp(LineAt(facts, 0), "TITL", 4) == 0))
        return FormatShelx;
    if (facts.idfAtoms)
        return FormatIdf;
    if (IsCssr(facts))
        return FormatCssr;
    if (IsSybylMol(facts))
        return FormatSybylMol;
    if (facts.tripos)
        return FormatSybylMol2;
    if (IsMdlMol(facts))
        return FormatMdlMol;
    if (facts.kplotAtom)
        return FormatKPlot;
    if (IsEngineConfiguration(facts))
        return FormatEngineConfiguration;
    if (IsEngineMolecule(facts))
        return FormatEngineMolecule;
    return ConvertUnknown;
}
