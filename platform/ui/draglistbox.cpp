/*
 * Turns mouse and Escape messages into calls of the overridable drag steps. A press on a row sets
 * m_source, which is what tells the other handlers that a drag runs; each move asks Dragging for
 * the cursor; release or Escape clears m_source before calling Dropped or CancelDrag. The drop
 * then edits m_strings directly.
 */
#include "draglistbox.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

BEGIN_MESSAGE_MAP(CDragListBox, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_KEYDOWN, &CDragListBox::OnKeyDown)
END_MESSAGE_MAP()

int CDragListBox::ItemFromPt(CPoint point, BOOL) const
{
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return -1;
    BOOL outside = FALSE;
    const int item = int(ItemFromPoint(point, outside));
    return outside ? GetCount() : item;
}

BOOL CDragListBox::BeginDrag(CPoint point)
{
    DrawInsert(ItemFromPt(point));
    return TRUE;
}

void CDragListBox::CancelDrag(CPoint)
{
    DrawInsert(-1);
}

UINT CDragListBox::Dragging(CPoint point)
{
    const int item = ItemFromPt(point);
    DrawInsert(item);
    return item == -1 ? DL_STOPCURSOR : DL_MOVECURSOR;
}

void CDragListBox::Dropped(int sourceIndex, CPoint point)
{
    // The mark goes first, so it is cleared even when the drop changes nothing.
    DrawInsert(-1);
    int target = ItemFromPt(point);
    // Dropping a row before itself or before the row after it leaves it where it is.
    if (sourceIndex < 0 || sourceIndex >= GetCount() || target == -1 || target == sourceIndex ||
        target == sourceIndex + 1)
        return;
    // The row goes with all it holds: text, data, check and height.
    ListBoxStrings::Item row = m_strings[sourceIndex];
    DeleteString(UINT(sourceIndex));
    // Deleting the row moved those after it up by one. With source 1 and target 4 the row goes in
    // at 3, just before the one that was row 4.
    if (sourceIndex < target)
        --target;
    // A list without strings takes the item's data through the text parameter.
    target = InsertString(target, m_strings.HasStrings() ? row.text.GetString() : reinterpret_cast<LPCTSTR>(row.data));
    row.selected = false;
    // The saved copy overwrites the new item whole, so its old selected state had to be dropped
    // first.
    m_strings[target] = row;
    SetCurSel(target);
}

void CDragListBox::DrawInsert(int item)
{
    m_insertMark = item;
}

void CDragListBox::OnLButtonDown(UINT, CPoint point)
{
    BOOL outside = FALSE;
    const int item = int(ItemFromPoint(point, outside));
    if (outside || item >= GetCount())
        return;
    // The press selects the row, as in any list box.
    SelectByUser(item);
    if (BeginDrag(point)) {
        // Recorded only once BeginDrag agrees, so an override returning FALSE leaves no drag
        // running.
        m_source = item;
        m_cursor = DL_MOVECURSOR;
    }
}

void CDragListBox::OnMouseMove(UINT, CPoint point)
{
    if (IsDragging())
        m_cursor = Dragging(point);
}

void CDragListBox::OnLButtonUp(UINT, CPoint point)
{
    if (!IsDragging())
        return;
    const int source = m_source;
    // Cleared before Dropped, so IsDragging is already FALSE while an override runs.
    m_source = -1;
    m_cursor = DL_STOPCURSOR;
    Dropped(source, point);
}

LRESULT CDragListBox::OnKeyDown(WPARAM key, LPARAM)
{
    if (key != VK_ESCAPE || !IsDragging())
        return CListBox::OnKeyDown(key, 0);
    m_source = -1;
    m_cursor = DL_STOPCURSOR;
    CancelDrag(CPoint());
    return 0;
}
