/*
 * Reads one entry of a text made of '#' record lines into the converter object. Each line is
 * matched to a record by its first word, and its value is stored whole or searched for keys such
 * as "a=". Atom and Tfac records open blocks whose lines run to the next '#'; displacement lines
 * find their site by label, so the atoms must come first. Recognised records without a member of
 * their own are kept as comment text, and the common name is put together once the records are
 * read.
 */
#include "elementtable.h"
#include "numerictext.h"
#include "textfields.h"
#include "vezavoder.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The values are positions in RecordNames, and RecordOf casts one to the other, so both lists must
// keep the same order and length.
enum CrystmetRecord {
    Formula,
    Type,
    Name,
    Stability,
    Author,
    Journal,
    Remark,
    Local,
    Sdata,
    Crmrk,
    Cell,
    Density,
    Origin,
    Atom,
    Tfac,
    Bond,
    Error,
    Disorder,
    Analysis,
    Solute,
    End,
};

constexpr std::array<std::string_view, 21> RecordNames = {
    "Formul",  "Type",   "Name", "Stability", "Author", "Jrnl",  "Remark", "Local", "Sdata",  "Crmrk", "Cell",
    "Density", "Origin", "Atom", "Tfac",      "Bond",   "Error", "Disord", "Anal",  "Solute", "End"};

// The record a line names from its second character on; -1 for none.
int RecordOf(std::string_view line)
{
    // A line needs a character after the first one; substr(1) on an empty line would throw.
    if (line.size() < 2)
        return -1;
    // The names are prefixes compared without regard to case, so "#Formula" matches "Formul". The
    // first match decides, so a name that begins with another must stand before it.
    for (size_t k = 0; k < RecordNames.size(); ++k)
        if (BeginsNoCase(line.substr(1), RecordNames[k]))
            return int(k);
    return -1;
}

// The value of a record line: the text after its first word, without the blanks around it.
std::string_view ExtractRecordValue(std::string_view line)
{
    const std::string_view rest = TrimLeftView(line);
    // A line of one word has no blank to find; the minimum turns npos into the length, and the
    // value is empty.
    return TrimView(rest.substr(std::min(rest.find_first_of(" \t"), rest.size())));
}

// What follows a key such as "a=" that stands at the start of the text or after a blank (so
// "a=" is never the end of "alpha="); empty when the key is not there or nothing follows it.
std::string_view KeyValue(std::string_view text, std::string_view key)
{
    // In "alpha=90 a=5.4" the first "a=" follows an 'h' and is passed over; the second follows a
    // blank and gives "5.4". The result runs to the end of the line, which is why KeyWord cuts it.
    for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        if (at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t')
            continue;
        const std::string_view value = text.substr(at + key.size());
        return value.empty() || value[0] == ' ' || value[0] == '\t' ? std::string_view() : value;
    }
    return {};
}

// The value of a key up to the next blank.
std::string_view KeyWord(std::string_view text, std::string_view key)
{
    const std::string_view value = KeyValue(text, key);
    return value.substr(0, std::min(value.find_first_of(" \t"), value.size()));
}

// The number is changed only when one is read, so callers test the result before storing it.
// KeyInteger keeps the same rule.
bool KeyNumber(std::string_view text, std::string_view key, float& number)
{
    const std::string value(KeyWord(text, key));
    char* end;
    const float read = std::strtof(value.c_str(), &end);
    if (end == value.c_str())
        return false;
    number = read;
    return true;
}

bool KeyInteger(std::string_view text, std::string_view key, int& number)
{
    const std::string value(KeyWord(text, key));
    char* end;
    const long read = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str())
        return false;
    number = int(read);
    return true;
}

// Takes the indices of angles that are 90 degrees by symmetry; their s.u. six places on become 0,
// as a fixed value has none.
void SetAngles(float* cell, std::initializer_list<int> angles)
{
    for (const int k : angles) {
        cell[k] = 90;
        cell[6 + k] = 0;
    }
}

// Edge to takes edge from with its s.u.
void SetEqual(float* cell, int to, int from)
{
    cell[to] = cell[from];
    cell[6 + to] = cell[6 + from];
}

// The cell constants that the crystal system fixes.
void FillCell(float* cell, char system)
{
    switch (system) {
    case 'm':
        // The angle that is given is the unique one and the other two become 90: with only beta on
        // the line, alpha and gamma are set. With neither alpha nor beta, gamma is left as the
        // unique one.
        if (cell[3] != Unset)
            SetAngles(cell, {4, 5});
        else if (cell[4] != Unset)
            SetAngles(cell, {3, 5});
        else
            SetAngles(cell, {3, 4});
        break;
    case 'o':
    case 't':
    case 'c':
        SetAngles(cell, {3, 4, 5});
        // Tetragonal and cubic cells need only a: b is copied from it for both, c for cubic alone.
        if (system != 'o')
            SetEqual(cell, 1, 0);
        if (system == 'c')
            SetEqual(cell, 2, 0);
        break;
    case 'h':
        // The angle of 120 tells which two edges are equal: gamma makes b equal a, beta makes c
        // equal a.
        if (cell[5] == 120) {
            SetAngles(cell, {3, 4});
            SetEqual(cell, 1, 0);
        } else if (cell[4] == 120) {
            SetAngles(cell, {3, 5});
            SetEqual(cell, 2, 0);
        } else {
            SetAngles(cell, {4, 5});
            // The 120-degree plane is b-c: the edge that is given fills the other.
            if (cell[1] != Unset)
                SetEqual(cell, 2, 1);
            else
                SetEqual(cell, 1, 2);
        }
        // SetAngles cleared the s.u. of the two right angles only; the 120 degrees are fixed by
        // the system too.
        cell[9] = cell[10] = cell[11] = 0;
        break;
    default:
        break;
    }
}

void ReadAtomLine(CVezavoder& v, std::string_view line)
{
    const std::string text(line);
    std::vector<char> label = ScanBuffer(line), wyckoff = ScanBuffer(line), x = ScanBuffer(line), y = ScanBuffer(line),
                      z = ScanBuffer(line);
    float occupancy = Unset;
    // The skipped third word does not count, so read is 1 for the label, 2 with the Wyckoff word
    // and 3 to 5 with the coordinates. These are scanned as words because %f would stop at the
    // slash of "1/4".
    const int read = std::sscanf(text.c_str(), "%s %s %*s %s %s %s %f", label.data(), wyckoff.data(), x.data(),
                                 y.data(), z.data(), &occupancy);
    if (read < 1)
        return;
    tagPARM parm;
    InitParm(parm);
    CopyField(parm.label, sizeof parm.label, label.data());
    parm.element = BYTE(LookupElementSymbol(parm.label));
    if (read >= 2) {
        for (char& c : wyckoff)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The word joins multiplicity and letter: "8c" gives 8 and 'c'. A word that was scanned
        // has at least one character, so its last one exists.
        parm.multiplicity = BYTE(std::clamp(std::atoi(wyckoff.data()), 0, 255));
        parm.wyckoff = wyckoff[std::strlen(wyckoff.data()) - 1];
    }
    ParseFractionOrNumber(x.data(), &parm.x);
    ParseFractionOrNumber(y.data(), &parm.y);
    ParseFractionOrNumber(z.data(), &parm.z);
    parm.occupancy = occupancy;
    v.m_aParms.Add(parm);
}

// The displacement kind of a Tfac kind token, in capitals only; 0 for none.
int DisplacementKindOf(std::string_view kind)
{
    // The order matters: "BE" has to be tested before "B", which would claim it as well. Results
    // of 4 and above are the isotropic kinds, which ReadTfacLine relies on.
    if (kind.starts_with("IB"))
        return 5;
    if (kind.starts_with("IU"))
        return 4;
    if (kind.starts_with("BE") || kind.starts_with("2BE"))
        return 3;
    if (kind.starts_with("B") || kind.starts_with("2B"))
        return 2;
    if (kind.starts_with("U") || kind.starts_with("2U"))
        return 1;
    return 0;
}

void ReadTfacLine(CVezavoder& v, std::string_view line)
{
    const std::string text(line);
    std::vector<char> label = ScanBuffer(line), kind = ScanBuffer(line);
    float values[6] = {Unset, Unset, Unset, Unset, Unset, Unset};
    // Label and kind are required; values the line does not give stay Unset.
    if (std::sscanf(text.c_str(), "%s %s %f %f %f %f %f %f", label.data(), kind.data(), &values[0], &values[1],
                    &values[2], &values[3], &values[4], &values[5]) < 2)
        return;
    // Sites keep the first 7 characters of their labels.
    char key[8];
    CopyField(key, sizeof key, label.data());
    INT_PTR site = -1;
    for (INT_PTR k = 0; k < v.m_aParms.GetSize() && site < 0; ++k)
        if (std::strcmp(v.m_aParms[k].label, key) == 0)
            site = k;
    const int displacement = DisplacementKindOf(kind.data());
    // A line for no known site or of no known kind is dropped before anything in the site changes.
    if (site < 0 || displacement == 0)
        return;
    tagPARM& parm = v.m_aParms[site];
    parm.displacementKind = BYTE(displacement);
    // An isotropic kind needs one number, kept in the site itself; the others add a record of six
    // values that points to the site by index.
    if (displacement >= 4) {
        parm.isotropic = values[0];
        return;
    }
    tagTHERM therm;
    therm.parm = LONG(site);
    for (int k = 0; k < 6; ++k) {
        therm.values[k] = values[k];
        therm.esds[k] = Unset;
    }
    v.m_aTherms.Add(therm);
}

void ReadJournalLine(CVezavoder& v, std::string_view line)
{
    CopyField(v.m_szCoden, JournalFieldSize, KeyWord(line, "c="));
    CopyField(v.m_szYear, JournalFieldSize, KeyValue(line, "y=").substr(0, 4));
    CopyField(v.m_szVolume, JournalFieldSize, KeyWord(line, "v="));
    const std::string_view pages = KeyWord(line, "pg=");
    // "pg=123-130" gives first page 123 and last page 130.
    const size_t dash = pages.find('-');
    CopyField(v.m_szFirstPage, JournalFieldSize, dash == std::string_view::npos ? "" : pages.substr(0, dash));
    CopyField(v.m_szLastPage, JournalFieldSize,
              TrimRightView(dash == std::string_view::npos ? pages : pages.substr(dash + 1)));
}

void ReadCellLine(CVezavoder& v, std::string_view line)
{
    const char* keys[6] = {"a=", "b=", "c=", "alpha=", "beta=", "gamma="};
    for (int k = 0; k < 6; ++k) {
        const std::string value(KeyValue(line, keys[k]));
        ParseValueSu(value.c_str(), &v.m_cell[k], &v.m_cell[6 + k]);
    }
    int number;
    if (KeyInteger(line, "spno=", number))
        v.m_nSpaceGroupNumber = number;
    const std::string_view symbol = KeyWord(line, "spgr=");
    if (!symbol.empty())
        v.m_strHmSymbol = symbol;
    if (KeyInteger(line, "z=", number))
        v.m_crystalData.Z = number;
    const std::string_view system = KeyValue(line, "sys=");
    // This has to follow the parsing of the constants, since FillCell looks at which of them are
    // given and copies edges from them.
    if (!system.empty())
        FillCell(v.m_cell, char(std::tolower(static_cast<unsigned char>(system[0]))));
}

}  // namespace

// Returns 1 for an entry read and -1 for an index outside the offsets.
int CVezavoder::ReadCrystmet(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return -1;
    // The lines are views into this string, which therefore has to live as long as they are used.
    const std::string text = EntryText(index);
    const std::vector<std::string_view> lines = SplitLines(text);
    if (!lines.empty())
        CopyField(m_szRefCode, sizeof m_szRefCode, Columns(TrimRightView(lines[0]), 1, 15));
    m_nDatabase = 2;
    // Reads lines until one starts with '#' and leaves i on that line, so that the main loop takes
    // it as the next record.
    const auto block = [&lines](size_t& i, auto read) {
        for (; i < lines.size() && !lines[i].starts_with("#"); ++i)
            read(lines[i]);
    };
    bool ended = false;
    for (size_t i = 1; i < lines.size() && !ended;) {
        // Moving on before the switch lets a block start at the line after its record.
        const std::string_view line = lines[i++];
        const std::string_view value = ExtractRecordValue(line);
        float number;
        switch (RecordOf(line)) {
        case Formula:
            m_strFormulaStructural = value;
            break;
        case Type: {
            const std::string_view pearson = KeyValue(value, "sc=");
            if (pearson.empty()) {
                m_strStructureType = value;
            } else {
                m_strPearsonSymbol = TrimRightView(pearson);
                // KeyValue returned a part of value, so the distance between the two is the
                // position of the symbol, and 3 less is where "sc=" starts: "NaCl sc=cF8" gives 8
                // - 3 = 5, and "NaCl " is trimmed to the type.
                m_strStructureType = TrimRightView(value.substr(0, size_t(pearson.data() - value.data()) - 3));
            }
            break;
        }
        case Name:
            m_strMineralName = value;
            break;
        case Author:
            m_strAuthors = value;
            break;
        case Journal:
            ReadJournalLine(*this, line);
            break;
        case Local:
            m_strCompoundSource = value;
            break;
        case Sdata:
            if (KeyNumber(line, "rfac=", number))
                m_crystalData.rAll = number;
            // The whole line is kept as well, since only its rfac number has a member.
            m_strPublComment += CString(line) + "\n";
            break;
        case Cell:
            ReadCellLine(*this, line);
            break;
        case Density:
            if (KeyNumber(line, "dm=", number))
                m_crystalData.measuredDensity = number;
            if (KeyNumber(line, "dx=", number))
                m_crystalData.density = number;
            break;
        case Atom:
            block(i, [this](std::string_view atom) { ReadAtomLine(*this, atom); });
            break;
        case Tfac:
            block(i, [this](std::string_view tfac) { ReadTfacLine(*this, tfac); });
            break;
        case End:
            ended = true;
            break;
        case -1:
            break;
        default:
            m_strPublComment += CString(line) + "\n";
            break;
        }
    }
    // The parts come from different records, so this waits for the end of the loop; rock salt
    // would give "NaCl,NaCl,cF8,225".
    m_strNameCommon.Format("%s,%s,%s,%d", m_strFormulaStructural.GetString(), m_strStructureType.GetString(),
                           m_strPearsonSymbol.GetString(), m_nSpaceGroupNumber);
    return 1;
}
