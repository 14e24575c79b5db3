/*
 * Drives a drag list box with synthetic mouse and key messages and checks the row order,
 * selection, item data and notifications that follow. The fixture fills a four-row list under a
 * recording parent; Drag sends press, move and release, and Rows reads the texts back. A derived
 * list overrides the cursor and the drop to copy a row instead, a choice fixed at the press.
 */
#include "platform/ui/draglistbox.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT IDC_ENTRIES = 4112;

std::vector<CString> Rows(const CListBox& list)
{
    std::vector<CString> rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        rows.push_back(text);
    }
    return rows;
}

// Rows are 16 pixels high: the press and let-go points of row n lie at y = 16 n + 8.
LPARAM AtRow(int row)
{
    // Row 3 gives y = 56. An index equal to the row count names the space below the last row: on
    // four rows AtRow(4) gives y = 72, past their end at 64.
    return MAKELPARAM(10, WORD(16 * row + 8));
}

class DragListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four rows fill 64 of the box's 100 pixels, so y = 90 is still inside it but below the
        // last row.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(8, 8, 108, 108), &dialog, IDC_ENTRIES));
        for (const char* row : {"Na1", "Cl1", "O1", "O2"}) {
            const int index = list.AddString(row);
            list.SetItemData(index, DWORD_PTR(index + 1));
        }
    }
    void Drag(int from, LPARAM to)
    {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AtRow(from));
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, to);
        list.SendMessage(WM_LBUTTONUP, 0, to);
    }

    RecordingParent dialog;
    CDragListBox list;
};

TEST_F(DragListTest, DroppingMovesTheRowBeforeTheRowUnderThePointer)
{
    // Na1 goes before O2 at index 3, but taking it out of index 0 shifts the later rows up, so it
    // ends at index 2.
    Drag(0, AtRow(3));
    EXPECT_EQ((std::vector<CString>{"Cl1", "O1", "Na1", "O2"}), Rows(list));
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(1u, list.GetItemData(2)) << "the data goes with the row";
    EXPECT_EQ((std::vector<UINT>{LBN_SELCHANGE}), dialog.commands) << "the press selected the row";

    Drag(3, AtRow(0));
    EXPECT_EQ((std::vector<CString>{"O2", "Cl1", "O1", "Na1"}), Rows(list));
    Drag(1, MAKELPARAM(10, 90));
    EXPECT_EQ((std::vector<CString>{"O2", "O1", "Na1", "Cl1"}), Rows(list)) << "below the last row is the end";
    Drag(1, AtRow(2));
    EXPECT_EQ((std::vector<CString>{"O2", "O1", "Na1", "Cl1"}), Rows(list)) << "before the next row: no move";
    Drag(1, MAKELPARAM(10, 200));
    EXPECT_EQ((std::vector<CString>{"O2", "O1", "Na1", "Cl1"}), Rows(list)) << "outside the box";
}

TEST_F(DragListTest, DraggingMarksTheInsertionPointAndEscapeCancels)
{
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AtRow(1));
    EXPECT_TRUE(list.IsDragging());
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, AtRow(3));
    EXPECT_EQ(3, list.GetInsertMark());
    EXPECT_EQ(DL_MOVECURSOR, list.GetDragCursor());
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 8));
    EXPECT_EQ(DL_STOPCURSOR, list.GetDragCursor());
    EXPECT_EQ(-1, list.GetInsertMark());
    // Escape ends the drag while the button is still down; the release that follows must then move
    // nothing.
    list.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(list.IsDragging());
    list.SendMessage(WM_LBUTTONUP, 0, AtRow(3));
    EXPECT_EQ((std::vector<CString>{"Na1", "Cl1", "O1", "O2"}), Rows(list));
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 90));
    EXPECT_FALSE(list.IsDragging()) << "no row under the press";
}

// A list that copies the row when Ctrl is held at the press, as the atomic parameter list does.
class CopyingList : public CDragListBox {
public:
    bool copy = false;
    std::vector<std::pair<int, int>> moves;

    void OnLButtonDown(UINT flags, CPoint point)
    {
        // Fixed at the press, because the release may carry no key flags: the test sends
        // WM_LBUTTONUP with 0.
        copy = (flags & MK_CONTROL) != 0;
        CDragListBox::OnLButtonDown(flags, point);
    }
    UINT Dragging(CPoint point) override
    {
        const UINT cursor = CDragListBox::Dragging(point);
        return copy && cursor == DL_MOVECURSOR ? DL_COPYCURSOR : cursor;
    }
    void Dropped(int source, CPoint point) override
    {
        // Read before the rows change; afterwards the same point would be measured against the new
        // order.
        const int target = ItemFromPt(point);
        if (copy) {
            CString text;
            GetText(source, text);
            SetCurSel(InsertString(target, text));
        } else {
            CDragListBox::Dropped(source, point);
        }
        moves.emplace_back(source, target);
    }

    DECLARE_MESSAGE_MAP()
};

// OnLButtonDown is not an override here: without this map entry the press would go straight to the
// base class and copy would stay false.
BEGIN_MESSAGE_MAP(CopyingList, CDragListBox)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(DragList, ADerivedListCopiesInsteadOfMoving)
{
    RecordingParent dialog;
    CopyingList list;
    list.Create(WS_CHILD, CRect(0, 0, 100, 100), &dialog, IDC_ENTRIES);
    for (const char* row : {"Na1", "Cl1", "O1"})
        list.AddString(row);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, AtRow(0));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, AtRow(2));
    EXPECT_EQ(DL_COPYCURSOR, list.GetDragCursor());
    list.SendMessage(WM_LBUTTONUP, 0, AtRow(2));
    EXPECT_EQ((std::vector<CString>{"Na1", "Cl1", "Na1", "O1"}), Rows(list));
    EXPECT_EQ(2, list.GetCurSel());
    ASSERT_EQ(1u, list.moves.size());
    EXPECT_EQ(std::make_pair(0, 2), list.moves[0]);

    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AtRow(0));
    // No move message comes in between, so the release point alone sets the target: y = 72 is
    // below four rows and Na1 goes to the end.
    list.SendMessage(WM_LBUTTONUP, 0, AtRow(4));
    EXPECT_EQ((std::vector<CString>{"Cl1", "Na1", "O1", "Na1"}), Rows(list));
}

}  // namespace
