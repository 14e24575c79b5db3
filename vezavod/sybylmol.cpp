/*
 * Fills the converter's sites and connections from two Sybyl text formats, each read from the
 * start of m_fileIn. ReadSybylMol expects a fixed sequence: a header with the atom count, the
 * atoms, a bond count, the bonds. ReadMol2 instead acts on each record heading as it comes, so a
 * MOLECULE record has to precede the ATOM and BOND records that use its counts. Both return 1 when
 * done and -22 at a line that does not parse, and entries added before such a line stay in the
 * arrays.
 */
#include "elementtable.h"
#include "numerictext.h"
#include "vezavoder.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Element and charge of a Sybyl MOL atom type code; codes not listed are element 0 without charge.
struct SybylType {
    int code;
    BYTE element;
    float charge;
};
constexpr SybylType SybylTypes[] = {
    {1, 6, 0},   {2, 6, 0},   {3, 6, 0},   {4, 6, 0},   {33, 6, 1}, {5, 7, 0},   {6, 7, 0},     {7, 7, 0},
    {11, 7, 0},  {19, 7, 0},  {28, 7, 0},  {31, 7, 1},  {8, 8, 0},  {9, 8, 0},   {32, 8, 0.5f}, {10, 16, 0},
    {18, 16, 0}, {29, 16, 0}, {30, 16, 0}, {12, 15, 0}, {13, 1, 0}, {14, 35, 0}, {15, 17, 0},   {16, 9, 0},
    {17, 53, 0}, {21, 11, 0}, {22, 19, 0}, {23, 20, 0}, {24, 3, 0}, {25, 13, 0}, {27, 14, 0},
};

// An unlisted code does not stop the reading: the atom is kept as element 0.
SybylType TypeOfCode(int code)
{
    for (const SybylType& type : SybylTypes)
        if (type.code == code)
            return type;
    return {code, 0, 0};
}

// A Sybyl MOL line that names a count and the word MOL: the count, or false.
bool ReadMolCount(const CString& line, int& count)
{
    // The %s has no width, so its buffer is made from the line that is scanned.
    std::vector<char> word = WordBuffer(line);
    return std::sscanf(line, "%d %s", &count, word.data()) == 2 && strcasecmp(word.data(), "MOL") == 0;
}

// Types 0 to 3 are their own value, 4 and 5 both give 1.5, and any other number, negative ones
// included, gives Unset.
float MolBondValue(int type)
{
    if (type >= 0 && type <= 3)
        return float(type);
    return type == 4 || type == 5 ? 1.5f : Unset;
}

float Mol2BondValue(const char* type)
{
    // The whole word is compared, so "2" gives 2 while "21" falls through to Unset.
    if (std::strcmp(type, "1") == 0 || std::strcmp(type, "2") == 0 || std::strcmp(type, "3") == 0)
        return float(type[0] - '0');
    return strcasecmp(type, "am") == 0 || strcasecmp(type, "ar") == 0 ? 1.5f : Unset;
}

}  // namespace

int CVezavoder::ReadSybylMol()
{
    m_fileIn.SeekToBegin();
    CString line;
    if (!m_fileIn.ReadString(line))
        return -22;
    int atoms = 0, ignored = 0;
    std::vector<char> word = WordBuffer(line), title = WordBuffer(line);
    // All four fields must convert: "12 MOL quartz 0" passes, but a title of two words fails
    // because %d then meets the second word.
    if (std::sscanf(line, "%d %s %s %d", &atoms, word.data(), title.data(), &ignored) != 4 ||
        strcasecmp(word.data(), "MOL") != 0)
        return -22;
    m_strTitle = title.data();
    m_strTitle.Trim();

    for (int i = 0; i < atoms; ++i) {
        if (!m_fileIn.ReadString(line))
            return -22;
        tagPARM parm;
        InitParm(parm);
        int number = 0, code = 0;
        std::vector<char> name = WordBuffer(line);
        // Five conversions are enough because the atom name may be absent; the coordinates may
        // not.
        if (std::sscanf(line, "%d %d %f %f %f%s", &number, &code, &parm.x, &parm.y, &parm.z, name.data()) < 5)
            return -22;
        const SybylType type = TypeOfCode(code);
        parm.element = type.element;
        parm.charge = type.charge;
        std::strncpy(parm.label, name.data(), sizeof parm.label - 1);
        m_aParms.Add(parm);
    }

    int bonds = 0;
    // A text that ends after its atoms is accepted as sites without connections.
    if (!m_fileIn.ReadString(line))
        return 1;
    if (!ReadMolCount(line, bonds))
        return -22;
    for (int i = 0; i < bonds; ++i) {
        int number = 0, first = 0, second = 0, type = 0;
        if (!m_fileIn.ReadString(line) || std::sscanf(line, "%d %d %d %d", &number, &first, &second, &type) != 4)
            return -22;
        // The file counts atoms from 1 and the sites from 0. Numbers beyond the atoms are not
        // refused here but left to DropConnectionsOutsideSites after the loop.
        tagCONN conn = MakeConnEntry(first - 1, second - 1, MolBondValue(type));
        const LONG code = type;
        // Types 4 and 5 share the value 1.5, so the type number is kept beside it to tell them
        // apart.
        std::memcpy(conn.extra, &code, sizeof conn.extra);
        m_aConns.Add(conn);
    }
    DropConnectionsOutsideSites();
    return 1;
}

namespace {

// The lines of a MOL2 file without comments and empty lines, each trimmed.
bool NextMol2Line(CStdioFile& file, CString& line)
{
    // Trimming comes before the tests, so a line of blanks and an indented comment are skipped
    // too.
    while (file.ReadString(line)) {
        line.Trim();
        if (!line.IsEmpty() && line[0] != '#')
            return true;
    }
    return false;
}

bool IsRecord(const CString& line, const char* record)
{
    return strncasecmp(line, record, std::strlen(record)) == 0;
}

}  // namespace

int CVezavoder::ReadMol2()
{
    m_fileIn.SeekToBegin();
    int atoms = 0, bonds = 0;
    LONG moleculeStart = 0;  // the atoms of the molecules before this one
    bool hasCell = false;
    CString line;
    while (NextMol2Line(m_fileIn, line)) {
        if (IsRecord(line, "@<TRIPOS>MOLECULE")) {
            // The title is read directly, not through NextMol2Line: an empty title or one that
            // begins with # would be skipped there and the counts line taken for it.
            m_fileIn.ReadString(m_strTitle);
            m_strTitle.Trim();
            if (NextMol2Line(m_fileIn, line))
                std::sscanf(line, "%d %d", &atoms, &bonds);
            moleculeStart = LONG(m_aParms.GetSize());
        } else if (IsRecord(line, "@<TRIPOS>ATOM")) {
            for (int i = 0; i < atoms; ++i) {
                if (!NextMol2Line(m_fileIn, line))
                    return -22;
                tagPARM parm;
                InitParm(parm);
                int number = 0;
                std::vector<char> name = WordBuffer(line), type = WordBuffer(line);
                if (std::sscanf(line, "%d %s %f %f %f %s", &number, name.data(), &parm.x, &parm.y, &parm.z,
                                type.data()) != 6)
                    return -22;
                parm.element = BYTE(LookupElementSymbol(type.data()));
                parm.charge = 0;
                std::strncpy(parm.label, name.data(), sizeof parm.label - 1);
                m_aParms.Add(parm);
            }
        } else if (IsRecord(line, "@<TRIPOS>BOND")) {
            // Counts the atoms added since the heading, so bonds that come before their atoms find
            // 0 here and are all left out.
            const LONG moleculeAtoms = LONG(m_aParms.GetSize()) - moleculeStart;
            for (int i = 0; i < bonds; ++i) {
                int number = 0, first = 0, second = 0;
                if (!NextMol2Line(m_fileIn, line))
                    return -22;
                std::vector<char> type = WordBuffer(line);
                if (std::sscanf(line, "%d %d %d %s", &number, &first, &second, type.data()) != 4)
                    return -22;
                // Bond numbers start again at 1 in each molecule. With 3 sites already read, a
                // bond 1 2 joins sites 3 and 4.
                if (first >= 1 && first <= moleculeAtoms && second >= 1 && second <= moleculeAtoms)
                    m_aConns.Add(MakeConnEntry(moleculeStart + first - 1, moleculeStart + second - 1,
                                               Mol2BondValue(type.data())));
            }
        } else if (IsRecord(line, "@<TRIPOS>CRYSIN")) {
            // Read into a local array first, so a line that fails leaves m_cell as it was.
            float cell[6];
            int number = 0, setting = 0;
            if (!NextMol2Line(m_fileIn, line) ||
                std::sscanf(line, "%f %f %f %f %f %f %d %d", &cell[0], &cell[1], &cell[2], &cell[3], &cell[4], &cell[5],
                            &number, &setting) != 8)
                return -22;
            std::memcpy(m_cell, cell, sizeof cell);
            m_nSpaceGroupNumber = number;
            hasCell = true;
        }
    }
    // Done after the last record because the cell may follow the atoms in the file.
    if (hasCell)
        MakeSitesFractional();
    return 1;
}
