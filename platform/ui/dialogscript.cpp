/*
 * Plays the user in modal dialogs by running queued scripts on them, and passes the choice of
 * service on to DialogsInForce. Each run takes at most one script, is recorded before the script
 * starts, and gets its result once the dialog has ended.
 */
#include "dialogscript.h"

#include "dialog.h"

using DialogsInForce = ServiceInForce<CDialogService, CScriptedDialogs>;

size_t CScriptedDialogs::PendingScripts() const
{
    size_t pending = m_inOrder.Pending();
    for (const auto& [id, script] : m_byTemplate)
        pending += script.Pending();
    return pending;
}

void CScriptedDialogs::Clear()
{
    m_inOrder.Clear();
    m_byTemplate.clear();
    m_runs.clear();
}

void CScriptedDialogs::RunModal(CDialog& dialog)
{
    const UINT templateId = dialog.GetTemplateID();
    CString caption;
    dialog.GetWindowText(caption);
    DialogScript script;
    const auto queued = m_byTemplate.find(templateId);
    // The short circuit matters: when the template's own queue yields a script, the in-order queue
    // is not touched and keeps its next one for a later dialog.
    const bool scripted = (queued != m_byTemplate.end() && queued->second.Next(script)) || m_inOrder.Next(script);
    // Nested dialogs record themselves while the script runs, so the record is kept by index.
    const size_t run = m_runs.size();
    m_runs.push_back(Run{templateId, caption, scripted, IDCANCEL});
    if (scripted)
        script(dialog);
    if (dialog.IsRunningModal())
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(dialog.GetDlgItem(IDCANCEL)));
    if (dialog.IsRunningModal())
        dialog.EndDialog(IDCANCEL);
    m_runs[run].result = dialog.GetModalResult();
}

CScriptedDialogs& HeadlessDialogs()
{
    return DialogsInForce::HeadlessService();
}

CDialogService* SetDialogService(CDialogService* service)
{
    return DialogsInForce::Set(service);
}

CDialogService& GetDialogService()
{
    return DialogsInForce::Get();
}
