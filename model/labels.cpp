/*
 * Produces the text shown beside atoms and bonds, merges label settings for editing, and moves
 * labels through the archive. Intersect folds several labels into one template, and ApplyDefined
 * lays its unmixed fields over a label; both rely on the same markers, so they must agree on how
 * each field shows that it is mixed. GetAtomText and GetBondText prefer a typed text and otherwise
 * generate one from content and format. Record loading starts after tag and length, so the caller
 * chooses between CLabels::Serialize for atom labels and LoadBondLabel for bond labels. Undo
 * snapshots have a separate form without tag or length that also keeps kind and rect.
 */
#include "labels.h"

#include "atoms.h"
#include "model/base/conf.h"
#include "designs.h"
#include "model/base/elements.h"
#include "formattedtext.h"
#include "parms.h"
#include "model/base/recordfields.h"
#include "model/base/symmetrycode.h"
#include "model/base/valuetext.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CLabel, CObject, 0)
IMPLEMENT_SERIAL(CLabels, CObject, 0)

namespace {

constexpr LONG LabelRecordVersion = 1;
// Payload bytes besides the text: 4 for the version, 64 for the fields from content to flags, and
// 4 for the count in front of the text. A field added to the record must raise this number.
constexpr LONG LabelRecordFixedLength = 72;
constexpr float Undefined = -999.0f;  // charge and length

// The marker has its own type parameter because its constant need not have the field's type; it is
// converted on assignment.
template <typename T, typename M>
void MixIfDifferent(T& field, const T& other, M mixed)
{
    if (field != other)
        field = T(mixed);
}

template <typename T, typename M>
void TakeIfDefined(T& field, const T& templ, M mixed)
{
    // The marker is converted to the field's type before the comparison, so it equals the value
    // MixIfDifferent stored.
    if (templ != T(mixed))
        field = templ;
}

// The face name within its field, always terminated.
void CopyFontName(char (&field)[32], const char* name)
{
    // Clearing the whole field first leaves zeros behind the name. At most 31 characters are
    // copied, so the last byte stays zero even for a longer name.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, name, strnlen(name, sizeof field - 1));
}

LabelSettings& DefaultsOf(LONG kind)
{
    // Any kind other than AtomLabelKind selects the bond settings.
    return kind == AtomLabelKind ? static_cast<LabelSettings&>(theConf.AtomLabel)
                                 : static_cast<LabelSettings&>(theConf.BondLabel);
}

CString& DefaultTextOf(LONG kind)
{
    return kind == AtomLabelKind ? theConf.AtomLabelText : theConf.BondLabelText;
}

CString ElementSymbol(int element)
{
    char symbol[3];
    return CString(ElementNumberToSymbol(symbol, element));
}

CString SiteLabel(const CParm& parm)
{
    // The length is bounded by the field, so a label that fills it without a terminating zero is
    // not read past its end.
    return CString(parm.label, int(strnlen(parm.label, sizeof parm.label)));
}

}  // namespace

// A new label is an element-symbol label for an atom. Its font name is empty, so IsComplete stays
// FALSE until one is set.
CLabel::CLabel()
    : kind(AtomLabelKind), content(0), format(0), offset{0, 0, 0}, size(0.5f), colour(-1), fontName{},
      fontAttributes(0), alignment(0), flags(0)
{
}

// Can be repeated over any number of labels because a mixed field stays mixed: formats 1, 1 and 2
// give 1 after the second label and -1 after the third. kind and rect are left as they were.
CLabel& CLabel::Intersect(const CLabel& other)
{
    MixIfDifferent(content, other.content, MixedShort);
    MixIfDifferent(format, other.format, MixedShort);
    for (int i = 0; i < 3; ++i)
        MixIfDifferent(offset[i], other.offset[i], MixedValue);
    MixIfDifferent(size, other.size, MixedValue);
    MixIfDifferent(colour, other.colour, MixedColour);
    // An empty font name is the mixed marker of this field.
    if (CString(fontName).CompareNoCase(other.fontName) != 0)
        CopyFontName(fontName, "");
    // Bit fields have no mixed marker. Bold and italic (3) combined with bold alone (1) leaves
    // bold (1).
    fontAttributes &= other.fontAttributes;
    MixIfDifferent(alignment, other.alignment, MixedShort);
    flags = SHORT(flags & other.flags);
    if (text != other.text)
        text.Empty();
    return *this;
}

void CLabel::ApplyDefined(const CLabel& templ)
{
    TakeIfDefined(content, templ.content, MixedShort);
    TakeIfDefined(format, templ.format, MixedShort);
    for (int i = 0; i < 3; ++i)
        TakeIfDefined(offset[i], templ.offset[i], MixedValue);
    TakeIfDefined(size, templ.size, MixedValue);
    TakeIfDefined(colour, templ.colour, MixedColour);
    if (templ.fontName[0])
        CopyFontName(fontName, templ.fontName);
    fontAttributes = templ.fontAttributes;
    TakeIfDefined(alignment, templ.alignment, MixedShort);
    flags = templ.flags;
    // An empty text is the mixed one, except beside a content of the template's own other than
    // the individual text: then it is cleared, so that the content shows.
    const SHORT individual = templ.kind == AtomLabelKind ? LabelAtomIndividual : LabelBondIndividual;
    // The individual content is 5 for atoms and 2 for bonds, hence the choice by kind. A bond
    // template with content 0 and no text erases a typed text, which would otherwise keep hiding
    // the bond length; with content 2 or mixed content the typed text stays.
    if (!templ.text.IsEmpty() || (templ.content != MixedShort && templ.content != individual))
        text = templ.text;
}

// Text, font attributes and flags are not tested: an empty text is also a normal value, and the
// bit fields cannot be mixed.
BOOL CLabel::IsComplete() const
{
    if (content == MixedShort || format == MixedShort || alignment == MixedShort || colour == MixedColour ||
        size == MixedValue || !fontName[0])
        return FALSE;
    for (float v : offset)
        if (v == MixedValue)
            return FALSE;
    return TRUE;
}

// kind must be set before the call, since it selects the defaults and is not changed here.
void CLabel::LoadDefaults()
{
    const LabelSettings& d = DefaultsOf(kind);
    content = SHORT(d.Content);
    format = SHORT(d.Format);
    alignment = SHORT(d.Align);
    fontAttributes = d.FontAttributes;
    flags = d.Flags;
    for (int i = 0; i < 3; ++i)
        offset[i] = d.Position[i];
    size = d.Size;
    colour = LONG(d.Color);
    CopyFontName(fontName, d.FontName);
    text = DefaultTextOf(kind);
}

// Values are copied as they stand, mixed markers included; IsComplete tells whether any are left.
void CLabel::SaveAsDefaults() const
{
    LabelSettings& d = DefaultsOf(kind);
    d.Content = content;
    d.Format = format;
    d.Align = alignment;
    d.FontAttributes = SHORT(fontAttributes);
    d.Flags = flags;
    for (int i = 0; i < 3; ++i)
        d.Position[i] = offset[i];
    d.Size = size;
    d.Color = COLORREF(colour);
    d.FontName = fontName;
    DefaultTextOf(kind) = text;
}

// The result is markup, as the superscript formats show. A format that its content does not list
// mostly leaves the text empty and gives FALSE, but the symbol, site-label and element-charge
// contents fall back to a text of their own.
BOOL CLabel::GetAtomText(CString& out, int atomNumber, const CAtom& atom, const CParm& parm) const
{
    if (!text.IsEmpty()) {
        GreekEscapes(out, text);
        return TRUE;
    }
    out.Empty();
    const CString symbol = ElementSymbol(parm.element);
    const float c = parm.charge;
    // Rounds to the nearest whole charge with halves going up: 1.5 becomes 2 and -1.5 becomes -1.
    // An undefined charge also passes through here, but both charge contents test c before they
    // use k.
    const int k = int(std::floor(c + 0.5f));
    switch (content) {
    case LabelElementSymbol:
        out = symbol;
        // Turns the second letter into a capital, so "Cl" becomes "CL".
        if (format == 1 && out.GetLength() > 1)
            out.SetAt(1, ToUpper1252(out[1]));
        break;
    case LabelSiteLabel: {
        const CString label = SiteLabel(parm);
        char element[3];
        CString rest;
        // Format 1 joins both parts plainly, 2 raises the rest and 3 lowers it. With another
        // format, or a label that cannot be split, the site label is used unchanged.
        if (format >= 1 && format <= 3 && SplitAtomLabel(label, element, rest)) {
            const char* pattern = format == 1 ? "%s%s" : format == 2 ? "%s\\h+%s\\h-" : "%s\\l+%s\\l-";
            out.Format(pattern, element, rest);
        } else {
            out = label;
        }
        break;
    }
    case LabelIdentifier:
        if (format == 0)
            FormatSymmetryCode(out, atom.code);
        else if (format == 1)
            out.Format("%d", int(atom.code.parmIndex) + 1);
        else if (format == 2)
            out.Format("%d", atomNumber + 1);
        break;
    case LabelElementCharge:
        // Without a charge the symbol stands alone, so that -999 does not appear in the picture.
        if (c == Undefined) {
            out = symbol;
            break;
        }
        switch (format) {
        case 0:
            out.Format("%s%+d", symbol, k);
            break;
        case 1:
            out.Format("%s(%+d)", symbol, k);
            break;
        case 2:
            out.Format("%s%+6.3f", symbol, c);
            break;
        case 3:
            out.Format("%s(%+6.3f)", symbol, c);
            break;
        case 4:
            out.Format("%s\\h+%+d\\h-", symbol, k);
            break;
        case 5:
            out.Format("%s\\h+%+6.3f\\h-", symbol, c);
            break;
        default:
            // Puts the sign behind the number, as in 3+ or 2-; a charge that rounds to zero gets a
            // blank in place of the sign.
            out.Format("%s\\h+%d%c\\h-", symbol, std::abs(k), k >= 1 ? '+' : k < 0 ? '-' : ' ');
            break;
        }
        break;
    case LabelCharge:
        if (c == Undefined)
            break;
        switch (format) {
        case 0:
            out.Format("%+d", k);
            break;
        case 1:
            out.Format("%d", k);
            break;
        case 2:
            out.Format("%+6.3f", c);
            break;
        case 3:
            out.Format("%6.3f", c);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // A text made up of blanks ends up empty and so counts as no text.
    out.TrimRight();
    return !out.IsEmpty();
}

BOOL CLabel::GetBondText(CString& out, int bondNumber, float length, float uncertainty) const
{
    if (!text.IsEmpty()) {
        GreekEscapes(out, text);
        return TRUE;
    }
    out.Empty();
    if (content == LabelBondLength) {
        if (length == Undefined) {
            // An unmeasured length still yields a visible label, so the result is TRUE.
            out = "?";
            return TRUE;
        }
        const bool pm = (format & LabelPicometres) != 0;
        const float scale = pm ? 100.0f : 1.0f;
        // Undefined tells the formatter that no uncertainty is wanted. A wanted but negative one,
        // such as -999, becomes 0 before scaling.
        const float esd = (format & LabelUncertainty) ? std::max(uncertainty, 0.0f) * scale : Undefined;
        // One decimal in picometres matches three in Angstrom: 1.543 is shown as 154.3. Length and
        // uncertainty are scaled alike to stay comparable.
        FormatValueEsd(out, pm ? 1 : 3, length * scale, esd);
        // The character \xC5 is the Angstrom sign in Windows-1252.
        if (format & LabelUnit)
            out += pm ? " pm" : " \xC5";
    } else if (content == LabelBondIdentifier) {
        out.Format("#%d", bondNumber + 1);
    }
    return !out.IsEmpty();
}

void CLabel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Must agree with the bytes WriteCountedText adds after its count: none for an empty text,
        // otherwise the characters and a terminating zero.
        const LONG n = text.IsEmpty() ? 0 : text.GetLength() + 1;
        ar << (kind == AtomLabelKind ? AtomLabelTag : BondLabelTag) << LONG(LabelRecordFixedLength + n)
           << LabelRecordVersion;
    } else {
        LONG version;
        // The version is read to move past it; its value does not change how the fields are read.
        ar >> version;
    }
    TransferField(ar, content);
    TransferField(ar, format);
    for (float& v : offset)
        TransferField(ar, v);
    TransferField(ar, size);
    TransferField(ar, colour);
    TransferTextField(ar, fontName);
    TransferField(ar, fontAttributes);
    TransferField(ar, alignment);
    TransferField(ar, flags);
    if (ar.IsStoring())
        WriteCountedText(ar, text);
    else
        text = ReadCountedText(ar);
}

// Stores the same fields as the record in the same order, but puts kind in front, because no tag
// tells it, and the last drawn rectangle at the end.
void CLabel::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << BYTE(kind);
    } else {
        BYTE k;
        ar >> k;
        kind = k;
    }
    TransferField(ar, content);
    TransferField(ar, format);
    for (float& v : offset)
        TransferField(ar, v);
    TransferField(ar, size);
    TransferField(ar, colour);
    TransferTextField(ar, fontName);
    TransferField(ar, fontAttributes);
    TransferField(ar, alignment);
    TransferField(ar, flags);
    TransferField(ar, text);
    for (LONG* v : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        TransferField(ar, *v);
}

void CLabels::LoadLabel(CArchive& ar, LONG kind)
{
    CLabel label;
    // The payload does not hold the kind, so it comes from the caller. The label joins the array
    // after it has been read completely, so a read that fails by exception adds nothing.
    label.kind = kind;
    label.Serialize(ar);
    labels.Add(label);
}

void CLabels::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        LoadLabel(ar, AtomLabelKind);
        return;
    }
    // Atom and bond labels share one array, and each label's kind decides the tag written for it.
    for (INT_PTR i = 0; i < labels.GetSize(); ++i)
        labels[i].Serialize(ar);
}

void CLabels::LoadBondLabel(CArchive& ar)
{
    LoadLabel(ar, BondLabelKind);
}

void CLabels::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(labels.GetSize());
        for (INT_PTR i = 0; i < labels.GetSize(); ++i)
            labels[i].SerializeBackup(ar);
        return;
    }
    const LONG count = ReadRecordCount(ar);
    // Label by label, so that a damaged count meets the end of the data before it can claim
    // memory.
    RemoveAll();
    for (LONG i = 0; i < count; ++i) {
        CLabel label;
        label.SerializeBackup(ar);
        labels.Add(label);
    }
}
