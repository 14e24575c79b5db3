// The progress chart: what it draws on the recording context (grid, curve, texts and status
// line by state), its pixels through the window's memory bitmap, and the run entries' layout,
// glyphs, hit codes and hot buttons at 96 and 192 dots per inch.
#include "jobs/progress/progresschart.h"
#include "jobs/progress/progressgraph.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/memdc.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/messages.h"
#include "resources/programresources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The percentage comes before the R-factor and cost, unlike in the engine's line. The control
// parameter is not set.
tagDIFF42STEPINFO Step(LONG number, float percent, float rFactor, float cost)
{
    tagDIFF42STEPINFO step;
    step.stepNumber = number;
    step.percentFinished = percent;
    step.rFactor = rFactor;
    step.cost = cost;
    return step;
}

// Keeps the order of drawing, so the line of values comes first and the status line, if there is
// one, second.
std::vector<std::string> Texts(const CRecordingDC& dc)
{
    std::vector<std::string> texts;
    for (const DCCall& call : dc.CallsNamed("TextOut"))
        texts.push_back(call.text);
    return texts;
}

class ProgressChart : public ::testing::Test {
protected:
    // Runs before each test, so none of them depends on another having installed the resources.
    void SetUp() override { resources::InstallProgramResources(); }
};

TEST_F(ProgressChart, GridCurveAndValuesAreDrawnAtTheirScales)
{
    CDiff42ProgressWnd chart;
    chart.m_seed = 3;
    chart.m_state = 1;
    chart.m_steps.Add(Step(100, 0, 80, 5));
    chart.m_steps.Add(Step(200, 50, 150, 4));  // above 100: on the top line
    chart.m_steps.Add(Step(300, 75, 0, 20));  // no R-factor: its cost
    // A width of 200 makes one percent two pixels wide, which keeps the expected x values easy to
    // check.
    CRecordingDC dc(200, 120, 96);
    chart.Paint(&dc, CRect(0, 0, 200, 120));

    // An 8-point font is 11 pixels high here: sx = 2, sy = (120 - 11 - 2) / 100.
    const std::vector<DCCall> frame = dc.CallsNamed("Rectangle");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].args, (std::vector<LONG>{0, 0, 200, 120}));
    EXPECT_EQ(frame[0].state.logPen.lopnColor, RGB(0, 128, 0));
    EXPECT_EQ(frame[0].state.logBrush.lbColor, RGB(0, 0, 0));

    const std::vector<DCCall> moves = dc.CallsNamed("MoveTo");
    const std::vector<DCCall> lines = dc.CallsNamed("LineTo");
    // 19 vertical lines, one for every 5 % from x = 10 to 190, and 10 horizontal ones, one for
    // every 10 %.
    ASSERT_EQ(moves.size(), 29u);
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_EQ(moves[0].args, (std::vector<LONG>{10, 0}));
    // The context is 120 high, so 119 is its last row.
    EXPECT_EQ(lines[0].args, (std::vector<LONG>{10, 119}));
    EXPECT_EQ(moves[18].args, (std::vector<LONG>{190, 0}));
    EXPECT_EQ(moves[19].args, (std::vector<LONG>{0, 108}));  // 120 - round(10.7) - 1
    EXPECT_EQ(lines[19].args, (std::vector<LONG>{199, 108}));
    EXPECT_EQ(moves[28].args, (std::vector<LONG>{0, 12}));  // 100 %: 120 - 107 - 1

    const std::vector<DCCall> curve = dc.CallsNamed("Polyline");
    ASSERT_EQ(curve.size(), 1u);
    // With sx = 2 and sy = 1.07, a value v lies at y = 120 - round(1.07 v) - 1. So 80 gives 120 -
    // 86 - 1 = 33, 150 is held at 100 and gives 12, and the cost of 20 gives 98. The x values are
    // 0, 50 and 75 % times 2.
    EXPECT_EQ(curve[0].args, (std::vector<LONG>{0, 33, 100, 12, 150, 98}));
    EXPECT_EQ(curve[0].state.logPen.lopnColor, RGB(255, 255, 0));
    EXPECT_EQ(curve[0].state.logPen.lopnWidth.x, 2);

    const std::vector<DCCall> texts = dc.CallsNamed("TextOut");
    ASSERT_EQ(texts.size(), 1u);  // running past 0.01 %: no status line
    // The text describes the last record only. Its R-factor is 0, so the cost is named in its
    // place, as in the curve.
    EXPECT_EQ(texts[0].text, "Seed = 3   Steps = 300   75 % finished   Cost function = 20.000");
    EXPECT_EQ(texts[0].args, (std::vector<LONG>{2, 0}));
    EXPECT_EQ(texts[0].state.textColor, RGB(255, 255, 0));
    EXPECT_EQ(texts[0].state.bkColor, RGB(0, 0, 0));
    // Opaque on black, so the grid lines behind the text do not run through the letters.
    EXPECT_EQ(texts[0].state.bkMode, OPAQUE);
}

TEST_F(ProgressChart, TheTextsFollowTheRecordsTheModeAndTheState)
{
    // The field curves is the expected number of Polyline calls, and texts holds the value line
    // followed by the status line where one is due.
    struct Case {
        const char* name;
        std::vector<tagDIFF42STEPINFO> steps;
        int state, seed, costMode, quietStart;
        std::vector<std::string> texts;
        size_t curves;
    };
    const std::vector<tagDIFF42STEPINFO> none;
    // 0.005 % lies under the 0.01 % limit, so the run still counts as preparing, and the value
    // prints as 0. One record alone makes no curve.
    const std::vector<tagDIFF42STEPINFO> starting = {Step(10, 0.005f, 50, 9)};
    // 40.6 prints as 41 without decimals. 25.25 is exact in binary, and with one decimal the tie
    // goes to the even digit, giving 25.2.
    const std::vector<tagDIFF42STEPINFO> going = {Step(10, 10, 50, 9), Step(20, 40.6f, 25.25f, 3.5f)};
    // With a seed the parts of the value line are three blanks apart, without one four. States 2,
    // 3, 4 and 6 bring a status line and state 5 none. Before the first record, cost mode shows 0
    // steps instead of a question mark and, like the quiet start, leaves out the preparing line.
    const Case cases[] = {
        {"nothing yet", none, 0, -1, 0, 0, {}, 0},
        {"seeded start",
         none,
         1,
         3,
         0,
         0,
         {"Seed = 3   Steps = ?   0 % finished   R-factor = ?", "Preparing optimization..."},
         0},
        {"costs before the first record", none, 1, -1, 1, 0, {"Steps = 0    0 % finished    Cost function = ?"}, 0},
        {"a quiet start", none, 1, -1, 0, 1, {"Steps = ?    0 % finished    R-factor = ?"}, 0},
        {"a single record",
         starting,
         1,
         -1,
         0,
         0,
         {"Steps = 10    0 % finished    R-factor = 50.0 %", "Preparing optimization..."},
         0},
        {"finishing",
         going,
         2,
         7,
         0,
         0,
         {"Seed = 7   Steps = 20   41 % finished   R-factor = 25.2 %", "Optimization is being finished..."},
         1},
        {"stopped",
         going,
         3,
         -1,
         0,
         0,
         {"Steps = 20    41 % finished    R-factor = 25.2 %", "Optimization stopped."},
         1},
        {"ended",
         going,
         4,
         -1,
         0,
         0,
         {"Steps = 20    41 % finished    R-factor = 25.2 %", "Optimization finished."},
         1},
        {"warned",
         going,
         6,
         -1,
         0,
         0,
         {"Steps = 20    41 % finished    R-factor = 25.2 %", "Error in optimization!"},
         1},
        {"cost mode", going, 5, 2, 1, 0, {"Seed = 2   Steps = 20   41 % finished   Cost function = 3.500"}, 1},
    };
    for (const Case& c : cases) {
        // A new chart for each case, so no records or flags carry over from the one before.
        CDiff42ProgressWnd chart;
        for (const tagDIFF42STEPINFO& step : c.steps)
            chart.m_steps.Add(step);
        chart.m_state = c.state;
        chart.m_seed = c.seed;
        chart.m_costMode = c.costMode;
        chart.m_quietStart = c.quietStart;
        CRecordingDC dc(300, 150, 96);
        chart.Paint(&dc, CRect(0, 0, 300, 150));
        EXPECT_EQ(Texts(dc), c.texts) << c.name;
        EXPECT_EQ(dc.CallsNamed("Polyline").size(), c.curves) << c.name;
        const std::vector<DCCall> texts = dc.CallsNamed("TextOut");
        // The text height is 11 at this resolution, hence y = 22. Cases with fewer than two texts
        // have no status line to place.
        if (texts.size() == 2)
            EXPECT_EQ(texts[1].args, (std::vector<LONG>{1, 22})) << c.name;  // at twice the text height
    }
}

TEST_F(ProgressChart, TheWindowShowsTheChartInItsPixels)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create("", "", WS_VISIBLE, CRect(0, 0, 420, 260), nullptr, 0));
    CDiff42ProgressWnd chart;
    // The chart is 400 by 240 pixels, so one percent is 4 pixels wide.
    ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 250), &parent, 1200));
    chart.m_state = RUN_RUNNING;
    // Two records with the same R-factor give a level curve from the left edge to the right, which
    // can be found by looking down a single column.
    chart.m_steps.Add(Step(0, 0, 90, 9));
    chart.m_steps.Add(Step(100, 100, 90, 9));
    // Sent directly, so the painting is done before the pixels are read below.
    chart.SendMessage(WM_PAINT);

    CDC* dc = chart.GetDC();
    // Each channel may be off by less than 60, so pixels of the text and curve need not have the
    // exact colour to be counted.
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 60 && std::abs(GetGValue(a) - GetGValue(b)) < 60 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 60;
    };
    // Right and bottom are excluded, as usual for a rectangle; a width of 60 therefore means 60
    // columns.
    const auto count = [&](const CRect& r, COLORREF color) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += near(dc->GetPixel(x, y), color) ? 1 : 0;
        return n;
    };
    // The green border, black between the grid lines, green grid lines.
    EXPECT_EQ(dc->GetPixel(0, 120), RGB(0, 128, 0));
    // 399 is the last column of the 400.
    EXPECT_EQ(dc->GetPixel(399, 120), RGB(0, 128, 0));
    // x = 10 lies halfway between the border and the first vertical grid line at 20.
    EXPECT_EQ(dc->GetPixel(10, 200), RGB(0, 0, 0));
    EXPECT_EQ(dc->GetPixel(20, 200), RGB(0, 128, 0));  // 5 % of 400
    // The curve at 90 % across the whole width, two pixels thick.
    int t = 0;
    // Searches upwards from the bottom, so the first hit is the lower edge of the curve and not
    // the yellow text at the top. t stays 0 when no yellow is found.
    for (int y = 239; y > 0 && t == 0; --y)
        t = near(dc->GetPixel(300, y), RGB(255, 255, 0)) ? y : 0;
    // A line two pixels thick covers about 120 of the 360 pixels in this 60 by 6 strip, so more
    // than 100 leaves a little room.
    EXPECT_GT(count(CRect(200, t - 3, 260, t + 3), RGB(255, 255, 0)), 100);
    // The bottom of the chart is 0 %, so a curve at 90 % must lie more than 150 pixels above it.
    EXPECT_LT(t, 240 - 150);
    // The yellow values above, and nothing yellow far below the curve.
    EXPECT_GT(count(CRect(0, 0, 400, 12), RGB(255, 255, 0)), 40);
    // The area starts 20 pixels under the curve, clear of its thickness, and reaches to the
    // bottom.
    EXPECT_EQ(count(CRect(0, t + 20, 400, 240), RGB(255, 255, 0)), 0);
    chart.ReleaseDC(dc);
}

// The entries' distances follow the context's resolution: m2, m4 and heights in 1/96 inch.
TEST_F(ProgressChart, EntriesLayOutAtTheContextsResolution)
{
    for (const int dpi : {96, 192}) {
        // At 96 dots per inch these are 2, 4 and 200 pixels, at 192 they are 4, 8 and 400.
        const int m2 = 2 * dpi / 96, m4 = 4 * dpi / 96, preferred = 200 * dpi / 96;
        CRecordingDC dc(2000, 2000, dpi);
        CDiff42ProgressGraph graph;
        graph.m_state = RUN_RUNNING;
        graph.m_twoDiagrams = true;
        CRect rest(0, 0, 800, 2000);
        ASSERT_TRUE(graph.Layout(&dc, rest, true, nullptr)) << dpi;
        // The title's height depends on the font, so it is measured once and the other expected
        // positions are built on it.
        const int t = graph.m_titleRect.Height();
        EXPECT_GT(t, 0) << dpi;
        EXPECT_EQ(graph.m_titleRect, CRect(m2, m4, 800 - m2, m4 + t)) << dpi;
        // The title starts at m4 and is t high, and another m4 follows, which puts the diagram's
        // top at t + 2 * m4.
        EXPECT_EQ(graph.m_diagram1Rect, CRect(m2, t + 2 * m4, 800 - m2, t + 2 * m4 + preferred)) << dpi;
        EXPECT_EQ(graph.m_diagram2Rect.top, graph.m_diagram1Rect.bottom + m4) << dpi;
        EXPECT_EQ(graph.m_diagram2Rect.Height(), preferred) << dpi;
        EXPECT_EQ(graph.m_buttonRowRect.top, graph.m_diagram2Rect.bottom + m4) << dpi;
        EXPECT_EQ(graph.m_buttonRowRect.Height(), t) << dpi;
        // Layout takes the used height off the top of the rectangle passed in, so the next entry
        // can be laid out in what remains.
        EXPECT_EQ(rest.top, graph.m_buttonRowRect.bottom + m4) << dpi;

        // A share: one diagram as high as the share leaves, never a second.
        const CSize share(800, preferred);
        rest = CRect(0, 0, 800, 2000);
        ASSERT_TRUE(graph.Layout(&dc, rest, false, &share)) << dpi;
        EXPECT_TRUE(graph.m_diagram2Rect.IsRectEmpty()) << dpi;
        EXPECT_TRUE(graph.m_buttonRowRect.IsRectEmpty()) << dpi;
        // At 96 dots per inch this is 200 - 8 - (t + 8) - t, that is 184 - 2t.
        EXPECT_EQ(graph.m_diagram1Rect.Height(), preferred - 2 * m4 - (t + 2 * m4) - t) << dpi;

        // The buttons: hit codes by state and diagrams, hot buttons only where they exist.
        rest = CRect(0, 0, 800, 2000);
        // A full layout again, because the share has left the button row empty and there would be
        // no buttons to hit.
        graph.Layout(&dc, rest, true, nullptr);
        graph.Draw(&dc);
        ASSERT_FALSE(graph.m_button3Rect.IsRectEmpty()) << dpi;
        EXPECT_EQ(graph.m_button1Rect.left, graph.m_buttonRowRect.left + m4) << dpi;
        EXPECT_EQ(graph.HitTest(graph.m_button1Rect.CenterPoint()), HIT_COLLAPSE) << dpi;
        EXPECT_EQ(graph.HitTest(graph.m_button2Rect.CenterPoint()), HIT_STOP) << dpi;
        EXPECT_EQ(graph.HitTest(graph.m_button3Rect.CenterPoint()), HIT_REMOVE) << dpi;
        EXPECT_EQ(graph.HitTest(CPoint(graph.m_diagram1Rect.CenterPoint())), HIT_NONE) << dpi;
        // Only the state changes, without a new layout: the same rectangle must now answer with
        // the resume code.
        graph.m_state = RUN_STOPPED;
        EXPECT_EQ(graph.HitTest(graph.m_button2Rect.CenterPoint()), HIT_RESUME) << dpi;
        CRect changed;
        // With both diagrams open the first button collapses the entry, so the expand code has no
        // button that could become hot.
        EXPECT_FALSE(graph.SetHotButton(HIT_EXPAND, changed)) << dpi;  // two diagrams: collapse only
        EXPECT_TRUE(graph.SetHotButton(HIT_COLLAPSE, changed)) << dpi;
        EXPECT_EQ(changed, graph.m_button1Rect) << dpi;
        // The result is still true because the collapse button loses its highlight and has to be
        // repainted.
        EXPECT_TRUE(graph.SetHotButton(HIT_CLOSE, changed)) << dpi;  // the close button is never hot
        EXPECT_EQ(graph.m_hotButton, HIT_NONE) << dpi;
    }
}

TEST_F(ProgressChart, GlyphsAreDrawnInsideTheirSquare)
{
    for (const int dpi : {96, 192}) {
        const int m2 = 2 * dpi / 96;
        const CRect square(10, 20, 10 + 8 * m2, 20 + 8 * m2);
        // The glyph keeps m2 free on every side. At 96 dots per inch the square runs from (10, 20)
        // to (26, 36) and r from (12, 22) to (24, 34).
        const CRect r(square.left + m2, square.top + m2, square.right - m2, square.bottom - m2);
        struct Case {
            int kind;
            bool enabled, hot;
            const char* call;
            std::vector<LONG> args;
        };
        // Kind 1 is a triangle pointing down, 2 one pointing up, 3 a square, 4 a triangle pointing
        // right and 5 a cross, of which only the first starting point is checked. At 96 dots per
        // inch kind 1 has its corners at (12, 22), (24, 22) and (18, 33).
        const Case cases[] = {
            {1, true, false, "Polygon", {r.left, r.top, r.right, r.top, (r.left + r.right) / 2, r.bottom - 1}},
            {2, false, false, "Polygon", {r.left, r.bottom - 1, r.right, r.bottom - 1, (r.left + r.right) / 2, r.top}},
            {3, true, true, "Rectangle", {r.left, r.top, r.right, r.bottom}},
            {4, true, false, "Polygon", {r.left, r.top, r.left, r.bottom - 1, r.right, (r.top + r.bottom) / 2}},
            {5, true, false, "MoveTo", {r.left, r.top + 1}},
        };
        for (const Case& c : cases) {
            CRecordingDC dc(200, 200, dpi);
            DrawProgressGlyph(&dc, c.kind, c.enabled, c.hot, square);
            const std::vector<DCCall> calls = dc.CallsNamed(c.call);
            ASSERT_FALSE(calls.empty()) << c.kind;
            EXPECT_EQ(calls[0].args, c.args) << c.kind << " at " << dpi;
            // The light grey is for enabled glyphs, the darker one for disabled glyphs.
            EXPECT_EQ(calls[0].state.logPen.lopnColor, c.enabled ? RGB(192, 192, 192) : RGB(128, 128, 128)) << c.kind;
            // A hot and enabled glyph is framed at its whole square.
            const std::vector<DCCall> rectangles = dc.CallsNamed("Rectangle");
            // Kind 3 is itself drawn with Rectangle, so finding such a call is not enough; the
            // last one must match the whole square.
            const bool framed =
                !rectangles.empty() &&
                rectangles.back().args == std::vector<LONG>{square.left, square.top, square.right, square.bottom};
            EXPECT_EQ(framed, c.hot && c.enabled) << c.kind;
        }
        // The cross is m2 pixels thick: two diagonals per pixel.
        CRecordingDC dc(200, 200, dpi);
        DrawProgressGlyph(&dc, 5, true, false, square);
        EXPECT_EQ(dc.CallsNamed("LineTo").size(), size_t(2 * m2)) << dpi;
    }
}

// An expanded entry painted into a bitmap at both resolutions: its title, curves, glyphs and
// button labels show where the layout put them.
TEST_F(ProgressChart, EntriesPaintTheirPartsAtEitherResolution)
{
    const auto near = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) < 60 && std::abs(GetGValue(a) - GetGValue(b)) < 60 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 60;
    };
    for (const int dpi : {96, 192}) {
        const int scale = dpi / 96;
        // Four bytes for each pixel of 32 bits make a row 2400 bytes long at 96 dots per inch and
        // 4800 at 192.
        auto image = std::make_shared<BitmapData>(600 * scale, 700 * scale, 32, true, 600 * scale * 4);
        CBitmapDC dc(image, dpi);
        const auto count = [&](const CRect& r, COLORREF color) {
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    n += near(dc.GetPixel(x, y), color) ? 1 : 0;
            return n;
        };
        CDiff42ProgressGraph graph;
        // The running state makes the second button Stop and disables Remove, which the checks of
        // the greys below rely on.
        graph.m_state = RUN_RUNNING;
        graph.m_seed = 4;
        CArray<tagDIFF42STEPINFO> steps;
        // R-factor and cost fall along different values, so the two curves do not cover each
        // other.
        steps.Add(Step(100, 10, 60, 90));
        steps.Add(Step(200, 60, 30, 45));
        graph.AppendNewSteps(steps);
        CRect rest(0, 0, 600 * scale, 700 * scale);
        // Must come before Draw, which paints into the rectangles set here.
        ASSERT_TRUE(graph.Layout(&dc, rest, true, nullptr)) << dpi;
        ASSERT_TRUE(graph.Draw(&dc)) << dpi;
        // Title and labels in the text colour, both curves in their colours inside diagram 1.
        EXPECT_GT(count(graph.m_titleRect, RGB(255, 255, 255)), 20 * scale) << dpi;
        // Yellow and cyan are the two curves. The lower limits grow with the scale, because the
        // curves get longer in pixels.
        EXPECT_GT(count(graph.m_diagram1Rect, RGB(255, 255, 0)), 100 * scale) << dpi;
        EXPECT_GT(count(graph.m_diagram1Rect, RGB(0, 255, 255)), 100 * scale) << dpi;
        // The stop glyph is a filled light grey square inside its button; Remove is disabled
        // while the run goes on.
        const CRect stop(graph.m_button2Rect.left, graph.m_button2Rect.top,
                         graph.m_button2Rect.left + graph.m_buttonRowRect.Height(), graph.m_button2Rect.bottom);
        // The square of the row's height, less m2 on every side, filled.
        const int side = graph.m_buttonRowRect.Height() - 2 * (2 * dpi / 96);
        ASSERT_GT(side, 0) << dpi;
        // An exact count: for a row 16 high at 96 dots per inch the side is 16 - 4 = 12, which
        // makes 144 pixels. A gap or a spill over the margin would change it.
        EXPECT_EQ(count(stop, RGB(192, 192, 192)), side * side) << dpi;
        const CRect remove(graph.m_button3Rect.left, graph.m_button3Rect.top,
                           graph.m_button3Rect.left + graph.m_buttonRowRect.Height(), graph.m_button3Rect.bottom);
        EXPECT_GT(count(remove, RGB(128, 128, 128)), 0) << dpi;
        // No light grey at all, so the glyph is not drawn as enabled anywhere in its square.
        EXPECT_EQ(count(remove, RGB(192, 192, 192)), 0) << dpi;
        // The strip between the stop glyph and the Remove button holds only the label, so white
        // pixels there show that its text was drawn.
        EXPECT_GT(count(CRect(stop.right, stop.top, graph.m_button3Rect.left, stop.bottom), RGB(255, 255, 255)), 5)
            << dpi << ": the Stop label";
    }
}

}  // namespace
