// The diffraction diagram's axes in their units (the conversions of angles.h) and its dotted
// marks.
#pragma once

#include "powder/angles.h"

#include "platform/gdi/dc.h"

// The axis value of the 2Theta angle t in the x unit (0 Theta, 1 2Theta, 2 4Theta, 3 sin^2 in
// hundredths, 4 d in tenths of an Å; any other unit 2Theta).
double DiagramAxisValue(int xUnit, double t, double lambda);
// The x unit's axis title.
const char* DiagramAxisTitle(int xUnit);

// A dot of width w: one pixel (w <= 1), two side by side (w = 2), else a filled square.
void DrawDot(CDC* dc, COLORREF colour, int x, int y, int w);
// Dots of width w down a vertical from top to bottom (either may be the lower one), every 5
// pixels (5 w from w = 2); the dot count.
int DrawDottedStick(CDC* dc, int x, int bottom, int top, COLORREF colour, int w);
// The same dots on both verticals and along the top line from x1 to x2; the dot count.
int DrawDottedBracket(CDC* dc, int x1, int x2, int bottom, int top, COLORREF colour, int w);
