// Bonds, wires, sticks, cell edges and axes in the rendered picture, checked on their pixels: two
// atoms 3 Å apart along x, red and blue, with a green bond.
#include "painterfixture.h"
#include "rendererfixture.h"

#include <cmath>

namespace {

class RendererBonds : public testing::Test {
protected:
    void SetUp() override
    {
        RenderPlainly(p.s.displayData, options);
        a = p.Place(0);
        b = p.Place(1);
        bond = p.Bond(a, b);
        p.BondDesign().radius = 0.1f;
        p.BondDesign().style = 2;
    }
    // The pixel at x Å along the bond (y Å above it); the row of a line may be either of two.
    COLORREF At(const RenderTarget& t, float x, float y = 0) const
    {
        return t.Pixel(160 + int(std::lround(x * t.pixelsPerCm[0])), 120 - int(std::lround(y * t.pixelsPerCm[1])));
    }
    bool LineAt(const RenderTarget& t, float x, COLORREF colour) const
    {
        const int px = 160 + int(std::lround(x * t.pixelsPerCm[0]));
        return t.Pixel(px, 119) == colour || t.Pixel(px, 120) == colour;
    }
    // Rows of the colour in the column x Å along the bond.
    int Thickness(const RenderTarget& t, float x, COLORREF colour) const
    {
        const int px = 160 + int(std::lround(x * t.pixelsPerCm[0]));
        int n = 0;
        for (int y = 0; y < 240; ++y)
            n += t.Pixel(px, y) == colour;
        return n;
    }
    RenderTarget& Rendered(int blackOnWhite = 0)
    {
        pictures.push_back(std::make_unique<RenderTarget>(320, 240));
        RenderTarget& t = *pictures.back();
        EXPECT_EQ(1, t.Render(p.s, options, blackOnWhite));
        t.Finish();
        return t;
    }

    PainterPicture p{SiteAt(0, 0, 0, 11), SiteAt(0.3f, 0, 0, 17)};
    int a = -1, b = -1, bond = -1;
    PictureOptions options = PlainOptions();
    std::vector<std::unique_ptr<RenderTarget>> pictures;
};

TEST_F(RendererBonds, ThickThinAndDashedBondsInTheBondColour)
{
    const RenderTarget& thick = Rendered();
    EXPECT_EQ(PaintGreen, At(thick, 1.5f));
    EXPECT_EQ(PaintGreen, At(thick, 1.5f, 0.07f));
    EXPECT_EQ(RGB(0, 0, 0), At(thick, 1.5f, 0.2f));
    EXPECT_EQ(PaintRed, At(thick, 0));
    EXPECT_EQ(PaintBlue, At(thick, 3));

    p.BondDesign().style = 1;
    const RenderTarget& thin = Rendered();
    EXPECT_TRUE(LineAt(thin, 1.5f, PaintGreen));
    EXPECT_EQ(RGB(0, 0, 0), At(thin, 1.5f, 0.07f));

    // One gap: dashes over the first and the last third.
    p.BondDesign().fragmentation = 1;
    const RenderTarget& dashed = Rendered();
    EXPECT_TRUE(LineAt(dashed, 0.7f, PaintGreen));
    EXPECT_FALSE(LineAt(dashed, 1.5f, PaintGreen));
    EXPECT_TRUE(LineAt(dashed, 2.3f, PaintGreen));

    p.BondDesign().style = 2;
    const RenderTarget& pieces = Rendered();
    EXPECT_EQ(PaintGreen, At(pieces, 0.7f));
    EXPECT_EQ(RGB(0, 0, 0), At(pieces, 1.5f));
    EXPECT_EQ(PaintGreen, At(pieces, 2.3f));
}

TEST_F(RendererBonds, ABondToAnInvisibleAtomStopsShortUnlessTheyOverlap)
{
    p.Design(1).style = 0;
    // Gap 3 - 0.5 - 0.5 = 2 Å: the bond ends 0.5 + 0.6 Å from the visible atom.
    const RenderTarget& stub = Rendered();
    EXPECT_EQ(PaintGreen, At(stub, 1.0f));
    EXPECT_EQ(RGB(0, 0, 0), At(stub, 1.25f));
    EXPECT_EQ(RGB(0, 0, 0), At(stub, 3));

    // 0.95 Å apart: a gap of no more than 0.1 Å keeps the whole bond.
    p.s.parms.sites[1].xyz[0] = 0.095f;
    p.s.UpdateFromParameters();
    p.s.UpdateAfterChange(0);
    p.Design(1).style = 0;
    const RenderTarget& whole = Rendered();
    EXPECT_EQ(PaintGreen, At(whole, 0.75f));
}

TEST_F(RendererBonds, TaperingThinsABondTowardsItsFarEnd)
{
    p.s.parms.sites[1].xyz[2] = 0.3f;  // the blue atom 3 Å nearer the viewer
    p.s.UpdateFromParameters();
    p.s.UpdateAfterChange(0);
    const RenderTarget& even = Rendered();
    EXPECT_NEAR(Thickness(even, 0.9f, PaintGreen), Thickness(even, 2.1f, PaintGreen), 1);
    p.s.displayData.bondTapering = 1.0f;
    const RenderTarget& tapered = Rendered();
    EXPECT_GT(Thickness(tapered, 2.1f, PaintGreen), Thickness(tapered, 0.9f, PaintGreen) + 3);
}

TEST_F(RendererBonds, ABondWithoutADesignIsNotDrawn)
{
    p.s.bonds.bonds[bond].designIndex = -1;
    const RenderTarget& t = Rendered();
    EXPECT_EQ(RGB(0, 0, 0), At(t, 1.5f));
    EXPECT_EQ(PaintRed, At(t, 0));
}

TEST_F(RendererBonds, CoincidentEndsDrawNothing)
{
    p.s.parms.sites[1].xyz[0] = 0;
    p.s.UpdateFromParameters();
    p.s.UpdateAfterChange(0);
    RenderTarget small(32, 32);
    CPictureRenderer renderer(&p.s, &small.dc, 32, 32, small.pixelsPerCm, 0, &options, 0);
    EXPECT_EQ(0, renderer.DrawBond(p.s.bonds.bonds[bond]));
}

TEST_F(RendererBonds, TheWireModelsSplitEachBondIntoItsAtomsColours)
{
    const int lone = p.Place(0, 0, 1, 0);  // 10 Å up: out of the picture
    p.s.displayData.enlargement = 0.5f;
    p.s.displayData.model = 1;
    p.s.atoms.atoms[lone].viewPosition[1] = 1.0f;  // 1 Å up
    const RenderTarget& lines = Rendered();
    EXPECT_TRUE(LineAt(lines, 0.35f, PaintRed));
    EXPECT_TRUE(LineAt(lines, 1.1f, PaintBlue));
    // The unbonded atom is a point.
    int dots = 0;
    for (int y = 99; y <= 103; ++y)
        for (int x = 158; x <= 162; ++x)
            dots += lines.Pixel(x, y) == PaintRed;
    EXPECT_GT(dots, 0);

    p.s.atoms.atoms[lone].flags |= AtomHidden;
    p.s.displayData.sticks = 1;
    p.s.displayData.stickRadius = 0.2f;
    const RenderTarget& sticks = Rendered();
    EXPECT_EQ(PaintRed, At(sticks, 0.35f, 0.08f));
    EXPECT_EQ(PaintBlue, At(sticks, 1.1f, -0.08f));
    EXPECT_EQ(RGB(0, 0, 0), At(sticks, 0.75f, 0.3f));
    EXPECT_EQ(0, sticks.Count(PaintGreen));
}

TEST_F(RendererBonds, HideSwitchesTakeTheirBondsOut)
{
    options.hideBonds = 1;
    EXPECT_EQ(RGB(0, 0, 0), At(Rendered(), 1.5f));
    // The wire models keep them.
    p.s.displayData.model = 1;
    EXPECT_TRUE(LineAt(Rendered(), 0.75f, PaintRed));
}

TEST_F(RendererBonds, CellEdgesAreCylindersOfTheirThicknessOrLinesAndVanishWhenHidden)
{
    CDisplayData& d = p.s.displayData;
    d.enlargement = 0.2f;  // the 10 Å cell is 76 pixels wide
    CBondDesign edge = p.BondDesign();
    edge.interiorColour = LONG(RGB(250, 200, 0));
    edge.style = 1;
    edge.edgeThickness = 2.0f;  // a radius of 0.5 Å
    const int range[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_GT(p.s.AddCellEdges(range, edge), 0);
    p.s.UpdateAfterChange(0);
    // The edge along a on the x axis, from the centre to the right; the one along b upwards.
    const auto thickness = [](const RenderTarget& t) {
        int n = 0;
        for (int y = 100; y < 140; ++y)
            n += t.Pixel(200, y) == RGB(250, 200, 0);
        return n;
    };
    for (const SHORT model : {SHORT(1), SHORT(2), SHORT(3)}) {
        d.model = model;
        const RenderTarget& t = Rendered();
        EXPECT_NEAR(2 * 0.5f * 0.2f * t.pixelsPerCm[1], thickness(t), 2) << model;
        EXPECT_EQ(RGB(250, 200, 0), t.Pixel(160, 80)) << model;
    }
    d.model = 2;
    p.s.bondDesigns.bondDesigns[p.s.bondDesigns.bondDesigns.GetSize() - 1].edgeThickness = 0;
    const RenderTarget& lines = Rendered();
    EXPECT_GE(thickness(lines), 1);
    EXPECT_LE(thickness(lines), 2);
    options.hideCellEdges = 1;
    EXPECT_EQ(0, Rendered().Count(RGB(250, 200, 0)));
}

TEST_F(RendererBonds, AxesHaveLinesConesAndLetters)
{
    CDisplayData& d = p.s.displayData;
    d.enlargement = 0.2f;
    d.axesShown = 1;
    for (int k = 0; k < FirstRealBond; ++k)
        p.s.bonds.bonds[k].designIndex = 0;
    p.BondDesign().interiorColour = LONG(RGB(0, 200, 250));
    p.BondDesign().style = 1;
    const RenderTarget& t = Rendered();
    const COLORREF axis = RGB(0, 200, 250);
    const int end = int(std::lround(10 * 0.2f * t.pixelsPerCm[0]));
    EXPECT_TRUE(t.Pixel(160 + end / 2, 119) == axis || t.Pixel(160 + end / 2, 120) == axis);  // a
    EXPECT_TRUE(t.Pixel(159, 120 - end / 2) == axis || t.Pixel(160, 120 - end / 2) == axis);  // b
    // The cone widens from the tip back towards the origin.
    int cone = 0;
    for (int y = 110; y < 131; ++y)
        cone += t.Pixel(160 + end - 8, y) == axis;
    EXPECT_GE(cone, 3);
    // The letter a beside the end of its axis, above and right of the tip.
    int letter = 0;
    for (int y = 95; y < 120; ++y)
        for (int x = 160 + end + 1; x < 160 + end + 30; ++x)
            letter += t.Pixel(x, y) == axis;
    EXPECT_GT(letter, 5);
}

}  // namespace
