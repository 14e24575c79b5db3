#include "datasheettable.h"

#include "structure.h"

#include "platform/gdi/dc.h"
#include "platform/ui/richlayout.h"
#include "platform/ui/rtfreader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

namespace {

// Between the widest cell of a column and the next column: a little more than a digit.
constexpr int CellGap = 200;

// The cells of a row: its text cut at each "\tab" control word (with the space that may end
// it); escaped backslashes and braces are text, never the start of a control word.
std::vector<CString> SplitCells(const CString& row)
{
    std::vector<CString> cells(1);
    const int n = row.GetLength();
    for (int i = 0; i < n;) {
        if (row[i] != '\\') {
            cells.back() += row[i++];
            continue;
        }
        int end = i + 1;
        while (end < n && std::isalpha(static_cast<unsigned char>(row[end])))
            ++end;
        if (end == i + 1) {  // a control symbol such as "\\" or "\'c5"
            end = std::min(n, i + (i + 1 < n && row[i + 1] == '\'' ? 4 : 2));
            cells.back() += row.Mid(i, end - i);
            i = end;
            continue;
        }
        if (row.Mid(i + 1, end - i - 1) == "tab") {
            cells.emplace_back();
            i = end < n && row[end] == ' ' ? end + 1 : end;
            continue;
        }
        cells.back() += row.Mid(i, end - i);
        i = end;
    }
    return cells;
}

}  // namespace

DataSheetTable::DataSheetTable(std::vector<int> leastWidths) : m_leastWidths(std::move(leastWidths)) {}

void DataSheetTable::AddRow(const CString& cells, bool heading)
{
    m_rows.push_back({cells, heading});
}

std::vector<int> DataSheetTable::TabStops() const
{
    // Every cell becomes a paragraph of its own in the sheet's head, in a group so that it sets
    // no format for the next; the layout of the rich-edit control measures each.
    std::string rtf = DataSheetRtfHead;
    std::vector<size_t> columnOf;
    for (const Row& row : m_rows) {
        const std::vector<CString> cells = SplitCells(row.cells);
        for (size_t column = 0; column < cells.size(); ++column) {
            rtf += row.heading ? "{\\b " : "{";
            rtf += cells[column].GetString();
            rtf += "}\\par\n";
            columnOf.push_back(column);
        }
    }
    rtf += "}";
    RichText text;
    ReadRtf(rtf, text, std::numeric_limits<LONG>::max());
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    measure.SetMapMode(MM_TWIPS);
    RichTextLayout layout;
    std::vector<int> widest(m_leastWidths.size(), 0);
    const auto& paragraphs = text.Paragraphs();
    for (size_t i = 0; i < columnOf.size() && i < paragraphs.size(); ++i)
        if (columnOf[i] < widest.size()) {
            const RichLine& line = layout.LineAt(text, paragraphs[i].start, std::numeric_limits<int>::max(), measure);
            widest[columnOf[i]] = std::max(widest[columnOf[i]], line.width + CellGap);
        }
    std::vector<int> stops;
    int x = 0;
    for (size_t column = 0; column < m_leastWidths.size(); ++column) {
        x += std::max(m_leastWidths[column], widest[column]);
        stops.push_back(x);
    }
    return stops;
}

void DataSheetTable::Write(CString& out) const
{
    CString prefix = "\\par\\pard";
    for (int stop : TabStops())
        prefix.AppendFormat("\\tx%d", stop);
    for (const Row& row : m_rows) {
        out += prefix;
        out += row.heading ? "\\b " + row.cells + "\\b0" : row.cells;
        out += "\n";
    }
}
