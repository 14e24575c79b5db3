/*
 * Keeps the document's undo and redo lists of CBackup snapshots and serves the two Edit menu
 * items. A command calls SaveUndoStep before it changes the structure; undo and redo then share
 * StepBack, which takes the newest step from one list, stores the present state in the other and
 * restores the step. While m_undoGroup is set, no step is saved and both commands are disabled, so
 * a whole run counts as one step.
 */
#include "pelorindoc.h"

#include "backup.h"

#include "model/base/conf.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/stringtable.h"

namespace {

constexpr UINT IDS_UNDO = 191;  // "&Undo\tCtrl+Z"
constexpr UINT IDS_UNDO_ACTION = 192;  // "&Undo: %s\tCtrl+Z"
constexpr UINT IDS_REDO = 193;  // "&Redo\tCtrl+Y"
constexpr UINT IDS_REDO_ACTION = 194;  // "&Redo: %s\tCtrl+Y"

}  // namespace

int CPelorinDoc::SaveUndoStep(int code)
{
    if (code == UndoEndGroup) {
        m_undoGroup = 0;
        return 0;
    }
    if (m_undoGroup)
        return 0;
    auto backup = std::make_unique<CBackup>(code, &m_structure, IsModified());
    // At a limit of 2 with two steps, the oldest goes before the new one is added. The empty test
    // protects pop_front when the limit is 0.
    if (!m_undoList.empty() && int(m_undoList.size()) >= theConf.UndoRedo.MaxCount)
        m_undoList.pop_front();
    m_undoList.push_back(std::move(backup));
    // Redo steps lead on from a state that the coming change replaces.
    while (!m_redoList.empty())
        m_redoList.pop_back();
    if (code == UndoStartStructureSolution)
        m_undoGroup = 1;
    return int(m_undoList.size());
}

void CPelorinDoc::DropNewestUndoStep()
{
    if (!m_undoList.empty())
        m_undoList.pop_back();
}

void CPelorinDoc::StepBack(BackupList& from, BackupList& to)
{
    CWaitCursor wait;
    std::unique_ptr<CBackup> step = std::move(from.back());
    from.pop_back();
    // Must precede Restore, which overwrites the state this snapshot has to hold.
    to.push_back(std::make_unique<CBackup>(step->m_code, &m_structure, IsModified()));
    step->Restore(&m_structure);
    SetModifiedFlag(step->m_modified);
    UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
}

void CPelorinDoc::OnEditUndo()
{
    if (!m_undoList.empty() && !m_undoGroup)
        StepBack(m_undoList, m_redoList);
}

void CPelorinDoc::OnEditRedo()
{
    if (!m_redoList.empty() && !m_undoGroup)
        StepBack(m_redoList, m_undoList);
}

int CPelorinDoc::LastUndoCode() const
{
    return m_undoList.empty() ? 0 : m_undoList.back()->m_code;
}

void CPelorinDoc::UpdateUndoItem(CCmdUI* pCmdUI, const BackupList& list, UINT enabledFormat, UINT disabledText) const
{
    const bool enabled = !list.empty() && !m_undoGroup;
    pCmdUI->Enable(enabled);
    // Toolbar buttons are updated without a menu and need no text.
    if (!pCmdUI->m_pMenu)
        return;
    CString text;
    if (enabled) {
        CString format;
        format.LoadString(enabledFormat);
        text.Format(format, list.back()->m_actionText.GetString());
    } else {
        text.LoadString(disabledText);
    }
    pCmdUI->SetText(text);
}

void CPelorinDoc::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    UpdateUndoItem(pCmdUI, m_undoList, IDS_UNDO_ACTION, IDS_UNDO);
}

void CPelorinDoc::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    UpdateUndoItem(pCmdUI, m_redoList, IDS_REDO_ACTION, IDS_REDO);
}
