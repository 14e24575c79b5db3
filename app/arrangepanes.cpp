// Arrange Panes: the graphics panes in two columns or two rows, either first, and the right column
// shown or hidden. Another arrangement needs a new window, which the document reaches through a
// temporary file of its own.
#include "app/arrangepanesdlg.h"
#include "app/childframe.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "platform/os/system.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/view.h"

#include <optional>

namespace {

// Whether every view of the document stands in this window, so that the document closes with it.
bool OnlyInWindow(CDocument& document, CFrameWnd& frame)
{
    for (POSITION at = document.GetFirstViewPosition(); at;)
        if (document.GetNextView(at)->GetParentFrame() != &frame)
            return false;
    return true;
}

// The document in a new window made by the settings, with its path, title, origin and modified
// flag; the old window goes only once the new one stands, so a failure leaves the document as it
// was. The sizes the old window leaves in the settings as it closes give way to the new ones.
void RebuildWindow(CChildFrame& frame, CPelorinDoc& doc, std::optional<int> mainPaneWidth)
{
    CDocTemplate* docTemplate = doc.GetDocTemplate();
    CString temp;
    if (!docTemplate || !doc.SaveToTempFile(temp)) {
        if (!temp.IsEmpty())
            DeleteFile(temp);
        return;
    }
    auto& settings = theConf.Application;
    settings.GraphicsPaneSize = -2;
    if (mainPaneWidth)
        settings.MainPaneWidth = *mainPaneWidth;
    const auto sizes = settings;
    // Not through the recent-file list: the temporary file is gone in a moment.
    auto* opened = dynamic_cast<CPelorinDoc*>(docTemplate->OpenDocumentFile(temp, FALSE, TRUE));
    DeleteFile(temp);
    if (!opened)
        return;
    const CString path = doc.GetPathName();
    const CString title = doc.GetTitle();
    const BOOL modified = doc.IsModified();
    // The temporary files of the origin are the new document's now; the old one must leave them.
    opened->m_origin = doc.m_origin;
    doc.m_origin = DocumentOrigin();
    frame.DestroyWindow();
    settings.MainPaneWidth = sizes.MainPaneWidth;
    settings.GraphicsPaneSize = sizes.GraphicsPaneSize;
    settings.MaximizeChild = sizes.MaximizeChild;
    if (path.IsEmpty())
        opened->ClearPathName();
    else
        opened->SetPathName(path, FALSE);
    if (title.IsEmpty())
        docTemplate->SetDefaultTitle(opened);
    else
        opened->SetTitle(title);
    opened->SetModifiedFlag(modified);
}

}  // namespace

void CChildFrame::OnArrangePanes()
{
    const int current = GetArrangement();
    int right = 0;
    int minimum = 0;
    m_wndSplitter.GetColumnInfo(1, right, minimum);
    CArrangePanesDlg dialog;
    dialog.m_arrangement = current;
    dialog.m_dataPaneShown = right > 0;
    if (dialog.DoModal() != IDOK)
        return;
    const bool changed = dialog.m_arrangement != current;
    if (changed && AfxMessageBox(IDS_REARRANGE_PANES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    auto& settings = theConf.Application;
    settings.PaneArrange = dialog.m_arrangement;
    settings.GraphicsPaneSize = -2;

    CRect client;
    GetClientRect(&client);
    // Hiding the data pane gives the left column the whole width; showing it leaves it a third.
    std::optional<int> mainPaneWidth;
    if (dialog.m_toggleDataPane)
        mainPaneWidth = dialog.m_dataPaneShown ? -1 : client.Width() * 2 / 3;
    if (!changed) {
        if (mainPaneWidth) {
            settings.MainPaneWidth = *mainPaneWidth;
            m_wndSplitter.SetColumnInfo(0, *mainPaneWidth < 0 ? client.Width() : *mainPaneWidth, 0);
            m_wndSplitter.RecalcLayout();
        }
        return;
    }
    auto* doc = dynamic_cast<CPelorinDoc*>(GetActiveDocument());
    // The arrangement stays stored for the next window when this one cannot go.
    if (!GetActiveView() || !doc || !OnlyInWindow(*doc, *this))
        return;
    RebuildWindow(*this, *doc, mainPaneWidth);
}
