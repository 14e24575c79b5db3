#include "toolwindow.h"

#include "platform/ui/app.h"
#include "platform/ui/metrics.h"
#include "platform/ui/wnd.h"

#include <algorithm>

CPoint ClampToolPosition(CPoint p, int screenWidth, int screenHeight)
{
    p.x = p.x < -32 ? 32 : std::min<LONG>(p.x, screenWidth - 200);
    p.y = p.y < 0 ? 0 : std::min<LONG>(p.y, screenHeight - 160);
    return p;
}

void PlaceToolWindow(CWnd* tool, POINT stored)
{
    CPoint p(stored);
    if (CWnd* main = AfxGetMainWnd())
        main->ClientToScreen(&p);
    p = ClampToolPosition(p, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CRect window;
    tool->GetWindowRect(&window);
    tool->MoveWindow(p.x, p.y, window.Width(), window.Height());
}

POINT ToolWindowPosition(const CWnd* tool)
{
    CRect window;
    tool->GetWindowRect(&window);
    CPoint p(window.left, window.top);
    if (CWnd* main = AfxGetMainWnd())
        main->ScreenToClient(&p);
    return p;
}
