#include "document/files/fileloaddlg.h"
#include "dialogtest.h"
#include "structurelistfixture.h"

#include "document/files/fileloadoptionsdlg.h"
#include "model/base/conf.h"

#include "platform/core/exceptions.h"
#include "platform/os/globalmemory.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Four structures; the one at place 2 cannot be read.
const ListedStructure listed[] = {
    {"C3", "NaCl", 5.64f, 5.64f, 5.64f, "1999", {2021, 3, 14}, 100},
    {"a1", "KCl", 6.29f, 6.29f, 6.29f, "2003", {2020, 1, 1}, 100},
    {"", "", 0, 0, 0, "", {}, 0},
    {"B2", "CsCl", 4.12f, 4.12f, 4.12f, "1987", {2022, 6, 30}, 0},
};

class FileLoad : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        theConf.SetDefaults();
        m_dialog.m_source = "/data/salts.cif";
        m_dialog.m_structureCount = 4;
        m_dialog.m_readStructure = [this](int index, CStructure& structure) {
            m_reads.push_back(index);
            if (index == 2)
                AfxThrowArchiveException(CArchiveException::badIndex);
            FillListedStructure(structure, listed[index]);
            return TRUE;
        };
    }

    // The texts of a shown column, row by row.
    static std::vector<std::string> Column(CDialog& d, int position)
    {
        const auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.emplace_back(list->GetItemText(row, position).GetString());
        return texts;
    }
    static void ClickHeader(CDialog& d, int position)
    {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        int x = 2;
        for (int i = 0; i < position; ++i)
            x += list->GetColumnWidth(i);
        SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(x, 5));
    }
    static void ClickRow(CDialog& d, int row, bool control)
    {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        CRect rect;
        ASSERT_TRUE(list->GetItemRect(row, &rect, LVIR_BOUNDS));
        SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON | (control ? MK_CONTROL : 0),
                         CPoint(rect.left + 2, rect.top + 2));
    }

    CFileLoadDlg m_dialog;
    std::vector<int> m_reads;
};

std::string ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "?";
    std::string text;
    if (auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

TEST_F(FileLoad, ListsEveryStructureThatReads)
{
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        EXPECT_STREQ("Load structure", HeadlessDialogs().Runs().back().caption);
        EXPECT_STREQ("&File '/data/salts.cif' : 4 structures.", TextOf(d, IDC_LOAD_FILE));
        const auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        EXPECT_EQ(DWORD(LVS_EX_FULLROWSELECT), list->GetExtendedStyle());
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        char heading[64];
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        const char* const headings[] = {"REL", "Code", "Formula (structural)", "HMS"};
        const int widths[] = {40, 56, 124, 76};
        for (int position = 0; position < 4; ++position) {
            ASSERT_TRUE(list->GetColumn(position, &column));
            EXPECT_STREQ(headings[position], heading);
            EXPECT_EQ(widths[position], column.cx);
            EXPECT_EQ(position == 0 ? LVCFMT_RIGHT : LVCFMT_LEFT, column.fmt & 3);
        }
        EXPECT_FALSE(list->GetColumn(4, &column));
        EXPECT_EQ((std::vector<std::string>{"0", "1", "3"}), Column(d, 0));
        EXPECT_EQ((std::vector<std::string>{"C3", "a1", "B2"}), Column(d, 1));
        EXPECT_EQ((std::vector<std::string>{"P 1", "P 1", ""}), Column(d, 3));
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_COPY)->IsWindowEnabled());
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), m_reads);
    EXPECT_EQ(3, m_dialog.m_entries.GetSize());
    EXPECT_TRUE(m_dialog.m_selection.empty());
}

TEST_F(FileLoad, SortsByTheClickedColumnAndKeepsTheSelection)
{
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        ClickRow(d, 1, false);  // "a1"
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDC_LOAD_COPY)->IsWindowEnabled());
        ClickRow(d, 2, true);  // "B2"

        ClickHeader(d, 1);
        EXPECT_EQ(5, theConf.FileLoadDlg.Sort);
        EXPECT_EQ((std::vector<std::string>{"a1", "B2", "C3"}), Column(d, 1));
        ClickHeader(d, 1);
        EXPECT_EQ(-5, theConf.FileLoadDlg.Sort);
        EXPECT_EQ((std::vector<std::string>{"C3", "B2", "a1"}), Column(d, 1));
        ClickHeader(d, 1);
        EXPECT_EQ(5, theConf.FileLoadDlg.Sort) << "a third click sorts ascending again";
        ClickHeader(d, 2);
        EXPECT_EQ(12, theConf.FileLoadDlg.Sort);
        EXPECT_EQ((std::vector<std::string>{"CsCl", "KCl", "NaCl"}), Column(d, 2));

        const auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        EXPECT_EQ(2u, list->GetSelectedCount());
        EXPECT_EQ(LVIS_SELECTED, list->GetItemState(0, LVIS_SELECTED));
        EXPECT_EQ(LVIS_SELECTED, list->GetItemState(1, LVIS_SELECTED));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, m_dialog.DoModal());
    EXPECT_EQ((std::vector<int>{3, 1}), m_dialog.m_selection) << "places in the file, in the list's order";
}

TEST_F(FileLoad, CopiesTheSelectedRowsAsTabSeparatedLines)
{
    theConf.FileLoadDlg.Columns[2] = -1;  // REL and Code
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        ClickRow(d, 0, false);
        ClickRow(d, 1, true);
        ClickRow(d, 2, true);
        ClickButton(d, IDC_LOAD_COPY);
        EXPECT_EQ("0\tC3\r\n1\ta1\r\n3\tB2\r\n", ClipboardText());
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
}

TEST_F(FileLoad, SettingsRebuildTheListAndCancelBecomesDone)
{
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        list->SetColumnWidth(1, 90);
        ClickRow(d, 2, false);
        ClickButton(d, IDC_LOAD_SETTINGS);
        EXPECT_EQ(90, theConf.FileLoadDlg.ColumnWidths[4]);
        EXPECT_EQ(90, list->GetColumnWidth(0)) << "REL is gone, Code first with its width";
        EXPECT_EQ(DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), list->GetExtendedStyle());
        EXPECT_EQ((std::vector<std::string>{"C3", "B2", "a1"}), Column(d, 0));
        EXPECT_EQ(LVIS_SELECTED, list->GetItemState(1, LVIS_SELECTED)) << "B2 still chosen";
        EXPECT_STREQ("Done", TextOf(d, IDCANCEL));
    });
    HeadlessDialogs().Add(IDD_FILE_LOAD_OPTIONS, [](CDialog& d) {
        ChooseItem(d, IDC_LOAD_SHOWN, 0);
        ClickButton(d, IDC_LOAD_HIDE);
        ChooseItem(d, IDC_LOAD_SORT, 5);
        ClickButton(d, IDC_LOAD_DESCENDING);
        ClickButton(d, IDC_LOAD_GRID);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    EXPECT_EQ(-5, theConf.FileLoadDlg.Sort);
}

TEST_F(FileLoad, RemembersItsPlaceAndWidthsAndKeepsItsMinimumSize)
{
    CRect first;
    HeadlessDialogs().Add(IDD_FILE_LOAD, [&first](CDialog& d) {
        d.GetWindowRect(&first);
        const int okBottom = [&d] {
            CRect ok;
            d.GetDlgItem(IDOK)->GetWindowRect(&ok);
            return int(ok.bottom);
        }();
        // Smaller than the template: held at its size.
        DragBorder(d, WMSZ_BOTTOMRIGHT, CRect(first.left, first.top, first.left + 100, first.top + 50));
        CRect now;
        d.GetWindowRect(&now);
        EXPECT_EQ(first.Size(), now.Size());
        DragBorder(d, WMSZ_TOPLEFT, CRect(first.right - 100, first.bottom - 50, first.right, first.bottom));
        d.GetWindowRect(&now);
        EXPECT_EQ(first, now) << "the dragged edges give way";

        // Larger: the list and the buttons follow.
        DragBorder(d, WMSZ_BOTTOMRIGHT, CRect(first.left, first.top, first.right + 200, first.bottom + 100));
        CRect list, ok, print;
        d.GetDlgItem(IDC_LOAD_LIST)->GetWindowRect(&list);
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        EXPECT_EQ(okBottom + 100, ok.bottom);
        d.GetDlgItem(IDC_LOAD_PRINT)->GetWindowRect(&print);
        EXPECT_EQ(ok.top, print.top);
        CRect client;
        d.GetClientRect(&client);
        d.ClientToScreen(reinterpret_cast<LPPOINT>(&client.right));
        CRect margins(0, 0, 7, 28);
        d.MapDialogRect(&margins);
        EXPECT_EQ(client.right - margins.right, list.right);
        EXPECT_EQ(client.bottom - margins.bottom, list.bottom);
        static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST))->SetColumnWidth(2, 150);
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    EXPECT_EQ(first.left, theConf.FileLoadDlg.Position.left);
    EXPECT_EQ(first.right + 200, theConf.FileLoadDlg.Position.right);
    EXPECT_EQ(150, theConf.FileLoadDlg.ColumnWidths[11]);
    EXPECT_TRUE(m_dialog.m_order.empty());

    CFileLoadDlg again;
    again.m_readStructure = m_dialog.m_readStructure;
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        CRect now;
        d.GetWindowRect(&now);
        EXPECT_EQ(CRect(theConf.FileLoadDlg.Position), now);
        EXPECT_EQ(150, static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST))->GetColumnWidth(2));
    });
    again.DoModal();
}

}  // namespace
