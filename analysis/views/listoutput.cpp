/*
 * Turns a report list control into a text file or printed pages, reading headings, alignments,
 * widths and cell texts from the control at the time of the call. For a file, WriteListText builds
 * the whole text in memory and hands it to WriteReportFile. For printing, Begin works out the font
 * height, the rows per page and the rows to print, and PrintPage reads them from the object, so
 * Begin must come first. PreparePage sets the twips mapping in which PrintPage's coordinates are
 * given.
 */
#include "listoutput.h"

#include "reportfile.h"

#include "document/files/savedialogs.h"
#include "model/filehelpers.h"

#include "platform/gdi/dc.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/printinfo.h"
#include "platform/ui/wnd.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int ColumnCount(const CListCtrl& list)
{
    LVCOLUMN column;
    column.mask = LVCF_FMT;
    int count = 0;
    // Columns 0, 1, 2 and so on are asked for until one fails, so the first index without a column
    // is the count.
    while (list.GetColumn(count, &column))
        ++count;
    return count;
}

// The heading and format of a column.
CString ColumnHeading(const CListCtrl& list, int c, int& format)
{
    char text[256] = "";
    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.pszText = text;
    // The heading is copied into this buffer, so a longer one is cut to 255 characters and the
    // ending zero.
    column.cchTextMax = int(sizeof text);
    list.GetColumn(c, &column);
    format = column.fmt;
    return text;
}

// The list's cell texts are written as they are, except that a cell holding the separator or a
// line break is quoted with its own quotes doubled, so that it reads back as one cell.
void AppendSeparatedCell(std::string& out, const CString& text, char separator)
{
    const std::string cell(text.GetString(), size_t(text.GetLength()));
    // With ';' as the separator, a;b is written as "a;b" and x;"y" as "x;""y""".
    if (cell.find_first_of(std::string{separator, '\n', '\r'}) == std::string::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The font of the list, or the dialogs' usual face when it has none of its own.
LOGFONTA ListFont(CListCtrl& list)
{
    LOGFONTA font{};
    if (CFont* own = list.GetFont()) {
        own->GetLogFont(&font);
    } else {
        std::strcpy(font.lfFaceName, "MS Sans Serif");
        // A negative height means the height of the characters themselves; Begin takes its
        // absolute value as the list's text size in pixels.
        font.lfHeight = -11;
    }
    return font;
}

}  // namespace

std::vector<int> SelectedListRows(const CListCtrl& list)
{
    std::vector<int> rows;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

int AverageCharWidth(CWnd& window)
{
    TEXTMETRIC metrics;
    CDC* dc = window.GetDC();
    dc->GetTextMetrics(&metrics);
    window.ReleaseDC(dc);
    // ListFileText divides column widths by this value, hence the minimum of 1.
    return std::max<LONG>(metrics.tmAveCharWidth, 1);
}

std::string ListFileText(const CListCtrl& list, int layout, int averageCharWidth)
{
    const int columns = ColumnCount(list);
    const int rows = list.GetItemCount();
    std::vector<CString> headers;
    std::vector<int> formats(size_t(columns), 0);
    for (int c = 0; c < columns; ++c)
        headers.push_back(ColumnHeading(list, c, formats[size_t(c)]));
    std::string out;
    if (layout == ListLayoutFixed) {
        std::vector<int> chars(static_cast<size_t>(columns));
        // Rounded to the nearest whole character: 60 pixels at an average of 7 are 8.57, so 9
        // characters. A column of width 0 adds nothing to the line.
        for (int c = 0; c < columns; ++c)
            chars[size_t(c)] = int(std::floor(list.GetColumnWidth(c) / double(averageCharWidth) + 0.5));
        auto line = [&](auto textOf) {
            for (int c = 0; c < columns; ++c) {
                const int w = chars[size_t(c)];
                CString cell;
                // Width and precision are both w, so short text is padded and long text cut, which
                // keeps the columns in line without a separator.
                cell.Format((formats[size_t(c)] & LVCFMT_RIGHT) ? "%*.*s" : "%-*.*s", w, w, textOf(c).GetString());
                out.append(cell.GetString(), size_t(cell.GetLength()));
            }
            out += '\n';
        };
        line([&](int c) { return headers[size_t(c)]; });
        for (int r = 0; r < rows; ++r)
            line([&](int c) { return list.GetItemText(r, c); });
        return out;
    }
    const char separator = layout == ListLayoutTabs ? '\t' : ';';
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += separator;
        out.append(headers[size_t(c)].GetString(), size_t(headers[size_t(c)].GetLength()));
    }
    out += '\n';
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += separator;
            AppendSeparatedCell(out, list.GetItemText(r, c), separator);
        }
        out += '\n';
    }
    return out;
}

BOOL ChooseListFile(const CString& documentPath, CString& path, int& layout)
{
    CString name = documentPath;
    ReplaceFileExtension(name, "CSV");
    CFileSaveListDlg dialog(name);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    // The filter index counts from 1, so the table is read at one less. An index outside 1 to 3
    // leaves the path as it is and gives the semicolon layout.
    const int filter = int(dialog.m_ofn.nFilterIndex);
    static const char* const Extensions[] = {"CSV", "TXT", "PRN"};
    if (filter >= 1 && filter <= 3)
        AppendMissingExtension(path, Extensions[filter - 1]);
    layout = filter == 2 ? ListLayoutTabs : filter == 3 ? ListLayoutFixed : ListLayoutSemicolons;
    return TRUE;
}

int WriteListText(CListCtrl& list, CWnd& window, int layout, const char* path)
{
    // Only the fixed layout divides by the average; the others pass a 1 that is not used.
    const int average = layout == ListLayoutFixed ? AverageCharWidth(window) : 1;
    if (!WriteReportFile(path, ListFileText(list, layout, average)))
        return -1;
    return list.GetItemCount() + 1;
}

void ListPrinting::OfferSelection(const CListCtrl& list, CPrintInfo* info)
{
    if (list.GetSelectedCount() > 0 && !info->m_bPreview) {
        // Clearing PD_NOSELECTION enables the dialog's selection choice and PD_SELECTION
        // preselects it; Begin reads the final answer through PrintSelection.
        info->m_pd.Flags &= ~PD_NOSELECTION;
        info->m_pd.Flags |= PD_SELECTION;
    }
}

void ListPrinting::PreparePage(CDC* dc, CPrintInfo* info)
{
    if (info) {
        // In this mode y grows upwards, which is why PrintPage moves down the page with negative
        // values.
        dc->SetMapMode(MM_TWIPS);
        info->m_bContinuePrinting = info->m_nCurPage <= info->GetMaxPage();
    }
}

void ListPrinting::Begin(CDC* dc, CPrintInfo* info, CListCtrl& list)
{
    const int columns = ColumnCount(list);
    int widthSum = 0;
    for (int c = 0; c < columns; ++c)
        widthSum += list.GetColumnWidth(c);
    const float pageWidth = float(dc->GetDeviceCaps(HORZRES)) / float(dc->GetDeviceCaps(LOGPIXELSX));
    const float pageHeight = float(dc->GetDeviceCaps(VERTRES)) / float(dc->GetDeviceCaps(LOGPIXELSY));
    const float printable = (pageWidth - 1) * 1440;
    LOGFONTA face = ListFont(list);
    // The ratio is the list's width in text heights, so dividing the printable width by it shrinks
    // text and columns alike. Columns of 800 pixels with 11 pixel text on 7 printable inches give
    // 10080 / 72.7, so 139 twips. The cap of 240 keeps a narrow list from printing larger than 12
    // points.
    const float ratio = float(std::max(widthSum, 1)) / float(std::max<LONG>(std::abs(face.lfHeight), 1));
    fontHeight = std::min(int(std::floor(printable / ratio + 0.5f)), 240);
    // The font height is in twips, so the mapping must be set before the font is measured.
    dc->SetMapMode(MM_TWIPS);
    face.lfHeight = -fontHeight;
    CFont font;
    font.CreateFontIndirect(&face);
    CFont* before = dc->SelectObject(&font);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    dc->SelectObject(before);
    const int line = std::max<LONG>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    // Two inches are left for the top and bottom, and one line goes to the headings. An 11 inch
    // page with lines of 160 twips has 81 lines, so 80 rows. The minimum of 1 keeps the page
    // division below valid.
    rowsPerPage = std::max(int((pageHeight - 2) * 1440 / float(line)) - 1, 1);
    m_selectionOnly = info->PrintSelection() != FALSE;
    m_selection.clear();
    if (m_selectionOnly)
        m_selection = SelectedListRows(list);
    rows = m_selectionOnly ? int(m_selection.size()) : list.GetItemCount();
    // Rounds up: at 80 rows a page, 160 rows give 2 pages and 161 give 3.
    info->SetMaxPage(UINT((rows - 1) / rowsPerPage + 1));
}

void ListPrinting::PrintPage(CDC* dc, CPrintInfo* info, CListCtrl& list, const CString& title) const
{
    LOGFONTA face = ListFont(list);
    face.lfHeight = -fontHeight;
    CFont normal;
    normal.CreateFontIndirect(&face);
    face.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&face);
    CFont* before = dc->SelectObject(&normal);

    // The full page width in twips, 1440 to the inch; the 720 used below is a half inch margin on
    // either side.
    const int pageWidth =
        int(std::floor(float(dc->GetDeviceCaps(HORZRES)) / float(dc->GetDeviceCaps(LOGPIXELSX)) * 1440 + 0.5f));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->TextOut(720, -720, title);
    CString pageText;
    CString format;
    format.LoadString(IDS_PAGE_OF);
    pageText.Format(format, int(info->m_nCurPage), int(info->GetMaxPage()));
    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    dc->TextOut(pageWidth - 720, -720, pageText);

    TEXTMETRIC metrics;
    // Measured while the normal font is selected, so the line height is that of the rows, not of
    // the bold headings.
    dc->GetTextMetrics(&metrics);
    const int line = metrics.tmHeight + metrics.tmExternalLeading;
    const int margin = metrics.tmAveCharWidth;

    const int columns = ColumnCount(list);
    int widthSum = 0;
    for (int c = 0; c < columns; ++c)
        widthSum += list.GetColumnWidth(c);
    // Twips per list pixel: 800 pixels on a page of 11520 twips give 12.6. Without any width the
    // scale is 0 and the cell function below draws nothing.
    const double scale = widthSum > 0 ? double(pageWidth - 1440) / widthSum : 0;
    const size_t columnSlots = static_cast<size_t>(columns);
    std::vector<int> starts(columnSlots), widths(columnSlots), formats(columnSlots);
    std::vector<CString> headers;
    int running = 0;
    for (int c = 0; c < columns; ++c) {
        const int w = list.GetColumnWidth(c);
        // Rounded from the running sum in pixels, so rounding errors do not add up from column to
        // column. At 12.6, a column after 100 pixels starts at 1260 + 720 = 1980.
        starts[size_t(c)] = int(std::floor(running * scale + 0.5)) + 720;
        widths[size_t(c)] = int(std::floor(w * scale + 0.5));
        running += w;
        headers.push_back(ColumnHeading(list, c, formats[size_t(c)]).Left(63));
    }
    auto cell = [&](int c, int y, const CString& text) {
        if (text.IsEmpty() || widths[size_t(c)] <= 0)
            return;
        const int start = starts[size_t(c)];
        const int width = widths[size_t(c)];
        // The extent is taken in the font selected at the call, so headings are measured in bold.
        // Text too wide for its column is fitted in a copy and drawn from the left, whatever the
        // column's alignment.
        if (dc->GetTextExtent(text).cx > width - 2 * margin) {
            char buffer[LIST_CALLBACK_TEXT_MAX];
            std::strncpy(buffer, text, sizeof buffer - 1);
            // strncpy writes no ending zero when the text fills the buffer.
            buffer[sizeof buffer - 1] = 0;
            FitTextToWidth(buffer, width - 2 * margin, dc);
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            dc->TextOut(start + margin, y, buffer);
        } else if (formats[size_t(c)] & LVCFMT_RIGHT) {
            dc->SetTextAlign(TA_RIGHT | TA_TOP);
            dc->TextOut(start + width - margin, y, text);
        } else if (formats[size_t(c)] & LVCFMT_CENTER) {
            dc->SetTextAlign(TA_CENTER | TA_TOP);
            dc->TextOut(start + width / 2 - margin, y, text);
        } else {
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            dc->TextOut(start + margin, y, text);
        }
    };

    dc->SelectObject(&bold);
    for (int c = 0; c < columns; ++c)
        cell(c, -1440, headers[size_t(c)]);
    dc->SelectObject(&normal);
    // Pages count from 1: at 80 rows a page, page 3 starts at row 160 and ends before 240 or at
    // the last row.
    const int first = (int(info->m_nCurPage) - 1) * rowsPerPage;
    const int last = std::min(first + rowsPerPage, rows);
    int y = -1440 - line;
    for (int k = first; k < last; ++k, y -= line) {
        // k counts printed rows; when only the selection is printed, m_selection translates it to
        // the row in the list.
        const int item = m_selectionOnly ? m_selection[size_t(k)] : k;
        for (int c = 0; c < columns; ++c)
            cell(c, y, list.GetItemText(item, c).Left(255));
    }
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    // Both fonts must be out of the device context before they are destroyed on return.
    dc->SelectObject(before);
}
