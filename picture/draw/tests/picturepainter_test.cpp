// The painter's set-up: construction, projection, colours and radii, fitting to a window and the
// order of a drawing.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include "model/displaygeometry.h"
#include "model/base/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Drives the painter on small built pictures with a recording device, from its set-up to whole
// drawings. Each test alters the structure's display data or atoms, builds a painter on that
// structure, and then reads the painter's fields, the results of single methods, or the calls
// recorded by the device. Painter and test share one structure: fitting writes enlargement and
// shift back to it, and drawing writes the atoms' screen boxes. Expected pixels follow from 40
// pixels per centimetre and a device centre at (200, 150).
TEST(PicturePainterSetUp, ConstructionTakesCentreScaleAndBackground)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    p.s.displayData.backgroundColour = RGB(1, 2, 3);
    p.s.displayData.enlargement = 0.75f;
    CRecordingDC dc;
    const float scale[2] = {30.0f, 50.0f};
    PictureOptions options = PlainOptions();
    options.hideBonds = 1;
    options.gridStepCm = 2.5f;
    // The centre is half the sum of opposite edges, not half the extent: (-3 + 8) / 2 and (-5 +
    // 10) / 2 both give 2, while half the width would be 5. The two unequal scales average to 40.
    CPicturePainter painter(&p.s, &dc, RECT{-3, -5, 8, 10}, scale, 0, options);
    EXPECT_EQ(painter.centre[0], 2);  // 5 / 2 toward zero
    EXPECT_EQ(painter.centre[1], 2);
    EXPECT_FLOAT_EQ(painter.meanScale, 40.0f);
    EXPECT_FLOAT_EQ(painter.pointScale, 0.75f);
    EXPECT_EQ(painter.backgroundColour, RGB(1, 2, 3));
    EXPECT_EQ(painter.hideBonds, 1);
    EXPECT_FLOAT_EQ(painter.gridStepCm, 2.5f);
    EXPECT_EQ(painter.painting, 1);
    EXPECT_EQ(painter.cancelled, 0);

    // The fifth argument set to 1 overrides the structure's background with white. Without a
    // structure there is no enlargement to take, so pointScale holds -999 as a marker and the
    // background is black.
    CPicturePainter white(&p.s, &dc, Target, Scale, 1, PlainOptions());
    EXPECT_EQ(white.backgroundColour, RGB(255, 255, 255));
    CPicturePainter none(nullptr, &dc, Target, Scale, 0, PlainOptions());
    EXPECT_FLOAT_EQ(none.pointScale, -999.0f);
    EXPECT_EQ(none.backgroundColour, RGB(0, 0, 0));
}

// For a point that is refused (projected 0), x, y and scale hold the values preset before the
// call, since ProjectPoint must then leave its output alone.
struct ProjectionCase {
    int central;
    float point[3];
    int projected;
    LONG x, y;
    float scale;
};

// Checks that the enlarged offset from the rotation centre is truncated while the shift is rounded
// by floor(v + 0.5), each on its own. Adding them first and rounding once would move some points
// by a pixel. Window y runs downward, so a point below the centre gets a larger y, but the shift
// is added without a change of sign.
TEST(PicturePainterSetUp, ProjectsWithTheFiveCentimetreRuleAndRoundedShifts)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    CDisplayData& d = p.s.displayData;
    d.enlargement = 0.5f;
    d.cameraDistance = 30.0f;
    d.shift[0] = 0.3f;
    d.shift[1] = -0.2f;
    // Off the origin on every axis, so that a projection which forgets to subtract the rotation
    // centre fails in x, y and depth.
    d.rotationCentre[0] = 1, d.rotationCentre[1] = 2, d.rotationCentre[2] = 3;
    const ProjectionCase cases[] = {
        // trunc(0.5 * 2 * 40) + floor(12.5) + 200; trunc(0.5 * 1 * 40) + floor(-7.5) + 150
        {0, {3, 1, 3}, 1, 252, 162, 0.5f},
        {0, {0.99f, 2.01f, 100}, 1, 212, 142, 0.5f},  // trunc toward zero on both sides
        {1, {3, 1, 3}, 1, 252, 162, 0.5f},
        // h = 30 - 0.5 * 50 = 5: still projected, e = 0.5 * 30 / 5
        {1, {3, 1, 53}, 1, 240 + 12 + 200, 120 - 8 + 150, 3.0f},
        {1, {3, 1, 53.1f}, 0, -1, -1, 3.0f},
        {1, {3, 1, 200}, 0, -1, -1, 3.0f},  // behind the eye
    };
    CRecordingDC dc;
    for (const ProjectionCase& c : cases) {
        // In the central projection the height below the eye is h = cameraDistance - enlargement *
        // (z - centre z), and the scale is enlargement * cameraDistance / h. At z = 53.1, h is 30
        // - 0.5 * 50.1 = 4.95, just under the 5 cm limit, so the point is refused.
        d.centralProjection = BYTE(c.central);
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        // Presets that show whether the call wrote anything: a refused point must leave both
        // pointScale at 3 and the output at (-1, -1).
        painter.pointScale = 3.0f;
        POINT out{-1, -1};
        EXPECT_EQ(painter.ProjectPoint(c.point, out), c.projected) << c.point[2];
        EXPECT_EQ(out.x, c.x) << c.point[2];
        EXPECT_EQ(out.y, c.y) << c.point[2];
        EXPECT_FLOAT_EQ(painter.pointScale, c.scale) << c.point[2];
    }
}

// Depth cueing adds trunc((z - centre z) * intensity) to each colour channel and clamps it to
// 0..255. The value 0xFFFFFFFF stands for the automatic colour, which contrasts with the
// background choice and is resolved without cueing.
TEST(PicturePainterSetUp, DepthCuedAndAutomaticColours)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    CDisplayData& d = p.s.displayData;
    d.rotationCentre[2] = 1.0f;
    CRecordingDC dc;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    const COLORREF c = RGB(100, 150, 250);
    EXPECT_EQ(painter.DepthCuedColor(5, c), c);  // cueing off
    EXPECT_EQ(painter.DepthCuedColor(5, 0xFFFFFFFF), RGB(255, 255, 255));
    // Set after the painter was built: it reads the cueing settings from the structure at each
    // call, so no new painter is needed.
    d.depthCueing = 1;
    d.depthCueingIntensity = 0;
    EXPECT_EQ(painter.DepthCuedColor(5, c), c);
    d.depthCueingIntensity = 2.5f;
    // The depth is taken from the rotation centre at z = 1: (3.5 - 1) * 2.5 = 6.25 adds 6 to each
    // channel, and blue, 250 + 6 = 256, stops at 255.
    EXPECT_EQ(painter.DepthCuedColor(3.5f, c), RGB(106, 156, 255));  // + trunc(6.25), clamped
    EXPECT_EQ(painter.DepthCuedColor(-1.5f, c), RGB(94, 144, 244));  // + trunc(-6.25)
    EXPECT_EQ(painter.DepthCuedColor(-200, c), RGB(0, 0, 0));
    EXPECT_EQ(painter.DepthCuedColor(200, c), RGB(255, 255, 255));
    EXPECT_EQ(painter.DepthCuedColor(200, 0xFFFFFFFF), RGB(255, 255, 255));
    EXPECT_EQ(painter.ResolveColor(c), c);
    EXPECT_EQ(painter.ResolveColor(0xFFFFFFFF), RGB(255, 255, 255));
    CPicturePainter white(&p.s, &dc, Target, Scale, 1, PlainOptions());
    EXPECT_EQ(white.ResolveColor(0xFFFFFFFF), RGB(0, 0, 0));
    // Black here proves that the automatic colour skips cueing: a cued black at this depth would
    // gain 497 per channel and come out white.
    EXPECT_EQ(white.DepthCuedColor(200, 0xFFFFFFFF), RGB(0, 0, 0));
}

// One sphere cut by a plane at distance cut from its centre. A nonzero ligand marks the atom as a
// polyhedron's vertex, and expected is the radius of the circle that the plane leaves.
struct CutCase {
    int model;
    int ligand;
    int hidePolyhedra;
    float cut;
    float expected;
};

// The circle's radius is sqrt(r * r - cut * cut), for instance sqrt(1 - 0.36) = 0.8, and 0 once
// the plane touches or misses the sphere, so no root of a negative number is taken. In ball and
// stick r is 0.5 * 2 = 1, halved to 0.5 for a ligand; the space-filling radius of 1 takes neither
// factor.
TEST(PicturePainterSetUp, CutRadiusOfSpheres)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    p.Design(0).ballRadius = 0.5f;
    p.Design(0).spaceFillingRadius = 1.0f;
    p.s.displayData.radiusFactor = 2.0f;
    p.s.displayData.ligandFactor = 0.5f;
    const int a = p.Place(0);
    const float direction[3] = {1, 0, 0};
    const CutCase cases[] = {
        {2, 0, 0, 0, 1.0f},    {2, 0, 0, 0.01f, 1.0f},  // no cut at 0.01 Å or less
        {2, 0, 0, 0.6f, 0.8f}, {2, 0, 0, 1.0f, 0.0f},  {2, 0, 0, 1.5f, 0.0f},
        {2, 1, 0, 0, 0.5f},    {2, 1, 1, 0, 1.0f},  // the ligand factor only with polyhedra
        {3, 1, 0, 0, 1.0f},    {1, 0, 0, 0.6f, 0.8f},  // outside ball and stick: space filling
    };
    CRecordingDC dc;
    for (const CutCase& c : cases) {
        p.s.displayData.model = SHORT(c.model);
        p.s.atoms.atoms[a].flags = WORD(c.ligand ? AtomFaceVertex : 0);
        PictureOptions options = PlainOptions();
        options.hidePolyhedra = c.hidePolyhedra;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        // The tolerance is tight enough to tell an ignored cut from an applied one: a cut of 0.01
        // on radius 1 would give 0.99995, which is 5e-5 off.
        EXPECT_NEAR(painter.GetCutRadius(c.cut, p.s.atoms.atoms[a], direction), c.expected, 1e-5f)
            << c.model << " " << c.ligand << " " << c.cut;
    }
}

// Without a cut the result is the ellipsoid's half-axis along the given direction; with one, it is
// that half-axis shrunk by the cut's share of the extent across it.
TEST(PicturePainterSetUp, CutRadiusOfEllipsoids)
{
    PainterPicture p({SiteAt(0, 0, 0)});
    CParm& site = p.s.parms.sites[0];
    std::fill(site.ellipsoid, site.ellipsoid + 16, 0.0f);
    // Unit axes along x, y and z, with the displacements 0.1, 0.2 and 0.3 in elements 12 to 14.
    // Three different lengths make a mix-up of axes visible.
    site.ellipsoid[0] = site.ellipsoid[5] = site.ellipsoid[10] = 1;
    site.ellipsoid[12] = 0.1f, site.ellipsoid[13] = 0.2f, site.ellipsoid[14] = 0.3f;
    site.ellipsoidValid = 1;
    const int a = p.Place(0);
    // The ellipsoid needs this flag on the atom as well as the valid one on the site and the
    // display switch below.
    p.s.atoms.atoms[a].flags |= AtomHasEllipsoid;
    p.s.displayData.ellipsoidsShown = 1;
    p.s.displayData.ellipsoidProbability = 50;
    const float k = EllipsoidProbabilityScale(50);
    CRecordingDC dc;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    const CAtom& atom = p.s.atoms.atoms[a];
    const float x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    EXPECT_NEAR(painter.GetCutRadius(0, atom, x), 0.1f * k, 1e-5f);
    EXPECT_NEAR(painter.GetCutRadius(0, atom, z), 0.3f * k, 1e-5f);
    // A cut along z is measured across it, along (1, 1, 0) / sqrt 2.
    const float across = 1 / std::sqrt(1 / (0.01f * k * k * 2) + 1 / (0.04f * k * k * 2));
    const float m = 0.05f;
    // The half-axis along z, 0.3 k, is scaled by sqrt(1 - (m / across)^2), as on an ellipse whose
    // other half-axis is across.
    EXPECT_NEAR(painter.GetCutRadius(m, atom, z), std::sqrt(across * across - m * m) * 0.3f * k / across, 1e-5f);
    // The design's switch draws a sphere; without displacements the radius is 0.
    p.Design(0).noEllipsoid = 1;
    EXPECT_NEAR(painter.GetCutRadius(0, atom, z), 0.5f, 1e-6f);
    p.Design(0).noEllipsoid = 0;
    site.ellipsoid[12] = 0;
    // One zero displacement is enough for 0, even along z, where the displacement is still 0.3.
    EXPECT_EQ(painter.GetCutRadius(0, atom, z), 0.0f);
}

// Two sites of a 10 Å cell, at (0, 0, 0) and (5, 2.5, 0) Å. The margins are centimetres per side:
// 20 pixels left and right, 10 above and below.
class FitTest : public testing::Test {
protected:
    FitTest() : p({SiteAt(0, 0, 0, 11), SiteAt(0.5f, 0.25f, 0, 17)}) {}
    PainterPicture p;
    CRecordingDC dc;
    const float margins[2] = {0.5f, 0.25f};
};

TEST_F(FitTest, TooFewAtomsChangeNothingButTheClamp)
{
    p.Place(0);
    p.s.displayData.enlargement = 9.0f;
    p.s.displayData.shift[0] = 1.0f;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    // The count is checked before the enlargement is limited, so 9 stays although a fit would
    // start from 5. The markers already in the atom list do not count, or one placed atom would
    // do.
    EXPECT_EQ(painter.FitToWindow(Target, margins), -2);
    EXPECT_EQ(p.s.displayData.enlargement, 9.0f);
    EXPECT_EQ(p.s.displayData.shift[0], 1.0f);

    // A cell corner counts while the cell edges show.
    CAtom corner = p.s.atoms.atoms[1];
    corner.kind = AtomKindCellPoint;
    // The translation gives the copied marker a code of its own, matching its position at (10,
    // 10).
    corner.code.translation[0] = 1, corner.code.translation[1] = 1;
    corner.position[0] = corner.position[1] = 10;
    int index = -1;
    p.s.atoms.AddAtom(corner, &index);
    p.s.UpdateAfterChange(0);
    // The placed atom and the corner now make two, the least a fit needs; hiding the cell edges
    // takes the corner away again.
    EXPECT_EQ(painter.FitToWindow(Target, margins), 1);
    PictureOptions hidden = PlainOptions();
    hidden.hideCellEdges = 1;
    CPicturePainter withoutEdges(&p.s, &dc, Target, Scale, 0, hidden);
    EXPECT_EQ(withoutEdges.FitToWindow(Target, margins), -2);
}

TEST_F(FitTest, ThePictureFillsTheRectangleLessTheMargins)
{
    const int a = p.Place(0), b = p.Place(1);
    p.s.displayData.enlargement = 9.0f;  // clamped to 5 before the first measure
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    EXPECT_EQ(painter.FitToWindow(Target, margins), 1);
    // The box of the two balls (0.5 Å each) spans 6 x 3.5 Å; the fit area is 360 x 280 pixels.
    const float e = p.s.displayData.enlargement;
    // The width decides: 360 / (6 * 40) = 1.5 is less than 280 / (3.5 * 40) = 2, so the
    // enlargement is about 1.5 and the height, 210 pixels, leaves room to be centred.
    EXPECT_NEAR(e * 40 * 6, 360, 2);
    POINT pa, pb;
    ASSERT_TRUE(painter.ProjectPoint(p.s.atoms.atoms[a].viewPosition, pa));
    ASSERT_TRUE(painter.ProjectPoint(p.s.atoms.atoms[b].viewPosition, pb));
    const int r = int(std::floor(40 * e * 0.5f + 0.5f));
    EXPECT_NEAR(pa.x - r, 20, 2);
    EXPECT_NEAR(pb.x + r, 380, 2);
    // Centred vertically.
    EXPECT_NEAR((pa.y + r + pb.y - r) / 2.0, 150, 2);
}

// Atoms well inside change nothing of the fit, however many there are: with many atoms the fit
// looks only at those near the picture's edges, and must find the same outermost ones.
TEST_F(FitTest, InnerAtomsLeaveTheFitAlone)
{
    // Writes the view position directly, which is what the fit measures; the atom's cell position
    // no longer matches it.
    const auto put = [&](int index, float x, float y, float z) {
        float* v = p.s.atoms.atoms[index].viewPosition;
        v[0] = x, v[1] = y, v[2] = z;
    };
    // Placing an atom brings every view position up to date: all are placed first.
    std::vector<int> outer, inner;
    for (int i = 0; i < 24; ++i)
        outer.push_back(p.Place(i % 2, i + 1));
    // Cells 2 and 3 along z keep these atoms' codes apart from the outer ones, which lie in cell
    // 0.
    for (int i = 0; i < 200; ++i)
        inner.push_back(p.Place(i % 2, i % 100 - 50, i / 100 + 2));
    // Outer atoms at uneven angles and distances, wider than high, the inner ones near the middle.
    for (size_t i = 0; i < outer.size(); ++i) {
        const float angle = 0.2618f * float(i) + 0.05f * std::sin(float(i));
        put(outer[i], (9.0f + 0.4f * std::sin(3.0f * float(i))) * std::cos(angle),
            (5.0f + 0.3f * std::cos(5.0f * float(i))) * std::sin(angle), 0.5f * float(i));
    }
    for (size_t i = 0; i < inner.size(); ++i)
        put(inner[i], 0.021f * float(i) - 2.0f, 0.013f * float(i % 97) - 1.0f, 0.0f);
    // Hidden atoms are left out of the fit, so the same structure serves both runs. Enlargement
    // and shift are reset because the fit starts from their current values, and a different start
    // could end in slightly different numbers.
    const auto fit = [&](bool withInner) {
        for (const int i : inner) {
            WORD& flags = p.s.atoms.atoms[i].flags;
            flags = withInner ? WORD(flags & ~AtomHidden) : WORD(flags | AtomHidden);
        }
        p.s.displayData.enlargement = 0.3f;
        p.s.displayData.shift[0] = p.s.displayData.shift[1] = 0;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        EXPECT_EQ(painter.FitToWindow(Target, margins), 1);
        return std::array<float, 3>{p.s.displayData.enlargement, p.s.displayData.shift[0], p.s.displayData.shift[1]};
    };
    const std::array<float, 3> outerOnly = fit(false);
    // Compared exactly, not within a tolerance: the same outermost atoms from the same start must
    // lead through the same arithmetic.
    EXPECT_EQ(fit(true), outerOnly);
    // Guards against two runs that agree only because neither changed the starting enlargement.
    EXPECT_NE(outerOnly[0], 0.3f);
}

// The two failures differ: -3 when the margins use up the rectangle, -2 when the atoms' box has no
// extent. In the second case the enlargement has already been raised to its lower limit of 0.001,
// but the shift is untouched.
TEST_F(FitTest, DegenerateBoxesAndTinyRectangles)
{
    p.Place(0);
    const int b = p.Place(1);
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    const float wide[2] = {5.0f, 0.0f};  // nothing left of 400 pixels less 2 x 200
    EXPECT_EQ(painter.FitToWindow(Target, wide), -3);
    // Wires count 0.01 Å: two atoms on one row have no height.
    p.s.atoms.atoms[b].viewPosition[1] = 0;
    p.s.displayData.model = 1;
    p.s.displayData.enlargement = 0.0001f;
    EXPECT_EQ(painter.FitToWindow(Target, margins), -2);
    EXPECT_EQ(p.s.displayData.enlargement, 0.001f);
    EXPECT_EQ(p.s.displayData.shift[0], 0.0f);
}

TEST_F(FitTest, AnAtomWithinFiveCentimetresOfTheEyeIsNotCounted)
{
    p.Place(0);
    p.Place(1);
    p.s.displayData.centralProjection = 1;
    p.s.displayData.cameraDistance = 6;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(painter.FitToWindow(Target, margins), 1);
    // The reference value, fitted before the near atom exists.
    const float fitted = p.s.displayData.enlargement;
    // 10 Å in front of the centre lies within 5 cm of the eye at every enlargement above 0.1.
    const int near = p.Place(0, 0, 0, 1);
    p.s.displayData.enlargement = 1.0f;
    EXPECT_EQ(painter.FitToWindow(Target, margins), 1);
    EXPECT_FLOAT_EQ(p.s.displayData.enlargement, fitted);
    POINT out;
    EXPECT_FALSE(painter.ProjectPoint(p.s.atoms.atoms[near].viewPosition, out));
    p.s.displayData.model = 2;
    painter.Draw();
    // Two balls for three atoms: the drawing skips the atom that cannot be projected, just as the
    // fit does.
    EXPECT_EQ(dc.CallsNamed("Ellipse").size(), 2u);
}

// Two bonded atoms at (0, 0, 0) and (2, 0, 1) Å. The second is nearer to the viewer, as larger z
// is nearer, so the order of drawing can be told from the calls.
class DrawOrderTest : public testing::Test {
protected:
    DrawOrderTest() : p({SiteAt(0, 0, 0, 11), SiteAt(0.2f, 0, 0.1f, 17)})
    {
        a = p.Place(0);
        b = p.Place(1);
        p.Bond(a, b);
    }
    PainterPicture p;
    CRecordingDC dc;
    int a = 0, b = 0;
};

TEST_F(DrawOrderTest, BackgroundUnlessAMetafileAndModelsThatDrawNothing)
{
    p.s.displayData.backgroundColour = RGB(10, 20, 30);
    {
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        EXPECT_EQ(painter.Draw(), 1);
        const std::vector<std::string> calls = DrawingCalls(dc);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "FillSolidRect 0 0 400 300 " + std::to_string(RGB(10, 20, 30)));
        // FillSolidRect changes the device's background colour, so Draw must put it back. The
        // check runs while the painter still exists, so the restoring cannot be left to its
        // destructor.
        EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));  // restored
    }
    dc.ClearCalls();
    dc.SetTechnology(DT_METAFILE);
    {
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        EXPECT_EQ(painter.Draw(), 1);
        EXPECT_TRUE(dc.CallsNamed("FillSolidRect").empty());
    }
    dc.SetTechnology(DT_RASDISPLAY);
    for (SHORT model : {0, 4}) {
        dc.ClearCalls();
        p.s.displayData.model = model;
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        // 0 means that nothing of the structure was drawn, though the background is already filled
        // by then.
        EXPECT_EQ(painter.Draw(), 0);
        EXPECT_EQ(DrawingCalls(dc).size(), 1u) << model;  // the background alone
    }
}

TEST_F(DrawOrderTest, AtomsBackToFrontWithTheirScreenBoxes)
{
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(painter.Draw(), 1);
    EXPECT_FLOAT_EQ(painter.depthMin, 0.0f);
    EXPECT_FLOAT_EQ(painter.depthMax, 10.0f);  // the marker at the end of c
    const auto ellipses = dc.CallsNamed("Ellipse");
    ASSERT_EQ(ellipses.size(), 2u);
    // a at (200, 150) lies behind b at (280, 150), and is drawn first; radius 0.5 Å is 20 px.
    EXPECT_EQ(ellipses[0].args, (std::vector<LONG>{180, 130, 220, 170}));
    EXPECT_EQ(ellipses[1].args, (std::vector<LONG>{260, 130, 300, 170}));
    const CAtom& atom = p.s.atoms.atoms[b];
    // Draw leaves each atom's window position and half size in the structure: 200 + 2 * 40 = 280,
    // and 0.5 * 40 = 20.
    EXPECT_EQ(atom.screenCentre[0], 280);
    EXPECT_EQ(atom.screenHalfSize[0], 20);
    // The invisible markers get boxes of half size 4.
    EXPECT_EQ(p.s.atoms.atoms[0].screenHalfSize[0], 4);
}

// Each image needs its own shift and orientation in the shared display data. Draw must therefore
// restore both, and bring the view positions back to the original orientation, or the next drawing
// would start from the second eye's view.
TEST_F(DrawOrderTest, StereoDrawsTwoImagesAndRestoresTheSettings)
{
    CDisplayData& d = p.s.displayData;
    d.stereo = 1;
    d.stereoDistance = 4;
    d.stereoAngle = 6;
    d.shift[0] = 0.5f;
    const float keptView = p.s.atoms.atoms[b].viewPosition[0];
    float orientation[16];
    std::copy_n(d.orientation, 16, orientation);
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(painter.Draw(), 1);
    const auto ellipses = dc.CallsNamed("Ellipse");
    ASSERT_EQ(ellipses.size(), 4u);
    // Atom a sits on the rotation centre: only the shift of -2 cm, then +2 cm, moves it.
    EXPECT_EQ(ellipses[0].args[0], 180 + 20 - 80);
    EXPECT_EQ(ellipses[2].args[0], 180 + 20 + 80);
    EXPECT_EQ(d.shift[0], 0.5f);
    EXPECT_TRUE(std::equal(orientation, orientation + 16, d.orientation));
    EXPECT_FLOAT_EQ(p.s.atoms.atoms[b].viewPosition[0], keptView);
    float identity[16];
    MatSetIdentity(identity);
    EXPECT_TRUE(std::equal(identity, identity + 16, painter.stereoMatrix));
}

TEST_F(DrawOrderTest, AUserBreakEndsTheDrawingAndSkipsTheSecondStereoImage)
{
    p.s.displayData.stereo = 1;
    // Handed to no one: it takes effect by existing while the picture is drawn.
    ScriptedProgress progress;
    progress.breakAfter = 2;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    // A break makes Draw return 0 and sets cancelled. A full stereo drawing would record four
    // ellipses, so at most one shows that the second image was never begun.
    EXPECT_EQ(painter.Draw(), 0);
    EXPECT_EQ(painter.cancelled, 1);
    // Six entries; the break after the second one leaves the first image unfinished.
    EXPECT_LE(dc.CallsNamed("Ellipse").size(), 1u);
    EXPECT_EQ(progress.steps, 3);
}

}  // namespace
