// The arrows of a spin control, drawn by the backend inside the room the tree gives them: the
// toolkit's own spin button draws a field and two wide buttons of its own, far wider than a spin
// control beside its buddy, and so over the buddy.
#pragma once

#include <wx/wx.h>

#include <functional>

class SpinArrows : public wxWindow {
public:
    // step(true) for the up (right) arrow, step(false) for the down (left) one.
    SpinArrows(wxWindow* parent, const wxPoint& at, const wxSize& size, bool horizontal,
               std::function<void(bool up)> step);

    // Drawn in the room given, whatever it is.
    wxSize DoGetBestSize() const override { return wxSize(8, 8); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnPress(wxMouseEvent& event);

    bool m_horizontal;
    std::function<void(bool)> m_step;
};
