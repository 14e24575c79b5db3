// The sections of the data sheet: the structure's descriptive data, crystal data, coordinates,
// displacement parameters and reported geometry as rich-text fragments.
#include "structure.h"

#include "datasheettable.h"
#include "formattedtext.h"

#include "model/base/valuetext.h"

#include "platform/ui/progress.h"

#include <cstring>

// The outermost brace stays open here, so a document built on this head needs one more closing
// brace after its last fragment. The fragments rely on the font table: f4 is a Symbol font that
// they switch to for Greek letters, and f2 at \fs18 is 9 points, as RTF counts font sizes in
// halves.
const char DataSheetRtfHead[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}{\\f3\\fswiss Arial;}{\\f4\\froman\\fprq2\\fcharset2 Symbol;}}{\\colortbl\\red0\\green0"
    "\\blue0;}\\deflang1033\\pard\\plain\\lang1031\\f2\\fs18 ";

// Appends to out without clearing it. Backslashes and braces would otherwise be read as RTF
// syntax.
void AppendRtfEscaped(CString& out, const char* text)
{
    for (const char* p = text; *p; ++p) {
        // Where char is signed, a byte such as 0xE4 would be negative, fail the test against 127
        // and go out raw; as a BYTE it is written as \'e4.
        const BYTE c = BYTE(*p);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c > 127) {
            out.AppendFormat("\\'%02x", unsigned(c));
        } else {
            out += char(c);
        }
    }
}

namespace {

// A converted text opens a group of its own, which is closed behind it.
void AppendConverted(CString& out, const CString& markup)
{
    CString rtf;
    EscapesToRtf(rtf, markup);
    out += rtf;
    out += '}';
}

void AppendGreek(CString& out, const char* text)
{
    CString markup;
    AppendConverted(out, GreekEscapes(markup, text));
}

void AppendFormula(CString& out, const char* text)
{
    CString markup;
    AppendConverted(out, FormulaToEscapes(markup, text));
}

// A fixed field of eight characters, which need not end in a zero.
CString FieldText(const char (&field)[8])
{
    // strnlen stops at the end of the array, so a field that uses all eight characters is taken
    // whole and not read past its end.
    return CString(field, int(strnlen(field, sizeof field)));
}

CString Escaped(const char* text)
{
    CString out;
    AppendRtfEscaped(out, text);
    return out;
}

CString ValueText(int decimals, float value, float esd = -999.0f)
{
    CString text;
    FormatValueEsd(text, decimals, value, esd);
    return text;
}

// The progress after a row of a list, at every fifth row when there is a total (none when it is
// negative); FALSE after a user break.
bool StepDataSheet(int row, int done, int total)
{
    // StepProgress is reached only at rows 0, 5, 10 and so on of a list with a total, so a break
    // is noticed there and nowhere else.
    return row % 5 != 0 || total < 0 || CurrentProgress().StepProgress(done, total) >= 0;
}

}  // namespace

// Appends the chosen section to text without clearing it. FALSE means a user break, which only
// sections 2 to 4 can report; columnFlags matters for the coordinates alone. An unknown section
// adds nothing and still returns TRUE.
BOOL CStructure::GetDataSheetRtf(CString& text, int section, int columnFlags, int progressOffset,
                                 int progressTotal) const
{
    switch (section) {
    case 0:
        AppendBiblioRtf(text);
        return TRUE;
    case 1:
        AppendCrystalDataRtf(text);
        return TRUE;
    case 2:
        return AppendCoordinatesRtf(text, columnFlags, progressOffset, progressTotal);
    case 3:
        return AppendDisplacementsRtf(text, progressOffset, progressTotal);
    case 4:
        return AppendGeometryRtf(text, progressOffset, progressTotal);
    default:
        return TRUE;
    }
}

void CStructure::AppendBiblioRtf(CString& text) const
{
    const CBiblio& b = biblio;
    // Writes a heading and its non-empty texts, each ending its own paragraph, and nothing at all
    // when every text is empty, so that no heading stands alone. The last argument picks the
    // conversion, for a formula or for other text.
    auto block = [&text](const char* heading, std::initializer_list<const CString*> texts, bool formula) {
        bool any = false;
        for (const CString* t : texts)
            any = any || !t->IsEmpty();
        if (!any)
            return;
        text.AppendFormat("\\b \\i %s\\i0 \\b0 \\par\n", heading);
        for (const CString* t : texts) {
            if (t->IsEmpty())
                continue;
            if (formula)
                AppendFormula(text, *t);
            else
                AppendGreek(text, *t);
            text += "\\par ";
        }
    };
    block("Name", {&b.commonName, &b.systematicName}, false);
    block("Formula", {&b.structuralFormula, &b.analyticalFormula}, true);
    block("Author(s)", {&b.authors}, false);
    block("Title", {&b.title}, false);
    // Only the journal code decides whether this line appears; an empty volume, year or page
    // leaves a gap between the fixed punctuation. FieldText comes before Escaped because Escaped
    // reads up to a terminating zero.
    if (b.journalCode[0])
        text.AppendFormat("\\b \\i Journal\\i0 \\b0 \\par\n%s %s (%s), pp. %s - %s\\par\n",
                          Escaped(FieldText(b.journalCode)).GetString(), Escaped(FieldText(b.volume)).GetString(),
                          Escaped(FieldText(b.year)).GetString(), Escaped(FieldText(b.firstPage)).GetString(),
                          Escaped(FieldText(b.lastPage)).GetString());
    block("Mineral name", {&b.mineralName}, false);
    block("Compound source", {&b.compoundSource}, false);
    block("Structure type", {&b.structureType}, false);
    block("Creation method", {&b.creationMethod}, false);
    block("Comment", {&b.comments}, false);
}

// A line appears only if its quantity is present: a text that is not empty, a number other than
// -999, a positive Z. The crystal system is the exception and is always written. Each line starts
// with \pard, which drops the tab stops of the line before, and then sets its own at 2880 twips,
// two inches.
void CStructure::AppendCrystalDataRtf(CString& text) const
{
    const CCrystalData& d = crystalData;
    constexpr float Unset = -999.0f;
    if (!biblio.formulaSum.IsEmpty()) {
        text += "\\par\\pard\\tx2880 Formula sum\\tab ";
        AppendFormula(text, biblio.formulaSum);
    }
    if (d.calculatedFormulaWeight != Unset)
        text += "\\par\\pard\\tqdec\\tx2880 Formula weight\\tab " + ValueText(2, d.calculatedFormulaWeight);
    CString value;
    symmetry.GetCrystalSystemName(value);
    text += "\\par\\pard\\tqdec\\tx2880 Crystal system\\tab " + value;
    if (!symmetry.hermannMauguin.IsEmpty()) {
        symmetry.GetSpaceGroupText(value, TRUE);
        text += "\\par\\pard\\tx2880 Space group\\tab " + value;
    }
    if (cell.IsComplete()) {
        text +=
            "\\par\\pard\\tx2880 Unit cell dimensions\\tab \\i a\\i0  = " + ValueText(4, cell.a, cell.esdA) + " \\'C5";
        // The axis a is printed for any complete cell, the other five parameters only if their bit
        // is set in this mask. A mask of 4 + 16 = 20 adds the lines for c and beta and leaves out
        // b, alpha and gamma.
        const int free = GetFreeCellParameters();
        struct FreeParameter {
            int bit;
            const char* before;
            int decimals;
            float value, esd;
            const char* after;
        };
        // The bits must agree with those of GetFreeCellParameters. \'C5 is the angstrom sign and
        // \'B0 the degree sign in the ANSI character set, and the letters a, b and g show as
        // alpha, beta and gamma in the Symbol font f4.
        const FreeParameter parameters[] = {
            {2, "\\i b\\i0  = ", 4, cell.b, cell.esdB, " \\'C5"},
            {4, "\\i c\\i0  = ", 4, cell.c, cell.esdC, " \\'C5"},
            {8, "{\\f4 a} = ", 2, cell.alpha, cell.esdAlpha, " \\'B0"},
            {16, "{\\f4 b} = ", 2, cell.beta, cell.esdBeta, " \\'B0"},
            {32, "{\\f4 g} = ", 2, cell.gamma, cell.esdGamma, " \\'B0"},
        };
        for (const FreeParameter& p : parameters)
            if (free & p.bit)
                text +=
                    CString("\\par\\pard\\tx2880\\tab ") + p.before + ValueText(p.decimals, p.value, p.esd) + p.after;
    }
    if (d.volume != Unset)
        text += "\\par\\pard\\tx2880 Cell volume\\tab " + ValueText(2, d.volume, d.volumeEsd) + " \\'C5{\\super 3}\n";
    if (d.z > 0)
        text.AppendFormat("\\par\\pard\\tx2880 Z\\tab %d\n", int(d.z));
    if (d.calculatedDensity != Unset)
        text +=
            "\\par\\pard\\tx2880 Density, calculated\\tab " + ValueText(3, d.calculatedDensity) + " g/cm{\\super 3}\n";
    if (d.measuredDensity != Unset)
        text += "\\par\\pard\\tx2880 Density, measured\\tab " + ValueText(3, d.measuredDensity) + " g/cm{\\super 3}\n";
    if (d.meltingPoint != Unset)
        text += "\\par\\pard\\tx2880 Melting point\\tab " + ValueText(2, d.meltingPoint) + " K\n";
    if (d.rAll != Unset)
        text += "\\par\\pard\\tx2880 R{\\sub All}\\tab " + ValueText(3, d.rAll) + "\n";
    if (d.rObs != Unset)
        text += "\\par\\pard\\tx2880 R{\\sub Obs}\\tab " + ValueText(3, d.rObs) + "\n";
    if (!biblio.pearsonCode.IsEmpty())
        text += "\\par\\pard\\tx2880 Pearson code\\tab " + Escaped(biblio.pearsonCode) + "\n";
    if (!biblio.formulaType.IsEmpty()) {
        text += "\\par\\pard\\tx2880 Formula type\\tab ";
        AppendConverted(text, biblio.formulaType);
        text += "\n";
    }
    if (!biblio.wyckoffSequence.IsEmpty()) {
        text += "\\par\\pard\\tx2880 Wyckoff sequence\\tab ";
        CString markup;
        AppendConverted(text, WrapDigitsInHighMarkup(markup, biblio.wyckoffSequence));
        text += "\n";
    }
}

BOOL CStructure::AppendCoordinatesRtf(CString& text, int columnFlags, int progressOffset, int progressTotal) const
{
    const int isoKind = parms.GetIsotropicDisplacementKind();
    // One mask drives both the heading here and the cells in FormatDataSheetRow, so a new column
    // needs its bit in both. Bits 0x01 and 0x10 are always set. With charges, columnFlags 3 and
    // neither occupancies nor an isotropic column, the mask is 0x11 + 0x02 + 0x04 + 0x40 = 0x57.
    int columns = 0x01 | 0x10;
    if (parms.HasCharges())
        columns |= 0x02;
    if (columnFlags & 1)
        columns |= 0x04;
    if (columnFlags & 2)
        columns |= 0x40;
    if (parms.HasPartialOccupancies())
        columns |= 0x08;
    if (isoKind == 4 || isoKind == 5)
        columns |= 0x20;
    // Tab stops every 1000 twips, a column wider where its cells need it.
    DataSheetTable table(std::vector<int>(8, 1000));
    CString heading = "Atom";
    if (columns & 0x02)
        heading += "\\tab Ox.";
    if (columns & 0x04)
        heading += "\\tab Wyck.";
    // The columns do not follow the order of the bits: Symm. (0x40) stands before Occ. (0x08).
    // With every column present the heading has eight tabs, one for each stop of the table.
    if (columns & 0x40)
        heading += "\\tab Symm.";
    if (columns & 0x08)
        heading += "\\tab Occ.";
    heading += "\\tab x\\tab y\\tab z";
    if (isoKind == 5)
        heading += "\\tab B";
    else if (isoKind == 4)
        heading += "\\tab U";
    table.AddRow(heading, true);
    BOOL complete = TRUE;
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
        CString row;
        table.AddRow(parms.sites[i].FormatDataSheetRow(row, columns));
        // The current row is already in the table when a break is noticed, and the table is still
        // written below, so text ends with whole rows although FALSE is returned.
        if (!StepDataSheet(int(i), progressOffset + int(i), progressTotal)) {
            complete = FALSE;
            break;
        }
    }
    table.Write(text);
    return complete;
}

BOOL CStructure::AppendDisplacementsRtf(CString& text, int progressOffset, int progressTotal) const
{
    const int kind = parms.GetAnisotropicDisplacementKind();
    // Without anisotropic data not even a heading is written, and the result is TRUE because
    // nothing was broken off.
    if (kind == 0)
        return TRUE;
    DataSheetTable table(std::vector<int>(7, 1000));
    CString heading = "Atom";
    if (kind == 3) {
        for (const char* ij : {"11", "22", "33", "12", "13", "23"})
            heading.AppendFormat("\\tab{\\f4 b}{\\sub %s}", ij);
    } else {
        const char letter = kind == 2 ? 'B' : 'U';
        for (const char* ij : {"11", "22", "33", "12", "13", "23"})
            heading.AppendFormat("\\tab\\i %c\\i0 {\\sub %s}", letter, ij);
    }
    table.AddRow(heading, true);
    BOOL complete = TRUE;
    for (INT_PTR i = 0; i < parms.therms.GetSize(); ++i) {
        const CTherm& therm = parms.therms[i];
        CString row;
        // A record whose siteIndex lies outside the site list keeps its row, with an empty name
        // before the tab, so that its values stay in their columns.
        if (therm.siteIndex >= 0 && therm.siteIndex < parms.sites.GetSize())
            row += parms.sites[therm.siteIndex].label;
        row += "\\tab ";
        table.AddRow(therm.FormatDataSheetRow(row));
        if (!StepDataSheet(int(i), progressOffset + int(i), progressTotal)) {
            complete = FALSE;
            break;
        }
    }
    table.Write(text);
    return complete;
}

// Works in two passes. The first collects the distinct symmetry operations of all distances,
// angles and torsions in keys; the second writes the rows, whose footnotes are looked up there,
// and then lists the operations. The collection must be complete before the first row is
// formatted.
BOOL CStructure::AppendGeometryRtf(CString& text, int progressOffset, int progressTotal) const
{
    CArray<LONG> keys;
    keys.SetSize(0, 16);
    // The identity gets no entry, and any other operation gets one, at its first appearance. Its
    // position gives its Roman numeral in the closing list, so reordering the loops below would
    // renumber the operations.
    auto enter = [&keys](const SymmetryCode& code) {
        if (code.IsIdentity())
            return;
        const LONG key = OperationKey(code);
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            if (keys[i] == key)
                return;
        keys.Add(key);
    };
    for (INT_PTR i = 0; i < geomInfos.distances.GetSize(); ++i)
        for (const SymmetryCode& code : geomInfos.distances[i].codes)
            enter(code);
    for (INT_PTR i = 0; i < geomInfos.angles.GetSize(); ++i)
        for (const SymmetryCode& code : geomInfos.angles[i].codes)
            enter(code);
    for (INT_PTR i = 0; i < geomInfos.torsions.GetSize(); ++i)
        for (const SymmetryCode& code : geomInfos.torsions[i].codes)
            enter(code);

    auto label = [this](const SymmetryCode& code) -> CString {
        if (code.parmIndex < 0 || code.parmIndex >= parms.sites.GetSize())
            return CString();
        return parms.sites[code.parmIndex].label;
    };
    auto note = [&keys](const SymmetryCode& code) {
        CString out;
        FormatSymmetryFootnote(out, code, keys);
        return out;
    };
    // The temporary strings live until the end of the statement, so the GetString pointers hold
    // during Format. Each entry contains exactly one tab, before its value, and the stops in group
    // count on that.
    auto distance = [&](int i) {
        const CGeomDist& d = geomInfos.distances[i];
        CString out;
        out.Format("%s\\'97%s%s\\tab %s", label(d.codes[0]).GetString(), label(d.codes[1]).GetString(),
                   note(d.codes[1]).GetString(), ValueText(3, d.distance, d.esd).GetString());
        return out;
    };
    auto angle = [&](int i) {
        const CGeomAngle& a = geomInfos.angles[i];
        CString out;
        out.Format("%s%s\\'97%s\\'97%s%s\\tab %s", label(a.codes[0]).GetString(), note(a.codes[0]).GetString(),
                   label(a.codes[1]).GetString(), label(a.codes[2]).GetString(), note(a.codes[2]).GetString(),
                   ValueText(2, a.angle, a.esd).GetString());
        return out;
    };
    auto torsion = [&](int i) {
        const CGeomTorsion& t = geomInfos.torsions[i];
        CString out;
        out.Format("%s%s\\'97%s\\'97%s%s\\'97%s%s\\tab %s", label(t.codes[0]).GetString(), note(t.codes[0]).GetString(),
                   label(t.codes[1]).GetString(), label(t.codes[2]).GetString(), note(t.codes[2]).GetString(),
                   label(t.codes[3]).GetString(), note(t.codes[3]).GetString(),
                   ValueText(1, t.torsion, t.esd).GetString());
        return out;
    };

    bool broken = false;
    bool earlier = false;
    int done = 0;
    // Writes one kind of entry in two columns. A break in one group skips all later ones, and an
    // empty kind leaves no blank line behind, as earlier is set only by a group that has entries.
    auto group = [&](int n, const auto& entry) {
        if (broken || n == 0)
            return;
        if (earlier)
            text += "\\par\n";
        earlier = true;
        // Entries run down the left column first, and rounding up puts an odd one there. With n =
        // 5 there are 3 rows: entries 0 and 3, 1 and 4, then 2 alone, because 2 + 3 is not below
        // 5.
        const int rows = (n + 1) / 2;
        // A pair at the margin, its value at 3000 twips, the next pair at 4000 and its value at
        // 7000, each further along where the texts before it need the room.
        DataSheetTable table({3000, 1000, 3000});
        for (int r = 0; r < rows && !broken; ++r) {
            CString row = entry(r) + "\\tab ";
            if (r + rows < n)
                row += entry(r + rows);
            table.AddRow(row);
            // A row holds two entries, hence 2 * r, and done adds the groups before. After 7
            // distances, row 5 of the angles reports progressOffset + 7 + 10.
            broken = !StepDataSheet(r, progressOffset + done + 2 * r, progressTotal);
        }
        table.Write(text);
        done += n;
    };
    group(int(geomInfos.distances.GetSize()), distance);
    group(int(geomInfos.angles.GetSize()), angle);
    group(int(geomInfos.torsions.GetSize()), torsion);

    // This list is written even after a break, so the footnotes of the rows already in text keep
    // their explanation.
    if (keys.GetSize() > 0) {
        text += "\\par\n\\par\\b Symmetry codes:\\b0\n";
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            if (i % 4 == 0)
                text += "\\par";
            // Unpacks a key: the low byte is opCentring, and the next three are the translations,
            // each raised by 128 to fit an unsigned byte. The key 0x7F808101 gives opCentring 1
            // and the bytes 129, 128 and 127, so the translations are 1, 0 and -1.
            const DWORD key = DWORD(keys[i]);
            SymmetryCode code;
            code.opCentring = BYTE(key & 0xFF);
            for (int axis = 0; axis < 3; ++axis)
                code.translation[axis] = static_cast<signed char>(int((key >> (8 * (axis + 1))) & 0xFF) - 128);
            CString operation;
            GetSymmetryOperatorText(code, operation);
            text.AppendFormat("(%s) %s%s", FormatRomanNumeral(int(i) + 1).GetString(), operation.GetString(),
                              i + 1 == keys.GetSize() ? "." : "; ");
        }
    }
    return broken ? FALSE : TRUE;
}
