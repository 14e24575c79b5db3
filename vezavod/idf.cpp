/*
 * Reads one phase of a key-and-value text into the structure's members. Each line is searched for
 * a bracketed key, whose value stands either behind it on the same line or on the line after,
 * where it lists one entry per atom. The atom count sizes the site and displacement lists
 * together, so it has to come before the per-atom keys, which otherwise find no atoms to fill.
 * While reading, both lists share the atom's index; only at the end are the displacement records
 * that were never filled taken out.
 */
#include "elementtable.h"
#include "numerictext.h"
#include "textfields.h"
#include "vezavoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The same-line value of a key: the text after the line's first ']', trimmed, with the codes 164
// and 165 as line feed and carriage return.
std::string IdfKeyValue(std::string_view line)
{
    // Without a ']' the value is empty.
    const size_t bracket = line.find(']');
    std::string value(bracket == std::string_view::npos ? std::string_view() : TrimView(line.substr(bracket + 1)));
    for (char& c : value) {
        if (static_cast<unsigned char>(c) == 164)
            c = '\n';
        else if (static_cast<unsigned char>(c) == 165)
            c = '\r';
    }
    return value;
}

// The pieces of a value line: with a step below 1 its words between blanks and tabs, else its
// pieces of step characters, each trimmed. A line holding ']' is split from its first ']' on; a
// line of one character has no pieces.
std::vector<std::string> SplitIdfLine(std::string_view line, int step)
{
    std::vector<std::string> pieces;
    if (line.size() <= 1)
        return pieces;
    // The ']' itself stays in the line and becomes part of the first piece.
    const size_t bracket = line.find(']');
    if (bracket != std::string_view::npos)
        line.remove_prefix(bracket);
    if (step < 1) {
        for (size_t at = line.find_first_not_of(" \t"); at != std::string_view::npos;) {
            const size_t end = std::min(line.find_first_of(" \t", at), line.size());
            pieces.emplace_back(line.substr(at, end - at));
            at = line.find_first_not_of(" \t", end);
        }
    } else {
        // Blank columns give empty pieces instead of vanishing, so piece k still belongs to atom
        // k. A shorter rest at the end of the line is a piece as well.
        for (size_t at = 0; at < line.size(); at += size_t(step))
            pieces.emplace_back(TrimView(line.substr(at, size_t(step))));
    }
    return pieces;
}

// Text that is no number gives 0, which the [B], [F] and [B11] lists take as not given.
float Number(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

// An Unset first value marks the record as empty; the final clean-up in ReadXpertIdf goes by it.
void InitDisplacementRecord(tagTHERM& therm)
{
    therm.parm = -1;
    std::fill(std::begin(therm.values), std::end(therm.values), Unset);
    std::fill(std::begin(therm.esds), std::end(therm.esds), Unset);
}

// The date of a text such as 2003-07-15, 15.07.2003 or 07/15/03: 1 with a plausible date
// (day 1..31, month 1..12, a year), else 0 with the date left as it was.
int ParseDateText(const char* text, VezavodDate* date)
{
    int numbers[3];
    int count = 0;
    char separator = 0;
    const char* p = text;
    // Collects up to three numbers, stopping at the first one not followed by a separator. The
    // first separator is kept because it decides the order of ambiguous dates.
    while (count < 3) {
        char* end;
        const long n = std::strtol(p, &end, 10);
        if (end == p)
            break;
        // The clamp keeps the value within int; a negative number becomes 0.
        numbers[count++] = int(std::clamp(n, 0L, 99999L));
        if (*end != '.' && *end != '-' && *end != '/')
            break;
        if (!separator)
            separator = *end;
        p = end + 1;
    }
    if (count == 0 || (count == 3 && numbers[0] == 0 && numbers[1] == 0 && numbers[2] == 0))
        return 0;
    int yearAt = -1;
    int dayAt = -1;
    // A number above 31 can only be a year; two of them make no date.
    for (int k = 0; k < count; ++k) {
        if (numbers[k] > 31) {
            if (yearAt >= 0)
                return 0;
            yearAt = k;
        }
    }
    // A number from 13 to 31 that is not the year can only be a day; again two contradict each
    // other.
    for (int k = 0; k < count; ++k) {
        if (k != yearAt && numbers[k] >= 13 && numbers[k] <= 31) {
            if (dayAt >= 0)
                return 0;
            dayAt = k;
        }
    }
    int monthAt = -1;
    if (count == 3) {
        // The separator's order of year (0), month (1) and day (2) fills the open roles.
        std::array<int, 3> order = {2, 1, 0};
        if (separator == '/')
            order = {1, 2, 0};
        else if (yearAt == 0)
            order = {0, 1, 2};
        std::array<int*, 3> roles = {&yearAt, &monthAt, &dayAt};
        // With year and day known, the month is the remaining one of the positions 0, 1 and 2,
        // which add up to 3: for 2003-07-15 that is 3 - 0 - 2 = 1.
        if (yearAt >= 0 && dayAt >= 0) {
            monthAt = 3 - yearAt - dayAt;
        } else {
            // The positions still free go to the open roles in the separator's order, and there
            // are as many of one as of the other. In 07/15/03 the 15 is the day, so the month
            // takes position 0 and the year position 2.
            std::vector<int> free;
            for (int k = 0; k < 3; ++k)
                if (k != yearAt && k != dayAt)
                    free.push_back(k);
            size_t next = 0;
            for (const int role : order)
                if (*roles[size_t(role)] < 0)
                    *roles[size_t(role)] = free[next++];
        }
    }
    // Fewer than three numbers end here, as the month is only placed when there are three.
    if (yearAt < 0 || monthAt < 0 || dayAt < 0)
        return 0;
    const int day = numbers[dayAt];
    const int month = numbers[monthAt];
    const int year = ExpandTwoDigitYear(numbers[yearAt]);
    if (day < 1 || day > 31 || month < 1 || month > 12 || year == 0)
        return 0;
    *date = VezavodDate{WORD(year), BYTE(month), BYTE(day)};
    return 1;
}

// Words suits numbers parted by blanks; Fields suits columns of four characters, where an atom may
// have a blank entry.
enum class Split { Words, Fields };

struct AtomList {
    const char* key;
    Split split;
};

}  // namespace

// Returns -1 for an index outside the structures found and otherwise 1, whatever the text held;
// lines with unknown keys are passed over. ReadStructure resets the members first, so a key that
// is absent leaves its member in the reset state.
int CVezavoder::ReadXpertIdf(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return -1;
    const std::string text = EntryText(index);
    const std::vector<std::string_view> lines = SplitLines(text);
    const struct {
        const char* key;
        CString* text;
    } texts[] = {{"[AUDCREATMETH]", &m_strCreationMethod},    {"[CHEMNAMESYST]", &m_strNameSystematic},
                 {"[CHEMNAMEMIN]", &m_strMineralName},        {"[CHEMCOMPSOUR]", &m_strCompoundSource},
                 {"[CHEMFORMSTRU]", &m_strFormulaStructural}, {"[CHEMFORMSUM]", &m_strFormulaSum},
                 {"[PUBLSECTTITL]", &m_strPublTitle},         {"[PUBLSECTCOMMENT]", &m_strPublComment},
                 {"[PUBLAUTHNAME]", &m_strAuthors},           {"[TITEL]", &m_strTitle}};
    const struct {
        const char* key;
        char* field;
    } journal[] = {{"[JOURCODEASTM]", m_szCoden},
                   {"[JOURVOLUME]", m_szVolume},
                   {"[JOURYEAR]", m_szYear},
                   {"[JOURPAGEFIRS]", m_szFirstPage},
                   {"[JOURPAGELAST]", m_szLastPage}};
    const char* cellKeys[6] = {"[CELLA]", "[CELLB]", "[CELLC]", "[CELLALPHA]", "[CELLBETA]", "[CELLGAMMA]"};
    const char* anisoKeys[6] = {"[B11]", "[B22]", "[B33]", "[B12]", "[B13]", "[B23]"};
    int atoms = 0;

    // The first line is the phase's own.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = TrimLeftView(lines[i]);
        // Finds the key anywhere in the line. The brackets belong to the key, so "[CELLA]" does
        // not match "[CELLALPHA]", nor "[B]" match "[B11]".
        const auto has = [&line](const char* key) { return line.find(key) != std::string_view::npos; };
        // The line after a next-line key.
        const auto next = [&](Split split) {
            // Moves i on, so the value line is not searched for keys afterwards. The variable line
            // still holds the key line, which lets has() be asked again after this call. A key on
            // the last line gets no pieces.
            const std::string_view values = i + 1 < lines.size() ? lines[++i] : std::string_view();
            return SplitIdfLine(values, split == Split::Words ? 0 : 4);
        };
        bool handled = false;
        // The first key that matches takes the line, and the later tables are not tried.
        for (const auto& t : texts)
            if (!handled && has(t.key)) {
                *t.text = IdfKeyValue(line).c_str();
                handled = true;
            }
        for (const auto& j : journal)
            if (!handled && has(j.key)) {
                CopyField(j.field, JournalFieldSize, IdfKeyValue(line));
                handled = true;
            }
        if (handled)
            continue;
        if (has("[AUDCREATDATE]")) {
            // An unreadable date leaves m_dateCreated as it was, so the result needs no check.
            ParseDateText(IdfKeyValue(line).c_str(), &m_dateCreated);
        } else if (has("[DATACODEICSD]")) {
            CopyField(m_szRefCode, sizeof m_szRefCode, IdfKeyValue(line));
            m_nDatabase = 1;
        } else if (has("[ANZAHLATOME]")) {
            // The clamp bounds what a damaged count can allocate; text without a number gives 0
            // atoms.
            atoms = std::clamp(std::atoi(IdfKeyValue(line).c_str()), 0, 100000);
            m_aParms.SetSize(atoms);
            m_aTherms.SetSize(atoms);
            // Every entry is initialised here because the lists may be shorter than the count, or
            // absent.
            for (int k = 0; k < atoms; ++k) {
                InitParm(m_aParms[k]);
                InitDisplacementRecord(m_aTherms[k]);
            }
        } else if (has("[DSFNO]")) {
            m_nSpaceGroupCode = std::atoi(IdfKeyValue(line).c_str());
        } else if (const auto cell = std::find_if(std::begin(cellKeys), std::end(cellKeys), has);
                   cell != std::end(cellKeys)) {
            const std::vector<std::string> pieces = next(Split::Words);
            const size_t k = size_t(cell - std::begin(cellKeys));
            if (!pieces.empty())
                m_cell[k] = Number(pieces[0]);
            // The second word is the uncertainty, stored six places after its parameter.
            if (pieces.size() > 1)
                m_cell[6 + k] = Number(pieces[1]);
        } else if (has("[NAME]") || has("[ELEMENT]") || has("[WYKSEQ]")) {
            const std::vector<std::string> pieces = next(Split::Fields);
            // Stops at the shorter of the atom count and the list; the remaining atoms keep their
            // initial values.
            for (int k = 0; k < atoms && size_t(k) < pieces.size(); ++k) {
                tagPARM& parm = m_aParms[k];
                const std::string& piece = pieces[size_t(k)];
                if (has("[NAME]")) {
                    CopyField(parm.label, sizeof parm.label, piece);
                } else if (has("[ELEMENT]")) {
                    parm.element = BYTE(LookupElementSymbol(piece.c_str()));
                } else if (!piece.empty()) {
                    // Multiplicity and letter share one field: "4c" gives the letter c and, as
                    // atoi stops at the letter, the multiplicity 4.
                    parm.wyckoff = piece.back();
                    parm.multiplicity = BYTE(std::clamp(std::atoi(piece.c_str()), 0, 255));
                }
            }
        } else if (has("[MULT]") || has("[OXSTATE]")) {
            const std::vector<std::string> pieces = next(Split::Words);
            for (int k = 0; k < atoms && size_t(k) < pieces.size(); ++k) {
                if (has("[MULT]"))
                    m_aParms[k].multiplicity = BYTE(std::clamp(std::atoi(pieces[size_t(k)].c_str()), 0, 255));
                else
                    m_aParms[k].charge = Number(pieces[size_t(k)]);
            }
        } else if (has("[X]") || has("[Y]") || has("[Z]") || has("[B]") || has("[F]") ||
                   std::any_of(std::begin(anisoKeys), std::end(anisoKeys), has)) {
            const std::vector<std::string> pieces = next(Split::Words);
            // For the other keys this is 6, past the last component; it is used only in the last
            // branch, which needs an anisotropic key.
            const int component = int(std::find_if(std::begin(anisoKeys), std::end(anisoKeys), has) - anisoKeys);
            // Each atom takes five words, of which the first is the value and the second its
            // uncertainty; the other three are not read. Atom 2 thus has its value in word 10 and
            // its uncertainty in word 11.
            for (int k = 0; k < atoms && size_t(5 * k) < pieces.size(); ++k) {
                const float value = Number(pieces[size_t(5 * k)]);
                const bool esd = size_t(5 * k + 1) < pieces.size();
                const float su = esd ? Number(pieces[size_t(5 * k + 1)]) : Unset;
                tagPARM& parm = m_aParms[k];
                tagTHERM& therm = m_aTherms[k];
                // Without an uncertainty in the line the target keeps the one it has.
                const auto set = [esd, value, su](float& target, float& targetEsd) {
                    target = value;
                    if (esd)
                        targetEsd = su;
                };
                if (has("[X]") || has("[Y]") || has("[Z]")) {
                    const int axis = has("[X]") ? 0 : has("[Y]") ? 1 : 2;
                    float* coordinates[3] = {&parm.x, &parm.y, &parm.z};
                    float* esds[3] = {&parm.sx, &parm.sy, &parm.sz};
                    set(*coordinates[axis], *esds[axis]);
                } else if (has("[B]")) {
                    // Zero stands for no isotropic value, so the atom's kind of displacement is
                    // left alone.
                    if (value != 0) {
                        parm.displacementKind = 5;
                        set(parm.isotropic, parm.isotropicEsd);
                    }
                } else if (has("[F]")) {
                    // A zero occupancy is likewise passed over and the initial one stays.
                    if (value != 0)
                        set(parm.occupancy, parm.occupancyEsd);
                } else if (component == 0 ? value != 0 : therm.values[0] != Unset) {
                    // A nonzero B11 opens an atom's record, and the other components are taken
                    // only into an open one, zeros included. [B11] must therefore come before
                    // them. The record names its atom in parm, since its own index changes in the
                    // clean-up below.
                    therm.parm = k;
                    parm.displacementKind = 2;
                    set(therm.values[component], therm.esds[component]);
                }
            }
        }
    }
    // Runs backwards because RemoveAt moves the later records down, which would make a forward
    // loop skip one.
    for (INT_PTR k = m_aTherms.GetSize() - 1; k >= 0; --k)
        if (m_aTherms[k].values[0] == Unset)
            m_aTherms.RemoveAt(k);
    return 1;
}
