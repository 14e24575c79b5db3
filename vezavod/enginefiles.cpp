/*
 * Reads two line-based text forms into the site and connection lists: a configuration with title,
 * space-group code and cell constants ahead of its lines, and a bare molecule. Both readers turn
 * 1-based site numbers into indices through Connection and test a site's numbers before storing
 * it. Connections may come before the sites they name, so DropConnectionsOutsideSites runs after
 * the last line. The molecule reader then names its sites with RelabelSitesByElement, which needs
 * the full list.
 */
#include "elementtable.h"
#include "removeentries.h"
#include "vezavoder.h"

#include "model/base/checkednumber.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// A connection between sites first and second (1-based) with its value.
tagCONN Connection(int first, int second, float value)
{
    // Numbers below 1 name no site; they are checked before they become indices.
    tagCONN conn = MakeConnEntry(first >= 1 ? first - 1 : -1, second >= 1 ? second - 1 : -1, value);
    conn.extra[1] = value == 1.0f ? 0x10 : 0;
    return conn;
}

// Coordinates and occupancies finite within what a structure holds.
bool WithinStructure(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(),
                       [](float v) { return IsWithin(v, -StructureValueLimit, StructureValueLimit); });
}

}  // namespace

// It must follow the last site added, or good connections to later sites would go too. The -1 that
// Connection gives for a number below 1 is caught here.
void CVezavoder::DropConnectionsOutsideSites()
{
    const LONG count = LONG(m_aParms.GetSize());
    RemoveEntries(m_aConns, [count](const tagCONN& conn) {
        return conn.first.parmIndex < 0 || conn.first.parmIndex >= count || conn.second.parmIndex < 0 ||
               conn.second.parmIndex >= count;
    });
}

int CVezavoder::ReadEngineConfiguration()
{
    m_fileIn.SeekToBegin();
    CString title, code, constants;
    if (!m_fileIn.ReadString(title) || !m_fileIn.ReadString(code) || !m_fileIn.ReadString(constants))
        return -22;
    m_strTitle = title.Trim();
    if (std::sscanf(code, "%d", &m_nSpaceGroupCode) != 1)
        return -22;
    float cell[7];
    const int constantCount = std::sscanf(constants, "%f %f %f %f %f %f %f", &cell[0], &cell[1], &cell[2], &cell[3],
                                          &cell[4], &cell[5], &cell[6]);
    // The seventh constant is optional, and cell[6] is set only when seven were read, so the count
    // is tested before it is looked at.
    if (constantCount < 6 || !WithinStructure({cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]}) ||
        (constantCount == 7 && !WithinStructure({cell[6]})))
        return -22;
    std::memcpy(m_cell, cell, 6 * sizeof(float));

    CString line;
    while (m_fileIn.ReadString(line)) {
        line.TrimLeft();
        if (line.IsEmpty())
            continue;
        if (std::isalpha(BYTE(line[0]))) {
            // As long as the line plus a terminator, so the unbounded %s below cannot overrun it.
            std::vector<char> name(size_t(line.GetLength()) + 1);
            tagPARM parm;
            InitParm(parm);
            int multiplicity = 0, flag = 0;
            char letter = '?';
            float occupancy = 1.0f;
            // Multiplicity and letter stand together, "4a" giving 4 and 'a'. Seven items are
            // required; occupancy and flag keep 1 and 0 when the line ends before them.
            const int items = std::sscanf(line, "%s %f %d%c %f %f %f %f %d", name.data(), &parm.charge, &multiplicity,
                                          &letter, &parm.x, &parm.y, &parm.z, &occupancy, &flag);
            const int element = LookupElementSymbol(name.data());
            if (items < 7 || element < 0 || !IsWithin(parm.charge, -ChargeLimit, ChargeLimit) ||
                !WithinStructure({parm.x, parm.y, parm.z, occupancy}) || flag < 0 || flag > 15)
                return -22;
            parm.element = BYTE(element);
            std::strncpy(parm.label, name.data(), sizeof parm.label - 1);
            parm.multiplicity = BYTE(multiplicity >= 0 && multiplicity <= 255 ? multiplicity : 0);
            parm.wyckoff = letter;
            parm.occupancy = occupancy;
            // The flag fills the upper four bits: 3 becomes 48, and the largest, 15, becomes 240,
            // which still fits a byte.
            parm.flags = BYTE(flag != 0 ? flag * 16 : 0);
            if (constantCount == 7) {
                parm.displacementKind = 5;
                parm.isotropic = cell[6];
            }
            m_aParms.Add(parm);
        } else {
            int first, second, t[3];
            float value;
            char rest;
            // The last %c is there to fail: six items mean that only white space follows the
            // value, while "1 2 0 0 0 1.5 x" gives seven and is refused.
            if (std::sscanf(line, "%d %d %d %d %d %f %c", &first, &second, &t[0], &t[1], &t[2], &value, &rest) != 6)
                return -22;
            tagCONN conn = Connection(first, second, value);
            for (int i = 0; i < 3; ++i)
                conn.second.translation[i] = static_cast<signed char>(t[i]);
            m_aConns.Add(conn);
        }
    }
    DropConnectionsOutsideSites();
    return 1;
}

int CVezavoder::ReadEngineMolecule()
{
    m_fileIn.SeekToBegin();
    CString line;
    while (m_fileIn.ReadString(line)) {
        line.TrimLeft();
        const int comment = line.Find('#');
        if (comment >= 0)
            line = line.Left(comment);
        if (line.IsEmpty())
            continue;
        std::vector<char> name(size_t(line.GetLength()) + 1);
        tagPARM parm;
        InitParm(parm);
        float x, y, z, charge;
        // A line of three numbers gives three items here, as %s takes a number too, and falls
        // through to the connection scan.
        if (std::sscanf(line, "%s %f %f %f %f", name.data(), &charge, &x, &y, &z) == 5) {
            const int element = LookupElementSymbol(name.data());
            if (element < 0 || !IsWithin(charge, -ChargeLimit, ChargeLimit) || !WithinStructure({x, y, z}))
                return -22;
            parm.element = BYTE(element);
            parm.charge = charge;
            parm.x = x;
            parm.y = y;
            parm.z = z;
            m_aParms.Add(parm);
            continue;
        }
        int first, second;
        float value;
        // A line of neither form is passed over, whereas ReadEngineConfiguration gives up with
        // -22.
        if (std::sscanf(line, "%d %d %f", &first, &second, &value) == 3)
            m_aConns.Add(Connection(first, second, value));
    }
    DropConnectionsOutsideSites();
    RelabelSitesByElement();
    return 1;
}

// Numbers the sites of each element from 1 in list order: C, O, C become C1, O1, C2. An empty
// label marks a site as not yet numbered, so the labels are cleared in a pass of their own; the
// first site of an element then names its whole group.
void CVezavoder::RelabelSitesByElement()
{
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i)
        std::memset(m_aParms[i].label, 0, sizeof m_aParms[i].label);
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i) {
        if (m_aParms[i].label[0])
            continue;
        char symbol[3];
        ElementSymbolOf(symbol, m_aParms[i].element);
        int number = 1;
        for (INT_PTR j = i; j < m_aParms.GetSize(); ++j) {
            if (m_aParms[j].element != m_aParms[i].element || m_aParms[j].label[0])
                continue;
            CString label;
            label.Format("%s%d", symbol, number++);
            std::strncpy(m_aParms[j].label, label, sizeof m_aParms[j].label - 1);
        }
    }
}
