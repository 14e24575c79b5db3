/*
 * Answers print dialogs from a script, recording each one shown, and gives access to the service
 * in force, through which callers reach either this dialog or an installed one.
 */
#include "printservice.h"

using PrintDialogInForce = ServiceInForce<CPrintDialogService, CScriptedPrintDialog>;

BOOL CScriptedPrintDialog::DoPrintDialog(CPrintInfo& info)
{
    Choice answer;
    // A Choice starts out as OK, so this is cleared to make a used-up script count as Cancel.
    answer.ok = false;
    const bool scripted = m_script.Next(answer);
    m_shown.push_back({info.m_pd.nMinPage, info.m_pd.nMaxPage, scripted});
    if (!answer.ok || answer.output.IsEmpty())
        return FALSE;
    info.m_strOutput = answer.output;
    // From the caller's flags only PD_NOSELECTION survives; the answer supplies the choice bits.
    info.m_pd.Flags = (info.m_pd.Flags & PD_NOSELECTION) | (answer.flags & (PD_SELECTION | PD_PAGENUMS));
    // A selection the dialog did not offer prints everything.
    if (info.m_pd.Flags & PD_NOSELECTION)
        info.m_pd.Flags &= ~PD_SELECTION;
    info.m_pd.nFromPage = answer.fromPage;
    info.m_pd.nToPage = answer.toPage;
    return TRUE;
}

BOOL CScriptedPrintDialog::GetDefaults(CPrintInfo& info)
{
    if (m_defaultOutput.IsEmpty())
        return FALSE;
    info.m_strOutput = m_defaultOutput;
    return TRUE;
}

CPrintDialogService* SetPrintDialogService(CPrintDialogService* service)
{
    return PrintDialogInForce::Set(service);
}

CPrintDialogService& GetPrintDialogService()
{
    return PrintDialogInForce::Get();
}

CScriptedPrintDialog& HeadlessPrintDialog()
{
    return PrintDialogInForce::HeadlessService();
}
