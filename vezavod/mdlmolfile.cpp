#include "elementtable.h"
#include "numerictext.h"
#include "vezavoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The value of an MDL bond type: single, double and triple as their order, aromatic 1.5.
float BondValue(int type)
{
    if (type >= 1 && type <= 3)
        return float(type);
    return type == 4 ? 1.5f : Unset;
}

// The numbers of the first two three-character fields of a line, as the counts line and the bond
// lines give them: the position after the fields, or -1 when either is missing.
int ReadFieldPair(const char* line, int& first, int& second)
{
    char a[4], b[4];
    int end = -1;
    if (std::sscanf(line, "%3[0-9 ]%3[0-9 ]%n", a, b, &end) != 2)
        return -1;
    first = std::atoi(a);
    second = std::atoi(b);
    return end;
}

}  // namespace

int CVezavoder::ReadMdl(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return -1;
    m_fileIn.Seek(m_aStructureOffsets[index], CFile::begin);
    CString line;
    m_fileIn.ReadString(line);
    m_strTitle = line.Trim();
    m_fileIn.ReadString(line);
    if (m_fileIn.ReadString(line) && !line.Trim().IsEmpty())
        m_strPublComment = line;

    int atoms = 0, bonds = 0;
    if (!m_fileIn.ReadString(line) || ReadFieldPair(line, atoms, bonds) < 0)
        return -22;
    for (int i = 0; i < atoms; ++i) {
        if (!m_fileIn.ReadString(line))
            return -22;
        tagPARM parm;
        InitParm(parm);
        std::vector<char> symbol = WordBuffer(line);
        int charge = 0, hydrogens = 0;
        if (std::sscanf(line, "%f %f %f %s %*d %d %*d %d", &parm.x, &parm.y, &parm.z, symbol.data(), &charge,
                        &hydrogens) != 6)
            return -22;
        parm.element = BYTE(LookupElementSymbol(symbol.data()));
        parm.charge = charge != 0 ? float(4 - charge) : 0.0f;
        if (hydrogens > 0)
            parm.hydrogens = static_cast<signed char>(hydrogens - 1);
        m_aParms.Add(parm);
    }
    for (int stored = 0; stored < bonds && m_fileIn.ReadString(line); ++stored) {
        int first = 0, second = 0, type = 0;
        const int end = ReadFieldPair(line, first, second);
        if (end < 0 || std::sscanf(line.GetString() + end, " %d", &type) != 1 || first < 1 || second < 1)
            break;
        m_aConns.Add(MakeConnEntry(first - 1, second - 1, BondValue(type)));
    }
    DropConnectionsOutsideSites();
    RelabelSitesByElement();
    return 1;
}
