/*
 * Parses line-based program output with sscanf and string searches and fills matrices, symbols,
 * atom sites and display rows for the caller. The readers keep no state between calls and answer
 * through their output arguments, some with a result code as well. FindToleranceLine is the common
 * anchor of ReadSymmetryElements and ReadCandidateLines, so both work on what follows the last
 * tolerance line. ReadCellTransformation and ReadBasisTransformation take their nine numbers in
 * opposite orders, by rows and by columns.
 */
#include "analysis/findsymmetry/symmetryoutput.h"

#include "model/base/elements.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stands in the cell constants as long as no line has given them a value.
constexpr float Undefined = -999.0f;

// Works on a copy because TrimLeft changes its string in place and the callers' lines are const.
CString TrimmedLeft(const CString& line)
{
    CString text = line;
    text.TrimLeft();
    return text;
}

// Case counts, and a text shorter than head does not match, because strncmp meets its terminating
// null first.
bool StartsWith(const CString& text, const char* head)
{
    return std::strncmp(text.GetString(), head, std::strlen(head)) == 0;
}

CString Triple(const float* v)
{
    CString text;
    text.Format("%5.3f %5.3f %5.3f", v[0], v[1], v[2]);
    return text;
}

CString Deviation(float value)
{
    CString text;
    text.Format("%7.5f", value);
    return text;
}

// Orders -1 and -2 have names of their own, so the numbered inverse axes begin at -3: order -4
// gives "4-fold inv. axis". Order 0 fits no branch and leaves the text empty.
CString ElementType(int order)
{
    CString text;
    if (order == 1)
        text = "Identity";
    else if (order == -1)
        text = "Center of sym.";
    else if (order == -2)
        text = "Mirror plane";
    else if (order >= 2)
        text.Format("%d-fold rot. axis", order);
    else if (order <= -3)
        text.Format("%d-fold inv. axis", -order);
    return text;
}

}  // namespace

void SetIdentityMatrix(float* matrix)
{
    std::fill_n(matrix, 16, 0.0f);
    // Steps of 5 hit the diagonal elements 0, 5, 10 and 15.
    for (int i = 0; i < 4; ++i)
        matrix[5 * i] = 1.0f;
}

int ReadBasisTransformation(const CStringArray& lines, float* matrix)
{
    const int count = int(lines.GetSize());
    // Runs from the end so that the last marker wins when the output holds several.
    for (int i = count - 1; i >= 0; --i) {
        if (lines[i].Find("Transformed old basis") < 0)
            continue;
        if (i + 1 >= count)
            return 0;
        float v[9];
        const int read = std::sscanf(lines[i + 1].GetString(), "%f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3],
                                     &v[4], &v[5], &v[6], &v[7], &v[8]);
        // For a blank line sscanf returns -1 and nothing is stored. The numbers run down the
        // columns: v[5] goes to matrix[4 * 1 + 2] = matrix[6], row 3 of column 2.
        for (int k = 0; k < read; ++k)
            matrix[4 * (k / 3) + k % 3] = v[k];
        return 1;
    }
    return 0;
}

int ReadAssignedSpaceGroup(const CStringArray& lines, CString& found)
{
    int result = -6;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const CString line = TrimmedLeft(lines[i]);
        if (!StartsWith(line, "RG"))
            continue;
        // Each RG line sets the result back to -5 before it is read, so a later line that does not
        // read whole overrides the 1 of an earlier one.
        result = -5;
        int number = 0;
        if (std::sscanf(line.GetString(), "RG %d", &number) != 1 || number <= 0)
            continue;
        const int at = line.Find("HMS:");
        if (at < 0)
            continue;
        // The width 255 leaves room for the terminating null. %s stops at a blank, so "HMS: Fm-3m
        // )" gives "Fm-3m"; the result counts only the conversion, not the bracket.
        char symbol[256] = {};
        if (std::sscanf(line.GetString() + at, "HMS: %255s )", symbol) == 1) {
            found.Format("%s (no. %d)", symbol, number);
            result = 1;
        }
    }
    return result;
}

int ReadCellTransformation(const CStringArray& lines, float* originShift, float* elements, float* matrix)
{
    if (lines.GetSize() < 3)
        return -3;
    // Both lines go into local arrays first, so a failed read cannot leave the caller's values
    // half changed.
    float shift[3];
    float v[9];
    if (std::sscanf(TrimmedLeft(lines[1]).GetString(), "TZUR %f %f %f", &shift[0], &shift[1], &shift[2]) != 3 ||
        std::sscanf(TrimmedLeft(lines[2]).GetString(), "TZ %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3],
                    &v[4], &v[5], &v[6], &v[7], &v[8]) != 9)
        return -3;
    std::copy_n(shift, 3, originShift);
    std::copy_n(v, 9, elements);
    SetIdentityMatrix(matrix);
    // Turns rows into the matrix's column order: v[7], row 3 and column 2, goes to matrix[4 * 1 +
    // 2] = matrix[6].
    for (int k = 0; k < 9; ++k)
        matrix[4 * (k % 3) + k / 3] = v[k];
    return 1;
}

void NormaliseTransformedSymbol(CString& symbol)
{
    symbol.MakeUpper();
    const int bar = symbol.Find('-');
    // The length test keeps the look at the next character inside the text when the bar comes
    // last. The cast is needed because isdigit is undefined for negative char values.
    if (bar >= 0 && bar + 1 < symbol.GetLength() && std::isdigit(static_cast<unsigned char>(symbol[bar + 1]))) {
        const char digit = symbol[bar + 1];
        symbol.SetAt(bar, digit);
        symbol.SetAt(bar + 1, '-');
    }
}

int ReadTransformedStructure(const CStringArray& lines, const CArray<CAtomType>& types, CString& symbol, float* cell,
                             CArray<CParm>& sites)
{
    // Resets the outputs first, so nothing of an earlier structure remains when lines are missing.
    std::fill_n(cell, 6, Undefined);
    symbol.Empty();
    sites.RemoveAll();
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = TrimmedLeft(lines[i]);
        float v[6];
        if (std::sscanf(line.GetString(), "Z %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6) {
            std::copy_n(v, 6, cell);
        } else if (StartsWith(line, "HMS")) {
            const int first = line.Find('\'');
            const int last = line.ReverseFind('\'');
            if (first >= 0 && last > first) {
                symbol = line.Mid(first + 1, last - first - 1);
                symbol.Trim();
            }
        } else if (StartsWith(line, "ATOM")) {
            // Quotes become blanks so that they cannot end up in the name or the part, which %s
            // reads up to the next blank.
            line.Replace('\'', ' ');
            int n = 0;
            char name[16] = {};
            char part[16] = {};
            float xyz[3];
            if (std::sscanf(line.GetString(), "ATOM (%d) %15s %15s %f %f %f", &n, name, part, &xyz[0], &xyz[1],
                            &xyz[2]) != 6 ||
                n < 3)
                continue;
            // The type number begins at the name's second character: "A2" gives 2 and so types[1].
            // A name without digits there gives 0 and fails the range test below.
            const int type = std::atoi(name + 1);
            if (type < 1 || type > types.GetSize()) {
                symbol.Empty();
                std::fill_n(cell, 6, Undefined);
                sites.RemoveAll();
                return -3;
            }
            const CAtomType& atomType = types[type - 1];
            CParm site;
            site.element = BYTE(std::clamp<int>(atomType.element, 0, 255));
            site.charge = atomType.charge;
            site.occupancy = 1.0f;
            char element[3] = {};
            ElementNumberToSymbol(element, site.element);
            // Element symbol and part make the label, "Na" and "1" giving "Na1"; it is cut to 7
            // characters for the fixed field.
            CString label = CString(element) + part;
            std::strncpy(site.label, label.Left(7).GetString(), sizeof site.label - 1);
            std::copy_n(xyz, 3, site.xyz);
            sites.Add(site);
        }
    }
    NormaliseTransformedSymbol(symbol);
    return 1;
}

int FindToleranceLine(const CStringArray& lines)
{
    for (int i = int(lines.GetSize()) - 1; i >= 0; --i)
        if (lines[i].Find("Tolg:") >= 0 && lines[i].Find("Tols:") >= 0 && lines[i].Find("Tolt:") >= 0)
            return i;
    return -1;
}

void ReadSymmetryElements(const CStringArray& lines, std::vector<SymmetryElementRow>& elements,
                          std::vector<CentreRow>& centres)
{
    elements.clear();
    centres.clear();
    const int count = int(lines.GetSize());
    int i = FindToleranceLine(lines) + 1;
    while (i < count && !StartsWith(TrimmedLeft(lines[i]), "A:"))
        ++i;
    for (; i < count; ++i) {
        const CString line = TrimmedLeft(lines[i]);
        if (!StartsWith(line, "A:"))
            break;
        // Everything starts at zero because sscanf's count is not tested: a field that a line
        // lacks is shown as 0.
        int order = 0, direction = 0;
        float p[3] = {}, g[3] = {}, deviation = 0;
        std::sscanf(line.GetString(), "A: %d R: %d P: %f %f %f G: %f %f %f (%f)", &order, &direction, &p[0], &p[1],
                    &p[2], &g[0], &g[1], &g[2], &deviation);
        SymmetryElementRow row;
        row.type = ElementType(order);
        // Each decimal digit holds an index plus 5, which keeps negative ones in a single digit:
        // 556 gives 5 - 5, 5 - 5 and 6 - 5, shown as "0,0,1".
        row.direction.Format("%d,%d,%d", direction / 100 - 5, (direction / 10) % 10 - 5, direction % 10 - 5);
        row.point = Triple(p);
        row.hub = Triple(g);
        row.deviation = Deviation(deviation);
        elements.push_back(row);
    }
    // Goes on with the very line that ended the "A:" block; the first line beginning with neither
    // Z nor T ends the list.
    for (; i < count; ++i) {
        const CString line = TrimmedLeft(lines[i]);
        if (line.IsEmpty() || (line[0] != 'Z' && line[0] != 'T'))
            break;
        char kind = 0;
        int number = 0;
        float p[3] = {}, deviation = 0;
        std::sscanf(line.GetString(), "%c %d %f %f %f (%f)", &kind, &number, &p[0], &p[1], &p[2], &deviation);
        CentreRow row;
        row.type.Format("%c %d", kind == 'Z' ? 'C' : kind, number);
        row.point = Triple(p);
        row.deviation = Deviation(deviation);
        centres.push_back(row);
    }
}

void ReadCandidateLines(const CStringArray& lines, CString& reference, CStringArray& elementLines)
{
    elementLines.RemoveAll();
    const int count = int(lines.GetSize());
    const int tolerance = FindToleranceLine(lines);
    // The reference keeps its old text when the examined line has none.
    const int examined = tolerance >= 0 ? tolerance : 0;
    if (examined < count) {
        const int at = lines[examined].Find("Ref:");
        if (at > 0) {
            reference = lines[examined].Mid(at + 4);
            reference.Trim();
        }
    }
    int i = tolerance + 1;
    while (i < count && !StartsWith(lines[i], "A:"))
        ++i;
    // Unlike ReadSymmetryElements, this loop does not end at the first foreign line but picks the
    // matching ones up to the end of the output.
    for (; i < count; ++i)
        if (StartsWith(lines[i], "A:") || StartsWith(lines[i], "Z ") || StartsWith(lines[i], "T "))
            elementLines.Add(lines[i]);
}
