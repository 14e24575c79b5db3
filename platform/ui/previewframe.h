// CPreviewFrame: the print preview of a view (the command 57609). A top-level frame shows one page
// at a time below a bar of Next Page (58114), Prev Page (58115) and Close (58112). Each page is
// drawn by the view's printing protocol (OnPrepareDC, then OnPrint) into a bitmap at the screen's
// resolution, on the paper of the default print destination, when it is first shown; the frame
// paints it scaled into its client area, shrunk by averaging so that thin lines and small letters
// keep every stroke. The keys that the main window's accelerators give the
// three commands (Page Down, Page Up and Esc) work in the preview as well. The view's
// OnBeginPrinting runs when the preview opens and OnEndPrinting when it closes; the preview closes
// with its view.
#pragma once

#include "frame.h"
#include "previewbar.h"
#include "printinfo.h"
#include "platform/gdi/memdc.h"

#include <map>
#include <memory>

class CView;

class CPreviewFrame : public CFrameWnd {
public:
    // The preview of the view, opened on its first page (one open already is brought to the
    // front); null when the view's OnPreparePrinting declines or the window cannot be made.
    static CPreviewFrame* Open(CView* view);

    UINT GetCurrentPage() const { return m_info.m_nCurPage; }
    // The image of the page (white paper at the screen's resolution), drawn when first asked
    // for; null for a page the view does not have.
    CBitmap* GetPageImage(UINT page);
    const CPrintInfo& GetPrintInfo() const { return m_info; }

protected:
    void OnNextPage();
    void OnPrevPage();
    void OnPreviewClose();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    explicit CPreviewFrame(CView* view) : m_view(view) {}
    // The main window's accelerators of the preview's commands, as the preview's own: the preview
    // is a window of its own, which the main window's keys do not reach.
    void TakeMainWindowKeys();
    // Shows the page when the view has it.
    void ShowPage(UINT page);

    CView* m_view;
    CPrintInfo m_info;
    std::unique_ptr<CBitmapDC> m_dc;
    CBitmap* m_paperBitmap = nullptr;  // the one the context had
    std::map<UINT, std::unique_ptr<CBitmap>> m_pages;
    // The first page the view said it does not have; 0 while none.
    UINT m_pastLastPage = 0;
    CPreviewBar m_bar;
};
