#include "displacementtensor.h"
#include "elementtable.h"
#include "hybrid36.h"
#include "numerictext.h"
#include "vezavoder.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr size_t LineBuffer = 4096;
constexpr int Deuterium = 108;
constexpr int Tritium = 109;

// Columns first..last (1-based) of the line; shorter lines give what they hold.
std::string Columns(const std::string& line, size_t first, size_t last)
{
    return first <= line.size() ? line.substr(first - 1, last - first + 1) : std::string();
}

// The same without a copy, for the fields read on every atom line.
std::string_view ColumnView(const std::string& line, size_t first, size_t last)
{
    return first <= line.size() ? std::string_view(line).substr(first - 1, last - first + 1) : std::string_view();
}

bool StartsWith(const std::string& line, const char* prefix)
{
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

void Trim(std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    text.erase(0, first == std::string::npos ? text.size() : first);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
}

void CopyField(char* field, size_t size, std::string text)
{
    Trim(text);
    std::snprintf(field, size, "%s", text.c_str());
}

// A fixed-column number: the run of digits, blanks, '.' and '-' at the field's start, read as a
// C number read skips the blanks before it; -999 when it reads as none.
float FieldNumber(std::string_view field)
{
    field = field.substr(0, field.find_first_not_of("0123456789 .-"));
    const size_t start = field.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return Unset;
    float value = Unset;
    const auto [end, error] = std::from_chars(field.data() + start, field.data() + field.size(), value);
    return error == std::errc() ? value : Unset;
}

long SerialOf(const std::string& line)
{
    return ReadHybrid36(ColumnView(line, 7, 11));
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

// SCALE records that describe the cell's own orthogonalisation are taken as the inverse of the
// cell matrix exactly: the writer converts with the cell, so a file whose SCALE rows were rounded
// or refined apart from CRYST1 (by parts in a thousand) comes back to the same positions, and a
// printed inverse to its last digit. Rows of another orthogonalisation stay as given.
void SettleScale(const float (&cell)[12], float (&scale)[3][3], const float (&shift)[3])
{
    if (!HasCell(cell) || shift[0] != 0 || shift[1] != 0 || shift[2] != 0)
        return;
    float exact[3][3];
    CellScale(cell, exact);
    for (int r = 0; r < 3; ++r) {
        const float largest = std::max({std::fabs(exact[r][0]), std::fabs(exact[r][1]), std::fabs(exact[r][2])});
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(exact[r][c] - scale[r][c]) <= 1e-2f * largest))
                return;
    }
    std::copy(&exact[0][0], &exact[0][0] + 9, &scale[0][0]);
}

}  // namespace

CString CVezavoder::ReadPdbText(const std::string& line, bool journal)
{
    const size_t textColumn = journal ? 20 : 11;
    const size_t numberColumn = journal ? 18 : 10;
    const size_t nameLength = journal ? 16 : 6;
    const char separator = journal ? ' ' : '\n';
    std::string text = Columns(line, textColumn, 70);
    Trim(text);
    CString next;
    std::string piece;
    for (;;) {
        const ULONGLONG position = m_fileIn.GetPosition();
        if (!m_fileIn.ReadString(next))
            break;
        const std::string continuation(next.GetString());
        // A continuation carries the record's name and a number.
        if (continuation.size() < numberColumn || continuation.compare(0, nameLength, line, 0, nameLength) != 0 ||
            !std::isdigit(static_cast<unsigned char>(continuation[numberColumn - 1]))) {
            m_fileIn.Seek(LONGLONG(position), CFile::begin);
            break;
        }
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
    int electronCounts = 0;
    bool scaleSettled = false;
    bool scaleRead = false;
    // The records that follow an atom name it by its serial, which TER records and gaps make
    // differ from its position.
    std::unordered_map<long, INT_PTR> serials;
    const auto siteOfSerial = [&serials](const std::string& record) {
        const auto found = serials.find(SerialOf(record));
        return found == serials.end() ? INT_PTR(-1) : found->second;
    };

    m_fileIn.Seek(LONGLONG(m_aStructureOffsets[index]), CFile::begin);
    CString text;
    m_fileIn.ReadString(text);
    std::string line(text.GetString());
    ParsePdbDate(Columns(line, 51, 59).c_str(), &m_dateRecorded);
    const std::string code = Columns(line, 63, 80);
    size_t codeLength = 0;
    while (codeLength < code.size() && codeLength < sizeof m_szRefCode - 1 &&
           (std::isupper(static_cast<unsigned char>(code[codeLength])) ||
            std::isdigit(static_cast<unsigned char>(code[codeLength]))))
        ++codeLength;
    std::snprintf(m_szRefCode, sizeof m_szRefCode, "%s", code.substr(0, codeLength).c_str());

    bool more = true;
    while (more) {
        more = m_fileIn.ReadString(text) != FALSE;
        line = text.GetString();
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (StartsWith(line, "TITLE")) {
            m_strTitle = ReadPdbText(line, false);
        } else if (StartsWith(line, "COMPND")) {
            m_strNameCommon = ReadPdbText(line, false);
        } else if (StartsWith(line, "SOURCE")) {
            m_strCompoundSource = ReadPdbText(line, false);
        } else if (StartsWith(line, "REVDAT")) {
            ParsePdbDate(Columns(line, 14, 22).c_str(), &m_dateRevised);
        } else if (StartsWith(line, "JRNL")) {
            const std::string sub = Columns(line, 13, 16);
            if (sub == "AUTH") {
                m_strAuthors = ReadPdbText(line, true);
            } else if (sub == "TITL") {
                m_strPublTitle = ReadPdbText(line, true);
            } else if (sub == "REFN") {
                CopyField(m_szCoden, sizeof m_szCoden, Columns(line, 25, 30));
            } else if (sub.starts_with("REF") && Columns(line, 50, 51) == "V.") {
                std::string journal = Columns(line, 20, 47);
                Trim(journal);
                m_strJournalName = journal.c_str();
                CopyField(m_szVolume, sizeof m_szVolume, Columns(line, 52, 55));
                CopyField(m_szFirstPage, sizeof m_szFirstPage, Columns(line, 57, 61));
                CopyField(m_szYear, sizeof m_szYear, Columns(line, 63, 66));
            }
        } else if (StartsWith(line, "CRYST1")) {
            std::sscanf(line.c_str() + 6, "%f %f %f %f %f %f", &m_cell[0], &m_cell[1], &m_cell[2], &m_cell[3],
                        &m_cell[4], &m_cell[5]);
            std::string symbol = Columns(line, 56, 66);
            Trim(symbol);
            m_strHmSymbol = symbol.c_str();
            if (line.size() >= 67)
                m_crystalData.Z = LONG(std::strtol(line.c_str() + 66, nullptr, 10));
        } else if (StartsWith(line, "SCALE") && line.size() > 5 && line[5] >= '1' && line[5] <= '3') {
            const int row = line[5] - '1';
            scaleRead = true;
            if (line.size() > 10)
                std::sscanf(line.c_str() + 10, "%f %f %f %f", &scale[row][0], &scale[row][1], &scale[row][2],
                            &shift[row]);
        } else if (StartsWith(line, "ATOM") || StartsWith(line, "HETATM")) {
            // Entries written without SCALE records (many programs leave them out) still have
            // Cartesian positions: with a cell, the standard orthogonalisation of CRYST1 holds.
            if (!scaleSettled && !scaleRead && HasCell(m_cell))
                CellScale(m_cell, scale);
            else if (!scaleSettled)
                SettleScale(m_cell, scale, shift);
            scaleSettled = true;
            tagPARM parm;
            InitParm(parm);
            std::string name = Columns(line, 13, 16);
            std::string pair = name.substr(0, 2);
            Trim(pair);
            parm.element = BYTE(std::max(LookupElementSymbol(pair.c_str()), 0));
            Trim(name);
            std::snprintf(parm.label, sizeof parm.label, "%s", name.c_str());
            // The element columns; the charge follows them on a full line.
            if (line.size() >= 78) {
                const std::string symbol =
                    std::isalpha(static_cast<unsigned char>(line[76])) ? Columns(line, 77, 78) : Columns(line, 78, 78);
                const int element = LookupElementSymbol(symbol.c_str());
                if (element > 0)
                    parm.element = BYTE(element);
            }
            if (line.size() >= 80 && (line[79] == '+' || line[79] == '-') &&
                std::isdigit(static_cast<unsigned char>(line[78])))
                parm.charge = float(line[78] - '0') * (line[79] == '-' ? -1.0f : 1.0f);
            const float cartesian[3] = {FieldNumber(ColumnView(line, 31, 38)), FieldNumber(ColumnView(line, 39, 46)),
                                        FieldNumber(ColumnView(line, 47, 54))};
            parm.occupancy = FieldNumber(ColumnView(line, 55, 60));
            parm.isotropic = FieldNumber(ColumnView(line, 61, 66));
            if (parm.occupancy > 1.5f)
                ++electronCounts;
            if (cartesian[0] != Unset && cartesian[1] != Unset && cartesian[2] != Unset) {
                float* fractional[3] = {&parm.x, &parm.y, &parm.z};
                for (int r = 0; r < 3; ++r)
                    *fractional[r] =
                        scale[r][0] * cartesian[0] + scale[r][1] * cartesian[1] + scale[r][2] * cartesian[2] + shift[r];
            }
            serials.insert_or_assign(SerialOf(line), m_aParms.Add(parm));
        } else if (StartsWith(line, "SIGATM")) {
            const INT_PTR site = siteOfSerial(line);
            float s[5] = {Unset, Unset, Unset, Unset, Unset};
            if (site >= 0 && line.size() > 30 &&
                std::sscanf(line.c_str() + 30, "%f %f %f %f %f", &s[0], &s[1], &s[2], &s[3], &s[4]) >= 3) {
                tagPARM& parm = m_aParms[site];
                float* esds[3] = {&parm.sx, &parm.sy, &parm.sz};
                for (int r = 0; r < 3; ++r)
                    *esds[r] = scale[r][0] * s[0] + scale[r][1] * s[1] + scale[r][2] * s[2];
                parm.occupancyEsd = s[3];
                parm.isotropicEsd = s[4];
            }
        } else if (StartsWith(line, "ANISOU") || StartsWith(line, "SIGUIJ")) {
            const INT_PTR site = siteOfSerial(line);
            const bool esds = StartsWith(line, "SIGUIJ");
            long u[6];
            if (site < 0 || line.size() <= 28 || (esds && m_aTherms.IsEmpty()) ||
                std::sscanf(line.c_str() + 28, "%ld %ld %ld %ld %ld %ld", &u[0], &u[1], &u[2], &u[3], &u[4], &u[5]) !=
                    6)
                continue;
            float cartesian[6];
            for (int k = 0; k < 6; ++k)
                cartesian[k] = float(double(u[k]) * 0.0001);
            const TensorBasis basis = BasisFromScale(scale);
            tagTHERM therm;
            if (!esds) {
                therm.parm = LONG(site);
                TransformTensor(basis, cartesian, therm.values);
                std::fill(std::begin(therm.esds), std::end(therm.esds), Unset);
                m_aTherms.Add(therm);
            } else {
                tagTHERM& last = m_aTherms[m_aTherms.GetSize() - 1];
                last.parm = LONG(site);
                TransformTensorEsds(basis, cartesian, last.esds);
            }
            m_aParms[site].displacementKind = 1;
        } else if (StartsWith(line, "END") || (StartsWith(line, "HEADER") && more)) {
            // The next entry's head also ends this one.
            break;
        }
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
