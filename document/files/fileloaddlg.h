// CFileLoadDlg: the list of the structures of a file that holds several, from which the user
// chooses those to open. It reads every structure once when it opens, shows the columns the
// "FileLoadDlg" settings name, sorts by any column (a second click on the sorted column reverses
// the order), keeps the selection across sorting, copies the selected rows as tab-separated
// lines and prints the list. It remembers its place, widths and sort in the settings.
#pragma once

#include "document/files/docinfo.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/printinfo.h"

#include <functional>
#include <vector>

class CDC;
class CStructure;

constexpr UINT IDD_FILE_LOAD = 231;
constexpr UINT IDC_LOAD_LIST = 1305;
constexpr UINT IDC_LOAD_FILE = 1276;
constexpr UINT IDC_LOAD_SETTINGS = 1322;
constexpr UINT IDC_LOAD_COPY = 1313;
constexpr UINT IDC_LOAD_PRINT = 1324;

constexpr UINT IDS_LOAD_READING = 588;  // "Reading structures for File Load dialog..."
constexpr UINT IDS_LOAD_READ = 589;  // "Success. %d structures read."
constexpr UINT IDS_LOAD_PRINT_TITLE = 592;  // "List of structures in "
constexpr UINT IDS_LOAD_DONE = 593;  // "Done"

// Reads the structure at that place of the file into the structure; the places come in sequence
// from 0. FALSE (or an archive exception) when the structure cannot be read, which leaves it out
// of the list.
using StructureReader = std::function<BOOL(int index, CStructure& structure)>;

class CFileLoadDlg : public CDialog {
    DECLARE_DYNAMIC(CFileLoadDlg)
public:
    CFileLoadDlg();

    // Set by the caller from the file's origin: the path shown and printed, the number of
    // structures the file holds, and how they are read.
    CString m_source;
    int m_structureCount = 0;
    StructureReader m_readStructure;

    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_shownColumns = 0;
    int m_printFontHeight = 0;  // twips
    int m_printRowCount = 0;
    int m_rowsPerPage = 0;
    std::vector<int> m_printRows;
    CArray<CDocInfo> m_entries;
    std::vector<int> m_order;  // the entry shown in each row
    // After OK: the places in the file of the chosen structures, in the list's order.
    std::vector<int> m_selection;
    CListCtrl m_list;

    // The print run of the Print button, page by page on the printer's context.
    void BeginPrinting(CDC* dc, CPrintInfo* info);
    void PrintPage(CDC* dc, CPrintInfo* info);
    void EndPrinting();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSizing(UINT side, LPRECT rect);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnSettings();
    void OnCopy();
    void OnPrint();

    DECLARE_MESSAGE_MAP()

private:
    void ReadEntries();
    void BuildColumns();
    void Sort();
    void Fill();
    // Sorts and fills again (the columns rebuilt first when asked), the same entries selected.
    void Rearrange(bool rebuildColumns);
    std::vector<int> SelectedRows() const;
    // The column index shown at that place of the list.
    int ShownColumn(int position) const;
    void StoreColumnWidths();
    void EnableSelectionButtons();
    // The list's font at the print font height and the weight.
    LOGFONTA PrintFont(LONG weight) const;
    // The pixel width of the shown columns together.
    int ShownWidth() const;
    // The text of the shown cells of the row, joined by tabs.
    CString RowText(int row) const;
};
