// Cell edges cut at atom spheres and at the objects covering them, with halo gaps near the
// corners, drawn piece by piece at their depth.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include "model/base/conf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr COLORREF EdgeColour = RGB(90, 90, 0);

// The 10 Å cell with its twelve edges at a quarter of the size: 10 device units per Å.
class CellEdgePicture : public testing::Test {
protected:
    explicit CellEdgePicture(std::initializer_list<CParm> sites = {SiteAt(0, 0, 0)}) : p(sites)
    {
        CBondDesign design;
        design.interiorColour = LONG(EdgeColour);
        design.edgeThickness = 0.5f;
        design.style = 1;
        design.pen = 1;
        const int range[6] = {0, 0, 0, 1, 1, 1};
        EXPECT_EQ(p.s.AddCellEdges(range, design), 12);
        p.s.displayData.enlargement = 0.25f;
        p.s.UpdateAfterChange(0);
    }
    void Turn(float degreesAboutX)
    {
        MatRotationAboutAxis(0, p.s.displayData.orientation, degreesAboutX);
        p.s.atoms.TransformView(p.s.displayData.orientation, p.s.displayData.rotationCentre);
    }
    // The record of the edge between the corners at these fractional positions.
    const CCellEdge* Edge(const CPicturePainter& painter, const float* from, const float* to) const
    {
        const auto at = [&](LONG atom, const float* f) {
            const float* q = p.s.atoms.atoms[atom].position;
            return std::fabs(q[0] - 10 * f[0]) < 0.01f && std::fabs(q[1] - 10 * f[1]) < 0.01f &&
                   std::fabs(q[2] - 10 * f[2]) < 0.01f;
        };
        for (const CCellEdge& edge : painter.cellEdges)
            if ((at(edge.startAtom, from) && at(edge.endAtom, to)) ||
                (at(edge.startAtom, to) && at(edge.endAtom, from)))
                return &edge;
        return nullptr;
    }
    CPicturePainter& Built(PictureOptions options = PlainOptions())
    {
        painter = std::make_unique<CPicturePainter>(&p.s, &dc, Target, Scale, 0, options);
        p.s.atoms.SortByDepth();
        painter->BuildCellEdgeSegments();
        return *painter;
    }

    PainterPicture p;
    CRecordingDC dc;
    std::unique_ptr<CPicturePainter> painter;
    static constexpr float Origin[3] = {0, 0, 0};
    static constexpr float X[3] = {1, 0, 0};
    static constexpr float Z[3] = {0, 0, 1};
    static constexpr float XY[3] = {1, 1, 0};
};

TEST_F(CellEdgePicture, AnAtomOnACornerCutsTheEdgesMeetingThere)
{
    p.Place(0);
    CPicturePainter& built = Built();
    ASSERT_EQ(built.cellEdges.size(), 12u);
    // Ball radius 0.5 Å at the origin corner.
    const CCellEdge* z = Edge(built, Origin, Z);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->stretches, (std::vector<float>{0.5f, 10.0f}));
    EXPECT_FLOAT_EQ(z->startDepth, 0);
    EXPECT_FLOAT_EQ(z->endDepth, 10);
    const CCellEdge* x = Edge(built, Origin, X);
    ASSERT_NE(x, nullptr);
    const bool fromOrigin = p.s.atoms.atoms[x->startAtom].position[0] == 0;
    EXPECT_EQ(x->stretches, fromOrigin ? (std::vector<float>{0.5f, 10.0f}) : (std::vector<float>{0, 9.5f}));
    const CCellEdge* far = Edge(built, X, XY);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->stretches, (std::vector<float>{0, 10.0f}));
    // Parallel to the screen: no breakpoints; no halos: no gaps.
    EXPECT_TRUE(x->breakpoints.empty());
    EXPECT_FALSE(x->HasGaps());

    PictureOptions hidden = PlainOptions();
    hidden.hideCellEdges = 1;
    EXPECT_EQ(Built(hidden).BuildCellEdgeSegments(), 0);
}

class CoveredEdgePicture : public CellEdgePicture {
protected:
    CoveredEdgePicture()
        : CellEdgePicture({SiteAt(0, 0, 0.5f), SiteAt(0.5f, 0, 0.5f), SiteAt(-0.1f, 0, 0.4f), SiteAt(0.1f, 0, 0.6f)})
    {
        for (int site = 0; site < 4; ++site)
            p.Place(site);
        p.Bond(p.s.atoms.atoms.GetSize() - 2, p.s.atoms.atoms.GetSize() - 1);
        Turn(45);  // the z edge now runs into depth, 7.07 Å deep
    }
};

TEST_F(CoveredEdgePicture, ObjectsInFrontOnTheDeviceBreakTheEdgeAtTheirDepth)
{
    CPicturePainter& built = Built();
    const CCellEdge* z = Edge(built, Origin, Z);
    ASSERT_NE(z, nullptr);
    // The atom on the edge at 5 Å cuts it and breaks it; the bond from 4 to 6 Å breaks it at
    // its nearer end; the atom 5 Å aside covers nothing.
    ASSERT_EQ(z->breakpoints.size(), 2u);
    EXPECT_NEAR(z->breakpoints[0], 4.0f, 1e-4f);
    EXPECT_NEAR(z->breakpoints[1], 5.0f, 1e-4f);
    ASSERT_EQ(z->stretches.size(), 4u);
    EXPECT_NEAR(z->stretches[1], 4.5f, 1e-4f);
    EXPECT_NEAR(z->stretches[2], 5.5f, 1e-4f);
    EXPECT_EQ(built.painting, 1);
    EXPECT_TRUE(DrawingCalls(dc).empty());  // breakpoints are found with painting off
}

TEST_F(CoveredEdgePicture, PiecesFollowTheDepthOrder)
{
    CPicturePainter& built = Built();
    const CCellEdge* found = Edge(built, Origin, Z);
    ASSERT_NE(found, nullptr);
    // That edge alone.
    const CCellEdge kept = *found;
    built.cellEdges.assign(1, kept);
    CCellEdge* z = &built.cellEdges[0];
    const float deep = z->endDepth;
    // Drawn only within its depth range, one piece per call, never before the last piece's end.
    const struct {
        float depth;
        size_t lines;
        float drawn;
    } steps[] = {
        {-1, 0, 0},
        {0, 1, 4},
        {0, 1, 4},
        {0.99f * 4 * deep / 10, 1, 4},
        {4 * deep / 10, 2, 4.5f},
        {5 * deep / 10, 3, 10},
        {deep, 3, 10},
        {deep + 1, 3, 10},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.depth);
        built.DrawCellEdgeSegments(step.depth);
        size_t count = 0;
        for (const DCCall& call : dc.CallsNamed("LineTo"))
            count += call.state.logPen.lopnColor == EdgeColour;
        EXPECT_EQ(count, step.lines);
        EXPECT_NEAR(z->positionDrawn, step.drawn, 1e-4f);
    }
}

TEST_F(CellEdgePicture, HalosGiveGapsUnlessTheEdgeIsTooShortOnTheDevice)
{
    p.s.displayData.shadingEdge = 1.0f;  // halo 4 device units
    CPicturePainter& built = Built();
    const CCellEdge* x = Edge(built, Origin, X);
    ASSERT_NE(x, nullptr);
    // 8 device units of the 100 the edge spans: 0.8 Å.
    EXPECT_NEAR(x->gapLength, 0.8f, 1e-4f);
    EXPECT_NEAR(x->gapEnd, 9.2f, 1e-4f);
    const CCellEdge* z = Edge(built, Origin, Z);  // seen end on
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->HasGaps());
}

TEST_F(CellEdgePicture, APieceWithGapsLiesOnAHaloBandThatNarrowsAtTheCorners)
{
    p.s.displayData.shadingEdge = 1.0f;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    CCellEdge edge;
    const float start[3] = {0, 0, 0}, end[3] = {10, 0, 0};
    std::copy_n(start, 3, edge.startPosition);
    std::copy_n(end, 3, edge.endPosition);
    edge.startDepth = edge.endDepth = 0;
    edge.length = 10;
    edge.stretches = {0, 10};
    edge.gapLength = 0.8f;
    edge.gapEnd = 9.2f;
    edge.design = 1;
    painter.cellEdges.push_back(edge);
    painter.DrawCellEdgeSegments(0);
    // Width 2 + 2 x 4; from nothing at (200, 150) to full at 0.8 Å, and back to nothing.
    EXPECT_EQ(DrawingCalls(dc), (std::vector<std::string>{
                                    "Polygon 200 150 200 150 208 155 208 145 pen 5/0/0 brush 0/0",
                                    "Polygon 208 145 208 155 292 155 292 145 pen 5/0/0 brush 0/0",
                                    "Polygon 292 145 292 155 300 150 300 150 pen 5/0/0 brush 0/0",
                                    "Line 200 150 300 150 pen 0/2/5a5a",
                                }));
    EXPECT_EQ(painter.cellEdges[0].positionDrawn, 10.0f);
    dc.ClearCalls();
    painter.DrawCellEdgeSegments(0);
    EXPECT_TRUE(dc.Calls().empty());

    // Too thin at both ends for a band.
    painter.FillTaperedGap(1, 0, POINT{0, 0}, POINT{10, 0});
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(CellEdgePicture, EnhancedEdgesAreDrawnOncePieceByPieceInsteadOfAsBonds)
{
    p.Place(0);
    for (int enhance : {1, 0}) {
        SCOPED_TRACE(enhance);
        theConf.Display.EnhanceCellEdges = enhance;
        dc.ClearCalls();
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
        ASSERT_EQ(painter.Draw(), 1);
        EXPECT_EQ(painter.cellEdges.size(), enhance ? 12u : 0u);
        size_t edgeLines = 0;
        for (const DCCall& call : dc.CallsNamed("LineTo"))
            edgeLines += call.state.logPen.lopnColor == EdgeColour;
        EXPECT_EQ(edgeLines, 12u);
    }
    theConf.SetDefaults();
}

TEST_F(CellEdgePicture, AStereoPairBuildsASecondSetAndTheFirstDrawsNothingMore)
{
    p.Place(0);
    p.s.displayData.stereo = 1;
    p.s.displayData.stereoDistance = 4;
    p.s.displayData.stereoAngle = 6;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    ASSERT_EQ(painter.Draw(), 1);
    ASSERT_EQ(painter.cellEdges.size(), 24u);
    size_t edgeLines = 0;
    for (const DCCall& call : dc.CallsNamed("LineTo"))
        edgeLines += call.state.logPen.lopnColor == EdgeColour;
    EXPECT_EQ(edgeLines, 24u);
    for (const CCellEdge& edge : painter.cellEdges) {
        float from, to;
        EXPECT_FALSE(edge.NextPiece(from, to));
    }
}

}  // namespace
