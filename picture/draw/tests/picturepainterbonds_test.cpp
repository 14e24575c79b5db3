// Bonds: lines cut back to the atoms, stubs, fragments, sticks, axes, halos and the wire model,
// as primitives on the recording device and as pixels on the Cairo device.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include "platform/gdi/cairodc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Atom a at the centre, b 2.5 Å to its right, both balls of 0.5 Å (20 pixels), bonded by a
// green line of 0.5 mm (2 pixels).
class BondPicture : public PainterPicture {
public:
    // The fractional 0.25 is 2.5 Å in the 10 Å cell, which puts b at x = 300. With balls of 20
    // pixels the free stretch between the surfaces runs from 220 to 280.
    BondPicture() : PainterPicture({SiteAt(0, 0, 0, 11), SiteAt(0.25f, 0, 0, 17)})
    {
        a = Place(0);
        b = Place(1);
        bond = Bond(a, b);
    }
    // Looks the bond up by index on each call, so the access stays valid when the list grows. The
    // bonds of the axes are in the same list; bonds[0] is axis a.
    CBond& TheBond() { return s.bonds.bonds[bond]; }
    int a, b, bond;
};

// One row of the table: setup changes a fresh picture, draw makes the calls, and the rest is what
// must come out. A row therefore states just its difference from the plain green line.
struct BondCase {
    const char* what;
    std::function<void(BondPicture&)> setup;
    std::function<int(CPicturePainter&, BondPicture&)> draw;
    int result;
    std::vector<std::string> calls;
    // Four zeros and -1 mean that the bond has no screen line. The row for the crystal axis
    // expects this too, because it draws bonds[0] and leaves the bond between a and b alone.
    std::vector<LONG> screenLine;  // x1, y1, x2, y2, hit thickness
};

// Draws the bond without its atoms, so the recorded calls are the bond's own. The 0 selects the
// normal pass, not the halo pass.
int DrawTheBond(CPicturePainter& painter, BondPicture& p)
{
    return painter.DrawBond(p.TheBond(), 0);
}

// Switches to the wire model and enters DrawModel directly. The atoms are sorted by depth here
// because the complete Draw is bypassed.
int DrawWires(CPicturePainter& painter, BondPicture& p)
{
    p.s.displayData.model = 1;
    p.s.atoms.SortByDepth();
    return painter.DrawModel();
}

// Needed because the test calls setup in each row, and calling an empty std::function throws.
void Nothing(BondPicture&) {}

// Pens as style/width/colour, brushes as style/colour (hex, 0x00bbggrr): green a000, red c8,
// blue c80000, the background 10101.
const std::vector<BondCase>& BondCases()
{
    // Some numbers worked out: two gaps split the 60 free pixels into five parts of 12. Toward an
    // invisible atom the free length runs to its centre, 80 pixels, and 30 % of it ends at 244.
    // Dashed and dotted lines use a pen of width 0 but keep the hit thickness 2 of the solid line.
    // In the wire rows, 13107200 is the decimal form of c80000.
    static const std::vector<BondCase> cases = {
        {"a line between the atom surfaces",
         Nothing,
         DrawTheBond,
         1,
         {"Line 220 150 280 150 pen 0/2/a000"},
         {220, 150, 280, 150, 2}},
        {"dashed",
         [](BondPicture& p) { p.BondDesign().pen = 3; },
         DrawTheBond,
         1,
         {"Line 220 150 280 150 pen 1/0/a000"},
         {220, 150, 280, 150, 2}},
        {"dotted",
         [](BondPicture& p) { p.BondDesign().pen = 4; },
         DrawTheBond,
         1,
         {"Line 220 150 280 150 pen 2/0/a000"},
         {220, 150, 280, 150, 2}},
        {"other pen codes draw solid",
         [](BondPicture& p) { p.BondDesign().pen = 7; },
         DrawTheBond,
         1,
         {"Line 220 150 280 150 pen 0/2/a000"},
         {220, 150, 280, 150, 2}},
        {"fragmentation 2: three equal pieces with two equal gaps",
         [](BondPicture& p) { p.BondDesign().fragmentation = 2; },
         DrawTheBond,
         1,
         {"Line 220 150 232 150 pen 0/2/a000", "Line 244 150 256 150 pen 0/2/a000",
          "Line 268 150 280 150 pen 0/2/a000"},
         {220, 150, 280, 150, 2}},
        {"overlapping atoms: no line and no screen line",
         [](BondPicture& p) { p.s.atoms.atoms[p.b].viewPosition[0] = 0.95f; },
         DrawTheBond,
         0,
         {},
         {0, 0, 0, 0, -1}},
        {"to an invisible atom: 30 % of the free length",
         [](BondPicture& p) { p.Design(1).style = 0; },
         DrawTheBond,
         1,
         {"Line 220 150 244 150 pen 0/2/a000"},
         {220, 150, 244, 150, 2}},
        {"hidden bonds are not drawn",
         [](BondPicture& p) { p.TheBond().flags |= BondHidden; },
         DrawTheBond,
         0,
         {},
         {0, 0, 0, 0, -1}},
        {"halo pass: the line in the background colour, twice the halo width",
         [](BondPicture& p) { p.s.displayData.shadingEdge = 0.5f; },
         [](CPicturePainter& painter, BondPicture& p) { return painter.DrawBond(p.TheBond(), 1); },
         1,
         {"Line 220 150 280 150 pen 0/4/10101"},
         {220, 150, 280, 150, 2}},
        {"a stick from the back atom, the second at equal depth",
         [](BondPicture& p) { p.BondDesign().style = 2; },
         DrawTheBond,
         1,
         {"Polygon 280 154 281 152 281 148 280 146 219 146 218 148 218 152 219 154 pen 0/2/0 brush 0/a000"},
         {280, 150, 219, 150, 12}},
        {"a tapered stick toward the viewer: half the radius behind, one and a half in front",
         [](BondPicture& p) {
             p.BondDesign().style = 2;
             p.s.displayData.bondTapering = 0.5f;
             p.s.atoms.atoms[p.b].viewPosition[0] = 0;
             // Atom b now stands straight in front of a, so both ends of the stick fall on (200,
             // 150). The stick's radius of 4 pixels becomes 2 at the back, y from 148 to 152, and
             // 6 in front, y from 144 to 156.
             p.s.atoms.atoms[p.b].viewPosition[2] = 2.5f;
         },
         DrawTheBond,
         1,
         {"Polygon 200 148 198 149 198 151 200 152 200 156 205 153 205 147 200 144 pen 0/2/0 brush 0/a000"},
         {200, 150, 200, 150, 12}},
        {"a stick is never thicker than its atom",
         [](BondPicture& p) {
             p.BondDesign().style = 2;
             // 2 Å would be 80 pixels, but the stick drawn is limited to the ball's 20, y from 130
             // to 170. At that width its rim meets the ball level with the centre, so it runs from
             // 300 to 200. The hit thickness still comes from the full radius: 160 + 4.
             p.BondDesign().radius = 2;
         },
         DrawTheBond,
         1,
         {"Polygon 300 170 303 160 303 140 300 130 200 130 197 140 197 160 200 170 pen 0/2/0 brush 0/a000"},
         {300, 150, 200, 150, 164}},
        {"the crystal axis a with its arrow head and letter",
         [](BondPicture& p) { p.s.displayData.axesShown = 1; },
         [](CPicturePainter& painter, BondPicture& p) { return painter.DrawBond(p.s.bonds.bonds[0], 0); },
         1,
         {"TextOut 600 150 'a'", "Line 200 150 600 150 pen 0/2/a000",
          "Polygon 600 150 580 158 590 150 580 142 pen 0/2/a000 brush 0/a000"},
         {0, 0, 0, 0, -1}},
        {"wires: two halves in the atoms' colours split at the midpoint",
         Nothing,
         DrawWires,
         1,
         {"Line 200 150 250 150 pen 0/2/c8", "Line 300 150 250 150 pen 0/2/c80000"},
         {200, 150, 300, 150, 2}},
        {"wires: an invisible atom's half is left out, the other dotted",
         [](BondPicture& p) { p.Design(1).style = 0; },
         DrawWires,
         1,
         {"Line 200 150 250 150 pen 2/0/c8"},
         {200, 150, 300, 150, 2}},
        {"wires: an atom without bonds is one pixel of its colour",
         [](BondPicture& p) { p.TheBond().flags |= BondHidden; },
         DrawWires,
         1,
         {"SetPixel 200 150 200", "SetPixel 300 150 13107200"},
         {0, 0, 0, 0, -1}},
    };
    return cases;
}

// Runs each row on its own picture and recorder, then compares the return value, the calls and the
// screen line stored in the bond.
TEST(PicturePainterBonds, PrimitivesOfEveryKindCodeAndModel)
{
    for (const BondCase& c : BondCases()) {
        BondPicture p;
        // Done before the painter is built, so the painter starts from the changed picture.
        c.setup(p);
        CRecordingDC dc;
        PictureOptions options = PlainOptions();
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        // Nearly black, so that a halo in the background colour is recorded as 10101 and differs
        // from a black line.
        painter.backgroundColour = RGB(1, 1, 1);
        EXPECT_EQ(c.draw(painter, p), c.result) << c.what;
        std::vector<std::string> calls = DrawingCalls(dc);
        EXPECT_EQ(calls, c.calls) << c.what;
        const CBond& bond = p.TheBond();
        // Gathers the five values in one vector to compare them at once. The outer parentheses are
        // needed because the macro would otherwise split its arguments at the commas inside the
        // braces.
        EXPECT_EQ((std::vector<LONG>{bond.screenLine[0], bond.screenLine[1], bond.screenLine[2], bond.screenLine[3],
                                     bond.hitThickness}),
                  c.screenLine)
            << c.what;
        EXPECT_EQ(dc.GetCurrentPen(), StockGdiObject(BLACK_PEN)) << c.what;
        // Dashed and dotted lines need another background mode to keep their gaps open, so it has
        // to be put back.
        EXPECT_EQ(dc.GetBkMode(), OPAQUE) << c.what;
    }
}

// Compares the complete sequence of a Draw, which shows both the order of the passes and that
// nothing is repeated.
TEST(PicturePainterBonds, EachBondOnceFromItsBackAtomWithHalosBeforeIt)
{
    BondPicture p;
    // The bond now runs obliquely, about 2.69 Å long for 2.5 Å on the screen. The balls cut it in
    // space, so each end lies 20 x 2.5 / 2.69, about 18.6 pixels, from its centre: 218 and 281
    // instead of 220 and 280.
    p.s.atoms.atoms[p.b].viewPosition[2] = -1;  // b behind a
    p.s.displayData.shadingEdge = 0.25f;  // 1 pixel
    CRecordingDC dc;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(painter.Draw(), 1);
    std::vector<std::string> calls = DrawingCalls(dc);
    // Erasing the first element of an empty vector is undefined, so the test stops here if nothing
    // was drawn.
    ASSERT_GE(calls.size(), 1u);
    calls.erase(calls.begin());  // the background
    // b's halo, the bond's halo, b, a's early halo, the bond, then a: nothing twice.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Ellipse 280 130 320 170 pen 0/2/0 brush 1/0",
                         "Line 218 150 281 150 pen 0/2/0",
                         "Ellipse 280 130 320 170 pen 5/0/0 brush 0/c80000",
                         "Ellipse 180 130 220 170 pen 0/2/0 brush 1/0",
                         "Line 218 150 281 150 pen 0/2/a000",
                         "Ellipse 180 130 220 170 pen 5/0/0 brush 0/c8",
                     }));
}

TEST(PicturePainterBonds, AxisLettersOnlyWhileAxesShowAndNoCellEdgeIs)
{
    BondPicture p;
    p.s.displayData.axesShown = 1;
    {
        // The block gives the first drawing its own recorder, so the second one below starts
        // empty.
        CRecordingDC dc;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        painter.Draw();
        std::string letters;
        for (const DCCall& c : dc.CallsNamed("TextOut"))
            letters += c.text;
        // One character for each of the three axes, collected in whatever order the depth sorting
        // gives.
        EXPECT_EQ(letters.size(), 3u);
        EXPECT_NE(letters.find('a'), std::string::npos);
        EXPECT_NE(letters.find('c'), std::string::npos);
    }
    // Atoms 1 and 2 are the markers at the ends of the axes a and b, on the screen at (600, 150)
    // and (200, -250).
    CBond edge(1, 2);
    edge.kind = BondKindCellEdge;
    edge.designIndex = 0;
    // The edge goes into the same list as bonds and axes, and its presence there is what silences
    // the letters in the next Draw.
    p.s.bonds.InsertBond(edge, p.s.atoms);
    CRecordingDC dc;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.Draw();
    EXPECT_TRUE(dc.CallsNamed("TextOut").empty());
    EXPECT_EQ(p.s.displayData.axesShown, 1);  // switched off for the pass only
    // The cell edge runs from centre to centre.
    const std::vector<std::string> calls = DrawingCalls(dc);
    // Searches for the one line, since the atoms, the bond and the axes are drawn as well. Markers
    // have no ball, so nothing is cut from its ends.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Line 600 150 200 -250 pen 0/2/a000"), calls.end());
}

TEST(PicturePainterBonds, HideSwitchesInTheWireAndSpaceFillingModels)
{
    BondPicture p;
    p.s.displayData.axesShown = 1;
    PictureOptions hidden = PlainOptions();
    hidden.hideBonds = 1;
    // Draws the complete picture in the given model and counts its straight lines. Arrow heads are
    // polygons and don't count; the axis pointing at the viewer does, though it has no length on
    // the screen. The model stays set in the shared picture, but each call sets it again.
    const auto lines = [&](SHORT model, const PictureOptions& options) {
        p.s.displayData.model = model;
        CRecordingDC dc;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        painter.Draw();
        return dc.CallsNamed("LineTo").size();
    };
    // Wires: the two halves and the three axes, whatever the bond switch says.
    EXPECT_EQ(lines(1, PlainOptions()), 5u);
    EXPECT_EQ(lines(1, hidden), 5u);
    // Ball and stick: the bond and the axes; the switch hides the bond only.
    EXPECT_EQ(lines(2, PlainOptions()), 4u);
    EXPECT_EQ(lines(2, hidden), 3u);
    // Space filling: only points without a site draw their bonds, so the axes alone.
    EXPECT_EQ(lines(3, PlainOptions()), 3u);
}

// Checks on real pixels that the bond's colour appears where its line should be, first as ball and
// stick and then as wires.
TEST(PicturePainterBondPixels, WhatTheUserSees)
{
    BondPicture p;
    p.BondDesign().edgeThickness = 1.0f;  // 4 pixels
    CCairoDC dc(400, 300);
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(painter.Draw(), 1);
    EXPECT_EQ(dc.PixelAt(250, 150), PaintGreen);
    EXPECT_EQ(dc.PixelAt(250, 160), RGB(0, 0, 0));
    // In the wire model the bond is half red, half blue.
    p.s.displayData.model = 1;
    // A second device, so that the balls and the green line of the first picture can't show
    // through.
    CCairoDC wires(400, 300);
    CPicturePainter wirePainter(&p.s, &wires, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(wirePainter.Draw(), 1);
    // The halves meet at x = 250, so the two samples lie 20 pixels to either side of the change of
    // colour.
    EXPECT_EQ(wires.PixelAt(230, 150), PaintRed);
    EXPECT_EQ(wires.PixelAt(270, 150), PaintBlue);
}

}  // namespace
