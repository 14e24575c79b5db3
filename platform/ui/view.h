// CView: a window that shows a document. The frame makes it from the document template's view
// class with the document in its creation context; the document lists it and tells it of changes
// (OnUpdate with the sender's hint). It draws in OnDraw when painted and when printed; commands
// it does not handle go on to its document. Views live on the heap and delete themselves when
// their window is destroyed.
//
// Printing: OnFilePrint (the commands 57607, and 57608 without the dialog) asks OnPreparePrinting
// for the pages (DoPreparePrinting runs the print dialog), then draws every page into a
// PDF printer context (for a printer, a temporary file the spooler then takes): OnBeginPrinting, per page OnPrepareDC and OnPrint, OnEndPrinting. The print
// preview draws the pages the same way into bitmaps.
#pragma once

#include "commandids.h"
#include "printinfo.h"
#include "wnd.h"

class CDocument;
class CFrameWnd;
class CPreviewFrame;
struct CCreateContext;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    // The first update, once the frame is complete: OnUpdate with no sender and no hint.
    virtual void OnInitialUpdate();
    // The document changed; the hint says what. Here: the view is invalidated.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // The view became (or stopped being) its frame's active view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // Sets up the context before drawing; while printing (pInfo set) the default ends the run
    // after page 1 when the view does not know its page count.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    // The print dialog, proposing the default destination (printing without the dialog takes
    // that destination, the preview its paper); the choice becomes the default. FALSE cancels.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Draws one page: OnDraw.
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print run; message maps name it for ID_FILE_PRINT and ID_FILE_PRINT_DIRECT.
    void OnFilePrint();
    // The print preview (previewframe.h); message maps name it for ID_FILE_PRINT_PREVIEW.
    void OnFilePrintPreview();

    // The view's own handlers, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CView() = default;
    void PostNcDestroy() override { delete this; }
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    // Draws the view into a context of its client area.
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDocument* m_pDocument = nullptr;

private:
    // Draws the pages into the info's file; for a printer, hands the file to the spooler.
    void PrintPages(CPrintInfo& info);

    friend class CDocument;
    friend class CPreviewFrame;
    CPreviewFrame* m_pPreview = nullptr;
    UINT m_currentCommand = 0;
};

// Makes a window of the class (a view) as a child of the parent with the context in its
// creation; null when the class is no window class or the window cannot be made. A view that
// fails deletes itself.
CWnd* CreatePaneView(const CRuntimeClass* viewClass, CCreateContext* context, CWnd* parent, const RECT& rect, UINT id);

// A press of a mouse button in a view, or in a window inside one, makes that view its frame's
// active view, as the framework's mouse activation does; the panes of a split window take the
// commands of the one last clicked.
void ActivateViewOnPress(CWnd* window);
