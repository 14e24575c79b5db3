/*
 * Colours atoms by a property of their site or symmetry code instead of their design, and gathers
 * what the legends show. The active mode selects a colour table, and an atom's property is reduced
 * to an index into it. Drawing colours, legend entries and legend texts all go through that index,
 * so the mapping from property to index and the one from index to text must change together. The
 * remaining methods list the components of a mixed site and the atom types in view.
 */
#include "structure.h"

#include "model/base/valuetext.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr UINT IDS_CELL_NORMAL = 160;
constexpr UINT IDS_CELL_HIGHLIGHTED = 161;

// The colour tables of the colour-differentiation modes 1..6 and their sizes.
struct ColourTable {
    const COLORREF* colours;
    int size;
};

// The sizes bound the clamp in GetColourEntry and the legend loop; a mode without a table gives
// size 0.
ColourTable TableOfMode(const CDisplayData& display, int mode)
{
    switch (mode) {
    case 1:
        return {display.oxidationColours, 13};
    case 2:
        return {display.occupationColours, 11};
    case 3:
        return {display.symmetryColours, 48};
    case 4:
        return {display.bravaisColours, 4};
    case 5:
        return {display.cellColours, 2};
    case 6:
        return {display.wyckoffColours, 27};
    default:
        return {nullptr, 0};
    }
}

// Both limits are inclusive; range holds the three minima, then the three maxima.
bool IsWithinCellRange(const SymmetryCode& code, const signed char* range)
{
    for (int axis = 0; axis < 3; ++axis)
        if (code.translation[axis] < range[axis] || code.translation[axis] > range[3 + axis])
            return false;
    return true;
}

// Letters of either case give 0 to 25, '@' the entry after them, and other characters fall back to
// 0. The BYTE casts matter because the ctype functions must not get a negative char.
int WyckoffEntry(char letter)
{
    if (letter == '@')
        return 26;
    if (std::isalpha(BYTE(letter)))
        return std::tolower(BYTE(letter)) - 'a';
    return 0;
}

}  // namespace

// The site is read before the mode is looked at, so the atom needs a valid parmIndex even when the
// result is -1.
int CStructure::GetColourEntry(const CAtom& atom) const
{
    const int mode = displayData.colourCriterion;
    const SymmetryCode& code = atom.code;
    const CParm& site = parms.sites[code.parmIndex];
    int entry = 0;
    switch (mode) {
    case 1:
        // -999 marks an unset charge and counts as neutral. The charge is rounded and shifted by
        // 4, so the 13 entries span -4 to +8: a charge of 1.6 gives 2 and entry 6.
        entry = int(std::floor((site.charge == -999.0f ? 0.0f : site.charge) + 0.5f)) + 4;
        break;
    case 2:
        // Tenths are cut off, not rounded: 0.25 gives entry 2. An unset occupancy counts as full
        // and gives entry 10.
        entry = int(10.0f * (site.occupancy == -999.0f ? 1.0f : site.occupancy));
        break;
    case 3:
        entry = code.Operator();
        break;
    case 4:
        entry = code.Centring();
        break;
    case 5:
        entry = IsWithinCellRange(code, displayData.cellRange) ? 1 : 0;
        break;
    case 6:
        entry = WyckoffEntry(site.wyckoffLetter);
        break;
    default:
        return -1;
    }
    // Charges and occupancies beyond the tables take their nearest entry.
    return std::clamp(entry, 0, TableOfMode(displayData, mode).size - 1);
}

void CStructure::GetAtomDesign(const CAtom& atom, LONG* colours) const
{
    const int mode = displayData.colourCriterion;
    // An atom without a site keeps its design colours, since GetColourEntry would index the sites
    // with -1.
    if (mode < 1 || mode > 6 || atom.code.parmIndex == -1) {
        const CAtomDesign& design = atomDesigns.atomDesigns[atom.designIndex];
        colours[0] = design.interiorColour;
        colours[1] = design.edgeColour;
        colours[2] = design.patternColour;
        return;
    }
    colours[0] = LONG(TableOfMode(displayData, mode).colours[GetColourEntry(atom)]);
    colours[1] = -1;
    colours[2] = -1;
}

void CStructure::GetColourEntryText(int entry, CString& out) const
{
    out.Empty();
    switch (displayData.colourCriterion) {
    case 1:
        out.Format("%+d", entry - 4);
        break;
    case 2:
        // Entry 10 holds full occupancy and has no upper bound to print; entry 3 reads 0.3..0.4.
        if (entry == 0)
            out = "0..0.1";
        else if (entry > 9)
            out = "1";
        else
            out.Format("%3.1f..%3.1f", 0.1 * entry, 0.1 * entry + 0.1);
        break;
    case 3:
        FormatSymmetryOperator(out, symmetry.operators[entry]);
        break;
    case 4:
        symmetry.FormatCentringTranslation(out, entry);
        break;
    case 5:
        out.LoadString(entry == 0 ? IDS_CELL_HIGHLIGHTED : IDS_CELL_NORMAL);
        break;
    case 6:
        symmetry.GetWyckoffText(out, entry == 26 ? '@' : char('a' + entry));
        break;
    default:
        break;
    }
}

// The caller's three arrays need 48 elements each, the size of the largest table. Used entries are
// packed to the front in table order, and the slots after them stay at -1 or empty.
int CStructure::GetColorDifferentiationLegend(int* entries, LONG* colours, CString* texts) const
{
    constexpr int Slots = 48;
    std::fill_n(entries, Slots, -1);
    std::fill_n(colours, Slots, -1);
    for (int k = 0; k < Slots; ++k)
        texts[k].Empty();
    const ColourTable table = TableOfMode(displayData, displayData.colourCriterion);
    if (table.size == 0)
        return 0;

    bool used[Slots] = {};
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        if (!atom.IsHidden() && atom.code.parmIndex >= 0)
            used[GetColourEntry(atom)] = true;
    }
    int count = 0;
    for (int k = 0; k < table.size; ++k) {
        if (!used[k])
            continue;
        entries[count] = k;
        colours[count] = LONG(table.colours[k]);
        GetColourEntryText(k, texts[count]);
        ++count;
    }
    return count;
}

// The site must have a valid mixedSiteIndex, as it is not checked here. Fractions are copied as
// stored, and a component takes the colour of the first type component with the same element and
// charge.
int CStructure::GetMixedSiteComponents(int siteIndex, LONG* colours, float* fractions) const
{
    const CParm& site = parms.sites[siteIndex];
    const CMixedSite& mixed = parms.mixedSites[site.mixedSiteIndex];
    const CAtomType& type = atomTypes.types[site.typeIndex];
    const int count = std::min<int>(mixed.count, CMixedSite::MaxComponents);
    for (int k = 0; k < count; ++k) {
        fractions[k] = mixed.occupancies[k];
        // A component the type does not know has no colour of its own.
        colours[k] = -1;
        for (int t = 0; t < std::min<int>(type.componentCount, MaxComponents); ++t)
            if (type.componentElements[t] == mixed.elements[k] && type.componentCharges[t] == mixed.charges[k]) {
                colours[k] = type.componentColours[t];
                break;
            }
    }
    return count;
}

// Marking first and collecting afterwards lists each type once, in type order, however many
// visible atoms use it.
int CStructure::GetLegendAtomTypes(CArray<int>& out) const
{
    out.RemoveAll();
    const INT_PTR typeCount = atomTypes.types.GetSize();
    std::vector<bool> used(size_t(typeCount), false);
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        if (!atom.IsHidden() && atom.code.parmIndex >= 0 && atom.typeIndex >= 0 && atom.typeIndex < typeCount)
            used[size_t(atom.typeIndex)] = true;
    }
    for (INT_PTR t = 0; t < typeCount; ++t)
        if (used[size_t(t)] && !(atomTypes.types[t].options & AtomTypeNotInLegend))
            out.Add(int(t));
    return int(out.GetSize());
}
