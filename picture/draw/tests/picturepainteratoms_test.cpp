// Atoms: the primitives of every style, code and mode as one table on the recording device, what
// DrawAtom chooses, and what the user sees on the Cairo device.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include "model/displaygeometry.h"

#include "platform/gdi/cairodc.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Checks how atoms are drawn, on three levels. A table of cases calls the drawing primitives with
// fixed colours, widths and sizes and compares the recorded device calls as text, in order. A
// fixture then sends single atoms through DrawAtom, where sizes, colours and pens come from the
// display data and the designs, and reads both the calls and the screen boxes left in the atom
// records. The last test runs a complete Draw on a Cairo device and reads pixels. In the expected
// numbers the picture's origin lies at (200, 150), 1 Å is 40 pixels and 1 mm of line width is 4
// pixels.
constexpr COLORREF NearBlack = RGB(1, 1, 1);

// One row of the table. The calls must match completely and in order, so an extra, missing or
// swapped call fails the row. The function gets the device as well as the painter because some
// primitives take it as an argument while others use the painter's own; the test passes the same
// device for both.
struct PrimitiveCase {
    const char* what;
    std::function<int(CPicturePainter&, CDC&)> draw;
    int result;
    std::vector<std::string> calls;
};

// Fixes the centre at (200, 150), so half sizes of 20 give the box 180 130 220 170 seen in most
// rows. Only the codes and half sizes differ from row to row.
int Shape(CPicturePainter& painter, CDC& dc, int style, int outline, int fill, int rx, int ry)
{
    // The order is fill, outline, pattern. Three different colours let a row show which of them
    // ended up in a pen or a brush.
    const COLORREF colours[3] = {PaintRed, RGB(0, 0, 0), PaintGreen};
    // The outline is 2 wide and the lines drawn inside the ball 1 wide, so the two kinds can be
    // told apart in the recorded pens.
    const int widths[2] = {2, 1};
    return painter.DrawAtomShape(&dc, colours, widths, style, outline, fill, 200, 150, rx, ry);
}

// Draws a site shared by red and blue, where the first fraction belongs to red. With sectors and a
// fraction of 0.25, red gets the quarter from twelve to three o'clock; GDI sweeps
// counterclockwise, so its pie starts at (220, 150) and ends at (200, 130). With rings the
// fraction scales the radius, not the area: 0.25 of 20 gives a red disc of half size 5 on a full
// blue one.
int Mixed(CDC& dc, float first, int rings, int rx, int ry)
{
    const COLORREF colours[2] = {PaintRed, PaintBlue};
    // The second share is derived from the first, so the two add up to one.
    const float fractions[2] = {first, 1 - first};
    const int widths[2] = {2, 1};
    return DrawMixedSiteAtom(&dc, 2, colours, fractions, RGB(0, 0, 0), rings, widths, 200, 150, rx, ry);
}

// Pens as style/width/colour, brushes as style/colour (hex, 0x00bbggrr): red c8, green a000,
// blue c80000, the background 10101.
const std::vector<PrimitiveCase>& PrimitiveCases()
{
    // The filled ball comes first in most styles and the inner lines follow on top, so many rows
    // begin with this same call.
    static const std::string ellipse = "Ellipse 180 130 220 170 pen 0/2/0 brush 0/c8";
    // The rows don't depend on their order, because the test gives each one a fresh device and
    // painter. Colours in SetPixel are decimal, unlike those of pens and brushes: 200 there is the
    // red written c8 elsewhere.
    static const std::vector<PrimitiveCase> cases = {
        {"style 0 draws nothing", [](auto& p, auto& dc) { return Shape(p, dc, 0, 1, 1, 20, 20); }, 0, {}},
        {"style 1, solid outline and fill",
         [](auto& p, auto& dc) { return Shape(p, dc, 1, 1, 1, 20, 20); },
         1,
         {ellipse}},
        {"no outline, no fill",
         [](auto& p, auto& dc) { return Shape(p, dc, 1, 0, 0, 20, 20); },
         1,
         {"Ellipse 180 130 220 170 pen 5/0/0 brush 1/0"}},
        {"outline and fill in the background colour",
         [](auto& p, auto& dc) { return Shape(p, dc, 1, 2, 2, 20, 20); },
         1,
         {"Ellipse 180 130 220 170 pen 0/2/10101 brush 0/10101"}},
        {"dashed outline, horizontal hatch over the fill colour",
         [](auto& p, auto& dc) { return Shape(p, dc, 1, 3, 3, 20, 20); },
         1,
         {"Ellipse 180 130 220 170 pen 1/0/0 hatch 0/a000 over c8"}},
        {"dotted outline, diagonal cross hatch",
         [](auto& p, auto& dc) { return Shape(p, dc, 1, 4, 8, 20, 20); },
         1,
         {"Ellipse 180 130 220 170 pen 2/0/0 hatch 5/a000 over c8"}},
        {"half sizes 1 give one pixel",
         [](auto& p, auto& dc) { return Shape(p, dc, 3, 1, 1, 1, 1); },
         1,
         {"SetPixel 200 150 200"}},
        {"half sizes 2 give no pattern lines",
         [](auto& p, auto& dc) { return Shape(p, dc, 3, 1, 1, 2, 2); },
         1,
         {"Ellipse 198 148 202 152 pen 0/2/0 brush 0/c8"}},
        {"style 2: front halves of two principal ellipses",
         [](auto& p, auto& dc) { return Shape(p, dc, 2, 1, 1, 20, 20); },
         1,
         {ellipse, "Arc 193 130 207 170 200 130 200 170 pen 0/1/a000",
          "Arc 180 143 220 157 180 150 220 150 pen 0/1/a000"}},
        {"style 3: and their back halves dashed",
         [](auto& p, auto& dc) { return Shape(p, dc, 3, 1, 1, 20, 20); },
         1,
         {ellipse, "Arc 193 130 207 170 200 130 200 170 pen 0/1/a000",
          "Arc 180 143 220 157 180 150 220 150 pen 0/1/a000", "Arc 193 130 207 170 200 170 200 130 pen 1/0/a000",
          "Arc 180 143 220 157 220 150 180 150 pen 1/0/a000"}},
        {"style 4: octant with arcs, radii and hatching",
         [](auto& p, auto& dc) { return Shape(p, dc, 4, 1, 1, 20, 20); },
         1,
         {ellipse, "Arc 189 130 211 170 200 130 200 170 pen 0/1/a000",
          "Arc 181 130 219 170 200 170 200 130 pen 0/1/a000", "Arc 180 143 220 157 180 150 220 150 pen 0/1/a000",
          "Line 200 150 200 130 pen 0/1/a000", "Line 200 150 190 155 pen 0/1/a000", "Line 200 150 217 152 pen 0/1/a000",
          "Line 200 150 200 130 pen 0/1/a000", "Line 196 152 196 131 pen 0/1/a000",
          "Line 192 154 192 138 pen 0/1/a000"}},
        {"style 5: shadow lines of the lower half",
         [](auto& p, auto& dc) { return Shape(p, dc, 5, 1, 1, 20, 20); },
         1,
         {ellipse, "Line 183 160 217 160 pen 0/1/a000", "Line 186 164 214 164 pen 0/1/a000",
          "Line 191 168 209 168 pen 0/1/a000", "Line 216 156 219 156 pen 0/1/a000",
          "Line 220 152 220 152 pen 0/1/a000"}},
        {"style 6: a quarter arc at two thirds",
         [](auto& p, auto& dc) { return Shape(p, dc, 6, 1, 1, 20, 20); },
         1,
         {ellipse, "Arc 187 137 213 163 200 163 213 150 pen 0/1/a000"}},
        {"style 7 draws like style 1", [](auto& p, auto& dc) { return Shape(p, dc, 7, 1, 1, 20, 20); }, 1, {ellipse}},
        {"style 8 draws like style 1", [](auto& p, auto& dc) { return Shape(p, dc, 8, 1, 1, 20, 20); }, 1, {ellipse}},
        {"mixed site in halves: the second from twelve o'clock",
         [](auto&, auto& dc) { return Mixed(dc, 0.5f, 0, 20, 20); },
         1,
         {"Pie 180 130 220 170 200 130 200 170 pen 0/1/0 brush 0/c80000",
          "Pie 180 130 220 170 200 170 200 130 pen 0/1/0 brush 0/c8", "Ellipse 180 130 220 170 pen 0/2/0 brush 1/0"}},
        {"mixed site in a quarter and three quarters",
         [](auto&, auto& dc) { return Mixed(dc, 0.25f, 0, 20, 10); },
         1,
         {"Pie 180 140 220 160 200 130 220 150 pen 0/1/0 brush 0/c80000",
          "Pie 180 140 220 160 220 150 200 130 pen 0/1/0 brush 0/c8", "Ellipse 180 140 220 160 pen 0/2/0 brush 1/0"}},
        {"mixed site as rings",
         [](auto&, auto& dc) { return Mixed(dc, 0.25f, 1, 20, 20); },
         1,
         {"Ellipse 180 130 220 170 pen 0/1/0 brush 0/c80000", "Ellipse 195 145 205 155 pen 0/1/0 brush 0/c8",
          "Ellipse 180 130 220 170 pen 0/2/0 brush 1/0"}},
        {"a tiny mixed site is one pixel of the first colour",
         [](auto&, auto& dc) { return Mixed(dc, 0.25f, 1, 1, 1); },
         1,
         {"SetPixel 200 150 200"}},
        {"halo: a ring twice the width in the background colour",
         [](auto& p, auto&) {
             // A pen is centred on the curve it follows, so a halo of 3 needs a pen of 6 to reach
             // 3 pixels beyond the ball. The returned 1 merely satisfies the table's signature.
             p.DrawAtomHalo(3, 200, 150, 20, 20);
             return 1;
         },
         1,
         {"Ellipse 180 130 220 170 pen 0/6/10101 brush 1/0"}},
        {"light spot of eight points toward the light",
         [](auto& p, auto&) {
             // The ball radius 0.5 Å is 20 pixels. Light from (1, 1, 1) moves the spot by 20/√3,
             // about 11.5 pixels, to the right and up, to a centre near (211, 139). Its radius of
             // 0.175 Å is 7 pixels across the light direction and about 4 along it, because the
             // spot is seen obliquely on the ball. The light intensity of 0.1 adds 51 to each
             // channel: 200, 100, 0 becomes 251, 151, 51.
             p.DrawAtomHighlight(0.5f, 0.175f, RGB(200, 100, 0), 200, 150);
             return 1;
         },
         1,
         {"Polygon 214 136 210 133 206 134 205 138 208 142 212 145 216 144 217 140 pen 5/0/0 brush 0/3397fb"}},
        {"error cross with its text",
         [](auto& p, auto&) {
             // A position in Å, not pixels: 1 Å to the right of the origin puts the cross at x =
             // 240. Its arms reach 6 pixels, and the text starts at the end of the right arm.
             const float view[3] = {1, 0, 0};
             p.DrawErrorMark(view);
             return 1;
         },
         1,
         {"Line 240 144 240 156 pen 0/1/ffffff", "Line 234 150 246 150 pen 0/1/ffffff", "TextOut 246 150 'Error'"}},
    };
    return cases;
}

// Runs the table and also checks after each row that the device is back in its initial state, so
// that a primitive can't disturb whatever is drawn next.
TEST(PicturePainterAtoms, PrimitivesOfEveryStyleCodeAndMode)
{
    // The error mark takes its text from this table, so the entry must exist before the row with
    // the error cross runs.
    InstallStringTable({{IDS_PICTURE_ERROR, "Error"}});
    PainterPicture p({SiteAt(0, 0, 0)});
    CDisplayData& d = p.s.displayData;
    // Deliberately not of unit length: the expected place of the light spot holds only if the
    // vector is normalised.
    d.lightVector[0] = d.lightVector[1] = d.lightVector[2] = 1;
    d.lightIntensity = 0.1f;
    for (const PrimitiveCase& c : PrimitiveCases()) {
        // A new recorder per row keeps the calls of one row out of the next, and a pen left
        // selected is blamed on the row that left it.
        CRecordingDC dc;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        // With a pure black background, a call using the background colour would look the same as
        // one using the black outline. This value is recorded as 10101 and can't be confused with
        // it.
        painter.backgroundColour = NearBlack;
        EXPECT_EQ(c.draw(painter, dc), c.result) << c.what;
        EXPECT_EQ(DrawingCalls(dc), c.calls) << c.what;
        // Everything selected is put back.
        EXPECT_EQ(dc.GetCurrentPen(), StockGdiObject(BLACK_PEN)) << c.what;
        // These are the defaults of a new GDI device context. GDI can't properly delete a pen or
        // brush that is still selected, so putting the old ones back is part of cleaning up.
        EXPECT_EQ(dc.GetCurrentBrush(), StockGdiObject(WHITE_BRUSH)) << c.what;
        // Background mode and colour decide how the gaps of dashed pens and hatch brushes are
        // filled, so rows with patterns are the ones likely to leave them changed.
        EXPECT_EQ(dc.GetBkMode(), OPAQUE) << c.what;
        EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255)) << c.what;
    }
    // The table outlives the test, so it is emptied for those that follow. The checks above are
    // EXPECT, which lets the test reach this line even after a failure.
    InstallStringTable({});
}

// Holds two atoms for DrawAtom: a at the origin, and b 1 Å to the right and 1 Å nearer to the
// viewer. Tests change the display data or a design, call Draw and inspect the result; settings
// stay in force until the same test changes them back.
class DrawAtomTest : public testing::Test {
protected:
    DrawAtomTest() : p({SiteAt(0, 0, 0, 11), SiteAt(0.1f, 0, 0.1f, 17)})
    {
        // Place returns the index in the atom list. The list already holds markers without a site,
        // so the indices can't be assumed to be 0 and 1.
        a = p.Place(0);
        b = p.Place(1);
        for (int site : {0, 1}) {
            p.Design(site).pen = 1;
            p.Design(site).edgeThickness = 0.5f;  // 2 pixels
        }
    }
    // Draws one atom with a new painter, so changed settings take effect, and returns its calls.
    // The recorder is cleared before drawing and not after, so a test can still query dc for the
    // calls of the latest Draw.
    std::vector<std::string> Draw(int atom, int halo = 0, const PictureOptions& options = PlainOptions())
    {
        dc.ClearCalls();
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        // DrawAtom is entered directly, so the depth range is set by hand. It fits the fixture: a
        // lies at 0 and b at 1, the front end.
        painter.depthMin = 0;
        painter.depthMax = 1;
        painter.DrawAtom(atom, halo);
        return DrawingCalls(dc);
    }
    PainterPicture p;
    CRecordingDC dc;
    int a = 0, b = 0;
};

TEST_F(DrawAtomTest, SizesColoursAndScreenBoxes)
{
    EXPECT_EQ(Draw(a), (std::vector<std::string>{"Ellipse 180 130 220 170 pen 0/2/0 brush 0/c8"}));
    // A reference into the list, since drawing stores the screen centre and half sizes in the
    // atom's own record.
    const CAtom& atom = p.s.atoms.atoms[a];
    EXPECT_EQ(atom.screenCentre[0], 200);
    EXPECT_EQ(atom.screenHalfSize[1], 20);
    // Space filling uses its own radius (1 Å), ball and stick the overall factor too.
    p.s.displayData.model = 3;
    // The first 23 characters are the call's name and its box, so pen and brush are left out of
    // the comparison. A radius of 1 Å is 40 pixels, hence 160 to 240.
    EXPECT_EQ(Draw(a)[0].substr(0, 23), "Ellipse 160 110 240 190");
    p.s.displayData.model = 2;
    // 0.5 Å times 0.5 is 10 pixels, hence 190 to 210.
    p.s.displayData.radiusFactor = 0.5f;
    EXPECT_EQ(Draw(a)[0].substr(0, 23), "Ellipse 190 140 210 160");
    p.s.displayData.radiusFactor = 1;
    // Depth cueing lightens the atom in front; front emphasis thickens its outline.
    p.s.displayData.depthCueing = 1;
    // At depth 1 the full 10 is added to each channel, so blue 200 becomes 210 (d2) and the two
    // zeros become 0a.
    p.s.displayData.depthCueingIntensity = 10;
    p.s.displayData.frontEmphasizing = 0.5f;
    EXPECT_EQ(Draw(b), (std::vector<std::string>{"Ellipse 220 130 260 170 pen 0/4/0 brush 0/d20a0a"}));
    // Hidden atoms and the hide switch draw nothing.
    PictureOptions hidden = PlainOptions();
    hidden.hideAtoms = 1;
    EXPECT_TRUE(Draw(a, 0, hidden).empty());
}

TEST_F(DrawAtomTest, TheLightSpotNeedsLightFromTheFrontAndAStyleOtherThanFour)
{
    CDisplayData& d = p.s.displayData;
    d.lighting = 1;
    d.lightVector[0] = 0, d.lightVector[1] = 0, d.lightVector[2] = 1;
    // The ball and the spot on it.
    EXPECT_EQ(Draw(a).size(), 2u);
    EXPECT_EQ(Draw(a)[1].substr(0, 7), "Polygon");
    // The vector is now zero, with no part pointing to the viewer, so the ball remains alone.
    d.lightVector[2] = 0;
    EXPECT_EQ(Draw(a).size(), 1u);
    d.lightVector[2] = 1;
    p.Design(0).style = 4;
    // In the octant style the hatching comes last, so the final call is a line even though the
    // light is on again.
    EXPECT_EQ(Draw(a).back().substr(0, 4), "Line");
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 0u);
}

TEST_F(DrawAtomTest, HalosLigandsAndPointsWithoutASite)
{
    p.s.displayData.shadingEdge = 0.5f;  // 2 pixels: a ring of 4
    // The ring has an empty brush: the halo pass leaves the ball itself to the normal pass.
    EXPECT_EQ(Draw(a, 1), (std::vector<std::string>{"Ellipse 180 130 220 170 pen 0/4/0 brush 1/0"}));
    // A ligand with a factor below 0.01 is neither drawn nor boxed.
    p.s.atoms.atoms[a].flags |= AtomFaceVertex;
    // A value that drawing this atom wouldn't produce. If it is still there afterwards, the box
    // was not written.
    p.s.atoms.atoms[a].screenHalfSize[0] = 77;
    p.s.displayData.ligandFactor = 0.005f;
    EXPECT_TRUE(Draw(a).empty());
    EXPECT_EQ(p.s.atoms.atoms[a].screenHalfSize[0], 77);
    p.s.displayData.ligandFactor = 0.5f;
    EXPECT_EQ(Draw(a)[0].substr(0, 23), "Ellipse 190 140 210 160");
    // The markers stand for no site: a box of half size 4 and nothing drawn.
    EXPECT_TRUE(Draw(1).empty());
    EXPECT_EQ(p.s.atoms.atoms[1].screenHalfSize[0], 4);
    // This marker is the end of the cell axis a, 10 Å or 400 pixels to the right of the origin.
    EXPECT_EQ(p.s.atoms.atoms[1].screenCentre[0], 600);
}

// A mixed site is described twice, by a record among the parameters and by the component arrays of
// the atom type. The test fills both with the same two elements, marks the atom and then draws it
// in each display style.
TEST_F(DrawAtomTest, MixedSites)
{
    CParm& site = p.s.parms.sites[0];
    CMixedSite mixed;
    mixed.count = 2;
    mixed.elements[0] = 11, mixed.elements[1] = 19;
    mixed.charges[0] = mixed.charges[1] = 0;
    mixed.occupancies[0] = 0.5f, mixed.occupancies[1] = 0.5f;
    // The site refers to its record by the index that Add returns.
    site.mixedSiteIndex = int(p.s.parms.mixedSites.Add(mixed));
    CAtomType& type = p.s.atomTypes.types[site.typeIndex];
    type.componentCount = 2;
    type.componentElements[0] = 11, type.componentElements[1] = 19;
    type.componentCharges[0] = type.componentCharges[1] = 0;
    type.componentColours[0] = LONG(RGB(200, 0, 0));
    type.componentColours[1] = LONG(RGB(0, 0, 100));
    p.s.atoms.atoms[a].flags |= AtomMixedHead;
    CDisplayData& d = p.s.displayData;
    d.depthCueing = 1;
    d.depthCueingIntensity = 10;
    d.rotationCentre[2] = -1;  // the atom lies 1 Å in front: cued by +10
    d.mixedSiteStyle = 1;
    // The mixed colour stands for the site and is not depth-cued.
    EXPECT_EQ(Draw(a), (std::vector<std::string>{"Ellipse 180 130 220 170 pen 0/2/0 brush 0/320064"}));
    d.mixedSiteStyle = 2;
    const std::vector<std::string> sectors = Draw(a);
    // Stops the test before the indexing below if a sector is missing. The third call is not
    // compared further.
    ASSERT_EQ(sectors.size(), 3u);
    // The second component is drawn first, and here the sectors are cued: blue 100 becomes 110
    // (6e) and the zeros become 0a.
    EXPECT_EQ(sectors[0], "Pie 180 130 220 170 200 130 200 170 pen 0/0/0 brush 0/6e0a0a");
    EXPECT_EQ(sectors[1], "Pie 180 130 220 170 200 170 200 130 pen 0/0/0 brush 0/a0ad2");
    d.mixedSiteStyle = 0;
    // Style 0 gives an ordinary ball in one colour, cued from red 200 to 210.
    EXPECT_EQ(Draw(a), (std::vector<std::string>{"Ellipse 180 130 220 170 pen 0/2/0 brush 0/a0ad2"}));
}

// Steps one atom through the forms of an ellipsoid. Each step alters a setting and draws again,
// and settings that would disturb the next step are put back first.
TEST_F(DrawAtomTest, DisplacementEllipsoids)
{
    InstallStringTable({{IDS_PICTURE_ERROR, "Error"}});
    CParm& site = p.s.parms.sites[0];
    std::fill(site.ellipsoid, site.ellipsoid + 16, 0.0f);
    // Elements 0, 5 and 10 are the diagonal of a 4 x 4 matrix, so the principal axes lie along x,
    // y and z. Elements 12 to 14 hold the lengths along them, all different so that mixed-up axes
    // would show.
    site.ellipsoid[0] = site.ellipsoid[5] = site.ellipsoid[10] = 1;
    site.ellipsoid[12] = 0.3f, site.ellipsoid[13] = 0.4f, site.ellipsoid[14] = 0.5f;
    site.ellipsoidValid = 1;
    p.s.atoms.atoms[a].flags |= AtomHasEllipsoid;
    CDisplayData& d = p.s.displayData;
    d.ellipsoidsShown = 1;
    d.ellipsoidProbability = 50;
    d.ellipsoidFlags = 0;
    d.ellipsoidHatchNumber = 4;
    // Counts the calls of one kind with a given number of points. Each point contributes two
    // arguments, so 129 points mean 258.
    const auto count = [&](const char* call, size_t points) {
        size_t n = 0;
        for (const DCCall& c : dc.CallsNamed(call))
            n += c.args.size() == 2 * points;
        return n;
    };
    // The outline: a closed polygon of 129 points; the atom's box is the outline's.
    Draw(a);
    EXPECT_EQ(count("Polygon", 129), 1u);
    EXPECT_TRUE(dc.CallsNamed("Ellipse").empty());
    // Expected half width: the length 0.3 Å times the scale for 50 % probability times 40 pixels
    // per Å. The height follows from 0.4 / 0.3 = 4 / 3. One pixel of tolerance absorbs the
    // rounding.
    const int k = int(std::floor(EllipsoidProbabilityScale(50) * 40 * 0.3f));
    EXPECT_NEAR(p.s.atoms.atoms[a].screenHalfSize[0], k, 1);
    EXPECT_NEAR(p.s.atoms.atoms[a].screenHalfSize[1], k * 4 / 3, 1);
    // Octant style: front halves of the principal ellipses, the three semi-axes and the hatching.
    p.Design(0).style = 4;
    Draw(a);
    EXPECT_EQ(count("Polygon", 129), 1u);
    EXPECT_EQ(count("Polyline", 64), 3u);
    // Three semi-axes, and three hatched faces with the 4 lines set in ellipsoidHatchNumber: 15
    // lines.
    EXPECT_EQ(dc.CallsNamed("LineTo").size(), 3u + 3 * 4);
    // Style 3 adds the back halves with a thin dotted pen.
    p.Design(0).style = 3;
    Draw(a);
    const auto lines = dc.CallsNamed("Polyline");
    ASSERT_EQ(lines.size(), 6u);
    // The back halves follow the front ones, so the last of the six polylines has the dotted pen.
    EXPECT_EQ(lines[5].state.logPen.lopnStyle, UINT(PS_DOT));
    // Basic ellipses only: three closed ellipses of 33 points.
    d.ellipsoidFlags = 1;
    Draw(a);
    EXPECT_EQ(count("Polyline", 33), 3u);
    EXPECT_TRUE(dc.CallsNamed("Polygon").empty());
    d.ellipsoidFlags = 0;
    // A halo pass draws the outline alone with the halo pen.
    d.shadingEdge = 0.5f;
    Draw(a, 1);
    ASSERT_EQ(dc.CallsNamed("Polygon").size(), 1u);
    // 0.5 mm is 2 pixels, doubled for the halo as with a ball.
    EXPECT_EQ(dc.CallsNamed("Polygon")[0].state.logPen.lopnWidth.x, 4);
    EXPECT_TRUE(dc.CallsNamed("Polyline").empty());
    d.shadingEdge = 0;
    // The design's switch draws a sphere; a tensor without size draws the error mark.
    p.Design(0).noEllipsoid = 1;
    Draw(a);
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 1u);
    // Must be undone first, or the sphere would be drawn and the empty tensor never looked at.
    p.Design(0).noEllipsoid = 0;
    // One length of zero is enough, though the other two remain.
    site.ellipsoid[12] = 0;
    Draw(a);
    ASSERT_EQ(dc.CallsNamed("TextOut").size(), 1u);
    EXPECT_EQ(dc.CallsNamed("TextOut")[0].text, "Error");
    EXPECT_TRUE(dc.CallsNamed("Polygon").empty());
    InstallStringTable({});
}

// Goes through the complete Draw, including the background, and samples a few pixels whose colour
// is unambiguous.
TEST(PicturePainterAtomPixels, WhatTheUserSees)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    p.Place(0);
    p.Design(0).pen = 1;
    p.Design(0).edgeColour = -1;  // undefined: the contrast colour
    p.Design(0).edgeThickness = 0.5f;
    // The painter's fifth argument selects a white background, so both contrast colours get
    // tested.
    for (int white : {0, 1}) {
        CCairoDC dc(400, 300);
        CPicturePainter painter(&p.s, &dc, Target, Scale, white, PlainOptions());
        ASSERT_EQ(painter.Draw(), 1);
        const COLORREF background = white ? RGB(255, 255, 255) : RGB(0, 0, 0);
        EXPECT_EQ(dc.PixelAt(200, 150), PaintRed) << white;
        EXPECT_EQ(dc.PixelAt(5, 5), background) << white;
        // The outline at the left edge of the ball: black on white, white on black.
        EXPECT_EQ(dc.PixelAt(180, 150), white ? RGB(0, 0, 0) : RGB(255, 255, 255)) << white;
    }
    // A hatched ball shows the pattern colour on its lines and the fill colour in the gaps.
    p.Design(0).brush = 3;
    // A new device, so no pixel of the solid ball can be mistaken for the hatched one.
    CCairoDC dc(400, 300);
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.Draw();
    // Both samples share a column and lie in adjacent rows, so the change of colour comes from a
    // horizontal pattern line.
    EXPECT_EQ(dc.PixelAt(200, 152), PaintGreen);
    EXPECT_EQ(dc.PixelAt(200, 153), PaintRed);
}

}  // namespace
