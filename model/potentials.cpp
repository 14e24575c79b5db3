/*
 * Keeps the potential parameters of atom type pairs: reads them from sections of a text file,
 * loads and saves them as comma-separated profile entries, and looks them up by pair. File lines
 * and profile entries are parsed into a fresh CDiff42AtomTypePair and merged into AtomTypePairs,
 * where IsSamePair decides between updating and adding. A pair holds repulsion, Lennard-Jones and
 * Buckingham values, which CopyGroups can replace group by group. Reading a potential file empties
 * the pair list first, whereas loading the profile merges into it. Covalent parameters have their
 * own file section and go to CovalentParms.
 */
#include "potentials.h"

#include "model/base/elements.h"
#include "filehelpers.h"
#include "model/base/profilefields.h"
#include "model/base/profilevalues.h"
#include "resources.h"

#include "platform/ui/app.h"

#include <array>

namespace {

constexpr float Unset = -999.0f;
const char PotentialSection[] = "PotentialParameters";

// The values also index valueCounts in ParsePairLine, so the two must keep the same order.
// CopyGroups takes them as its kind, with -1 for all three groups.
enum Group { Repulsion = 0, LennardJones = 1, Buckingham = 2 };

// The element code of a symbol of the potential file: any text of up to three characters; an
// unknown symbol is kept as 255.
bool FileSymbol(const std::string& word, BYTE& element)
{
    if (word.size() > 3)
        return false;
    element = BYTE(ElementSymbolToNumber(word.c_str()));
    return true;
}

// Values are copied as they are, undefined ones included; the elements and charges of the target
// are left alone.
void CopyGroups(CDiff42AtomTypePair& to, const CDiff42AtomTypePair& from, int kind)
{
    if (kind == Repulsion || kind == -1)
        to.repulsionDistance = from.repulsionDistance;
    if (kind == LennardJones || kind == -1) {
        to.ljA = from.ljA;
        to.ljC = from.ljC;
    }
    if (kind == Buckingham || kind == -1)
        for (int i = 0; i < 4; ++i)
            to.buckingham[i] = from.buckingham[i];
}

// One data line of a parameter section: two atom types and the section's values.
bool ParsePairLine(const CString& line, int group, CDiff42AtomTypePair& pair)
{
    static constexpr std::array<size_t, 3> valueCounts = {1, 2, 4};
    const std::vector<std::string> words = SplitWords(line);
    const size_t values = valueCounts[size_t(group)];
    // Two symbols and two charges come before the values, so a line needs 5, 6 or 8 words
    // depending on the group. Further words are ignored.
    if (words.size() < 4 + values)
        return false;
    double numbers[4];
    if (!FileSymbol(words[0], pair.element1) || !ParseFloatField(words[1], pair.charge1) ||
        !FileSymbol(words[2], pair.element2) || !ParseFloatField(words[3], pair.charge2))
        return false;
    for (size_t i = 0; i < values; ++i)
        if (!ParseDoubleField(words[4 + i], numbers[i]))
            return false;
    // Only the section's own group is written; the others stay as the caller passed them. A line
    // that fails may already have set elements or charges, so the caller must drop the pair.
    if (group == Repulsion)
        pair.repulsionDistance = float(numbers[0]);
    else if (group == LennardJones) {
        pair.ljA = numbers[0];
        pair.ljC = numbers[1];
    } else {
        std::copy_n(numbers, 4, pair.buckingham);
    }
    return true;
}

// The index of the first line holding the header in any letter case, or -1.
int FindHeader(const CStringArray& lines, const char* header)
{
    // Only the line is lowered, so the header must be passed in lower case. It may stand anywhere
    // in the line.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString lower(lines[i]);
        if (lower.MakeLower().Find(header) >= 0)
            return int(i);
    }
    return -1;
}

// Takes the line by value because trimming changes it.
bool StartsSection(CString line)
{
    line.TrimLeft();
    return !line.IsEmpty() && line[0] == '<';
}

}  // namespace

CString FormatPotentialParameterValue(const CDiff42AtomTypePair& pair)
{
    CString text;
    // The order of the eleven fields must match ParsePotentialParameterValue, which reads them
    // back by position.
    text.Format("%s,%4.2f,%s,%4.2f,%5.3f", ProfileSymbol(pair.element1), pair.charge1, ProfileSymbol(pair.element2),
                pair.charge2, pair.repulsionDistance);
    for (double v :
         {pair.ljA, pair.ljC, pair.buckingham[0], pair.buckingham[1], pair.buckingham[2], pair.buckingham[3]})
        text.AppendFormat(",%8.6lf", v);
    return text;
}

BOOL ParsePotentialParameterValue(const char* text, CDiff42AtomTypePair& pair)
{
    const std::vector<std::string> fields = SplitFields(text, ',');
    // Five fields cover the types, charges and repulsion distance; up to six more follow. The
    // upper limit also keeps the index into parameters within its six places.
    if (fields.size() < 5 || fields.size() > 11)
        return FALSE;
    int element1, element2;
    float charge1, charge2, distance;
    double parameters[6];
    if (!ParseSymbolField(fields[0], element1) || !ParseFloatField(fields[1], charge1) ||
        !ParseSymbolField(fields[2], element2) || !ParseFloatField(fields[3], charge2) ||
        !ParseFloatField(fields[4], distance))
        return FALSE;
    for (size_t i = 5; i < fields.size(); ++i)
        if (!ParseDoubleField(fields[i], parameters[i - 5]))
            return FALSE;
    // The pair is written only after every field has parsed, so a failure leaves it untouched.
    // With fewer than eleven fields, the remaining values keep what the pair held.
    pair.element1 = BYTE(element1);
    pair.element2 = BYTE(element2);
    pair.charge1 = charge1;
    pair.charge2 = charge2;
    pair.repulsionDistance = distance;
    double* targets[6] = {&pair.ljA,           &pair.ljC,           &pair.buckingham[0],
                          &pair.buckingham[1], &pair.buckingham[2], &pair.buckingham[3]};
    for (size_t i = 5; i < fields.size(); ++i)
        *targets[i - 5] = parameters[i - 5];
    return TRUE;
}

int CResources::ReadPotentialFile(CStdioFile& file)
{
    AtomTypePairs.RemoveAll();
    CStringArray lines;
    ReadTextLines(lines, file);
    static const struct {
        const char* header;
        int group;
    } sections[] = {{"<buckingham>", Buckingham}, {"<lennard-jones>", LennardJones}, {"<repulsion>", Repulsion}};
    int taken = 0;
    // Sections are read in the order of the table, whatever their order in the file, and one that
    // is absent is passed over.
    for (const auto& section : sections) {
        const int header = FindHeader(lines, section.header);
        if (header < 0)
            continue;
        for (INT_PTR i = header + 1; i < lines.GetSize() && !StartsSection(lines[i]); ++i) {
            // A new pair for each line keeps values of an earlier line from carrying over. Lines
            // that do not parse, such as blank ones, are skipped without ending the section.
            CDiff42AtomTypePair pair;
            if (!ParsePairLine(lines[i], section.group, pair))
                continue;
            // Counts lines, not pairs: a pair listed in all three sections adds 3 to the result
            // but takes one entry.
            ++taken;
            INT_PTR found = 0;
            while (found < AtomTypePairs.GetSize() && !AtomTypePairs[found].IsSamePair(pair))
                ++found;
            // Copying just this section's group preserves what earlier sections gave the pair.
            // When a section repeats a pair, the later line wins.
            if (found < AtomTypePairs.GetSize())
                CopyGroups(AtomTypePairs[found], pair, section.group);
            else
                AtomTypePairs.Add(pair);
        }
    }
    return taken;
}

void CResources::ReadCovalentParameters(const char* potentialFile)
{
    CStdioFile file;
    // A file that cannot be opened, or one without the section, leaves CovalentParms as it was.
    if (!file.Open(potentialFile, CFile::modeRead | CFile::typeText | CFile::shareDenyWrite))
        return;
    CStringArray lines;
    ReadTextLines(lines, file);
    file.Close();
    const int header = FindHeader(lines, "<covalent>");
    if (header < 0)
        return;
    for (INT_PTR i = header + 1; i < lines.GetSize(); ++i) {
        CString line(lines[i]);
        line.TrimLeft();
        if (line.IsEmpty())
            continue;
        if (line[0] == '<')
            break;
        const std::vector<std::string> words = SplitWords(line);
        CDiff42CovalentParm parm;
        // These two only receive FileSymbol's result for its length check. A BYTE cannot hold -1,
        // so the codes to be stored are looked up again below.
        BYTE element1, element2;
        bool ok = words.size() >= 7 && FileSymbol(words[0], element1) && ParseFloatField(words[1], parm.charge1) &&
                  FileSymbol(words[2], element2) && ParseFloatField(words[3], parm.charge2);
        // Testing ok first means words 4 to 6 are read only once the line is known to have at
        // least seven.
        for (int k = 0; ok && k < 3; ++k)
            ok = ParseFloatField(words[size_t(4 + k)], parm.covalentValues[k]);
        if (!ok)
            continue;
        // The look-up's -1 for an unknown symbol stays -1 in the 16-bit fields.
        parm.element1 = SHORT(ElementSymbolToNumber(words[0].c_str()));
        parm.element2 = SHORT(ElementSymbolToNumber(words[2].c_str()));
        // Entries are appended without a search for an equal pair, unlike those of AtomTypePairs.
        CovalentParms.Add(parm);
    }
}

int CResources::SetPotentialParameters(const CDiff42AtomTypePair& pair, int kind)
{
    // Refuses a pair with an undefined charge or with no defined value in any group. One defined
    // value is enough, even if it lies outside the group named by kind.
    if (pair.charge1 == Unset || pair.charge2 == Unset)
        return -1;
    bool any = pair.repulsionDistance != Unset || pair.ljA != Unset || pair.ljC != Unset;
    for (double v : pair.buckingham)
        any = any || v != Unset;
    if (!any)
        return -1;
    for (INT_PTR i = 0; i < AtomTypePairs.GetSize(); ++i)
        if (AtomTypePairs[i].IsSamePair(pair)) {
            // An existing entry takes over only the group kind names, while a new pair is added
            // whole, whatever kind says.
            CopyGroups(AtomTypePairs[i], pair, kind);
            return int(i);
        }
    return int(AtomTypePairs.Add(pair));
}

int CResources::GetPotentialParameters(CDiff42AtomTypePair& pair) const
{
    for (INT_PTR i = 0; i < AtomTypePairs.GetSize(); ++i)
        if (AtomTypePairs[i].IsSamePair(pair))
            return pair.FillUndefinedFrom(AtomTypePairs[i]) ? 1 : 0;
    return 0;
}

void CResources::LoadPotentialParameters()
{
    CWinApp* app = AfxGetApp();
    const int count = GetProfileCount(PotentialSection, "PotParmCount", GetProfileValueCount(PotentialSection));
    for (int i = 0; i < count; ++i) {
        CString key;
        // Three digits with leading zeros, so entry 7 is "PotParm#007"; SavePotentialParameters
        // must build the same key.
        key.Format("PotParm#%3.3d", i);
        CDiff42AtomTypePair pair;
        // An entry that fails to parse or is refused is skipped and the loop goes on. The -1 lets
        // a stored pair replace all three groups of one already in the list.
        if (ParsePotentialParameterValue(app->GetProfileString(PotentialSection, key), pair))
            SetPotentialParameters(pair, -1);
    }
}

void CResources::SavePotentialParameters()
{
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(PotentialSection, "PotParmCount", int(AtomTypePairs.GetSize()));
    // Entries are numbered from 0 without gaps, following the list order, to agree with the count
    // written above.
    for (INT_PTR i = 0; i < AtomTypePairs.GetSize(); ++i) {
        CString key;
        key.Format("PotParm#%3.3d", int(i));
        app->WriteProfileString(PotentialSection, key, FormatPotentialParameterValue(AtomTypePairs[i]));
    }
}
