// The whole road: rock salt read back from its record stream, filled, connected, fitted and drawn
// on the Cairo device at 400 x 300 pixels.
#include "picture/draw/picturepainter.h"
#include "picture/draw/tests/rocksalt.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/formattedtext.h"
#include "model/base/tests/recordbytes.h"
#include "model/displaygeometry.h"
#include "model/structure.h"

#include "platform/gdi/cairodc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace recordbytes;

class RockSaltPicture : public testing::Test {
protected:
    void SetUp() override
    {
        CStructure written;
        CArray<CParm> sites;
        RockSaltSites(sites);
        ASSERT_TRUE(written.DefineStructure("F m -3 m", RockSaltCell, sites));
        const Bytes stream = Store([&](CArchive& ar) { written.StoreToArchive(ar); });
        Load(stream, [&](CArchive& ar) { s.LoadFromArchive(ar); });
        ASSERT_EQ(s.UpdateFromParameters(), 1);
        theConf.Build.AutoCell = 0;
        const float filled[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
        ASSERT_EQ(s.FillStructure(1, filled, 1), 27);
        ASSERT_EQ(s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr), 54);

        ASSERT_GT(DesignRockSalt(s, 0.5f, 1), 0);

        CDisplayData& d = s.displayData;
        PlainBallAndStick(d);
        d.backgroundColour = RGB(0, 0, 0);
        const float turn[3] = {15.0f, 25.0f, 0.0f};
        s.RotateStructure(3, turn);
        s.UpdateAfterChange(2);
        GetPixelsPerCm(dc, scale[0], scale[1]);
        options = PictureOptions{};
        options.gridStepAngstrom = options.gridStepCm = 1;
    }
    void TearDown() override { theConf.SetDefaults(); }

    // The atom of that site nearest the viewer.
    int FrontAtom(int parm) const
    {
        int front = -1;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const CAtom& atom = s.atoms.atoms[i];
            if (atom.code.parmIndex == parm &&
                (front < 0 || atom.viewPosition[2] > s.atoms.atoms[front].viewPosition[2]))
                front = int(i);
        }
        return front;
    }
    // The bond whose middle lies nearest the viewer.
    int FrontBond() const
    {
        int front = -1;
        float frontDepth = -1e9f;
        for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b) {
            const CBond& bond = s.bonds.bonds[b];
            const float depth = s.atoms.atoms[bond.atom1].viewPosition[2] + s.atoms.atoms[bond.atom2].viewPosition[2];
            if (depth > frontDepth)
                frontDepth = depth, front = int(b);
        }
        return front;
    }
    COLORREF DesignColour(int atom) const
    {
        return COLORREF(s.atomDesigns.atomDesigns[s.atoms.atoms[atom].designIndex].interiorColour);
    }
    void Draw(CCairoDC& out)
    {
        const RECT target{0, 0, out.Width(), out.Height()};
        CPicturePainter painter(&s, &out, target, scale, 0, options);
        const float margins[2] = {1.0f, 1.0f};
        ASSERT_EQ(painter.FitToWindow(target, margins), 1);
        ASSERT_EQ(painter.Draw(), 1);
    }

    CStructure s;
    CCairoDC dc{400, 300};
    float scale[2] = {};
    PictureOptions options{};
};

TEST_F(RockSaltPicture, FrontAtomsBondsCornersAndHalos)
{
    const int na = FrontAtom(0), cl = FrontAtom(1);
    ASSERT_GE(na, 0);
    ASSERT_GE(cl, 0);
    const COLORREF naColour = DesignColour(na), clColour = DesignColour(cl);
    ASSERT_NE(naColour, clColour);
    const CBondDesign& bondDesign = s.bondDesigns.bondDesigns[s.bonds.bonds[FirstRealBond].designIndex];
    const COLORREF bondColour = COLORREF(bondDesign.interiorColour);

    Draw(dc);
    const CAtom& front = s.atoms.atoms[na];
    EXPECT_EQ(dc.PixelAt(front.screenCentre[0], front.screenCentre[1]), naColour);
    EXPECT_EQ(dc.PixelAt(s.atoms.atoms[cl].screenCentre[0], s.atoms.atoms[cl].screenCentre[1]), clColour);
    for (const POINT corner : {POINT{0, 0}, POINT{399, 0}, POINT{0, 299}, POINT{399, 299}})
        EXPECT_EQ(dc.PixelAt(corner.x, corner.y), RGB(0, 0, 0));
    const CBond& bond = s.bonds.bonds[FrontBond()];
    const POINT middle{(bond.screenLine[0] + bond.screenLine[2]) / 2, (bond.screenLine[1] + bond.screenLine[3]) / 2};
    EXPECT_EQ(dc.PixelAt(middle.x, middle.y), bondColour);

    // With halos, a ring around the front atom cuts the bonds behind it: pixels that showed a
    // bond there now show the background.
    s.displayData.shadingEdge = 1.0f;
    CCairoDC halo(400, 300);
    Draw(halo);
    EXPECT_EQ(halo.PixelAt(front.screenCentre[0], front.screenCentre[1]), naColour);
    const int r = front.screenHalfSize[0] + 1;
    int cut = 0;
    for (int step = 0; step < 360; ++step) {
        const double t = step * 3.14159265358979 / 180;
        const int x = front.screenCentre[0] + int(std::lround(r * std::cos(t)));
        const int y = front.screenCentre[1] + int(std::lround(r * std::sin(t)));
        cut += dc.PixelAt(x, y) == bondColour && halo.PixelAt(x, y) == RGB(0, 0, 0);
    }
    EXPECT_GT(cut, 0);
}

TEST_F(RockSaltPicture, TheWireModelSplitsABondIntoItsTwoColours)
{
    s.displayData.model = 1;
    Draw(dc);
    // The front Na-Cl bond, drawn last.
    const CBond& bond = s.bonds.bonds[FrontBond()];
    const LONG* line = bond.screenLine;
    const auto at = [&](double f) {
        return dc.PixelAt(int(std::lround(line[0] + f * (line[2] - line[0]))),
                          int(std::lround(line[1] + f * (line[3] - line[1]))));
    };
    // The line runs from the atom it was drawn from.
    const CAtom& atom1 = s.atoms.atoms[bond.atom1];
    const bool fromFirst = atom1.screenCentre[0] == line[0] && atom1.screenCentre[1] == line[1];
    const int start = fromFirst ? bond.atom1 : bond.atom2, end = fromFirst ? bond.atom2 : bond.atom1;
    EXPECT_EQ(at(0.3), DesignColour(start));
    EXPECT_EQ(at(0.7), DesignColour(end));
    EXPECT_NE(DesignColour(start), DesignColour(end));
}

// The atom of that site at these fractional coordinates.
int AtomAt(const CStructure& s, int parm, float x, float y, float z)
{
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = s.atoms.atoms[i];
        const float* p = atom.position;
        if (atom.code.parmIndex == parm && std::fabs(p[0] - 5.64f * x) < 0.01f && std::fabs(p[1] - 5.64f * y) < 0.01f &&
            std::fabs(p[2] - 5.64f * z) < 0.01f)
            return int(i);
    }
    return -1;
}

// How many pixels of the rectangle have that colour.
int CountColour(const CCairoDC& dc, const RECT& r, COLORREF colour)
{
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += dc.PixelAt(x, y) == colour;
    return count;
}

TEST_F(RockSaltPicture, OctahedraCellEdgesLabelsLegendAndCoordinateSystemEndToEnd)
{
    constexpr COLORREF Red = RGB(220, 0, 0), EdgeColour = RGB(255, 255, 0), LabelColour = RGB(0, 255, 255);
    constexpr COLORREF LegendColour = RGB(255, 128, 0), AxisColour = RGB(0, 128, 255);
    // The octahedron around the sodium at the far corner of the cell, seen along the body
    // diagonal so that one face looks straight at the viewer.
    const int na = AtomAt(s, 0, 1, 1, 1);
    ASSERT_GE(na, 0);
    ASSERT_EQ(s.AddPolyhedraAroundAtoms(1, &na, nullptr, 1.0f, 0), 1);
    CPolyhedron& octahedron = s.polyhedra.polyhedra[0];
    ASSERT_EQ(octahedron.Faces.GetSize(), 8);
    octahedron.Style = 2;
    octahedron.Fill = 1;
    octahedron.FillColor = LONG(Red);
    octahedron.Edge = 1;
    octahedron.EdgeColor = 0;
    CBondDesign edgeDesign;
    edgeDesign.interiorColour = LONG(EdgeColour);
    edgeDesign.edgeThickness = 0.3f;
    edgeDesign.style = 1;
    edgeDesign.pen = 1;
    const int cells[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(s.AddCellEdges(cells, edgeDesign), 12);
    const float diagonal[3] = {1, 1, 1};
    CDisplayData& d = s.displayData;
    MatAlignToAxis(diagonal, d.orientation);
    d.ligandFactor = 0.1f;
    d.lighting = 1;
    d.lightIntensity = 0.2f;
    d.lightVector[0] = 0.3f, d.lightVector[1] = 0.2f, d.lightVector[2] = 0.93f;
    d.legendShown = 1;
    d.coordSystemShown = 1;
    d.colourCriterion = 0;
    s.UpdateAfterChange(2);

    CLegend& legend = s.legend;
    legend.type = 0x01;
    legend.alignment = 2;  // top right, 0.5 cm in from each side
    legend.position[0] = -0.5f;
    legend.position[1] = -0.5f;
    legend.size[0] = 0.2f;
    legend.size[1] = 0.4f;
    legend.thickness = 0.05f;
    legend.colour = LegendColour;
    CCoordSystem& axes = s.coordSystem;
    axes.type = 0x80;
    axes.alignment = 3;
    axes.position[0] = axes.position[1] = 1.5f;
    axes.size[0] = 1.0f;
    axes.size[1] = 0.4f;
    axes.thickness = 0.5f;
    axes.colour = AxisColour;

    CCairoDC out(600, 450);
    const RECT target{0, 0, 600, 450};
    {
        CPicturePainter fitter(&s, &out, target, scale, 0, options);
        const float margins[2] = {1.0f, 1.0f};
        ASSERT_EQ(fitter.FitToWindow(target, margins), 1);
    }
    // Bold labels about 24 device units high on every sodium.
    CLabel label;
    label.content = LabelElementSymbol;
    label.size = 24 / (d.enlargement * scale[1]);
    label.colour = LONG(LabelColour);
    label.fontAttributes = FontFlagBold;
    label.offset[1] = 0.9f;
    s.atomLabels.labels.Add(label);
    const int labelled = AtomAt(s, 0, 1, 0, 0);  // a corner of the outline, clear of the octahedron
    ASSERT_GE(labelled, 0);
    s.atoms.atoms[labelled].labelIndex = 0;
    // The bonds run along the cell edges: hidden, so that the edges show.
    options.hideBonds = 1;

    CPicturePainter painter(&s, &out, target, scale, 0, options);
    ASSERT_EQ(painter.Draw(), 1);
    painter.DrawOverlays(nullptr);

    // The face toward the viewer is red, lit by the light's angle to its normal.
    const CAtom& centre = s.atoms.atoms[na];
    const LONG cx = centre.screenCentre[0], cy = centre.screenCentre[1];
    const float lightLength = float(VecLength(d.lightVector));
    const int lift = int(0.2f * 256 * (2 * d.lightVector[2] / lightLength - 1));
    EXPECT_EQ(out.PixelAt(cx, cy), RGB(std::min(220 + lift, 255), std::max(lift, 0), std::max(lift, 0)));

    // The cell edges lose the stretches inside the atoms on them: on the front edge away from
    // the octahedron the chloride halfway along interrupts it; the edge shows elsewhere.
    const auto touchesOctahedron = [&](const CCellEdge& edge) {
        for (const LONG corner : {edge.startAtom, edge.endAtom})
            if (VecLength(s.atoms.atoms[corner].position) > 9.7f)  // the corner (1, 1, 1)
                return true;
        return false;
    };
    const CCellEdge* front = nullptr;
    for (const CCellEdge& edge : painter.cellEdges)
        if (!touchesOctahedron(edge) &&
            (!front || edge.startDepth + edge.endDepth > front->startDepth + front->endDepth))
            front = &edge;
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->stretches.size(), 4u);
    const CAtom& from = s.atoms.atoms[front->startAtom];
    const CAtom& to = s.atoms.atoms[front->endAtom];
    const auto along = [&](float f) {
        return out.PixelAt(int(std::lround(from.screenCentre[0] + f * (to.screenCentre[0] - from.screenCentre[0]))),
                           int(std::lround(from.screenCentre[1] + f * (to.screenCentre[1] - from.screenCentre[1]))));
    };
    EXPECT_NE(along(0.5f), EdgeColour);
    EXPECT_EQ(along(0.5f), DesignColour(AtomAt(s, 1, 0.5f * (from.position[0] + to.position[0]) / 5.64f,
                                               0.5f * (from.position[1] + to.position[1]) / 5.64f,
                                               0.5f * (from.position[2] + to.position[2]) / 5.64f)));
    EXPECT_EQ(along(0.3f), EdgeColour);

    // The legend's box lies in the top right corner, framed in its colour.
    const RECT& box = legend.screenRect;
    EXPECT_EQ(box.right, LONG(600 - 0.5f * scale[0]));
    EXPECT_EQ(box.top, LONG(0.5f * scale[1]));
    RECT placed;
    legend.GetPlacementRect(&placed, SIZE{box.right - box.left, box.bottom - box.top}, target, scale);
    EXPECT_EQ(CRect(placed), CRect(box));
    EXPECT_EQ(out.PixelAt(box.left, (box.top + box.bottom) / 2), LegendColour);
    EXPECT_EQ(out.PixelAt(box.right - 1, box.top), LegendColour);

    // The sodium's label, and the coordinate system's axes.
    const CRect& text = s.atomLabels.labels[0].rect;
    ASSERT_FALSE(text.IsRectEmpty());
    EXPECT_GT(CountColour(out, text, LabelColour), 5);
    EXPECT_GT(CountColour(out, axes.screenRect, AxisColour), 20);

    // Front open: the face seen head-on leaves the sodium behind it visible.
    octahedron.Style = 1;
    octahedron.FrontAngle = 30;
    d.lighting = 0;
    CCairoDC open(600, 450);
    CPicturePainter second(&s, &open, target, scale, 0, options);
    ASSERT_EQ(second.Draw(), 1);
    EXPECT_EQ(open.PixelAt(cx, cy), DesignColour(na));
}

}  // namespace
