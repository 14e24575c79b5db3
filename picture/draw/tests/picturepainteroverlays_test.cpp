// The overlays: grid lines and their labels, the coordinate system's axes and letters, and the
// two legends with their boxes, symbols and texts.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The step goes into both the cm and the Å field, so unit alone decides how it is read: 1 takes
// centimetres on paper, 0 takes Å. Origin 0 is the lower left corner, 1 the centre, and 2 the
// centre moved by the picture's shift.
PictureOptions GridOptions(int unit, int origin, float step)
{
    PictureOptions options = PlainOptions();
    options.gridShown = 1;
    options.gridUnit = unit;
    options.gridOrigin = origin;
    options.gridStepCm = options.gridStepAngstrom = step;
    return options;
}

// Writes each text as text@x,y in drawing order, so a test can compare contents and positions
// together.
std::vector<std::string> Texts(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    for (const DCCall& c : dc.CallsNamed("TextOut"))
        out.push_back(c.text + "@" + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]));
    return out;
}

TEST(Grid, FromTheLowerLeftCornerInCentimetres)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    CRecordingDC dc;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, GridOptions(1, 0, 2.5f));
    // At 40 units per cm the step of 2.5 cm is 100 units. Counting starts at the lower left of the
    // 400 x 300 target, and no line is drawn on the border itself, so x stops at 300 and y at 100.
    EXPECT_EQ(painter.DrawGrid(), 1);
    // Step 100 device units, labels counting by 2.
    EXPECT_EQ(DrawingCalls(dc), (std::vector<std::string>{
                                    "Line 100 0 100 300 pen 2/0/c0c0c0",
                                    "TextOut 100 300 '2'",
                                    "Line 200 0 200 300 pen 2/0/c0c0c0",
                                    "TextOut 200 300 '4'",
                                    "Line 300 0 300 300 pen 2/0/c0c0c0",
                                    "TextOut 300 300 '6'",
                                    "Line 0 200 400 200 pen 2/0/c0c0c0",
                                    "TextOut 0 200 '2'",
                                    "Line 0 100 400 100 pen 2/0/c0c0c0",
                                    "TextOut 0 100 '4'",
                                }));
    const DCCall label = dc.CallsNamed("TextOut")[0];
    // The height follows the device's resolution, 0.4 cm * 96 / 2.54 = 15.1, and not the painter's
    // scale, which would give 16.
    EXPECT_EQ(label.state.logFont.lfHeight, 15);  // 4 mm at 96 dpi
    EXPECT_STREQ(label.state.logFont.lfFaceName, "Arial");
    EXPECT_EQ(label.state.textAlign, TA_BASELINE);
    EXPECT_EQ(label.state.bkMode, TRANSPARENT);
    // DrawGrid switches to baseline alignment and a transparent background for its labels and has
    // to put both back.
    EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST(Grid, AroundTheCentreFollowingTheShiftAndFramedOnAPrinter)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    p.s.displayData.enlargement = 2.0f;
    p.s.displayData.shift[0] = 0.5f;
    // A negative second component moves the picture up on the device, hence 150 - 40 = 110 for the
    // origin.
    p.s.displayData.shift[1] = -1.0f;
    CRecordingDC dc;
    dc.m_bPrinting = TRUE;
    // 1.5 Å at enlargement 2: 120 device units; origin (200 + 20, 150 - 40).
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, GridOptions(0, 2, 1.5f));
    EXPECT_EQ(painter.DrawGrid(), 1);
    // Vertical lines come first, from the origin to the right and then to the left, then the
    // horizontal ones. The next positions, x = 460 and -20 and y = -10, fall outside the target,
    // so there is no horizontal line above the origin.
    EXPECT_EQ(Texts(dc), (std::vector<std::string>{"0@220,110", "1@340,110", "-1@100,110", "0@220,110", "-1@220,230"}));
    const auto frames = dc.CallsNamed("Rectangle");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].args, (std::vector<LONG>{0, 0, 399, 299}));
    // An empty brush keeps the frame from painting over the grid inside it.
    EXPECT_EQ(frames[0].state.logBrush.lbStyle, BS_NULL);
    EXPECT_EQ(frames[0].state.logPen.lopnColor, RGB(0, 0, 0));

    // Origin 1 stays at the centre.
    dc.ClearCalls();
    dc.m_bPrinting = FALSE;
    CPicturePainter centred(&p.s, &dc, Target, Scale, 0, GridOptions(0, 1, 1.5f));
    centred.DrawGrid();
    // The shift is still set, so a label at (200, 150) shows that this origin ignores it.
    EXPECT_EQ(Texts(dc).front(), "0@200,150");
    EXPECT_TRUE(dc.CallsNamed("Rectangle").empty());
}

TEST(Grid, AStepBelowSixDeviceUnitsDrawsNothing)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    p.s.displayData.enlargement = 0.5f;
    CRecordingDC dc;
    const float screen[2] = {37.8f, 37.8f};  // 96 dpi
    // The step comes to 0.1 * 0.5 * 37.8 = 1.9 device units, well under the limit of six.
    CPicturePainter painter(&p.s, &dc, Target, screen, 0, GridOptions(0, 0, 0.1f));
    EXPECT_EQ(painter.DrawGrid(), 0);
    // The painter gives up before touching the device context, so not even a pen selection is
    // recorded.
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(Overlays, TheGridIsLeftToARenderedPicture)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    // With the axes and the legend off, a LineTo call can come from the grid alone.
    p.s.displayData.coordSystemShown = 0;
    p.s.displayData.legendShown = 0;
    for (BYTE rendered : {0, 1}) {
        p.s.displayData.rendered = rendered;
        CRecordingDC dc;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, GridOptions(1, 0, 1.0f));
        painter.DrawOverlays(nullptr);
        EXPECT_EQ(dc.CallsNamed("LineTo").empty(), rendered == 1);
    }
}

class CoordSystemPicture : public testing::Test {
protected:
    CoordSystemPicture() : p({SiteAt(0, 0, 0)})
    {
        CCoordSystem& cs = p.s.coordSystem;
        cs.type = 1;  // Cartesian
        cs.alignment = 0;
        cs.position[0] = cs.position[1] = 0;
        // Axis length in cm, 40 device units; the second size is the height of the letters, 20
        // units.
        cs.size[0] = 1.0f;
        cs.size[1] = 0.5f;
        // In millimetres, giving a pen 2 units wide, whereas the legend below gives its thickness
        // in centimetres.
        cs.thickness = 0.5f;
        cs.colour = RGB(10, 20, 30);
        std::strcpy(cs.fontFace, "Arial");
    }
    PainterPicture p;
    CRecordingDC dc;
};

TEST_F(CoordSystemPicture, CartesianAxesSkipTheOnePointingAtTheViewer)
{
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.DrawCoordSystem(nullptr);
    // x to (240, 150), y to (200, 110); z has no length on the device.
    EXPECT_EQ(DrawingCalls(dc),
              (std::vector<std::string>{"Line 200 150 240 150 pen 0/2/1e140a", "TextOut 248 150 'x'",
                                        "Line 200 150 200 110 pen 0/2/1e140a", "TextOut 200 102 'y'"}));
    const auto letters = dc.CallsNamed("TextOut");
    // The letter of a sideways axis starts at its point, while that of an upright axis is centred
    // over it.
    EXPECT_EQ(letters[0].state.textAlign, TA_LEFT | TA_BASELINE);
    EXPECT_EQ(letters[1].state.textAlign, TA_CENTER | TA_BASELINE);
    EXPECT_EQ(letters[0].state.logFont.lfHeight, 20);
    EXPECT_EQ(letters[0].state.textColor, RGB(10, 20, 30));
    // The rectangle spans the axes only; the letters stick out of it.
    EXPECT_EQ(CRect(p.s.coordSystem.screenRect), CRect(200, 110, 240, 150));
}

TEST_F(CoordSystemPicture, CrystalAxesWithArrowHeadsAtTheirCornerAndOffset)
{
    CCoordSystem& cs = p.s.coordSystem;
    cs.type = 0x80;  // crystal axes with arrow heads
    // Corner 4 is the lower right one, (400, 300). The position is relative to it with y upward,
    // so -1 and 1 cm lead to (360, 260).
    cs.alignment = 4;
    cs.position[0] = -1.0f;
    cs.position[1] = 1.0f;
    float turn[16];
    // The quarter turn about x stands c upright in the screen and makes b point along the view, so
    // b is the axis left out and the letters are a and c.
    MatRotationAboutAxis(0, turn, 90.0f);  // c now lies in the screen
    std::copy_n(turn, 16, p.s.displayData.orientation);
    // The offset goes into the stored rectangle alone: the lines still start at (360, 260), while
    // the rectangle has its left at 360 + 5 and its bottom at 260 + 7.
    const POINT offset{5, 7};
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.DrawCoordSystem(&offset);
    // Placed at (400 - 40, 300 - 40).
    const auto lines = dc.CallsNamed("LineTo");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].state.position.x, 360);
    EXPECT_EQ(lines[0].state.position.y, 260);
    EXPECT_EQ(dc.CallsNamed("Polygon").size(), 2u);
    const auto letters = dc.CallsNamed("TextOut");
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].text, "a");
    EXPECT_EQ(letters[1].text, "c");
    const RECT& r = cs.screenRect;
    EXPECT_EQ(r.left, 365);
    EXPECT_EQ(r.bottom, 267);
}

TEST_F(CoordSystemPicture, AnAlignmentOutsideTheCornersPlacesNothing)
{
    p.s.coordSystem.alignment = 7;
    // A leftover rectangle that the painter must empty, so that an axis system which is not drawn
    // cannot be picked.
    p.s.coordSystem.screenRect = RECT{1, 2, 3, 4};
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.DrawCoordSystem(nullptr);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_TRUE(CRect(p.s.coordSystem.screenRect).IsRectEmpty());
}

class LegendPicture : public testing::Test {
protected:
    // The last arguments are atomic numbers, shown as C and O in the legend. No atom is placed
    // here, so a legend of all types and one of the used types can be told apart.
    LegendPicture() : p({SiteAt(0, 0, 0, 6), SiteAt(0.5f, 0, 0, 8)})
    {
        CLegend& legend = p.s.legend;
        legend.type = 0;
        legend.alignment = 1;
        // Measured from the upper left corner with y upward: 0.5 cm right and 0.5 cm down puts the
        // box at (20, 20).
        legend.position[0] = 0.5f;
        legend.position[1] = -0.5f;
        // The symbol radius in cm, 8 device units; the second size is the height of a row, 20
        // units.
        legend.size[0] = 0.2f;
        legend.size[1] = 0.5f;
        // Centimetres: 0.05 * 40 gives the frame a pen 2 units wide.
        legend.thickness = 0.05f;
        legend.colour = RGB(1, 2, 3);
        legend.fontAttributes = 0;
        std::strcpy(legend.fontFace, "Arial");
        p.Design(0).style = 1;
        p.Design(1).style = 1;
        p.Design(0).brush = 1;
        p.Design(1).brush = 1;
    }
    PainterPicture p;
    CRecordingDC dc;
};

TEST_F(LegendPicture, TypesWithSymbolsAndNamesInAPlacedBox)
{
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.DrawLegend(nullptr);
    // Names "C+0" and "O+0", 36 wide: box trunc(0.2 * 2.2 * 40 + 36) x trunc(1.0 * 40) at
    // (20, 20), the placement's own result.
    RECT placed;
    // The box size works out as 17.6 + 36 = 53.6, cut to 53, by two rows of 20. Asking the legend
    // for its placement checks that painter and legend agree, and the fixed numbers then check
    // both.
    p.s.legend.GetPlacementRect(&placed, SIZE{53, 40}, Target, Scale);
    EXPECT_EQ(CRect(p.s.legend.screenRect), CRect(placed));
    EXPECT_EQ(CRect(placed), CRect(20, 20, 73, 60));
    // DrawingCalls does not list the Rectangle, so the frame is checked by itself.
    const auto frame = dc.CallsNamed("Rectangle");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(DescribeCall(frame[0]), "Rectangle 20 20 73 60 pen 0/2/30201");
    EXPECT_EQ(frame[0].state.logBrush.lbColor, RGB(0, 0, 0));
    // Symbols at x trunc(8.8 + 20), y 30 then 30 + floor(0.5 * 40 + 0.5); texts 9 higher.
    EXPECT_EQ(DrawingCalls(dc), (std::vector<std::string>{
                                    "Ellipse 20 22 36 38 pen 5/0/0 brush 0/c8",
                                    "TextOut 37 21 'C+0'",
                                    "Ellipse 20 42 36 58 pen 5/0/0 brush 0/c80000",
                                    "TextOut 37 41 'O+0'",
                                }));
    EXPECT_EQ(dc.CallsNamed("TextOut")[0].state.textColor, RGB(1, 2, 3));
}

TEST_F(LegendPicture, UsedTypesSizedLikeTheirAtomsAndTheOffset)
{
    // Only the oxygen site gets an atom, and this legend type lists just the types in use, so
    // carbon is missing.
    p.Place(1);
    p.s.legend.type = 0x03;
    const POINT offset{-3, 4};
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.DrawLegend(&offset);
    const auto symbols = dc.CallsNamed("Ellipse");
    ASSERT_EQ(symbols.size(), 1u);
    // Ball radius 0.5 at enlargement 1: half size 20, as the atom is drawn.
    EXPECT_EQ(symbols[0].args[2] - symbols[0].args[0], 40);
    EXPECT_EQ(dc.CallsNamed("TextOut")[0].text, "O+0");
    const RECT& r = p.s.legend.screenRect;
    // The offset moves the stored rectangle from (20, 20) to (20 - 3, 20 + 4).
    EXPECT_EQ(r.left, 17);
    EXPECT_EQ(r.top, 24);
}

TEST_F(LegendPicture, TheColourLegendTakesTheStructuresEntries)
{
    p.Place(0);
    p.Place(1);
    p.s.displayData.colourCriterion = 2;  // occupancy
    int slots[48];
    LONG colours[48];
    CString texts[48];
    // The structure supplies the expected entries, so the test compares the painted legend with
    // them without fixing how occupancies are divided into colours.
    const int count = p.s.GetColorDifferentiationLegend(slots, colours, texts);
    // An empty legend would let the loop below pass without checking anything.
    ASSERT_GT(count, 0);
    p.s.displayData.legendShown = 1;
    // Without the axes, the texts recorded are those of the legend, one per entry and in the same
    // order as the symbols.
    p.s.displayData.coordSystemShown = 0;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    painter.DrawOverlays(nullptr);
    const auto symbols = dc.CallsNamed("Ellipse");
    ASSERT_EQ(symbols.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(symbols[size_t(i)].state.logBrush.lbColor, COLORREF(colours[i]));
        // The outline takes the colour that contrasts with the painter's black background.
        EXPECT_EQ(symbols[size_t(i)].state.logPen.lopnColor, RGB(255, 255, 255));
        // Symbols keep the legend's own size, 2 * 0.2 * 40 = 16, and do not follow the atoms'
        // radii.
        EXPECT_EQ(symbols[size_t(i)].args[2] - symbols[size_t(i)].args[0], 16);
        EXPECT_EQ(dc.CallsNamed("TextOut")[size_t(i)].text, std::string(texts[i]));
    }
}

}  // namespace
