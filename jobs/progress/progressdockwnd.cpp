/*
 * Ties a combo box of documents to a list of run entries. Run events arrive with a document, a
 * seed and a local value; LookUp finds the entry in m_list, the event changes it, and the list is
 * redrawn, after a new layout where entries came, went or moved. A choice in the selector reaches
 * the list's document filter through a short timer. The active document is kept in
 * m_list.m_activeDocument, from which the text of the current-document item is built, so it must
 * be set before that item is written.
 */
#include "progressdockwnd.h"

#include "platform/gdi/dc.h"
#include "platform/ui/app.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/guifonts.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/syscolor.h"
#include "platform/ui/thread.h"

#include <algorithm>

namespace {

// Milliseconds the selection must rest before the list is filtered.
constexpr UINT SelectionDelay = 250;
// Above and below the selector's field.
constexpr int SelectorBorder = 3;
constexpr const char* AllDocumentsText = "All documents/processes";
constexpr const char* PlainCurrentDocumentText = "Current document";

CDocument* ActiveDocumentOfMainFrame()
{
    // The cast gives null when there is no main window or it is no MDI frame; the result is then
    // null, as it is without an active child.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? child->GetActiveDocument() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CProgressDockWnd, CDockablePane)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_TIMER()
ON_CBN_SELCHANGE(IDC_PROGRESS_SELECTOR, &CProgressDockWnd::OnSelectionChange)
END_MESSAGE_MAP()

int CProgressDockWnd::OnCreate(LPCREATESTRUCT)
{
    // Returning -1 from the creation message makes the window's creation fail.
    if (!m_selector.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(), this, IDC_PROGRESS_SELECTOR))
        return -1;
    if (!CreateGuiFont(m_font, GuiFontStyle::Regular))
        return -1;
    m_selector.SetFont(&m_font);

    // The two fixed items must come first, in this order: the selection below picks them by index
    // 0 and 1.
    m_selector.SetItemData(m_selector.AddString(AllDocumentsText), SELECT_ALL_DOCUMENTS);
    m_list.m_activeDocument = ActiveDocumentOfMainFrame();
    m_selector.SetItemData(m_selector.AddString(CurrentDocumentText()), SELECT_CURRENT_DOCUMENT);
    if (CWinApp* app = AfxGetApp()) {
        for (POSITION templates = app->GetFirstDocTemplatePosition(); templates;) {
            CDocTemplate* docTemplate = app->GetNextDocTemplate(templates);
            for (POSITION docs = docTemplate->GetFirstDocPosition(); docs;) {
                CDocument* document = docTemplate->GetNextDoc(docs);
                m_selector.SetItemData(m_selector.AddString(document->GetTitle()), DWORD_PTR(document));
            }
        }
    }
    const bool all = AfxGetApp() && AfxGetApp()->GetProfileInt(ProgressSection, "All Documents", 0) != 0;
    m_selector.SetCurSel(all ? 0 : 1);
    // Index -1 asks for the height of the closed selection field, not of a list item. A field of
    // 16 gives a selector of 22.
    m_selectorHeight = m_selector.GetItemHeight(-1) + 2 * SelectorBorder;

    if (!m_list.Create("ProgressWnd", "", WS_CHILD | WS_VISIBLE, CRect(), this, IDC_PROGRESS_LIST))
        return -1;
    // Size messages that came before both children existed were ignored by AdjustLayout, so the
    // first placing is done here.
    AdjustLayout();
    return 0;
}

void CProgressDockWnd::OnDestroy()
{
    KillTimer(IDT_PROGRESS_SELECT);
    CDockablePane::OnDestroy();
}

void CProgressDockWnd::AdjustLayout()
{
    if (!GetSafeHwnd() || !m_selector.GetSafeHwnd() || !m_list.GetSafeHwnd())
        return;
    // While the main window is minimised the children keep their last places.
    if (CWnd* main = AfxGetMainWnd(); main && main->IsIconic())
        return;
    CRect client;
    GetClientRect(&client);
    m_selector.MoveWindow(client.left, client.top, client.Width(), m_selectorHeight);
    m_list.MoveWindow(client.left, client.top + m_selectorHeight, client.Width(),
                      std::max(0, client.Height() - m_selectorHeight));
}

LRESULT CProgressDockWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so that the layout made here has the last word.
    const LRESULT result = CDockablePane::WindowProc(message, wParam, lParam);
    // The pane would give its whole client area to its first child.
    if (message == WM_SIZE)
        AdjustLayout();
    return result;
}

void CProgressDockWnd::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    ReleaseDC(dc);
}

void CProgressDockWnd::OnSelectionChange()
{
    // Setting a timer that is already running restarts it, so stepping quickly through the items
    // filters the list once, for the item finally reached.
    SetTimer(IDT_PROGRESS_SELECT, SelectionDelay);
}

void CProgressDockWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_PROGRESS_SELECT) {
        DefWindowProc(WM_TIMER, nIDEvent, 0);
        return;
    }
    // Window timers repeat until killed; this one is meant to fire once per choice.
    KillTimer(IDT_PROGRESS_SELECT);
    const int selected = m_selector.GetCurSel();
    if (selected < 0)
        return;
    // The item's value is either one of the two fixed codes or a document's address. The fixed
    // choices are also saved in the profile for the next OnCreate; choosing a single document
    // leaves the saved value as it was.
    const DWORD_PTR value = m_selector.GetItemData(selected);
    if (value == SELECT_ALL_DOCUMENTS) {
        m_list.SetDocumentFilter(nullptr);
        AfxGetApp()->WriteProfileInt(ProgressSection, "All Documents", 1);
    } else if (value == SELECT_CURRENT_DOCUMENT) {
        m_list.SetDocumentFilter(m_list.m_activeDocument);
        AfxGetApp()->WriteProfileInt(ProgressSection, "All Documents", 0);
    } else {
        m_list.SetDocumentFilter(reinterpret_cast<CDocument*>(value));
    }
}

CString CProgressDockWnd::CurrentDocumentText() const
{
    if (!m_list.m_activeDocument)
        return PlainCurrentDocumentText;
    CString text;
    text.Format("Current document (%s)", m_list.m_activeDocument->GetTitle().GetString());
    return text;
}

int CProgressDockWnd::FindItem(DWORD_PTR value) const
{
    for (int i = 0; i < m_selector.GetCount(); ++i)
        if (m_selector.GetItemData(i) == value)
            return i;
    return -1;
}

void CProgressDockWnd::RewriteItem(int index, const CString& text, DWORD_PTR value)
{
    // A combo box cannot change an item's text in place, so the item is deleted and inserted again
    // at the same index. Deleting the selected item clears the selection, hence the save and
    // restore. SetCurSel sends no selection message, so the filter timer does not start.
    const int selected = m_selector.GetCurSel();
    m_selector.DeleteString(UINT(index));
    m_selector.SetItemData(m_selector.InsertString(index, text), value);
    m_selector.SetCurSel(selected);
}

CDiff42ProgressGraph* CProgressDockWnd::LookUp(CDocument* document, int seed, int local)
{
    // The pointer leads into the list's own storage and holds only until entries are added or
    // removed.
    CDiff42ProgressGraph* graph = m_list.FindRunGraph(document, seed, local);
    return graph ? graph : m_list.FindGraph(document, -1, 0);
}

int CProgressDockWnd::StartGraph(CDocument* document, int seed, int local, int state)
{
    // Removing the old entry first keeps a restarted run from appearing twice, and the index
    // returned already allows for the removal.
    m_list.RemoveGraph(document, seed, local);
    CDiff42ProgressGraph graph(document, seed, local);
    graph.m_state = state;
    graph.m_twoDiagrams = AfxGetApp()->GetProfileInt(ProgressSection, "EnableTwoDiagrams", 1) != 0;
    const int index = m_list.AddGraph(graph);
    m_list.RecalcLayout();
    m_list.Redraw();
    return index;
}

int CProgressDockWnd::UpdateGraphSteps(CDocument* document, int seed, int local, const CArray<tagDIFF42STEPINFO>& steps)
{
    CDiff42ProgressGraph* graph = LookUp(document, seed, local);
    if (!graph)
        return -1;
    const int appended = graph->AppendNewSteps(steps);
    // Nothing is redrawn when the records brought no news.
    if (appended > 0)
        m_list.Redraw();
    return appended;
}

int CProgressDockWnd::SetGraphState(CDocument* document, int seed, int local, int state, const CString& cause)
{
    CDiff42ProgressGraph* graph = LookUp(document, seed, local);
    if (!graph)
        return -1;
    graph->m_state = state;
    // The cause is replaced on each call, so a call without one clears an earlier text.
    graph->m_cause = cause;
    m_list.Redraw();
    return 0;
}

int CProgressDockWnd::SetGraphStopping(CDocument* document, int seed, int local)
{
    return SetGraphState(document, seed, local, RUN_STOPPED) < 0 ? -1 : 1;
}

int CProgressDockWnd::MoveGraphToEnd(CDocument* document, int seed, int local)
{
    CDiff42ProgressGraph* graph = LookUp(document, seed, local);
    if (!graph)
        return -1;
    // The copy must be made before the erase, which destroys the element that graph points to. The
    // difference of the pointers gives its index.
    const CDiff42ProgressGraph moved = *graph;
    m_list.m_graphs.erase(m_list.m_graphs.begin() + (graph - m_list.m_graphs.data()));
    const int index = m_list.AddGraph(moved);
    m_list.RecalcLayout();
    m_list.Redraw();
    return index;
}

int CProgressDockWnd::SelectDocument(CDocument* document)
{
    m_list.m_activeDocument = document;
    const int current = FindItem(SELECT_CURRENT_DOCUMENT);
    if (current >= 0)
        RewriteItem(current, CurrentDocumentText(), SELECT_CURRENT_DOCUMENT);
    if (document && FindItem(DWORD_PTR(document)) < 0)
        m_selector.SetItemData(m_selector.AddString(document->GetTitle()), DWORD_PTR(document));
    // The filter follows the activation just while "Current document" is chosen; under any other
    // choice the list keeps what it shows.
    const int selected = m_selector.GetCurSel();
    if (selected >= 0 && m_selector.GetItemData(selected) == SELECT_CURRENT_DOCUMENT &&
        document != m_list.GetDocumentFilter())
        m_list.SetDocumentFilter(document);
    return 1;
}

int CProgressDockWnd::RetitleDocument(CDocument* document)
{
    int rewritten = 0;
    // The active document can stand in the selector twice, within the current-document text and as
    // its own item, so the result is 0, 1 or 2.
    if (document && document == m_list.m_activeDocument) {
        if (const int current = FindItem(SELECT_CURRENT_DOCUMENT); current >= 0) {
            RewriteItem(current, CurrentDocumentText(), SELECT_CURRENT_DOCUMENT);
            ++rewritten;
        }
    }
    if (const int own = document ? FindItem(DWORD_PTR(document)) : -1; own >= 0) {
        RewriteItem(own, document->GetTitle(), DWORD_PTR(document));
        ++rewritten;
    }
    m_list.RecalcLayout();
    m_list.Redraw();
    return rewritten;
}

int CProgressDockWnd::RemoveDocument(CDocument* document)
{
    // Read before the deletions, which can clear the selection or shift it.
    const int selected = m_selector.GetCurSel();
    const bool allChosen = selected >= 0 && m_selector.GetItemData(selected) == SELECT_ALL_DOCUMENTS;
    // Runs backwards so that a deletion does not move the items still to be visited.
    for (int i = m_selector.GetCount() - 1; i >= 0; --i) {
        const DWORD_PTR value = m_selector.GetItemData(i);
        if (value != SELECT_ALL_DOCUMENTS && value != SELECT_CURRENT_DOCUMENT &&
            (!document || value == DWORD_PTR(document)))
            m_selector.DeleteString(UINT(i));
    }
    if (!document || document == m_list.m_activeDocument)
        m_list.m_activeDocument = nullptr;
    // Two items left means that only the fixed ones remain, so no title can be named any more.
    if (m_selector.GetCount() == 2)
        RewriteItem(FindItem(SELECT_CURRENT_DOCUMENT), PlainCurrentDocumentText, SELECT_CURRENT_DOCUMENT);
    m_selector.SetCurSel(FindItem(allChosen ? SELECT_ALL_DOCUMENTS : SELECT_CURRENT_DOCUMENT));
    // The filter must not keep the pointer of a document that is going away.
    if (!document || document == m_list.GetDocumentFilter())
        m_list.SetDocumentFilter(nullptr);
    const int removed = m_list.RemoveDocumentGraphs(document);
    if (removed > 0) {
        m_list.RecalcLayout();
        m_list.Redraw();
    }
    return removed;
}
