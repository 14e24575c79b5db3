/*
 * Drives CFileLoadDlg without a user: a test registers a script with HeadlessDialogs, calls
 * DoModal, and the script clicks, types and checks while the dialog is open. FileLoad feeds the
 * dialog four structures through m_readStructure, one of which throws, and looks at listing,
 * sorting, copying, settings and remembered geometry. FileLoadPrint feeds it sixty and looks at
 * the printed pages. Both start from the defaults of theConf, because the dialog takes its
 * columns, widths, sort order and position from there and writes them back. A script has to be
 * added before the DoModal that uses it.
 */
#include "document/files/fileloaddlg.h"
#include "dialogtest.h"
#include "pdfpages.h"
#include "structurelistfixture.h"

#include "document/files/fileloadoptionsdlg.h"
#include "model/base/conf.h"

#include "platform/core/exceptions.h"
#include "platform/gdi/recordingdc.h"
#include "platform/os/globalmemory.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A click on a row, with Ctrl to add it to the chosen ones.
void ClickRow(CDialog& d, int row, bool control = false)
{
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
    CRect rect;
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on without the
    // click.
    ASSERT_TRUE(list->GetItemRect(row, &rect, LVIR_BOUNDS));
    SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON | (control ? MK_CONTROL : 0),
                     CPoint(rect.left + 2, rect.top + 2));
}

// Four structures; the one at place 2 cannot be read.
const ListedStructure listed[] = {
    {"C3", "NaCl", 5.64f, 5.64f, 5.64f, "1999", {2021, 3, 14}, 100},
    {"a1", "KCl", 6.29f, 6.29f, 6.29f, "2003", {2020, 1, 1}, 100},
    {"", "", 0, 0, 0, "", {}, 0},
    {"B2", "CsCl", 4.12f, 4.12f, 4.12f, "1987", {2022, 6, 30}, 0},
};

// Supplies the dialog with the four listed structures and records each read. Tests change theConf,
// if they need to, before DoModal, since SetUp has just put the defaults back.
class FileLoad : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        theConf.SetDefaults();
        m_dialog.m_source = "/data/salts.cif";
        m_dialog.m_structureCount = 4;
        m_dialog.m_readStructure = [this](int index, CStructure& structure) {
            // The index is noted before the throw below, so the unreadable structure counts as
            // read too and m_reads shows every attempt.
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
    // Clicks a column heading by its shown position. The x is 2 pixels past the summed widths of
    // the columns to its left: with the default widths, position 1 gives 2 + 40 = 42, inside the
    // second heading, which spans 40 to 96.
    static void ClickHeader(CDialog& d, int position)
    {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        int x = 2;
        for (int i = 0; i < position; ++i)
            x += list->GetColumnWidth(i);
        SendMouseMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(x, 5));
    }

    CFileLoadDlg m_dialog;
    // Indices in the order the dialog asked for them, including those whose read threw.
    std::vector<int> m_reads;
};

// The clipboard's text, taken off it.
std::string ClipboardText()
{
    // On failure the result is a text that no expected copy equals, so the comparison in the test
    // fails instead of passing by chance.
    if (!OpenClipboard(nullptr))
        return "?";
    std::string text;
    if (auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        // The text is copied out while the block is locked. The block belongs to the clipboard, so
        // it is unlocked here but not freed.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    // The clipboard would keep its block to the end of the process.
    EmptyClipboard();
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
        // The column structure points at this one buffer, so each GetColumn below overwrites the
        // heading of the one before.
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        const char* const headings[] = {"REL", "Code", "Formula (structural)", "HMS"};
        const int widths[] = {40, 56, 124, 76};
        for (int position = 0; position < 4; ++position) {
            ASSERT_TRUE(list->GetColumn(position, &column));
            EXPECT_STREQ(headings[position], heading);
            EXPECT_EQ(widths[position], column.cx);
            // The mask 3 keeps only the justification bits of the format; other flags that may be
            // set there do not disturb the comparison.
            EXPECT_EQ(position == 0 ? LVCFMT_RIGHT : LVCFMT_LEFT, column.fmt & 3);
        }
        // Asking for a fifth column must fail, which proves that exactly four are shown.
        EXPECT_FALSE(list->GetColumn(4, &column));
        // REL is the place in the file, counted from zero, not the row. The unreadable structure
        // at 2 leaves a gap, so row 2 shows "3".
        EXPECT_EQ((std::vector<std::string>{"0", "1", "3"}), Column(d, 0));
        EXPECT_EQ((std::vector<std::string>{"C3", "a1", "B2"}), Column(d, 1));
        EXPECT_EQ((std::vector<std::string>{"P 1", "P 1", ""}), Column(d, 3));
        // Nothing is selected on opening, so there is nothing to load or to copy.
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_LOAD_COPY)->IsWindowEnabled());
    });
    // The script ends without pressing a button, and the run then counts as cancelled.
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    // Each structure is read once, in file order, and the exception at 2 does not keep 3 from
    // being read.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), m_reads);
    EXPECT_EQ(3, m_dialog.m_entries.GetSize());
    EXPECT_TRUE(m_dialog.m_selection.empty());
}

// Sort holds the column number plus one, negative for descending, so that zero stays free for no
// sorting. Position 1 shows column 4 and gives 5 or -5; position 2 shows column 11 and gives 12.
TEST_F(FileLoad, SortsByTheClickedColumnAndKeepsTheSelection)
{
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        ClickRow(d, 1, false);  // "a1"
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(IDC_LOAD_COPY)->IsWindowEnabled());
        ClickRow(d, 2, true);  // "B2"

        ClickHeader(d, 1);
        EXPECT_EQ(5, theConf.FileLoadDlg.Sort);
        // The order ignores case: by character codes "a1" would come after "B2" and "C3".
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
        // The selection belongs to the structures, not to the row numbers. "a1" and "B2" were rows
        // 1 and 2; sorted by formula they are KCl in row 1 and CsCl in row 0.
        EXPECT_EQ(2u, list->GetSelectedCount());
        EXPECT_EQ(LVIS_SELECTED, list->GetItemState(0, LVIS_SELECTED));
        EXPECT_EQ(LVIS_SELECTED, list->GetItemState(1, LVIS_SELECTED));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, m_dialog.DoModal());
    // CsCl is structure 3 and now stands first, KCl is structure 1, hence 3 before 1. The caller
    // gets places in the file and needs to know nothing of the rows.
    EXPECT_EQ((std::vector<int>{3, 1}), m_dialog.m_selection) << "places in the file, in the list's order";
}

TEST_F(FileLoad, CopiesTheSelectedRowsAsTabSeparatedLines)
{
    // The first -1 ends the list of shown columns. Position 3 still holds a column number, yet the
    // copied lines have two fields only.
    theConf.FileLoadDlg.Columns[2] = -1;  // REL and Code
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        ClickRow(d, 0, false);
        ClickRow(d, 1, true);
        ClickRow(d, 2, true);
        ClickButton(d, IDC_LOAD_COPY);
        // Each line ends in CR LF, the last one included, and the first field is the place in the
        // file, so "B2" carries 3.
        EXPECT_EQ("0\tC3\r\n1\ta1\r\n3\tB2\r\n", ClipboardText());
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
}

// Two scripts work nested here. Clicking the settings button runs the options dialog inside the
// load dialog's script, so the lines after that click already see the rebuilt list.
TEST_F(FileLoad, SettingsRebuildTheListAndCancelBecomesDone)
{
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST));
        // Changed by hand just before the settings open: the width has to reach theConf before the
        // list is rebuilt, or the rebuild would bring back the old one.
        list->SetColumnWidth(1, 90);
        ClickRow(d, 2, false);
        ClickButton(d, IDC_LOAD_SETTINGS);
        // Widths are stored by column number, not by position. Position 1 shows column 4, so the
        // 90 lands in element 4 and follows the column when it moves to position 0.
        EXPECT_EQ(90, theConf.FileLoadDlg.ColumnWidths[4]);
        EXPECT_EQ(90, list->GetColumnWidth(0)) << "REL is gone, Code first with its width";
        EXPECT_EQ(DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES), list->GetExtendedStyle());
        EXPECT_EQ((std::vector<std::string>{"C3", "B2", "a1"}), Column(d, 0));
        // "B2" was row 2 in file order and is row 1 in descending order of the code, so the
        // selection was carried over the rebuild.
        EXPECT_EQ(LVIS_SELECTED, list->GetItemState(1, LVIS_SELECTED)) << "B2 still chosen";
        EXPECT_STREQ("Done", TextOf(d, IDCANCEL));
    });
    HeadlessDialogs().Add(IDD_FILE_LOAD_OPTIONS, [](CDialog& d) {
        ChooseItem(d, IDC_LOAD_SHOWN, 0);
        ClickButton(d, IDC_LOAD_HIDE);
        // Item 0 of the sort box means no sorting, so item 5 is column 4, the code. Together with
        // the descending box this makes -5.
        ChooseItem(d, IDC_LOAD_SORT, 5);
        ClickButton(d, IDC_LOAD_DESCENDING);
        ClickButton(d, IDC_LOAD_GRID);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    // The settings were applied when the options dialog closed with OK, and cancelling the load
    // dialog afterwards does not take them back.
    EXPECT_EQ(-5, theConf.FileLoadDlg.Sort);
}

TEST_F(FileLoad, RemembersItsPlaceAndWidthsAndKeepsItsMinimumSize)
{
    // Lives outside the script because the saved position is compared with it after the dialog has
    // gone.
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
        // The drag asks for 100 by 50 pixels; the window stays at the size it opened with.
        EXPECT_EQ(first.Size(), now.Size());
        DragBorder(d, WMSZ_TOPLEFT, CRect(first.right - 100, first.bottom - 50, first.right, first.bottom));
        d.GetWindowRect(&now);
        EXPECT_EQ(first, now) << "the dragged edges give way";

        // Larger: the list and the buttons follow.
        DragBorder(d, WMSZ_BOTTOMRIGHT, CRect(first.left, first.top, first.right + 200, first.bottom + 100));
        CRect list, ok, print;
        d.GetDlgItem(IDC_LOAD_LIST)->GetWindowRect(&list);
        d.GetDlgItem(IDOK)->GetWindowRect(&ok);
        EXPECT_NEAR(okBottom + 100, ok.bottom, 1) << "the template rounds its units one by one";
        d.GetDlgItem(IDC_LOAD_PRINT)->GetWindowRect(&print);
        EXPECT_EQ(ok.top, print.top);
        CRect client;
        d.GetClientRect(&client);
        // RECT stores right and bottom next to each other, so their address can pass for a POINT.
        // Only that corner becomes screen coordinates; left and top stay client coordinates and
        // are not used below.
        d.ClientToScreen(reinterpret_cast<LPPOINT>(&client.right));
        CRect margins(0, 0, 7, 28);
        // The margins are in dialog units, and MapDialogRect turns them into pixels for the
        // dialog's font. The expected distances therefore hold for whatever font is in use.
        d.MapDialogRect(&margins);
        EXPECT_EQ(client.right - margins.right, list.right);
        EXPECT_EQ(client.bottom - margins.bottom, list.bottom);
        CRect buttons(0, 0, 0, 7);
        d.MapDialogRect(&buttons);
        EXPECT_EQ(client.bottom - buttons.bottom, ok.bottom);
        static_cast<CListCtrl*>(d.GetDlgItem(IDC_LOAD_LIST))->SetColumnWidth(2, 150);
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    EXPECT_EQ(first.left, theConf.FileLoadDlg.Position.left);
    EXPECT_EQ(first.right + 200, theConf.FileLoadDlg.Position.right);
    // Position 2 shows column 11, so the width set in the script is stored there when the dialog
    // closes.
    EXPECT_EQ(150, theConf.FileLoadDlg.ColumnWidths[11]);
    EXPECT_TRUE(m_dialog.m_order.empty());

    CFileLoadDlg again;
    // Only the reader is handed over, so position and width can reach the second dialog through
    // theConf alone. The copied lambda still points at the fixture, which outlives both dialogs.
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

namespace {

// Sixty structures, each of its own code.
class FileLoadPrint : public DocumentFilesDialogTest {
protected:
    void SetUp() override
    {
        DocumentFilesDialogTest::SetUp();
        theConf.SetDefaults();
        m_dialog.m_source = "/data/sixty.cif";
        m_dialog.m_structureCount = 60;
        m_dialog.m_readStructure = [](int index, CStructure& structure) {
            // A named string, so that the characters behind c_str() stay valid until
            // FillListedStructure has returned.
            const std::string code = "S" + std::to_string(100 + index);
            FillListedStructure(structure,
                                {code.c_str(), "NaCl", 5.0f + index * 0.01f, 5.64f, 5.64f, "1999", {2021, 3, 14}, 100});
            return TRUE;
        };
    }

    CFileLoadDlg m_dialog;
};

// The load dialog's script presses Print twice. The two scripts added without an id serve the two
// print dialogs in the order they were added: first the full list, then the single chosen row.
TEST_F(FileLoadPrint, PrintsEveryRowOnTheComputedPages)
{
    HeadlessDialogs().Add(IDD_FILE_LOAD, [](CDialog& d) {
        ClickButton(d, IDC_LOAD_PRINT);
        // With rows chosen, only they print.
        ClickRow(d, 3);
        ClickButton(d, IDC_LOAD_PRINT);
    });
    HeadlessDialogs().Add([](CDialog& print) {
        EXPECT_EQ(int(rad1), print.GetCheckedRadioButton(rad1, rad3));
        // With no row selected there is no selection to print, so that choice is disabled; in the
        // second run it is preselected.
        EXPECT_FALSE(print.GetDlgItem(rad2)->IsWindowEnabled());
        TypeText(print, edt4, (std::filesystem::current_path() / "all.pdf").c_str());
        ClickButton(print, IDOK);
    });
    HeadlessDialogs().Add([](CDialog& print) {
        EXPECT_EQ(int(rad2), print.GetCheckedRadioButton(rad1, rad3));
        TypeText(print, edt4, (std::filesystem::current_path() / "chosen.pdf").c_str());
        ClickButton(print, IDOK);
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
    ASSERT_GT(m_dialog.m_rowsPerPage, 0);
    // The font height is in twips, 20 to the point, so the limit of 240 is 12 points.
    EXPECT_LE(m_dialog.m_printFontHeight, 240);
    // The count is that of the last run, which printed one row.
    EXPECT_EQ(1, m_dialog.m_printRowCount);
    EXPECT_EQ(1, CountPdfPages("chosen.pdf"));
    // Division rounded up: with 25 rows to a page, 59 / 25 + 1 = 3 pages for 60 rows, and with 30
    // it is 59 / 30 + 1 = 2.
    EXPECT_EQ((60 - 1) / m_dialog.m_rowsPerPage + 1, CountPdfPages("all.pdf"));
}

// Calls BeginPrinting and PrintPage directly on a recording device, with no print dialog between.
// It happens inside the script because the list and its font are needed. BeginPrinting goes first,
// as it works out the font height and the rows per page that PrintPage draws with.
TEST_F(FileLoadPrint, APageShowsItsRowsInEveryShownColumnScaledToThePage)
{
    // 22 columns, more than a page of twenty would hold.
    for (int position = 0; position < 22; ++position) {
        theConf.FileLoadDlg.Columns[position] = position;
        theConf.FileLoadDlg.ColumnWidths[position] = 60;
    }
    // The widths then add up to 300 + 21 * 60 = 1560 pixels, the number used in the scale below.
    theConf.FileLoadDlg.ColumnWidths[0] = 300;
    HeadlessDialogs().Add(IDD_FILE_LOAD, [this](CDialog&) {
        // 1024 x 384 pixels at 96 per inch: 10.67 by 4 inches.
        CRecordingDC dc(1024, 384, 96);
        CPrintInfo info;
        m_dialog.BeginPrinting(&dc, &info);
        // (10.67 - 1) * 1440 twips over the 1560 pixels of the columns, in list-font heights.
        LOGFONTA font;
        m_dialog.m_list.GetFont()->GetLogFont(&font);
        // With a list font 12 pixels high the columns are 1560 / 12 = 130 font heights wide, and
        // 13920 / 130 rounds to 107 twips.
        EXPECT_EQ(int(std::floor(13920.0 / (1560.0 / std::abs(font.lfHeight)) + 0.5)), m_dialog.m_printFontHeight);
        // Two inches of lines of the print font, less one.
        LOGFONTA printFont = font;
        printFont.lfHeight = -m_dialog.m_printFontHeight;
        CFont print;
        print.CreateFontIndirect(&printFont);
        dc.SelectObject(&print);
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        const int line = metrics.tmHeight + metrics.tmExternalLeading;
        // The page is 5760 twips high and two inches of it are left for rows. With a line of 120
        // twips that is 2880 / 120 - 1 = 23 rows.
        EXPECT_EQ(int(2 * 1440 / line) - 1, m_dialog.m_rowsPerPage);
        ASSERT_LT(m_dialog.m_rowsPerPage, 30) << "page two has rows";
        EXPECT_EQ(60, m_dialog.m_printRowCount);
        EXPECT_EQ(UINT((60 - 1) / m_dialog.m_rowsPerPage + 1), info.GetMaxPage());

        info.m_nCurPage = 2;
        m_dialog.PrintPage(&dc, &info);
        const auto texts = dc.CallsNamed("TextOut");
        // The title, the page number and 22 headings make 24 texts before any row.
        ASSERT_GE(texts.size(), 24u);
        EXPECT_EQ("List of structures in /data/sixty.cif", texts[0].text);
        // Half an inch from the left and the top. The y is negative because y grows upwards in
        // this mapping.
        EXPECT_EQ((std::vector<LONG>{720, -720}), std::vector<LONG>(texts[0].args.begin(), texts[0].args.begin() + 2));
        EXPECT_EQ("Page 2 of " + std::to_string(info.GetMaxPage()), texts[1].text);
        EXPECT_EQ(15360 - 720, texts[1].args[0]);
        // TA_CENTER has all the bits of the horizontal alignment, so it serves as the mask that
        // separates TA_RIGHT from the vertical flags.
        EXPECT_EQ(UINT(TA_RIGHT), texts[1].state.textAlign & TA_CENTER);
        // Every heading on the heading line, from left to right within the page.
        std::vector<DCCall> headings;
        for (const auto& call : texts)
            if (call.args[1] == -1440)
                headings.push_back(call);
        ASSERT_EQ(22u, headings.size());
        EXPECT_EQ("REL", headings[0].text);
        EXPECT_EQ(700, headings[1].state.logFont.lfWeight);
        EXPECT_LT(headings[20].args[0], headings[21].args[0]);
        EXPECT_LT(headings[21].args[0], 15360 - 720);
        // The rows of page two begin with the row after page one's last, REL right-aligned at
        // the end of its column less a character.
        for (const auto& call : texts)
            if (call.args[1] == -1440 - line && call.text == std::to_string(m_dialog.m_rowsPerPage)) {
                EXPECT_EQ(UINT(TA_RIGHT), call.state.textAlign & TA_CENTER);
                // Finding the cell ends the script; falling out of the loop reports the failure.
                return;
            }
        ADD_FAILURE() << "no REL cell of the first row of page two";
    });
    EXPECT_EQ(IDCANCEL, m_dialog.DoModal());
}

}  // namespace
