// Load Structure: back to the list of structures of the file a document came from.
#include "pelorindoc.h"

#include "model/base/programmessages.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/wnd.h"

namespace {

constexpr UINT IDS_SOURCE_CHANGED = 574;  // "Warning!\rFile %1\rhas changed since last loading operation!"

}  // namespace

void CPelorinDoc::OnLoadStructure()
{
    FileInfo info;
    // A file whose information cannot be read counts as time 0, so a recorded time of, say, 500
    // then differs and leads to the warning and the reopening as well.
    const LONGLONG sourceTime = GetFileInfo(m_origin.sourcePath, info) ? info.lastWriteTime : 0;
    const bool changed = sourceTime != m_origin.sourceTime;
    if (changed)
        AfxMessageBox(FormatMessageText(IDS_SOURCE_CHANGED, m_origin.sourcePath.GetString()), MB_ICONEXCLAMATION);
    if (changed || convertentry::GetStructureCount(m_origin.containerPath) != m_origin.structureCount) {
        // The container of a FormatContainer origin is kept, as in DeleteTemporaryFiles; another
        // one is removed before the source is opened anew.
        if (m_origin.formatCode != FormatContainer)
            DeleteFile(m_origin.containerPath);
        AfxGetApp()->OpenDocumentFile(m_origin.sourcePath);
        return;
    }
    CWnd* main = AfxGetMainWnd();
    if (!main)
        return;
    // The message is handled after this method has returned, so it carries a heap copy; once
    // posted, the copy is the receiver's to delete.
    auto* origin = new DocumentOrigin(m_origin);
    if (!main->PostMessage(WM_OPENSTRUCTURELIST, 0, reinterpret_cast<LPARAM>(origin)))
        delete origin;
}

void CPelorinDoc::OnUpdateLoadStructure(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_origin.structureCount > 1);
}
