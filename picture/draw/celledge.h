// CCellEdge: one cell edge of the picture cut into visible pieces, drawn piece by piece as the
// painter's depth-ordered loop passes the objects in front of and behind it. Distances run from
// the edge's start, its corner further from the viewer.
#pragma once

#include "platform/core/types.h"

#include <vector>

class CCellEdge {
public:
    // Removes the stretch between the two distances (in either order) from the visible
    // stretches; 1 when the list changed.
    int RemoveStretch(float a, float b);
    // The next piece to draw: from where drawing stopped, or the start of the next visible
    // stretch, up to the stretch's end or the first breakpoint beyond the start. 0 when nothing
    // is left.
    int NextPiece(float& start, float& end) const;
    BOOL HasGaps() const { return gapLength != -999.0f; }

    LONG startAtom = -1;
    LONG endAtom = -1;
    float startPosition[3] = {-999999.0f, -999999.0f, -999999.0f};  // view positions, Å
    float endPosition[3] = {-999999.0f, -999999.0f, -999999.0f};
    float startDepth = -999999.0f;
    float endDepth = -999999.0f;
    float length = -999.0f;  // Å
    float depthDrawn = -999999.0f;  // depth where the last piece drawn ended
    float positionDrawn = 0;  // distance up to which the edge has been drawn
    float gapLength = -999.0f;  // near each corner the halo band narrows over this distance
    float gapEnd = -999.0f;
    std::vector<float> stretches;  // visible stretches as sorted pairs (from, to)
    std::vector<float> breakpoints;  // where the edge passes behind another object, ascending
    LONG design = -1;
};
