// CProgressWnd: the list window of the progress pane. It keeps the run entries in the order they
// were started (the newest last), lays out either the newest entry of every document or the
// entries of one document (the newest expanded with its buttons), paints them, and acts on their
// buttons: expand and collapse here, stop and resume as requests to the main window, remove here.
#pragma once

#include "progressgraph.h"

#include "platform/ui/wnd.h"

#include <vector>

constexpr const char* ProgressSection = "Structure Solution Progress";
// The list window's watch for the mouse leaving it.
constexpr UINT_PTR IDT_PROGRESS_LEAVE = 12;
constexpr UINT LeaveInterval = 250;

class CProgressWnd : public CWnd {
public:
    // The entry of the triple; a negative seed matches any entry of the document. Null without.
    CDiff42ProgressGraph* FindGraph(CDocument* document, int seed, int local);
    // The entry of exactly the triple, a negative seed too (a refinement's run has seed -1), so
    // that a run never takes another run's entry for its own. Null without.
    CDiff42ProgressGraph* FindRunGraph(CDocument* document, int seed, int local);
    // Appends the entry; its index.
    int AddGraph(const CDiff42ProgressGraph& graph);
    // Removes the entry of exactly the triple; its index, -1 without one.
    int RemoveGraph(CDocument* document, int seed, int local);
    // Removes all entries of the document (of every document for none); their number.
    int RemoveDocumentGraphs(CDocument* document);
    int CountDocuments() const;
    // Changes the filter (none: all documents) and, when it changed, relays out and redraws.
    bool SetDocumentFilter(CDocument* document);
    CDocument* GetDocumentFilter() const { return m_filter; }
    void RecalcLayout();
    // Invalidates with erase and updates at once.
    void Redraw();

    std::vector<CDiff42ProgressGraph> m_graphs;
    CDocument* m_activeDocument = nullptr;

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    // Hot buttons and close buttons go once the pointer is outside the window.
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    bool OverEnabledButton(const CPoint& point) const;
    bool HasMouseState() const;

    CDocument* m_filter = nullptr;
    CPoint m_mouse{-1, -1};
    UINT_PTR m_leaveTimer = 0;
};
