/*
 * Works out a scroll bar's geometry from rect, pos, page and range on each call, so drawing and
 * hit testing agree and there is nothing to refresh after a field changes. Lengths run along the
 * bar from its start, whichever way it lies: Button and Track divide it, and ThumbLength and Thumb
 * place the thumb. Draw and HitTest build on these, and PositionAt turns a thumb offset back into
 * a position.
 */
#include "paintedscrollbar.h"

#include "scrollbar.h"
#include "syscolor.h"

#include <algorithm>

namespace {

constexpr int MinThumb = 8;

// A raised box: face colour with a shadow line round it.
void DrawBox(CDC& dc, const CRect& box)
{
    dc.FillSolidRect(&box, GetSysColor(COLOR_BTNSHADOW));
    CRect face = box;
    face.DeflateRect(1, 1);
    dc.FillSolidRect(&face, GetSysColor(COLOR_BTNFACE));
}

// A solid triangle in the middle of box pointing up, down, left or right (toEnd: down or right).
void DrawArrow(CDC& dc, const CRect& box, bool vertical, bool toEnd)
{
    const CPoint c = box.CenterPoint();
    const int s = std::max(2, std::min(box.Width(), box.Height()) / 4);
    // The sign of d turns the triangle round. In a 16 by 16 box at 0, 0 s is 4: the down arrow has
    // its base at y 6 and its tip at y 11, the up arrow at 10 and 5.
    const int d = toEnd ? s : -s;
    POINT points[3];
    if (vertical) {
        points[0] = {c.x - s, c.y - d / 2};
        points[1] = {c.x + s, c.y - d / 2};
        points[2] = {c.x, c.y + d / 2 + d / 4};
    } else {
        points[0] = {c.x - d / 2, c.y - s};
        points[1] = {c.x - d / 2, c.y + s};
        points[2] = {c.x + d / 2 + d / 4, c.y};
    }
    CBrush brush(GetSysColor(COLOR_WINDOWTEXT));
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Polygon(points, 3);
    // The old objects go back before brush and pen are destroyed at the end of the function.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

}  // namespace

int PaintedScrollBar::Button() const
{
    const int thickness = vertical ? rect.Width() : rect.Height();
    const int length = vertical ? rect.Height() : rect.Width();
    // Square buttons, unless the bar is too short for two: 17 by 200 gives 17, 17 by 20 gives 10.
    return std::max(0, std::min(thickness, length / 2));
}

int PaintedScrollBar::Track() const
{
    return std::max(0, (vertical ? rect.Height() : rect.Width()) - 2 * Button());
}

int PaintedScrollBar::ThumbLength() const
{
    // Prevents a division by zero, and a clamp whose lower bound would exceed its upper one.
    if (range <= 0 || Track() < MinThumb)
        return 0;
    // On a 17 by 200 bar the track is 166; page 200 of range 1000 gives 33, and page 10 gives 1,
    // raised to 8. The product is formed in long long so that it cannot overflow int.
    return std::clamp(int(static_cast<long long>(Track()) * page / range), MinThumb, Track());
}

CRect PaintedScrollBar::Thumb() const
{
    const int length = ThumbLength();
    if (length == 0)
        return CRect(0, 0, 0, 0);
    const int span = range - page;
    // With that thumb of 33, 133 pixels are free for a span of 800, so pos 400 starts at 17 + 66 =
    // 83.
    const int start =
        Button() + (span > 0 ? int(static_cast<long long>(Track() - length) * std::clamp(pos, 0, span) / span) : 0);
    return vertical ? CRect(rect.left, rect.top + start, rect.right, rect.top + start + length)
                    : CRect(rect.left + start, rect.top, rect.left + start + length, rect.bottom);
}

int PaintedScrollBar::PositionAt(int offset) const
{
    const int free = Track() - ThumbLength();
    const int span = range - page;
    if (free <= 0 || span <= 0)
        return 0;
    // Rounding makes this an approximate inverse of Thumb: offset 83 in the same bar gives 396,
    // not 400, as one pixel covers about six positions.
    return std::clamp(int(static_cast<long long>(offset - Button()) * span / free), 0, span);
}

int PaintedScrollBar::HitTest(CPoint point) const
{
    if (!rect.PtInRect(point))
        return -1;
    const int along = Along(point);
    const int length = vertical ? rect.Height() : rect.Width();
    if (along < Button())
        return int(SB_LINEUP);
    if (along >= length - Button())
        return int(SB_LINEDOWN);
    const CRect thumb = Thumb();
    // Without a thumb the track answers nothing, but the arrows tested above still do.
    if (thumb.IsRectEmpty())
        return -1;
    const int thumbStart = vertical ? thumb.top - rect.top : thumb.left - rect.left;
    if (along < thumbStart)
        return int(SB_PAGEUP);
    if (along >= thumbStart + (vertical ? thumb.Height() : thumb.Width()))
        return int(SB_PAGEDOWN);
    return int(SB_THUMBTRACK);
}

void PaintedScrollBar::Draw(CDC& dc) const
{
    if (rect.IsRectEmpty())
        return;
    // The track: the face colour lightened halfway to white.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(&rect, RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2));
    const int button = Button();
    const CRect first = vertical ? CRect(rect.left, rect.top, rect.right, rect.top + button)
                                 : CRect(rect.left, rect.top, rect.left + button, rect.bottom);
    const CRect last = vertical ? CRect(rect.left, rect.bottom - button, rect.right, rect.bottom)
                                : CRect(rect.right - button, rect.top, rect.right, rect.bottom);
    for (const CRect& box : {first, last})
        if (!box.IsRectEmpty())
            DrawBox(dc, box);
    // Both buttons have the same size, so testing one is enough.
    if (!first.IsRectEmpty()) {
        DrawArrow(dc, first, vertical, false);
        DrawArrow(dc, last, vertical, true);
    }
    const CRect thumb = Thumb();
    if (!thumb.IsRectEmpty())
        DrawBox(dc, thumb);
}
