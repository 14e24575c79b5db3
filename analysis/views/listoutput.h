// The report lists of the panes leave the program as their cells show: a text file in one of
// three layouts (headers and cells read from the list's columns, rows in the list's order) and
// printed pages (title, page numbers, headers in bold, the rows or only the selected ones).
#pragma once

#include "platform/core/cstring.h"
#include "resources/resourceids.h"

#include <string>
#include <vector>

class CDC;
class CListCtrl;
class CPrintInfo;
class CWnd;

// The page number of a printed page ("Page %d of %d") and the title's link to the document.
constexpr UINT IDS_PRINT_LIST_OF = 447;

// The layouts of a list file: cells separated by ';', by tabs, or in columns of fixed width.
constexpr int ListLayoutSemicolons = 0;
constexpr int ListLayoutTabs = 1;
constexpr int ListLayoutFixed = 2;

// The selected rows, in list order.
std::vector<int> SelectedListRows(const CListCtrl& list);
// The average character width of the window's client device context, at least 1.
int AverageCharWidth(CWnd& window);
// The file's text: the header line, then a line per row, each ended by '\n'. A separated cell
// holding its separator, a line break or a double quote is quoted with its quotes doubled; a
// fixed column is as many characters wide as its pixel width holds average characters, each text
// padded or cut to that.
std::string ListFileText(const CListCtrl& list, int layout, int averageCharWidth);
// Save List As: the save dialog on the document's name with "CSV", the name completed with the
// extension of the chosen type; FALSE on Cancel.
BOOL ChooseListFile(const CString& documentPath, CString& path, int& layout);
// Writes the list in the layout: rows + 1, or -1 (the file named in a message) when it cannot be
// written.
int WriteListText(CListCtrl& list, CWnd& window, int layout, const char* path);

// The printing of a list: the font fitted to the page's width, the rows per page, the rows to
// print, and one page at a time.
class ListPrinting {
public:
    // The print dialog offers and chooses the selection when rows are selected (not in preview).
    static void OfferSelection(const CListCtrl& list, CPrintInfo* info);
    // Twips for every page; printing goes on while pages are left.
    static void PreparePage(CDC* dc, CPrintInfo* info);
    // Sets the last page; the selection only when the print dialog chose it.
    void Begin(CDC* dc, CPrintInfo* info, CListCtrl& list);
    // title: the list's title, " of: " and the document's title joined by the caller.
    void PrintPage(CDC* dc, CPrintInfo* info, CListCtrl& list, const CString& title) const;

    int fontHeight = 200;  // twips
    int rows = 0;
    int rowsPerPage = 0;

private:
    std::vector<int> m_selection;
    bool m_selectionOnly = false;
};
