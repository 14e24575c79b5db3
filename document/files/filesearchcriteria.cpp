/*
 * Tests one structure's catalogue entry against the search settings. Load unpacks the settings
 * store's bit masks and arrays into plain members, Store packs them again, and Matches hands the
 * entry to one helper for each criterion that is switched on. The helpers share a pattern: trim or
 * split what the user typed, then compare it with the entry's fields. Entries that lack the data a
 * criterion needs, such as a formula or a usable date, are refused by it.
 */
#include "document/files/filesearchcriteria.h"

#include "document/files/docinfo.h"
#include "model/base/conf.h"
#include "model/base/elements.h"
#include "model/datestamp.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int ElemMaskOr = 1;
constexpr int LastElement = 109;
// A date criterion's open ends.
constexpr int EarliestYear = 1900;
// EarliestYear has a second use in DateAccepts: a stamp of that year or before counts as no date
// at all.
constexpr int LatestYear = 2999;

bool IsWordCharacter(char c)
{
    // The cast matters because the character functions are undefined for negative values, which a
    // plain char can hold for accented letters.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The pieces of the text between any of the separators.
std::vector<CString> SplitAt(const CString& text, const char* separators)
{
    std::vector<CString> pieces;
    CString piece;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (std::strchr(separators, text[i])) {
            // Empty pieces are dropped, so neighbouring separators do no harm: "Fe, O" split at "
            // ,;" gives "Fe" and "O".
            if (!piece.IsEmpty())
                pieces.push_back(piece);
            piece.Empty();
        } else {
            piece += text[i];
        }
    }
    if (!piece.IsEmpty())
        pieces.push_back(piece);
    return pieces;
}

// The pieces of a formula between the characters that are no letters.
std::vector<CString> LetterRuns(const CString& text)
{
    std::vector<CString> pieces;
    CString piece;
    // The loop runs one step past the end, where no character is read, so that a run reaching the
    // end of the text is stored too. "Fe2 O3" gives "Fe" and "O".
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && std::isalpha(static_cast<unsigned char>(text[i]))) {
            piece += text[i];
        } else if (!piece.IsEmpty()) {
            pieces.push_back(piece);
            piece.Empty();
        }
    }
    return pieces;
}

// The elements (1 to 109) the pieces name by their first one or two letters.
std::set<int> ElementsOf(const std::vector<CString>& pieces)
{
    std::set<int> elements;
    for (const CString& piece : pieces) {
        const int element = ElementSymbolToNumber(piece);
        // Anything outside the element range is ignored, and the set merges repeats, so its size
        // is the number of different elements.
        if (element >= 1 && element <= LastElement)
            elements.insert(element);
    }
    return elements;
}

CString Trimmed(CString text)
{
    return text.Trim();
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be 1 to 12, because it indexes the table. IsCalendarDate tests it before
// calling, and DateAccepts does so for an open day.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsCalendarDate(int year, int month, int day)
{
    return year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TextAccepts(const FileSearchCriteria& c, const CDocInfo& e)
{
    // The order must follow SearchTextField, because the same index picks the switch in c.fields
    // and the text here.
    const CString* fields[SearchTextFieldCount] = {
        &e.authors,        &e.title,       &e.journal,       &e.commonName,
        &e.systematicName, &e.mineralName, &e.structureType, &e.structuralFormula,
        &e.compoundSource, &e.comments,    &e.origin,        &e.remarks,
    };
    // With no field ticked the text criterion does not restrict anything, whatever the text is.
    if (std::none_of(std::begin(c.fields), std::end(c.fields), [](BOOL on) { return on; }))
        return true;
    for (int field = 0; field < SearchTextFieldCount; ++field)
        if (c.fields[field] && ContainsSearchText(*fields[field], c.text, c.caseSensitive, c.asWord))
            return true;
    return false;
}

bool CompositionAccepts(const FileSearchCriteria& c, const CDocInfo& e)
{
    // The sum formula is preferred; the structural formula is used only when the sum formula is
    // empty.
    const CString formula = Trimmed(e.formulaSum.IsEmpty() ? e.structuralFormula : e.formulaSum);
    if (formula.IsEmpty())
        return false;
    const std::set<int> present = ElementsOf(LetterRuns(formula));
    const CString wantedText = Trimmed(c.elements);
    if (!wantedText.IsEmpty()) {
        // If the typed text yields no element, the set is empty: "or" then refuses the entry,
        // while "and" accepts it and goes on to the next tests.
        const std::set<int> wanted = ElementsOf(SplitAt(wantedText, " ,;"));
        const auto isPresent = [&present](int element) { return present.count(element) > 0; };
        const bool accepted = c.orConnection ? std::any_of(wanted.begin(), wanted.end(), isPresent)
                                             : std::all_of(wanted.begin(), wanted.end(), isPresent);
        if (!accepted)
            return false;
    }
    const CString type = Trimmed(c.formulaType);
    if (!type.IsEmpty() && type.CompareNoCase(e.formulaType) != 0)
        return false;
    // Both limits are inclusive and count different elements, not atoms: "Fe2 O3" counts as 2.
    const int count = int(present.size());
    return count >= c.elementCountFrom && count <= c.elementCountTo;
}

bool SpaceGroupAccepts(const FileSearchCriteria& c, const CDocInfo& e)
{
    if (c.spaceGroupMode == 0)
        return e.number >= c.numberFrom && e.number <= c.numberTo;
    // The whole symbol must agree, apart from case and the blanks around the wanted one.
    return Trimmed(c.symbol).CompareNoCase(e.symbol) == 0;
}

// One equal code is enough. Codes are compared whole, without regard to case, and an empty list
// refuses every entry.
bool CodesAccept(const FileSearchCriteria& c, const CDocInfo& e)
{
    const CString code = Trimmed(e.code);
    for (const CString& wanted : SplitAt(c.codes, " ,;\t"))
        if (code.CompareNoCase(wanted) == 0)
            return true;
    return false;
}

bool DateAccepts(const FileSearchCriteria& c, const CDocInfo& e)
{
    const DateStamp& stamp = c.dateKind == 0 ? e.recorded : e.entryUpdated;
    if (stamp.year <= EarliestYear)
        return false;
    DateStamp from, to;
    ParseDate(c.dateFrom, from);
    ParseDate(c.dateTo, to);
    // A range without a year at either end accepts nothing, although a single open end is allowed.
    if (from.year == 0 && to.year == 0)
        return false;
    // Missing parts widen the range: a lower end falls back to January and day 1, an upper end to
    // December and the month's last day. An upper end of 2024 and month 2 therefore becomes
    // 2024-02-29.
    const int fromYear = from.year ? from.year : EarliestYear;
    const int fromMonth = from.month ? from.month : 1;
    const int fromDay = from.day ? from.day : 1;
    const int toYear = to.year ? to.year : LatestYear;
    const int toMonth = to.month ? to.month : 12;
    // An open day ends with its month, whatever its length.
    const int toDay = to.day ? to.day : (toMonth >= 1 && toMonth <= 12 ? DaysInMonth(toYear, toMonth) : 31);
    // A stamp without a usable month or day is placed in the middle, so one that has only the year
    // 2001 is compared as 2001-06-15.
    const int month = stamp.month >= 1 && stamp.month <= 12 ? stamp.month : 6;
    const int day = stamp.day >= 1 && stamp.day <= 31 ? stamp.day : 15;
    if (!IsCalendarDate(fromYear, fromMonth, fromDay) || !IsCalendarDate(toYear, toMonth, toDay) ||
        !IsCalendarDate(stamp.year, month, day))
        return false;
    const auto date = std::make_tuple(int(stamp.year), month, day);
    // Tuples compare by year, then month, then day. Both comparisons are strict, so a date equal
    // to either end is not accepted.
    return std::make_tuple(fromYear, fromMonth, fromDay) < date && date < std::make_tuple(toYear, toMonth, toDay);
}

}  // namespace

bool ContainsSearchText(const CString& field, const CString& text, bool caseSensitive, bool asWord)
{
    if (field.IsEmpty() || text.IsEmpty())
        return false;
    CString haystack = field, needle = text;
    if (!caseSensitive) {
        haystack.MakeLower();
        needle.MakeLower();
    }
    // The search resumes one character after a rejected hit. As a word, "iron" in "environ iron"
    // is refused at position 3, after the "v", and accepted at 8, where a blank precedes it and
    // the field ends.
    for (int at = haystack.Find(needle); at >= 0; at = haystack.Find(needle, at + 1)) {
        const int end = at + needle.GetLength();
        if (!asWord || ((at == 0 || !IsWordCharacter(haystack[at - 1])) &&
                        (end >= haystack.GetLength() || !IsWordCharacter(haystack[end]))))
            return true;
    }
    return false;
}

void FileSearchCriteria::Load()
{
    const auto& s = theConf.FileSearchWhatDlg;
    byText = (s.Enable & SearchByText) != 0;
    byComposition = (s.Enable & SearchByComposition) != 0;
    bySpaceGroup = (s.Enable & SearchBySpaceGroup) != 0;
    byVolume = (s.Enable & SearchByVolume) != 0;
    byCodes = (s.Enable & SearchByCodes) != 0;
    byDate = (s.Enable & SearchByDate) != 0;
    asWord = (s.TextMask & SearchAsWord) != 0;
    caseSensitive = (s.TextMask & SearchCaseSensitive) != 0;
    // The twelve fields take bits 0 to 11, which leaves the flags at bits 14 and 15 free of
    // overlap.
    for (int field = 0; field < SearchTextFieldCount; ++field)
        fields[field] = (s.TextMask & (1 << field)) != 0;
    text = s.TextFrag;
    orConnection = (s.ElemMask & ElemMaskOr) != 0;
    elements = s.Elements;
    formulaType = s.FormulaType;
    elementCountFrom = s.ElemCount[0];
    elementCountTo = s.ElemCount[1];
    spaceGroupMode = s.SgrMask;
    numberFrom = s.SgrNo[0];
    numberTo = s.SgrNo[1];
    symbol = s.HMS;
    volumeFrom = s.CVol[0];
    volumeTo = s.CVol[1];
    codes = s.Codes;
    dateFrom = s.Date1;
    dateTo = s.Date2;
    dateKind = s.DateType;
}

// Must mirror Load member by member, or a setting is lost on the next round. The masks are built
// afresh, so bits that have no member here are not carried over.
void FileSearchCriteria::Store() const
{
    auto& s = theConf.FileSearchWhatDlg;
    s.Enable = (byText ? SearchByText : 0) | (byComposition ? SearchByComposition : 0) |
               (bySpaceGroup ? SearchBySpaceGroup : 0) | (byVolume ? SearchByVolume : 0) |
               (byCodes ? SearchByCodes : 0) | (byDate ? SearchByDate : 0);
    s.TextMask = (asWord ? SearchAsWord : 0) | (caseSensitive ? SearchCaseSensitive : 0);
    for (int field = 0; field < SearchTextFieldCount; ++field)
        if (fields[field])
            s.TextMask |= 1 << field;
    s.TextFrag = text;
    s.ElemMask = orConnection ? ElemMaskOr : 0;
    s.Elements = elements;
    s.FormulaType = formulaType;
    s.ElemCount[0] = elementCountFrom;
    s.ElemCount[1] = elementCountTo;
    s.SgrMask = spaceGroupMode;
    s.SgrNo[0] = numberFrom;
    s.SgrNo[1] = numberTo;
    s.HMS = symbol;
    s.CVol[0] = volumeFrom;
    s.CVol[1] = volumeTo;
    s.Codes = codes;
    s.Date1 = dateFrom;
    s.Date2 = dateTo;
    s.DateType = dateKind;
}

// A criterion that is off short-circuits its test, and the first refusal ends the evaluation. With
// none on, every entry matches. The volume limits are inclusive.
bool FileSearchCriteria::Matches(const CDocInfo& entry) const
{
    return (!byText || TextAccepts(*this, entry)) && (!byComposition || CompositionAccepts(*this, entry)) &&
           (!bySpaceGroup || SpaceGroupAccepts(*this, entry)) &&
           (!byVolume || (entry.volume >= volumeFrom && entry.volume <= volumeTo)) &&
           (!byCodes || CodesAccept(*this, entry)) && (!byDate || DateAccepts(*this, entry));
}
