/*
 * Lets the base class finish a bar drag, then has the child frame store the pane sizes.
 */
#include "app/splitterwndplrn.h"

#include "app/childframe.h"

IMPLEMENT_DYNAMIC(CSplitterWndPlrn, CSplitterWnd)

void CSplitterWndPlrn::StopTracking(BOOL bAccept)
{
    // Read first, because the base call ends the tracking.
    const BOOL dragged = IsTracking() && bAccept;
    CSplitterWnd::StopTracking(bAccept);
    if (!dragged)
        return;
    if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame()))
        frame->StorePaneSizes();
}
