// The cell-edge dialogs. CAddCellEdgesDlg (325) asks for the range of cells whose edges are added
// and the style of the new edges; CCellEdgesDesignDlg (326) restyles every existing edge and
// switches the unit-cell axes. Enhanced edges are drawn only by the painted ball-and-stick and
// space-filling pictures, so elsewhere the switch is shown but cannot be changed.
#pragma once

#include "app/controls/colorcombobox.h"

#include "platform/ui/dialog.h"

class CBondDesign;
class CDisplayData;

constexpr UINT IDD_ADD_CELL_EDGES = 325;
constexpr UINT IDD_CELL_EDGES_DESIGN = 326;
constexpr UINT IDC_EDGES_X_MIN = 1091;  // then y, z minimum and x, y, z maximum
constexpr UINT IDC_EDGES_X_MIN_SPIN = 1112;  // their spins in the same order
constexpr UINT IDC_EDGES_COLOR = 1205;
constexpr UINT IDC_EDGES_PEN = 1222;
constexpr UINT IDC_EDGES_THICKNESS = 1225;
constexpr UINT IDC_EDGES_ENHANCE = 1409;
constexpr UINT IDC_EDGES_SHOW_AXES = 1424;

// The pen list "Solid", "Dash", "Dot" and the stored line styles 1, 3 and 4; a style that is
// neither 3 nor 4 is shown as "Solid".
int PenIndexOfStyle(int style);
int PenStyleOfIndex(int index);
// Whether the picture draws enhanced edges: painted, ball-and-stick or space-filling.
BOOL IsCellEdgeEnhancingAvailable(const CDisplayData& display);
// A design of new and restyled edges from the "CellEdges" settings: colour, thickness, pen.
CBondDesign CellEdgeDesignFromSettings();

// What both dialogs show: pen, thickness, colour and the enhancing switch.
class CCellEdgeStyleDialog : public CDialog {
    DECLARE_DYNAMIC(CCellEdgeStyleDialog)
public:
    int m_pen = 0;  // list index
    float m_thickness = 0;  // mm
    LONG m_colour = -1;
    int m_enhance = 0;
    int m_enhanceAvailable = 1;

protected:
    CCellEdgeStyleDialog(UINT templateId, CWnd* pParentWnd);

    // From and to "CellEdges" (colour, pen, thickness) and "Display"/"EnhanceCellEdges".
    void LoadStyleSettings();
    void StoreStyleSettings() const;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CColorComboBox m_colorBox;
};

class CAddCellEdgesDlg : public CCellEdgeStyleDialog {
    DECLARE_DYNAMIC(CAddCellEdgesDlg)
public:
    explicit CAddCellEdgesDlg(CWnd* pParentWnd = nullptr);

    // Cells: XMin, YMin, ZMin, XMax, YMax, ZMax.
    int m_range[6] = {0, 0, 0, 1, 1, 1};

    void LoadSettings();
    void StoreSettings() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCellEdgesDesignDlg : public CCellEdgeStyleDialog {
    DECLARE_DYNAMIC(CCellEdgesDesignDlg)
public:
    explicit CCellEdgesDesignDlg(CWnd* pParentWnd = nullptr);

    int m_showAxes = 0;

    // The style settings; the axes choice goes into "Display"/"ShowAxes" on storing.
    void LoadSettings();
    void StoreSettings() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
