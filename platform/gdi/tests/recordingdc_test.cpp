/*
 * Pins down what can be read back from a CRecordingDC after it has been used as a device context.
 * Calls come back in order, each with its name, integer arguments, any text and the drawing state
 * it ran under, and the tests pick them out by index or by name. Font measurements and device
 * capabilities follow fixed arithmetic, so the expected values can be worked out by hand. Adding
 * or reordering a call on a context shifts the indices checked after it.
 */
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RecordingDC, KeepsEveryCallWithArgumentsAndTheStateInForce)
{
    CRecordingDC dc;
    LOGFONTA lf;
    lf.lfHeight = -20;
    lf.lfEscapement = 900;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetTextAlign(TA_BASELINE);
    dc.MoveTo(3, 4);
    dc.LineTo(10, 4);
    dc.SetROP2(R2_XORPEN);
    const POINT frame[3] = {{0, 0}, {5, 0}, {5, 5}};
    dc.Polyline(frame, 3);
    dc.TextOut(7, 8, "Fe\xC5", 3);

    const auto& calls = dc.Calls();
    ASSERT_EQ(8u, calls.size());
    EXPECT_EQ("SelectObject(CFont)", calls[0].call);
    EXPECT_EQ("SetTextColor", calls[1].call);
    EXPECT_EQ(std::vector<LONG>{LONG(RGB(1, 2, 3))}, calls[1].args);

    // Index 4, since the selection, both text settings and MoveTo are recorded too. The state is
    // the one before the call: x is 3, not the 10 where the line ends, and the later SetROP2 must
    // not reach back into it.
    const DCCall& line = calls[4];
    EXPECT_EQ("LineTo", line.call);
    EXPECT_EQ((std::vector<LONG>{10, 4}), line.args);
    EXPECT_EQ(3, line.state.position.x);  // where the line starts
    EXPECT_EQ(R2_COPYPEN, line.state.rop2);

    // Points are flattened into x, y pairs; their count is not among the arguments.
    const DCCall& poly = calls[6];
    EXPECT_EQ((std::vector<LONG>{0, 0, 5, 0, 5, 5}), poly.args);
    EXPECT_EQ(R2_XORPEN, poly.state.rop2);

    const auto texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Fe\xC5", texts[0].text);
    EXPECT_EQ((std::vector<LONG>{7, 8}), texts[0].args);
    EXPECT_EQ(-20, texts[0].state.logFont.lfHeight);
    EXPECT_EQ(900, texts[0].state.logFont.lfEscapement);
    EXPECT_STREQ("Arial", texts[0].state.logFont.lfFaceName);
    EXPECT_EQ(RGB(1, 2, 3), texts[0].state.textColor);
    EXPECT_EQ(TA_BASELINE, texts[0].state.textAlign);
    // Polyline does not move the current position, so it is still where LineTo ended.
    EXPECT_EQ(CPoint(10, 4), CPoint(texts[0].state.position));

    dc.ClearCalls();
    EXPECT_TRUE(dc.Calls().empty());
}

// The sign of lfHeight is ignored and 0 means 12. Ascent is 0.8 and width 0.6 of the height,
// rounded to nearest, and descent is the remainder: 11 gives 8.8, so 9, then 2, and 6.6, so 7.
struct MetricsCase {
    LONG lfHeight;
    LONG height, ascent, descent, charWidth;
};

TEST(RecordingDC, MeasuresWithExactRulesInsteadOfAFont)
{
    const MetricsCase cases[] = {
        {-20, 20, 16, 4, 12},
        {20, 20, 16, 4, 12},
        {-11, 11, 9, 2, 7},
        {0, 12, 10, 2, 7},
    };
    for (const MetricsCase& c : cases) {
        CRecordingDC dc;
        LOGFONTA lf;
        lf.lfHeight = c.lfHeight;
        lf.lfWeight = FW_BOLD;
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        TEXTMETRICA tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_EQ(c.height, tm.tmHeight) << c.lfHeight;
        EXPECT_EQ(c.ascent, tm.tmAscent) << c.lfHeight;
        EXPECT_EQ(c.descent, tm.tmDescent) << c.lfHeight;
        EXPECT_EQ(c.charWidth, tm.tmAveCharWidth) << c.lfHeight;
        EXPECT_EQ(FW_BOLD, tm.tmWeight);
        // Five characters, the space as wide as the rest: 60 by 20 for height 20.
        EXPECT_EQ(CSize(5 * c.charWidth, c.height), dc.GetTextExtent(CString("Si O2")));
    }
    CRecordingDC dc(640, 480, 120);
    EXPECT_EQ(640, dc.GetDeviceCaps(HORZRES));
    EXPECT_EQ(480, dc.GetDeviceCaps(VERTRES));
    EXPECT_EQ(120, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(120, dc.GetDeviceCaps(LOGPIXELSY));
    // 640 * 25.4 / 120 is 135.47, kept as a whole number.
    EXPECT_EQ(135, dc.GetDeviceCaps(HORZSIZE));  // 640 px at 120 per inch, in millimetres
    // Queries are recorded as well; entry 3 is the LOGPIXELSY one, holding just the index asked
    // for.
    EXPECT_EQ(1u, dc.CallsNamed("GetDeviceCaps")[3].args.size());
}

}  // namespace

namespace {

TEST(RecordingDC, KeepsArcsPiesPixelsHatchesAndItsTechnology)
{
    CRecordingDC dc;
    CBrush hatch;
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_DIAGCROSS, RGB(9, 8, 7)));
    dc.SelectObject(&hatch);
    dc.Arc(0, 0, 10, 20, 5, 0, 5, 20);
    dc.Pie(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(RGB(1, 2, 3), dc.SetPixel(4, 5, RGB(1, 2, 3)));

    const auto& calls = dc.Calls();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("Arc", calls[1].call);
    EXPECT_EQ((std::vector<LONG>{0, 0, 10, 20, 5, 0, 5, 20}), calls[1].args);
    EXPECT_EQ("Pie", calls[2].call);
    EXPECT_EQ((std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8}), calls[2].args);
    EXPECT_EQ(BS_HATCHED, calls[2].state.logBrush.lbStyle);
    EXPECT_EQ(UINT_PTR(HS_DIAGCROSS), calls[2].state.logBrush.lbHatch);
    EXPECT_EQ(RGB(9, 8, 7), calls[2].state.logBrush.lbColor);
    EXPECT_EQ("SetPixel", calls[3].call);
    EXPECT_EQ((std::vector<LONG>{4, 5, LONG(RGB(1, 2, 3))}), calls[3].args);
    // Unlike FillSolidRect, a pixel leaves the background colour alone.
    EXPECT_EQ(RGB(255, 255, 255), dc.GetBkColor());

    EXPECT_EQ(DT_RASDISPLAY, dc.GetDeviceCaps(TECHNOLOGY));
    dc.SetTechnology(DT_METAFILE);
    EXPECT_EQ(DT_METAFILE, dc.GetDeviceCaps(TECHNOLOGY));
    // Hatch styles run from 0 to 5 (HS_DIAGCROSS), so these lie just outside either end.
    EXPECT_EQ(nullptr, CreateHatchBrush(6, 0));
    EXPECT_EQ(nullptr, CreateHatchBrush(-1, 0));
}

}  // namespace
