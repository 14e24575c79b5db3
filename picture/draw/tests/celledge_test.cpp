// The visible stretches and pieces of one cell edge.
#include "picture/draw/celledge.h"

#include <gtest/gtest.h>

namespace {

struct RemoveCase {
    std::vector<float> before;
    float a, b;
    int changed;
    std::vector<float> after;
};

TEST(CellEdge, RemovingAStretch)
{
    const RemoveCase cases[] = {
        {{0, 10}, 3, 3, 0, {0, 10}},  // equal bounds
        {{}, 1, 2, 0, {}},  // fewer than two bounds
        {{0, 10}, -2, -1, 0, {0, 10}},  // wholly before
        {{0, 10}, 10, 12, 0, {0, 10}},  // after, touching the end
        {{0, 10}, -1, 11, 1, {}},  // covers everything
        {{0, 10}, -1, 2, 1, {2, 10}},  // covers the front
        {{0, 10}, 8, 12, 1, {0, 8}},  // covers the back
        {{0, 10}, 7, 3, 1, {0, 3, 7, 10}},  // inside, bounds in either order
        {{0, 3, 7, 10}, 2, 8, 1, {0, 2, 8, 10}},  // across a gap
        {{0, 3, 7, 10}, 4, 6, 0, {0, 3, 7, 10}},  // within a gap
        {{0, 3, 7, 10}, -1, 5, 1, {7, 10}},  // the first stretch and part of the gap
        {{0, 3, 7, 10}, 1, 2, 1, {0, 1, 2, 3, 7, 10}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "remove " << c.a << ".." << c.b << " from " << c.before.size() << " bounds");
        CCellEdge edge;
        edge.stretches = c.before;
        EXPECT_EQ(edge.RemoveStretch(c.a, c.b), c.changed);
        EXPECT_EQ(edge.stretches, c.after);
    }
}

struct PieceCase {
    std::vector<float> stretches, breakpoints;
    float drawn;
    int found;
    float start, end;
};

TEST(CellEdge, TheNextPiece)
{
    const PieceCase cases[] = {
        {{0, 10}, {}, 0, 1, 0, 10},
        {{0, 10}, {3, 7}, 0, 1, 0, 3},
        {{0, 10}, {3, 7}, 3, 1, 3, 7},
        {{0, 10}, {3, 7}, 7, 1, 7, 10},
        {{0, 10}, {3, 3, 7}, 3, 1, 3, 7},  // equal breakpoints make no empty piece
        {{1, 4, 6, 9}, {}, 0, 1, 1, 4},
        {{1, 4, 6, 9}, {}, 4, 1, 6, 9},
        {{1, 4, 6, 9}, {5}, 4, 1, 6, 9},  // a breakpoint in the gap is passed
        {{1, 4, 6, 9}, {2, 8}, 2, 1, 2, 4},
        {{1, 4, 6, 9}, {12}, 6.5f, 1, 6.5f, 9},
        {{0, 10}, {}, 10, 0, 0, 0},
        {{1, 4, 6, 9}, {}, 9, 0, 0, 0},
        {{}, {}, 0, 0, 0, 0},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawn " << c.drawn << ", " << c.stretches.size() << " bounds, "
                                        << c.breakpoints.size() << " breakpoints");
        CCellEdge edge;
        edge.length = 10;
        edge.stretches = c.stretches;
        edge.breakpoints = c.breakpoints;
        edge.positionDrawn = c.drawn;
        float start = 0, end = 0;
        EXPECT_EQ(edge.NextPiece(start, end), c.found);
        if (c.found) {
            EXPECT_EQ(start, c.start);
            EXPECT_EQ(end, c.end);
        }
    }
}

TEST(CellEdge, ANewRecordHasNothing)
{
    CCellEdge edge;
    EXPECT_EQ(edge.startAtom, -1);
    EXPECT_EQ(edge.endAtom, -1);
    EXPECT_EQ(edge.startDepth, -999999.0f);
    EXPECT_EQ(edge.depthDrawn, -999999.0f);
    EXPECT_EQ(edge.length, -999.0f);
    EXPECT_EQ(edge.positionDrawn, 0.0f);
    EXPECT_FALSE(edge.HasGaps());
    EXPECT_TRUE(edge.stretches.empty());
    EXPECT_EQ(edge.design, -1);
}

}  // namespace
