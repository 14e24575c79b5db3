/*
 * Draws two arrow buttons in one window and turns a press on either into one call of the step
 * function given at construction. Painting and pressing each halve the client area on their own,
 * across for the horizontal form and down for the other, so a change to the split in one has to be
 * made in the other too. The directions are opposite: the first half steps up when the arrows are
 * stacked, but down when they stand side by side.
 */
#include "spinarrows.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <utility>

SpinArrows::SpinArrows(wxWindow* parent, const wxPoint& at, const wxSize& size, bool horizontal,
                       std::function<void(bool up)> step)
    : wxWindow(parent, wxID_ANY, at, size, wxFULL_REPAINT_ON_RESIZE), m_horizontal(horizontal), m_step(std::move(step))
{
    // The buffered paint DC used in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(1, 1));
    Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SpinArrows::OnPress, this);
    // The toolkit reports the second of two quick presses as a double click instead of a press, so
    // without this binding fast clicking would lose steps.
    Bind(wxEVT_LEFT_DCLICK, &SpinArrows::OnPress, this);
}

void SpinArrows::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour edge = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour arrow = IsThisEnabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)
                                           : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    // Two halves, each with its arrow: up above down, or left beside right.
    const wxRect halves[2] = {m_horizontal ? wxRect(0, 0, size.x / 2, size.y) : wxRect(0, 0, size.x, size.y / 2),
                              m_horizontal ? wxRect(size.x / 2, 0, size.x - size.x / 2, size.y)
                                           : wxRect(0, size.y / 2, size.x, size.y - size.y / 2)};
    for (int half = 0; half < 2; ++half) {
        const wxRect& r = halves[half];
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(edge));
        dc.DrawRectangle(r);
        // A quarter of the shorter side: a half of 20 x 12 gives 3, so an arrow about 6 long and
        // 12 across. The lower bound of 1 keeps a triangle in a very small half.
        const int s = std::max(1, std::min(r.width, r.height) / 4);
        const wxPoint c(r.x + r.width / 2, r.y + r.height / 2);
        wxPoint points[3];
        if (m_horizontal) {
            const int d = half == 0 ? -1 : 1;  // the left half steps down, the right one up
            points[0] = wxPoint(c.x + d * s, c.y);
            points[1] = wxPoint(c.x - d * s, c.y - 2 * s);
            points[2] = wxPoint(c.x - d * s, c.y + 2 * s);
        } else {
            const int d = half == 0 ? -1 : 1;  // the upper half steps up, the lower one down
            points[0] = wxPoint(c.x, c.y + d * s);
            points[1] = wxPoint(c.x - 2 * s, c.y - d * s);
            points[2] = wxPoint(c.x + 2 * s, c.y - d * s);
        }
        dc.SetBrush(wxBrush(arrow));
        dc.SetPen(wxPen(arrow));
        dc.DrawPolygon(3, points);
    }
}

void SpinArrows::OnPress(wxMouseEvent& event)
{
    // Skipping lets the toolkit's own handling of the press go on, even when no step follows.
    event.Skip();
    if (!IsThisEnabled() || !m_step)
        return;
    const wxSize size = GetClientSize();
    // The comparisons differ because up is the right half but the upper one. In a width of 17 the
    // border is 8, and x = 8 already counts as right, just as it is drawn.
    m_step(m_horizontal ? event.GetX() >= size.x / 2 : event.GetY() < size.y / 2);
}
