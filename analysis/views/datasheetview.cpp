/*
 * Shows either the data sheet or the results report as RTF in a rich edit control that fills the
 * pane, and copies, saves and prints from that control. OnUpdate is the centre: it builds the
 * whole text into m_strText and streams it in through ReadViewText. A pane of zero width isn't
 * rendered but marked with m_bDirty, and OnSize catches up once it opens. Settings live in theConf
 * and are followed by another OnUpdate. Printing depends on m_PageStarts, which OnBeginPrinting
 * seeds, OnPrepareDC extends before a page is printed and OnEndPrinting clears.
 */
#include "datasheetview.h"

#include "datasheetdlg.h"
#include "panecommon.h"
#include "reportfile.h"

#include "document/files/savedialogs.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/frame.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Ends without a blank because BuildResultsReport adds the font size directly behind it. The blank
// after that size is what ends the RTF control word.
const char FormattedResultsHead[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss Arial;}{\\f3\\fswiss Arial;}{\\f4\\froman\\fprq2\\fcharset2 Symbol;}}{\\colortbl\\red0\\green0"
    "\\blue0;}\\deflang1033\\pard\\plain\\lang1031\\f2";
// Uses a fixed-pitch font. The size given here is overridden by the one BuildResultsReport
// appends.
const char PlainResultsHead[] =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fmodern\\fprq1 Courier New;}{\\f3\\froman Times New Roman;}{\\f4\\fmodern\\fprq1 Courier New;}}"
    "{\\colortbl\\red0\\green0\\blue0;}\\deflang1031\\pard\\plain\\f2\\fs16\\cf0 ";

// The brace closes the group opened by the head, so every built text has to end with this.
const char DocumentTail[] = "\n\\par }";

// The stream-in callback's cookie: the view, whose text is handed out from its read position.
DWORD ReadViewText(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    auto* view = reinterpret_cast<CDataSheetView*>(cookie);
    const int left = view->m_strText.GetLength() - view->m_nStreamPos;
    // Hands out at most what is left. For 10000 characters and a buffer of 4096 the calls give
    // 4096, 4096, 1808 and then 0, which ends the streaming.
    const LONG count = std::max(0, std::min<int>(cb, left));
    std::memcpy(buffer, view->m_strText.GetString() + view->m_nStreamPos, size_t(count));
    view->m_nStreamPos += count;
    *pcb = count;
    return 0;
}

// The stream-out callback, with a std::string as its cookie. It takes each block whole and reports
// that in pcb. The zero returned lets the control go on.
DWORD WriteToString(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), size_t(cb));
    *pcb = cb;
    return 0;
}

CString StringText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportRichEdit, CRichEditCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CReportRichEdit::ActivatePane()
{
    auto* pane = dynamic_cast<CView*>(GetParent());
    CFrameWnd* frame = pane ? pane->GetParentFrame() : nullptr;
    // Needed because the control covers the pane and gets the clicks itself. Without it, commands
    // would still go to the view that was active before.
    if (frame && frame->GetActiveView() != pane)
        frame->SetActiveView(pane);
}

void CReportRichEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    ActivatePane();
    CRichEditCtrl::OnLButtonDown(nFlags, point);
}

// The click isn't passed on to the control's own handler, it only activates the pane.
void CReportRichEdit::OnRButtonDown(UINT, CPoint)
{
    ActivatePane();
}

void CReportRichEdit::OnContextMenu(CWnd*, CPoint point)
{
    // Sent on under the pane's own handle, so that the view's OnContextMenu picks the popup that
    // fits its kind.
    if (CWnd* pane = GetParent())
        pane->SendMessage(WM_CONTEXTMENU, WPARAM(pane->GetSafeHwnd()), MAKELPARAM(point.x, point.y));
}

IMPLEMENT_DYNCREATE(CDataSheetView, CView)

BEGIN_MESSAGE_MAP(CDataSheetView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_EDIT_COPY, &CDataSheetView::OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CDataSheetView::OnUpdateCopy)
ON_COMMAND(ID_DATASHEET_SETTINGS, &CDataSheetView::OnSettings)
ON_COMMAND(ID_LIST_SAVE_AS, &CDataSheetView::OnSaveData)
ON_COMMAND(ID_PANE_UPDATE, &CDataSheetView::OnUpdateCommand)
ON_COMMAND_RANGE(ID_RESULTS_PLAIN, ID_RESULTS_FORMATTED, &CDataSheetView::OnResultsFormat)
ON_UPDATE_COMMAND_UI_RANGE(ID_RESULTS_PLAIN, ID_RESULTS_FORMATTED, &CDataSheetView::OnUpdateResultsFormat)
ON_COMMAND_RANGE(ID_RESULTS_SMALL, ID_RESULTS_NORMAL, &CDataSheetView::OnResultsFontSize)
ON_UPDATE_COMMAND_UI_RANGE(ID_RESULTS_SMALL, ID_RESULTS_NORMAL, &CDataSheetView::OnUpdateResultsFontSize)
ON_COMMAND_RANGE(ID_RESULTS_CURRENT, ID_RESULTS_ALL, &CDataSheetView::OnResultsContent)
ON_UPDATE_COMMAND_UI_RANGE(ID_RESULTS_CURRENT, ID_RESULTS_ALL, &CDataSheetView::OnUpdateResultsContent)
ON_COMMAND(ID_EDIT_ATOM_PARAMETERS, &CDataSheetView::OnEditParameters)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CDataSheetView::CDataSheetView()
{
    const auto& v = theConf.DataView;
    m_bBiblio = v.Biblio;
    m_bCrystal = v.Crystal;
    m_bParms = v.Parms;
    m_bTherms = v.Therms;
    m_bSelDistAng = v.SelDistAng;
    m_bWyckoff = v.Wyckoff;
    m_bSiteSymmetry = v.SiteSymmetry;
}

CDataSheetView::~CDataSheetView() = default;

CPelorinDoc* CDataSheetView::GetDocument() const
{
    return static_cast<CPelorinDoc*>(m_pDocument);
}

CStructure& CDataSheetView::Structure() const
{
    // Needs an attached document, as the pointer isn't checked.
    return GetDocument()->m_structure;
}

int CDataSheetView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Created with an empty rectangle. OnSize gives the control its real size.
    if (!m_RichEdit.Create(0x503008C4, CRect(0, 0, 0, 0), this, 1))
        return -1;
    m_RichEdit.LimitText(TextLimit);
    return 0;
}

void CDataSheetView::OnInitialUpdate()
{
    // Everything set here must come before the base call at the end, which leads to the first
    // OnUpdate. Kinds other than the two this view draws leave m_nKind alone.
    const int kind = theConf.ListView.Type;
    if (kind == DATASHEET_KIND || kind == RESULTS_REPORT_KIND) {
        if (kind != m_nKind)
            m_bDirty = 1;
        m_nKind = kind;
    }
    // Lines end only where the paragraphs do; a table wider than the pane scrolls.
    m_RichEdit.SetTargetDevice(nullptr, 1);
    if (CWinApp* app = AfxGetApp())
        m_nResultsContent = int(app->GetProfileInt("ResultsReport", "Content", m_nResultsContent));
    CView::OnInitialUpdate();
}

// Rebuilds only when the text is stale or the hint asks for this kind. A hidden pane just
// remembers the request in m_bDirty. The data sheet has a second way to be asked for, the
// structure's dataSheetRefresh, which is cleared only after a build and so outlasts the time the
// pane is hidden.
void CDataSheetView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    CRect window;
    GetWindowRect(&window);
    const bool shown = window.Width() > 0;
    CStructure& s = Structure();
    if (m_nKind == DATASHEET_KIND) {
        const bool asked = (lHint & HINT_DATASHEET) != 0 || s.dataSheetRefresh;
        if (!shown) {
            if (asked)
                m_bDirty = 1;
            return;
        }
        if (!m_bDirty && !asked)
            return;
    } else {
        const bool asked = (lHint & HINT_RESULTS_REPORT) != 0;
        if (!shown) {
            if (asked)
                m_bDirty = 1;
            return;
        }
        if (!m_bDirty && !asked)
            return;
    }
    m_strText.Empty();
    // Must be back at zero before StreamIn, or ReadViewText would continue from where the previous
    // text ended.
    m_nStreamPos = 0;
    if (m_nKind == DATASHEET_KIND)
        BuildDataSheet();
    else
        BuildResultsReport();
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(this);
    stream.pfnCallback = ReadViewText;
    m_RichEdit.StreamIn(SF_RTF, stream);
    m_RichEdit.Invalidate();
    m_bDirty = 0;
    if (m_nKind == DATASHEET_KIND)
        s.dataSheetRefresh = 0;
}

void CDataSheetView::BuildDataSheet()
{
    const CStructure& s = Structure();
    const int sites = int(s.parms.sites.GetSize());
    const int therms = int(s.parms.therms.GetSize());
    const int geometry =
        int(s.geomInfos.distances.GetSize() + s.geomInfos.angles.GetSize() + s.geomInfos.torsions.GetSize());
    // Counts the rows of the sections that are switched on. With 10 sites, 6 displacement entries
    // and 4 geometry entries the total is 20, and the sections start at 0, 10 and 16. Without the
    // coordinates it is 10, with starts at 0 and 6.
    const int total = (m_bParms ? sites : 0) + (m_bTherms ? therms : 0) + (m_bSelDistAng ? geometry : 0);
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(IDS_DATASHEET_FORMATTING);
    m_strText += DataSheetRtfHead;
    // The entry for the coordinates is null because their heading depends on the kind of
    // displacement and is chosen below.
    static const char* const Headings[] = {
        "\\b \\ul Bibliographic data\\ul0 \\b0 \\par \\par \n",
        "\\b \\ul Crystal data\\ul0 \\b0 \n",
        nullptr,
        "\\par \\b \\ul Anisotropic displacement parameters (in \\'C5 {\\super 2})\\ul0 \\b0 \\par \n",
        "\\par \\b \\ul Selected geometric parameters (\\'C5, \\'B0)\\ul0 \\b0 \\par \n",
    };
    const int isoKind = s.parms.GetIsotropicDisplacementKind();
    const char* coordinates =
        isoKind == 4 || isoKind == 5
            ? "\\par \\b \\ul Atomic coordinates and isotropic displacement parameters (in \\'C5 {\\super 2})\\ul0 "
              "\\b0 \\par \n"
            : "\\par \\b \\ul Atomic coordinates\\ul0 \\b0 \\par \n";
    // Here the displacement parameters come before the geometry, while the dialog's switches have
    // them the other way round. The section numbers below follow this order.
    const int switches[5] = {m_bBiblio, m_bCrystal, m_bParms, m_bTherms, m_bSelDistAng};
    bool broken = false;
    for (int section = 0; section < 5 && !broken; ++section) {
        if (!switches[section])
            continue;
        int offset = 0;
        if (section == 3)
            offset = m_bParms ? sites : 0;
        else if (section == 4)
            offset = (m_bParms ? sites : 0) + (m_bTherms ? therms : 0);
        // A bit for each column: 1 for Wyckoff, 2 for site symmetry, 3 for both.
        const int columns = (m_bWyckoff ? 1 : 0) | (m_bSiteSymmetry ? 2 : 0);
        m_strText += section == 2 ? coordinates : Headings[section];
        // A false result ends the loop but keeps the text made so far. The first two sections have
        // no counted rows and pass -1 as the total.
        broken = !s.GetDataSheetRtf(m_strText, section, columns, offset, section < 2 ? -1 : total);
        m_strText += "\n\\par\n";
    }
    // The tail follows in either case, so an interrupted sheet is still closed RTF.
    if (broken)
        m_strText += StringText(IDS_DATASHEET_INTERRUPTED);
    m_strText += DocumentTail;
    if (!broken)
        progress.EndProgress(IDS_DATASHEET_DONE);
}

void CDataSheetView::BuildResultsReport()
{
    CWaitCursor wait;
    const auto& r = theConf.ResultsReport;
    if (r.Formatted) {
        m_strText += FormattedResultsHead;
        // RTF counts font sizes in half points, so 20 is 10 pt and 24 is 12 pt. The plain report
        // uses 8 and 10 pt.
        m_strText += r.FontSize == 1 ? "\\fs20 " : "\\fs24 ";
    } else {
        m_strText += PlainResultsHead;
        m_strText += r.FontSize == 1 ? "\\fs16\\cf0 " : "\\fs20\\cf0 ";
    }
    const CStructure& s = Structure();
    CString report;
    // -1 in place of a run number stands for all configurations, the choice that OnResultsContent
    // stores as 1.
    s.diff42.AppendResultsRtf(report, m_nResultsContent == 1 ? -1 : int(s.diff42.shownConfiguration), r.Formatted);
    m_strText += report;
    m_strText += "\n\\par\n";
    m_strText += DocumentTail;
}

void CDataSheetView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can come before the control exists.
    if (IsWindow(m_RichEdit.GetSafeHwnd()))
        m_RichEdit.MoveWindow(0, 0, cx, cy);
    // The pane has become visible with an outdated text. The dirty mark alone makes OnUpdate
    // build, so no hint is needed.
    if (cx > 0 && cy > 0 && m_bDirty) {
        OnUpdate(this, 0, nullptr);
        return;
    }
    ReleaseActivationWhenCollapsed(*this, GetDocument()->GetStructureView(), cx);
}

void CDataSheetView::OnSetFocus(CWnd*)
{
    // The view has no text of its own, so the keyboard goes to the control.
    m_RichEdit.SetFocus();
}

void CDataSheetView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (CFrameWnd* frame = GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CDataSheetView::OnContextMenu(CWnd*, CPoint point)
{
    ShowPanePopup(*this, *this, point, m_nKind == RESULTS_REPORT_KIND ? RESULTS_REPORT_POPUP : DATASHEET_POPUP);
}

void CDataSheetView::OnCopy()
{
    std::string text;
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&text);
    stream.pfnCallback = WriteToString;
    m_RichEdit.StreamOut(SF_TEXT | SFF_SELECTION, stream);
    // The length is passed along, so the text isn't measured up to a zero byte.
    PutTextOnClipboard(*this, CString(text.c_str(), int(text.size())));
}

void CDataSheetView::OnUpdateCopy(CCmdUI* pCmdUI)
{
    long start = 0, end = 0;
    m_RichEdit.GetSel(start, end);
    pCmdUI->Enable(end > start);
}

void CDataSheetView::OnSettings()
{
    CDataSheetDlg dialog(this);
    // In the order of the dialog's m_switches, with geometry before displacement parameters.
    // ApplySettings reads them back in the same order.
    const int switches[CDataSheetDlg::SwitchCount] = {m_bBiblio, m_bCrystal, m_bParms,       m_bSelDistAng,
                                                      m_bTherms, m_bWyckoff, m_bSiteSymmetry};
    std::copy(std::begin(switches), std::end(switches), dialog.m_switches);
    if (dialog.DoModal() == IDOK)
        ApplySettings(dialog.m_switches);
}

void CDataSheetView::ApplySettings(const int* switches)
{
    m_bBiblio = switches[0];
    m_bCrystal = switches[1];
    m_bParms = switches[2];
    m_bSelDistAng = switches[3];
    m_bTherms = switches[4];
    m_bWyckoff = switches[5];
    m_bSiteSymmetry = switches[6];
    auto& v = theConf.DataView;
    v.Biblio = m_bBiblio;
    v.Crystal = m_bCrystal;
    v.Parms = m_bParms;
    v.SelDistAng = m_bSelDistAng;
    v.Therms = m_bTherms;
    v.Wyckoff = m_bWyckoff;
    v.SiteSymmetry = m_bSiteSymmetry;
    // OnUpdate gets no hint here, so the mark is what forces the rebuild. If the pane is hidden,
    // it stays set until the pane opens.
    m_bDirty = 1;
    OnUpdate(this, 0, nullptr);
}

void CDataSheetView::OnUpdateCommand()
{
    OnUpdate(this, OwnHint(), nullptr);
}

void CDataSheetView::OnResultsFormat(UINT id)
{
    if (m_nKind != RESULTS_REPORT_KIND)
        return;
    theConf.ResultsReport.Formatted = id == ID_RESULTS_FORMATTED;
    OnUpdate(this, HINT_RESULTS_REPORT, nullptr);
}

void CDataSheetView::OnUpdateResultsFormat(CCmdUI* pCmdUI)
{
    // Both sides are reduced to a yes or no, so exactly one of the two commands carries the mark.
    pCmdUI->SetRadio((theConf.ResultsReport.Formatted != 0) == (pCmdUI->m_nID == ID_RESULTS_FORMATTED));
}

void CDataSheetView::OnResultsFontSize(UINT id)
{
    if (m_nKind != RESULTS_REPORT_KIND)
        return;
    theConf.ResultsReport.FontSize = id == ID_RESULTS_SMALL ? 1 : 2;
    OnUpdate(this, HINT_RESULTS_REPORT, nullptr);
}

void CDataSheetView::OnUpdateResultsFontSize(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nKind == RESULTS_REPORT_KIND);
    pCmdUI->SetRadio(theConf.ResultsReport.FontSize == (pCmdUI->m_nID == ID_RESULTS_SMALL ? 1 : 2));
}

void CDataSheetView::OnResultsContent(UINT id)
{
    m_nResultsContent = id == ID_RESULTS_ALL ? 1 : 0;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("ResultsReport", "Content", m_nResultsContent);
    OnUpdate(this, HINT_RESULTS_REPORT, nullptr);
}

void CDataSheetView::OnUpdateResultsContent(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_nResultsContent == (pCmdUI->m_nID == ID_RESULTS_ALL ? 1 : 0));
}

void CDataSheetView::OnEditParameters()
{
    PostEditAtomParameters();
}

void CDataSheetView::OnSaveData()
{
    SaveData();
}

void CDataSheetView::SaveData()
{
    CString name = GetDocument()->GetPathName();
    ReplaceFileExtension(name, "RTF");
    CFileSaveDataDlg dialog(name);
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    // Filter indexes start at 1. The filter alone decides the format: a name typed with TXT under
    // filter 1 is still written as RTF.
    const int filter = int(dialog.m_ofn.nFilterIndex);
    AppendMissingExtension(path, filter == 1 ? "RTF" : filter == 2 ? "TXT" : "");
    SaveToFile(filter == 2, path);
}

// Writes what the control holds, not m_strText. Returns 0 on success and -1 if the file couldn't
// be written.
int CDataSheetView::SaveToFile(BOOL plainText, const char* path)
{
    std::string bytes;
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&bytes);
    stream.pfnCallback = WriteToString;
    m_RichEdit.StreamOut(plainText ? SF_TEXT : SF_RTF, stream);
    return WriteReportFile(path, bytes) ? 0 : -1;
}

BOOL CDataSheetView::OnPreparePrinting(CPrintInfo* pInfo)
{
    long start = 0, end = 0;
    m_RichEdit.GetSel(start, end);
    // With text selected, the print dialog offers the selection and has it chosen from the start.
    if (end > start) {
        pInfo->m_pd.Flags &= ~PD_NOSELECTION;
        pInfo->m_pd.Flags |= PD_SELECTION;
    }
    return DoPreparePrinting(pInfo);
}

void CDataSheetView::OnBeginPrinting(CDC*, CPrintInfo* pInfo)
{
    long start = 0, end = 0;
    m_RichEdit.GetSel(start, end);
    // Printing a selection needs both the user's choice and a range that isn't empty. Otherwise
    // the whole text is printed.
    const bool selection = pInfo->PrintSelection() && end > start;
    m_printEnd = selection ? end : m_RichEdit.GetTextLength();
    m_PageStarts.RemoveAll();
    // The first entry is where page 1 starts. PaginateTo measures on from the last entry, so the
    // list must not be empty.
    m_PageStarts.Add(DWORD(selection ? start : 0));
    // A null range makes the control drop what it has cached for formatting, so nothing from
    // another device is reused.
    m_RichEdit.FormatRange(nullptr, FALSE);
}

namespace {

// The page in twips, as the device measures it.
CSize PageSize(const CDC* dc)
{
    const auto twips = [dc](int pixels, int perInch) {
        // Pixels over pixels per inch gives inches, and 1440 twips make one inch: 4800 pixels at
        // 600 per inch are 11520 twips. Adding 0.5 before floor rounds to the nearest.
        return int(std::floor(float(dc->GetDeviceCaps(pixels)) / float(dc->GetDeviceCaps(perInch)) * 1440 + 0.5f));
    };
    return CSize(twips(HORZRES, LOGPIXELSX), twips(VERTRES, LOGPIXELSY));
}

}  // namespace

void CDataSheetView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    if (!pInfo)
        return;
    pDC->SetMapMode(MM_TEXT);
    // Set after the base call, which decides m_bContinuePrinting by its own rule and would stop
    // after page 1 when the number of pages is unknown.
    pInfo->m_bContinuePrinting = PaginateTo(pDC, pInfo);
}

// Lays out one page from start and returns the position where the next one begins. With display
// FALSE it only measures.
long CDataSheetView::RenderText(CDC* pDC, long start, BOOL display)
{
    const CSize page = PageSize(pDC);
    FORMATRANGE range;
    range.hdc = pDC;
    // Half an inch is left at the sides and the bottom, and a full inch at the top, where
    // PrintPage puts its header line.
    range.rc = CRect(720, 1440, page.cx - 720, page.cy - 720);
    range.rcPage = CRect(0, 0, page.cx, page.cy);
    range.chrg.cpMin = start;
    range.chrg.cpMax = m_printEnd;
    return m_RichEdit.FormatRange(&range, display);
}

// Makes sure the start of the current page is known by measuring the pages before it. If page 3 is
// wanted and only page 1 is known, pages 1 and 2 are measured. Returns FALSE when the text ends
// before that page.
BOOL CDataSheetView::PaginateTo(CDC* pDC, CPrintInfo* pInfo)
{
    while (UINT(m_PageStarts.GetSize()) < pInfo->m_nCurPage) {
        const long start = long(m_PageStarts[m_PageStarts.GetSize() - 1]);
        if (start >= m_printEnd)
            return FALSE;
        m_PageStarts.Add(DWORD(RenderText(pDC, start, FALSE)));
    }
    // Page 1 is printed even if the text is empty. A later page must begin before the end.
    return pInfo->m_nCurPage == 1 || long(m_PageStarts[pInfo->m_nCurPage - 1]) < m_printEnd;
}

void CDataSheetView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    const UINT page = pInfo->m_nCurPage;
    // Relies on OnPrepareDC having run for this page, which puts its start into the list.
    const long next = PrintPage(pDC, long(m_PageStarts[page - 1]), page);
    if (next >= m_printEnd)
        pInfo->SetMaxPage(page);
    else if (UINT(m_PageStarts.GetSize()) == page)
        m_PageStarts.Add(DWORD(next));
}

long CDataSheetView::PrintPage(CDC* pDC, long start, UINT page)
{
    const CSize size = PageSize(pDC);
    const int saved = pDC->SaveDC();
    // In this mode y grows upwards, so -720 is half an inch below the top edge. The font height of
    // -180 twips is 9 pt.
    pDC->SetMapMode(MM_TWIPS);
    LOGFONTA face{};
    std::strcpy(face.lfFaceName, "Times New Roman");
    face.lfHeight = -180;
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* before = pDC->SelectObject(&font);
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    pDC->TextOut(720, -720, StringText(IDS_DATASHEET_PRINT_TITLE) + GetDocument()->GetTitle());
    CString number;
    number.Format(StringText(IDS_DATASHEET_PRINT_PAGE), int(page));
    pDC->SetTextAlign(TA_RIGHT | TA_TOP);
    pDC->TextOut(size.cx - 720, -720, number);
    // The font is taken out of the device before it is destroyed at the end of the method.
    pDC->SelectObject(before);
    // Brings back the MM_TEXT mode set by OnPrepareDC, so the body is laid out in the same mode in
    // which PaginateTo measured it.
    pDC->RestoreDC(saved);
    return RenderText(pDC, start, TRUE);
}

void CDataSheetView::OnEndPrinting(CDC*, CPrintInfo*)
{
    // Frees the control's cached formatting once the last page is done.
    m_RichEdit.FormatRange(nullptr, FALSE);
    m_PageStarts.RemoveAll();
}
