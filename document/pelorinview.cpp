/*
 * Turns a right click or a context menu message into the Edit popup at the given point, leaves the
 * print commands to the framework's base view, and paints nothing itself.
 */
#include "pelorinview.h"

#include "platform/ui/app.h"
#include "platform/ui/contextmenu.h"

IMPLEMENT_DYNCREATE(CPelorinView, CView)

BEGIN_MESSAGE_MAP(CPelorinView, CView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
ON_WM_RBUTTONUP()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CPelorinView::OnDraw(CDC*) {}

void CPelorinView::OnRButtonUp(UINT, CPoint point)
{
    // Mouse messages carry client coordinates, but OnContextMenu passes its point on as screen
    // coordinates.
    ClientToScreen(&point);
    OnContextMenu(this, point);
}

void CPelorinView::OnContextMenu(CWnd*, CPoint point)
{
    AfxGetApp()->GetContextMenuManager()->ShowPopupMenu(IDR_POPUP_EDIT, point.x, point.y, this);
}
