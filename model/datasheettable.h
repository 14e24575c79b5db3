// A table of the data sheet: rows of rich-text cells that tab stops set apart. A text wider than
// the room up to the next stop would push the cells after it one stop along, under the wrong
// heading; so each column is as wide as its least width or, where more is needed, its widest
// cell as the sheet's body font draws it and a gap.
#pragma once

#include "platform/core/cstring.h"

#include <vector>

class DataSheetTable {
public:
    // The least widths of the columns in twips: one per tab stop of the rows.
    explicit DataSheetTable(std::vector<int> leastWidths);

    // A row of cells, each ended or separated by "\tab"; a heading row is drawn bold.
    void AddRow(const CString& cells, bool heading = false);
    // The stops in twips from the margin, one per least width.
    std::vector<int> TabStops() const;
    // Each row as a paragraph "\par\pard" with the table's stops, followed by a line feed.
    void Write(CString& out) const;

private:
    struct Row {
        CString cells;
        bool heading;
    };
    std::vector<int> m_leastWidths;
    std::vector<Row> m_rows;
};
