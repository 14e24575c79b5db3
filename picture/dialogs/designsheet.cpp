/*
 * Keeps a preview in step with the property pages and controls when Apply takes effect.
 * OnInitDialog fills the preview before creating its column; afterwards RefreshPreview reads the
 * active page, lets the subclass refill the preview and repaints it. OnCommand handles the check
 * box itself and wraps the base class's Apply.
 */
#include "designsheet.h"

#include "platform/ui/propertypage.h"

IMPLEMENT_DYNAMIC(CDesignSheet, CPropertySheet)

CDesignSheet::CDesignSheet(UINT caption) : CPropertySheet(caption) {}

BOOL CDesignSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (!m_showPreview)
        return TRUE;
    FillPreview();
    Preview().m_rendered = m_rendered;
    m_previewShown = CreatePreviewColumn();
    if (m_previewShown)
        Preview().Refresh();
    return TRUE;
}

bool CDesignSheet::CreatePreviewColumn()
{
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    MoveWindow(window.left, window.top, window.Width() + 100, window.Height(), FALSE);
    // The client area was measured before widening, so its old right edge is where the new column
    // starts.
    m_extraOrigin = CPoint(client.right, 0);
    if (CPropertyPage* page = GetActivePage()) {
        CRect pageRect;
        page->GetWindowRect(&pageRect);
        CPoint top(pageRect.left, pageRect.top);
        ScreenToClient(&top);
        m_extraOrigin.y = top.y;
    }
    const int x = m_extraOrigin.x;
    const int y = m_extraOrigin.y;
    const bool shown = Preview().Create(CRect(x, y, x + 80, y + 80), this, IDC_DESIGN_PREVIEW) != FALSE;
    m_renderedBox.Create("&Rendered", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                         CRect(x, y + 96, x + 92, y + 110), this, IDC_DESIGN_RENDERED);
    if (CWnd* ok = GetDlgItem(IDOK))
        m_renderedBox.SetFont(ok->GetFont());
    m_renderedBox.SetCheck(m_rendered ? BST_CHECKED : BST_UNCHECKED);
    return shown;
}

void CDesignSheet::RefreshPreview()
{
    CPropertyPage* page = GetActivePage();
    // m_previewShown stays false until OnInitDialog has made the column, so earlier calls do
    // nothing.
    if (!m_previewShown || !page || !page->GetSafeHwnd())
        return;
    page->UpdateData(TRUE);
    FillPreview();
    Preview().m_rendered = m_rendered;
    Preview().Refresh();
}

BOOL CDesignSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDC_DESIGN_RENDERED && HIWORD(wParam) == BN_CLICKED) {
        m_rendered = m_renderedBox.GetCheck() == BST_CHECKED;
        RefreshPreview();
        return TRUE;
    }
    if (id != UINT(ID_APPLY_NOW) || HIWORD(wParam) != BN_CLICKED)
        return CPropertySheet::OnCommand(wParam, lParam);
    // The pages apply first; a page that refuses keeps the sheet as it is.
    CPropertyPage* active = GetActivePage();
    // A refused value ends here, before the base class or m_apply acts.
    if (active && !active->UpdateData(TRUE))
        return TRUE;
    CPropertySheet::OnCommand(wParam, lParam);
    // A page still marked modified has not applied, so m_apply is withheld and the marks stay.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsModified())
            return TRUE;
    if (m_apply)
        m_apply();
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->SetModified(FALSE);
    return TRUE;
}
