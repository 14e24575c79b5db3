// Texts in the rendered picture: labels in their alignments, parallel bond labels, user texts,
// both legends and the coordinate system, each found by its colour in the rendered pixels.
#include "painterfixture.h"
#include "rendererfixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr COLORREF Ink = RGB(255, 0, 255);

// Where the pixels of one colour lie.
struct InkSpread {
    int count = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    double covariance = 0;  // of x and y; negative when the ink rises to the right
    double meanX = 0, meanY = 0;
};

InkSpread Spread(const RenderTarget& t, COLORREF colour, int width = 320, int height = 240)
{
    InkSpread s;
    double sx = 0, sy = 0, sxy = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (t.Pixel(x, y) == colour) {
                ++s.count;
                s.left = std::min(s.left, x), s.right = std::max(s.right, x);
                s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
                sx += x, sy += y, sxy += double(x) * y;
            }
    if (s.count > 0) {
        s.meanX = sx / s.count, s.meanY = sy / s.count;
        s.covariance = sxy / s.count - s.meanX * s.meanY;
    }
    return s;
}

CLabel TypedLabel(LONG kind, const char* text, SHORT alignment)
{
    CLabel label;
    label.kind = kind;
    label.text = text;
    label.size = 0.5f;
    label.colour = LONG(Ink);
    std::strcpy(label.fontName, "Arial");
    label.alignment = alignment;
    return label;
}

class RendererTexts : public testing::Test {
protected:
    void SetUp() override { RenderPlainly(p.s.displayData, options); }
    RenderTarget& Rendered(int expected = 1)
    {
        pictures.push_back(std::make_unique<RenderTarget>(320, 240));
        RenderTarget& t = *pictures.back();
        EXPECT_EQ(expected, t.Render(p.s, options));
        t.Finish();
        return t;
    }
    void LabelAtom(int atom, const CLabel& label)
    {
        p.s.atoms.atoms[atom].labelIndex = LONG(p.s.atomLabels.labels.Add(label));
    }

    PainterPicture p{SiteAt(0, 0, 0, 11), SiteAt(0.3f, 0.3f, 0, 17)};
    PictureOptions options = PlainOptions();
    std::vector<std::unique_ptr<RenderTarget>> pictures;
};

TEST_F(RendererTexts, AnAtomLabelIsDrawnInItsColourAndAlignment)
{
    const int atom = p.Place(0);
    CLabel label = TypedLabel(AtomLabelKind, "NaNa", LabelCentred);
    label.offset[2] = 1.0f;  // in front of the sphere
    LabelAtom(atom, label);
    const InkSpread centred = Spread(Rendered(), Ink);
    ASSERT_GT(centred.count, 20);
    EXPECT_NEAR(160, centred.meanX, 3);
    EXPECT_NEAR(120, centred.meanY, 4);
    // A pixel height of 0.5 Å at 1 cm per Å: the capitals stand about 13 pixels tall.
    EXPECT_NEAR(0.5 * 0.7 * pictures.back()->pixelsPerCm[1], centred.bottom - centred.top + 1, 4);

    p.s.atomLabels.labels[0].alignment = LabelRight;
    const InkSpread right = Spread(Rendered(), Ink);
    EXPECT_GE(right.left, 159);
    p.s.atomLabels.labels[0].alignment = LabelLeft;
    const InkSpread left = Spread(Rendered(), Ink);
    EXPECT_LE(left.right, 161);
    EXPECT_NEAR(centred.right - centred.left, left.right - left.left, 1);

    // The wire model draws labels before its lines.
    p.s.displayData.model = 1;
    EXPECT_GT(Spread(Rendered(), Ink).count, 20);
    options.hideAtomLabels = 1;
    EXPECT_EQ(0, Spread(Rendered(), Ink).count);
}

TEST_F(RendererTexts, TextBitmapsStandUprightWithTheirLowerLeftAtThePoint)
{
    const int atom = p.Place(0);
    p.Design(0).style = 0;
    CLabel label = TypedLabel(AtomLabelKind, "L", LabelRight);
    label.size = 1.0f;
    LabelAtom(atom, label);
    const RenderTarget& t = Rendered();
    const InkSpread ink = Spread(t, Ink);
    ASSERT_GT(ink.count, 20);
    // The foot of the L is its widest row.
    int topRow = 0, bottomRow = 0;
    for (int x = 0; x < 320; ++x) {
        topRow += t.Pixel(x, ink.top) == Ink;
        bottomRow += t.Pixel(x, ink.bottom) == Ink;
    }
    EXPECT_GT(bottomRow, topRow * 2);
}

TEST_F(RendererTexts, ALabelAtOrBehindTheEyeIsNotDrawn)
{
    const int atom = p.Place(0);
    CLabel label = TypedLabel(AtomLabelKind, "Na", LabelCentred);
    label.offset[2] = 1.0f;
    LabelAtom(atom, label);
    p.s.displayData.centralProjection = 1;
    p.s.displayData.cameraDistance = 30;
    RenderTarget t(320, 240);
    CPictureRenderer renderer(&p.s, &t.dc, 320, 240, t.pixelsPerCm, 0, &options, 0);
    EXPECT_EQ(1, renderer.DrawAtomLabel(atom));
    p.s.atomLabels.labels[0].offset[2] = 40.0f;  // 10 cm behind the camera
    EXPECT_EQ(0, renderer.DrawAtomLabel(atom));
    // Close before the eye it grows a thousandfold, but its bitmap no taller than the picture.
    p.s.atomLabels.labels[0].offset[2] = 29.97f;
    EXPECT_EQ(1, renderer.DrawAtomLabel(atom));
    p.s.atoms.atoms[atom].labelIndex = -1;
    EXPECT_EQ(0, renderer.DrawAtomLabel(atom));
}

TEST_F(RendererTexts, AParallelBondLabelRunsAlongItsBond)
{
    const int a = p.Place(0), b = p.Place(1);
    const int bond = p.Bond(a, b);
    for (int i = 0; i < 2; ++i)
        p.Design(i).style = 0;
    p.s.bonds.bonds[bond].labelIndex =
        LONG(p.s.bondLabels.labels.Add(TypedLabel(BondLabelKind, "ABCDEFGHIJ", LabelParallel)));
    const InkSpread diagonal = Spread(Rendered(), Ink);
    ASSERT_GT(diagonal.count, 50);
    EXPECT_LT(diagonal.covariance, -50);  // rising to the right, as the bond does
    // Seen end-on, the label lies flat.
    p.s.parms.sites[1].xyz[0] = p.s.parms.sites[1].xyz[1] = 0;
    p.s.parms.sites[1].xyz[2] = 0.3f;
    p.s.UpdateFromParameters();
    p.s.UpdateAfterChange(0);
    const InkSpread flat = Spread(Rendered(), Ink);
    ASSERT_GT(flat.count, 50);
    EXPECT_GT(flat.right - flat.left, 3 * (flat.bottom - flat.top));
    options.hideBondLabels = 1;
    EXPECT_EQ(0, Spread(Rendered(), Ink).count);
}

TEST_F(RendererTexts, UserTextsSitOnTheirBaselineUnlitInTheirColour)
{
    CDisplayData& d = p.s.displayData;
    d.lighting = 1;
    CUserText text;
    text.position[0] = 1.0f;
    text.position[1] = 1.0f;
    text.size = 0.5f;
    text.colour = LONG(Ink);
    std::strcpy(text.font.lfFaceName, "Arial");
    text.font.lfWeight = 400;
    text.text = "Hg";
    p.s.userTexts.userTexts.Add(text);
    options.hideUserTexts = 0;
    const RenderTarget& t = Rendered();
    EXPECT_TRUE(pictures.size() == 1);
    const InkSpread ink = Spread(t, Ink);
    ASSERT_GT(ink.count, 20);
    const float cm = t.pixelsPerCm[0];
    EXPECT_NEAR(160 + cm, ink.left, 3);
    // The baseline 1 cm above the centre: only the tail of the g goes below it.
    const int baseline = 120 - int(std::lround(cm));
    EXPECT_GT(ink.bottom, baseline + 1);
    EXPECT_LT(ink.top, baseline - int(0.5f * 0.5f * cm));
    EXPECT_EQ(int(0.5f * t.pixelsPerCm[1]), p.s.userTexts.userTexts[0].font.lfHeight);
    options.hideUserTexts = 1;
    EXPECT_EQ(0, Spread(Rendered(), Ink).count);
}

class RendererLegends : public RendererTexts {
protected:
    void SetUp() override
    {
        RendererTexts::SetUp();
        // Invisible atoms: only the legend shows their colours.
        for (int i = 0; i < 2; ++i) {
            p.Place(i);
            p.Design(i).style = 0;
        }
        // Top left, 0.2 cm in; symbols of 0.3 cm, a frame.
        const OverlaySettings legend{0, 1, {0.2f, -0.2f}, {0.3f, 0.4f}, 0.05f, Ink, "Arial", 0, {}};
        p.s.legend.Copy(legend);
        p.s.displayData.legendShown = 1;
    }
};

TEST_F(RendererLegends, TheAtomTypeLegendShowsARowPerTypeInItsCornerFramed)
{
    const RenderTarget& t = Rendered();
    const InkSpread frame = Spread(t, Ink);
    ASSERT_GT(frame.count, 40);
    const int cm = int(t.pixelsPerCm[0]);
    EXPECT_NEAR(0.2 * cm, frame.left, 3);
    EXPECT_NEAR(0.2 * cm, frame.top, 3);
    // Two rows of spheres of 0.3 cm, one above the other, in the types' colours.
    const InkSpread red = Spread(t, PaintRed), blue = Spread(t, PaintBlue);
    ASSERT_GT(red.count, 50);
    ASSERT_GT(blue.count, 50);
    EXPECT_LT(red.right, 160);
    EXPECT_LT(red.bottom, 120);
    EXPECT_NEAR(red.meanX, blue.meanX, 1);
    EXPECT_NEAR((2 * 0.3 + 0.1) * t.pixelsPerCm[1], blue.meanY - red.meanY, 2);
    EXPECT_NEAR(2 * 0.3 * t.pixelsPerCm[0], red.right - red.left + 1, 2);
}

// At the settings' default place, 0.05 cm in from the bottom right corner with a frame of 0.05 cm,
// the whole frame lies inside the picture and the names stand clear of its right line: in every
// row the right line is as thick as it is where no name is, with the picture's own colour inside
// it.
TEST_F(RendererLegends, TheNamesStandInsideTheFrameAndTheFrameInsideThePicture)
{
    CLegend& legend = p.s.legend;
    legend.alignment = 4;
    legend.position[0] = -0.05f;
    legend.position[1] = 0.05f;
    const RenderTarget& t = Rendered();
    const InkSpread frame = Spread(t, Ink);
    ASSERT_GT(frame.count, 40);
    const int line = int(std::ceil(0.05f * t.pixelsPerCm[0]));
    EXPECT_LE(frame.right, 320 - 1 - line / 2);
    int widest = 0;
    for (int y = frame.top + line + 1; y < frame.bottom - line; ++y) {
        int run = 0;
        while (run < frame.right - frame.left && t.Pixel(frame.right - run, y) == Ink)
            ++run;
        widest = std::max(widest, run);
    }
    EXPECT_LE(widest, line + 1);
}

TEST_F(RendererLegends, ALegendWithoutRowsDrawsNothingNotEvenItsFrame)
{
    for (INT_PTR i = 0; i < p.s.atomTypes.types.GetSize(); ++i)
        p.s.atomTypes.types[i].options |= AtomTypeNotInLegend;
    p.s.legend.type = 2;
    EXPECT_EQ(0, Spread(Rendered(), Ink).count);
    RenderTarget t(320, 240);
    CPictureRenderer renderer(&p.s, &t.dc, 320, 240, t.pixelsPerCm, 0, &options, 0);
    EXPECT_EQ(0, renderer.DrawAtomTypeLegend());
    p.s.atomTypes.types[0].options = 0;
    EXPECT_EQ(1, renderer.DrawAtomTypeLegend());
}

TEST_F(RendererLegends, TheColourLegendTakesTheDifferentiationsRows)
{
    CDisplayData& d = p.s.displayData;
    d.colourCriterion = 1;  // by charge: the two sites are neutral
    for (COLORREF& c : d.oxidationColours)
        c = RGB(0, 250, 100);
    p.s.legend.alignment = 4;  // bottom right
    p.s.legend.position[0] = -0.2f;
    p.s.legend.position[1] = 0.2f;
    const RenderTarget& t = Rendered();
    const InkSpread rows = Spread(t, RGB(0, 250, 100));
    ASSERT_GT(rows.count, 50);
    EXPECT_GT(rows.left, 160);
    EXPECT_GT(rows.top, 120);
    RenderTarget other(32, 32);
    CPictureRenderer renderer(&p.s, &other.dc, 32, 32, other.pixelsPerCm, 0, &options, 0);
    EXPECT_EQ(1, renderer.DrawColorLegend());
    d.colourCriterion = 0;
    EXPECT_EQ(0, renderer.DrawColorLegend());
}

TEST_F(RendererTexts, TheCoordinateSystemDrawsItsAxesAndLettersButNoneAtTheViewer)
{
    // Cartesian with arrowheads, at the centre, axes of 1 cm drawn as lines.
    const OverlaySettings system{0x80 | 1, 0, {0, 0}, {1.0f, 0.4f}, 0, Ink, "Arial", 0, {}};
    p.s.coordSystem.Copy(system);
    p.s.displayData.coordSystemShown = 1;
    const RenderTarget& t = Rendered();
    const int cm = int(std::lround(t.pixelsPerCm[0]));
    EXPECT_TRUE(t.Pixel(160 + cm / 2, 120) == Ink || t.Pixel(160 + cm / 2, 119) == Ink);
    EXPECT_TRUE(t.Pixel(160, 120 - cm / 2) == Ink || t.Pixel(159, 120 - cm / 2) == Ink);
    // x beyond the end of its axis, y above its own; z would sit on the centre.
    const InkSpread ink = Spread(t, Ink);
    EXPECT_GE(ink.right, 160 + int(1.2f * cm));
    EXPECT_LE(ink.top, 120 - int(1.2f * cm));
    int atCentre = 0;
    for (int y = 110; y < 131; ++y)
        for (int x = 140; x < 158; ++x)
            atCentre += t.Pixel(x, y) == Ink;
    EXPECT_EQ(0, atCentre);
}

}  // namespace
