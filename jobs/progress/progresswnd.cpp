/*
 * Keeps the run entries in one vector, oldest first, and shows them newest first in a window.
 * RecalcLayout gives entries their rectangles, and painting, hit testing and hot buttons then work
 * from those stored rectangles. Adding or removing entries through the methods here therefore
 * changes nothing on screen until RecalcLayout and Redraw have run, in that order. Mouse moves
 * keep the last pointer position, which the cursor choice reads later, and start a timer that
 * clears the hover state once the pointer is outside.
 */
#include "progresswnd.h"

#include "model/base/programmessages.h"
#include "platform/gdi/dc.h"
#include "platform/ui/app.h"
#include "platform/ui/cursor.h"
#include "platform/ui/guifonts.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/syscolor.h"
#include "platform/ui/thread.h"

#include <algorithm>
#include <set>

namespace {

constexpr UINT IDS_NO_PROGRESS_GRAPHS = 1156;

// The words of the text broken into lines no wider than the width.
CString WrapText(CDC* dc, const CString& text, int width)
{
    CString wrapped, line, word;
    const auto place = [&]() {
        if (word.IsEmpty())
            return;
        // A line is broken only if it already holds a word, so a single word wider than the width
        // gets a line of its own and sticks out. With room for eight characters of equal width,
        // "one two three" becomes "one two" and "three".
        const CString candidate = line.IsEmpty() ? word : line + " " + word;
        if (!line.IsEmpty() && dc->GetTextExtent(candidate).cx > width) {
            wrapped += (wrapped.IsEmpty() ? "" : "\n") + line;
            line = word;
        } else {
            line = candidate;
        }
        word.Empty();
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == ' ')
            place();
        else
            word += text[i];
    }
    // The last word has no space after it, so it is placed here. Runs of spaces place nothing, as
    // the word is then empty.
    place();
    if (!line.IsEmpty())
        wrapped += (wrapped.IsEmpty() ? "" : "\n") + line;
    return wrapped;
}

}  // namespace

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDiff42ProgressGraph* CProgressWnd::FindGraph(CDocument* document, int seed, int local)
{
    // The scan runs from the oldest entry, so a negative seed yields the document's oldest entry,
    // not its newest. The local flag counts only as zero or non-zero: 1 and 2 match each other.
    for (CDiff42ProgressGraph& graph : m_graphs) {
        if (graph.m_document != document)
            continue;
        if (seed < 0 || (graph.m_seed == seed && (graph.m_local != 0) == (local != 0)))
            return &graph;
    }
    return nullptr;
}

CDiff42ProgressGraph* CProgressWnd::FindRunGraph(CDocument* document, int seed, int local)
{
    const auto found = std::find_if(m_graphs.begin(), m_graphs.end(), [&](const CDiff42ProgressGraph& graph) {
        return graph.m_document == document && graph.m_seed == seed && (graph.m_local != 0) == (local != 0);
    });
    return found == m_graphs.end() ? nullptr : &*found;
}

int CProgressWnd::AddGraph(const CDiff42ProgressGraph& graph)
{
    // Growing the vector can move its entries, so pointers from FindGraph and FindRunGraph must
    // not be kept across this call or a removal.
    m_graphs.push_back(graph);
    return int(m_graphs.size()) - 1;
}

int CProgressWnd::RemoveGraph(CDocument* document, int seed, int local)
{
    CDiff42ProgressGraph* graph = FindRunGraph(document, seed, local);
    if (!graph)
        return -1;
    // The vector's storage is contiguous, so the pointer difference is the index.
    const int index = int(graph - m_graphs.data());
    m_graphs.erase(m_graphs.begin() + index);
    return index;
}

int CProgressWnd::RemoveDocumentGraphs(CDocument* document)
{
    // The filter stays as it was, even when it names the document whose entries go.
    const size_t before = m_graphs.size();
    std::erase_if(m_graphs,
                  [document](const CDiff42ProgressGraph& g) { return !document || g.m_document == document; });
    return int(before - m_graphs.size());
}

int CProgressWnd::CountDocuments() const
{
    std::set<CDocument*> documents;
    for (const CDiff42ProgressGraph& graph : m_graphs)
        documents.insert(graph.m_document);
    return int(documents.size());
}

bool CProgressWnd::SetDocumentFilter(CDocument* document)
{
    if (document == m_filter)
        return false;
    m_filter = document;
    RecalcLayout();
    Redraw();
    return true;
}

void CProgressWnd::Redraw()
{
    if (!GetSafeHwnd())
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void CProgressWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect rest;
    GetClientRect(&rest);
    if (rest.IsRectEmpty())
        return;
    // Entries that get no place below must not keep rectangles from an earlier layout, or they
    // would still be painted there.
    for (CDiff42ProgressGraph& graph : m_graphs)
        graph.ClearLayout();
    CDC* dc = GetDC();
    const int documents = CountDocuments();
    if (!m_filter && documents >= 2) {
        // The share is taken before Layout moves the top of rest down, so all documents get the
        // same height: 600 pixels for three documents give 200 each.
        const CSize share(rest.Width(), rest.Height() / documents);
        std::set<CDocument*> shown;
        for (auto graph = m_graphs.rbegin(); graph != m_graphs.rend(); ++graph) {
            // Going from the newest entry back, the first one met for a document is its newest;
            // insert reports the older ones as already present.
            if (!shown.insert(graph->m_document).second)
                continue;
            graph->m_showDocument = true;
            graph->Layout(dc, rest, true, &share);
        }
    } else {
        const int n = int(std::count_if(m_graphs.begin(), m_graphs.end(), [this](const CDiff42ProgressGraph& g) {
            return !m_filter || g.m_document == m_filter;
        }));
        bool first = true;
        CSize share;
        for (auto graph = m_graphs.rbegin(); graph != m_graphs.rend() && !rest.IsRectEmpty(); ++graph) {
            graph->m_showDocument = m_filter == nullptr;
            if (m_filter && graph->m_document != m_filter)
                continue;
            if (first) {
                graph->Layout(dc, rest, true, nullptr);
                first = false;
                // The newest entry has taken its part of rest by now, and the older ones divide
                // what remains: with four entries and 300 pixels left, each gets 100. The test on
                // n also prevents a division by zero.
                if (n > 1)
                    share = CSize(rest.Width(), rest.Height() / (n - 1));
            } else if (n > 1) {
                graph->Layout(dc, rest, false, &share);
            }
        }
    }
    ReleaseDC(dc);
}

void CProgressWnd::OnSize(UINT, int cx, int cy)
{
    // A size of zero, as on minimizing, keeps the last layout.
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CProgressWnd::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    int drawn = 0;
    for (auto graph = m_graphs.rbegin(); graph != m_graphs.rend(); ++graph)
        drawn += graph->Draw(dc) ? 1 : 0;
    // The hint also appears when entries exist but none of them has a layout.
    if (drawn == 0) {
        CString hints, hint;
        hints.LoadString(IDS_NO_PROGRESS_GRAPHS);
        const int split = hints.Find('|');
        // The string holds two hints parted by '|': the left one for no filter, the right one for
        // a filtered document. Without a '|' the whole string serves both.
        hint = split < 0 ? hints : m_filter ? hints.Mid(split + 1) : hints.Left(split);
        CFont font;
        CreateGuiFont(font, GuiFontStyle::Regular);
        CFont* before = dc->SelectObject(&font);
        // 4/96 inch in device pixels: 4 at 96 dpi, 6 at 144 dpi.
        const int margin = dc->GetDeviceCaps(LOGPIXELSX) * 4 / 96;
        CRect box(client.left + margin, client.top + margin, client.right - margin, client.bottom - margin);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->DrawText(WrapText(dc, hint, box.Width()), &box, DT_CENTER | DT_NOPREFIX);
        // The font is destroyed at the end of this block and must not be selected in the device
        // context then.
        dc->SelectObject(before);
    }
    ReleaseDC(dc);
}

void CProgressWnd::OnLButtonDown(UINT flags, CPoint point)
{
    for (size_t i = 0; i < m_graphs.size(); ++i) {
        CDiff42ProgressGraph& graph = m_graphs[i];
        const int hit = graph.HitTest(point);
        // HIT_NONE has to be turned away here too, because the default branch below erases the
        // entry for any code without a case of its own.
        if (!graph.IsButtonEnabled(hit))
            continue;
        CWnd* main = AfxGetMainWnd();
        switch (hit) {
        case HIT_EXPAND:
        case HIT_COLLAPSE:
            graph.m_twoDiagrams = hit == HIT_EXPAND;
            AfxGetApp()->WriteProfileInt(ProgressSection, "EnableTwoDiagrams", hit == HIT_EXPAND ? 1 : 0);
            break;
        case HIT_STOP:
            if (main)
                main->PostMessage(WM_STOPJOB, 0, reinterpret_cast<LPARAM>(graph.m_document));
            break;
        case HIT_RESUME:
            if (main)
                main->PostMessage(WM_RESUMEJOB, WPARAM(-1), reinterpret_cast<LPARAM>(graph.m_document));
            break;
        default:
            m_graphs.erase(m_graphs.begin() + std::ptrdiff_t(i));
            break;
        }
        // After an erase the reference graph no longer denotes the clicked entry, so only hit is
        // used from here on, and the loop is left at once. Stop and Resume merely post a request
        // and change no layout.
        if (hit != HIT_STOP && hit != HIT_RESUME) {
            RecalcLayout();
            Redraw();
        }
        break;
    }
    CWnd::DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

void CProgressWnd::OnMouseMove(UINT flags, CPoint point)
{
    m_mouse = point;
    bool changed = false;
    for (CDiff42ProgressGraph& graph : m_graphs) {
        CRect buttons;
        // The |= calls SetHotButton for every entry, even after a change was found, so the entry
        // the pointer has left loses its hot button.
        changed |= graph.SetHotButton(graph.HitTest(point), buttons);
        const bool inside = graph.m_entryRect.PtInRect(point);
        // The close button is for entries laid out without a button row, whose run is no longer
        // running.
        if (inside && graph.m_buttonRowRect.IsRectEmpty() && graph.m_state != RUN_RUNNING && !graph.m_showCloseButton) {
            graph.m_showCloseButton = true;
            changed = true;
        } else if (!inside && graph.m_showCloseButton) {
            graph.m_showCloseButton = false;
            graph.m_closeButtonRect.SetRectEmpty();
            changed = true;
        }
    }
    if (changed)
        Invalidate(TRUE);
    // No message tells the window that the mouse left it; the timer watches for that while a
    // button is hot or a close button shows.
    if (!m_leaveTimer && HasMouseState())
        m_leaveTimer = SetTimer(IDT_PROGRESS_LEAVE, LeaveInterval);
    CWnd::DefWindowProc(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
}

bool CProgressWnd::HasMouseState() const
{
    return std::any_of(m_graphs.begin(), m_graphs.end(), [](const CDiff42ProgressGraph& graph) {
        return graph.m_hotButton != HIT_NONE || graph.m_showCloseButton;
    });
}

void CProgressWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != IDT_PROGRESS_LEAVE) {
        CWnd::DefWindowProc(WM_TIMER, nIDEvent, 0);
        return;
    }
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    // While the pointer is inside, the timer keeps ticking, and OnMouseMove starts no second one.
    if (client.PtInRect(point))
        return;
    bool changed = false;
    for (CDiff42ProgressGraph& graph : m_graphs) {
        CRect buttons;
        changed |= graph.SetHotButton(HIT_NONE, buttons);
        if (graph.m_showCloseButton) {
            graph.m_showCloseButton = false;
            graph.m_closeButtonRect.SetRectEmpty();
            changed = true;
        }
    }
    // A point outside the client area, so that WindowProc no longer finds a button under the old
    // position.
    m_mouse = CPoint(-1, -1);
    KillTimer(IDT_PROGRESS_LEAVE);
    m_leaveTimer = 0;
    if (changed)
        Invalidate(TRUE);
}

void CProgressWnd::OnDestroy()
{
    if (m_leaveTimer)
        KillTimer(IDT_PROGRESS_LEAVE);
    m_leaveTimer = 0;
    CWnd::OnDestroy();
}

bool CProgressWnd::OverEnabledButton(const CPoint& point) const
{
    return std::any_of(m_graphs.begin(), m_graphs.end(), [&point](const CDiff42ProgressGraph& graph) {
        return graph.IsButtonEnabled(graph.HitTest(point));
    });
}

LRESULT CProgressWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_SETCURSOR carries no pointer position, hence the one stored by OnMouseMove. Returning
    // TRUE ends the handling; the default procedure would set the window's own cursor again.
    if (message == WM_SETCURSOR && OverEnabledButton(m_mouse)) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
