// The diagram's axis conversions and its dotted marks.
#include "powder/view/diagramdrawing.h"

#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DiagramAxisTest, UnitsConvertAndInvert)
{
    const double lambda = 1.540598;
    EXPECT_DOUBLE_EQ(15.0, DiagramAxisValue(0, 30.0, lambda));
    EXPECT_DOUBLE_EQ(30.0, DiagramAxisValue(1, 30.0, lambda));
    EXPECT_DOUBLE_EQ(60.0, DiagramAxisValue(2, 30.0, lambda));
    EXPECT_DOUBLE_EQ(30.0, DiagramAxisValue(9, 30.0, lambda));
    // sin^2 in hundredths and d in tenths of an Å come back to the same angle.
    const double s = DiagramAxisValue(3, 30.0, lambda);
    EXPECT_NEAR(100 * std::pow(std::sin(15.0 * M_PI / 180), 2), s, 1e-6);
    EXPECT_NEAR(30.0, TwoThetaFromSinSquared(s / 100), 1e-5);
    const double d = DiagramAxisValue(4, 30.0, lambda);
    EXPECT_NEAR(10 * lambda / (2 * std::sin(15.0 * M_PI / 180)), d, 1e-5);
    EXPECT_NEAR(30.0, TwoThetaFromD(d / 10, lambda), 1e-5);
    EXPECT_STREQ("Sin^2(Theta)", DiagramAxisTitle(3));
    EXPECT_STREQ("2Theta", DiagramAxisTitle(-1));
}

TEST(DiagramDotsTest, DotsByWidthAndStep)
{
    CRecordingDC dc;
    DrawDot(&dc, RGB(255, 0, 0), 10, 20, 1);
    ASSERT_EQ(1u, dc.CallsNamed("SetPixel").size());
    dc.ClearCalls();
    DrawDot(&dc, RGB(255, 0, 0), 10, 20, 2);
    const auto pixels = dc.CallsNamed("SetPixel");
    ASSERT_EQ(2u, pixels.size());
    EXPECT_EQ(9, pixels[0].args[0]);
    EXPECT_EQ(10, pixels[1].args[0]);
    dc.ClearCalls();
    DrawDot(&dc, RGB(255, 0, 0), 10, 20, 5);
    EXPECT_EQ(0u, dc.CallsNamed("SetPixel").size());
    EXPECT_FALSE(dc.CallsNamed("FillSolidRect").empty());

    // 0..20 every 5 pixels, every 10 for a width of 2; a reversed stick gives the same dots.
    EXPECT_EQ(5, DrawDottedStick(&dc, 3, 20, 0, 0, 1));
    EXPECT_EQ(5, DrawDottedStick(&dc, 3, 0, 20, 0, 1));
    EXPECT_EQ(3, DrawDottedStick(&dc, 3, 20, 0, 0, 2));
    // Two sticks of 5 and the top line from 0 to 10 (3 dots).
    EXPECT_EQ(13, DrawDottedBracket(&dc, 0, 10, 20, 0, 0, 1));
}

}  // namespace
