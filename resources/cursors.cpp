// The pictures of the program's own cursors: the picture's tracking modes (each shown inverted
// while the button is held), the picture's special modes and tools, the drag of a histogram's
// marker, and the diagram's tracking and strip boundary. The tools that pick a point carry a cross-hair at their hot spot and their sign beside it.

#include "resourceareas.h"

#include "platform/ui/resources.h"

namespace resources {
namespace {

using Rows = const char* const[16];

// Turning about x and y: a globe on its axis.
constexpr Rows RotateXY = {
    ".......X........", ".....XXXXX......", "...XX..X..XX....", "..X....X....X...",
    "..X....X....X...", ".X.....X.....X..", ".X.....X.....X..", ".XXXXXXXXXXXXX..",
    ".X.....X.....X..", ".X.....X.....X..", "..X....X....X...", "..X....X....X...",
    "...XX..X..XX....", ".....XXXXX......", ".......X........", "................",
};
// Turning about z: a circular arrow around the axis.
constexpr Rows RotateZ = {
    "................", ".....XXXXX......", "...XX.....XX....", "..X.........X...",
    "..X.........X...", ".X...........X..", ".X...........X..", ".X.....X..XXXXX.",
    ".X.........XXX..", ".X..........X...", "..X.............", "..X.............",
    "...XX...........", ".....XXXXX......", "................", "................",
};
// Shifting: arrows to the four sides.
constexpr Rows Shift = {
    "................", ".......X........", "......XXX.......", ".....XXXXX......",
    ".......X........", "...X...X...X....", "..XX...X...XX...", ".XXXXXXXXXXXXX..",
    "..XX...X...XX...", "...X...X...X....", ".......X........", ".....XXXXX......",
    "......XXX.......", ".......X........", "................", "................",
};
// Enlarging: a magnifying glass with a plus.
constexpr Rows Enlarge = {
    "................", "....XXXXX.......", "...X.....X......", "..X...X...X.....",
    "..X...X...X.....", "..X.XXXXX.X.....", "..X...X...X.....", "..X...X...X.....",
    "...X.....X......", "....XXXXXXX.....", "..........XX....", "...........XX...",
    "............XX..", ".............X..", "................", "................",
};
// The viewing distance: nearer and farther, a wide and a narrow bar on a double arrow.
constexpr Rows Distance = {
    "................", ".......X........", "......XXX.......", ".....XXXXX......",
    ".......X........", ".......X........", "...XXXXXXXXX....", ".......X........",
    ".....XXXXX......", ".......X........", ".......X........", ".....XXXXX......",
    "......XXX.......", ".......X........", "................", "................",
};
// Filling an area: a cross-hair and a chequered square.
constexpr Rows FillArea = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X...XXXXXX.", ".........XXoXoX.", ".........XoXoXX.",
    ".........XXoXoX.", ".........XoXoXX.", ".........XXXXXX.", "................",
};
// Zooming into a rectangle: a cross-hair and a frame.
constexpr Rows ZoomRectangle = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X...XXXXXX.", ".........XooooX.", ".........XooooX.",
    ".........XooooX.", ".........XooooX.", ".........XXXXXX.", "................",
};
// Defining the viewing axis: a cross-hair and an arrow.
constexpr Rows DefineAxis = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X.....XXXX.", ".............XX.", "............X.X.",
    "...........X....", "..........X.....", ".........X......", "................",
};
// Inserting a bond: a cross-hair and two atoms joined.
constexpr Rows InsertBond = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X.......XX.", ".............XX.", "............X...",
    "...........X....", ".........XX.....", ".........XX.....", "................",
};
// Measuring distances: a cross-hair and a double arrow.
constexpr Rows MeasureDistances = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X..........", "................", "..........X..X..",
    ".........XXXXXX.", "..........X..X..", "................", "................",
};
// Measuring angles: a cross-hair and an angle.
constexpr Rows MeasureAngles = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X........X.", ".............X..", "............X...",
    "...........X....", "..........X.....", ".........XXXXXX.", "................",
};
// Measuring torsion angles: a cross-hair and a chain of three bonds.
constexpr Rows MeasureTorsions = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X...XXX....", "...........X....", "............X...",
    ".............X..", ".............XX.", "................", "................",
};
// Object information: a cross-hair and an i.
constexpr Rows ObjectInfo = {
    "................", ".....X..........", ".....X..........", ".....X..........",
    "................", ".XXX...XXX......", "................", ".....X..........",
    ".....X..........", ".....X......X...", "................", "...........XX...",
    "............X...", "............X...", "...........XXX..", "................",
};
// Dragging a histogram's marker: arrows to the left and the right of a split bar.
constexpr Rows DragMarker = {
    "................", "................", "................", "................",
    "................", "......X.X.......", "...X..X.X..X....", "..XX..X.X..XX...",
    ".XXXXXX.XXXXXX..", "..XX..X.X..XX...", "...X..X.X..X....", "......X.X.......",
    "................", "................", "................", "................",
};
// The diagram ready to be dragged: the arrow with arrows to the four sides.
constexpr Rows DiagramTrack = {
    "................", ".X..............", ".XX.............", ".XoX............",
    ".XooX...........", ".XoooX..........", ".XooooX.........", ".XoooooX........",
    ".XooXXXX........", ".XoX.......X....", ".XX.......XXX...", ".X.......X.X.X..",
    "........XXXXXXX.", ".........X.X.X..", "..........XXX...", "...........X....",
};
// Dragging the boundary of the diagram's strip: arrows up and down from a split bar.
constexpr Rows DragBoundary = {
    "................", "........X.......", ".......XXX......", "......XXXXX.....",
    "........X.......", "........X.......", ".....XXXXXXX....", "................",
    ".....XXXXXXX....", "........X.......", "........X.......", "......XXXXX.....",
    ".......XXX......", "........X.......", "................", "................",
};

constexpr POINT kMiddle{7, 7};
constexpr POINT kCrossHair{5, 5};

}  // namespace

void InstallCursorPictures()
{
    // The tracking modes: over the picture, then with the button held.
    const struct {
        UINT over, held;
        const Rows& rows;
        POINT hotSpot;
    } tracking[] = {
        {152, 155, RotateXY, kMiddle}, {151, 157, RotateZ, kMiddle},  {104, 158, Shift, kMiddle},
        {153, 159, Enlarge, {6, 5}},   {154, 160, Distance, kMiddle},
    };
    for (const auto& mode : tracking) {
        InstallCursorResource(mode.over, {mode.rows, mode.hotSpot});
        InstallCursorResource(mode.held, {mode.rows, mode.hotSpot, true});
    }
    InstallCursorResource(105, {FillArea, kCrossHair});
    InstallCursorResource(161, {ZoomRectangle, kCrossHair});
    InstallCursorResource(244, {DefineAxis, kCrossHair});
    InstallCursorResource(245, {InsertBond, kCrossHair});
    InstallCursorResource(226, {MeasureDistances, kCrossHair});
    InstallCursorResource(227, {MeasureAngles, kCrossHair});
    InstallCursorResource(228, {MeasureTorsions, kCrossHair});
    InstallCursorResource(229, {ObjectInfo, kCrossHair});
    InstallCursorResource(30980, {DragMarker, {7, 8}});
    InstallCursorResource(246, {DiagramTrack, {1, 1}});
    InstallCursorResource(247, {Shift, kMiddle});
    InstallCursorResource(30981, {DragBoundary, {8, 7}});
}

}  // namespace resources
