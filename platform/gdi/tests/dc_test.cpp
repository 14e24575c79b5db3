/*
 * Checks the GDI layer from the bottom up: rectangle arithmetic, handle wrappers, selection, saved
 * state, raster codes and the mapping of fonts and text. The context tests run on CRecordingDC and
 * read State() back. They follow two things side by side: the wrapper address that SelectObject
 * returns, and the copy of the pen or font description that the context keeps. Stock wrappers are
 * shared between contexts, so tests recognise them by address. LogFont supplies the font
 * descriptions.
 */
#include "platform/gdi/dc.h"
#include "platform/gdi/fontmap.h"
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The face name with its terminator has to fit lfFaceName. By GDI's convention a negative height
// is that of the characters, not of the cell.
LOGFONTA LogFont(const char* face, LONG height)
{
    LOGFONTA lf;
    lf.lfHeight = height;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

// Left and top belong to a rectangle, right and bottom do not. That is why the point (0, 5) is
// inside while (10, 5) and (0, 20) are outside.
TEST(Rect, HalfOpenTestsAndCombinations)
{
    // Left 10 exceeds right 0 and top 20 exceeds bottom 5, so normalizing has to swap both pairs.
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(CRect(0, 5, 10, 20), r);
    EXPECT_EQ(10, r.Width());
    EXPECT_EQ(15, r.Height());
    EXPECT_TRUE(r.PtInRect(CPoint(0, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(0, 20)));

    CRect i;
    EXPECT_TRUE(i.IntersectRect(r, CRect(5, 0, 30, 10)));
    EXPECT_EQ(CRect(5, 5, 10, 10), i);
    // The left edge here equals r's right edge. The overlap would run from 10 to 10, which counts
    // as empty, and the result is reset to the null rectangle.
    EXPECT_FALSE(i.IntersectRect(r, CRect(10, 0, 30, 10)));
    EXPECT_TRUE(i.IsRectNull());

    CRect u;
    // An empty operand adds nothing to a union; otherwise its corner at the origin could stretch
    // the result.
    EXPECT_TRUE(u.UnionRect(r, CRect()));
    EXPECT_EQ(r, u);
    EXPECT_TRUE(u.UnionRect(r, CRect(-5, 30, -1, 40)));
    EXPECT_EQ(CRect(-5, 5, 10, 40), u);

    // The offset moves (-5, 5, 10, 40) to (0, 0, 15, 35). Inflating then pushes both sides out by
    // 1 and both top and bottom by 2.
    u.OffsetRect(5, -5);
    u.InflateRect(1, 2);
    EXPECT_EQ(CRect(-1, -2, 16, 37), u);
}

TEST(GdiObjects, HandlesOwnedByWrappersAndStockObjectsShared)
{
    const LOGFONTA arial = LogFont("Arial", -12);
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&arial));
    EXPECT_FALSE(font.CreateFontIndirect(&arial));  // already holds one
    LOGFONTA back;
    EXPECT_EQ(int(sizeof(LOGFONTA)), font.GetLogFont(&back));
    // The comparison covers the whole structure, including the bytes of lfFaceName behind the
    // terminator, so the description has to come back byte for byte.
    EXPECT_EQ(0, std::memcmp(&arial, &back, sizeof back));

    // Detaching empties the wrapper but leaves the object alive, so the handle can be attached
    // again. Deleting works once; after that the wrapper holds nothing and reports failure.
    HGDIOBJ detached = font.Detach();
    EXPECT_EQ(nullptr, font.GetSafeHandle());
    EXPECT_TRUE(font.Attach(detached));
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_FALSE(font.DeleteObject());

    LOGPEN pen;
    CPen dotted(PS_DOT, 0, RGB(255, 255, 0));
    EXPECT_EQ(int(sizeof(LOGPEN)), dotted.GetLogPen(&pen));
    EXPECT_EQ(UINT(PS_DOT), pen.lopnStyle);
    EXPECT_EQ(RGB(255, 255, 0), pen.lopnColor);
    EXPECT_EQ(0, GetObject(dotted, 1, &pen));  // buffer too small

    HGDIOBJ hollow = GetStockObject(HOLLOW_BRUSH);
    ASSERT_NE(nullptr, hollow);
    // A stock object refuses deletion, and the GetObject call below shows that its handle still
    // works afterwards.
    EXPECT_FALSE(DeleteObject(hollow));
    LOGBRUSH brush;
    EXPECT_EQ(int(sizeof(LOGBRUSH)), GetObject(hollow, sizeof brush, &brush));
    EXPECT_EQ(BS_NULL, brush.lbStyle);
    EXPECT_EQ(nullptr, GetStockObject(99));
}

// SelectObject hands out the shared stock wrapper as a plain pointer, so a caller may well call
// DeleteObject on it. That has to fail and leave the handle in place, or the pen would be gone for
// the other contexts too.
TEST(GdiObjects, TheSharedStockWrapperKeepsItsObjectWhateverACallerDoesWithIt)
{
    CRecordingDC dc;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* previous = dc.SelectObject(&red);
    ASSERT_EQ(StockGdiObject(BLACK_PEN), previous);
    EXPECT_FALSE(previous->DeleteObject());
    EXPECT_EQ(GetStockObject(BLACK_PEN), StockGdiObject(BLACK_PEN)->GetSafeHandle());

    CRecordingDC next;
    EXPECT_EQ(StockGdiObject(BLACK_PEN), next.GetCurrentPen());
    // Selecting the stock pen again returns red and replaces the copied description, so the colour
    // reads black once more.
    EXPECT_EQ(&red, dc.SelectObject(previous));
    EXPECT_EQ(UINT(PS_SOLID), dc.State().logPen.lopnStyle);
    EXPECT_EQ(RGB(0, 0, 0), dc.State().logPen.lopnColor);
}

TEST(DeviceContext, SelectingReturnsThePreviousObjectAndCopiesItsDescription)
{
    CRecordingDC dc;
    EXPECT_EQ(StockGdiObject(SYSTEM_FONT), dc.GetCurrentFont());
    EXPECT_EQ(StockGdiObject(BLACK_PEN), dc.GetCurrentPen());
    EXPECT_EQ(StockGdiObject(WHITE_BRUSH), dc.GetCurrentBrush());

    const LOGFONTA arial = LogFont("Arial", -14);
    CFont font;
    font.CreateFontIndirect(&arial);
    CFont* previous = dc.SelectObject(&font);
    EXPECT_EQ(StockGdiObject(SYSTEM_FONT), previous);
    EXPECT_EQ(&font, dc.SelectObject(previous));

    CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
    dc.SelectObject(&pen);
    pen.DeleteObject();  // the context keeps what it was given
    EXPECT_EQ(3, dc.State().logPen.lopnWidth.x);
    // The returned pointer is still the wrapper's address, although its pen was deleted while
    // selected.
    EXPECT_EQ(&pen, dc.SelectStockObject(NULL_PEN));
    EXPECT_EQ(UINT(PS_NULL), dc.State().logPen.lopnStyle);

    {
        CFont scoped;
        scoped.CreateFontIndirect(&arial);
        dc.SelectObject(&scoped);
    }  // destroyed while selected: the next selection hands back the stale pointer untouched
    CFont next;
    next.CreateFontIndirect(&arial);
    // The pointer returned here belongs to a font that no longer exists. It may be compared with
    // null but not dereferenced.
    EXPECT_NE(nullptr, dc.SelectObject(&next));
    EXPECT_EQ(-14, dc.State().logFont.lfHeight);

    CFont empty;
    // A wrapper without a handle, like an unknown stock number, is refused with null, and the font
    // selected before stays current.
    EXPECT_EQ(nullptr, dc.SelectObject(&empty));
    EXPECT_EQ(nullptr, dc.SelectStockObject(99));
    EXPECT_EQ(&next, dc.GetCurrentFont());
}

// Invalid modes return 0 and are not taken over: after SetROP2(17) the raster mode is still
// R2_XORPEN when the state is saved.
TEST(DeviceContext, SettersReturnPreviousValuesAndSavedStatesComeBack)
{
    CRecordingDC dc;
    EXPECT_EQ(RGB(0, 0, 0), dc.SetTextColor(RGB(10, 20, 30)));
    EXPECT_EQ(RGB(255, 255, 255), dc.SetBkColor(RGB(1, 1, 1)));
    EXPECT_EQ(OPAQUE, dc.SetBkMode(TRANSPARENT));
    EXPECT_EQ(0, dc.SetBkMode(7));
    EXPECT_EQ(TA_LEFT | TA_TOP, dc.SetTextAlign(TA_CENTER | TA_BASELINE));
    EXPECT_EQ(R2_COPYPEN, dc.SetROP2(R2_XORPEN));
    EXPECT_EQ(0, dc.SetROP2(17));
    EXPECT_EQ(CPoint(0, 0), dc.MoveTo(4, 5));

    const int first = dc.SaveDC();
    dc.SetROP2(R2_NOT);
    dc.SelectStockObject(NULL_BRUSH);
    dc.LineTo(9, 9);
    dc.SaveDC();
    dc.SetTextColor(RGB(9, 9, 9));
    // Restoring the first level also drops the second one saved above it, which leaves the stack
    // empty for the RestoreDC(-1) below. The position returns from (9, 9), where LineTo left it,
    // to (4, 5).
    EXPECT_TRUE(dc.RestoreDC(first));
    EXPECT_EQ(R2_XORPEN, dc.GetROP2());
    EXPECT_EQ(RGB(10, 20, 30), dc.GetTextColor());
    EXPECT_EQ(CPoint(4, 5), dc.GetCurrentPosition());
    EXPECT_EQ(StockGdiObject(WHITE_BRUSH), dc.GetCurrentBrush());
    EXPECT_FALSE(dc.RestoreDC(-1));  // nothing saved any more

    dc.FillSolidRect(0, 0, 2, 2, RGB(7, 8, 9));
    // FillSolidRect sets the background colour to its fill colour and leaves it there.
    EXPECT_EQ(RGB(7, 8, 9), dc.GetBkColor());
}

TEST(RasterOperations, CodesAreTruthTablesOverPenAndScreen)
{
    // The two values differ in their low four hex digits so that the four pairings of a pen bit
    // and a screen bit all occur. XOR, for instance, gives 0x000FF0. The mask on each result keeps
    // the 24 colour bits.
    const DWORD pen = 0x00F0F0, screen = 0x00FF00;
    EXPECT_EQ(pen, ApplyRop2(R2_COPYPEN, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(pen ^ screen, ApplyRop2(R2_XORPEN, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(~screen & 0xFFFFFF, ApplyRop2(R2_NOT, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(~(pen ^ screen) & 0xFFFFFF, ApplyRop2(R2_NOTXORPEN, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(pen & screen, ApplyRop2(R2_MASKPEN, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(pen | screen, ApplyRop2(R2_MERGEPEN, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(screen, ApplyRop2(R2_NOP, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(0u, ApplyRop2(R2_BLACK, pen, screen) & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, ApplyRop2(R2_WHITE, pen, screen) & 0xFFFFFF);
}

TEST(FontMap, WindowsFacesMapToMetricCompatibleOnes)
{
    EXPECT_EQ("Liberation Sans", InstalledFontFamily("arial", ANSI_CHARSET));
    EXPECT_EQ("Liberation Serif", InstalledFontFamily("Times New Roman", ANSI_CHARSET));
    EXPECT_EQ("Liberation Mono", InstalledFontFamily("Courier New", ANSI_CHARSET));
    EXPECT_EQ("DejaVu Sans Mono", InstalledFontFamily("Terminal", ANSI_CHARSET));
    EXPECT_EQ("Liberation Serif", InstalledFontFamily("Symbol", SYMBOL_CHARSET));
    // The character set outranks the face name: the same Arial gives Liberation Sans with
    // ANSI_CHARSET.
    EXPECT_EQ("Liberation Serif", InstalledFontFamily("Arial", SYMBOL_CHARSET));
    EXPECT_EQ("DejaVu Serif", InstalledFontFamily("DejaVu Serif", ANSI_CHARSET));
    EXPECT_EQ(FallbackFontFamily, InstalledFontFamily("No Such Face Anywhere", ANSI_CHARSET));
    EXPECT_EQ(FallbackFontFamily, InstalledFontFamily("", ANSI_CHARSET));
}

struct TextCase {
    const char* bytes;
    BYTE charSet;
    const char* utf8;
};

// The same byte reads differently in each character set: an ANSI byte such as 0xC5 is U+00C5, two
// bytes in UTF-8, while the letter a in the symbol set becomes a Greek alpha. Digits and the full
// stop pass through the symbol set unchanged.
TEST(FontMap, TextBecomesUtf8AtTheRenderer)
{
    const TextCase cases[] = {
        {"Fe 1", ANSI_CHARSET, "Fe 1"},
        {"1.5 \xC5", ANSI_CHARSET, "1.5 \xC3\x85"},  // Angstrom sign byte
        {"\x80\x85\x96", ANSI_CHARSET, "\xE2\x82\xAC\xE2\x80\xA6\xE2\x80\x93"},
        {"abgdp", SYMBOL_CHARSET, "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCF\x80"},
        {"QJjfW", SYMBOL_CHARSET, "\xCE\x98\xCF\x91\xCF\x95\xCF\x86\xCE\xA9"},
        {"XCxc", SYMBOL_CHARSET, "\xCE\x9E\xCE\xA7\xCE\xBE\xCF\x87"},
        {"2.", SYMBOL_CHARSET, "2."},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.utf8, TextToUtf8(c.bytes, int(std::strlen(c.bytes)), c.charSet)) << c.bytes;
}

}  // namespace
