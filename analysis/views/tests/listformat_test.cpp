// The list format dialog as the user meets it from a list pane: the columns checked as the
// widths say, the sort column and direction, the three looks, each kept per kind.
#include "listpanefixture.h"

#include "analysis/views/dataviewoptdlg.h"

#include "platform/ui/checklistbox.h"
#include "platform/ui/combobox.h"

namespace panetest {
namespace {

// Drives the list format dialog through scripts that run while it is open, and then looks at what
// reached the list and the stored settings. A script is queued first, the format command opens the
// dialog and runs it, and the command returns when the script has closed the dialog. The tests
// follow the column checks into the stored widths, where 0 means hidden, the sort choice into a
// signed number, and the look into a style kept separately for the configuration list.
class ListFormatDialog : public ListPaneTest {
protected:
    // Toggles the check of a column row as the space bar does.
    static void ToggleColumn(CDialog& d, int row)
    {
        // The key goes to the control with the focus and acts on its current row, so both have to
        // be set first.
        FocusControl(d, IDC_LIST_FORMAT_COLUMNS);
        ChooseItem(d, IDC_LIST_FORMAT_COLUMNS, row);
        PressKey(d, VK_SPACE);
    }
};

TEST_F(ListFormatDialog, OpensOnTheKindsColumnsSortAndLook)
{
    // The sign is the direction and the amount the entry in the sort box: -3 is downwards by entry
    // 3, "Symbol". Entry 0 stands for no sorting.
    theConf.ListView.Sort[0] = -3;
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    std::vector<int> checks;
    CString title, sortEntry;
    BOOL descendingEnabled = FALSE;
    int fullRow = -1, grid = -1;
    // The values are copied out while the dialog is open, because its controls can no longer be
    // asked once the command has returned.
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& columns = static_cast<CDataViewOptDlg&>(d).m_ColumnList;
        for (int row = 0; row < columns.GetCount(); ++row)
            checks.push_back(columns.GetCheck(row));
        d.GetDlgItem(IDC_LIST_FORMAT_TITLE)->GetWindowText(title);
        auto& sort = static_cast<CDataViewOptDlg&>(d).m_SortCombo;
        sort.GetLBText(sort.GetCurSel(), sortEntry);
        descendingEnabled = d.GetDlgItem(IDC_LIST_FORMAT_DESCENDING)->IsWindowEnabled();
        fullRow = static_cast<CButton*>(d.GetDlgItem(IDC_LIST_FORMAT_FULL_ROW))->GetCheck();
        grid = static_cast<CButton*>(d.GetDlgItem(IDC_LIST_FORMAT_GRID))->GetCheck();
        ChooseItem(d, IDC_LIST_FORMAT_SORT, 0);
        // Without a sort column there is no direction to choose, so the box is disabled.
        EXPECT_FALSE(d.GetDlgItem(IDC_LIST_FORMAT_DESCENDING)->IsWindowEnabled());
        ClickButton(d, IDCANCEL);
    });
    view->SendMessage(WM_COMMAND, ID_LIST_FORMAT);
    // One check for each of the 18 columns; the ten that are set match the view's column count
    // below.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}), checks);
    EXPECT_EQ("Atomic parameter list", std::string(title));
    EXPECT_EQ("Symbol", std::string(sortEntry));
    EXPECT_TRUE(descendingEnabled);
    EXPECT_EQ(1, fullRow) << "ExStyle 48 is full row and header dragging";
    EXPECT_EQ(0, grid);
    EXPECT_EQ(-3, theConf.ListView.Sort[0]) << "Cancel changes nothing";
    EXPECT_EQ(10, view->m_nColumnCount);
}

TEST_F(ListFormatDialog, OkAppliesColumnsSortAndStyleToThisKindOnly)
{
    CDataView* view = OpenList(0);
    ASSERT_NE(nullptr, view);
    const DWORD configurationStyle = DWORD(theConf.ListView.CfgListExStyle);
    HeadlessDialogs().Add([](CDialog& d) {
        // Row 6 starts unchecked and row 3 checked, so these two toggles swap one column for
        // another.
        ToggleColumn(d, 6);  // "Site Symmetry Symbol" checked
        ToggleColumn(d, 3);  // "Ox." unchecked
        ChooseItem(d, IDC_LIST_FORMAT_SORT, 3);  // "Symbol"
        // Clicked after the sort column is chosen, since the box is disabled while there is none.
        ClickButton(d, IDC_LIST_FORMAT_DESCENDING);
        ClickButton(d, IDC_LIST_FORMAT_GRID);
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_LIST_FORMAT);
    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(-1, ColumnOfSlot(view, 3));
    // Hidden columns are absent from this list, so a column's position has to be looked up from
    // its slot, with -1 for a hidden one.
    const int symmetry = ColumnOfSlot(view, 6);
    ASSERT_GE(symmetry, 0);
    const int automatic = AutomaticWidth(list, "xxxxxxx", "Symm.");
    EXPECT_EQ(automatic, list.GetColumnWidth(symmetry)) << "a newly checked column is automatic";
    EXPECT_EQ(-3, theConf.ListView.Sort[0]);
    EXPECT_EQ("Na1", RowTexts(view, 0)[2]) << "sorted down by the symbol";
    EXPECT_EQ(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES, DWORD(theConf.ListView.ExStyle));
    EXPECT_EQ(configurationStyle, DWORD(theConf.ListView.CfgListExStyle));
    // The control carries the bit 0x10000 in addition to the stored style.
    EXPECT_EQ(DWORD(theConf.ListView.ExStyle) | 0x10000, list.GetExtendedStyle());
    // Widths reach the settings only through this call: 0 for the column switched off, the
    // measured width for the new one.
    view->SaveColumnWidths();
    EXPECT_EQ(0, theConf.ListView.ParmListFormat[3]);
    EXPECT_EQ(automatic, theConf.ListView.ParmListFormat[6]);

    // No sorting with the direction checked is no sorting; every column unchecked, no columns.
    HeadlessDialogs().Add([](CDialog& d) {
        // The direction stays checked from before, yet the stored value has to be 0 and not a
        // negative number.
        ChooseItem(d, IDC_LIST_FORMAT_SORT, 0);
        auto& columns = static_cast<CDataViewOptDlg&>(d).m_ColumnList;
        for (int row = 0; row < columns.GetCount(); ++row)
            if (columns.GetCheck(row) == BST_CHECKED)
                ToggleColumn(d, row);
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_LIST_FORMAT);
    EXPECT_EQ(0, theConf.ListView.Sort[0]);
    EXPECT_EQ(0, view->m_nColumnCount);
    // Taking away all columns does not take away the rows.
    EXPECT_EQ(2, list.GetItemCount());
}

TEST_F(ListFormatDialog, TheConfigurationListKeepsItsOwnStyle)
{
    CDataView* view = OpenPane<CDataView>(RUNTIME_CLASS(CDiff42CfgView));
    ASSERT_NE(nullptr, view);
    // Remembered to show that the other lists' style stays as it was when the configuration list's
    // changes from 49 to 48.
    const int otherStyle = theConf.ListView.ExStyle;
    HeadlessDialogs().Add([](CDialog& d) {
        ClickButton(d, IDC_LIST_FORMAT_GRID);  // off: 49 has grid lines
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_LIST_FORMAT);
    EXPECT_EQ(48, theConf.ListView.CfgListExStyle);
    EXPECT_EQ(otherStyle, theConf.ListView.ExStyle);
}

}  // namespace
}  // namespace panetest
