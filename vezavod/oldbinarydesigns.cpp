// The packed designs, labels, user texts and polyhedron designs of the old binary format and
// their conversion to and from the structure record's forms. flag 1 converts old to record,
// 0 record to old.
#include "oldbinary.h"
#include "vezavoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Colours hold red in the lowest byte and blue in the third, so a real colour is never negative
// and NoColour cannot clash with one.
constexpr LONG Black = 0;
constexpr LONG White = 0xFFFFFF;
constexpr LONG NoColour = -1;

// Colour classes of the style byte's bits 6 and 7.
constexpr int ClassOwn = 0x00;  // below 64
constexpr int ClassBlack = 0x40;  // 64 to 127
constexpr int ClassWhite = 0x80;  // 128 to 191
constexpr int ClassNone = 0xC0;  // 192 and above

// Three zero bytes stand for no colour, so black cannot be told apart from it in a packed design:
// a stored 0 always comes back as NoColour.
LONG OldColour(const BYTE* p)
{
    const LONG colour = LONG(p[0] | p[1] << 8 | p[2] << 16);
    return colour == 0 ? NoColour : colour;
}

void PutOldColour(BYTE* p, LONG colour)
{
    // Without this step the three low bytes of -1 would be written as FF FF FF, which reads back
    // as white.
    if (colour == NoColour)
        colour = 0;
    p[0] = BYTE(colour);
    p[1] = BYTE(colour >> 8);
    p[2] = BYTE(colour >> 16);
}

// A colour of its own: neither black, white nor none.
bool IsOwnColour(LONG colour)
{
    return colour != Black && colour != White && colour != NoColour;
}

LONG ClassColour(int colourClass)
{
    // ClassOwn and ClassNone both yield NoColour, so callers must record which of the two it was
    // in a separate byte of the record.
    return colourClass == ClassBlack ? Black : colourClass == ClassWhite ? White : NoColour;
}

// Offset 28 of an atom design from the style number.
BYTE AtomShape(int s)
{
    if (s == 0)
        return 0;
    // Two neighbouring style numbers share one shape: 3 and 4 give 2, 5 and 6 give 3, up to 15 and
    // 16 giving 8. The low bit is left to say where the colour goes.
    if (s >= 3 && s <= 16)
        return BYTE((s + 1) / 2);
    return 1;
}

// Offset 31 of an atom design from the style number.
BYTE AtomShading(int s)
{
    static constexpr BYTE shading[] = {3, 4, 6, 5, 7, 8};
    // Style numbers 17 to 28 index the table in pairs, so 17 and 18 both give 3 and 27 and 28 both
    // give 8. Numbers outside that range give 1.
    return s >= 17 && s <= 28 ? shading[(s - 17) / 2] : 1;
}

void SetFloats(BYTE* p, float v, int count)
{
    for (int i = 0; i < count; ++i)
        PutOldFloat(p + 4 * i, v);
}

// Signed hundredths to a float and back. The way back rounds: truncating would turn the float
// nearest to 0.1 into 9 hundredths.
float Hundredths(BYTE b)
{
    return float(static_cast<signed char>(b)) / 100.0f;
}

BYTE ToHundredths(float v)
{
    // The clamp keeps the value within a signed byte before the cast, which would otherwise wrap:
    // 1.5 becomes 150, is held at 127 and reads back as 1.27.
    return BYTE(static_cast<signed char>(std::clamp(std::lround(v * 100.0f), -128L, 127L)));
}

}  // namespace

// A packed design holds one colour and a style byte, while the record has three colour fields plus
// shape, lighting and shading bytes. Reading spreads the style byte over those fields; writing
// picks the one colour to keep and folds the rest back into the style.
void CVezavoder::VezavodAtomDesign(BYTE* old, AtomDesignRecord& design, int flag)
{
    BYTE* d = design.bytes;
    if (flag) {
        std::memset(d, 0, AtomDesignRecord::size);
        const LONG colour = OldColour(old);
        const int style = old[3];
        // The low five bits are the style number and the top two the colour class; bit 0x20 falls
        // in neither mask and is ignored.
        const int s = style & 0x1F;
        const int colourClass = style & 0xC0;
        design.SetFloatAt(0, Unset);
        design.SetFloatAt(4, Unset);
        d[31] = AtomShading(s);
        // An odd style puts the stored colour at 8 and the class colour at 12 and 16; an even
        // style does the reverse.
        if (style & 1) {
            design.SetInt32At(8, colour);
            if (colourClass == ClassOwn || colourClass == ClassNone) {
                design.SetInt32At(12, NoColour);
                design.SetInt32At(16, NoColour);
                d[30] = colourClass == ClassOwn ? 2 : 0;
            } else {
                design.SetInt32At(12, ClassColour(colourClass));
                design.SetInt32At(16, ClassColour(colourClass));
                d[30] = s == 15 || s == 16 ? 3 : 1;
            }
        } else {
            design.SetInt32At(12, colour);
            design.SetInt32At(16, colour);
            design.SetInt32At(8, ClassColour(colourClass));
            if (colourClass == ClassOwn)
                d[31] = 2;
            else if (colourClass == ClassNone)
                d[31] = 0;
        }
        d[28] = AtomShape(s);
        // These floats and the 128 have no source in the five packed bytes, so they get fixed
        // values. Bytes not set here stay zero from the memset.
        SetFloats(d + 32, 1.0f, 3);
        SetFloats(d + 56, 1.0f, 1);
        d[60] = 128;
        return;
    }
    const LONG c1 = design.Int32At(8), c2 = design.Int32At(12), c3 = design.Int32At(16);
    const int shape = d[28], lighting = d[30];
    // The byte is taken as signed because the choice of colour below also tests for negative
    // shading.
    const int shading = static_cast<signed char>(d[31]);
    LONG colour;
    int colourClass, f;
    // The branch order decides which colour survives: the one at 16 first, then the one at 12, and
    // otherwise the one at 8. In the first two cases f is 1 when the colour at 8 can be expressed
    // by the class, which makes the style number even.
    if (IsOwnColour(c3) && (shading >= 3 || shading < 0)) {
        colour = c3;
        colourClass = c1 == White ? ClassWhite : ClassBlack;
        f = c1 == White || c1 == Black;
    } else if (IsOwnColour(c2) && lighting != 0 && lighting != 2) {
        colour = c2;
        colourClass = shading == 0 ? ClassNone : shading == 2 ? ClassOwn : c1 == White ? ClassWhite : ClassBlack;
        f = shading == 0 || shading == 2 || c1 == White || c1 == Black;
    } else {
        // Example: red at 8, no other colours, lighting 2 and shading 3 give ClassOwn, f = 0 and
        // style number 2 * 3 + 11 = 17, so the packed bytes are FF 00 00 11 00.
        colour = c1;
        colourClass = lighting == 0 ? ClassNone : lighting == 2 ? ClassOwn : c2 == White ? ClassWhite : ClassBlack;
        f = 0;
    }
    int styleBits;
    // Each base number is odd and f makes it even. The largest result is 2 * 8 + 11 + 1 = 28, so
    // it fits the low five bits and never touches the class bits.
    if (shading >= 3 && shading <= 8)
        styleBits = 2 * shading + 11 + f;
    else if (shape >= 2 && shape <= 6)
        styleBits = 2 * shape - 1 + f;
    else
        styleBits = 1 + f;
    PutOldColour(old, colour);
    old[3] = BYTE(colourClass | styleBits);
    old[4] = 0;
}

// Works like the atom conversion with two colours, at 4 and 8, and a width. The link between style
// number and colour place differs, so the atom rules cannot be reused here.
void CVezavoder::VezavodBondDesign(BYTE* old, BondDesignRecord& design, int flag)
{
    BYTE* d = design.bytes;
    if (flag) {
        std::memset(d, 0, BondDesignRecord::size);
        const LONG colour = OldColour(old);
        const int style = old[3];
        const int s = style & 0x1F;
        const int colourClass = style & 0xC0;
        const LONG c = ClassColour(colourClass);
        // The width byte covers 0 to 1.275 in steps of 0.005; a stored 20 becomes 0.1.
        design.SetFloatAt(0, float(old[4]) * 0.005f);
        // These styles put the stored colour at 8 and the class colour at 4. From 9 up it is the
        // odd numbers that do so, whereas in atom designs odd numbers use the first colour field.
        if (s == 5 || s == 6 || (s >= 9 && (style & 1))) {
            design.SetInt32At(4, c);
            design.SetInt32At(8, colour);
            if (s >= 8)
                d[19] = BYTE(((s - 8) >> 1) + 3);
            else
                d[19] = colourClass == ClassNone ? 0 : colourClass == ClassOwn ? 2 : 1;
            d[18] = s == 5 ? 1 : 4;
        } else {
            design.SetInt32At(4, colour);
            design.SetInt32At(8, c);
            if (colourClass == ClassOwn || colourClass == ClassNone)
                d[18] = 0;
            else
                d[18] = s == 2 ? 3 : s == 3 || s == 7 ? 4 : 1;
            d[19] = s < 8 ? 1 : BYTE(((s - 8) >> 1) + 3);
        }
        d[16] = s == 0 ? 0 : s == 2 || s == 3 ? 1 : 2;
        SetFloats(d + 20, 1.0f, 3);
        SetFloats(d + 44, 1.0f, 1);
        d[48] = 128;
        return;
    }
    const long width = std::lround(design.FloatAt(0) * 200.0f);
    const LONG a = design.Int32At(4), b = design.Int32At(8);
    const int kind = d[16], rim = d[18], shading = d[19];
    LONG colour;
    int colourClass, f;
    // Example: style 0x89 with red reads as white at 4, red at 8, rim 4 and shading 3. Writing
    // then takes this branch, finds ClassWhite and f = 1, and gets 2 * 3 + 2 + 1 = 9, so 0x89
    // again.
    if (IsOwnColour(b) && rim != 0 && rim != 2) {
        colour = b;
        colourClass = shading == 0 ? ClassNone : shading == 2 ? ClassOwn : a == White ? ClassWhite : ClassBlack;
        f = shading == 0 || shading == 2 || a == White || a == Black;
    } else {
        colour = a;
        colourClass = rim == 0 ? ClassNone : rim == 2 ? ClassOwn : b == White ? ClassWhite : ClassBlack;
        f = 0;
    }
    int styleBits;
    if (shading >= 3 && shading <= 8)
        styleBits = 2 * shading + 2 + f;
    else if (kind == 2)
        styleBits = rim == 4 ? 6 + f : 5 - f;
    else
        styleBits = rim == 4 ? 3 : 1;
    PutOldColour(old, colour);
    old[3] = BYTE(colourClass | styleBits);
    // The width is held to 0..255, since a plain cast would wrap a wide bond round to a thin one.
    old[4] = BYTE(width < 0 ? 0 : width > 255 ? 255 : width);
}

// Only the fixed head is converted. Reading also empties the label's text, so a text set before
// the call is lost.
void CVezavoder::VezavodLabel(BYTE* old, LabelRecord& label, int flag)
{
    PlainBytes<LabelRecord::HeadSize>& head = label.head;
    if (flag) {
        std::memset(head.bytes, 0, LabelRecord::HeadSize);
        label.text.clear();
        head.bytes[0] = old[0];
        head.bytes[2] = old[1];
        head.SetFloatAt(4, Hundredths(old[2]));
        head.SetFloatAt(8, Hundredths(old[3]));
        head.SetFloatAt(12, 0.5f);
        head.SetFloatAt(16, Hundredths(old[4]));
        head.SetInt32At(20, NoColour);
        // Only the upper four bits of the last byte are carried: 0x35 reads as 3 and is written
        // back as 0x30.
        head.SetWord16At(60, WORD(old[5] >> 4));
        return;
    }
    old[0] = head.bytes[0];
    old[1] = head.bytes[2];
    old[2] = ToHundredths(head.FloatAt(4));
    old[3] = ToHundredths(head.FloatAt(8));
    old[4] = ToHundredths(head.FloatAt(16));
    old[5] = BYTE(head.Word16At(60) << 4);
}

// Converts the fixed head only: the text length is carried over, but the text itself is not
// touched here.
void CVezavoder::VezavodUserText(BYTE* old, UserTextRecord& text, int flag)
{
    // The old record: 16-bit text length at 4, the position at 6, the five font values as 16-bit
    // fields at 26, the eight font bytes at 36, the face name at 44, the colour at 76.
    PlainBytes<UserTextRecord::HeadSize>& head = text.head;
    if (flag) {
        std::memset(head.bytes, 0, UserTextRecord::HeadSize);
        head.SetInt32At(UserTextRecord::TextLengthAt, OldWord(old + 4));
        // The three position values are moved as raw 32-bit patterns, so they come through
        // unchanged whatever type they hold.
        for (UINT i = 0; i < 3; ++i)
            head.SetInt32At(4 * i, OldLong(old + 6 + 4 * i));
        // The cast to SHORT extends the sign, so 0xFFF4 becomes -12 and not 65524. Writing keeps
        // the low 16 bits, which restores 0xFFF4.
        for (UINT i = 0; i < 5; ++i)
            head.SetInt32At(16 + 4 * i, static_cast<SHORT>(OldWord(old + 26 + 2 * i)));
        // One copy takes the eight font bytes and the 32-byte face name together, as they are
        // adjacent and at the same offset, 36, in both forms.
        std::memcpy(head.bytes + 36, old + 36, 8 + 32);
        head.SetInt32At(12, OldLong(old + 76));
        return;
    }
    // Clearing first gives bytes 0 to 3 and 18 to 25, which no field below fills, a defined value.
    std::memset(old, 0, OldUserTextSize);
    PutOldWord(old + 4, WORD(head.Int32At(UserTextRecord::TextLengthAt)));
    for (UINT i = 0; i < 3; ++i)
        PutOldLong(old + 6 + 4 * i, head.Int32At(4 * i));
    for (UINT i = 0; i < 5; ++i)
        PutOldWord(old + 26 + 2 * i, WORD(head.Int32At(16 + 4 * i)));
    std::memcpy(old + 36, head.bytes + 36, 8 + 32);
    PutOldLong(old + 76, head.Int32At(12));
}

// Unlike the other conversions, reading does not clear the head first: bytes 0 to 7 and 9 keep
// what they held before the call.
void CVezavoder::VezavodPolyhedronDesign(BYTE* old, PolyhedronRecord& polyhedron, int flag)
{
    PlainBytes<PolyhedronRecord::HeadSize>& head = polyhedron.head;
    // The 32-bit values at old offsets 4..31 land at 22..49 of the record, one by one.
    static constexpr UINT values[][2] = {{4, 22}, {8, 26}, {12, 30}, {16, 34}, {20, 38}, {24, 42}, {28, 46}};
    if (flag) {
        head.bytes[8] = old[0];
        const int t = old[1];
        // Old kinds 1 to 6 become 3 to 8, 11 becomes 0 and the rest become 1. Writing reverses the
        // named kinds and turns others into 0, so an old 7 reads as 1 and is written as 0.
        head.bytes[10] = BYTE(t >= 1 && t <= 6 ? t + 2 : t == 11 ? 0 : 1);
        head.bytes[11] = 1;
        head.SetInt32At(12, 0);
        head.bytes[16] = old[2];
        head.bytes[17] = 1;
        head.SetFloatAt(18, Hundredths(old[3]));
        for (const auto& v : values)
            head.SetInt32At(v[1], OldLong(old + v[0]));
        return;
    }
    old[0] = head.bytes[8];
    const int t = head.bytes[10];
    old[1] = BYTE(t == 0 ? 11 : t >= 3 && t <= 8 ? t - 2 : 0);
    old[2] = head.bytes[16];
    old[3] = ToHundredths(head.FloatAt(18));
    for (const auto& v : values)
        PutOldLong(old + v[0], head.Int32At(v[1]));
}

void VezavodLabelFont(BYTE* oldFont, LOGFONTA& font, LONG& flags, int reading)
{
    if (reading) {
        font = LOGFONTA{};
        font.lfHeight = static_cast<SHORT>(OldWord(oldFont));
        font.lfWidth = static_cast<SHORT>(OldWord(oldFont + 2));
        font.lfEscapement = static_cast<SHORT>(OldWord(oldFont + 4));
        font.lfOrientation = static_cast<SHORT>(OldWord(oldFont + 6));
        font.lfWeight = static_cast<SHORT>(OldWord(oldFont + 8));
        // Fills the eight consecutive byte fields of LOGFONTA from lfItalic to lfPitchAndFamily in
        // one go, so it depends on their order in that structure.
        std::memcpy(&font.lfItalic, oldFont + 10, 8);
        std::memcpy(font.lfFaceName, oldFont + 18, LF_FACESIZE);
        // The record may use all 32 bytes of the name, so the last one is forced to zero to keep
        // the string terminated.
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        // Weights above 500 count as bold, so a stored 600 sets the flag and is written back as
        // 700.
        flags = (font.lfWeight > 500 ? FontFlagBold : 0) | (font.lfItalic ? FontFlagItalic : 0) |
                (font.lfUnderline ? FontFlagUnderline : 0) | (font.lfStrikeOut ? FontFlagStrikeOut : 0) |
                (font.lfCharSet == 2 ? FontFlagSymbol : 0);
        return;
    }
    std::memset(oldFont, 0, OldFontSize);
    PutOldWord(oldFont, WORD(font.lfHeight));
    PutOldWord(oldFont + 2, WORD(font.lfWidth));
    PutOldWord(oldFont + 4, WORD(font.lfEscapement));
    PutOldWord(oldFont + 6, WORD(font.lfOrientation));
    // Weight, italic, underline, strikeout and character set come from the flags alone; the
    // matching fields of font are ignored, so a caller changing the style must change flags.
    PutOldWord(oldFont + 8, WORD(flags & FontFlagBold ? 700 : 400));
    oldFont[10] = (flags & FontFlagItalic) ? 1 : 0;
    oldFont[11] = (flags & FontFlagUnderline) ? 1 : 0;
    oldFont[12] = (flags & FontFlagStrikeOut) ? 1 : 0;
    oldFont[13] = (flags & FontFlagSymbol) ? 2 : 0;
    // Copies the four byte fields the flags do not cover, from lfOutPrecision to lfPitchAndFamily.
    std::memcpy(oldFont + 14, &font.lfOutPrecision, 4);
    std::memcpy(oldFont + 18, font.lfFaceName, LF_FACESIZE);
}
