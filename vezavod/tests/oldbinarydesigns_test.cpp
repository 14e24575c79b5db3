/*
 * Converts hand-built old binary bytes into the newer design, label, text and font forms and back,
 * and compares the results field by field. Each converter takes both sides and a direction flag: 1
 * reads the old bytes into the record, 0 writes the record out as old bytes. Record fields are
 * looked up by byte offset, so a changed record layout shows up here as wrong values. The
 * round-trip parts write into a second buffer. Atom styles from a chosen list must return
 * unchanged, while the bond table names the style byte expected back, which can differ from the
 * one read.
 */
#include "vezavod/oldbinary.h"
#include "vezavod/vezavoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Packed {
    BYTE bytes[6];
};

// Puts the colour low byte first, then the style and the last byte: Colour(0x123456, 0x41) gives
// 56 34 12 41 00 00.
Packed Colour(LONG colour, int style, int last = 0)
{
    return Packed{{BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16), BYTE(style), BYTE(last), 0}};
}

// Joins only the three colour bytes, so the style and last byte cannot disturb a colour
// comparison.
LONG ColourOf(const Packed& p)
{
    return LONG(p.bytes[0] | p.bytes[1] << 8 | p.bytes[2] << 16);
}

TEST(OldBinaryDesigns, AtomDesignsFollowTheStyleByte)
{
    struct Case {
        int style;
        LONG colour;
        LONG c1, c2, c3;
        int shape, lighting, shading;
    };
    // The style decides where the colour goes: 0x81 keeps it in c1 with white in c2 and c3, while
    // 0x02 sets c1 to -1 and gives the colour to the other two. The high bits matter on their own:
    // 0x41, 0x81 and 0xC1 share their low digit, yet c2 becomes 0, 0xFFFFFF and -1.
    const Case cases[] = {
        {0x41, 0x0000FF, 0x0000FF, 0, 0, 1, 1, 1},  // own colour, black rim
        {0x41, 0, -1, 0, 0, 1, 1, 1},  // colour 0 is none
        {0x81, 0x00FF00, 0x00FF00, 0xFFFFFF, 0xFFFFFF, 1, 1, 1},
        {0xC1, 0x123456, 0x123456, -1, -1, 1, 0, 1},
        {0x01, 0x123456, 0x123456, -1, -1, 1, 2, 1},
        {0x8F, 0x123456, 0x123456, 0xFFFFFF, 0xFFFFFF, 8, 3, 1},
        {0x02, 0x123456, -1, 0x123456, 0x123456, 1, 0, 2},
        {0xC2, 0x123456, -1, 0x123456, 0x123456, 1, 0, 0},
        {0x52, 0x123456, 0, 0x123456, 0x123456, 1, 0, 3},
        {0x55, 0x123456, 0x123456, 0, 0, 1, 1, 6},
        {0x00, 0x123456, -1, 0x123456, 0x123456, 0, 0, 2},
    };
    for (const Case& c : cases) {
        Packed old = Colour(c.colour, c.style);
        AtomDesignRecord design;
        CVezavoder::VezavodAtomDesign(old.bytes, design, 1);
        const std::string what = std::to_string(c.style);
        EXPECT_EQ(design.Int32At(8), c.c1) << what;
        EXPECT_EQ(design.Int32At(12), c.c2) << what;
        EXPECT_EQ(design.Int32At(16), c.c3) << what;
        EXPECT_EQ(design.bytes[28], c.shape) << what;
        EXPECT_EQ(design.bytes[30], c.lighting) << what;
        EXPECT_EQ(design.bytes[31], c.shading) << what;
        // The next three values must be the same for every row, whatever the style and colour.
        EXPECT_EQ(design.FloatAt(0), Unset) << what;
        EXPECT_FLOAT_EQ(design.FloatAt(56), 1.0f) << what;
        EXPECT_EQ(design.bytes[60], 128) << what;
    }
    // These styles come back as they went.
    for (int style : {0x41, 0x81, 0xC1, 0x01, 0x45, 0x4B, 0x51, 0x52}) {
        Packed old = Colour(0x123456, style);
        AtomDesignRecord design;
        CVezavoder::VezavodAtomDesign(old.bytes, design, 1);
        // The target starts with a wrong colour, style and last byte, so the checks pass only if
        // the writer replaces bytes 0 to 4, including clearing byte 4 to 0.
        Packed back = Colour(0x777777, 0xFF, 0xFF);
        CVezavoder::VezavodAtomDesign(back.bytes, design, 0);
        EXPECT_EQ(back.bytes[3], style) << style;
        EXPECT_EQ(ColourOf(back), 0x123456) << style;
        EXPECT_EQ(back.bytes[4], 0) << style;
    }
}

TEST(OldBinaryDesigns, BondDesignsFollowTheStyleByte)
{
    struct Case {
        int style;
        LONG a, b;
        int kind, rim, shading;
        int back;
    };
    // The last column is the style byte after reading and writing. Only 0x49 returns as itself;
    // 0x41 returns as 0x45 and 0x82 as 0x81, because different old styles can lead to the same
    // record.
    const Case cases[] = {
        {0x41, 0x123456, 0, 2, 1, 1, 0x45},  {0x05, -1, 0x123456, 2, 1, 2, 0x04},
        {0x49, 0, 0x123456, 2, 4, 3, 0x49},  {0x82, 0x123456, 0xFFFFFF, 1, 3, 1, 0x81},
        {0xC0, 0x123456, -1, 0, 0, 1, 0xC1},
    };
    for (const Case& c : cases) {
        // The last byte holds the size in steps of 1/200: 50 reads as 0.25 and must be written as
        // 50 again.
        Packed old = Colour(0x123456, c.style, 50);
        BondDesignRecord design;
        CVezavoder::VezavodBondDesign(old.bytes, design, 1);
        const std::string what = std::to_string(c.style);
        EXPECT_FLOAT_EQ(design.FloatAt(0), 0.25f) << what;
        EXPECT_EQ(design.Int32At(4), c.a) << what;
        EXPECT_EQ(design.Int32At(8), c.b) << what;
        EXPECT_EQ(design.bytes[16], c.kind) << what;
        EXPECT_EQ(design.bytes[18], c.rim) << what;
        EXPECT_EQ(design.bytes[19], c.shading) << what;
        EXPECT_EQ(design.bytes[48], 128) << what;
        Packed back{};
        CVezavoder::VezavodBondDesign(back.bytes, design, 0);
        EXPECT_EQ(back.bytes[3], c.back) << what;
        EXPECT_EQ(back.bytes[4], 50) << what;  // 0.25 Angstrom
    }
}

TEST(OldBinaryDesigns, LabelsTextsAndPolyhedraGoBothWays)
{
    // Runs through every value of a signed byte. Byte 2 is read as signed hundredths, so 0xFF
    // gives -0.01 and 0x80 gives -1.28. BYTE(-value) also covers the end of the range, where
    // -(-128) is 128 and wraps to 0x80.
    for (int value = -128; value < 128; ++value) {
        Packed old{{1, 2, BYTE(value), BYTE(-value), BYTE(value), 0x30}};
        LabelRecord label;
        CVezavoder::VezavodLabel(old.bytes, label, 1);
        EXPECT_EQ(label.head.bytes[0], 1);
        EXPECT_EQ(label.head.bytes[2], 2);
        EXPECT_FLOAT_EQ(label.head.FloatAt(4), float(value) / 100);
        EXPECT_FLOAT_EQ(label.head.FloatAt(12), 0.5f);
        EXPECT_EQ(label.head.Int32At(20), -1);
        // The old byte 0x30 arrives as 3, its high four bits.
        EXPECT_EQ(label.head.Word16At(60), 3);
        Packed back{};
        CVezavoder::VezavodLabel(back.bytes, label, 0);
        EXPECT_EQ(std::memcmp(back.bytes, old.bytes, 6), 0) << value;
    }

    BYTE oldText[80] = {};
    oldText[4] = 5;
    oldText[6] = 10;
    // The height is a signed 16-bit number, low byte first: F2 FF is 0xFFF2, or -14. The reader
    // must extend the sign when it widens the value to 32 bits.
    oldText[26] = 0xF2;  // height -14
    oldText[27] = 0xFF;
    std::memcpy(oldText + 44, "Courier", 7);
    oldText[76] = 0xFF;
    UserTextRecord text;
    CVezavoder::VezavodUserText(oldText, text, 1);
    EXPECT_EQ(text.head.Int32At(76), 5);
    EXPECT_EQ(text.head.Int32At(0), 10);
    EXPECT_EQ(text.head.Int32At(16), -14);
    EXPECT_EQ(text.head.Int32At(12), 0xFF);
    // Left unset on purpose of the comparison below, which covers all 80 bytes: the writer has to
    // fill the zero ones too.
    BYTE back[80];
    CVezavoder::VezavodUserText(back, text, 0);
    EXPECT_EQ(std::memcmp(back, oldText, 80), 0);

    // Pairs of old style and record style. The numbering differs on the two sides, so 11 becomes 0
    // and 6 becomes 8, and each must map back.
    for (auto [old, record] : {std::pair{11, 0}, std::pair{1, 3}, std::pair{6, 8}, std::pair{0, 1}}) {
        BYTE design[32] = {7, BYTE(old), 4, 50};
        design[4] = 0x44;
        design[28] = 0x99;
        PolyhedronRecord polyhedron{};
        CVezavoder::VezavodPolyhedronDesign(design, polyhedron, 1);
        EXPECT_EQ(polyhedron.head.bytes[10], record) << old;
        EXPECT_EQ(polyhedron.head.bytes[8], 7);
        EXPECT_EQ(polyhedron.head.bytes[11], 1);
        EXPECT_EQ(polyhedron.head.bytes[17], 1);
        EXPECT_FLOAT_EQ(polyhedron.head.FloatAt(18), 0.5f);
        EXPECT_EQ(polyhedron.head.Int32At(22), 0x44);
        EXPECT_EQ(polyhedron.head.Int32At(46), 0x99);
        BYTE out[32] = {};
        CVezavoder::VezavodPolyhedronDesign(out, polyhedron, 0);
        EXPECT_EQ(out[1], old == 0 ? 0 : old) << old;  // style 0 reads as 1, which writes as 0
        // Byte 1 has its own check above; from byte 2 on, the 30 remaining bytes must return
        // unchanged.
        EXPECT_EQ(std::memcmp(out + 2, design + 2, 30), 0) << old;
    }
}

TEST(OldBinaryDesigns, LabelFontFlagWord)
{
    struct Case {
        int weight, italic, underline, strikeOut, charset;
        LONG flags;
    };
    const Case cases[] = {
        {700, 0, 0, 0, 0, FontFlagBold},
        {500, 1, 0, 0, 0, FontFlagItalic},
        {400, 0, 1, 1, 0, FontFlagUnderline | FontFlagStrikeOut},
        {400, 0, 0, 0, 2, FontFlagSymbol},
        {400, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        BYTE old[50] = {};
        // The weight is a 16-bit number, low byte first: 700 is 0x02BC, stored as BC 02. Of the
        // weights tried, 700 counts as bold, while 500 and 400 do not.
        old[8] = BYTE(c.weight);
        old[9] = BYTE(c.weight >> 8);
        old[10] = BYTE(c.italic);
        old[11] = BYTE(c.underline);
        old[12] = BYTE(c.strikeOut);
        old[13] = BYTE(c.charset);
        std::memcpy(old + 18, "Arial", 5);
        LOGFONTA font;
        // Starting with all bits set shows that the reader assigns the whole word; merely adding
        // flags would leave the old bits in.
        LONG flags = -1;
        VezavodLabelFont(old, font, flags, 1);
        EXPECT_EQ(flags, c.flags) << c.weight;
        EXPECT_STREQ(font.lfFaceName, "Arial");
    }
    LOGFONTA font;
    // Only the face name is set in the font, so the weight, the three style bytes and the charset
    // written below must come from the flag word.
    std::strcpy(font.lfFaceName, "Times");
    LONG flags = 0x1F;
    BYTE old[50];
    VezavodLabelFont(old, font, flags, 0);
    EXPECT_EQ(old[8] | old[9] << 8, 700);
    EXPECT_EQ(old[10] + old[11] + old[12], 3);
    EXPECT_EQ(old[13], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(old + 18), "Times");
    LONG read = 0;
    VezavodLabelFont(old, font, read, 1);
    EXPECT_EQ(read, 0x1F);
    // With no flags the writer falls back to weight 400, which the table above reads as not bold.
    flags = 0;
    VezavodLabelFont(old, font, flags, 0);
    EXPECT_EQ(old[8] | old[9] << 8, 400);
}

}  // namespace
