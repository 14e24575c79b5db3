// CMeasureDlg: the modeless list of the structure's reported distances, angles or torsion angles
// beside the picture, one kind at a time. The structure view owns it: it adds and selects rows as
// the user measures, and deletes the selected rows when the dialog asks it to
// (WM_MEASUREDLGNOTIFY 1). Closing stores its place and the kind's column widths, and tells the
// view (WM_MEASUREDLGNOTIFY 0).
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

#include <vector>

class CStructure;

constexpr UINT IDD_MEASURE = 223;
constexpr UINT IDC_MEASURE_LIST = 1305;
constexpr UINT IDC_MEASURE_CAPTION = 1315;
constexpr UINT IDC_MEASURE_COPY = 1313;
constexpr UINT IDC_MEASURE_DELETE = 1223;

// The kinds of reported values, as the view's measuring modes number them.
enum MeasureKind : int { MeasureDistances = 1, MeasureAngles = 2, MeasureTorsions = 3 };

class CMeasureDlg : public CDialog {
    DECLARE_DYNAMIC(CMeasureDlg)
public:
    CMeasureDlg(CStructure* structure, CWnd* owner);

    // Makes the window for the kind (1 distances, 2 angles, 3 torsions).
    BOOL Open(int kind);
    // One row for each reported value of the kind, in list order; returns the rows.
    int FillList();
    // The entry's row at its index, selected.
    void InsertEntry(int index);
    // The row alone selected, focused and scrolled into view.
    void SelectEntry(int row);
    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    // The number of columns of the kind.
    int ColumnCount() const;

    int m_kind = MeasureDistances;
    CStructure* m_structure;
    CWnd* m_owner;
    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    // Done closes the window.
    void OnCancel() override;
    void OnOK() override {}
    void OnDestroy();
    void OnCopy();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    // The texts of the entry's columns.
    std::vector<CString> RowTexts(int index) const;
};
