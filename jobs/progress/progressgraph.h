// CDiff42ProgressGraph: one run entry of the progress pane, the course of one engine run (one
// document, one seed, global or local optimisation): a title line, one or two diagrams of the
// R-factor and the cost function against the percentage finished with a status line, and, for
// the expanded entry, the buttons Expand/Collapse, Stop/Resume and Remove. It lays itself out in
// a rectangle of the pane's list window, paints itself and tells which button a point hits.
#pragma once

#include "jobs/resultsinfo.h"
#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/rect.h"

class CDC;
class CDocument;

// The states of a run, as the run list keeps them.
constexpr int RUN_RUNNING = 1;
constexpr int RUN_FINISH_REQUESTED = 2;
constexpr int RUN_STOPPED = 3;
constexpr int RUN_ENDED = 4;
constexpr int RUN_FAILED = 5;
constexpr int RUN_WARNED = 6;

// Hit codes and hot buttons.
constexpr int HIT_NONE = 0;
constexpr int HIT_EXPAND = 1;
constexpr int HIT_COLLAPSE = 2;
constexpr int HIT_STOP = 3;
constexpr int HIT_RESUME = 4;
constexpr int HIT_REMOVE = 5;
constexpr int HIT_CLOSE = 6;

// The string of a run's status line: preparation while a run is below 0.01 % (none for a quiet
// start), the finishing, stopped, finished and error texts; 0 for none.
UINT RunStatusText(int state, float percent, bool quietStart);
// The symbols of the buttons: 1 expand, 2 collapse, 3 stop, 4 resume, 5 remove (also the title's
// close button).
void DrawProgressGlyph(CDC* dc, int kind, bool enabled, bool hot, const CRect& rect);

class CDiff42ProgressGraph : public CArray<tagDIFF42STEPINFO> {
public:
    CDiff42ProgressGraph(CDocument* document = nullptr, int seed = -1, int local = 0);
    CDiff42ProgressGraph(const CDiff42ProgressGraph& other);
    CDiff42ProgressGraph& operator=(const CDiff42ProgressGraph& other);

    // Lays the entry out at the top of rect and moves rect's top below it; share (width, height)
    // for an entry with a fixed share of the pane, null for the one that takes what remains.
    // FALSE when not even the title fits.
    bool Layout(CDC* dc, CRect& rect, bool expanded, const CSize* share);
    // Paints the laid-out entry; FALSE when it has no layout.
    bool Draw(CDC* dc);
    int HitTest(const CPoint& point) const;
    // Whether the button of the hit code acts now: Stop only while the run runs, Resume only
    // when it was stopped, Remove and the close button once it no longer runs; a button that
    // does not act is drawn grey.
    bool IsButtonEnabled(int hit) const;
    // Makes the button of the hit code the hot one (or none); whether that changed, with the old
    // and new buttons' rectangles joined in changedRect.
    bool SetHotButton(int code, CRect& changedRect);
    // Appends the step records of source beyond the entry's own count; their number.
    int AppendNewSteps(const CArray<tagDIFF42STEPINFO>& source);
    void ClearLayout();

    CDocument* m_document = nullptr;
    int m_seed = -1;
    int m_local = 0;
    int m_state = 0;
    // Why the run broke off, shown under the status line; empty for a run that did not.
    CString m_cause;
    bool m_expanded = false;
    bool m_showDocument = false;
    bool m_showCloseButton = false;
    bool m_twoDiagrams = false;
    bool m_roomForTwo = false;
    int m_preferredDiagramHeight = 200;  // 1/96 inch
    int m_minimumDiagramHeight = 40;  // 1/96 inch
    float m_valueRange = 120.0f;
    CRect m_entryRect, m_titleRect, m_diagram1Rect, m_diagram2Rect, m_buttonRowRect, m_button1Rect, m_button2Rect,
        m_button3Rect, m_closeButtonRect;
    COLORREF m_backgroundColor = RGB(0, 0, 0);
    COLORREF m_separatorColor = RGB(128, 128, 128);
    COLORREF m_textColor = RGB(255, 255, 255);
    COLORREF m_disabledTextColor = RGB(128, 128, 128);
    COLORREF m_rFactorColor = RGB(255, 255, 0);
    COLORREF m_costColor = RGB(0, 255, 255);
    COLORREF m_gridColor = RGB(0, 128, 0);
    COLORREF m_progressColor = RGB(64, 64, 64);
    COLORREF m_progressEdgeColor = RGB(128, 128, 128);
    int m_hotButton = HIT_NONE;

private:
    void CopyMembers(const CDiff42ProgressGraph& other);
    void DrawTitle(CDC* dc, bool withValues);
    // curves: 1 R-factor, 2 cost, 3 both.
    void DrawDiagram(CDC* dc, int curves, bool labels, const CRect& rect);
    void DrawButtons(CDC* dc);
    float LastPercent() const;
};
