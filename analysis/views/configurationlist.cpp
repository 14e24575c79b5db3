// The commands of the configuration list: a run's result taken into the structure (by hand or
// after a row stayed selected for a moment), the present structure added as a configuration,
// configurations deleted, their comments edited and the runs ranked again.
#include "dataview.h"

#include "document/pelorindoc.h"
#include "jobs/files/jobresults.h"
#include "model/base/programmessages.h"
#include "model/structure.h"
#include "setup/cfgcommentdlg.h"

#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"

// Applies the result behind the first selected row to the structure. The row's item data holds the
// index into results, which is checked because the row number itself says nothing about the
// position there. The undo step has to be saved before ApplyResult changes the structure.
void CDataView::OnSelectConfiguration()
{
    CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    const int index = int(list.GetItemData(row));
    CPelorinDoc* doc = GetDocument();
    CStructure& s = Structure();
    if (index < 0 || index >= s.diff42.results.GetSize())
        return;
    doc->SaveUndoStep(UNDO_SELECT_CONFIGURATION);
    ApplyResult(s, index);
    doc->RunAutoBuild();
    doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(nullptr, 0);
    doc->UpdateAllViews(this, HINT_RESULTS_CHANGED);
    // The row is selected again with m_bSyncing raised. The former value is put back, not FALSE,
    // so that a caller which had already raised it keeps it raised.
    const BOOL syncing = m_bSyncing;
    m_bSyncing = TRUE;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bSyncing = syncing;
}

void CDataView::OnRowChosen(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_nListKind == ListConfigurations && GetListCtrl().GetSelectedCount() == 1)
        OnSelectConfiguration();
}

void CDataView::OnUpdateSelectConfiguration(CCmdUI* pCmdUI)
{
    const CListCtrl& list = GetListCtrl();
    pCmdUI->Enable(list.GetItemCount() > 0 && list.GetSelectedCount() == 1);
}

void CDataView::OnAddConfiguration()
{
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UNDO_ADD_CONFIGURATION);
    // SendMessage returns only once the main window has handled the message, so the views are
    // refreshed afterwards.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CALCCOSTFUNCTION, 3, 0);
    doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(nullptr, HINT_RESULTS_CHANGED);
}

void CDataView::OnUpdateAddConfiguration(CCmdUI* pCmdUI)
{
    const CStructure& s = Structure();
    pCmdUI->Enable(s.cellValid && s.parms.sites.GetSize() > 0);
}

void CDataView::OnDeleteConfiguration()
{
    CListCtrl& list = GetListCtrl();
    if (list.GetSelectedCount() == 0)
        return;
    CPelorinDoc* doc = GetDocument();
    CStructure& s = Structure();
    doc->SaveUndoStep(UNDO_DELETE_CONFIGURATIONS);
    // Going from the end keeps the indexes still to come valid. With 1 and 3 selected, 3 is
    // removed first and 1 is still 1. Rows of higher results keep outdated item data meanwhile,
    // but the loop doesn't look for those indexes again.
    for (INT_PTR index = s.diff42.results.GetSize() - 1; index >= 0; --index) {
        const int row = FindRowByIndex(int(index));
        if (row < 0 || !list.GetItemState(row, LVIS_SELECTED))
            continue;
        // Answering no keeps the configuration being shown and goes on with the others.
        if (s.diff42.results[index].runNumber == s.diff42.shownConfiguration &&
            AfxMessageBox(IDS_DELETE_CURRENT_CONFIGURATION, MB_YESNO) != IDYES)
            continue;
        list.DeleteItem(row);
        s.diff42.results.RemoveAt(index);
    }
    doc->SetModifiedFlag(TRUE);
    doc->UpdateAllViews(nullptr, 0);
    doc->UpdateAllViews(this, HINT_RESULTS_CHANGED);
}

void CDataView::OnEditComment()
{
    if (m_nListKind != ListConfigurations)
        return;
    CListCtrl& list = GetListCtrl();
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    CStructure& s = Structure();
    // Without a selected row the index is -1 and the range check below ends the command.
    const int index = row >= 0 ? int(list.GetItemData(row)) : -1;
    if (index < 0 || index >= s.diff42.results.GetSize())
        return;
    CDiff42CfgCommentDlg dialog(this);
    dialog.m_comment = s.diff42.results[index].comment;
    if (dialog.DoModal() != IDOK)
        return;
    CPelorinDoc* doc = GetDocument();
    // Saved only after OK, so a cancelled dialog leaves no undo step, and before the comment
    // changes.
    doc->SaveUndoStep(UNDO_CONFIGURATION_COMMENT);
    s.diff42.results[index].comment = dialog.m_comment;
    doc->SetModifiedFlag(TRUE);
    OnUpdate(this, 0, nullptr);
}

void CDataView::OnUpdateEditComment(CCmdUI* pCmdUI)
{
    // Several rows may be selected, but OnEditComment then takes the first of them.
    pCmdUI->Enable(m_nListKind == ListConfigurations && GetListCtrl().GetSelectedCount() > 0);
}

void CDataView::OnAutoSelection()
{
    m_bAutoSelection = !m_bAutoSelection;
    AfxGetApp()->WriteProfileInt("ListView", "AutoSelection", m_bAutoSelection ? 1 : 0);
}

void CDataView::OnUpdateAutoSelection(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bAutoSelection ? 1 : 0);
}

void CDataView::OnListUpdate()
{
    if (m_nListKind != ListConfigurations)
        return;
    Structure().diff42.RankResults();
    OnUpdate(this, 0, nullptr);
}

// Returns 1 when the remembered row passed every check and 0 when nothing is to be done. The timer
// is killed and the row forgotten first, so each wait leads to one attempt at most.
int CDataView::OnAutoSelectTimer()
{
    if (m_nAutoSelectTimer) {
        KillTimer(m_nAutoSelectTimer);
        m_nAutoSelectTimer = 0;
    }
    const int remembered = m_nAutoSelectRow;
    m_nAutoSelectRow = -1;
    CListCtrl& list = GetListCtrl();
    // The selection may have moved on during the wait. The row counts only if it is still the
    // single selected one.
    if (remembered < 0 || list.GetSelectedCount() != 1 || list.GetNextItem(-1, LVNI_SELECTED) != remembered)
        return 0;
    const CStructure& s = Structure();
    const int index = int(list.GetItemData(remembered));
    if (index < 0 || index >= s.diff42.results.GetSize() ||
        s.diff42.results[index].runNumber == s.diff42.shownConfiguration)
        return 0;
    // Posted, not called, so the selection runs after this handler has returned.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_CFG_SELECT);
    return 1;
}
