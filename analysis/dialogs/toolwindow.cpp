#include "toolwindow.h"

#include "platform/ui/app.h"
#include "platform/ui/mdiframe.h"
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
    CWnd* main = AfxGetMainWnd();
    CPoint p(stored);
    CRect window;
    tool->GetWindowRect(&window);
    // Never placed by the user (0, 0): the top left corner of the documents' area, below the menu
    // and the bars, and away from the picture's middle, where the clicks that measure land.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(main);
    if (p.x == 0 && p.y == 0 && frame && IsWindow(frame->GetMDIClient()->GetSafeHwnd()))
        frame->GetMDIClient()->ClientToScreen(&p);
    else if (main)
        main->ClientToScreen(&p);
    p = ClampToolPosition(p, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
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
