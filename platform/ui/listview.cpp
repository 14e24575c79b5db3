/*
 * Creates the list control along with the view, passing on the view's list type, single-selection
 * and show-selection style bits, and resizes it to the view's new client size on WM_SIZE.
 */
#include "listview.h"

IMPLEMENT_DYNCREATE(CListView, CView)

BEGIN_MESSAGE_MAP(CListView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

int CListView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD listStyles = LVS_TYPEMASK | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    const DWORD style = WS_CHILD | WS_VISIBLE | (DWORD(lpCreateStruct->style) & listStyles);
    return m_list.Create(style, CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this, ListId) ? 0 : -1;
}

void CListView::OnSize(UINT, int cx, int cy)
{
    m_list.MoveWindow(0, 0, cx, cy);
}
