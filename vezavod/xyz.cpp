#include "elementtable.h"
#include "vezavoder.h"

#include "model/base/cell.h"

#include <cstdio>
#include <cstring>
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

}  // namespace

int CVezavoder::ReadXyz()
{
    m_fileIn.SeekToBegin();
    CString line;
    if (!m_fileIn.ReadString(line) || !m_fileIn.ReadString(line))
        return -22;
    m_strTitle = line;
    m_strTitle.Trim();
    while (m_fileIn.ReadString(line)) {
        line.TrimLeft();
        if (line.IsEmpty())
            continue;
        tagPARM parm;
        InitParm(parm);
        std::vector<char> name(size_t(line.GetLength()) + 1);
        std::sscanf(line, "%s %f %f %f", name.data(), &parm.x, &parm.y, &parm.z);
        parm.element = ElementOfName(name.data());
        std::strncpy(parm.label, name.data(), sizeof parm.label - 1);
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
    // With a complete cell the coordinates are fractional: the format wants Cartesian Angstrom.
    CCell cell;
    cell.SetParameters(m_cell[0], m_cell[1], m_cell[2], m_cell[3], m_cell[4], m_cell[5]);
    const bool fractional = cell.IsComplete() && cell.ComputeMetrics();

    int placed = 0;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i)
        placed += HasPosition(m_aParms[i]) ? 1 : 0;
    CString text;
    text.Format("%d\n", placed);
    const CString code(m_szRefCode, int(strnlen(m_szRefCode, sizeof m_szRefCode)));
    text += code;
    if (!code.IsEmpty() && !m_strTitle.IsEmpty())
        text += "; " + m_strTitle.Left(72);
    text += "\n";
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        const tagPARM& parm = m_aParms[i];
        if (!HasPosition(parm))
            continue;
        float point[3] = {parm.x, parm.y, parm.z};
        if (fractional)
            cell.VezavodCoordinates(point, point, 1);
        char symbol[3];
        CString atom;
        atom.Format("%2s%9.5f%9.5f%9.5f\n", ElementSymbolOf(symbol, parm.element), point[0], point[1], point[2]);
        text += atom;
    }
    m_fileOut.WriteString(text);
    return 1;
}
