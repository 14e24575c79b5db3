// CListView: a view that is a report list. Its list control fills it and is its only child (id
// ListId), so the list's notifications reach the view's message map; the view's window style
// picks the list's view and selection styles.
#pragma once

#include "listctrl.h"
#include "view.h"

class CListView : public CView {
    DECLARE_DYNCREATE(CListView)
public:
    static constexpr UINT ListId = 1;

    CListCtrl& GetListCtrl() { return m_list; }
    // The list draws itself.
    void OnDraw(CDC*) override {}

protected:
    CListView() = default;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_list;
};
