// The diagram painter: its layout, the three families of x ticks, the intensity labels, sticks and
// profiles, blocks, dots, the strip present or absent and the pens' widths, recorded call by call
// and read back as pixels.
#include "diagramfixture.h"

#include "powder/view/diagramdrawing.h"

#include "platform/gdi/recordingdc.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace diagramtest;

namespace {

struct LayoutCase {
    int width, height;
    CSize label;
    float perCmX, perCmY;
    float diffHeight;
    // t3, r4, g4, plot left, top, right, bottom, strip height, main bottom, zero line
    int expected[10];
};

// At 96 dots per inch (37.795 pixels per cm) and at 300 (118.11), with and without a strip.
const LayoutCase LayoutCases[] = {
    {640, 400, {54, 15}, 37.795277f, 37.795277f, 0.3f, {11, 15, 15, 65, 15, 625, 359, 103, 241, 308}},
    {640, 400, {54, 15}, 37.795277f, 37.795277f, 0.0f, {11, 15, 15, 65, 15, 625, 359, 0, 344, 359}},
    {2000, 1200, {168, 47}, 118.11024f, 118.11024f, 0.5f, {35, 47, 47, 203, 47, 1953, 1071, 512, 512, 815}},
};

TEST(DiagramLayoutTest, PlotStripAndGapFollowTheSurfaceAndDensities)
{
    for (const LayoutCase& c : LayoutCases) {
        const DiagramLayout l = LayOutDiagram(c.width, c.height, c.label, c.perCmX, c.perCmY, c.diffHeight);
        const int seen[10] = {l.t3,        l.r4,         l.g4,    l.plotLeft,   l.plotTop,
                              l.plotRight, l.plotBottom, l.diffH, l.mainBottom, l.diffZero};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(c.expected[i], seen[i]) << "case " << c.width << "x" << c.height << " value " << i;
    }
}

class DiagramPainterTest : public DiagramTest {
protected:
    // The painter on a recording context of the pane's size at 96 dots per inch.
    std::unique_ptr<CRecordingDC> Record()
    {
        auto dc = std::make_unique<CRecordingDC>(Width, Height, 96);
        view->clientRect = CRect(0, 0, Width, Height);
        view->pixelsPerCmX = view->pixelsPerCmY = 96 / 2.54f;
        view->PaintDiagram(dc.get());
        return dc;
    }
    static std::vector<std::string> Texts(const CRecordingDC& dc)
    {
        std::vector<std::string> texts;
        for (const DCCall& call : dc.CallsNamed("TextOut"))
            texts.push_back(call.text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const char* text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Horizontal lines drawn from (x1, y) to (x2, y), as MoveTo and LineTo pairs.
    static std::vector<std::array<LONG, 3>> HorizontalLines(const CRecordingDC& dc)
    {
        std::vector<std::array<LONG, 3>> lines;
        LONG x = 0, y = 0;
        for (const DCCall& call : dc.Calls()) {
            if (call.call == "MoveTo") {
                x = call.args[0];
                y = call.args[1];
            } else if (call.call == "LineTo") {
                if (call.args[1] == y && call.args[0] != x)
                    lines.push_back({x, call.args[0], y});
                x = call.args[0];
                y = call.args[1];
            }
        }
        return lines;
    }
};

TEST_F(DiagramPainterTest, AnEmptyStickPatternShowsTheDefaultRangeAndAThousandCounts)
{
    CPowder& p = doc->m_structure.powder;
    p.twoThetaMin = 5;
    p.twoThetaMax = 90;
    view->windowMin = -999.0f;
    const auto dc = Record();
    EXPECT_FLOAT_EQ(5.0f, view->windowMin);
    EXPECT_FLOAT_EQ(90.0f, view->windowMax);
    EXPECT_FLOAT_EQ(1000.0f, view->intensityTop);
    const auto texts = Texts(*dc);
    for (const char* label : {"0", "200", "400", "600", "800", "10", "50", "90", "2Theta", "Int."})
        EXPECT_TRUE(Has(texts, label)) << label;
    // The top carries no label, and ticks of 5 fall between the labelled tens.
    EXPECT_FALSE(Has(texts, "1000"));
    EXPECT_FALSE(Has(texts, "5"));
    EXPECT_FALSE(Has(texts, "15"));
    // The plot's frame as the layout says (text 15 pixels high, "100000" 54 wide).
    EXPECT_EQ(CRect(65, 15, 625, 359), view->plotRect);
    EXPECT_EQ(CRect(65, 237, 625, 245), view->separatorRect);
    EXPECT_EQ(15, view->separatorGap);
}

TEST_F(DiagramPainterTest, TheStripAndItsZeroLineGoWithoutADifferenceHeightButTheGapStays)
{
    CPowder& p = doc->m_structure.powder;
    p.diffHeight = 0.3f;
    auto lines = HorizontalLines(*Record());
    const auto atRow = [&](LONG y) {
        return std::count_if(lines.begin(), lines.end(),
                             [y](const auto& l) { return l[2] == y && l[0] == 65 && l[1] == 625; });
    };
    EXPECT_EQ(1, atRow(241));  // the main plot's bottom line
    EXPECT_EQ(1, atRow(308));  // the zero line of the difference
    p.diffHeight = 0;
    view->intensityTop = -999.0f;
    lines = HorizontalLines(*Record());
    EXPECT_EQ(0, atRow(308));
    // The main plot ends 0.4 cm above the frame's bottom.
    EXPECT_EQ(1, atRow(359 - 15));
}

struct AxisCase {
    int unit;
    float low, high;
    std::vector<const char*> labels;
    std::vector<const char*> absent;
    const char* title;
};

TEST_F(DiagramPainterTest, EveryUnitLabelsItsTicks)
{
    // The cell's largest axis spacing, 9.34 sin(104.5) ~ 9.04 Å, caps the d axis at 10 Å.
    BuildSalt(doc->m_structure);
    const AxisCase cases[] = {
        {0, 10, 60, {"5", "10", "30"}, {"4"}, "Theta"},
        {2, 10, 60, {"20", "40", "120"}, {"10"}, "4Theta"},
        // sin^2 from 0.0019 to 0.25: labels every 0.02.
        {3, 10, 60, {"0.02", "0.10", "0.24"}, {"0.05", "0.26"}, "Sin^2(Theta)"},
        // d from 8.84 to 1.54 Å: labels every Å.
        {4, 10, 60, {"2", "5", "8"}, {"1.5", "9"}, "d-value"},
        // From 0.5 degrees the spacings would reach 177 Å: the cell stops them at 10.
        {4, 0.5f, 60, {"10", "5", "2"}, {"11", "20", "100"}, "d-value"},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.unit);
        doc->m_structure.powder.xUnit = SHORT(c.unit);
        view->windowMin = c.low;
        view->windowMax = c.high;
        const auto texts = Texts(*Record());
        for (const char* label : c.labels)
            EXPECT_TRUE(Has(texts, label)) << label;
        for (const char* label : c.absent)
            EXPECT_FALSE(Has(texts, label)) << label;
        EXPECT_TRUE(Has(texts, c.title));
    }
}

TEST_F(DiagramPainterTest, IntensityLabelsFollowTheScalingAndTheTop)
{
    CPowder& p = doc->m_structure.powder;
    p.intScaling = 2;
    struct Case {
        int scaling;
        float top;
        std::vector<const char*> labels;
        const char* title;
    };
    const Case cases[] = {
        {0, 1000, {"0", "200", "800"}, "Int."},
        {0, 5000, {"0", "1000", "4000"}, "Int."},
        {0, 2500000, {"0", "500000", "1e6", "2e6"}, "Int."},
        {1, 1000, {"0", "200", "800"}, "Counts (Sqrt-scaled)"},
        {2, 1000, {"5", "50", "500"}, "Counts (Ln-scaled)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        p.yScaling = SHORT(c.scaling);
        view->intensityTop = c.top;
        const auto texts = Texts(*Record());
        for (const char* label : c.labels)
            EXPECT_TRUE(Has(texts, label)) << label << " of " << ::testing::PrintToString(texts);
        EXPECT_TRUE(Has(texts, c.title));
        // Without scaling the top stays as it was.
        EXPECT_FLOAT_EQ(c.top, view->intensityTop);
    }
}

TEST_F(DiagramPainterTest, LogarithmicScalingOfNothingUsesAThousandAndDrawsNoNegativeValuesBelowTheFrame)
{
    CPowder& p = doc->m_structure.powder;
    p.yScaling = 2;
    CPeak peak;
    peak.twoThetaObs = 20;
    peak.intensityObs = 0.5f;
    peak.twoThetaCalc = 20;
    peak.intensityCalc = 0;
    p.assignedPeaks.Add(peak);
    const auto dc = Record();
    EXPECT_FLOAT_EQ(1000.0f, view->intensityTop);
    for (const DCCall& call : dc->CallsNamed("LineTo"))
        EXPECT_LE(call.args[1], 359 + 11) << "a line below the frame and its ticks";
}

TEST_F(DiagramPainterTest, SticksBlocksAndDotsWithTheirPens)
{
    CPowder& p = doc->m_structure.powder;
    p.twoThetaMin = 10;
    p.twoThetaMax = 30;
    view->windowMin = 10;
    view->windowMax = 30;
    p.iObsThickness = 5;  // 0.5 mm: 2 pixels at 96 dpi
    CPeak single;
    single.twoThetaObs = 15;
    single.intensityObs = 500;
    single.twoThetaCalc = 15;
    single.intensityCalc = 1000;
    CPeak block;  // 20 to 24 degrees
    block.twoThetaCalc = 20;
    block.twoThetaObs = -24;
    block.intensityObs = 800;
    block.intensityCalc = 600;
    p.assignedPeaks.Add(single);
    p.assignedPeaks.Add(block);
    // 560 pixels for 20 degrees: 28 a degree from x 65.
    const auto xOf = [](float t) { return 65 + int(std::floor((t - 10) * 28 + 0.5)); };

    auto dc = Record();
    EXPECT_FLOAT_EQ(1000.0f, view->intensityTop);
    bool obsStick = false, bracketTop = false, calcStick = false;
    LONG x = 0, y = 0;
    for (const DCCall& call : dc->Calls()) {
        if (call.call == "MoveTo") {
            x = call.args[0], y = call.args[1];
            continue;
        }
        if (call.call != "LineTo")
            continue;
        const COLORREF colour = call.state.logPen.lopnColor;
        if (colour == p.iObsColor && x == xOf(15) && y == 241 && call.args[1] == 241 - 113) {
            obsStick = true;
            EXPECT_EQ(2, call.state.logPen.lopnWidth.x);
        }
        if (colour == p.iObsColor && y == call.args[1] && x == xOf(20) && call.args[0] == xOf(24))
            bracketTop = true;
        if (colour == p.iCalcColor && x == xOf(15) && call.args[1] == 241 - 226)
            calcStick = true;
        x = call.args[0], y = call.args[1];
    }
    EXPECT_TRUE(obsStick);
    EXPECT_TRUE(bracketTop);
    EXPECT_TRUE(calcStick);

    // Dots instead of lines: dotted sticks and brackets in the observed colour.
    p.iObsStyle = 1;
    dc = Record();
    std::set<LONG> dotted;
    for (const DCCall& call : dc->CallsNamed("FillSolidRect"))
        if (call.args[4] == LONG(p.iObsColor))
            dotted.insert(call.args[0] + call.args[2] / 2);
    for (const DCCall& call : dc->CallsNamed("SetPixel"))
        if (call.args[2] == LONG(p.iObsColor))
            dotted.insert(call.args[0]);
    EXPECT_TRUE(dotted.count(xOf(15)));
    EXPECT_TRUE(dotted.count(xOf(20)));
    EXPECT_TRUE(dotted.count(xOf(24)));
}

TEST_F(DiagramPainterTest, HiddenPeaksAreStillMarkedInTheGapOfAProfile)
{
    CStructure& s = doc->m_structure;
    BuildSalt(s);
    s.powder.profileType = 1;
    s.powder.peakStyle = 2;
    view->RecalcPatternAndRFactor();
    ASSERT_GT(s.powder.profilePoints.GetSize(), 100);
    const auto dc = Record();
    int marks = 0;
    LONG y = 0;
    for (const DCCall& call : dc->Calls()) {
        if (call.call == "MoveTo")
            y = call.args[1];
        else if (call.call == "LineTo" && call.state.logPen.lopnColor == s.powder.peakColor)
            marks += (y == 241 + 7 && call.args[1] == 241 + 15) ? 1 : 0;
    }
    EXPECT_GT(marks, 20);
    // Profiles as polylines in both colours.
    std::set<COLORREF> polylines;
    for (const DCCall& call : dc->CallsNamed("Polyline"))
        polylines.insert(call.state.logPen.lopnColor);
    EXPECT_TRUE(polylines.count(s.powder.iObsColor));
    EXPECT_TRUE(polylines.count(s.powder.iCalcColor));
    EXPECT_TRUE(polylines.count(s.powder.diffColor));
}

// Values no pattern should hold (NaN, infinities, 3.5e18 counts of a displacement that grew the
// factors) are left out or kept to the pane in every scaling and style: every coordinate drawn
// stays near the pane, and the painting ends.
TEST_F(DiagramPainterTest, HostileValuesStayOnThePane)
{
    CStructure& s = doc->m_structure;
    BuildSalt(s);
    CPowder& p = s.powder;
    const float hostile[] = {NAN, INFINITY, -INFINITY, 3.5e18f, -3.5e18f};
    for (const int profile : {0, 1}) {
        p.profileType = SHORT(profile);
        view->RecalcPatternAndRFactor();
        ASSERT_GT(p.assignedPeaks.GetSize(), 10);
        ASSERT_TRUE(!profile || p.profilePoints.GetSize() > 330);
        for (int i = 0; i < 5; ++i) {
            p.assignedPeaks[i].intensityCalc = hostile[i];
            p.assignedPeaks[i + 5].intensityObs = hostile[i];
            if (profile)
                p.profilePoints[100 + 50 * i].iCalc = p.profilePoints[125 + 50 * i].iObs = hostile[i];
        }
        for (const int scaling : {0, 1, 2})
            for (const int style : {0, 1}) {
                p.yScaling = SHORT(scaling);
                p.iObsStyle = SHORT(style);
                view->intensityTop = -999.0f;
                const auto dc = Record();
                for (const DCCall& call : dc->Calls()) {
                    // The coordinates among each drawing call's arguments.
                    const bool points = call.call == "MoveTo" || call.call == "LineTo" || call.call == "Polyline" ||
                                        call.call == "Rectangle";
                    const bool corner = call.call == "SetPixel" || call.call == "FillSolidRect";
                    if (!points && !corner)
                        continue;
                    for (size_t i = 0; i < (points ? call.args.size() : std::min<size_t>(2, call.args.size())); ++i)
                        ASSERT_TRUE(call.args[i] >= -2 * Width && call.args[i] <= 3 * Width)
                            << call.call << " " << call.args[i] << " profile " << profile << " scaling " << scaling;
                }
            }
    }
}

TEST_F(DiagramPainterTest, ThePixelsShowRedObservedAndBlueCalculatedSticksAtThePeaks)
{
    CStructure& s = doc->m_structure;
    BuildSalt(s, 0.03f);
    view->OnUpdate(nullptr, 0, nullptr);
    const CPowder& p = s.powder;
    ASSERT_GT(p.assignedPeaks.GetSize(), 20);
    // The strongest peak: its observed stick first, the calculated one drawn over it.
    const CPeak* strongest = &p.assignedPeaks[0];
    for (INT_PTR i = 0; i < p.assignedPeaks.GetSize(); ++i)
        if (p.assignedPeaks[i].intensityObs > strongest->intensityObs && p.assignedPeaks[i].twoThetaObs > 0)
            strongest = &p.assignedPeaks[i];
    const auto picture = Paint();
    const int x =
        view->plotRect.left + int(std::floor((strongest->twoThetaCalc - view->windowMin) * view->plotRect.Width() /
                                                 (view->windowMax - view->windowMin) +
                                             0.5));
    const int blue = CountInColumn(*picture, x, view->plotRect.top, view->separatorRect.bottom, RGB(0, 0, 255));
    const int red = CountInColumn(*picture, x, view->plotRect.top, view->separatorRect.bottom, RGB(255, 0, 0));
    EXPECT_GT(blue + red, 100);
    EXPECT_GT(blue, 50);
    // Between the peaks the plot is background.
    EXPECT_EQ(RGB(255, 255, 255), picture->At(view->plotRect.left + 3, view->plotRect.top + 3));
    // Observed sticks where no calculated one hides them: some red column in the plot.
    int redColumns = 0;
    for (int column = view->plotRect.left + 1; column < view->plotRect.right; ++column)
        redColumns += CountInColumn(*picture, column, view->plotRect.top, view->separatorRect.top, RGB(255, 0, 0)) > 0;
    EXPECT_GT(redColumns, 5);
}

}  // namespace
