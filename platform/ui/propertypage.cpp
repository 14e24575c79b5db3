/*
 * Gives a sheet's page its default behaviour. The sheet makes the window with CreatePage, calls
 * OnSetActive before showing it and OnKillActive on leaving it, and these two move the data
 * between controls and members. The other hooks agree by default, so a derived page overrides
 * those where it has work to do or may refuse.
 */
#include "propertypage.h"

#include "propertysheet.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate)
{
    m_psp.pszTemplate = nIDTemplate;
    // The flag is set only when the string loads; otherwise GetCaption falls back to the
    // template's caption.
    if (nIDCaption && m_psp.pszTitle.LoadString(nIDCaption))
        m_psp.dwFlags |= PSP_USETITLE;
}

CString CPropertyPage::GetCaption() const
{
    if (m_psp.dwFlags & PSP_USETITLE)
        return m_psp.pszTitle;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    return dialogTemplate && dialogTemplate->caption ? CString(dialogTemplate->caption) : CString();
}

BOOL CPropertyPage::CreatePage(CPropertySheet* sheet, const CRect& area)
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!dialogTemplate)
        return FALSE;
    DialogTemplate page = *dialogTemplate;
    // The copy becomes a captionless child whatever the template says, and stays hidden until
    // ShowPage has the consent of OnSetActive.
    page.style = (page.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD;
    m_pParentWnd = sheet;
    m_modified = false;
    m_firstSetActive = true;
    if (!CreateFromTemplate(page, sheet))
        return FALSE;
    MoveWindow(area);
    // Sent after the reset and the move, so OnInitDialog sees the final size and a SetModified
    // made there is kept.
    SendMessage(WM_INITDIALOG, 0, 0);
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_modified = bChanged != FALSE;
    // While the sheet is up, the page is its child.
    if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent()))
        sheet->PageModified();
}

BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CPropertyPage::OnSetActive()
{
    // OnInitDialog filled the controls the first time.
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}
