// The distance and angle list leaves the program as its cells show: copied rows, text files in
// three layouts, printed pages.
#include "distangview.h"

#include "listoutput.h"
#include "panecommon.h"

#include "app/controls/listcopy.h"
#include "document/pelorindoc.h"

#include "platform/ui/cursor.h"

namespace {

constexpr const char* ListTitle = "Distances and angles";

}  // namespace

CString CDistAngView::SelectedRowsText() const
{
    // The leading :: picks the free function of the list output module; without it the call would
    // find this member again. The const_cast is there because GetListCtrl is not const.
    return ::SelectedRowsText(const_cast<CDistAngView*>(this)->GetListCtrl(), m_columnCount);
}

void CDistAngView::CopyRows()
{
    CWaitCursor wait;
    PutTextOnClipboard(*this, SelectedRowsText());
}

void CDistAngView::SaveList()
{
    CString path;
    int layout = 0;
    // The chosen layout goes to ExportList as its kind; when ChooseListFile returns false, nothing
    // is written.
    if (ChooseListFile(GetDocument()->GetPathName(), path, layout))
        ExportList(layout, path);
}

int CDistAngView::ExportList(int kind, const char* path)
{
    return WriteListText(GetListCtrl(), *this, kind, path);
}

BOOL CDistAngView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // Has to come before DoPreparePrinting, which shows the print dialog and so needs the
    // selection choice already set in pInfo.
    ListPrinting::OfferSelection(GetListCtrl(), pInfo);
    return DoPreparePrinting(pInfo);
}

void CDistAngView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // The base class sets up the device context first, so what PreparePage sets afterwards stands.
    CListView::OnPrepareDC(pDC, pInfo);
    ListPrinting::PreparePage(pDC, pInfo);
}

void CDistAngView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_printing.Begin(pDC, pInfo, GetListCtrl());
}

void CDistAngView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CString title;
    title.LoadString(IDS_PRINT_LIST_OF);
    m_printing.PrintPage(pDC, pInfo, GetListCtrl(), ListTitle + title + GetDocument()->GetTitle());
}
