// CDragListBox: a list box whose rows the user reorders by dragging. A press on a row selects it
// and begins a drag (BeginDrag); moving with the button held drags (Dragging, which names the
// cursor to show and marks the insertion point); letting go drops (Dropped: by default the row
// moves before the row under the pointer, or to the end below the last row); Escape cancels
// (CancelDrag). A derived class overrides these to copy instead of move or to follow the change
// in its own data; its own handler of the press may call OnLButtonDown here to go on.
#pragma once

#include "listbox.h"

// The cursors Dragging names.
constexpr UINT DL_STOPCURSOR = 1;
constexpr UINT DL_COPYCURSOR = 2;
constexpr UINT DL_MOVECURSOR = 3;

class CDragListBox : public CListBox {
    DECLARE_DYNAMIC(CDragListBox)
public:
    // The row at the point, the count for a point in the box below the last row (the end), -1
    // for a point outside the box. Nothing is scrolled here.
    int ItemFromPt(CPoint point, BOOL autoScroll = TRUE) const;

    // TRUE starts the drag; marks the insertion point.
    virtual BOOL BeginDrag(CPoint point);
    virtual void CancelDrag(CPoint point);
    // The cursor: the move cursor over the box, the stop cursor outside it.
    virtual UINT Dragging(CPoint point);
    virtual void Dropped(int sourceIndex, CPoint point);
    // Marks the row before which a drop would insert (-1: no mark).
    virtual void DrawInsert(int item);

    // Where the insertion mark stands and the cursor asked for, for the on-screen backend.
    int GetInsertMark() const { return m_insertMark; }
    UINT GetDragCursor() const { return m_cursor; }
    BOOL IsDragging() const { return m_source >= 0; }

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnKeyDown(WPARAM key, LPARAM);

private:
    int m_source = -1;  // the row dragged, -1 while no drag runs
    int m_insertMark = -1;
    UINT m_cursor = DL_STOPCURSOR;

    DECLARE_MESSAGE_MAP()
};
