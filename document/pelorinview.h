// CPelorinView: the view of the document template. The child frame fills its area with the
// working panes of the picture, the diagram and the lists, so this view draws nothing; it offers
// the framework's printing (of empty pages) and the Edit context menu (119) on a right click or the menu key.
#pragma once

#include "platform/ui/view.h"
#include "resources/resourceids.h"

class CPelorinView : public CView {
    DECLARE_DYNCREATE(CPelorinView)
public:
    void OnDraw(CDC* pDC) override;

protected:
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};
