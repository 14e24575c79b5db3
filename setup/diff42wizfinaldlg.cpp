// The wizard's summary page: what will run, the warnings of the automatic settings, the expert
// settings, and the wizard's only Finish button, "Start".
#include "setup/diff42wizsheet.h"

#include "platform/core/cstring.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

BEGIN_MESSAGE_MAP(CDiff42WizFinalDlg, CPropertyPage)
ON_BN_CLICKED(IDC_WIZ_ADVANCED, &CDiff42WizFinalDlg::OnAdvanced)
END_MESSAGE_MAP()

BOOL CDiff42WizFinalDlg::OnInitDialog()
{
    CDiff42WizPage::OnInitDialog();
    return TRUE;
}

void CDiff42WizFinalDlg::ShowSummary()
{
    CString text;
    Sheet().GetSummaryText(text, 1);
    SetDlgItemText(IDC_WIZ_CONTENTS, text);
}

void CDiff42WizFinalDlg::ShowWarnings()
{
    // What looks doubtful comes first, then the automatic settings' warning.
    CDiff42WizSheet& sheet = Sheet();
    CStringArray lines;
    sheet.ListDoubts(lines);
    if (sheet.m_autoMessages.GetSize() > 0)
        lines.Add(sheet.m_autoMessages[0]);
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    SetDlgItemText(IDC_SUMMARY_WARNINGS, text);
}

BOOL CDiff42WizFinalDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CDiff42WizSheet& sheet = Sheet();
    ShowSummary();
    ShowWarnings();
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
    CDiff42WizSheet& sheet = Sheet();
    if (const CString problem = sheet.StartProblem(); !problem.IsEmpty()) {
        AfxMessageBox(FormatMessageText(IDS_WIZ_CANNOT_START, problem.GetString()), MB_ICONSTOP);
        return FALSE;
    }
    // The environment's questions about the job's folder come here, where the wizard ends.
    return sheet.m_environmentPage.ConfirmScriptLocation(sheet);
}
