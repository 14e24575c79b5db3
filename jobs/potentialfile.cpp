/*
 * Writes and reads the pair potentials of atom types as text, in sections that start with a header
 * and hold one pair per line. PairLine scans a line, Pair makes the key that IsSamePair compares,
 * and TakeNumbers copies the section's numbers into the pair found. LoadPotentialParameters reads
 * one section of a file, updates only pairs that already exist and tells the user about problems.
 * ReadPotentialLines goes through all three sections, adds pairs where needed and skips unreadable
 * lines silently.
 */
#include "potentialfile.h"

#include "diff42.h"

#include "model/base/elements.h"
#include "model/base/profilefields.h"

#include "platform/core/file.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <cstdio>

namespace {

// Marks a number that was not given. The double fields use the same -999.0, which float and double
// both hold exactly, so comparing with == works.
constexpr float Unset = -999.0f;

struct Section {
    const char* header;  // as written; the readers compare without case
    const char* name;  // in messages
    int fields;  // symbols, charges and numbers of a data line
};

// Indexed by the potential kind, so the rows must stay in the order of the Potential constants.
// The field count is four for the symbols and charges plus the section's numbers: 5, 6 and 8 mean
// one, two and four numbers.
const Section Sections[] = {
    {"<repulsion>", "Simple repulsion", 5},
    {"<lennard-jones>", "Lennard-Jones", 6},
    {"<buckingham>", "Buckingham", 8},
};

// The numbers of one pair line; a section's unused ones stay unset.
struct PairLine {
    char symbol1[64] = {};
    char symbol2[64] = {};
    float charge1 = Unset;
    float charge2 = Unset;
    float repulsion = Unset;
    double values[4] = {-999.0, -999.0, -999.0, -999.0};

    // The number of fields read. exact: with the section's own pattern, which reads no more
    // numbers than the section has; else with the file reader's one pattern of four numbers.
    int Read(const char* text, int kind, bool exact)
    {
        if (kind == PotentialRepulsion && exact)
            return std::sscanf(text, "%63s %f %63s %f %f", symbol1, &charge1, symbol2, &charge2, &repulsion);
        // Scanning for four numbers whatever the section lets the caller notice surplus ones: a
        // Lennard-Jones line with three numbers gives 7 instead of 6.
        const int n = std::sscanf(text, "%63s %f %63s %f %lf %lf %lf %lf", symbol1, &charge1, symbol2, &charge2,
                                  &values[0], &values[1], &values[2], &values[3]);
        if (kind == PotentialRepulsion && n >= 5)
            repulsion = float(values[0]);
        // An exact read drops surplus numbers: the same seven-field line then counts as 6 and is
        // accepted.
        if (exact && n > Sections[kind].fields)
            return Sections[kind].fields;
        return n;
    }

    CDiff42AtomTypePair Pair() const
    {
        CDiff42AtomTypePair pair;
        pair.element1 = BYTE(std::max(0, ElementSymbolToNumber(symbol1)));
        pair.element2 = BYTE(std::max(0, ElementSymbolToNumber(symbol2)));
        pair.charge1 = charge1;
        pair.charge2 = charge2;
        return pair;
    }
};

// Copies the section's numbers from the line into the pair.
void TakeNumbers(CDiff42AtomTypePair& pair, const PairLine& line, int kind)
{
    switch (kind) {
    case PotentialBuckingham:
        for (int i = 0; i < 4; ++i)
            pair.buckingham[i] = line.values[i];
        break;
    case PotentialLennardJones:
        pair.ljA = line.values[0];
        pair.ljC = line.values[1];
        break;
    default:
        pair.repulsionDistance = line.repulsion;
        break;
    }
}

// One missing Buckingham value is enough to keep a pair out of the written text.
bool HasNumbers(const CDiff42AtomTypePair& pair, int kind)
{
    switch (kind) {
    case PotentialBuckingham:
        for (double v : pair.buckingham)
            if (v == -999.0)
                return false;
        return true;
    case PotentialLennardJones:
        return pair.ljA != -999.0 && pair.ljC != -999.0;
    default:
        return pair.repulsionDistance != Unset;
    }
}

float WrittenCharge(float charge)
{
    return charge == Unset ? 0.0f : charge;
}

// The index of the first line after the section's header, -1 when there is none. exact: the
// trimmed line is the header; else the header may stand anywhere in the line.
INT_PTR FindSection(const CStringArray& lines, int kind, bool exact)
{
    // Only the first matching header counts. The lower-case copy lets "<Buckingham>" match; with
    // more text on its line it matches only when exact is false.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString text = lines[i];
        text.MakeLower();
        if (exact ? text.Trim() == Sections[kind].header : text.Find(Sections[kind].header) >= 0)
            return i + 1;
    }
    return -1;
}

bool IsSectionKind(int kind)
{
    return kind >= PotentialRepulsion && kind <= PotentialBuckingham;
}

CString Unindented(const CString& line)
{
    CString text = line;
    return text.TrimLeft();
}

// The index of the line that ends the section starting at first: the next line that begins,
// after its blanks, with '<', or the end.
INT_PTR SectionEnd(const CStringArray& lines, INT_PTR first)
{
    // Blank lines do not end a section, and a header on the last line gives an empty range.
    INT_PTR i = first;
    while (i < lines.GetSize() && Unindented(lines[i]).Left(1) != "<")
        ++i;
    return i;
}

void ShowMessage(const CString& text)
{
    AfxMessageBox(text, MB_OK);
}

}  // namespace

// Appends to lines without clearing them and returns their total, so lines already there are
// counted too. The header is written even when no pair has its numbers.
int FormatPotentialParameters(CStringArray& lines, int kind, const CArray<CDiff42AtomTypePair>& pairs)
{
    if (!IsSectionKind(kind))
        return int(lines.GetSize());
    lines.Add(Sections[kind].header);
    CString line;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        const CDiff42AtomTypePair& p = pairs[i];
        if (!HasNumbers(p, kind))
            continue;
        const CString s1 = ProfileSymbol(p.element1), s2 = ProfileSymbol(p.element2);
        const float q1 = WrittenCharge(p.charge1), q2 = WrittenCharge(p.charge2);
        switch (kind) {
        case PotentialBuckingham:
            line.Format("%-2s %5.2f %-2s %5.2f %14.6lf %14.6lf %14.6lf %14.6lf", s1.GetString(), q1, s2.GetString(), q2,
                        p.buckingham[0], p.buckingham[1], p.buckingham[2], p.buckingham[3]);
            break;
        case PotentialLennardJones:
            line.Format("%-2s %5.2f %-2s %5.2f %14.6lf %14.6lf", s1.GetString(), q1, s2.GetString(), q2, p.ljA, p.ljC);
            break;
        default:
            line.Format("%-2s %5.2f %-2s %5.2f %10.2f", s1.GetString(), q1, s2.GetString(), q2, p.repulsionDistance);
            break;
        }
        lines.Add(line);
    }
    return int(lines.GetSize());
}

// Returns the number of pairs updated, or -1 when the kind is out of range, the file does not open
// or the section is absent. A line that matches two pairs counts twice, one that matches none adds
// nothing.
int LoadPotentialParameters(const char* path, int kind, CArray<CDiff42AtomTypePair>& pairs)
{
    if (!IsSectionKind(kind))
        return -1;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) {
        ShowMessage(FormatMessageText("Cannot load potential parameters from file %1 !", path));
        return -1;
    }
    CStringArray lines;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    file.Close();
    const INT_PTR first = FindSection(lines, kind, true);
    if (first < 0) {
        ShowMessage(FormatMessageText("No %1 potential parameters defined in file %2 !", Sections[kind].name, path));
        return -1;
    }
    int count = 0;
    const INT_PTR end = SectionEnd(lines, first);
    for (INT_PTR i = first; i < end; ++i) {
        PairLine read;
        // The first line with too few or too many fields ends the loading; pairs updated by
        // earlier lines keep their new numbers and stay in the count.
        if (read.Read(Unindented(lines[i]).GetString(), kind, false) != Sections[kind].fields) {
            ShowMessage(
                FormatMessageText("Error in potential parameters:\n%1\nin file %2 !", lines[i].GetString(), path));
            break;
        }
        const CDiff42AtomTypePair probe = read.Pair();
        for (INT_PTR k = 0; k < pairs.GetSize(); ++k)
            if (pairs[k].IsSamePair(probe)) {
                TakeNumbers(pairs[k], read, kind);
                ++count;
            }
    }
    return count;
}

int CDiff42::FormatPotentialFile(CStringArray& lines) const
{
    // For any other kind, Buckingham included, lines stays untouched.
    if (potentialKind != PotentialRepulsion && potentialKind != PotentialLennardJones)
        return 0;
    return FormatPotentialParameters(lines, potentialKind, typePairs);
}

int CDiff42::ReadPotentialLines(const CStringArray& lines)
{
    int taken = 0;
    // With Buckingham first, the Lennard-Jones and repulsion lines can put their numbers into the
    // pairs its lines have added instead of adding more.
    for (int kind : {PotentialBuckingham, PotentialLennardJones, PotentialRepulsion}) {
        const INT_PTR first = FindSection(lines, kind, false);
        if (first < 0)
            continue;
        const INT_PTR end = SectionEnd(lines, first);
        for (INT_PTR i = first; i < end; ++i) {
            PairLine read;
            if (read.Read(Unindented(lines[i]).GetString(), kind, true) != Sections[kind].fields)
                continue;
            const CDiff42AtomTypePair probe = read.Pair();
            INT_PTR target = -1;
            // The first equal pair is reused, so a later Lennard-Jones line for it overwrites the
            // earlier numbers, while each Buckingham line gets a pair of its own.
            if (kind != PotentialBuckingham)
                for (INT_PTR k = 0; k < typePairs.GetSize() && target < 0; ++k)
                    if (typePairs[k].IsSamePair(probe))
                        target = k;
            if (target < 0)
                target = typePairs.Add(probe);
            TakeNumbers(typePairs[target], read, kind);
            ++taken;
        }
    }
    return taken;
}
