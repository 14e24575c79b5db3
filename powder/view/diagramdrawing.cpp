/*
 * Converts 2Theta angles into the diagram's axis units, titles those units and draws marks made of
 * dots. The two switches share one numbering of the units and must change together; the bracket is
 * built from two sticks and a line, all spaced by DotStep.
 */
#include "diagramdrawing.h"

#include <algorithm>
#include <cmath>

double DiagramAxisValue(int xUnit, double t, double lambda)
{
    switch (xUnit) {
    case 0:
        return t / 2;
    case 2:
        return 2 * t;
    case 3:
        return 100 * SinSquaredTheta(t);
    case 4:
        // Bragg's law gives d: t = 60 and lambda = 1.54 make d = 1.54, shown as 15.4.
        return 10 * (0.5 * lambda / std::sin(0.5 * t * RadiansPerDegree));
    default:
        return t;
    }
}

const char* DiagramAxisTitle(int xUnit)
{
    switch (xUnit) {
    case 0:
        return "Theta";
    case 2:
        return "4Theta";
    case 3:
        return "Sin^2(Theta)";
    case 4:
        return "d-value";
    default:
        return "2Theta";
    }
}

void DrawDot(CDC* dc, COLORREF colour, int x, int y, int w)
{
    if (w <= 1) {
        dc->SetPixel(x, y, colour);
    } else if (w == 2) {
        dc->SetPixel(x - 1, y, colour);
        dc->SetPixel(x, y, colour);
    } else {
        // The side comes out odd, centred on the point: 3 pixels for w = 3, 5 for w = 4.
        const int half = w / 2;
        dc->FillSolidRect(x - half, y - half, 2 * half + 1, 2 * half + 1, colour);
    }
}

namespace {

int DotStep(int w)
{
    return w >= 2 ? 5 * w : 5;
}

}  // namespace

int DrawDottedStick(CDC* dc, int x, int bottom, int top, COLORREF colour, int w)
{
    // A negative difference has its top below its base: the dots run the same way.
    const int low = std::max(bottom, top);
    int count = 0;
    // Both ends count: 0 to 20 at w = 1 has dots at 0, 5, 10, 15 and 20; equal ends still give
    // one.
    for (int y = std::min(bottom, top); y <= low; y += DotStep(w), ++count)
        DrawDot(dc, colour, x, y, w);
    return count;
}

int DrawDottedBracket(CDC* dc, int x1, int x2, int bottom, int top, COLORREF colour, int w)
{
    int count = DrawDottedStick(dc, x1, bottom, top, colour, w) + DrawDottedStick(dc, x2, bottom, top, colour, w);
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); x += DotStep(w), ++count)
        DrawDot(dc, colour, x, top, w);
    return count;
}
