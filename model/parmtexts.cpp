/*
 * Turns atom sites, their displacement values and mixed compositions into text for lists and data
 * sheets, makes site labels, and reads Wyckoff positions back from text. The helpers at the top
 * settle how undefined values, charges, coordinates and label lengths look, and the members of
 * CParm, CTherm and CParms build on them. The data-sheet rows are appended to the caller's string,
 * while the list line, occupancy and position texts replace what it held. The CParms functions
 * walk the sites array, and only RenumberLabels changes it.
 */
#include "parms.h"

#include "model/base/elements.h"
#include "model/base/valuetext.h"

#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr float Undefined = -999.0f;
constexpr int LabelLength = 7;
constexpr const char* DataSheetTab = "\\tab ";

CString ElementSymbol(int element)
{
    char symbol[3];
    return CString(ElementNumberToSymbol(symbol, element));
}

// "%+5.3f" with trailing zeros and point removed.
CString SignedTrimmed(float value)
{
    CString text;
    text.Format("%+5.3f", value);
    // The zeros are cut directly in the string's buffer, so ReleaseBuffer must follow to measure
    // the new length; +1.500 becomes "+1.5" and +2.000 becomes "+2".
    TrimTrailingZeros(text.GetBuffer());
    text.ReleaseBuffer();
    return text;
}

// "%6.3f", or six dots for an undefined value.
CString& FormatSixDigits(CString& out, float value)
{
    out.Format("%6.3f", value);
    // The exact comparison works because -999 is a whole number that a float holds without
    // rounding.
    if (value == Undefined)
        out = "......";
    return out;
}

// A site coordinate as the data sheet writes it: fractions on special positions without an
// uncertainty, else with the decimals its uncertainty calls for.
CString& FormatSiteCoordinate(CString& out, const CParm& site, int axis)
{
    if (site.xyz[axis] == Undefined)
        out = "?";
    else if (site.specialPosition && site.esd[axis] <= 0)
        FormatFraction(out, 5, site.xyz[axis]);
    else
        FormatMeasuredValue(out, 5, site.xyz[axis], site.esd[axis]);
    return out;
}

// " (+2)" for a whole charge, " (+1.500)" otherwise.
CString CompositionCharge(float charge)
{
    CString text;
    // The distance is taken from the value cut towards zero: 2.005 is 0.005 away and prints as "
    // (+2)", while 1.995 is 0.995 away and prints as " (+1.995)".
    if (std::fabs(charge - std::trunc(charge)) > 0.01f)
        text.Format(" (%+5.3f)", charge);
    else
        text.Format(" (%+1d)", int(std::floor(charge + 0.5f)));
    return text;
}

// base and number kept to the seven characters of a label by shortening base.
CString ComposeLabel(const char* base, int number)
{
    CString digits;
    if (number >= 0)
        digits.Format("%d", number);
    // The number is kept whole and the base gives way: "Carbon1" with 12 leaves room for five
    // characters and gives "Carbo12". A negative number adds no digits, so the base may fill all
    // seven.
    const int room = std::max(0, LabelLength - digits.GetLength());
    return CString(base).Left(room) + digits;
}

void SetLabel(CParm& site, const CString& text)
{
    // Clearing all eight bytes first keeps the label terminated, since strncpy writes no
    // terminator when the text fills the seven characters it may copy.
    std::memset(site.label, 0, sizeof site.label);
    std::strncpy(site.label, text, LabelLength);
}

}  // namespace

BOOL CParm::SetWyckoffFromText(const char* text)
{
    // A null text counts as empty. Trailing blanks must go before the last character is taken as
    // the letter.
    CString trimmed = CString(text != nullptr ? text : "").Left(8);
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) {
        wyckoffLetter = '?';
        multiplicity = 0;
        return FALSE;
    }
    const long number = std::strtol(trimmed, nullptr, 10);
    // strtol stops at the letter and gives 0 without leading digits, so "4e" yields 4 and "e"
    // yields 0. The range test also keeps the number within a BYTE.
    multiplicity = BYTE(number >= 1 && number <= 192 ? number : 0);
    const char last = trimmed[trimmed.GetLength() - 1];
    // The BYTE casts keep characters beyond ASCII from reaching isalpha and tolower as negative
    // values, which those functions do not allow.
    wyckoffLetter = last == '@' ? '@' : std::isalpha(BYTE(last)) ? char(std::tolower(BYTE(last))) : '?';
    return wyckoffLetter != '?';
}

CString CParm::GetTypeText() const
{
    // Codes above 109, such as 255 for an unknown element, give no symbol, but attached hydrogens
    // are still written.
    CString text = element <= 109 ? ElementSymbol(element) : CString();
    if (hydrogens > 0)
        text.AppendFormat("H%1.1d", int(hydrogens));
    return text;
}

CString& CParm::FormatCharge(CString& out) const
{
    return FormatSixDigits(out, charge);
}

CString& CParm::FormatOccupancy(CString& out) const
{
    out.Empty();
    // The test for 0 or more also hides the undefined -999. A full site that lacks coordinates
    // still shows its 1.000.
    if (occupancy >= 0 && (!HasCoordinates() || occupancy != 1.0f))
        out.Format("%6.3f", occupancy);
    return out;
}

CString& CParm::GetElementChargeText(CString& out) const
{
    out = ElementSymbol(element);
    if (charge != Undefined)
        out += SignedTrimmed(charge);
    return out;
}

CString& CParm::FormatListLine(CString& out, int tabbed) const
{
    // Each value has its own string because the formatters return references to the string they
    // fill, and all of them are in use at once when the line is put together.
    CString chargeText, wyckoff, x, y, z, occupancyText;
    if (multiplicity >= 1 && multiplicity <= 192)
        wyckoff.Format("%d", int(multiplicity));
    wyckoff += wyckoffLetter;
    const char* format = tabbed ? "%s\t'%s'\t%s\t%s\t%s\t%s\t%s\t%s" : "%s '%s' %s %s %s %s %s %s";
    out.Format(format, GetTypeText(), label, FormatCharge(chargeText), wyckoff, FormatSixDigits(x, xyz[0]),
               FormatSixDigits(y, xyz[1]), FormatSixDigits(z, xyz[2]), FormatOccupancy(occupancyText));
    return out;
}

CString& CParm::FormatDataSheetRow(CString& out, int columns) const
{
    CString text;
    // The tab follows even an empty value, so a site without a charge or multiplicity keeps its
    // later columns in place.
    auto column = [&](const CString& value) {
        out += value;
        out += DataSheetTab;
    };
    if (columns & 0x01)
        column(label);
    if (columns & 0x02)
        column(charge == Undefined ? CString() : SignedTrimmed(charge));
    if (columns & 0x04) {
        text.Empty();
        // The letter is set in italics. The blank after \i0 ends the rich-text control word.
        if (multiplicity >= 1 && multiplicity <= 192)
            text.Format("%d\\i %c\\i0 ", int(multiplicity), wyckoffLetter);
        column(text);
    }
    if (columns & 0x40)
        column(siteSymmetry);
    // A full site's occupancy is left empty, its column kept so that x stays under its heading.
    if (columns & 0x08) {
        FormatOccupancy(text);
        if (!text.IsEmpty()) {
            TrimTrailingZeros(text.GetBuffer());
            text.ReleaseBuffer();
            // "%6.3f" pads on the left, so an occupancy of 0.5 goes from " 0.500" through " 0.5"
            // to "0.5".
            text.TrimLeft();
        }
        column(text);
    }
    if (columns & 0x10)
        for (int axis = 0; axis < 3; ++axis)
            column(FormatSiteCoordinate(text, *this, axis));
    // Unlike the columns above, this one adds not even a tab when the site has no isotropic value
    // (kinds 4 and 5).
    if ((columns & 0x20) && (displacementKind == 4 || displacementKind == 5) && isoDisplacement != Undefined)
        column(FormatMeasuredValue(text, 4, isoDisplacement, isoDisplacementEsd));
    return out;
}

BOOL CParm::FormatPositionText(CString& out) const
{
    out.Empty();
    if (!HasCoordinates())
        return FALSE;
    CString text;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0)
            out += ',';
        out += FormatSiteCoordinate(text, *this, axis);
    }
    return TRUE;
}

CString& CTherm::FormatDataSheetRow(CString& out) const
{
    CString text;
    // Tabs stand only between the values, so a caller that appends more columns must add its own
    // after the sixth.
    for (int k = 0; k < 6; ++k) {
        if (k > 0)
            out += DataSheetTab;
        out += FormatMeasuredValue(text, 5, values[k], esds[k]);
    }
    return out;
}

CString& CParms::MakeUniqueLabel(const char* base, CString& out, int start) const
{
    auto taken = [&](const CString& candidate) {
        for (INT_PTR i = 0; i < sites.GetSize(); ++i)
            if (candidate == sites[i].label)
                return true;
        return false;
    };
    int number = start;
    CString candidate = ComposeLabel(base, number);
    // A negative start tries the bare base first and then counts from 1: with "C" and "C1" taken,
    // "C" becomes "C2". The label is composed anew each time because a longer number may shorten
    // the base, as from "Carbon9" to "Carbo10".
    while (taken(candidate)) {
        number = number < 0 ? 1 : number + 1;
        candidate = ComposeLabel(base, number);
    }
    out = candidate;
    return out;
}

int CParms::RenumberLabels()
{
    std::map<int, int> next;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        CParm& site = sites[i];
        // A new map entry starts at 0, so the first site of an element gets 1: C, O, C become C1,
        // O1, C2. Charge plays no part in the numbering.
        const int number = ++next[site.element];
        SetLabel(site, ComposeLabel(ElementSymbol(site.element), number));
    }
    return int(sites.GetSize());
}

void CParms::FillListBox(CListBox* list) const
{
    CString line;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        list->AddString(sites[i].FormatListLine(line, 1));
}

void CParms::FillComboBox(CComboBox* combo) const
{
    CString line;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        combo->AddString(sites[i].FormatListLine(line, 0));
}

int CParms::CountWyckoffLetters(WORD* counts) const
{
    std::fill_n(counts, 28, WORD(0));
    int highest = -1;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        const CParm& site = sites[i];
        const char letter = site.wyckoffLetter;
        // Elements 1, 108 and 109 are left out only at a charge of exactly +1; with another or an
        // undefined charge they are counted.
        const bool proton = (site.element == 1 || site.element == 108 || site.element == 109) && site.charge == 1.0f;
        // Skipping mixed-site members while counting their head makes a shared position count
        // once.
        if (!(std::isalpha(BYTE(letter)) || letter == '@') || site.element == 0 || site.element == 255 ||
            (site.siteFlags & SiteMixedMember) || proton)
            continue;
        // '@' lies above 'z' at 25, so it ranks as the highest letter. Cell 27 is cleared but not
        // used.
        const int index = letter == '@' ? 26 : std::tolower(BYTE(letter)) - 'a';
        ++counts[index];
        highest = std::max(highest, index);
    }
    return highest;
}

int CParms::GetWyckoffSequence(CString& out) const
{
    out.Empty();
    WORD counts[28];
    if (CountWyckoffLetters(counts) < 0)
        return 0;
    for (int index = 26; index >= 0; --index) {
        if (counts[index] == 0)
            continue;
        // The cast keeps both branches of type char, so a character is appended and not its
        // numeric code.
        out += index == 26 ? '@' : char('a' + index);
        if (counts[index] > 1)
            out.AppendFormat("%d", int(counts[index]));
    }
    return 1;
}

int CParms::GetSiteCompositionText(CString& out, int siteIndex) const
{
    // The index must be that of an existing site, and a mixedSiteIndex of 0 or more must point
    // into mixedSites.
    const CParm& site = sites[siteIndex];
    out.Empty();
    if (site.mixedSiteIndex < 0) {
        out = site.GetTypeText();
        if (site.charge != Undefined)
            out += CompositionCharge(site.charge);
        if (site.occupancy >= 0 && site.occupancy != 1.0f) {
            CString value;
            out += ": ";
            out += FormatValueEsd(value, 3, site.occupancy, site.occupancyEsd);
        }
        return 1;
    }
    const CMixedSite& mixed = mixedSites[site.mixedSiteIndex];
    // count is a WORD of its own, so it is held to the eight entries the component arrays have.
    const int count = std::min<int>(mixed.count, CMixedSite::MaxComponents);
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            out += "; ";
        out += ElementSymbol(mixed.elements[k]);
        if (mixed.charges[k] != Undefined)
            out += CompositionCharge(mixed.charges[k]);
        // Components carry no uncertainty, hence the fixed decimals: "Fe (+3): 0.600; Al (+3):
        // 0.400".
        if (mixed.occupancies[k] >= 0 && mixed.occupancies[k] != 1.0f)
            out.AppendFormat(": %5.3f", mixed.occupancies[k]);
    }
    return count;
}
