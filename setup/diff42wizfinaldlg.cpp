// The wizard's summary page: what will run, the warnings of the automatic settings, the expert
// settings, and the wizard's only Finish button, "Start".
#include "setup/diff42wizsheet.h"

#include "platform/core/cstring.h"

BEGIN_MESSAGE_MAP(CDiff42WizFinalDlg, CPropertyPage)
ON_BN_CLICKED(IDC_WIZ_ADVANCED, &CDiff42WizFinalDlg::OnAdvanced)
END_MESSAGE_MAP()

BOOL CDiff42WizFinalDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetTitleFont();
    return TRUE;
}

void CDiff42WizFinalDlg::ShowSummary()
{
    CString text;
    Sheet().GetSummaryText(text, 1);
    SetDlgItemText(IDC_WIZ_CONTENTS, text);
}

BOOL CDiff42WizFinalDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CDiff42WizSheet& sheet = Sheet();
    ShowSummary();
    SetDlgItemText(IDC_SUMMARY_WARNINGS, sheet.m_autoMessages.GetSize() > 0 ? sheet.m_autoMessages[0] : CString());
    sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    if (CWnd* finish = sheet.GetDlgItem(ID_WIZFINISH)) {
        CString start;
        start.LoadString(IDS_WIZ_START);
        finish->SetWindowText(start);
    }
    return TRUE;
}

void CDiff42WizFinalDlg::OnAdvanced()
{
    Sheet().RunAdvancedSettings(3, -1);
    ShowSummary();
}

BOOL CDiff42WizFinalDlg::OnWizardFinish()
{
    // The environment's questions about the job's folder come here, where the wizard ends.
    return Sheet().m_environmentPage.ConfirmScriptLocation();
}
