#include "painted.h"

#include "mirror.h"

#include "platform/gdi/bitmap.h"
#include "platform/ui/msgqueue.h"

#include <wx/dcbuffer.h>

#include <algorithm>

PaintedWindow::PaintedWindow(wxWindow* parent, CWnd* window)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_window(window)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PaintedWindow::OnPaint, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN,
          wxEVT_MIDDLE_UP, wxEVT_MOTION})
        Bind(type, &PaintedWindow::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &PaintedWindow::OnWheel, this);
    Bind(wxEVT_SET_FOCUS, &PaintedWindow::OnFocus, this);
}

bool PaintedWindow::ShowImage(const BitmapData& image)
{
    std::vector<std::uint32_t> pixels(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        image.ReadRow(y, 0, image.width, pixels.data() + size_t(y) * size_t(image.width));
    if (image.width == m_width && image.height == m_height && pixels == m_pixels)
        return false;
    m_width = image.width;
    m_height = image.height;
    m_pixels = std::move(pixels);
    wxImage picture(m_width, m_height, false);
    unsigned char* rgb = picture.GetData();
    for (const std::uint32_t pixel : m_pixels) {
        *rgb++ = static_cast<unsigned char>(pixel >> 16);
        *rgb++ = static_cast<unsigned char>(pixel >> 8);
        *rgb++ = static_cast<unsigned char>(pixel);
    }
    m_bitmap = wxBitmap(picture);
    Refresh(false);
    return true;
}

void PaintedWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0);
}

WPARAM MouseKeyFlags(const wxMouseState& state)
{
    WPARAM flags = 0;
    if (state.LeftIsDown())
        flags |= MK_LBUTTON;
    if (state.RightIsDown())
        flags |= MK_RBUTTON;
    if (state.MiddleIsDown())
        flags |= MK_MBUTTON;
    if (state.ShiftDown())
        flags |= MK_SHIFT;
    if (state.ControlDown())
        flags |= MK_CONTROL;
    return flags;
}

void PaintedWindow::OnMouse(wxMouseEvent& event)
{
    event.Skip();
    if (!IsWindow(m_window))
        return;
    const wxEventType type = event.GetEventType();
    UINT message = WM_MOUSEMOVE;
    if (type == wxEVT_LEFT_DOWN)
        message = WM_LBUTTONDOWN;
    else if (type == wxEVT_LEFT_UP)
        message = WM_LBUTTONUP;
    else if (type == wxEVT_LEFT_DCLICK)
        message = WM_LBUTTONDBLCLK;
    else if (type == wxEVT_RIGHT_DOWN)
        message = WM_RBUTTONDOWN;
    else if (type == wxEVT_RIGHT_UP)
        message = WM_RBUTTONUP;
    else if (type == wxEVT_MIDDLE_DOWN)
        message = WM_MBUTTONDOWN;
    else if (type == wxEVT_MIDDLE_UP)
        message = WM_MBUTTONUP;
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        // Focusing brings the frame to the front; the dialogs open over it, such as a tool
        // beside the picture, stay above once the toolkit has done so.
        SetFocus();
        CallAfter([] { WindowMirror::Get().RaiseDialogs(); });
    }
    const CPoint point(event.GetX(), event.GetY());
    // The toolkit drops motions that a button event follows closely; the window learns of the
    // pointer's last move first, as from the desktop it always does.
    if (message != WM_MOUSEMOVE && !(point == m_lastPoint)) {
        // The buttons as they were before this event.
        WPARAM held = MouseKeyFlags(event);
        const WPARAM button = (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK)
                                  ? MK_LBUTTON
                              : (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) ? MK_RBUTTON
                                                                                       : MK_MBUTTON;
        const bool released = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
        held = released ? held | button : held & ~button;
        SendMouseMessage(m_window, WM_MOUSEMOVE, UINT(held), point);
        if (!IsWindow(m_window))
            return;
    }
    m_lastPoint = point;
    SendMouseMessage(m_window, message, UINT(MouseKeyFlags(event)), point);
    // The context menu follows the right button's release, at the pointer in screen coordinates.
    if (message == WM_RBUTTONUP && IsWindow(m_window)) {
        const wxPoint screen = ClientToScreen(event.GetPosition());
        m_window->SendMessage(WM_CONTEXTMENU, WPARAM(m_window),
                              LPARAM(MAKELONG(WORD(short(screen.x)), WORD(short(screen.y)))));
    }
}

void PaintedWindow::OnWheel(wxMouseEvent& event)
{
    // The wheel across (tilted) has no message here: the toolkit keeps it.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0 || !IsWindow(m_window)) {
        event.Skip();
        return;
    }
    // Away from the user is positive in both; a notch is the toolkit's delta and WHEEL_DELTA here.
    const int delta = std::clamp(event.GetWheelRotation() * WHEEL_DELTA / event.GetWheelDelta(), -32768, 32767);
    const wxPoint screen = ClientToScreen(event.GetPosition());
    m_window->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(WORD(MouseKeyFlags(event)), WORD(short(delta))),
                          MAKELPARAM(screen.x, screen.y));
}

void PaintedWindow::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    if (IsWindow(m_window) && CWnd::GetFocus() != m_window)
        m_window->SetFocus();
}
