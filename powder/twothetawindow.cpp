/*
 * Zooms the window about the pointer, then shifts it sideways within the limits.
 */
#include "twothetawindow.h"

#include <algorithm>

void TrackTwoThetaWindow(CPoint point, CPoint last, const CRect& plot, float lowest, float highest, float& low,
                         float& high)
{
    const double w = plot.Width();
    if (w <= 0)
        return;
    const double range = double(high) - low;
    const double f = (point.y - last.y) * 0.01;
    // With plot columns 0 to 400, a window of 10 to 50, x = 100 and 10 pixels down, f = 0.1 gives
    // 9 to 52.99.
    const double newMax = high + (plot.right - point.x - 1) / w * range * f;
    const double newMin = low - (point.x - plot.left) / w * range * f;
    if (newMax - newMin >= 0.1) {
        low = float(newMin);
        high = float(newMax);
    }
    low = std::max(low, lowest);
    high = std::min(high, highest);
    double d = (point.x - last.x) * (double(high) - low) / w;
    // Limiting the shift itself keeps the window's width when it reaches a border.
    if (d > low - lowest)
        d = low - lowest;
    else
        d = std::max(double(high) - highest, d);
    low = std::max(float(low - d), lowest);
    high = std::min(float(high - d), highest);
}
