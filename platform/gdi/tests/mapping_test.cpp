/*
 * Checks the mapping between logical units and device pixels, first on bare points and then in
 * what depends on it: font sizes, text measurement, pen widths and drawn pixels. A point loses the
 * window origin, is scaled by viewport extent over window extent, and gains the viewport origin;
 * DPtoLP runs the same steps backwards. CRecordingDC serves where numbers suffice, while CCairoDC
 * renders so that PixelAt can show where ink landed.
 */
#include "platform/gdi/cairodc.h"
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// One mapping and a point that has to map exactly both ways. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct MappingCase {
    const char* name;
    std::function<void(CDC&)> setUp;
    POINT logical;
    POINT device;
};

class Mapping : public ::testing::TestWithParam<MappingCase> {};

// The point is converted in place and then back, so the cases use values that divide evenly and
// lose nothing to rounding.
TEST_P(Mapping, TurnsLogicalPointsIntoDevicePixelsAndBack)
{
    const MappingCase& c = GetParam();
    CRecordingDC dc(1000, 1000, 96);
    c.setUp(dc);
    POINT p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(CPoint(c.device), CPoint(p));
    dc.DPtoLP(&p);
    EXPECT_EQ(CPoint(c.logical), CPoint(p));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Mapping,
    ::testing::Values(MappingCase{"Text", [](CDC&) {}, {12, 34}, {12, 34}},
                      MappingCase{"TextWithOrigins",
                                  [](CDC& dc) {
                                      // x is 12 - 10 + 100 = 102 and y is 34 - 20 + 200 = 214.
                                      dc.SetWindowOrg(10, 20);
                                      dc.SetViewportOrg(100, 200);
                                  },
                                  {12, 34},
                                  {102, 214}},
                      MappingCase{"TextKeepsItsExtents",
                                  [](CDC& dc) {
                                      // MM_TEXT stays at one unit per pixel: these extents would
                                      // double the point if they took effect.
                                      dc.SetWindowExt(10, 10);
                                      dc.SetViewportExt(20, 20);
                                  },
                                  {12, 34},
                                  {12, 34}},
                      // An inch to the right and down, y upwards: 96 pixels each way.
                      MappingCase{"Twips", [](CDC& dc) { dc.SetMapMode(MM_TWIPS); }, {1440, -1440}, {96, 96}},
                      MappingCase{"TwipsWithViewportOrigin",
                                  [](CDC& dc) {
                                      // 720 twips are half an inch, 48 pixels. x becomes 50 + 48,
                                      // and y, which runs upwards, 500 - 48.
                                      dc.SetMapMode(MM_TWIPS);
                                      dc.SetViewportOrg(50, 500);
                                  },
                                  {720, 720},
                                  {98, 452}},
                      MappingCase{"Anisotropic",
                                  [](CDC& dc) {
                                      // x is (0 + 100) * 400 / 200 + 10 = 210. The negative
                                      // viewport height flips y: (0 - 100) * -100 / 200 + 10 = 60.
                                      dc.SetMapMode(MM_ANISOTROPIC);
                                      dc.SetWindowOrg(-100, 100);
                                      dc.SetWindowExt(200, 200);
                                      dc.SetViewportOrg(10, 10);
                                      dc.SetViewportExt(400, -100);
                                  },
                                  {0, 0},
                                  {210, 60}},
                      // The larger x scale shrinks to the y scale, keeping its sign.
                      MappingCase{"Isotropic",
                                  [](CDC& dc) {
                                      dc.SetMapMode(MM_ISOTROPIC);
                                      dc.SetWindowExt(100, 100);
                                      // The scales would be 4 across and 2 down, so the x extent
                                      // is cut from -400 to -200 and 50 maps to -100.
                                      dc.SetViewportExt(-400, 200);
                                  },
                                  {50, 50},
                                  {-100, 100}},
                      MappingCase{"ScaledWindow",
                                  [](CDC& dc) {
                                      dc.SetMapMode(MM_ANISOTROPIC);
                                      dc.SetWindowExt(100, 100);
                                      dc.SetViewportExt(100, 100);
                                      // The arguments are a multiplier and divisor for x, then for
                                      // y. The window extents become 100 * 2 / 1 = 200 and 100 * 1
                                      // / 4 = 25.
                                      dc.ScaleWindowExt(2, 1, 1, 4);
                                  },
                                  {200, 25},
                                  {100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// At 300 dots per inch, MM_TWIPS sets 1440 logical units against 300 pixels, with the y extent
// negative because y runs upwards.
TEST(MappingMode, ExtentsFollowTheModeAndSavedStatesBringTheMappingBack)
{
    CRecordingDC dc(1000, 1000, 300);
    EXPECT_EQ(MM_TEXT, dc.SetMapMode(MM_TWIPS));
    EXPECT_EQ(CSize(1440, 1440), dc.GetWindowExt());
    EXPECT_EQ(CSize(300, -300), dc.GetViewportExt());
    // An unknown mode returns 0 and leaves the current one in place.
    EXPECT_EQ(0, dc.SetMapMode(42));
    EXPECT_EQ(MM_TWIPS, dc.GetMapMode());

    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_ANISOTROPIC);  // keeps the extents it finds
    EXPECT_EQ(CSize(1440, 1440), dc.GetWindowExt());
    // A zero extent would make the mapping divide by zero, so the call changes nothing. The same
    // goes for the zero divisor given to ScaleWindowExt below.
    EXPECT_EQ(CSize(1440, 1440), dc.SetWindowExt(0, 5));
    EXPECT_EQ(CSize(1440, 1440), dc.GetWindowExt());
    EXPECT_EQ(CSize(1440, 1440), dc.ScaleWindowExt(1, 0, 1, 1));
    dc.SetViewportOrg(7, 8);
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(MM_TWIPS, dc.GetMapMode());
    EXPECT_EQ(CPoint(0, 0), dc.GetViewportOrg());

    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(CSize(1, 1), dc.GetWindowExt());
    EXPECT_EQ(CSize(1, 1), dc.GetViewportExt());

    CRect r(0, 0, 1440, -720);
    dc.SetMapMode(MM_TWIPS);
    dc.LPtoDP(&r);
    // The negative logical bottom, half an inch down, becomes a positive 150 in pixels.
    EXPECT_EQ(CRect(0, 0, 300, 150), r);
}

// Makes an Arial font of that height in font and selects it.
void SelectArial(CDC& dc, CFont& font, LONG height)
{
    LOGFONTA lf;
    lf.lfHeight = height;
    std::strcpy(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
}

TEST(MappingMode, FontsAreSizedInLogicalUnitsAndMeasureInThem)
{
    // 12 points in twips on a 96-pixel device: a cell of 16 pixels, each character 10 wide.
    CRecordingDC dc(1000, 1000, 96);
    dc.SetMapMode(MM_TWIPS);
    CFont font;
    SelectArial(dc, font, -240);
    // A pixel is 1440 / 96 = 15 twips, so three characters of 10 pixels measure 450 and the
    // 16-pixel cell 240.
    EXPECT_EQ(CSize(450, 240), dc.GetTextExtent("abc", 3));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(240, tm.tmHeight);
    EXPECT_EQ(195, tm.tmAscent);  // 13 pixels
    EXPECT_EQ(150, tm.tmAveCharWidth);
    EXPECT_EQ(-240, dc.State().logFont.lfHeight);  // the selection keeps the logical size

    // A unit twice as wide as high: the font keeps its pixel width, so text takes half as many
    // units across.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 1);
    // A second wrapper is needed because the first still holds its font.
    CFont smallFont;
    SelectArial(dc, smallFont, -10);
    // The 18 pixels across are divided by 2 pixels per unit, while the height stays at one pixel
    // per unit.
    EXPECT_EQ(CSize(9, 10), dc.GetTextExtent("abc", 3));  // 3 x 6 pixels
}

// Counts the pixels in a row that are not pure white, so a partly covered edge pixel counts as
// well. It relies on the page being white.
int InkedColumns(const CCairoDC& dc, int y)
{
    int n = 0;
    for (int x = 0; x < dc.Width(); ++x)
        n += dc.PixelAt(x, y) != RGB(255, 255, 255);
    return n;
}

TEST(MappingMode, CairoDrawsShapesPensAndTextWhereTheMappingPutsThem)
{
    CCairoDC dc(300, 300, 96);
    dc.SetMapMode(MM_TWIPS);
    // One inch in and half an inch wide, the square covers pixels 96 to 143 both ways; 144 is
    // already outside.
    dc.FillSolidRect(1440, -1440, 720, -720, RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), dc.PixelAt(96, 96));
    EXPECT_EQ(RGB(0, 0, 255), dc.PixelAt(143, 143));
    EXPECT_EQ(RGB(255, 255, 255), dc.PixelAt(144, 120));
    EXPECT_EQ(RGB(255, 255, 255), dc.PixelAt(95, 120));

    // A pen 60 twips wide draws 4 pixels across.
    CPen pen(PS_SOLID, 60, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    // The line stands at 150 twips, pixel 10, and runs from row 200 to about 266. Row 250
    // therefore crosses it well below the blue square, and the pen's 4 pixels fall on whole
    // columns 8 to 11.
    dc.MoveTo(150, -3000);
    dc.LineTo(150, -4000);
    EXPECT_EQ(4, InkedColumns(dc, 250));

    // Text of 30 points has an em of 40 pixels: the foot of an H lies some 36 pixels down.
    CCairoDC plain(300, 300, 96);
    CFont font;
    plain.SetMapMode(MM_TWIPS);
    SelectArial(plain, font, -600);
    plain.SetBkMode(TRANSPARENT);
    plain.TextOut(0, 0, "H", 1);
    // Starting from -1 makes a page without any ink fail the first comparison below.
    int lowest = -1;
    for (int y = 0; y < 300; ++y)
        if (InkedColumns(plain, y) > 0)
            lowest = y;
    // The bounds are loose because the exact foot depends on the font's metrics, but text sized in
    // pixels instead of twips would miss them.
    EXPECT_GT(lowest, 25);
    EXPECT_LT(lowest, 45);
}

TEST(MappingMode, DrawTextMeasuresInLogicalUnits)
{
    CRecordingDC dc(1000, 1000, 96);
    dc.SetMapMode(MM_TWIPS);
    CFont font;
    SelectArial(dc, font, -240);
    CRect r(720, -720, 720, -720);
    EXPECT_EQ(480, dc.DrawText("ab\ncd", -1, &r, DT_CALCRECT));
    // Two characters of 150 add 300 to the left edge, and two lines of 240 go downwards, from -720
    // to -1200. The returned height is positive all the same.
    EXPECT_EQ(CRect(720, -720, 1020, -1200), r);
}

}  // namespace
