// A toolbar on screen: the tree's buttons at the tree's places (the bar's fixed sizes), each with
// its picture, greyed when disabled, pressed in when checked; a click presses the tree's button.
#pragma once

#include "platform/ui/toolbar.h"

#include <wx/wx.h>

#include <vector>

class ToolBarWindow : public wxWindow {
public:
    ToolBarWindow(wxWindow* parent, CMFCToolBar* bar);

    // Takes the bar's buttons and states; repaints when they changed.
    void Mirror(CMFCToolBar& bar);

private:
    struct Tool {
        UINT id;
        UINT style;
        wxRect rect;
        wxBitmap picture;
        wxString tip;
    };

    int ToolAt(const wxPoint& point) const;
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    CMFCToolBar* m_bar;
    std::vector<Tool> m_tools;
    int m_hot = -1;
    int m_pressed = -1;
};
