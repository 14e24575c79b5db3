#include "convert.h"
#include "elementtable.h"
#include "vezavoder.h"

#include "model/base/cell.h"
#include "model/base/checkednumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The element of an atom name: its first two characters, else its first alone, else 0.
BYTE ElementOfName(const char* name)
{
    char pair[3] = {name[0], name[0] ? name[1] : '\0', '\0'};
    int element = LookupElementSymbol(pair);
    if (element < 0) {
        pair[1] = '\0';
        element = LookupElementSymbol(pair);
    }
    return BYTE(element < 0 ? 0 : element);
}

// The value of key="..." (or key=word) in an extended XYZ comment line, the key without regard to
// case; empty when the line has none.
std::string CommentValue(const std::string& comment, const char* key)
{
    const size_t length = std::strlen(key);
    for (size_t at = 0; at + length < comment.size(); ++at) {
        if ((at > 0 && !std::isspace(static_cast<unsigned char>(comment[at - 1]))) ||
            strncasecmp(comment.c_str() + at, key, length) != 0 || comment[at + length] != '=')
            continue;
        const size_t start = at + length + 1;
        if (start < comment.size() && comment[start] == '"') {
            const size_t end = comment.find('"', start + 1);
            return comment.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        }
        const size_t end = comment.find_first_of(" \t", start);
        return comment.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return std::string();
}

// The field of an atom line where the positions begin, after the columns that Properties lists
// before "pos" (name:type:count each); 1, after the species, when it names none.
size_t PositionField(const std::string& properties)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start <= properties.size();) {
        const size_t end = std::min(properties.find(':', start), properties.size());
        parts.push_back(properties.substr(start, end - start));
        start = end + 1;
    }
    size_t field = 0;
    for (size_t i = 0; i + 2 < parts.size(); i += 3) {
        if (strcasecmp(parts[i].c_str(), "pos") == 0)
            return field;
        field += size_t(std::max(std::atoi(parts[i + 2].c_str()), 0));
    }
    return 1;
}

}  // namespace

bool CVezavoder::ReadExtendedXyzLattice(const std::string& comment)
{
    // Three vectors a, b and c in Cartesian Angstrom, as the positions are.
    double lattice[9];
    const std::string text = CommentValue(comment, "Lattice");
    if (text.empty() ||
        std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &lattice[0], &lattice[1], &lattice[2],
                    &lattice[3], &lattice[4], &lattice[5], &lattice[6], &lattice[7], &lattice[8]) != 9)
        return false;
    const double* a = lattice;
    const double* b = lattice + 3;
    const double* c = lattice + 6;
    const auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    const double det =
        a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-6)
        return false;
    const double lengths[3] = {std::sqrt(dot(a, a)), std::sqrt(dot(b, b)), std::sqrt(dot(c, c))};
    const double angles[3] = {dot(b, c) / (lengths[1] * lengths[2]), dot(a, c) / (lengths[0] * lengths[2]),
                              dot(a, b) / (lengths[0] * lengths[1])};
    for (int k = 0; k < 3; ++k) {
        m_cell[k] = float(lengths[k]);
        m_cell[3 + k] = float(std::acos(std::clamp(angles[k], -1.0, 1.0)) * 180 / M_PI);
    }
    // The positions in fractions of the lattice's own vectors, whatever their orientation: the
    // rows of the inverse of the matrix whose columns are a, b and c.
    const double inverse[9] = {
        (b[1] * c[2] - b[2] * c[1]) / det, (b[2] * c[0] - b[0] * c[2]) / det, (b[0] * c[1] - b[1] * c[0]) / det,
        (c[1] * a[2] - c[2] * a[1]) / det, (c[2] * a[0] - c[0] * a[2]) / det, (c[0] * a[1] - c[1] * a[0]) / det,
        (a[1] * b[2] - a[2] * b[1]) / det, (a[2] * b[0] - a[0] * b[2]) / det, (a[0] * b[1] - a[1] * b[0]) / det};
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        tagPARM& parm = m_aParms[i];
        const double r[3] = {parm.x, parm.y, parm.z};
        parm.x = float(dot(inverse, r));
        parm.y = float(dot(inverse + 3, r));
        parm.z = float(dot(inverse + 6, r));
    }
    m_strHmSymbol = "P 1";
    m_nSpaceGroupNumber = 1;
    return true;
}

int CVezavoder::ReadXyz()
{
    m_fileIn.SeekToBegin();
    CString line;
    if (!m_fileIn.ReadString(line))
        return -22;
    // A count that is a plain number ends the structure: structures written one after another
    // (as the writer does for a container of several) read as the first of them.
    int count = -1;
    char after;
    if (std::sscanf(line.GetString(), "%d %c", &count, &after) != 1 || count < 0)
        count = -1;
    if (!m_fileIn.ReadString(line))
        return -22;
    const std::string comment = line.GetString();
    // An extended XYZ comment line names its columns and its lattice.
    const std::string properties = CommentValue(comment, "Properties");
    const bool extended = !properties.empty() || !CommentValue(comment, "Lattice").empty();
    const size_t positionField = PositionField(properties);
    m_strTitle = line;
    m_strTitle.Trim();
    while (m_aParms.GetSize() != count && m_fileIn.ReadString(line)) {
        line.TrimLeft();
        if (line.IsEmpty())
            continue;
        tagPARM parm;
        InitParm(parm);
        // The name ends at a blank or at a sign: writers whose fixed fields run full glue the
        // first coordinate to it ("C-10.38760").
        const char* text = line.GetString();
        const size_t nameLength = std::strcspn(text, extended ? " \t" : " \t+-");
        const std::string name(text, nameLength);
        const char* at = text + nameLength;
        for (size_t field = 1; field < positionField && *at; ++field) {
            at += std::strspn(at, " \t");
            at += std::strcspn(at, " \t");
        }
        float* coordinates[3] = {&parm.x, &parm.y, &parm.z};
        for (float* coordinate : coordinates) {
            char* end = nullptr;
            const double value = std::strtod(at, &end);
            // Beyond the limit of every structure's numbers, as the writer refuses it: a site read
            // there would be one that no export writes.
            if (end == at || !IsWithin(value, -StructureValueLimit, StructureValueLimit))
                return -22;
            *coordinate = float(value);
            at = end;
        }
        parm.element = ElementOfName(name.c_str());
        std::strncpy(parm.label, name.c_str(), sizeof parm.label - 1);
        m_aParms.Add(parm);
    }
    for (int i = 0; i < 6; ++i)
        m_cell[i] = Unset;
    m_crystalData.Z = 0;
    m_nSpaceGroupCode = 0;
    if (extended && ReadExtendedXyzLattice(comment))
        m_crystalData.Z = 1;
    return int(m_aParms.GetSize());
}

int CVezavoder::WriteXyz()
{
    // With a cell the coordinates are fractional: the format wants Cartesian Angstrom.
    CCell cell;
    const bool fractional = MakeCellMetric(cell);

    int placed = 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i)
        placed += HasPosition(m_aParms[i]) ? 1 : 0;
    // A structure of no atoms is no XYZ structure a reader takes (its count line alone reads as
    // another format): it is skipped, and a file of nothing else is refused.
    if (placed == 0)
        return 0;
    CString text;
    text.Format("%d\n", placed);
    const CString code(m_szRefCode, int(strnlen(m_szRefCode, sizeof m_szRefCode)));
    CString title = code;
    if (!code.IsEmpty() && !m_strTitle.IsEmpty())
        title += "; " + m_strTitle.Left(72);
    // The title is one line: a title of several would be read as atoms.
    title.Replace('\r', ' ');
    title.Replace('\n', ' ');
    text += title + "\n";
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        const tagPARM& parm = m_aParms[i];
        if (!HasPosition(parm))
            continue;
        float point[3] = {parm.x, parm.y, parm.z};
        if (fractional)
            cell.VezavodCoordinates(point, point, 1);
        // A huge cell can carry a site far beyond any position a reader takes: such a structure is
        // refused as its reading would be, and nothing is written.
        for (const float value : point)
            if (!IsWithin(value, -StructureValueLimit, StructureValueLimit))
                return ConvertSyntaxError;
        // A site of no element, or of one whose symbol is a blank, is named as the reader names
        // it, so that its line stays an atom.
        char symbol[3];
        const char* name = ElementSymbolOf(symbol, parm.element);
        CString atom;
        atom.Format("%2s", *name && *name != ' ' ? name : "Du");
        // The columns of nine characters stay, but a number that fills its field gets a blank before it.
        for (const float value : point) {
            CString number;
            number.Format("%9.5f", double(value));
            atom += (number[0] == ' ' ? "" : " ");
            atom += number;
        }
        text += atom + "\n";
    }
    m_fileOut.WriteString(text);
    return 1;
}
