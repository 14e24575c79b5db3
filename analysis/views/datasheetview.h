// CDataSheetView: the pane that shows a rich-text report of a structure in a read-only rich-edit
// control: the data sheet (bibliographic and crystal data, coordinates, displacement parameters,
// reported geometry) or the results report of the engine runs. It rebuilds only while it is
// shown and something relevant changed, and copies, saves (RTF or plain text) and prints.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/ui/richedit.h"
#include "platform/ui/view.h"
#include "resources/resourceids.h"

class CPelorinDoc;
class CStructure;

// The pane's two kinds, as the lower data pane's setting names them.
constexpr int DATASHEET_KIND = 100;
constexpr int RESULTS_REPORT_KIND = 102;

// View-update hints: rebuild the data sheet, rebuild the results report.
constexpr LPARAM HINT_DATASHEET = 0x10000;
constexpr LPARAM HINT_RESULTS_REPORT = 0x40000;

// Strings of the pane.
constexpr UINT IDS_DATASHEET_PRINT_TITLE = 449;
constexpr UINT IDS_DATASHEET_PRINT_PAGE = 450;
constexpr UINT IDS_DATASHEET_FORMATTING = 599;
constexpr UINT IDS_DATASHEET_DONE = 600;
constexpr UINT IDS_DATASHEET_INTERRUPTED = 601;

constexpr int DATASHEET_POPUP = 11;
constexpr int RESULTS_REPORT_POPUP = 13;

// The pane's rich-edit control: a button pressed on it makes the pane its frame's active view,
// and the context menu it is asked for is the pane's.
class CReportRichEdit : public CRichEditCtrl {
protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ActivatePane();
};

class CDataSheetView : public CView {
    DECLARE_DYNCREATE(CDataSheetView)
public:
    // The control's text limit.
    static constexpr long TextLimit = 0x100000;

    ~CDataSheetView() override;

    CPelorinDoc* GetDocument() const;
    CStructure& Structure() const;
    CRichEditCtrl& RichEdit() { return m_RichEdit; }

    // Append a whole document to m_strText: the data sheet of the structure by the section
    // switches, or the results report by the settings.
    void BuildDataSheet();
    void BuildResultsReport();
    // The control's content into the file as plain text or RTF; 0, or -1 (with a message naming
    // the file) when it cannot be written.
    int SaveToFile(BOOL plainText, const char* path);
    // Save Data As: the save dialog, then SaveToFile.
    void SaveData();
    // The settings dialog's values taken: switches stored, the sheet rebuilt when shown.
    void ApplySettings(const int* switches);

    int m_nKind = DATASHEET_KIND;
    CReportRichEdit m_RichEdit;
    CString m_strText;
    int m_nStreamPos = 0;
    int m_bDirty = 1;
    int m_bBiblio = 1;
    int m_bCrystal = 1;
    int m_bParms = 1;
    int m_bTherms = 1;
    int m_bSelDistAng = 1;
    int m_bWyckoff = 1;
    int m_bSiteSymmetry = 0;
    int m_nResultsContent = 0;
    CArray<DWORD> m_PageStarts;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC*) override {}

protected:
    CDataSheetView();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    void OnCopy();
    void OnUpdateCopy(CCmdUI* pCmdUI);
    void OnSettings();
    void OnSaveData();
    void OnUpdateCommand();
    void OnResultsFormat(UINT id);
    void OnUpdateResultsFormat(CCmdUI* pCmdUI);
    void OnResultsFontSize(UINT id);
    void OnUpdateResultsFontSize(CCmdUI* pCmdUI);
    void OnResultsContent(UINT id);
    void OnUpdateResultsContent(CCmdUI* pCmdUI);
    void OnEditParameters();
    DECLARE_MESSAGE_MAP()

private:
    // Lays out the pages from the last known start up to the current page; FALSE when the text
    // ends before it.
    BOOL PaginateTo(CDC* pDC, CPrintInfo* pInfo);
    // The page header, then the text from start on; the first character not printed.
    long PrintPage(CDC* pDC, long start, UINT page);
    // The text from start into the page's printable area (display FALSE: measured only); the
    // first character left over.
    long RenderText(CDC* pDC, long start, BOOL display);
    LPARAM OwnHint() const { return m_nKind == RESULTS_REPORT_KIND ? HINT_RESULTS_REPORT : HINT_DATASHEET; }

    long m_printEnd = 0;  // where printing stops: the text's or the selection's end
};
