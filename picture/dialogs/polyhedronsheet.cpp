/*
 * Edits the design of coordination polyhedra on a face page, the shared material page and a
 * hatching page, with extra controls beside the preview. SetPolyhedron spreads a polyhedron over
 * the pages' members before the sheet opens and GetPolyhedron collects them again. While it is
 * open, the pages' TakeValue picks up lists, colours and switches as they change, and the sheet's
 * OnCommand handles the extra controls. The options dialog stands apart: its values go to the main
 * window at once, not into the polyhedron.
 */
#include "polyhedronsheet.h"

#include "designfields.h"
#include "editatomsheet.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/thread.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPolyhedronDesignDlg, CDesignPage)
IMPLEMENT_DYNAMIC(CPolyhedronHatchingDlg, CDesignPage)
IMPLEMENT_DYNAMIC(CPolyhedraOptionsDlg, CDialog)
IMPLEMENT_DYNAMIC(CPolyhedronSheet, CDesignSheet)

namespace {

// The position is the polyhedron's Style value itself, without a code table, so the order is part
// of the data.
const char* const FaceStyleNames[3] = {"Open faces", "Front open", "Closed faces"};
// Likewise the HatchWhat value, 0 to 3.
const char* const HatchStyleNames[4] = {"No hatching", "Front faces only", "Back faces only", "All faces"};
const char* const HatchPenNames[3] = {"Solid", "Dash", "Dot"};
// The hatching style's own list is not among these, so hatching can still be switched on while the
// rest is disabled.
constexpr UINT HatchFields[8] = {IDC_HATCH_DISTANCE, IDC_HATCH_X,     IDC_HATCH_Y,   IDC_HATCH_Z,
                                 IDC_HATCH_LENGTH,   IDC_HATCH_COLOR, IDC_HATCH_PEN, IDC_HATCH_THICKNESS};

}  // namespace

BOOL CPolyhedronDesignDlg::OnInitDialog()
{
    // Lists and colour boxes are filled before the base class's OnInitDialog, so that the values
    // have entries to select.
    FillList(this, IDC_DESIGN_STYLE, FaceStyleNames);
    FillList(this, IDC_DESIGN_BRUSH, BrushNames);
    FillList(this, IDC_DESIGN_PEN, PenNames);
    PrepareColourBox(m_colours[0], this, IDC_DESIGN_INTERIOR);
    PrepareColourBox(m_colours[1], this, IDC_DESIGN_EDGE);
    CDesignPage::OnInitDialog();
    EnableFields();
    m_filled = true;
    return TRUE;
}

void CPolyhedronDesignDlg::DoDataExchange(CDataExchange* pDX)
{
    CDesignPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_POLYHEDRON_USE_ATOM_COLOR, m_useAtomColour);
    DDX_CBIndex(pDX, IDC_DESIGN_STYLE, m_style);
    DDX_CBIndex(pDX, IDC_DESIGN_BRUSH, m_brush);
    DDX_CBIndex(pDX, IDC_DESIGN_PEN, m_pen);
    DDX_OptionalFloat(pDX, IDC_POLYHEDRON_OPENING_ANGLE, m_frontAngle, 0, 90);
    DDX_OptionalFloat(pDX, IDC_DESIGN_EDGE_THICKNESS, m_edgeThickness, 0, 5);
    ExchangeColour(pDX, m_colours[0], m_interior);
    ExchangeColour(pDX, m_colours[1], m_edge);
}

// Takes the one control that changed, without validating the whole page. Controls not named here,
// such as brush and pen, are left to DoDataExchange.
void CPolyhedronDesignDlg::TakeValue(UINT id)
{
    switch (id) {
    case IDC_POLYHEDRON_USE_ATOM_COLOR:
        m_useAtomColour = IsDlgButtonChecked(int(id));
        break;
    case IDC_DESIGN_STYLE:
        m_style = ListSelection(this, id);
        break;
    case IDC_DESIGN_INTERIOR:
        m_interior = LONG(m_colours[0].GetSelectedColor());
        break;
    case IDC_DESIGN_EDGE:
        m_edge = LONG(m_colours[1].GetSelectedColor());
        break;
    default:
        break;
    }
    EnableFields();
}

void CPolyhedronDesignDlg::EnableFields()
{
    if (CWnd* interior = GetDlgItem(IDC_DESIGN_INTERIOR))
        interior->EnableWindow(!m_useAtomColour);
    // The opening angle belongs to style 1, front open. It also stays available for -1, a mixed
    // style, because some of the polyhedra may be of that style.
    if (CWnd* angle = GetDlgItem(IDC_POLYHEDRON_OPENING_ANGLE))
        angle->EnableWindow(m_style != 0 && m_style != 2);
}

void CPolyhedronDesignDlg::OnOK()
{
    CDesignPage::OnOK();
    for (const CColorComboBox& box : m_colours)
        box.RememberCustomColors();
}

BOOL CPolyhedronHatchingDlg::OnInitDialog()
{
    FillList(this, IDC_DESIGN_STYLE, HatchStyleNames);
    FillList(this, IDC_HATCH_PEN, HatchPenNames);
    PrepareColourBox(m_colourBox, this, IDC_HATCH_COLOR);
    CDesignPage::OnInitDialog();
    // A mixed style, -1, counts as hatched here, so the fields can be edited for those polyhedra
    // that have hatching.
    EnableFields(m_style != 0);
    m_filled = true;
    return TRUE;
}

void CPolyhedronHatchingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDesignPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DESIGN_STYLE, m_style);
    DDX_CBIndex(pDX, IDC_HATCH_PEN, m_pen);
    DDX_OptionalFloat(pDX, IDC_HATCH_DISTANCE, m_distance, 0, 5);
    const UINT vector[3] = {IDC_HATCH_X, IDC_HATCH_Y, IDC_HATCH_Z};
    for (int i = 0; i < 3; ++i)
        DDX_OptionalFloat(pDX, int(vector[i]), m_vector[i], 1, 0);
    DDX_OptionalFloat(pDX, IDC_HATCH_LENGTH, m_length, 0, 1);
    DDX_OptionalFloat(pDX, IDC_HATCH_THICKNESS, m_thickness, 0, 5);
    ExchangeColour(pDX, m_colourBox, m_colour);
}

void CPolyhedronHatchingDlg::TakeValue(UINT id)
{
    if (id == IDC_DESIGN_STYLE) {
        m_style = ListSelection(this, id);
        EnableFields(m_style > 0);
    } else if (id == IDC_HATCH_COLOR) {
        m_colour = LONG(m_colourBox.GetSelectedColor());
    }
}

void CPolyhedronHatchingDlg::EnableFields(BOOL enable)
{
    for (const UINT id : HatchFields)
        if (CWnd* field = GetDlgItem(int(id)))
            field->EnableWindow(enable);
}

void CPolyhedronHatchingDlg::OnOK()
{
    CDesignPage::OnOK();
    m_colourBox.RememberCustomColors();
}

void CPolyhedraOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OPTIONS_DARKEN, m_darken);
    DDX_Check(pDX, IDC_OPTIONS_BONDS, m_showBonds);
    DDX_Text(pDX, IDC_OPTIONS_LIGAND_FACTOR, m_ligandFactor);
    // Unlike the optional fields of the pages, this one must hold a number, from 0 to 9.99.
    DDV_MinMaxFloat(pDX, m_ligandFactor, 0.0f, 9.99f);
}

CPolyhedronSheet::CPolyhedronSheet(UINT caption) : CDesignSheet(caption)
{
    AddPage(&m_designPage);
    AddPage(&m_materialPage);
    AddPage(&m_hatchingPage);
    // New polyhedra have nothing to apply to yet, so the sheet gets no Apply button. The flag has
    // to be set before the sheet's window is created.
    if (caption == IDS_NEW_POLYHEDRA_DESIGN)
        m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

void CPolyhedronSheet::SetPolyhedron(const CPolyhedron& p)
{
    // Style is signed, so both ends are tested; a mixed 255 lies outside 0 to 2 and becomes -1, no
    // selection.
    m_designPage.m_style = p.Style >= 0 && p.Style <= 2 ? p.Style : -1;
    m_designPage.m_frontAngle = p.FrontAngle;
    m_designPage.m_interior = p.FillColor;
    m_designPage.m_edge = p.EdgeColor;
    m_designPage.m_brush = PositionOfCode(BrushCodes, p.Fill);
    m_designPage.m_pen = PositionOfCode(PenCodes, p.Edge);
    m_designPage.m_edgeThickness = p.EdgeThick;
    // Despite its name, the Transparency field is passed as opacity: 0.25 in the polyhedron shows
    // as 0.75 on the page.
    SetMaterialValues(m_materialPage, p.SpecularReflectivity, p.EmissiveReflectivity, p.Shininess, p.Transparency);
    // The mixed value 255 is above 3 and leaves the list unselected.
    m_hatchingPage.m_style = p.HatchWhat <= 3 ? p.HatchWhat : -1;
    m_hatchingPage.m_distance = p.HatchDist;
    std::copy_n(p.HatchVector, 3, m_hatchingPage.m_vector);
    m_hatchingPage.m_length = p.HatchLambda;
    m_hatchingPage.m_pen = PositionOfCode(HatchPenCodes, p.HatchPen);
    m_hatchingPage.m_colour = p.HatchColor;
    m_hatchingPage.m_thickness = p.HatchThick;
}

void CPolyhedronSheet::GetPolyhedron(CPolyhedron& p) const
{
    // An unselected style goes back as the mixed byte widened to SHORT, 255 and not -1.
    p.Style = m_designPage.m_style < 0 ? SHORT(MixedByte) : SHORT(m_designPage.m_style);
    p.FrontAngle = m_designPage.m_frontAngle;
    p.FillColor = m_designPage.m_interior;
    p.EdgeColor = m_designPage.m_edge;
    p.Fill = CodeOfPosition(BrushCodes, m_designPage.m_brush);
    p.Edge = CodeOfPosition(PenCodes, m_designPage.m_pen);
    p.EdgeThick = m_designPage.m_edgeThickness;
    GetMaterialValues(m_materialPage, p.SpecularReflectivity, p.EmissiveReflectivity, p.Shininess, p.Transparency);
    // The cast turns an unselected -1 into 255, which SetPolyhedron maps back to -1; 0 to 3 stay
    // as they are.
    p.HatchWhat = BYTE(m_hatchingPage.m_style);
    p.HatchDist = m_hatchingPage.m_distance;
    std::copy_n(m_hatchingPage.m_vector, 3, p.HatchVector);
    p.HatchLambda = m_hatchingPage.m_length;
    p.HatchPen = CodeOfPosition(HatchPenCodes, m_hatchingPage.m_pen);
    p.HatchColor = m_hatchingPage.m_colour;
    p.HatchThick = m_hatchingPage.m_thickness;
}

BOOL CPolyhedronSheet::OnInitDialog()
{
    CDesignSheet::OnInitDialog();
    // The controls below stand in the area beside the preview; without a preview they are not
    // created, and m_update and m_saveAsDefault keep the values the opener gave them.
    if (!m_showPreview)
        return TRUE;
    const int x = m_extraOrigin.x;
    const int y = m_extraOrigin.y;
    CFont* font = GetFont();
    const DWORD box = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    m_updateBox.Create("Update polyhedra", box, CRect(x, y + 122, x + 92, y + 150), this, IDC_POLYHEDRON_UPDATE);
    m_updateBox.SetCheck(m_update ? BST_CHECKED : BST_UNCHECKED);
    m_updateBox.EnableWindow(!m_updateDisabled);
    // The box is created but kept hidden, so m_update stays as the opener set it unless a click
    // reaches OnCommand.
    m_updateBox.ShowWindow(SW_HIDE);
    m_saveBox.Create("Sa&ve as default", box, CRect(x, y + 162, x + 92, y + 190), this, IDC_POLYHEDRON_SAVE_DEFAULT);
    // A forced save shows as a checked, disabled box; m_saveAsDefault itself is not changed by it.
    m_saveBox.SetCheck(m_saveForced || m_saveAsDefault ? BST_CHECKED : BST_UNCHECKED);
    m_saveBox.EnableWindow(!m_saveForced);
    // The Options button takes the height and size of the OK button so that both stand in one row;
    // this rectangle serves if there is no OK button.
    CRect ok(x, y, x + 92, y + 23);
    if (CWnd* okButton = GetDlgItem(IDOK)) {
        CRect window;
        okButton->GetWindowRect(&window);
        CPoint top(window.left, window.top);
        // Only the corner needs converting to client coordinates, as width and height are the same
        // in both: an OK button 75 by 23 gives an Options button 75 by 23.
        ScreenToClient(&top);
        ok = CRect(x, top.y, x + window.Width(), top.y + window.Height());
    }
    m_optionsButton.Create("&Options...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, ok, this, IDC_POLYHEDRON_OPTIONS);
    // Windows created at run time do not take over the dialog's font, so it is set on each of
    // them.
    for (CWnd* control : {static_cast<CWnd*>(&m_updateBox), static_cast<CWnd*>(&m_saveBox),
                          static_cast<CWnd*>(&m_optionsButton), static_cast<CWnd*>(&m_renderedBox)})
        control->SetFont(font);
    return TRUE;
}

BOOL CPolyhedronSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_POLYHEDRON_SAVE_DEFAULT:
            // The state is copied on each click, so it can be read after the sheet's windows are
            // gone.
            m_saveAsDefault = m_saveBox.GetCheck() == BST_CHECKED;
            return TRUE;
        case IDC_POLYHEDRON_UPDATE:
            m_update = m_updateBox.GetCheck() == BST_CHECKED;
            return TRUE;
        case IDC_POLYHEDRON_OPTIONS:
            OnOptions();
            return TRUE;
        default:
            break;
        }
    }
    return CDesignSheet::OnCommand(wParam, lParam);
}

void CPolyhedronSheet::OnOptions()
{
    CPolyhedraOptionsDlg dialog;
    // Without a structure the dialog opens with its own initial values.
    if (m_structure) {
        dialog.m_darken = m_structure->displayData.backFaceDarkening;
        dialog.m_showBonds = m_structure->displayData.polyhedronBondsShown;
        dialog.m_ligandFactor = m_structure->displayData.ligandFactor;
    }
    if (dialog.DoModal() != IDOK)
        return;
    PolyhedraOptionsRequest request;
    request.showBonds = dialog.m_showBonds;
    request.darkenBackFaces = dialog.m_darken;
    request.ligandFactor = dialog.m_ligandFactor;
    // Sent, not posted: the request lives on this stack frame, and SendMessage returns only after
    // the main window has handled it. The change is therefore made at once, and cancelling the
    // sheet later does not take it back here.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_POLYHEDRAOPTIONS, 0, reinterpret_cast<LPARAM>(&request));
}
