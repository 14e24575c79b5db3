/*
 * Drives CFileLoadOptionsDlg, which edits the columns, sorting and list style kept in
 * theConf.FileLoadDlg. Each test sets theConf, registers a script that moves columns and ticks
 * boxes, runs the dialog, and then compares theConf with what OK should have stored or Cancel
 * should have left. Columns is an array of column numbers in shown order, filled up with -1, while
 * Sort is a column number plus one, negative for descending and zero for none. The scripts address
 * rows by index, so they depend on the default columns and on the sorted order of the hidden list.
 */
#include "document/files/fileloadoptionsdlg.h"
#include "dialogtest.h"

#include "document/files/structurelistcolumns.h"
#include "model/base/conf.h"

#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class LoadOptions : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        theConf.SetDefaults();
    }
};

// Reads the texts from the list box itself, so the tests compare what is displayed and in which
// order.
std::vector<std::string> ListLines(CDialog& d, int id)
{
    const auto* list = static_cast<CListBox*>(d.GetDlgItem(id));
    std::vector<std::string> lines;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        lines.emplace_back(text.GetString());
    }
    return lines;
}

// A click on a row, which toggles it in a box of several selections.
void ClickListRow(CDialog& d, int id, int row)
{
    CWnd* list = d.GetDlgItem(id);
    RECT rect;
    ASSERT_NE(LB_ERR, static_cast<CListBox*>(list)->GetItemRect(row, &rect));
    SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(rect.left + 2, rect.top + 2));
}

// Returns the whole array with its -1 entries, so a comparison also catches numbers left over
// behind the last shown column.
std::vector<int> ShownColumns()
{
    std::vector<int> columns;
    for (int column : theConf.FileLoadDlg.Columns)
        columns.push_back(column);
    return columns;
}

// Starts from a setting that differs from the defaults in sort direction and grid lines, so that
// controls which merely kept their template state would fail.
TEST_F(LoadOptions, OpensOnTheSettings)
{
    theConf.FileLoadDlg.Sort = -5;
    theConf.FileLoadDlg.ExStyle = LoadListFullRowSelect | LoadListGridLines;
    CFileLoadOptionsDlg dialog;
    HeadlessDialogs().Add(IDD_FILE_LOAD_OPTIONS, [](CDialog& d) {
        EXPECT_EQ((std::vector<std::string>{"Relative Entry Number", "Reference Code", "Formula (structural)",
                                            "Hermann-Mauguin symbol"}),
                  ListLines(d, IDC_LOAD_SHOWN));
        const auto hidden = ListLines(d, IDC_LOAD_HIDDEN);
        // Four of the 34 columns are shown, which leaves 30.
        EXPECT_EQ(30u, hidden.size());
        // The hidden list is sorted without regard to case, so the check compares in the same way.
        EXPECT_TRUE(std::is_sorted(hidden.begin(), hidden.end(), [](const std::string& a, const std::string& b) {
            return CString(a.c_str()).CompareNoCase(b.c_str()) < 0;
        }));
        const auto* sort = static_cast<CComboBox*>(d.GetDlgItem(IDC_LOAD_SORT));
        // All 34 columns and, in front of them, the item for no sorting. That item shifts the rest
        // by one, so the selected index equals the absolute value of Sort.
        EXPECT_EQ(35, sort->GetCount());
        EXPECT_EQ(5, sort->GetCurSel());
        CString line;
        sort->GetLBText(5, line);
        EXPECT_STREQ("Reference Code", line);
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_LOAD_DESCENDING));
        EXPECT_TRUE(d.GetDlgItem(IDC_LOAD_DESCENDING)->IsWindowEnabled());
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_LOAD_FULL_ROW));
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_LOAD_GRID));
        // Both buttons need a selected row in their list, and on opening there is none.
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_SHOW)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_HIDE)->IsWindowEnabled());
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

TEST_F(LoadOptions, ColumnsMoveBetweenTheListsAndOkStoresThem)
{
    CFileLoadOptionsDlg dialog;
    HeadlessDialogs().Add(IDD_FILE_LOAD_OPTIONS, [](CDialog& d) {
        // Kept from before the move: the rows taken are identified by their old places in this
        // copy.
        const auto hidden = ListLines(d, IDC_LOAD_HIDDEN);
        // Row 2 is clicked before row 0, so that the order of the clicks differs from the order of
        // the list.
        ClickListRow(d, IDC_LOAD_HIDDEN, 2);
        EXPECT_TRUE(d.GetDlgItem(IDC_LOAD_SHOW)->IsWindowEnabled());
        ClickListRow(d, IDC_LOAD_HIDDEN, 0);
        ClickButton(d, IDC_LOAD_SHOW);
        // Appended in list order.
        auto shown = ListLines(d, IDC_LOAD_SHOWN);
        // Four default columns and the two just moved; the hidden list falls from 30 to 28.
        ASSERT_EQ(6u, shown.size());
        EXPECT_EQ(hidden[0], shown[4]);
        EXPECT_EQ(hidden[2], shown[5]);
        EXPECT_EQ(28u, ListLines(d, IDC_LOAD_HIDDEN).size());
        // The moved rows took the selection with them, so the button goes off again and a second
        // press cannot move anything.
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_SHOW)->IsWindowEnabled());

        // "Reference Code" goes back, sorted in among the others.
        ChooseItem(d, IDC_LOAD_SHOWN, 1);
        EXPECT_TRUE(d.GetDlgItem(IDC_LOAD_HIDE)->IsWindowEnabled());
        ClickButton(d, IDC_LOAD_HIDE);
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_HIDE)->IsWindowEnabled());
        const auto back = ListLines(d, IDC_LOAD_HIDDEN);
        EXPECT_NE(back.end(), std::find(back.begin(), back.end(), "Reference Code"));
        EXPECT_TRUE(std::is_sorted(back.begin(), back.end(), [](const std::string& a, const std::string& b) {
            return CString(a.c_str()).CompareNoCase(b.c_str()) < 0;
        }));

        ChooseItem(d, IDC_LOAD_SORT, 12);  // "Formula (structural)"
        // The default sort is ascending, so this click ticks the box; the grid lines are likewise
        // off before their click.
        ClickButton(d, IDC_LOAD_DESCENDING);
        ClickButton(d, IDC_LOAD_GRID);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The defaults 0, 4, 11, 27 lose column 4 and gain the former hidden rows 0 and 2, looked up
    // by title so that the test need not know their numbers.
    std::vector<int> expected = {0, 11, 27, FindStructureListColumn("Author(s)"),
                                 FindStructureListColumn("Cell relative a:b:c")};
    expected.resize(StructureListColumnCount, -1);
    EXPECT_EQ(expected, ShownColumns());
    // Item 12 is column 11, and the descending box makes it negative.
    EXPECT_EQ(-12, theConf.FileLoadDlg.Sort);
    EXPECT_EQ(LoadListFullRowSelect | LoadListGridLines, theConf.FileLoadDlg.ExStyle);
}

TEST_F(LoadOptions, NoColumnShownAndNoSorting)
{
    // A descending sort to begin with, so that the descending box is ticked when sorting is later
    // switched off.
    theConf.FileLoadDlg.Sort = -3;
    CFileLoadOptionsDlg dialog;
    HeadlessDialogs().Add(IDD_FILE_LOAD_OPTIONS, [](CDialog& d) {
        // Hiding removes row 0 each time and the next row moves up, so the loop ends after one
        // pass for each shown column.
        while (!ListLines(d, IDC_LOAD_SHOWN).empty()) {
            ChooseItem(d, IDC_LOAD_SHOWN, 0);
            ClickButton(d, IDC_LOAD_HIDE);
        }
        EXPECT_EQ(size_t(StructureListColumnCount), ListLines(d, IDC_LOAD_HIDDEN).size());
        ChooseItem(d, IDC_LOAD_SORT, 0);
        // Descending stays ticked but cannot be reached: it counts for nothing.
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_LOAD_DESCENDING));
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_DESCENDING)->IsWindowEnabled());
        ClickButton(d, IDC_LOAD_FULL_ROW);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(std::vector<int>(StructureListColumnCount, -1), ShownColumns());
    // With no column to sort by the direction has nothing to act on, and plain zero is stored.
    EXPECT_EQ(0, theConf.FileLoadDlg.Sort);
    EXPECT_EQ(0, theConf.FileLoadDlg.ExStyle);
}

// Makes changes that OK would have stored. The dialog has to work on its own copy until then, for
// theConf must still hold the defaults afterwards.
TEST_F(LoadOptions, CancelChangesNothing)
{
    CFileLoadOptionsDlg dialog;
    HeadlessDialogs().Add(IDD_FILE_LOAD_OPTIONS, [](CDialog& d) {
        ChooseItem(d, IDC_LOAD_SHOWN, 0);
        ClickButton(d, IDC_LOAD_HIDE);
        ChooseItem(d, IDC_LOAD_SORT, 0);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    std::vector<int> expected = {0, 4, 11, 27};
    expected.resize(StructureListColumnCount, -1);
    EXPECT_EQ(expected, ShownColumns());
    EXPECT_EQ(1, theConf.FileLoadDlg.Sort);
    EXPECT_EQ(LoadListFullRowSelect, theConf.FileLoadDlg.ExStyle);
}

}  // namespace
