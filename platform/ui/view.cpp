#include "view.h"

#include "document.h"
#include "frame.h"
#include "messagebox.h"
#include "previewframe.h"
#include "printdialog.h"
#include "printspooler.h"
#include "stringtable.h"
#include "thread.h"
#include "platform/os/system.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT(){WM_INITIALUPDATE, 0, 0, 0, &msgmap::Plain<ThisClass, &ThisClass::OnInitialUpdate>}, END_MESSAGE_MAP()

                                                                                                      CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    CPrintDialog dialog(FALSE, pInfo->m_pd.Flags, AfxGetMainWnd());
    dialog.m_pd = pInfo->m_pd;
    dialog.m_pd.nFromPage = pInfo->m_pd.nMinPage;
    dialog.m_pd.nToPage = pInfo->m_pd.nMaxPage;
    // The dialog proposes the last destination; printing without it needs one.
    const BOOL defaults = dialog.GetDefaults();
    if (pInfo->m_bPreview) {
        pInfo->m_setup = dialog.m_setup;
        return TRUE;
    }
    if (!defaults && pInfo->m_bDirect)
        return FALSE;
    if (!pInfo->m_bDirect && dialog.DoModal() != IDOK)
        return FALSE;
    pInfo->m_pd = dialog.m_pd;
    pInfo->m_setup = dialog.m_setup;
    pInfo->m_strOutput = dialog.m_strOutput;
    pInfo->m_strPrinter = dialog.m_strPrinter;
    SetDefaultPrintDestination({dialog.m_setup, dialog.m_strOutput, dialog.m_strPrinter});
    return TRUE;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrintPreview()
{
    CPreviewFrame::Open(this);
}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint()
{
    CPrintInfo info;
    info.m_bDirect = m_currentCommand == ID_FILE_PRINT_DIRECT;
    if (!OnPreparePrinting(&info))
        return;
    // For a printer the pages go to a file of their own, which the spooler then takes.
    char spoolFile[MAX_PATH] = "";
    if (!info.m_strPrinter.IsEmpty()) {
        char folder[MAX_PATH];
        if (!GetTempPath(sizeof folder, folder) || !GetTempFileName(folder, "prn", 0, spoolFile)) {
            AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_START_PRINT), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        info.m_strOutput = spoolFile;
    }
    PrintPages(info);
    if (*spoolFile)
        DeleteFile(spoolFile);
}

void CView::PrintPages(CPrintInfo& info)
{
    CPrinterDC dc(info.m_setup, info.m_strOutput);
    const CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    if (dc.StartDoc(title) <= 0) {
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_START_PRINT), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    OnBeginPrinting(&dc, &info);
    bool error = false;
    for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= info.GetToPage(); ++info.m_nCurPage) {
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        if (dc.StartPage() < 0) {
            error = true;
            break;
        }
        OnPrint(&dc, &info);
        if (dc.EndPage() < 0) {
            error = true;
            break;
        }
        // A page range up to the last possible page would wrap the counter.
        if (info.m_nCurPage == 0xFFFF)
            break;
    }
    OnEndPrinting(&dc, &info);
    if (error || dc.EndDoc() <= 0) {
        dc.AbortDoc();
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_PRINT), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString reason;
    if (!info.m_strPrinter.IsEmpty() && !SpoolToPrinter(info.m_strPrinter, info.m_strOutput, title, reason))
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_PRINT) + "\n" + reason, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_COMMAND && !pHandlerInfo)
        m_currentCommand = nID;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const CCreateContext* context = static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (m_pPreview)
        m_pPreview->DestroyWindow();
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
}

void CView::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    OnPrepareDC(dc, nullptr);
    OnDraw(dc);
    ReleaseDC(dc);
}

CWnd* CreatePaneView(const CRuntimeClass* viewClass, CCreateContext* context, CWnd* parent, const RECT& rect, UINT id)
{
    if (!viewClass || !viewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)) || !parent || !parent->GetSafeHwnd())
        return nullptr;
    CObject* object = viewClass->CreateObject();
    CWnd* window = dynamic_cast<CWnd*>(object);
    if (!window) {
        delete object;
        return nullptr;
    }
    const bool deletesItself = dynamic_cast<CView*>(window) != nullptr;
    if (!window->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id, context)) {
        if (!deletesItself)
            delete window;
        return nullptr;
    }
    return window;
}

void ActivateViewOnPress(CWnd* window)
{
    for (CWnd* w = window; w && !dynamic_cast<CFrameWnd*>(w); w = w->GetParent())
        if (auto* view = dynamic_cast<CView*>(w)) {
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->SetActiveView(view);
            return;
        }
}
