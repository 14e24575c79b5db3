/*
 * Runs the pages' traffic between controls, members and sheet. OnInitDialog prepares the lists,
 * boxes and sliders, lets the base class fill the controls and sets m_filled last; from then on
 * OnCommand treats a control's notification as a change, has TakeValue store it and asks the sheet
 * for a new preview. DoDataExchange carries the whole page both ways and checks the ranges, which
 * TakeValue mostly does not. Code that refills the controls has to clear m_filled meanwhile, or
 * its own writing would count as the user's.
 */
#include "designpages.h"

#include "designfields.h"
#include "designsheet.h"

#include "model/base/conf.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/spinbutton.h"

#include <cstdio>
#include <utility>

IMPLEMENT_DYNAMIC(CDesignPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CShapeDesignPage, CDesignPage)
IMPLEMENT_DYNAMIC(CAtomDesignDlg, CShapeDesignPage)
IMPLEMENT_DYNAMIC(CAtomRadiiDlg, CDesignPage)
IMPLEMENT_DYNAMIC(CAtomMaterialDlg, CDesignPage)
IMPLEMENT_DYNAMIC(CBondDesignDlg, CShapeDesignPage)

BEGIN_MESSAGE_MAP(CAtomMaterialDlg, CDesignPage)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CBondDesignDlg, CShapeDesignPage)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CDesignPage::OnSetActive()
{
    if (auto* sheet = dynamic_cast<CDesignSheet*>(GetParent()))
        sheet->PlacePage(*this);
    // Refilling an edit sends EN_CHANGE, which OnCommand ignores while the flag is off. The old
    // value is put back instead of true, so a page not yet filled stays marked as such.
    const bool filled = std::exchange(m_filled, false);
    const BOOL shown = CPropertyPage::OnSetActive();
    m_filled = filled;
    return shown;
}

void CDesignPage::Redisplay()
{
    // Without a window there is nothing to refill; the members are shown when the page is created.
    if (!GetSafeHwnd())
        return;
    const bool filled = std::exchange(m_filled, false);
    UpdateData(FALSE);
    m_filled = filled;
}

BOOL CDesignPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Unifying is the sheet's work and returns before the change handling, so the click itself
    // does not mark the page as modified.
    if (LOWORD(wParam) == IDC_DESIGN_UNIFY && HIWORD(wParam) == BN_CLICKED) {
        if (auto* sheet = dynamic_cast<CDesignSheet*>(GetParent()))
            sheet->Unify();
        return TRUE;
    }
    const BOOL handled = CPropertyPage::OnCommand(wParam, lParam);
    const UINT code = HIWORD(wParam);
    // A non-zero lParam means the message comes from a control. Menu and accelerator commands
    // carry 0 and 1 in the high word, the same numbers as BN_CLICKED and CBN_SELCHANGE, and would
    // otherwise pass for changes.
    if (m_filled && lParam && (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED)) {
        SetModified();
        // The value is stored before the refresh, so that the preview finds the new one in the
        // member.
        TakeValue(LOWORD(wParam));
        auto* sheet = dynamic_cast<CDesignSheet*>(GetParent());
        if (sheet && RefreshesPreview())
            sheet->RefreshPreview();
    }
    return handled;
}

// Has to run before the base class's OnInitDialog: the exchange there selects list positions and
// colours, which needs the lines and the attached boxes.
void CShapeDesignPage::InitShape(std::span<const char* const> styles, int colourCount)
{
    FillList(this, IDC_DESIGN_STYLE, styles);
    FillList(this, IDC_DESIGN_BRUSH, BrushNames);
    FillList(this, IDC_DESIGN_PEN, PenNames);
    m_colourCount = colourCount;
    // The colour controls have consecutive ids, 1173 to 1175, so box 0 is the interior, 1 the edge
    // and 2 the pattern. A count of 2 leaves the pattern box unattached.
    for (int i = 0; i < colourCount; ++i)
        PrepareColourBox(m_colours[i], this, IDC_DESIGN_INTERIOR + UINT(i));
}

void CShapeDesignPage::ExchangeShape(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_DESIGN_STYLE, m_style);
    DDX_CBIndex(pDX, IDC_DESIGN_BRUSH, m_brush);
    DDX_CBIndex(pDX, IDC_DESIGN_PEN, m_pen);
    ExchangeNumber(pDX, IDC_DESIGN_EDGE_THICKNESS, m_edgeThickness, 5);
    ExchangeColour(pDX, m_colours[0], m_interior);
    ExchangeColour(pDX, m_colours[1], m_edge);
}

void CShapeDesignPage::ExchangeNumber(CDataExchange* pDX, UINT id, float& value, float max)
{
    if (m_allowMixed) {
        DDX_OptionalFloat(pDX, int(id), value, 0, max);
        return;
    }
    // Without mixed values an empty field is refused like any other text that is no number.
    DDX_Text(pDX, int(id), value);
    DDV_MinMaxFloat(pDX, value, 0, max);
}

// Numbers are stored as typed, without a range check; that is left to ExchangeShape. The result
// tells the derived page whether to look at its own fields.
bool CShapeDesignPage::TakeShapeValue(UINT id)
{
    switch (id) {
    case IDC_DESIGN_INTERIOR:
        m_interior = LONG(m_colours[0].GetSelectedColor());
        return true;
    case IDC_DESIGN_EDGE:
        m_edge = LONG(m_colours[1].GetSelectedColor());
        return true;
    case IDC_DESIGN_STYLE:
        m_style = ListSelection(this, id);
        return true;
    case IDC_DESIGN_BRUSH:
        m_brush = ListSelection(this, id);
        return true;
    case IDC_DESIGN_PEN:
        m_pen = ListSelection(this, id);
        return true;
    case IDC_DESIGN_EDGE_THICKNESS:
        m_edgeThickness = FieldValue(this, int(id));
        return true;
    default:
        return false;
    }
}

void CShapeDesignPage::OnOK()
{
    CDesignPage::OnOK();
    // Goes by the count given to InitShape, so the bond page's unattached third box is not
    // touched.
    for (int i = 0; i < m_colourCount; ++i)
        m_colours[i].RememberCustomColors();
}

BOOL CAtomDesignDlg::OnInitDialog()
{
    InitShape(AtomStyleNames, 3);
    CShapeDesignPage::OnInitDialog();
    if (CWnd* unify = GetDlgItem(IDC_DESIGN_UNIFY))
        unify->ShowWindow(m_showUnify ? SW_SHOW : SW_HIDE);
    m_filled = true;
    return TRUE;
}

void CAtomDesignDlg::DoDataExchange(CDataExchange* pDX)
{
    CShapeDesignPage::DoDataExchange(pDX);
    ExchangeShape(pDX);
    ExchangeNumber(pDX, IDC_DESIGN_PATTERN_THICKNESS, m_patternThickness, 5);
    ExchangeColour(pDX, m_colours[2], m_pattern);
}

void CAtomDesignDlg::TakeValue(UINT id)
{
    if (TakeShapeValue(id))
        return;
    if (id == IDC_DESIGN_PATTERN)
        m_pattern = LONG(m_colours[2].GetSelectedColor());
    else if (id == IDC_DESIGN_PATTERN_THICKNESS)
        m_patternThickness = FieldValue(this, int(id));
}

BOOL CAtomRadiiDlg::OnInitDialog()
{
    CDesignPage::OnInitDialog();
    m_filled = true;
    return TRUE;
}

// This page has no TakeValue of its own, so a typed radius or a click on the box reaches the
// members through this exchange.
void CAtomRadiiDlg::DoDataExchange(CDataExchange* pDX)
{
    CDesignPage::DoDataExchange(pDX);
    DDX_OptionalFloat(pDX, IDC_RADII_BALL, m_radius, 0, 5);
    DDX_OptionalFloat(pDX, IDC_RADII_SPACE_FILLING, m_spaceFillingRadius, 0, 5);
    DDX_Check(pDX, IDC_RADII_NO_ELLIPSOID, m_noEllipsoid);
}

BOOL CAtomMaterialDlg::OnInitDialog()
{
    CDesignPage::OnInitDialog();
    // The exchange does not cover the sliders, so they are placed here from the same members that
    // fill the edits.
    for (int i = 0; i < 3; ++i) {
        SetUpFractionSlider(this, int(IDC_MATERIAL_SPECULAR_SLIDER) + i, m_specular[i]);
        SetUpFractionSlider(this, int(IDC_MATERIAL_EMISSIVE_SLIDER) + i, m_emissive[i]);
    }
    m_filled = true;
    return TRUE;
}

void CAtomMaterialDlg::DoDataExchange(CDataExchange* pDX)
{
    CDesignPage::DoDataExchange(pDX);
    for (int i = 0; i < 3; ++i) {
        DDX_OptionalFloat(pDX, int(IDC_MATERIAL_SPECULAR) + i, m_specular[i], 0, 1);
        DDX_OptionalFloat(pDX, int(IDC_MATERIAL_EMISSIVE) + i, m_emissive[i], 0, 1);
    }
    // The marker 255 lies above the largest shininess, 128, and cannot be mistaken for a typed
    // value.
    DDX_OptionalInt(pDX, IDC_MATERIAL_SHININESS, m_shininess, 1, 128, MixedByte);
    DDX_OptionalFloat(pDX, IDC_MATERIAL_TRANSPARENCY, m_transparency, 0, 1);
}

// Pairs edit and slider by their offset: edit 1188 is emissive component 1 and moves slider 1178.
// Shininess and transparency have no slider and are left to the exchange.
void CAtomMaterialDlg::TakeValue(UINT id)
{
    for (int i = 0; i < 3; ++i) {
        if (id == IDC_MATERIAL_SPECULAR + UINT(i))
            TakeEditIntoSlider(this, int(id), int(IDC_MATERIAL_SPECULAR_SLIDER) + i, m_specular[i], false);
        if (id == IDC_MATERIAL_EMISSIVE + UINT(i))
            TakeEditIntoSlider(this, int(id), int(IDC_MATERIAL_EMISSIVE_SLIDER) + i, m_emissive[i], false);
    }
}

bool CAtomMaterialDlg::RefreshesPreview() const
{
    const auto* sheet = dynamic_cast<const CDesignSheet*>(GetParent());
    return sheet && sheet->MaterialRefreshesPreview();
}

// Writes just the edit. Its EN_CHANGE comes back through OnCommand to TakeValue, which stores the
// number; the SetPos made there sends no scroll message, so the round ends. Position 40 becomes
// "0.40" and is stored as 0.4.
void CAtomMaterialDlg::OnHScroll(UINT, UINT, CScrollBar* control)
{
    if (!control)
        return;
    const int id = control->GetDlgCtrlID();
    for (int i = 0; i < 3; ++i) {
        if (id == int(IDC_MATERIAL_SPECULAR_SLIDER) + i)
            ShowSliderInEdit(this, id, int(IDC_MATERIAL_SPECULAR) + i);
        if (id == int(IDC_MATERIAL_EMISSIVE_SLIDER) + i)
            ShowSliderInEdit(this, id, int(IDC_MATERIAL_EMISSIVE) + i);
    }
}

BOOL CBondDesignDlg::OnInitDialog()
{
    InitShape(BondStyleNames, 2);
    // Set up before the base class fills the fields, so that the exchange writes the edit last and
    // a mixed -1 ends as an empty field where that is allowed.
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_BOND_FRAGMENTATION_SPIN))) {
        spin->SetBuddy(GetDlgItem(IDC_BOND_FRAGMENTATION));
        spin->SetRange32(0, 99);
        spin->SetPos32(m_fragmentation);
    }
    CShapeDesignPage::OnInitDialog();
    if (CWnd* unify = GetDlgItem(IDC_DESIGN_UNIFY))
        unify->ShowWindow(m_showUnify ? SW_SHOW : SW_HIDE);
    EnableThickFields();
    m_filled = true;
    return TRUE;
}

void CBondDesignDlg::DoDataExchange(CDataExchange* pDX)
{
    CShapeDesignPage::DoDataExchange(pDX);
    ExchangeShape(pDX);
    ExchangeNumber(pDX, IDC_BOND_RADIUS, m_radius, 2.5f);
    if (m_allowMixed) {
        DDX_OptionalInt(pDX, IDC_BOND_FRAGMENTATION, m_fragmentation, 0, 99, -1);
    } else {
        DDX_Text(pDX, IDC_BOND_FRAGMENTATION, m_fragmentation);
        DDV_MinMaxInt(pDX, m_fragmentation, 0, 99);
    }
}

void CBondDesignDlg::TakeValue(UINT id)
{
    if (TakeShapeValue(id)) {
        // The members must hold the new style first, as EnableThickFields goes by m_style and not
        // by the list.
        if (id == IDC_DESIGN_STYLE)
            EnableThickFields();
        return;
    }
    if (id == IDC_BOND_RADIUS) {
        m_radius = FieldValue(this, int(id));
    } else if (id == IDC_BOND_FRAGMENTATION) {
        CString text;
        GetDlgItem(int(id))->GetWindowText(text);
        unsigned value = 0;
        // An empty text or one that is no number becomes the mixed marker -1. A number above 99 is
        // kept here and refused by the exchange.
        m_fragmentation = std::sscanf(text.GetString(), "%u", &value) == 1 ? int(value) : -1;
    }
}

void CBondDesignDlg::OnVScroll(UINT, UINT pos, CScrollBar* control)
{
    if (!control || control->GetDlgCtrlID() != int(IDC_BOND_FRAGMENTATION_SPIN))
        return;
    CString text;
    // The member is not set here; the edit's change notification brings the number to TakeValue.
    text.Format("%d", int(pos));
    GetDlgItem(IDC_BOND_FRAGMENTATION)->SetWindowText(text);
}

void CBondDesignDlg::EnableThickFields()
{
    // Position 1 is "Thick" in BondStyleNames. With no style selected the bonds may differ in
    // style, so the fields stay available for the thick ones among them.
    const BOOL thick = m_style == 1 || m_style < 0;
    for (const UINT id : {IDC_BOND_RADIUS, IDC_DESIGN_EDGE, IDC_DESIGN_BRUSH})
        if (CWnd* field = GetDlgItem(int(id)))
            field->EnableWindow(thick);
}
