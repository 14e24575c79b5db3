/*
 * Lets the user pick structures from a multi-structure file in a sortable list, which can also be
 * copied and printed. ReadEntries turns each readable structure into an entry of m_entries; Sort
 * leaves the entries in place and arranges their indexes in m_order, and Fill writes one row for
 * each index. A row number must therefore go through m_order to reach its entry, and a list
 * position through ShownColumn to reach its column. Columns, widths, sort key and window position
 * live in theConf.FileLoadDlg, so they outlast the dialog. OnOK leaves the chosen places in
 * m_selection.
 */
#include "document/files/fileloaddlg.h"

#include "document/files/dialogsizing.h"
#include "document/files/fileloadoptionsdlg.h"
#include "document/files/structurelistcolumns.h"
#include "model/base/conf.h"
#include "model/structure.h"

#include "model/filehelpers.h"

#include "platform/core/exceptions.h"
#include "platform/gdi/printerdc.h"
#include "platform/os/globalmemory.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cursor.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <numeric>

IMPLEMENT_DYNAMIC(CFileLoadDlg, CDialog)

BEGIN_MESSAGE_MAP(CFileLoadDlg, CDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SIZING()
ON_NOTIFY(LVN_COLUMNCLICK, IDC_LOAD_LIST, &CFileLoadDlg::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LOAD_LIST, &CFileLoadDlg::OnItemChanged)
ON_BN_CLICKED(IDC_LOAD_SETTINGS, &CFileLoadDlg::OnSettings)
ON_BN_CLICKED(IDC_LOAD_COPY, &CFileLoadDlg::OnCopy)
ON_BN_CLICKED(IDC_LOAD_PRINT, &CFileLoadDlg::OnPrint)
END_MESSAGE_MAP()

namespace {

// The print job's name: the application's title.
constexpr UINT IDS_APPLICATION_TITLE = 57344;

// The smallest client area, in dialog units.
constexpr int MinClientWidth = 320;
constexpr int MinClientHeight = 126;

}  // namespace

CFileLoadDlg::CFileLoadDlg() : CDialog(IDD_FILE_LOAD) {}

BOOL CFileLoadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    m_list.SubclassDlgItem(IDC_LOAD_LIST, this);
    auto& settings = theConf.FileLoadDlg;

    const CSize minimum = MinimumWindowSize(*this, MinClientWidth, MinClientHeight);
    m_minWidth = minimum.cx;
    m_minHeight = minimum.cy;
    // An empty rectangle means no position is stored, and the window stays where it was created.
    if (!CRect(settings.Position).IsRectEmpty())
        MoveWindow(&settings.Position);
    m_list.SetExtendedStyle(DWORD(settings.ExStyle));

    // The control's own text is the format, taking the file name and the structure count; it must
    // be read before it is overwritten.
    CString format, text;
    GetDlgItemText(IDC_LOAD_FILE, format);
    text.Format(format, m_source.GetString(), m_structureCount);
    SetDlgItemText(IDC_LOAD_FILE, text);

    // The order is fixed: Sort needs the entries, and Fill needs both the sorted order and the
    // number of columns.
    ReadEntries();
    BuildColumns();
    Sort();
    Fill();
    EnableSelectionButtons();
    return TRUE;
}

void CFileLoadDlg::ReadEntries()
{
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(-1);
    progress.ShowStatusMessage(IDS_LOAD_READING, 0);
    // Entries keep their place in the file even when others are left out: if the third of five
    // cannot be read, four entries remain with the indexes 0, 1, 3 and 4.
    for (int i = 0; i < m_structureCount; ++i) {
        CStructure structure;
        bool read = false;
        try {
            read = m_readStructure && m_readStructure(i, structure);
        } catch (const CException&) {
            // A damaged record leaves this structure out, like one whose head is refused.
        }
        if (read) {
            CDocInfo entry;
            entry.FillFromStructure(structure, m_source, i);
            m_entries.Add(entry);
        }
        // Stepped for structures left out too, so the progress still reaches its end.
        progress.StepProgressQuiet(i, m_structureCount);
    }
    progress.EndProgress(IDS_LOAD_READ, m_structureCount);
}

void CFileLoadDlg::BuildColumns()
{
    m_list.DeleteAllItems();
    // Deleting column 0 moves the others down, so the call is repeated until it fails.
    while (m_list.DeleteColumn(0)) {
    }
    const auto& settings = theConf.FileLoadDlg;
    m_shownColumns = 0;
    // A negative number ends the list of shown columns.
    for (int column : settings.Columns) {
        if (column < 0)
            break;
        CString header;
        int format = LVCFMT_LEFT, width = -1;
        // A number beyond the known columns still gets a column, with an empty header. Skipping it
        // would shift later positions against settings.Columns, which ShownColumn indexes by
        // position.
        if (column < StructureListColumnCount) {
            header.LoadString(StructureListColumns[column].header);
            format = StructureListColumns[column].right ? LVCFMT_RIGHT : LVCFMT_LEFT;
            width = settings.ColumnWidths[column];
        }
        m_list.InsertColumn(m_shownColumns++, header, format, width);
    }
}

void CFileLoadDlg::Sort()
{
    m_order.resize(size_t(m_entries.GetSize()));
    // Starts from the file's order, which stays as it is for sort 0 and between equal entries.
    std::iota(m_order.begin(), m_order.end(), 0);
    const int sort = theConf.FileLoadDlg.Sort;
    if (sort == 0)
        return;
    // The amount is the key and the sign the direction: -7 sorts by column 6, the year, in
    // descending order.
    const int key = std::abs(sort);
    std::stable_sort(m_order.begin(), m_order.end(), [this, key, sort](int a, int b) {
        const int order = m_entries[a].Compare(m_entries[b], key);
        // Both directions use a strict comparison, as stable_sort requires. Descending order tests
        // for > 0 instead of reversing the result, so equal entries keep the file's order here
        // too.
        return sort > 0 ? order < 0 : order > 0;
    });
}

void CFileLoadDlg::Fill()
{
    // Drawing is off while the rows are rebuilt, which spares the list a repaint for each cell.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    for (int row = 0; row < int(m_order.size()); ++row) {
        const CDocInfo& entry = m_entries[m_order[size_t(row)]];
        for (int position = 0; position < m_shownColumns; ++position) {
            const CString text = entry.GetColumnText(ShownColumn(position));
            // The first cell creates the row; the others can only be set once it exists.
            if (position == 0)
                m_list.InsertItem(row, text);
            else
                m_list.SetItemText(row, position, text);
        }
    }
    m_list.SetRedraw(TRUE);
}

// position must be below m_shownColumns, where the end mark in Columns has not been reached.
int CFileLoadDlg::ShownColumn(int position) const
{
    return theConf.FileLoadDlg.Columns[position];
}

std::vector<int> CFileLoadDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

// Refilling the list loses the selection, so it is remembered by entry, not by row, while the old
// m_order is still valid. If entry 3 was selected in row 0 and the new order puts it in row 5, row
// 5 is selected afterwards.
void CFileLoadDlg::Rearrange(bool rebuildColumns)
{
    std::vector<int> selected;
    for (int row : SelectedRows())
        selected.push_back(m_order[size_t(row)]);
    if (rebuildColumns)
        BuildColumns();
    Sort();
    Fill();
    for (int row = 0; row < int(m_order.size()); ++row)
        if (std::find(selected.begin(), selected.end(), m_order[size_t(row)]) != selected.end())
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    EnableSelectionButtons();
}

// OK and Copy need a selection. Printing stays available, because without one it prints all rows.
void CFileLoadDlg::EnableSelectionButtons()
{
    const BOOL any = m_list.GetSelectedCount() > 0;
    GetDlgItem(IDOK)->EnableWindow(any);
    GetDlgItem(IDC_LOAD_COPY)->EnableWindow(any);
}

void CFileLoadDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
    const int key = ShownColumn(click->iSubItem) + 1;
    int& sort = theConf.FileLoadDlg.Sort;
    // A first click on the year column sets 7, a second one -7; a click on another column starts
    // in ascending order again.
    sort = std::abs(sort) == key ? -sort : key;
    CWaitCursor wait;
    Rearrange(false);
    *result = 0;
}

void CFileLoadDlg::OnItemChanged(NMHDR*, LRESULT* result)
{
    EnableSelectionButtons();
    *result = 0;
}

void CFileLoadDlg::StoreColumnWidths()
{
    auto& settings = theConf.FileLoadDlg;
    // Widths are stored by column number, not by position, so they follow a column that moves and
    // remain for one that is hidden.
    for (int position = 0; position < m_shownColumns; ++position) {
        const int column = ShownColumn(position);
        if (column < StructureListColumnCount)
            settings.ColumnWidths[column] = m_list.GetColumnWidth(position);
    }
}

void CFileLoadDlg::OnSettings()
{
    // Has to come before the options dialog: once the Columns setting changes, positions no longer
    // match the list on screen. It also saves widths the user has dragged, which BuildColumns
    // reads back.
    StoreColumnWidths();
    CFileLoadOptionsDlg options;
    if (options.DoModal() != IDOK)
        return;
    m_list.SetExtendedStyle(DWORD(theConf.FileLoadDlg.ExStyle));
    {
        CWaitCursor wait;
        Rearrange(true);
    }
    // Only the button's text changes; it still ends in OnCancel with an empty selection.
    CString done;
    done.LoadString(IDS_LOAD_DONE);
    SetDlgItemText(IDCANCEL, done);
}

CString CFileLoadDlg::RowText(int row) const
{
    CString text;
    for (int position = 0; position < m_shownColumns; ++position) {
        if (position > 0)
            text += '\t';
        text += m_list.GetItemText(row, position);
    }
    return text;
}

void CFileLoadDlg::OnCopy()
{
    CWaitCursor wait;
    CString text;
    // The text is complete before the clipboard is opened, so other programs are locked out only
    // briefly.
    for (int row : SelectedRows())
        text += RowText(row) + "\r\n";
    if (!::OpenClipboard(GetSafeHwnd()))
        return;
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size_t(text.GetLength()) + 1)) {
        // The extra byte is the terminating zero that CF_TEXT calls for.
        std::memcpy(GlobalLock(block), text.GetString(), size_t(text.GetLength()) + 1);
        GlobalUnlock(block);
        // On success the block belongs to the system and must not be freed; only a refused one is
        // still ours.
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

void CFileLoadDlg::OnOK()
{
    m_selection.clear();
    // Read before the base class ends the dialog. The result holds places in the file, listed in
    // the order shown: a row whose entry has index 3 gives 3, wherever sorting has put it.
    for (int row : SelectedRows())
        m_selection.push_back(m_entries[m_order[size_t(row)]].index);
    CDialog::OnOK();
}

void CFileLoadDlg::OnCancel()
{
    m_selection.clear();
    CDialog::OnCancel();
}

void CFileLoadDlg::OnDestroy()
{
    m_order.clear();
    // Saved here because OK and Cancel both pass through it; the list still exists at this point,
    // so its widths can be read.
    GetWindowRect(&theConf.FileLoadDlg.Position);
    StoreColumnWidths();
}

void CFileLoadDlg::OnSize(UINT, int, int)
{
    // Size messages can arrive while the window is being created, before OnInitDialog has attached
    // the list.
    if (m_list.GetSafeHwnd())
        LayOutListAndButtons(*this, IDC_LOAD_LIST,
                             {IDOK, IDCANCEL, int(IDC_LOAD_SETTINGS), int(IDC_LOAD_COPY), int(IDC_LOAD_PRINT)});
}

void CFileLoadDlg::OnSizing(UINT side, LPRECT rect)
{
    KeepMinimumSize(side, rect, m_minWidth, m_minHeight);
}

void CFileLoadDlg::OnPrint()
{
    const bool selected = m_list.GetSelectedCount() > 0;
    // With rows selected the dialog starts on printing the selection; without any, that choice is
    // disabled and all is preset.
    CPrintDialog dialog(FALSE, PD_NOPAGENUMS | (selected ? PD_SELECTION : PD_ALLPAGES | PD_NOSELECTION), this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::unique_ptr<CPrinterDC> dc = dialog.CreatePrinterDC();
    CPrintInfo info;
    info.m_setup = dialog.m_setup;
    info.m_strOutput = dialog.m_strOutput;
    info.m_pd = dialog.m_pd;
    CString title;
    title.LoadString(IDS_APPLICATION_TITLE);
    if (dc->StartDoc(title) <= 0)
        return;
    // Must run before the loop, since it sets the last page that GetToPage relies on.
    BeginPrinting(dc.get(), &info);
    bool printed = true;
    for (UINT page = info.GetFromPage(); page <= info.GetToPage() && printed; ++page) {
        info.m_nCurPage = page;
        // A page that fails to start or end stops the loop and makes the job abort below.
        printed = dc->StartPage() > 0;
        if (printed) {
            PrintPage(dc.get(), &info);
            printed = dc->EndPage() > 0;
        }
    }
    EndPrinting();
    if (printed)
        dc->EndDoc();
    else
        dc->AbortDoc();
}

LOGFONTA CFileLoadDlg::PrintFont(LONG weight) const
{
    LOGFONTA font = {};
    if (CFont* listFont = m_list.GetFont())
        listFont->GetLogFont(&font);
    // A negative height asks for the height of the characters without internal leading. The unit
    // is the twip, so the device context must be in MM_TWIPS.
    font.lfHeight = -m_printFontHeight;
    // Zero lets the system choose the width that suits the new height; the list font's own width
    // is in screen units.
    font.lfWidth = 0;
    font.lfWeight = weight;
    return font;
}

int CFileLoadDlg::ShownWidth() const
{
    int width = 0;
    for (int position = 0; position < m_shownColumns; ++position)
        width += m_list.GetColumnWidth(position);
    return width;
}

void CFileLoadDlg::BeginPrinting(CDC* dc, CPrintInfo* info)
{
    // Resolution over dots per inch gives inches; the cast keeps the fraction, so 5100 dots at 600
    // per inch are 8.5.
    const double pageWidth = double(dc->GetDeviceCaps(HORZRES)) / dc->GetDeviceCaps(LOGPIXELSX);
    const double pageHeight = double(dc->GetDeviceCaps(VERTRES)) / dc->GetDeviceCaps(LOGPIXELSY);
    dc->SetMapMode(MM_TWIPS);
    LOGFONTA listFont = {};
    if (CFont* font = m_list.GetFont())
        font->GetLogFont(&listFont);
    // Falls back to 12 so that the division below never meets a zero height.
    const double listHeight = std::abs(listFont.lfHeight) > 0 ? std::abs(listFont.lfHeight) : 12;
    // The shown columns fill the page's width less an inch at most at 12 points.
    const int width = ShownWidth();
    // Measures the columns in font heights: 900 pixels at height 12 are 75 of them. An 8-inch page
    // leaves 7 * 1440 = 10080 twips, so the font becomes 134 twips high. Narrower lists would grow
    // beyond 240, which is 12 points, and are capped there.
    m_printFontHeight = width > 0 ? int(std::floor((pageWidth - 1) * 1440 / (width / listHeight) + 0.5)) : 240;
    m_printFontHeight = std::min(m_printFontHeight, 240);

    CFont font;
    const LOGFONTA print = PrintFont(FW_NORMAL);
    font.CreateFontIndirect(&print);
    CFont* before = dc->SelectObject(&font);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    // The font is destroyed when this method returns and must not be selected in the device
    // context then.
    dc->SelectObject(before);
    const int lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    // An 11-inch page less two inches has 12960 twips; at 240 a line that makes 54, less one for
    // the column headers, 53. At least 1, because the page count divides by it.
    m_rowsPerPage = std::max(1, int((pageHeight - 2) * 1440 / lineHeight) - 1);

    // Holds list rows, not entries, so the print follows the order on screen.
    m_printRows = info->PrintSelection() ? SelectedRows() : std::vector<int>();
    if (!info->PrintSelection())
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_printRows.push_back(row);
    m_printRowCount = int(m_printRows.size());
    info->SetMinPage(1);
    // Rounds up: with 53 rows a page, 53 rows need one page and 54 need two.
    info->SetMaxPage(UINT((m_printRowCount - 1) / m_rowsPerPage + 1));
}

void CFileLoadDlg::PrintPage(CDC* dc, CPrintInfo* info)
{
    CFont normal, bold;
    const LOGFONTA normalFont = PrintFont(FW_NORMAL), boldFont = PrintFont(FW_BOLD);
    normal.CreateFontIndirect(&normalFont);
    bold.CreateFontIndirect(&boldFont);
    CFont* before = dc->SelectObject(&normal);
    const int pageWidth =
        int(std::floor(double(dc->GetDeviceCaps(HORZRES)) / dc->GetDeviceCaps(LOGPIXELSX) * 1440 + 0.5));

    CString heading;
    heading.LoadString(IDS_LOAD_PRINT_TITLE);
    // In MM_TWIPS y grows upwards, so places down the page are negative: 720 twips are half an
    // inch.
    dc->TextOut(720, -720, heading + m_source);
    CString pageText, pageFormat;
    pageFormat.LoadString(IDS_PAGE_OF);
    pageText.Format(pageFormat, int(info->m_nCurPage), int(info->GetMaxPage()));
    // With right alignment x is the text's right edge. The former alignment is restored because
    // printRow expects it for left-aligned cells.
    const UINT align = dc->SetTextAlign(TA_RIGHT | TA_TOP);
    dc->TextOut(pageWidth - 720, -720, pageText);
    dc->SetTextAlign(align);

    // Every shown column, its pixels scaled to the page's width less an inch.
    const int width = ShownWidth();
    // Twips for each pixel: an 11520-twip page and 900 pixels of columns give 11.2, so a column of
    // 100 pixels prints 1120 wide.
    const double scale = width > 0 ? double(pageWidth - 1440) / width : 0;
    std::vector<int> lefts, widths;
    int left = 0;
    for (int position = 0; position < m_shownColumns; ++position) {
        const int columnWidth = m_list.GetColumnWidth(position);
        lefts.push_back(int(std::floor(left * scale + 0.5)));
        widths.push_back(int(std::floor(columnWidth * scale + 0.5)));
        // Adds up unscaled pixels, so the rounding of one column does not carry over to the next.
        left += columnWidth;
    }

    dc->SelectObject(&normal);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const int charWidth = metrics.tmAveCharWidth;
    auto printRow = [&](int y, auto cellText) {
        for (int position = 0; position < m_shownColumns; ++position) {
            CString text = cellText(position);
            if (text.IsEmpty())
                continue;
            const int p = lefts[size_t(position)], w = widths[size_t(position)];
            const int column = ShownColumn(position);
            const bool right = column < StructureListColumnCount && StructureListColumns[column].right;
            // One average character stays free on either side of a cell. A text too wide for the
            // rest goes through FitTextToWidth as a writable copy and starts at the left edge,
            // even in a right-aligned column.
            if (dc->GetTextExtent(text).cx > w - 2 * charWidth) {
                std::vector<char> fitted(text.GetString(), text.GetString() + text.GetLength() + 1);
                FitTextToWidth(fitted.data(), w - 2 * charWidth, dc);
                dc->TextOut(p + charWidth + 720, y, fitted.data());
            } else if (right) {
                const UINT previous = dc->SetTextAlign(TA_RIGHT | TA_TOP);
                dc->TextOut(p + w - charWidth + 720, y, text);
                dc->SetTextAlign(previous);
            } else {
                dc->TextOut(p + charWidth + 720, y, text);
            }
        }
    };

    dc->SelectObject(&bold);
    printRow(-1440, [this](int position) {
        LVCOLUMN column;
        char header[65] = {};
        column.mask = LVCF_TEXT;
        column.pszText = header;
        column.cchTextMax = sizeof header;
        m_list.GetColumn(position, &column);
        return CString(header);
    });
    dc->SelectObject(&normal);
    // With 53 rows a page and 60 in all, page 2 prints rows 53 to 59 of m_printRows.
    const int first = int(info->m_nCurPage - 1) * m_rowsPerPage;
    const int last = std::min(m_printRowCount, first + m_rowsPerPage);
    for (int i = first; i < last; ++i) {
        const int row = m_printRows[size_t(i)];
        // The headers occupy the line at -1440, so the first row stands one line lower, at -1680
        // for a height of 240.
        printRow(-1440 - (i - first + 1) * lineHeight,
                 [this, row](int position) { return m_list.GetItemText(row, position).Left(256); });
    }
    // Both fonts end with this method, so the former one has to be selected again first.
    dc->SelectObject(before);
}

void CFileLoadDlg::EndPrinting()
{
    m_printRows.clear();
}
