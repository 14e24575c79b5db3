// The colour tables of the picture's colour differentiation: CColorDiffColorsDlg edits one colour
// per entry of a list (oxidation numbers, occupation ranges, symmetry operators, centring
// translations or Wyckoff letters), CColorDiffCellDlg the two colours and the highlighted range of
// the cell translations. CAutoFormatDlg chooses one of the six prepared picture styles and which
// designs follow it. The callers hand in copies and take them back after OK.
#pragma once

#include "app/controls/colorcombobox.h"
#include "platform/ui/dialog.h"

class CStructure;

constexpr UINT IDD_COLOR_DIFF_COLORS = 192;
constexpr UINT IDD_COLOR_DIFF_CELL = 193;
constexpr UINT IDD_AUTO_FORMAT = 239;
constexpr UINT IDC_COLOR_DIFF_CAPTION = 1248;
constexpr UINT IDC_COLOR_DIFF_LIST = 1138;
constexpr UINT IDC_COLOR_DIFF_COLOR = 1142;
constexpr UINT IDC_COLOR_DIFF_RANGE = 1091;  // edits 1091..1096: x, y, z minimum, then maximum
constexpr UINT IDC_COLOR_DIFF_RANGE_SPIN = 1112;  // spins 1112..1117
constexpr UINT IDC_AUTO_FORMAT_DESTINATION = 1357;  // the first of its radio buttons
constexpr UINT IDC_AUTO_FORMAT_GREY = 1012;
constexpr UINT IDC_AUTO_FORMAT_BLACK_AND_WHITE = 1013;
constexpr UINT IDC_AUTO_FORMAT_ATOM_TYPES = 1354;

// The list kinds.
constexpr int ColorListOxidation = 1;
constexpr int ColorListOccupation = 2;
constexpr int ColorListOperators = 3;
constexpr int ColorListCentrings = 4;
constexpr int ColorListWyckoff = 6;

// Shared by the two colour-table dialogs: the list of entries beside the colour box. Choosing
// another entry stores the box's colour for the entry left; no colour, or "New color", keeps the
// colour the entry had.
class CColorTableDlg : public CDialog {
    DECLARE_DYNAMIC(CColorTableDlg)
public:
    CColorTableDlg(UINT id, COLORREF* colours, int count);

    int m_current = 0;

protected:
    BOOL OnInitDialog() override;
    // The list's lines.
    virtual void FillEntries(CListBox& list) = 0;
    void StoreCurrent();
    void OnSelectEntry();
    void OnSelectColor();
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

    COLORREF* m_table;
    int m_count;
    CColorComboBox m_colorBox;
};

class CColorDiffColorsDlg : public CColorTableDlg {
    DECLARE_DYNAMIC(CColorDiffColorsDlg)
public:
    CColorDiffColorsDlg() : CColorTableDlg(IDD_COLOR_DIFF_COLORS, m_colours, 48) {}

    CString m_caption;
    int m_kind = ColorListOxidation;
    const CStructure* m_structure = nullptr;
    COLORREF m_colours[48] = {};

protected:
    BOOL OnInitDialog() override;
    void FillEntries(CListBox& list) override;
};

class CColorDiffCellDlg : public CColorTableDlg {
    DECLARE_DYNAMIC(CColorDiffCellDlg)
public:
    CColorDiffCellDlg() : CColorTableDlg(IDD_COLOR_DIFF_CELL, m_colours, 2) {}

    COLORREF m_colours[2] = {};
    int m_range[6] = {};  // XMin, YMin, ZMin, XMax, YMax, ZMax

protected:
    BOOL OnInitDialog() override;
    void FillEntries(CListBox& list) override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAutoFormatDlg : public CDialog {
    DECLARE_DYNAMIC(CAutoFormatDlg)
public:
    CAutoFormatDlg() : CDialog(IDD_AUTO_FORMAT) {}

    // From and to the settings: "AutoFormat"/"Destination" and the bits of "Update".
    void LoadSettings();
    void StoreSettings() const;

    int m_destination = 0;  // 0 rendered .. 5 black and white
    int m_update[3] = {};  // atom types, bond types, standard polyhedron design

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
