// CPolyhedronSheet: one polyhedron design on the pages "Design", "Material" and "Hatching" beside
// a preview of two faces, for the polyhedra around the selected atoms ("Polyhedron Design", with
// Apply) or for new polyhedra ("Design for new polyhedra", without Apply, saved as the default
// design). Beside the preview: "Rendered", "Save as default" (checked and fixed when the caller
// forces it) and "Options...", the polyhedra's global settings, which go to the main window
// (WM_POLYHEDRAOPTIONS). CPolyhedraOptionsDlg is that dialog.
#pragma once

#include "designpages.h"
#include "designsheet.h"

#include "platform/ui/dialog.h"

class CStructure;

constexpr UINT IDS_POLYHEDRON_DESIGN = 696;
constexpr UINT IDS_NEW_POLYHEDRA_DESIGN = 148;
constexpr UINT IDD_POLYHEDRON_DESIGN = 180;
constexpr UINT IDD_POLYHEDRON_HATCHING = 181;
constexpr UINT IDD_POLYHEDRA_OPTIONS = 230;
constexpr UINT IDC_POLYHEDRON_USE_ATOM_COLOR = 1214;
constexpr UINT IDC_POLYHEDRON_OPENING_ANGLE = 1213;
constexpr UINT IDC_HATCH_DISTANCE = 1049;
constexpr UINT IDC_HATCH_X = 1167;
constexpr UINT IDC_HATCH_Y = 1015;
constexpr UINT IDC_HATCH_Z = 1016;
constexpr UINT IDC_HATCH_LENGTH = 1017;
constexpr UINT IDC_HATCH_COLOR = 1215;
constexpr UINT IDC_HATCH_PEN = 1216;
constexpr UINT IDC_HATCH_THICKNESS = 1217;
constexpr UINT IDC_POLYHEDRON_SAVE_DEFAULT = 4098;
constexpr UINT IDC_POLYHEDRON_OPTIONS = 4099;
constexpr UINT IDC_POLYHEDRON_UPDATE = 4100;
constexpr UINT IDC_OPTIONS_DARKEN = 1320;
constexpr UINT IDC_OPTIONS_BONDS = 1293;
constexpr UINT IDC_OPTIONS_LIGAND_FACTOR = 1321;

class CPolyhedronDesignDlg : public CDesignPage {
    DECLARE_DYNAMIC(CPolyhedronDesignDlg)
public:
    CPolyhedronDesignDlg() : CDesignPage(IDD_POLYHEDRON_DESIGN) {}

    int m_useAtomColour = 0;
    int m_style = -1;
    float m_frontAngle = 0;
    int m_brush = -1;
    int m_pen = -1;
    float m_edgeThickness = 0;
    LONG m_interior = MixedColour;
    LONG m_edge = MixedColour;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void TakeValue(UINT id) override;
    void OnOK() override;

private:
    void EnableFields();
    CColorComboBox m_colours[2];
};

class CPolyhedronHatchingDlg : public CDesignPage {
    DECLARE_DYNAMIC(CPolyhedronHatchingDlg)
public:
    CPolyhedronHatchingDlg() : CDesignPage(IDD_POLYHEDRON_HATCHING) {}

    int m_style = 0;  // 0 none, 1 front faces, 2 back faces, 3 all faces
    float m_distance = 0;
    float m_vector[3] = {};
    float m_length = 0;
    int m_pen = -1;
    float m_thickness = 0;
    LONG m_colour = MixedColour;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void TakeValue(UINT id) override;
    void OnOK() override;

private:
    void EnableFields(BOOL enable);
    CColorComboBox m_colourBox;
};

class CPolyhedraOptionsDlg : public CDialog {
    DECLARE_DYNAMIC(CPolyhedraOptionsDlg)
public:
    CPolyhedraOptionsDlg() : CDialog(IDD_POLYHEDRA_OPTIONS) {}

    int m_darken = 0;
    int m_showBonds = 0;
    float m_ligandFactor = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPolyhedronSheet : public CDesignSheet {
    DECLARE_DYNAMIC(CPolyhedronSheet)
public:
    // Caption 148 has no Apply button; any caption may leave it out with PSH_NOAPPLYNOW.
    explicit CPolyhedronSheet(UINT caption);

    // The design into the pages' values and back; without a list selection a code becomes 255.
    // The central atom, the ligands and the faces are not touched.
    void SetPolyhedron(const CPolyhedron& polyhedron);
    void GetPolyhedron(CPolyhedron& polyhedron) const;
    bool MaterialRefreshesPreview() const override { return false; }

    CPolyhedronDesignDlg m_designPage;
    CAtomMaterialDlg m_materialPage;
    CPolyhedronHatchingDlg m_hatchingPage;
    CPolyhedronPreviewWnd m_preview;

    BOOL m_saveForced = FALSE;
    BOOL m_saveAsDefault = FALSE;
    BOOL m_update = FALSE;
    BOOL m_updateDisabled = TRUE;
    // Whose display settings the options dialog starts from.
    const CStructure* m_structure = nullptr;

protected:
    CDesignPreviewWnd& Preview() override { return m_preview; }
    void FillPreview() override { GetPolyhedron(m_preview.m_polyhedron); }
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The options dialog from the structure's display settings; OK sends its values.
    void OnOptions();

private:
    CButton m_updateBox;
    CButton m_saveBox;
    CButton m_optionsButton;
};
