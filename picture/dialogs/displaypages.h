// The five pages of the representation sheet: "Standard" (model, projection, stereo, depth
// cueing and other effects), "Rendering", "Lighting", "Ellipsoids" and "Color differentiation".
// Each keeps its values in plain members; controls are enabled as the switches they depend on
// say. The first page's Apply (for Apply and for OK) asks the main window to apply the sheet to
// the document (WM_APPLYDISPLAYSETTINGS), which reads the pages' members.
#pragma once

#include "platform/ui/propertypage.h"
#include "platform/ui/scrollbar.h"

class CStructure;

constexpr UINT IDD_DISPLAY_STANDARD = 156;
constexpr UINT IDD_DISPLAY_RENDERING = 168;
constexpr UINT IDD_DISPLAY_LIGHTING = 169;
constexpr UINT IDD_DISPLAY_ELLIPSOIDS = 259;
constexpr UINT IDD_DISPLAY_COLOR_DIFF = 260;

constexpr UINT IDC_DISPLAY_MODEL = 1040;  // radios 1040..1042
constexpr UINT IDC_DISPLAY_PROJECTION = 1043;  // radios 1043, 1044
constexpr UINT IDC_DISPLAY_CAMERA = 1045;
constexpr UINT IDC_DISPLAY_ENLARGEMENT = 1046;
constexpr UINT IDC_DISPLAY_STEREO = 1047;
constexpr UINT IDC_DISPLAY_STEREO_DISTANCE = 1048;
constexpr UINT IDC_DISPLAY_STEREO_ANGLE = 1049;
constexpr UINT IDC_DISPLAY_DEPTH_CUEING = 1050;
constexpr UINT IDC_DISPLAY_DEPTH_INTENSITY = 1051;
constexpr UINT IDC_DISPLAY_SHADING_EDGE = 1052;
constexpr UINT IDC_DISPLAY_FRONT_EMPHASIZING = 1053;
constexpr UINT IDC_DISPLAY_BOND_TAPERING = 1054;
constexpr UINT IDC_DISPLAY_RADIUS_FACTOR = 1055;
constexpr UINT IDC_DISPLAY_BLACK_ON_WHITE = 1056;
constexpr UINT IDC_DISPLAY_BACKGROUND = 1057;
constexpr UINT IDC_RENDER_RENDERED = 1060;
constexpr UINT IDC_RENDER_WIRES = 1061;  // radios 1061, 1062
constexpr UINT IDC_RENDER_STICK_RADIUS = 1063;
constexpr UINT IDC_RENDER_SUPERIMPOSE = 1064;  // radios 1064..1066
constexpr UINT IDC_RENDER_FACTOR = 1067;
constexpr UINT IDC_RENDER_ATOM_MODE = 1068;  // radios 1068..1070
constexpr UINT IDC_RENDER_ATOM_RESOLUTION = 1071;
constexpr UINT IDC_RENDER_ATOM_SPIN = 1072;
constexpr UINT IDC_RENDER_BOND_MODE = 1073;  // radios 1073..1075
constexpr UINT IDC_RENDER_BOND_RESOLUTION = 1076;
constexpr UINT IDC_RENDER_BOND_SPIN = 1077;
constexpr UINT IDC_LIGHT_ENABLED = 1160;
constexpr UINT IDC_LIGHT_INTENSITY = 1161;
constexpr UINT IDC_LIGHT_VECTOR = 1162;  // edits 1162..1164
constexpr UINT IDC_LIGHT_AMBIENT = 1168;  // edits 1168..1170, sliders 1171..1173
constexpr UINT IDC_LIGHT_SPECULAR = 1174;  // edits 1174..1176, sliders 1177..1179
constexpr UINT IDC_LIGHT_DIFFUSE = 1180;  // edits 1180..1182, sliders 1183..1185
constexpr UINT IDC_ELLIPSOIDS_SHOW = 1400;
constexpr UINT IDC_ELLIPSOIDS_BASIC = 1401;
constexpr UINT IDC_ELLIPSOIDS_SOLID_BACK = 1402;
constexpr UINT IDC_ELLIPSOIDS_BACK_LINES = 1403;
constexpr UINT IDC_ELLIPSOIDS_BY_NUMBER = 1404;  // radios 1404, 1405
constexpr UINT IDC_ELLIPSOIDS_COUNT = 1406;
constexpr UINT IDC_ELLIPSOIDS_DISTANCE = 1407;
constexpr UINT IDC_ELLIPSOIDS_PROBABILITY = 1408;
constexpr UINT IDC_ELLIPSOIDS_NOTE = 1425;
constexpr UINT IDC_COLOR_DIFF_CRITERION = 1410;  // radios 1410..1416
constexpr UINT IDC_COLOR_DIFF_MIXED = 1417;  // radios 1417..1420
constexpr UINT IDC_COLOR_DIFF_OXIDATION = 1421;
constexpr UINT IDC_COLOR_DIFF_OCCUPATION = 1422;
constexpr UINT IDC_COLOR_DIFF_OPERATORS = 1423;
constexpr UINT IDC_COLOR_DIFF_CENTRINGS = 1424;
constexpr UINT IDC_COLOR_DIFF_CELL = 1426;
constexpr UINT IDC_COLOR_DIFF_WYCKOFF = 1427;

constexpr UINT IDS_NO_ANISOTROPIC_PARAMETERS = 688;
constexpr UINT IDS_ELLIPSOIDS_BALL_AND_STICK = 689;

// A page whose user commands mark it changed once it has filled its controls, and re-enable its
// controls.
class CDisplayPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDisplayPage)
public:
    explicit CDisplayPage(UINT id) : CPropertyPage(id) {}
    BOOL OnSetActive() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Whether the command (its notification code) counts as a change of the page.
    virtual bool IsChange(UINT) const { return true; }
    virtual void EnableControls() {}
    void Enable(UINT id, BOOL enable);
    bool m_filled = false;
};

class CDisplayStructureDialog : public CDisplayPage {
    DECLARE_DYNAMIC(CDisplayStructureDialog)
public:
    CDisplayStructureDialog() : CDisplayPage(IDD_DISPLAY_STANDARD) {}

    // The data exchange passed: WM_APPLYDISPLAYSETTINGS to the main window, and the sheet's
    // Cancel reads "Close". The page's OK step follows in any case.
    BOOL OnApply() override;

    int m_model = 1;  // 0 wires, 1 ball-and-stick, 2 space-filling
    int m_projection = 0;  // 0 parallel, 1 central
    float m_cameraDistance = 50;
    float m_enlargement = 1;
    int m_stereo = 0;
    float m_stereoDistance = 0;
    float m_stereoAngle = 0;
    int m_depthCueing = 0;
    float m_depthCueingIntensity = 0;
    float m_shadingEdge = 0;
    float m_frontEmphasizing = 0;
    float m_bondTapering = 0;
    float m_radiusFactor = 1;
    int m_blackOnWhite = 0;
    COLORREF m_background = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls() override;
    void OnBackgroundColor();
    DECLARE_MESSAGE_MAP()
};

class CRenderDlg : public CDisplayPage {
    DECLARE_DYNAMIC(CRenderDlg)
public:
    CRenderDlg() : CDisplayPage(IDD_DISPLAY_RENDERING) {}

    int m_rendered = 0;
    int m_sticks = 0;
    float m_stickRadius = 0;
    int m_superimpose = 0;
    float m_superimposeFactor = 0;
    int m_atomResolutionMode = 0;
    UINT m_atomResolution = 4;
    int m_bondResolutionMode = 0;
    UINT m_bondResolution = 4;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls() override;
};

class CLightingDlg : public CDisplayPage {
    DECLARE_DYNAMIC(CLightingDlg)
public:
    CLightingDlg() : CDisplayPage(IDD_DISPLAY_LIGHTING) {}

    int m_lighting = 0;
    float m_intensity = 0;
    float m_vector[3] = {};
    float m_ambient[3] = {};
    float m_diffuse[3] = {};
    float m_specular[3] = {};

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableControls() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* control);
    DECLARE_MESSAGE_MAP()

private:
    // The value a colour edit stands for, null for other ids; its slider's id.
    float* ColourValue(UINT editId, UINT& sliderId);
};

class CEllipsoidsDlg : public CDisplayPage {
    DECLARE_DYNAMIC(CEllipsoidsDlg)
public:
    CEllipsoidsDlg() : CDisplayPage(IDD_DISPLAY_ELLIPSOIDS) {}

    int m_show = 0;
    int m_basicOnly = 0;
    int m_solidBack = 0;
    int m_backLines = 0;
    int m_byDistance = 0;
    UINT m_hatchCount = 0;
    float m_hatchDistance = 0.1f;
    float m_probability = 50;
    BOOL m_anisotropic = FALSE;  // the structure has anisotropic displacement parameters

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool IsChange(UINT code) const override;
};

class CColorDiffDlgPlrn : public CDisplayPage {
    DECLARE_DYNAMIC(CColorDiffDlgPlrn)
public:
    CColorDiffDlgPlrn() : CDisplayPage(IDD_DISPLAY_COLOR_DIFF) {}

    int m_criterion = 0;
    int m_mixedSites = 0;
    COLORREF m_oxidation[13] = {};
    COLORREF m_occupation[11] = {};
    COLORREF m_symmetry[48] = {};
    COLORREF m_bravais[4] = {};
    COLORREF m_cell[2] = {};
    int m_cellRange[6] = {};
    COLORREF m_wyckoff[27] = {};
    const CStructure* m_structure = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool IsChange(UINT code) const override;
    void OnEditColours(UINT id);
    void OnEditCellColours();
    DECLARE_MESSAGE_MAP()
};
