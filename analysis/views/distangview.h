// CDistAngView: the distance and angle list of a document's structure: the distances within a
// range around every atom (or the atoms of chosen types), or the angles at each atom between two
// such neighbours, or both, with their standard uncertainties, symmetry codes and coordination
// numbers. The neighbour search runs only while the list is shown; display toggles rebuild the
// rows from the kept search. Rows can be added to the reported geometric parameters, copied,
// saved as text and printed.
#pragma once

#include "analysis/dist.h"
#include "analysis/views/listoutput.h"
#include "analysis/views/panecommon.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/ui/listview.h"

class CPelorinDoc;
class CStructure;
class CDistAngDlg;

// One row of the list: a distance from atom 1 to atom 2, or the angle at atom 1 (the vertex)
// between atoms 2 and 3.
class CDistAngInfo : public CDist {
public:
    int firstLine = 0;  // 1 on the first row of each atom 1
    int count = 1;  // identical distances the row stands for
    SymmetryCode atom3;
    float distance13 = -999.0f;
    float esd13 = -999.0f;
    float angle = -999.0f;
    float angleEsd = -999.0f;
};

// Undo action codes of Add.
constexpr int UNDO_ADD_LISTED_DISTANCES = 113;
constexpr int UNDO_ADD_LISTED_ANGLES = 114;

// Strings of the list.
constexpr UINT IDS_DISTANG_SEARCHING = 606;
constexpr UINT IDS_DISTANG_FORMATTING = 607;
constexpr UINT IDS_DISTANG_DONE = 608;

// The pop-up of this list in the list panes' menu.
constexpr int DISTANG_POPUP = 10;

class CDistAngView : public CListView {
    DECLARE_DYNCREATE(CDistAngView)
public:
    static constexpr int MaxColumns = 20;
    // What a column shows.
    enum ColumnKind {
        ColAtom1,
        ColAtom2,
        ColSymmetry2,
        ColDistance12,
        ColCount,
        ColAtom3,
        ColSymmetry3,
        ColDistance13,
        ColAngle
    };

    ~CDistAngView() override;

    CPelorinDoc* GetDocument() const;
    CStructure& Structure() const;

    // Recomputes and shows the rows, with a new neighbour search when recollect is set; the
    // number of rows, -1 after a user break (the list stays empty).
    int Refresh(BOOL recollect);
    // The neighbour search into the raw list; FALSE (raw list empty) after a user break.
    BOOL CollectDistances();
    // The rows from the raw list by the display settings.
    void BuildEntries();
    // The columns of the display mode.
    void BuildColumns();
    // "2.820(1)" in the unit of the list; empty for an undefined distance.
    CString FormatDistance(float distance, float esd) const;
    // The text of a cell as the list shows it.
    CString CellText(int row, int column) const;
    ColumnKind KindOfColumn(int column) const;

    // Copy: the selected rows, their cells joined by tabs, each line ended by CR LF.
    CString SelectedRowsText() const;
    void CopyRows();
    // Save List As: the save dialog, then ExportList.
    void SaveList();
    // The list as text: kind 0 separated by ';', 1 by tabs, 2 in fixed-width columns. Returns the
    // lines written, -1 (with a message naming the file) when it cannot be written.
    int ExportList(int kind, const char* path);
    // Adds the selected rows to the reported geometric parameters; returns the entries added.
    int AddSelectedToReported();
    // The settings dialog's values taken (OK and Apply): display mode and ranges, stored, then
    // the list is set up and searched again.
    void ApplySettings(const CDistAngDlg& dialog);

    const CArray<CDist>& RawList() const { return m_raw; }
    const CArray<CDistAngInfo>& Rows() const { return m_rows; }

    int m_dirty = 1;
    ListPrinting m_printing;
    DWORD m_exStyle = 0;
    int m_columnCount = 0;
    int m_widths[3 * MaxColumns] = {};
    float m_distanceRange[2] = {0, 2.5f};
    float m_angleRange[2] = {0, 180};
    int m_mode = 0;  // 0 distances, 1 angles, 2 both
    int m_code = 0;  // 0 none, 1 symmetry matrix, 2 atom code
    int m_unit = 0;  // 0 Å, 1 pm, 2 nm
    int m_coordination = 0;
    int m_repeatSymbol = 0;
    int m_esd = 0;

protected:
    CDistAngView();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    void OnGetDispInfo(NMHDR* header, LRESULT* result);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnApplySettings(WPARAM wParam, LPARAM lParam);
    void OnSettings();
    void OnToggleEsd();
    void OnUpdateEsd(CCmdUI* pCmdUI);
    void OnToggleCoordination();
    void OnUpdateCoordination(CCmdUI* pCmdUI);
    void OnToggleRepeatSymbol();
    void OnUpdateRepeatSymbol(CCmdUI* pCmdUI);
    void OnUnit(UINT id);
    void OnUpdateUnit(CCmdUI* pCmdUI);
    void OnCode(UINT id);
    void OnUpdateCode(CCmdUI* pCmdUI);
    void OnAdd();
    void OnUpdateRowSelected(CCmdUI* pCmdUI);
    void OnCopy();
    void OnSaveList();
    void OnListUpdate();
    void OnEditParameters();
    DECLARE_MESSAGE_MAP()

private:
    // The table of widths of the current mode from the inserted columns, stored in the settings.
    void SaveColumnWidths();
    // After a display toggle: widths of shown columns at 0 become -1, hidden ones 0; the settings
    // stored; columns and rows rebuilt (a new search when collect is set).
    void ApplyDisplayChange(BOOL collect);
    // The settings of the store into the view.
    void LoadSettings();
    void StoreDisplaySettings() const;
    // The hidden state of a column kind under the display settings.
    bool IsColumnShown(ColumnKind kind) const;
    CString Header(ColumnKind kind) const;
    std::vector<int> SelectedRows() const;

    CArray<CDist> m_raw;
    CArray<CDistAngInfo> m_rows;
    CString m_cellText;  // what the last display request was answered with
};
