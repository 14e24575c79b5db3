// The diffraction diagram's settings: the sheet "Diffraction Diagram Settings" with its pages
// "Diagram" (axes, scalings, what is shown, the strip's height, frame and grid) and "Styles"
// (colours and line widths). The sheet moves the values between its pages and a structure's
// powder data, where every stored value also becomes the program's default for new structures.
#pragma once

#include "app/controls/colorcombobox.h"

#include "platform/ui/propertypage.h"
#include "platform/ui/propertysheet.h"

class CStructure;

constexpr UINT IDD_POWDER_DIAGRAM = 257;
constexpr UINT IDD_POWDER_STYLES = 258;
constexpr UINT IDS_DIAGRAM_SETTINGS = 734;

constexpr UINT IDC_DIAGRAM_X_UNIT = 1416;
constexpr UINT IDC_DIAGRAM_Y_UNIT = 1423;
constexpr UINT IDC_DIAGRAM_Y_SCALING = 1417;
constexpr UINT IDC_DIAGRAM_INT_SCALING = 1419;
constexpr UINT IDC_DIAGRAM_OBSERVED = 1420;
constexpr UINT IDC_DIAGRAM_CALCULATED = 1422;
constexpr UINT IDC_DIAGRAM_PEAKS = 1421;
constexpr UINT IDC_DIAGRAM_DIFF_HEIGHT = 1418;
constexpr UINT IDC_DIAGRAM_FRAME = 1413;
constexpr UINT IDC_DIAGRAM_GRID = 1308;
constexpr UINT IDC_DIAGRAM_HINTS = 1414;
constexpr UINT IDC_DIAGRAM_CROSSHAIR = 1415;
// The colour lists run from 1045 (background) to 1051 (grid); the widths from 1421 (border) to
// 1425 (peaks).
constexpr UINT IDC_STYLES_FIRST_COLOR = 1045;
constexpr int DiagramColorCount = 7;
constexpr UINT IDC_STYLES_FIRST_WIDTH = 1421;
constexpr int DiagramWidthCount = 5;

// What every page of the sheet shares: a choice, an edit or a click marks it as modified.
class CDiagramPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDiagramPage)
public:
    using CPropertyPage::CPropertyPage;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CPowderDiagramDlg : public CDiagramPage {
    DECLARE_DYNAMIC(CPowderDiagramDlg)
public:
    CPowderDiagramDlg() : CDiagramPage(IDD_POWDER_DIAGRAM) {}

    int m_xUnit = -1;
    int m_yUnit = -1;  // shown, never stored
    int m_yScaling = -1;
    int m_intScaling = -1;
    int m_observed = -1;
    int m_calculated = -1;
    int m_peaks = -1;
    float m_diffHeight = 0;
    int m_frame = 0;
    int m_grid = 0;
    int m_hints = 0;
    int m_crosshair = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPowderStylesDlg : public CDiagramPage {
    DECLARE_DYNAMIC(CPowderStylesDlg)
public:
    CPowderStylesDlg() : CDiagramPage(IDD_POWDER_STYLES) {}

    // Background, border, calculated, observed, difference, peaks, grid.
    COLORREF m_colors[DiagramColorCount] = {};
    // Millimetres: border, calculated, observed, difference, peaks.
    float m_widths[DiagramWidthCount] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnKillActive() override;

private:
    CColorComboBox m_boxes[DiagramColorCount];
};

class CDiagramSettingsSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDiagramSettingsSheet)
public:
    explicit CDiagramSettingsSheet(CStructure* structure, CWnd* parent = nullptr);

    // The pages' values from the structure's powder data, and back into it and the program's
    // "PowderPattern" defaults (a width as tenths of a millimetre, rounded).
    void LoadFromStructure();
    void StoreToStructure();

    CPowderDiagramDlg m_diagram;
    CPowderStylesDlg m_styles;

protected:
    // Apply: the pages take their fields over, the values go into the structure, the main window
    // redraws the diagram (WM_REDRAWDIAGRAM) and Cancel reads "Close".
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CStructure* m_structure;
};
