// CSplitterWnd: a static splitter that divides its area into rows and columns of panes with bars
// between them. Each pane is a window with the id IdFromRowCol(row, col), usually a view made by
// run-time class, or another splitter (nesting). Rows and columns take their ideal sizes in order
// and the last one takes the rest; one whose ideal size is below its minimum is collapsed to 0,
// and its bar stays, so the user can drag it out again. A bar is moved with the mouse or, after
// DoKeyboardSplit, with the arrow keys (16 pixels, 1 with Ctrl), Enter accepting and Esc
// cancelling; StopTracking ends every drag and may be overridden to follow an accepted one.
#pragma once

#include "wnd.h"

#include <vector>

struct CCreateContext;
class CFrameWnd;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    // The width of a bar between panes.
    static constexpr int SplitterGap = 7;

    // A splitter of rows x columns (each 1 to 16) as a child of the parent with the id (a pane id
    // of a parent splitter for a nested one).
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = 0xE900);
    // Makes the pane's view of the class with the context's document; its size becomes the
    // row's and column's ideal size. FALSE when the pane exists or the view cannot be made.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    // Destroys the pane's window, so that CreateView can put another view there; another pane
    // becomes the active one when it was.
    virtual void DeleteView(int row, int col);

    int GetRowCount() const { return int(m_rows.size()); }
    int GetColumnCount() const { return int(m_cols.size()); }
    // The current size (as last laid out) and the minimum.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    // The ideal size and the minimum; RecalcLayout applies them.
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    virtual void RecalcLayout();

    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return 0xE900 + row * 16 + col; }
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;
    // The frame's active view when it is a pane of this splitter; null otherwise.
    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    // Makes the pane (or pWnd) the frame's active view.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

    // Starts moving a bar with the keyboard: the bar between the first two rows, or the first two
    // columns, or their crossing when there are both. FALSE when there is no bar.
    virtual BOOL DoKeyboardSplit();
    BOOL IsTracking() const { return m_tracking; }
    // Ends a drag; an accepted one gives the pane before the bar its new size and lays out anew.
    virtual void StopTracking(BOOL bAccept);

protected:
    // The new size of the row or column before a bar moved to y or x.
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);

    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Info {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };
    static void Layout(std::vector<Info>& infos, int total);
    // Where the row or column starts.
    static int Start(const std::vector<Info>& infos, int index);
    void StartTracking(int row, int col);

    std::vector<Info> m_rows;
    std::vector<Info> m_cols;
    bool m_tracking = false;
    int m_trackRow = -1;  // the row before the bar tracked, -1 for none
    int m_trackCol = -1;
    CPoint m_trackPoint;
};
