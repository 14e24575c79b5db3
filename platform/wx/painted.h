// A window the program paints (views, splitters, list controls and the like): it shows the tree
// window's image and hands the mouse, the wheel and the keys to the tree as window messages.
#pragma once

#include "platform/ui/wnd.h"

#include <wx/wx.h>

#include <cstdint>
#include <vector>

struct BitmapData;

class PaintedWindow : public wxWindow {
public:
    PaintedWindow(wxWindow* parent, CWnd* window);

    // Takes the image's pixels; repaints when they changed. FALSE when they had not.
    bool ShowImage(const BitmapData& image);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    // The wheel turned over the window: WM_MOUSEWHEEL, which the window or its parents take or
    // which scrolls a window with scroll bars.
    void OnWheel(wxMouseEvent& event);
    void OnFocus(wxFocusEvent& event);

    CWnd* m_window;
    // Where the last mouse message put the pointer, in client coordinates.
    CPoint m_lastPoint{-1, -1};
    std::vector<std::uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    wxBitmap m_bitmap;
};

// The key state flags of a mouse message (MK_...) from the toolkit's event.
WPARAM MouseKeyFlags(const wxMouseState& state);
