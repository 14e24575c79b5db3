/*
 * Places a window by centring its present size over an owner's rectangle and then clamping it to
 * the work area. CentreWindowOver finds the owner and passes an empty rectangle if there is none,
 * which CentredInWorkArea replaces with the work area.
 */
#include "placement.h"

#include "metrics.h"
#include "thread.h"
#include "wnd.h"

#include <algorithm>

CRect CentredInWorkArea(const CRect& owner, int width, int height)
{
    CRect area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const CRect over = owner.IsRectEmpty() ? area : owner;
    // A window larger than the work area keeps its size and its top left corner in the area.
    const int left = std::clamp(int(over.left + (over.Width() - width) / 2), int(area.left),
                                std::max(int(area.left), int(area.right) - width));
    // Height 600 over an owner from 0 to 400 gives -100, raised to an area top of 0.
    const int top = std::clamp(int(over.top + (over.Height() - height) / 2), int(area.top),
                               std::max(int(area.top), int(area.bottom) - height));
    return CRect(left, top, left + width, top + height);
}

void CentreWindowOver(CWnd& window, const CWnd* owner)
{
    if (!owner)
        owner = AfxGetMainWnd();
    CRect over;
    if (owner && owner != &window && owner->GetSafeHwnd())
        owner->GetWindowRect(&over);
    CRect rect;
    window.GetWindowRect(&rect);
    window.MoveWindow(CentredInWorkArea(over, rect.Width(), rect.Height()));
}
