#include "convert.h"
#include "elementtable.h"
#include "vezavoder.h"

#include "model/base/cell.h"
#include "model/base/checkednumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

}  // namespace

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
        const size_t nameLength = std::strcspn(text, " \t+-");
        const std::string name(text, nameLength);
        const char* at = text + nameLength;
        float* coordinates[3] = {&parm.x, &parm.y, &parm.z};
        for (float* coordinate : coordinates) {
            char* end = nullptr;
            const double value = std::strtod(at, &end);
            if (end == at || !std::isfinite(value) || std::fabs(value) > 1e30)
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
