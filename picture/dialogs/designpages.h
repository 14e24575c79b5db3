// The pages of the design sheets: the atom design page (style, colours, pens and brushes), the
// radii page, the material page (the OpenGL reflectivities, shininess and transparency, which the
// bond and polyhedron sheets show too) and the bond design page. Each keeps its values in plain
// members; a value the selected objects do not share is held as the mixed marker and shown as an
// empty field or a list without selection. A change on a page is taken at once and refreshes
// the sheet's preview, which exchanges the page, so a wrong value is reported while it is typed.
#pragma once

#include "app/controls/colorcombobox.h"
#include "model/designs.h"
#include "platform/ui/propertypage.h"
#include "platform/ui/scrollbar.h"

#include <span>

constexpr UINT IDD_ATOM_DESIGN = 171;
constexpr UINT IDD_ATOM_RADII = 173;
constexpr UINT IDD_MATERIAL = 174;
constexpr UINT IDD_BOND_DESIGN = 175;

constexpr UINT IDC_DESIGN_STYLE = 1176;
constexpr UINT IDC_DESIGN_BRUSH = 1182;
constexpr UINT IDC_DESIGN_PEN = 1183;
constexpr UINT IDC_DESIGN_EDGE_THICKNESS = 1181;
constexpr UINT IDC_DESIGN_PATTERN_THICKNESS = 1180;
constexpr UINT IDC_DESIGN_INTERIOR = 1173;
constexpr UINT IDC_DESIGN_EDGE = 1174;
constexpr UINT IDC_DESIGN_PATTERN = 1175;
constexpr UINT IDC_DESIGN_UNIFY = 1342;
constexpr UINT IDC_RADII_BALL = 1013;
constexpr UINT IDC_RADII_SPACE_FILLING = 1014;
constexpr UINT IDC_RADII_NO_ELLIPSOID = 1341;
constexpr UINT IDC_MATERIAL_SPECULAR = 1184;  // edits 1184..1186, sliders 1171..1173
constexpr UINT IDC_MATERIAL_SPECULAR_SLIDER = 1171;
constexpr UINT IDC_MATERIAL_EMISSIVE = 1187;  // edits 1187..1189, sliders 1177..1179
constexpr UINT IDC_MATERIAL_EMISSIVE_SLIDER = 1177;
constexpr UINT IDC_MATERIAL_SHININESS = 1190;
constexpr UINT IDC_MATERIAL_TRANSPARENCY = 1191;
constexpr UINT IDC_BOND_RADIUS = 1192;
constexpr UINT IDC_BOND_FRAGMENTATION = 1340;
constexpr UINT IDC_BOND_FRAGMENTATION_SPIN = 1112;

// A page that tells the sheet it sits in about its changes.
class CDesignPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDesignPage)
public:
    explicit CDesignPage(UINT id) : CPropertyPage(id) {}

    // Filling the controls again from the members is no change either.
    BOOL OnSetActive() override;
    // The controls filled again from the members, which is no change of the page.
    void Redisplay();

protected:
    // A field the user changed: the page takes its value at once (text changes, list and colour
    // choices, clicks).
    virtual void TakeValue(UINT) {}
    // Whether the page's changes refresh the preview of the sheet it sits in.
    virtual bool RefreshesPreview() const { return true; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Set once the page has filled its controls, so that filling them is no change.
    bool m_filled = false;
};

// What the atom and bond design pages share: style, brush and pen lists, the edge thickness and
// the interior and edge colours (and the atom's pattern colour).
class CShapeDesignPage : public CDesignPage {
    DECLARE_DYNAMIC(CShapeDesignPage)
public:
    explicit CShapeDesignPage(UINT id) : CDesignPage(id) {}

    int m_style = -1;
    int m_brush = -1;
    int m_pen = -1;
    float m_edgeThickness = 0;
    LONG m_interior = MixedColour;
    LONG m_edge = MixedColour;
    // Empty fields are mixed; off where every value must be given.
    BOOL m_allowMixed = TRUE;
    BOOL m_showUnify = FALSE;

protected:
    // Fills the lists and the first colourCount colour boxes; then the page's own start.
    void InitShape(std::span<const char* const> styles, int colourCount);
    void ExchangeShape(CDataExchange* pDX);
    // A number field that may be left empty when mixed values are allowed.
    void ExchangeNumber(CDataExchange* pDX, UINT id, float& value, float max);
    // The shared fields' changes; false for other ids.
    bool TakeShapeValue(UINT id);
    void OnOK() override;

    CColorComboBox m_colours[3];
    int m_colourCount = 0;
};

class CAtomDesignDlg : public CShapeDesignPage {
    DECLARE_DYNAMIC(CAtomDesignDlg)
public:
    CAtomDesignDlg() : CShapeDesignPage(IDD_ATOM_DESIGN) {}

    float m_patternThickness = 0;
    LONG m_pattern = MixedColour;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void TakeValue(UINT id) override;
};

class CAtomRadiiDlg : public CDesignPage {
    DECLARE_DYNAMIC(CAtomRadiiDlg)
public:
    CAtomRadiiDlg() : CDesignPage(IDD_ATOM_RADII) {}
    explicit CAtomRadiiDlg(UINT id) : CDesignPage(id) {}

    float m_radius = 0;
    float m_spaceFillingRadius = 0;
    int m_noEllipsoid = 0;  // 0 off, 1 on, 2 mixed

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAtomMaterialDlg : public CDesignPage {
    DECLARE_DYNAMIC(CAtomMaterialDlg)
public:
    CAtomMaterialDlg() : CDesignPage(IDD_MATERIAL) {}

    float m_specular[3] = {};
    float m_emissive[3] = {};
    int m_shininess = 0;  // 255: mixed
    float m_transparency = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void TakeValue(UINT id) override;
    bool RefreshesPreview() const override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* control);
    DECLARE_MESSAGE_MAP()
};

class CBondDesignDlg : public CShapeDesignPage {
    DECLARE_DYNAMIC(CBondDesignDlg)
public:
    CBondDesignDlg() : CShapeDesignPage(IDD_BOND_DESIGN) {}

    float m_radius = 0;
    int m_fragmentation = 0;  // -1: mixed

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void TakeValue(UINT id) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* control);
    DECLARE_MESSAGE_MAP()

private:
    // Radius, edge colour and brush only for thick bonds (or no style chosen).
    void EnableThickFields();
};
