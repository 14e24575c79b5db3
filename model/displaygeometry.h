// Shapes the structure picture draws: displacement ellipsoids in the line style, arcs between
// two directions, tapered bond outlines. Points are three floats; matrices as in matrix.h.
#pragma once

#include "platform/core/types.h"

#include <vector>

class CDC;

// An ellipsoid is E (principal axes to picture coordinates about its centre, a rotation) and
// its three semi-axes, already scaled by the probability scale.
double EllipsoidRadiusInDirection(const float* e, const float* semiAxes, const float* direction);

// Polygon sets of an ellipsoid. style 0: outline; 1, 2: outline and principal rings (front
// halves first); 3: also the octant with hatch lines; 16: the three whole rings only. n is the
// segment count per ring. Outputs hold three floats per point; those the style does not make
// are left empty. hatchCount: -1 for one line per spacing along each semi-axis, or a fixed count
// per octant face; on return the number of hatch lines written.
// Returns 0, or -1 for a semi-axis below 0.001, -2 for n below 16 or not a multiple of 4, -3 for
// a hatch count above 32 or a negative one with a spacing below 0.001.
int TessellateEllipsoid(const float* e, const float* semiAxes, const float* n, const float* w, int style, int segments,
                        std::vector<float>& outline, std::vector<float>& rings, std::vector<float>& octant,
                        int& hatchCount, float hatchSpacing);

// Fills points a+1 .. b-1 (three floats each) on the arc about centre from point a to point b,
// the radius changing evenly. 0 for a < 0, b < 1 or b - a < 1, else 1.
int InterpolateArc(const float* centre, float* points, int a, int b);

// The four corners of a line that narrows from width w1 at (x1, y1) to w2 at (x2, y2).
// 0 when both widths are 1 or less, the ends coincide or points is null; else 1, count 4.
int BuildTaperedLineOutline(int w1, int w2, int& count, POINT* points, int x1, int y1, int x2, int y2);

// Radius scale of the ellipsoid enclosing the given probability (percent), interpolated
// linearly in the probability table; 0 outside 1 .. 99.99.
float EllipsoidProbabilityScale(float percent);

// The device's resolution in pixels per centimetre; FALSE with (1, 1) when it reports less than
// one pixel per inch in either direction.
BOOL GetPixelsPerCm(const CDC& dc, float& x, float& y);
