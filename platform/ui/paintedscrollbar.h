// A scroll bar that a window draws in its own client area, for windows whose whole picture is
// their own (such as the rich-text control): an arrow button at each end, the track between them
// and a thumb whose length shows the page's share of the range. Positions count pixels of the
// content; the bar shows the part from pos to pos + page of a content range long.
#pragma once

#include "platform/gdi/dc.h"

struct PaintedScrollBar {
    CRect rect;
    bool vertical = true;
    int pos = 0;
    int page = 0;
    int range = 0;

    // Draws the bar in the classic system colours; nothing for an empty rectangle.
    void Draw(CDC& dc) const;
    // The scroll code a button press at point asks for (SB_LINEUP and SB_LINEDOWN on the arrows,
    // SB_PAGEUP and SB_PAGEDOWN on the track), SB_THUMBTRACK on the thumb, -1 off the bar.
    int HitTest(CPoint point) const;
    // The thumb's rectangle; empty when the track has no room for it.
    CRect Thumb() const;
    // The position whose thumb begins offset pixels from the bar's start.
    int PositionAt(int offset) const;
    // Where point lies along the bar, from the bar's start.
    int Along(CPoint point) const { return vertical ? point.y - rect.top : point.x - rect.left; }

private:
    int Button() const;
    int Track() const;
    int ThumbLength() const;
};
