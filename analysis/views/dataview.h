// CDataView: the list pane of a structure window, one table of the document's structure at a
// time (its list kind, listkinds.h) with the columns the user chose, sorted by any column. Rows
// are inserted with text callbacks, each carrying the index of its object; the selection of
// created atoms, bonds and polyhedra follows the picture's and the picture follows it. The rows
// are copied, saved as text in three layouts and printed; the parameter and type lists select,
// edit and delete what their rows stand for. The configuration list (CDiff42CfgView) is a pane
// of the same class fixed to the runs' configurations.
#pragma once

#include "analysis/views/listkinds.h"
#include "analysis/views/listoutput.h"
#include "analysis/views/panecommon.h"

#include "platform/ui/imagelist.h"
#include "platform/ui/listview.h"
#include "resources/resourceids.h"

#include <vector>

class CPelorinDoc;
class CStructure;

// Undo action codes.
constexpr int UNDO_DELETE_SITES = 93;
constexpr int UNDO_SELECT_CONFIGURATION = 192;
constexpr int UNDO_ADD_CONFIGURATION = 193;
constexpr int UNDO_DELETE_CONFIGURATIONS = 194;
constexpr int UNDO_CONFIGURATION_COMMENT = 195;

// Strings: the list titles of the format dialog (kind 0 first), the printed titles, the questions.
constexpr UINT IDS_LIST_TITLE_FIRST = 27000;
constexpr UINT IDS_LIST_PRINT_TITLE_FIRST = 27010;
constexpr UINT IDS_DELETE_CURRENT_CONFIGURATION = 934;
constexpr UINT IDS_NO_DIFFRACTION_FORMAT = 27020;
// The row images of the configuration list: plain, the current configuration.
constexpr UINT IDB_CONFIGURATION_ROWS = 291;

// The update hints of the lists' selection exchange.
constexpr LPARAM HINT_SELECTION_TOGGLED = 1;
constexpr LPARAM HINT_SELECTION_REBUILT = 2;
constexpr LPARAM HINT_PICTURE_TOGGLE_MARK = 3;
constexpr LPARAM HINT_PICTURE_TOGGLE_MARKS = 4;
constexpr LPARAM HINT_RESULTS_CHANGED = 0x40000;

class CDataView : public CListView {
    DECLARE_DYNCREATE(CDataView)
public:
    static constexpr UINT AutoSelectTimerId = 11;
    static constexpr UINT AutoSelectDelay = 300;  // ms

    ~CDataView() override;

    CPelorinDoc* GetDocument() const;
    CStructure& Structure() const;

    // Shows another kind: the widths of this one kept, the kind stored as the pane's choice,
    // then the initial update.
    void SwitchKind(int kind);

    // The columns of the kind from its list format; returns the columns inserted.
    int SetupColumns();
    // The shown widths back into the list format and the settings; returns the columns read.
    int SaveColumnWidths();
    // The rows anew, with their states and images; returns the rows.
    int FillList();
    // Widens every column that its header or its texts would overflow.
    void FitColumnsToContent();
    int BuildRowIndex();
    void BuildSelectionFlags();
    void SyncSelectionToList();
    // The row whose object is index; -1 when none.
    int FindRowByIndex(int index) const;
    // The slot of a column position; -1 when none.
    int SlotOfColumn(int column) const;
    // The list as text in a layout (listoutput.h): rows + 1, or -1 when the file cannot be written.
    int WriteListFile(int layout, const char* path);
    // The configuration selected by auto selection: 1 when the command was posted.
    int OnAutoSelectTimer();

    int m_nListKind = 0;
    int m_nColumnCount = 0;
    int m_ListFormat[ListKindCount][ListSlotCount] = {};
    int m_SortKey[ListKindCount] = {};
    DWORD m_dwExStyle = 0;
    BOOL m_bAutoSelection = FALSE;
    int m_nAutoSelectRow = -1;
    UINT_PTR m_nAutoSelectTimer = 0;
    BOOL m_bUpdatePending = TRUE;
    std::vector<int> m_rowIndex;  // the object of each row
    std::vector<BYTE> m_selected;  // per object of kinds 1, 2 and 5: in the structure's selection
    BOOL m_bSyncing = FALSE;
    ListPrinting m_printing;
    CImageList m_ImageList;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

protected:
    CDataView();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // A double-click on a row or Enter: in the configuration list, takes the chosen
    // configuration into the structure (Select Configuration).
    void OnRowChosen(NMHDR* header, LRESULT* result);
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnCustomDraw(NMHDR* header, LRESULT* result);

    void OnEditCopy();
    void OnSelectAll();
    void OnInvertSelection();
    void OnSaveListAs();
    void OnListFormat();
    void OnSelectSiteAtoms();
    void OnSelectTypeAtoms();
    void OnSelectTypeBonds();
    void OnSelectAllBonds();
    void OnSelectAllPolyhedra();
    void OnEditParameters();
    void OnEditAtomTypes();
    void OnEditBondTypes();
    void OnDeleteAtoms();
    // The reflections or the peaks through the document's diffraction export, in the format of
    // the file type chosen in the save dialog; a type that names no format writes nothing and says
    // so.
    void OnSaveReflectionParameters();
    void OnSavePeaks();
    void OnUpdateRowsSelected(CCmdUI* pCmdUI);
    void OnUpdateRowsExist(CCmdUI* pCmdUI);
    void OnUpdateSaveScanData(CCmdUI* pCmdUI);

    // The configuration list (configurationlist.cpp).
    void OnEditComment();
    void OnUpdateEditComment(CCmdUI* pCmdUI);
    void OnAutoSelection();
    void OnUpdateAutoSelection(CCmdUI* pCmdUI);
    void OnSelectConfiguration();
    void OnUpdateSelectConfiguration(CCmdUI* pCmdUI);
    void OnAddConfiguration();
    void OnUpdateAddConfiguration(CCmdUI* pCmdUI);
    void OnDeleteConfiguration();
    void OnListUpdate();
    DECLARE_MESSAGE_MAP()

    // The kind's formats, sort keys, style, row pictures and auto selection taken, then its
    // columns and rows.
    void InitialUpdateOfKind();

private:
    // The powder pattern and the R-factor again before reflections or intensities are shown.
    void RecalculatePowderPattern();
    // The selected rows' objects as one flag per object, for the structure's selection by site
    // or type; then the picture's marks before and after.
    void SelectObjectsOfRows(int (CStructure::*select)(int, const BYTE*));
    // Posts the editor's command after remembering the focused row's object.
    void PostEditor(UINT command, int* remembered);
    // The R-factor column's position among the shown columns; -1 when hidden.
    int m_rFactorColumn = -1;
    CString m_cellText;
};

// The configuration list: a list pane fixed to the runs' configurations.
class CDiff42CfgView : public CDataView {
    DECLARE_DYNCREATE(CDiff42CfgView)
public:
    void OnInitialUpdate() override;

protected:
    CDiff42CfgView() = default;
};
