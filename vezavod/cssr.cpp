/*
 * Reads one structure from a text file of fixed layout into the CVezavoder members: cell, space
 * group, title, sites and connections. Lines are taken strictly in order, since none carries a tag
 * to find it by. Orthogonal sites are made fractional and stray connections dropped at the end,
 * once the whole list is there.
 */
#include "elementtable.h"
#include "numerictext.h"
#include "vezavoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Three numbers from a column of the line on; all three -999 unless three read.
void ReadTriple(const CString& line, int column, float* values)
{
    float read[3];
    const bool found = line.GetLength() > column &&
                       std::sscanf(line.GetString() + column, "%f %f %f", &read[0], &read[1], &read[2]) == 3;
    for (int i = 0; i < 3; ++i)
        values[i] = found ? read[i] : Unset;
}

}  // namespace

int CVezavoder::ReadCssr()
{
    m_fileIn.SeekToBegin();
    CString line;
    m_fileIn.ReadString(line);
    ReadTriple(line, 38, m_cell);
    m_fileIn.ReadString(line);
    ReadTriple(line, 21, m_cell + 3);
    const int equals = line.Find('=');
    if (equals >= 0) {
        // For "= 14 P 21/c" the number ends at the blank, giving 14, and the symbol starts five
        // characters after the sign, at the P.
        m_nSpaceGroupNumber = std::atoi(line.GetString() + equals + 1);
        m_strHmSymbol = line.Mid(equals + 5, 11);
    } else {
        m_nSpaceGroupNumber = 0;
    }

    if (!m_fileIn.ReadString(line))
        return -22;
    char count[5];
    int kind = 0;
    // Many files end the line after the coordinate kind: the title is optional.
    char title[61] = "";
    // The count takes at most four characters, so it stays apart from a kind that follows without
    // a blank: "  121" reads as 12 and 1.
    if (std::sscanf(line, "%4[ 0-9] %d %60[^\r\n]", count, &kind, title) < 2)
        return -22;
    m_strTitle = title;
    m_strTitle.Trim();
    const bool orthogonal = kind == 1 && m_cell[0] > 0;

    if (m_fileIn.ReadString(line))
        m_strPublComment = line.Trim();

    const int atoms = std::atoi(count);
    for (int i = 0; i < atoms; ++i) {
        if (!m_fileIn.ReadString(line))
            return -22;
        tagPARM parm;
        InitParm(parm);
        int serial = 0, links[8];
        float charge;
        std::vector<char> name = WordBuffer(line);
        if (std::sscanf(line, "%d %s %f %f %f %d %d %d %d %d %d %d %d %f", &serial, name.data(), &parm.x, &parm.y,
                        &parm.z, &links[0], &links[1], &links[2], &links[3], &links[4], &links[5], &links[6], &links[7],
                        &charge) != 14)
            return -22;
        std::strncpy(parm.label, name.data(), sizeof parm.label - 1);
        parm.element = BYTE(LookupElementSymbol(name.data()));
        parm.charge = 0;
        m_aParms.Add(parm);
        for (const int link : links) {
            if (link == 0)
                break;
            // A bond named at both ends is stored once, from the lower index: link 3 at site 0 is
            // kept, link 1 at site 2 is passed over.
            if (link - 1 >= i)
                m_aConns.Add(MakeConnEntry(i, link - 1, Unset));
        }
    }
    if (orthogonal)
        MakeSitesFractional();
    DropConnectionsOutsideSites();
    return 1;
}
