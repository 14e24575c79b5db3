// The row of tabs at the top of the MDI client: one tab per child frame of the main frame, in the
// tree's order, with the child's title; the active child's tab stands out white. A click on a tab
// activates its child in the tree, which then shows that child and its menu.
#pragma once

#include "platform/ui/mdiframe.h"

#include <wx/wx.h>

#include <vector>

class MdiTabStrip : public wxWindow {
public:
    MdiTabStrip(wxWindow* parent, CMDIFrameWnd* frame);

    // Takes the frame's tabs and which is active, across the width given; repaints when they
    // changed.
    void ShowTabs(CMDIFrameWnd& frame, int width);

private:
    struct Tab {
        CMDIChildWnd* child;
        wxString title;
        wxRect rect;

        bool operator==(const Tab&) const = default;
    };

    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);

    CMDIFrameWnd* m_frame;
    std::vector<Tab> m_tabs;
    CMDIChildWnd* m_active = nullptr;
};
