/*
 * Checks how DrawText measures, shortens and places text, with a context whose fixed character
 * size lets expected values be worked out by hand. DrawText splits the text into lines and hands
 * them to the virtual DrawTextAt, which TextPlacingDC overrides to note position, text and current
 * alignment. With DT_CALCRECT the rectangle is changed instead and nothing reaches DrawTextAt.
 */
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The recording context measures every character of the system font 10 pixels wide and each
// line 16 high; this one also keeps where each line of text went.
class TextPlacingDC : public CRecordingDC {
public:
    struct Placed {
        int x, y;
        std::string text;
        UINT align;
    };
    std::vector<Placed> placed;

protected:
    // The alignment is read while the line is being drawn, so it shows what DrawText sets for its
    // own use, not what the caller had chosen.
    void DrawTextAt(int x, int y, std::string_view text) override
    {
        placed.push_back({x, y, std::string(text), State().textAlign});
    }
};

TEST(DrawText, CalcRectFitsTheRectangleToTheTextWithoutDrawing)
{
    TextPlacingDC dc;
    CRect r(5, 7, 500, 500);
    EXPECT_EQ(16, dc.DrawText("Fe+3", -1, &r, DT_SINGLELINE | DT_CALCRECT));
    // Four characters make 40 by 16, added to the unchanged corner (5, 7).
    EXPECT_EQ(CRect(5, 7, 45, 23), r) << r.right << " " << r.bottom;
    EXPECT_TRUE(dc.placed.empty());

    CRect lines(0, 0, 10, 10);
    // A carriage return with line feed is one break, as is a lone line feed, giving three lines of
    // 16. The width is that of the longest line, 4 characters.
    EXPECT_EQ(48, dc.DrawText(CString("ab\r\nabcd\nc"), &lines, DT_CALCRECT));
    EXPECT_EQ(40, lines.right);
    EXPECT_EQ(48, lines.bottom);
}

// The full path has 21 characters and needs 210 pixels. At 200 the middle directory gives way,
// leaving 20 characters; at 150 the leading one goes too, and at 140 the first slash. Below that
// the name itself is cut from its end. The bare ellipsis is the least that is shown, even where
// its 30 pixels exceed the width.
TEST(DrawText, ShortensSingleLinesWithAnEllipsis)
{
    const struct {
        const char* text;
        int width;
        UINT ellipsis;
        const char* shown;
    } cases[] = {
        {"/data/jobs/quartz.vsf", 210, DT_PATH_ELLIPSIS, "/data/jobs/quartz.vsf"},  // fits
        {"/data/jobs/quartz.vsf", 200, DT_PATH_ELLIPSIS, "/data/.../quartz.vsf"},
        {"/data/jobs/quartz.vsf", 150, DT_PATH_ELLIPSIS, "/.../quartz.vsf"},
        {"/data/jobs/quartz.vsf", 140, DT_PATH_ELLIPSIS, ".../quartz.vsf"},
        {"/data/jobs/quartz.vsf", 100, DT_PATH_ELLIPSIS, ".../quartz"},  // the name's start
        {"/data/jobs/quartz.vsf", 20, DT_PATH_ELLIPSIS, "..."},
        {"quartz.vsf", 90, DT_PATH_ELLIPSIS, "quartz..."},  // no separator: cut at the end
        {"C:\\data\\quartz.vsf", 170, DT_PATH_ELLIPSIS, "C:\\...\\quartz.vsf"},
        {"/data/jobs/quartz.vsf", 100, DT_END_ELLIPSIS, "/data/j..."},
    };
    for (const auto& c : cases) {
        TextPlacingDC dc;
        CString text(c.text);
        CRect r(10, 0, 10 + c.width, 16);
        // DT_MODIFYSTRING writes the shortened text back, so the string and the drawn line can
        // both be checked.
        dc.DrawText(text, &r, DT_SINGLELINE | c.ellipsis | DT_MODIFYSTRING);
        EXPECT_STREQ(c.shown, text) << c.text << " in " << c.width;
        ASSERT_EQ(1u, dc.placed.size());
        EXPECT_EQ(c.shown, dc.placed[0].text);
    }
}

TEST(DrawText, GivesTheShortenedTextBackOnlyWhenAskedAndAllowed)
{
    TextPlacingDC dc;
    CString text("/data/jobs/quartz.vsf");
    CRect r(0, 0, 140, 0);
    dc.DrawText(text, &r, DT_SINGLELINE | DT_CALCRECT | DT_PATH_ELLIPSIS);
    EXPECT_STREQ("/data/jobs/quartz.vsf", text);
    EXPECT_EQ(140, r.right) << "measured as shortened";

    const CString constant("/data/jobs/quartz.vsf");
    // The previous call resized the rectangle, so it has to be set up again before the next
    // measurement.
    r = CRect(0, 0, 140, 0);
    // A const string stays as it was even with DT_MODIFYSTRING.
    dc.DrawText(constant, &r, DT_SINGLELINE | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ("/data/jobs/quartz.vsf", constant);

    // Only single lines are shortened.
    r = CRect(0, 0, 30, 0);
    dc.DrawText(text, &r, DT_CALCRECT | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ("/data/jobs/quartz.vsf", text);
    EXPECT_EQ(210, r.right);
}

// The rectangle is 100 by 60 and the text 40 by 16, so centring puts x at 10 + 30 and y at 20 +
// 22. The result is the distance from the rectangle's top to the text's bottom: 42 + 16 - 20 = 38.
TEST(DrawText, PlacesLinesInTheRectangleWhateverTheTextAlignment)
{
    const struct {
        UINT format;
        int x, y, result;
    } cases[] = {
        {DT_SINGLELINE, 10, 20, 16},
        {DT_SINGLELINE | DT_CENTER, 40, 20, 16},
        {DT_SINGLELINE | DT_RIGHT, 70, 20, 16},
        {DT_SINGLELINE | DT_VCENTER, 10, 42, 38},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 70, 64, 60},
        {DT_VCENTER, 10, 20, 16},  // multi-line text stays at the top
    };
    for (const auto& c : cases) {
        TextPlacingDC dc;
        dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
        CRect r(10, 20, 110, 80);
        EXPECT_EQ(c.result, dc.DrawText("Fe+3", 4, &r, c.format)) << c.format;
        ASSERT_EQ(1u, dc.placed.size());
        EXPECT_EQ(c.x, dc.placed[0].x) << c.format;
        EXPECT_EQ(c.y, dc.placed[0].y) << c.format;
        EXPECT_EQ(TA_LEFT | TA_TOP, dc.placed[0].align);
        // The caller's alignment is back in force after the call.
        EXPECT_EQ(TA_RIGHT | TA_BASELINE, dc.GetTextAlign());
    }

    TextPlacingDC dc;
    CRect r(0, 0, 100, 100);
    EXPECT_EQ(48, dc.DrawText("a\r\n\nbcd", -1, &r, DT_RIGHT));
    ASSERT_EQ(3u, dc.placed.size());
    // The empty middle line is placed too, at the right edge itself because its width is 0.
    EXPECT_EQ((std::vector<int>{90, 100, 70}), (std::vector<int>{dc.placed[0].x, dc.placed[1].x, dc.placed[2].x}));
    EXPECT_EQ(32, dc.placed[2].y);
    EXPECT_EQ("bcd", dc.placed[2].text);
    // Three lines were placed, yet the recording holds a single call with the undivided text.
    ASSERT_EQ(1u, dc.CallsNamed("DrawText").size());
    EXPECT_EQ("a\r\n\nbcd", dc.CallsNamed("DrawText")[0].text);
}

TEST(DrawText, NeedsARectangle)
{
    TextPlacingDC dc;
    EXPECT_EQ(0, dc.DrawText("x", 1, nullptr, DT_SINGLELINE));
    EXPECT_TRUE(dc.placed.empty());
}

}  // namespace
