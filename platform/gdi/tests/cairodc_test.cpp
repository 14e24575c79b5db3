/*
 * Checks text metrics, text drawing, shapes, pens, brushes and raster operations of the
 * Cairo-backed context against the pixels it produces. A test typically makes a small white
 * CCairoDC, selects tools, draws, and then inspects single pixels or the whole image. Helpers
 * reduce an image to the bounds of its ink, a count of one colour or a flat list of pixels, so
 * that placement, coverage and equality can be tested without stored reference pictures. Text
 * expectations are mostly derived from the context's own measurements, so those have to be taken
 * with the same font selected.
 */
#include "platform/gdi/cairodc.h"
#include "colors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using testcolors::White;

// Height follows the LOGFONT convention: a negative value asks for a character height and a
// positive one for the height of the whole cell. The face name must fit lfFaceName together with
// its terminator.
LOGFONTA Font(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE charSet = ANSI_CHARSET)
{
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    std::strcpy(lf.lfFaceName, face);
    return lf;
}

// Selects a font made from lf for the lifetime of the object.
struct SelectedFont {
    // The font is a member so that it stays alive while the context draws with it. A later
    // SelectedFont on the same context takes over the selection.
    CFont font;
    SelectedFont(CDC& dc, const LOGFONTA& lf)
    {
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
    }
};

// The smallest rectangle holding every pixel that is not white.
CRect InkBounds(const CCairoDC& dc)
{
    // The bounds start empty, and UnionRect disregards an empty operand, so the first inked pixel
    // sets them. Right and bottom are exclusive; an all-white image gives an empty rectangle.
    CRect ink;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            if (dc.PixelAt(x, y) != White)
                ink.UnionRect(ink, CRect(x, y, x + 1, y + 1));
    return ink;
}

// Only exact matches count, so a pixel blended from this colour and another is left out.
int CountPixels(const CCairoDC& dc, COLORREF color)
{
    int n = 0;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            n += dc.PixelAt(x, y) == color;
    return n;
}

// Lists the pixels row by row from the top, so two images of equal size can be compared with one
// ==.
std::vector<COLORREF> Pixels(const CCairoDC& dc)
{
    std::vector<COLORREF> p;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            p.push_back(dc.PixelAt(x, y));
    return p;
}

// Edges may coincide. An empty ink rectangle at the origin fails against a cell that starts
// further in, so text that was not drawn at all is noticed too.
bool Contains(const CRect& outer, const CRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(CairoDC, FontMetricsFollowTheRequestedHeight)
{
    CCairoDC dc(10, 10);
    for (LONG height : {-8, -20, -45, 12, 30}) {
        SelectedFont f(dc, Font("Arial", height));
        TEXTMETRICA tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << height;
        // The character height is the cell height less the internal leading. That difference must
        // equal a negative request exactly, while a positive request must equal the whole cell.
        if (height < 0)
            EXPECT_EQ(-height, tm.tmHeight - tm.tmInternalLeading) << height;
        else
            EXPECT_EQ(height, tm.tmHeight);
        EXPECT_GT(tm.tmAscent, 3 * tm.tmDescent) << height;
        EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth) << height;
        EXPECT_EQ(tm.tmHeight, dc.GetTextExtent("x", 1).cy);
    }
    // The stand-in for the common sans face has its proportions and its family: at a 20-pixel character
    // height the cell is 22 pixels and the average character 9 wide.
    SelectedFont f(dc, Font("Arial", -20));
    TEXTMETRICA tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(22, tm.tmHeight);
    EXPECT_EQ(18, tm.tmAscent);
    EXPECT_EQ(9, tm.tmAveCharWidth);
    // TMPF_FIXED_PITCH has an inverted meaning in GDI: the bit being set marks a variable-pitch
    // font, as this one is.
    EXPECT_EQ(TMPF_VECTOR | TMPF_TRUETYPE | TMPF_FIXED_PITCH | FF_SWISS, tm.tmPitchAndFamily);
}

TEST(CairoDC, TextExtentsAddUpAndGrowWithTextWeightAndSize)
{
    CCairoDC dc(10, 10);
    SelectedFont regular(dc, Font("Arial", -20));
    const CSize si = dc.GetTextExtent("Si", 2), o2 = dc.GetTextExtent("O2", 2);
    const CSize whole = dc.GetTextExtent(CString("SiO2"));
    // Widths have to be additive for a string to be measured or drawn in pieces without its parts
    // drifting.
    EXPECT_EQ(si.cx + o2.cx, whole.cx);
    EXPECT_LT(dc.GetTextExtent("iii", 3).cx, dc.GetTextExtent("WWW", 3).cx);
    EXPECT_EQ(0, dc.GetTextExtent("", 0).cx);

    SelectedFont bold(dc, Font("Arial", -20, FW_BOLD));
    // The earlier width was measured in the regular face and is kept as the yardstick for both the
    // bold and the larger font.
    EXPECT_GT(dc.GetTextExtent(CString("SiO2")).cx, whole.cx);
    SelectedFont larger(dc, Font("Arial", -40));
    // Doubling the height should roughly double the width; asking for more than one and a half
    // times leaves room for rounding of the single advances.
    EXPECT_GT(dc.GetTextExtent(CString("SiO2")).cx, whole.cx * 3 / 2);

    // A fixed-pitch face gives every character the same width.
    SelectedFont mono(dc, Font("Courier New", -20));
    EXPECT_EQ(dc.GetTextExtent("iii", 3).cx, dc.GetTextExtent("WWW", 3).cx);
}

struct AlignCase {
    UINT align;
    // Zero leaves the cell's edge at the point and -1 moves it back by a full extent. Halves get a
    // code of their own because the fields are integers.
    int dx, dy;  // cell origin relative to the point, in widths and heights: -2 means half
};

TEST(CairoDC, TextIsDrawnInsideItsCellAsAligned)
{
    const AlignCase cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_RIGHT | TA_BOTTOM, -1, -1},
        {TA_CENTER | TA_TOP, -2, 0},
    };
    for (const AlignCase& c : cases) {
        CCairoDC dc(300, 100);
        SelectedFont f(dc, Font("Arial", -24));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        const CSize size = dc.GetTextExtent("Hydrogen", 8);
        const int x = 150, y = 50;
        dc.TextOut(x, y, "Hydrogen", 8);
        // For TA_RIGHT | TA_BOTTOM the cell starts at 150 less the width and 50 less the height,
        // so it ends at the point. Centring instead moves it left by half the width.
        const int left = c.dx == -2 ? x - size.cx / 2 : x + c.dx * size.cx;
        const int top = y + c.dy * size.cy;
        const CRect ink = InkBounds(dc);
        // One pixel of slack on either side allows for glyphs that overhang their advance width.
        // Vertically the ink has to stay strictly within the cell.
        EXPECT_TRUE(Contains(CRect(left - 1, top, left + size.cx + 1, top + size.cy), ink)) << c.align;
        // The ink fills most of the cell's width: the text is really there.
        EXPECT_GT(ink.Width(), size.cx * 9 / 10) << c.align;
    }
}

TEST(CairoDC, BaselineAlignmentPutsTheAscentAboveThePoint)
{
    CCairoDC dc(200, 100);
    SelectedFont f(dc, Font("Arial", -30));
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 60, "H", 1);  // no descender: all ink above the baseline
    const CRect ink = InkBounds(dc);
    // The bottom bound is exclusive, so 60 means that the last inked row is 59, directly above the
    // baseline.
    EXPECT_EQ(60, ink.bottom);
    EXPECT_GT(ink.Height(), 18);
}

TEST(CairoDC, ItalicSlantsAndUnderlineRunsBelowTheBaseline)
{
    // Each call draws on a fresh context, so the images differ only through the font passed in.
    const auto draw = [](const LOGFONTA& lf) {
        CCairoDC dc(100, 60);
        SelectedFont f(dc, lf);
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.TextOut(10, 40, "HI", 2);
        return Pixels(dc);
    };
    LOGFONTA lf = Font("Arial", -30);
    const auto regular = draw(lf);
    lf.lfItalic = TRUE;
    EXPECT_NE(regular, draw(lf));

    lf.lfItalic = FALSE;
    lf.lfUnderline = TRUE;
    CCairoDC dc(100, 60);
    SelectedFont f(dc, lf);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(10, 40, "HI", 2);
    const CRect ink = InkBounds(dc);
    // The letters have no descenders, so ink at row 40 or lower can only come from the underline.
    EXPECT_GT(ink.bottom, 40);
    EXPECT_EQ(dc.GetTextExtent("HI", 2).cx, ink.Width());  // the bar spans the whole text
}

// Bold, italic and bold italic are three faces of the family, whichever of them is asked for first.
TEST(CairoDC, BoldAndItalicAreFacesOfTheirOwn)
{
    const auto draw = [](LONG weight, BYTE italic) {
        CCairoDC dc(100, 60);
        LOGFONTA lf = Font("Arial", -30, weight);
        lf.lfItalic = italic;
        SelectedFont f(dc, lf);
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.TextOut(10, 40, "HI", 2);
        return Pixels(dc);
    };
    // Bold is requested first and the regular face last. Comparing the images in pairs would
    // expose a face that was looked up once and then handed out for a different style.
    const auto bold = draw(FW_BOLD, FALSE), italic = draw(FW_NORMAL, TRUE), both = draw(FW_BOLD, TRUE);
    EXPECT_NE(bold, italic);
    EXPECT_NE(bold, both);
    EXPECT_NE(italic, both);
    EXPECT_NE(draw(FW_NORMAL, FALSE), italic);
}

TEST(CairoDC, EscapementTurnsTextCounterClockwise)
{
    CCairoDC dc(200, 300);
    LOGFONTA lf = Font("Arial", -24);
    // Escapement is given in tenths of a degree, so 900 is a quarter turn.
    lf.lfEscapement = 900;
    SelectedFont f(dc, lf);
    dc.SetBkMode(TRANSPARENT);
    const CSize size = dc.GetTextExtent("Hydrogen", 8);
    dc.TextOut(50, 250, "Hydrogen", 8);
    // Turned a quarter up, the text runs from the point upwards, its cell to the right.
    const CRect ink = InkBounds(dc);
    // The measured size stays that of unrotated text, so its roles swap here: the width reaches up
    // from y = 250 and the height extends right from x = 50. The extra pixel at top and bottom is
    // slack.
    EXPECT_TRUE(Contains(CRect(50, 250 - size.cx - 1, 50 + size.cy, 251), ink));
    EXPECT_GT(ink.Height(), size.cx * 9 / 10);
    EXPECT_LT(ink.Width(), size.cy);
}

TEST(CairoDC, OpaqueBackgroundFillsTheCellTransparentLeavesIt)
{
    const COLORREF red = RGB(255, 0, 0);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        CCairoDC dc(200, 60);
        SelectedFont f(dc, Font("Arial", -20));
        dc.SetBkColor(red);
        dc.SetBkMode(mode);
        dc.TextOut(10, 10, "Fe", 2);
        const CSize size = dc.GetTextExtent("Fe", 2);
        const int red_pixels = CountPixels(dc, red);
        if (mode == OPAQUE) {
            // The glyphs hide part of the background, so the red count is below the full cell area
            // but must exceed half of it.
            EXPECT_GT(red_pixels, size.cx * size.cy / 2);
            EXPECT_LE(red_pixels, size.cx * size.cy);
            // The bottom row of the cell is filled as well, while the first column beyond the
            // measured width stays white.
            EXPECT_EQ(red, dc.PixelAt(10, 10 + size.cy - 1));
            EXPECT_EQ(White, dc.PixelAt(10 + size.cx, 10));
        } else {
            EXPECT_EQ(0, red_pixels);
        }
    }
}

TEST(CairoDC, SymbolCharacterSetDrawsGreekLetters)
{
    // "a" in the symbol set is alpha: different glyphs from the Latin "a" of the same face.
    CCairoDC latin(60, 60), greek(60, 60);
    SelectedFont l(latin, Font("Times New Roman", -40));
    SelectedFont g(greek, Font("Symbol", -40, FW_NORMAL, SYMBOL_CHARSET));
    latin.TextOut(5, 5, "a", 1);
    greek.TextOut(5, 5, "a", 1);
    EXPECT_NE(Pixels(latin), Pixels(greek));
    EXPECT_NE(latin.GetTextExtent("a", 1).cx, greek.GetTextExtent("a", 1).cx);
}

TEST(CairoDC, LinesLeaveOutTheirLastPixelAndShapesCoverLeftToRightMinusOne)
{
    CCairoDC dc(60, 60);
    dc.MoveTo(10, 5);
    dc.LineTo(20, 5);
    EXPECT_EQ(RGB(0, 0, 0), dc.PixelAt(10, 5));
    EXPECT_EQ(RGB(0, 0, 0), dc.PixelAt(19, 5));
    EXPECT_EQ(White, dc.PixelAt(20, 5));
    // The end point is not painted but does become the current position, so a following LineTo
    // would start by painting it and joined lines have no gap.
    EXPECT_EQ(CPoint(20, 5), dc.GetCurrentPosition());

    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    // Right and bottom are exclusive: the black outline runs through columns and rows 30 and 39,
    // with the brush inside it.
    dc.Rectangle(30, 30, 40, 40);
    EXPECT_EQ(RGB(0, 0, 0), dc.PixelAt(30, 30));
    EXPECT_EQ(RGB(0, 0, 0), dc.PixelAt(39, 39));
    EXPECT_EQ(RGB(255, 0, 0), dc.PixelAt(35, 35));
    EXPECT_EQ(White, dc.PixelAt(40, 40));
    EXPECT_EQ(White, dc.PixelAt(40, 35));

    // Without a pen only the fill is drawn. The slanted side lies on x + y = 60, so (11, 41) with
    // sum 52 is inside and (19, 49) with sum 68 is outside.
    dc.SelectStockObject(NULL_PEN);
    const POINT triangle[3] = {{10, 40}, {20, 40}, {10, 50}};
    dc.Polygon(triangle, 3);
    EXPECT_EQ(RGB(255, 0, 0), dc.PixelAt(11, 41));
    EXPECT_EQ(White, dc.PixelAt(19, 49));

    dc.FillSolidRect(0, 0, 3, 3, RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), dc.PixelAt(2, 2));
    EXPECT_EQ(White, dc.PixelAt(3, 3));
    // Columns run from 0 to 59, so x = 60 is outside and gives CLR_INVALID instead of a colour.
    EXPECT_EQ(CLR_INVALID, dc.PixelAt(60, 0));
}

TEST(CairoDC, DashGapsTakeTheBackgroundOnlyWhenOpaque)
{
    const COLORREF green = RGB(0, 255, 0);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        CCairoDC dc(40, 10);
        CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
        dc.SelectObject(&dotted);
        dc.SetBkColor(green);
        dc.SetBkMode(mode);
        dc.MoveTo(0, 5);
        dc.LineTo(36, 5);
        const int black = CountPixels(dc, RGB(0, 0, 0)), gaps = CountPixels(dc, green);
        // The line paints columns 0 to 35, since its end is left out. Marks and gaps share these
        // 36 pixels equally, 18 each, and the gaps turn green only in OPAQUE mode.
        EXPECT_EQ(18, black);
        EXPECT_EQ(mode == OPAQUE ? 18 : 0, gaps);
    }
}

TEST(CairoDC, XorFrameDrawnTwiceRestoresTheImage)
{
    for (int style : {PS_SOLID, PS_DOT}) {
        CCairoDC dc(80, 60);
        SelectedFont f(dc, Font("Arial", -16));
        dc.TextOut(5, 5, "Cl1", 3);
        dc.FillSolidRect(40, 30, 20, 20, RGB(12, 34, 56));
        // The snapshot is taken after the picture is complete and before the XOR pen is used, so
        // it is the state the second pass must bring back.
        const std::vector<COLORREF> before = Pixels(dc);

        CPen pen(style, 0, RGB(255, 255, 0));
        dc.SelectObject(&pen);
        dc.SelectStockObject(HOLLOW_BRUSH);
        dc.SetROP2(R2_XORPEN);
        dc.SetBkMode(TRANSPARENT);
        const CRect r(2, 3, 70, 55);
        // The frame closes on its starting point. Because a polyline leaves out its last pixel,
        // that corner is inverted once per pass; painting it at both ends would cancel it and
        // leave it white.
        const POINT frame[5] = {{r.left, r.top},
                                {r.right - 1, r.top},
                                {r.right - 1, r.bottom - 1},
                                {r.left, r.bottom - 1},
                                {r.left, r.top}};
        dc.Polyline(frame, 5);
        EXPECT_NE(before, Pixels(dc));
        // White FF FF FF XOR yellow FF FF 00 is 00 00 FF. The same operation once more gives white
        // again.
        EXPECT_EQ(RGB(0, 0, 255), dc.PixelAt(r.left, r.top));  // white turned by yellow
        EXPECT_EQ(White, dc.PixelAt(r.left + 1, r.top + 1));
        dc.Polyline(frame, 5);
        EXPECT_EQ(before, Pixels(dc));
    }
}

// The device keeps the pixels of each shape it rasterizes and reuses them for the same shape
// drawn again; two shapes that differ in one number must each keep their own. Each pair is drawn
// in both orders, side by side: the images are the same only if neither took the other's pixels.
TEST(CairoDC, ShapesThatDifferInOneNumberKeepTheirOwnPixels)
{
    using Draw = std::function<void(CDC&, int)>;
    // The shape drawn x pixels to the right with a solid pen of the width and, when filled, a
    // brush; the stock tools are selected again after it.
    const auto drawn = [](int penWidth, bool filled, const Draw& shape) -> Draw {
        // The captures are copies, because the returned function runs after the call that built it
        // has ended.
        return [=](CDC& dc, int x) {
            CPen pen(PS_SOLID, penWidth, RGB(0, 0, 255));
            CBrush brush(RGB(0, 200, 0));
            dc.SelectObject(&pen);
            if (filled)
                dc.SelectObject(&brush);
            else
                dc.SelectStockObject(HOLLOW_BRUSH);
            shape(dc, x);
            // The pen and brush are locals, so the stock tools have to replace them in the context
            // before they are destroyed at the end of this function.
            dc.SelectStockObject(BLACK_PEN);
            dc.SelectStockObject(WHITE_BRUSH);
        };
    };
    const auto ellipse = [&](int width, int height, int penWidth, bool filled) {
        return drawn(penWidth, filled, [=](CDC& dc, int x) { dc.Ellipse(x + 10, 10, x + 10 + width, 10 + height); });
    };
    // The points are taken by value, so shifting them leaves the caller's shape unchanged for the
    // next drawing.
    const auto moved = [](std::vector<POINT> points, int x) {
        for (POINT& p : points)
            p.x += x;
        return points;
    };
    const auto polygon = [&](const std::vector<POINT>& points, int penWidth, bool filled) {
        return drawn(penWidth, filled, [=](CDC& dc, int x) {
            const std::vector<POINT> at = moved(points, x);
            dc.Polygon(at.data(), int(at.size()));
        });
    };
    const auto polyline = [&](const std::vector<POINT>& points, int penWidth) {
        return drawn(penWidth, false, [=](CDC& dc, int x) {
            const std::vector<POINT> at = moved(points, x);
            dc.Polyline(at.data(), int(at.size()));
        });
    };
    const std::vector<POINT> triangle = {{10, 10}, {40, 14}, {18, 45}};
    const std::vector<POINT> nudged = {{10, 10}, {40, 14}, {19, 45}};
    const struct {
        const char* what;
        Draw first, second;
        // Horizontal shift of the first shape; the second is drawn at 100. A negative shift pushes
        // the first partly over the left edge: at -20 the triangle's corners lie at x = -10, 20
        // and -2. Those pairs use one shape twice, to show that a clipped drawing does not stand
        // in for a whole one.
        int firstAt;
    } pairs[] = {
        {"pen width", ellipse(30, 30, 2, true), ellipse(30, 30, 3, true), 0},
        {"height", ellipse(30, 30, 3, true), ellipse(30, 31, 3, true), 0},
        {"brush", ellipse(30, 30, 3, true), ellipse(30, 30, 3, false), 0},
        {"vertex", polygon(triangle, 1, true), polygon(nudged, 1, true), 0},
        {"wide outline", polygon(triangle, 4, false), polygon(triangle, 5, false), 0},
        {"closed", polygon(triangle, 4, false), polyline(triangle, 4), 0},
        {"cut by the edge", polygon(triangle, 3, true), polygon(triangle, 3, true), -20},
        {"ellipse cut by the edge", ellipse(30, 30, 3, true), ellipse(30, 30, 3, true), -25},
    };
    for (const auto& pair : pairs) {
        // The two places are far enough apart that the shapes do not overlap. Drawing order alone
        // therefore cannot change the image, and a difference points to reused pixels.
        CCairoDC forward(160, 60), backward(160, 60);
        pair.first(forward, pair.firstAt);
        pair.second(forward, 100);
        pair.second(backward, 100);
        pair.first(backward, pair.firstAt);
        EXPECT_EQ(Pixels(forward), Pixels(backward)) << pair.what;
    }
}

TEST(CairoDC, ReportsItsSizeAndResolution)
{
    CCairoDC dc(300, 200, 150);
    EXPECT_EQ(300, dc.GetDeviceCaps(HORZRES));
    EXPECT_EQ(200, dc.GetDeviceCaps(VERTRES));
    EXPECT_EQ(150, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(150, dc.GetDeviceCaps(LOGPIXELSY));
    // The height in millimetres follows from the pixels and the resolution: 200 / 150 * 25.4 =
    // 33.87, rounded to 34.
    EXPECT_EQ(34, dc.GetDeviceCaps(VERTSIZE));
}

}  // namespace

namespace {

using testcolors::Red;
constexpr COLORREF Blue = RGB(0, 0, 255);

TEST(CairoDC, ArcDrawsOnlyTheCounterClockwiseSweepFromStartToEnd)
{
    CCairoDC dc(41, 41);
    CPen pen(PS_SOLID, 1, Red);
    dc.SelectObject(&pen);
    // From twelve o'clock counter-clockwise to six o'clock: the left half of the circle.
    dc.Arc(0, 0, 41, 41, 20, 0, 20, 40);
    EXPECT_EQ(Red, dc.PixelAt(0, 20));
    EXPECT_EQ(Red, dc.PixelAt(20, 0));
    EXPECT_EQ(White, dc.PixelAt(40, 20));
    EXPECT_EQ(White, dc.PixelAt(20, 20));
    const CRect ink = InkBounds(dc);
    // The right bound is exclusive, so 21 allows ink up to the centre column 20, where the arc
    // starts and ends, and none in the right half.
    EXPECT_LE(ink.right, 21);

    // Coinciding rays draw the whole ellipse.
    CCairoDC full(41, 21);
    full.SelectObject(&pen);
    full.Arc(0, 0, 41, 21, 40, 10, 40, 10);
    EXPECT_EQ(Red, full.PixelAt(0, 10));
    EXPECT_EQ(Red, full.PixelAt(40, 10));
    EXPECT_EQ(Red, full.PixelAt(20, 0));
    EXPECT_EQ(Red, full.PixelAt(20, 20));
}

TEST(CairoDC, PieFillsTheSectorWithTheBrush)
{
    CCairoDC dc(41, 41);
    // With no outline the probes see only the fill. There is one in each quarter of the circle, so
    // a sweep in the wrong direction would colour the other three.
    CPen pen(PS_NULL, 0, 0);
    CBrush brush(Blue);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // Twelve o'clock to nine o'clock: the upper left quarter.
    dc.Pie(0, 0, 41, 41, 20, 0, 0, 20);
    EXPECT_EQ(Blue, dc.PixelAt(10, 10));
    EXPECT_EQ(White, dc.PixelAt(30, 10));
    EXPECT_EQ(White, dc.PixelAt(10, 30));
    EXPECT_EQ(White, dc.PixelAt(30, 30));
}

TEST(CairoDC, SetPixelSetsOnePixelWhateverTheRasterOperation)
{
    CCairoDC dc(5, 5);
    // If SetPixel obeyed this mode, red on white would come out as 00 FF FF. The counts of 1 and
    // 24 account for all 25 pixels.
    dc.SetROP2(R2_XORPEN);
    dc.SetPixel(2, 3, Red);
    EXPECT_EQ(Red, dc.PixelAt(2, 3));
    EXPECT_EQ(1, CountPixels(dc, Red));
    EXPECT_EQ(24, CountPixels(dc, White));
}

struct HatchCase {
    int style;
    // One pixel on a hatch line and one in a gap. The falling diagonal is sampled where x - y = 8,
    // as at (11, 3), and the rising one where x + y = 7, as at (3, 4).
    POINT on, off;
};

TEST(CairoDC, HatchBrushesDrawTheirLinesAndFillTheGapsOnlyWhenOpaque)
{
    const HatchCase cases[] = {
        {HS_HORIZONTAL, {3, 8}, {3, 9}}, {HS_VERTICAL, {8, 3}, {9, 3}}, {HS_FDIAGONAL, {11, 3}, {12, 3}},
        {HS_BDIAGONAL, {3, 4}, {3, 5}},  {HS_CROSS, {8, 5}, {5, 5}},    {HS_DIAGCROSS, {11, 3}, {5, 3}},
    };
    for (const HatchCase& c : cases) {
        for (int mode : {OPAQUE, TRANSPARENT}) {
            CCairoDC dc(16, 16);
            // The null pen keeps the outline out of the picture, so the probed colours come from
            // the brush alone.
            CPen pen(PS_NULL, 0, 0);
            CBrush brush;
            ASSERT_TRUE(brush.CreateHatchBrush(c.style, Red));
            dc.SelectObject(&pen);
            dc.SelectObject(&brush);
            dc.SetBkColor(Blue);
            dc.SetBkMode(mode);
            dc.Rectangle(0, 0, 16, 16);
            EXPECT_EQ(Red, dc.PixelAt(c.on.x, c.on.y)) << c.style;
            // Gaps show the background colour in OPAQUE mode, and the untouched white surface in
            // TRANSPARENT mode. The lines are red in both.
            EXPECT_EQ(mode == OPAQUE ? Blue : White, dc.PixelAt(c.off.x, c.off.y)) << c.style << " " << mode;
        }
    }
}

TEST(CairoDC, CosmeticDashedAndDottedPensLeaveGaps)
{
    for (int style : {PS_DASH, PS_DOT}) {
        CCairoDC dc(60, 3);
        CPen pen(style, 0, Red);
        dc.SelectObject(&pen);
        dc.SetBkMode(TRANSPARENT);
        dc.MoveTo(0, 1);
        dc.LineTo(60, 1);
        const int red = CountPixels(dc, Red);
        // A solid line would paint all 60 pixels. The loose limits require visible marks and
        // visible gaps without fixing the pattern of either style.
        EXPECT_GT(red, 10) << style;
        EXPECT_LT(red, 50) << style;
    }
    CCairoDC dc(4, 4);
    EXPECT_EQ(DT_RASDISPLAY, dc.GetDeviceCaps(TECHNOLOGY));
}

}  // namespace
