/*
 * Moves settings between plain page members and controls for a set of tab pages that share one
 * base class. The base fills the controls and then raises m_filled; from then on a control
 * notification runs its handler, refreshes which controls are enabled and, if IsChange accepts its
 * code, marks the page changed. Derived pages add the data exchange with its ranges and the rules
 * for enabling. Typed values reach the members only through UpdateData, while colours come from
 * dialogs.
 */
#include "displaypages.h"

#include "colordiffdialogs.h"
#include "designfields.h"

#include "model/base/programmessages.h"

#include "platform/ui/button.h"
#include "platform/ui/colordialog.h"
#include "platform/ui/ddx.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/thread.h"

#include <algorithm>
#include <cstdio>
#include <utility>

IMPLEMENT_DYNAMIC(CDisplayPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CDisplayStructureDialog, CDisplayPage)
IMPLEMENT_DYNAMIC(CRenderDlg, CDisplayPage)
IMPLEMENT_DYNAMIC(CLightingDlg, CDisplayPage)
IMPLEMENT_DYNAMIC(CEllipsoidsDlg, CDisplayPage)
IMPLEMENT_DYNAMIC(CColorDiffDlgPlrn, CDisplayPage)

BEGIN_MESSAGE_MAP(CDisplayStructureDialog, CDisplayPage)
ON_BN_CLICKED(IDC_DISPLAY_BACKGROUND, &CDisplayStructureDialog::OnBackgroundColor)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLightingDlg, CDisplayPage)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CColorDiffDlgPlrn, CDisplayPage)
ON_COMMAND_RANGE(IDC_COLOR_DIFF_OXIDATION, IDC_COLOR_DIFF_WYCKOFF, &CColorDiffDlgPlrn::OnEditColours)
END_MESSAGE_MAP()

namespace {

bool IsChecked(const CWnd* page, UINT id)
{
    const auto* box = dynamic_cast<const CButton*>(page->GetDlgItem(int(id)));
    return box && box->GetCheck() == BST_CHECKED;
}

}  // namespace

// The base call copies the members into the controls, and edits report that with EN_CHANGE just as
// they report typing. m_filled is raised only afterwards, so filling does not mark the page
// changed.
BOOL CDisplayPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    EnableControls();
    m_filled = true;
    return TRUE;
}

BOOL CDisplayPage::OnSetActive()
{
    // Activation can rewrite the controls, so notifications are ignored meanwhile. The old value
    // is put back rather than true, so a page activated before its first fill has finished stays
    // unfilled.
    const bool filled = std::exchange(m_filled, false);
    const BOOL shown = CPropertyPage::OnSetActive();
    m_filled = filled;
    EnableControls();
    return shown;
}

BOOL CDisplayPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class goes first so that a mapped handler, such as a colour button's, has finished
    // before the states are refreshed.
    const BOOL handled = CPropertyPage::OnCommand(wParam, lParam);
    // lParam is the control's window handle for control notifications and zero for menu and
    // accelerator commands, which are passed over.
    if (m_filled && lParam) {
        EnableControls();
        if (IsChange(HIWORD(wParam)))
            SetModified();
    }
    return handled;
}

void CDisplayPage::Enable(UINT id, BOOL enable)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->EnableWindow(enable);
}

BOOL CDisplayStructureDialog::OnApply()
{
    // After a refused entry nothing is sent. SendMessage returns only when the main window has
    // handled the message, so Cancel is relabelled after the settings were taken.
    if (UpdateData(TRUE)) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_APPLYDISPLAYSETTINGS, 0, 0);
        if (CWnd* sheet = GetParent())
            if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL))
                cancel->SetWindowText("Close");
    }
    OnOK();
    return TRUE;
}

void CDisplayStructureDialog::DoDataExchange(CDataExchange* pDX)
{
    CDisplayPage::DoDataExchange(pDX);
    // Each range check directly follows its transfer, because a refusal puts the focus on the
    // control exchanged last. It also ends the exchange: an enlargement of 20 exceeds 10, so
    // UpdateData fails with the camera distance already read and the stereo values still old.
    DDX_Radio(pDX, IDC_DISPLAY_MODEL, m_model);
    DDX_Radio(pDX, IDC_DISPLAY_PROJECTION, m_projection);
    // A camera at or behind the picture plane makes the perspective degenerate.
    DDX_Text(pDX, IDC_DISPLAY_CAMERA, m_cameraDistance);
    DDV_MinMaxFloat(pDX, m_cameraDistance, 0.1f, 100000.0f);
    DDX_Text(pDX, IDC_DISPLAY_ENLARGEMENT, m_enlargement);
    DDV_MinMaxFloat(pDX, m_enlargement, 0.005f, 10.0f);
    DDX_Check(pDX, IDC_DISPLAY_STEREO, m_stereo);
    DDX_Text(pDX, IDC_DISPLAY_STEREO_DISTANCE, m_stereoDistance);
    DDV_MinMaxFloat(pDX, m_stereoDistance, -100.0f, 100.0f);
    DDX_Text(pDX, IDC_DISPLAY_STEREO_ANGLE, m_stereoAngle);
    DDV_MinMaxFloat(pDX, m_stereoAngle, -180.0f, 180.0f);
    DDX_Check(pDX, IDC_DISPLAY_DEPTH_CUEING, m_depthCueing);
    DDX_Text(pDX, IDC_DISPLAY_DEPTH_INTENSITY, m_depthCueingIntensity);
    DDX_Text(pDX, IDC_DISPLAY_SHADING_EDGE, m_shadingEdge);
    DDV_MinMaxFloat(pDX, m_shadingEdge, 0.0f, 100.0f);
    DDX_Text(pDX, IDC_DISPLAY_FRONT_EMPHASIZING, m_frontEmphasizing);
    DDX_Text(pDX, IDC_DISPLAY_BOND_TAPERING, m_bondTapering);
    DDV_MinMaxFloat(pDX, m_bondTapering, -1.0f, 2.0f);
    DDX_Text(pDX, IDC_DISPLAY_RADIUS_FACTOR, m_radiusFactor);
    DDV_MinMaxFloat(pDX, m_radiusFactor, 0.0f, 10.0f);
    DDX_Check(pDX, IDC_DISPLAY_BLACK_ON_WHITE, m_blackOnWhite);
}

void CDisplayStructureDialog::EnableControls()
{
    Enable(IDC_DISPLAY_BACKGROUND, !IsChecked(this, IDC_DISPLAY_BLACK_ON_WHITE));
    // Radio values count from the group's first id, so the button one past it is value 1, central
    // projection.
    Enable(IDC_DISPLAY_CAMERA, IsChecked(this, IDC_DISPLAY_PROJECTION + 1));
    const BOOL stereo = IsChecked(this, IDC_DISPLAY_STEREO);
    Enable(IDC_DISPLAY_STEREO_DISTANCE, stereo);
    Enable(IDC_DISPLAY_STEREO_ANGLE, stereo);
    Enable(IDC_DISPLAY_DEPTH_INTENSITY, IsChecked(this, IDC_DISPLAY_DEPTH_CUEING));
}

void CDisplayStructureDialog::OnBackgroundColor()
{
    CColorDialog dialog(m_background, 0, this);
    if (dialog.DoModal() == IDOK)
        m_background = dialog.GetColor();
}

BOOL CRenderDlg::OnInitDialog()
{
    // Buddies and ranges are set while m_filled is still false, so nothing this does to the edits
    // counts as a user's change. The range must match the limits in DoDataExchange.
    const std::pair<UINT, UINT> spins[2] = {{IDC_RENDER_ATOM_SPIN, IDC_RENDER_ATOM_RESOLUTION},
                                            {IDC_RENDER_BOND_SPIN, IDC_RENDER_BOND_RESOLUTION}};
    for (const auto& [spinId, editId] : spins)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(int(spinId)))) {
            spin->SetBuddy(GetDlgItem(int(editId)));
            spin->SetRange32(4, 128);
        }
    return CDisplayPage::OnInitDialog();
}

void CRenderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDisplayPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RENDER_RENDERED, m_rendered);
    DDX_Radio(pDX, IDC_RENDER_WIRES, m_sticks);
    DDX_Text(pDX, IDC_RENDER_STICK_RADIUS, m_stickRadius);
    DDV_MinMaxFloat(pDX, m_stickRadius, 0.0f, 2.0f);
    DDX_Radio(pDX, IDC_RENDER_SUPERIMPOSE, m_superimpose);
    DDX_Text(pDX, IDC_RENDER_FACTOR, m_superimposeFactor);
    DDV_MinMaxFloat(pDX, m_superimposeFactor, 0.0f, 1.0f);
    DDX_Radio(pDX, IDC_RENDER_ATOM_MODE, m_atomResolutionMode);
    DDX_Text(pDX, IDC_RENDER_ATOM_RESOLUTION, m_atomResolution);
    DDV_MinMaxUInt(pDX, m_atomResolution, 4, 128);
    DDX_Radio(pDX, IDC_RENDER_BOND_MODE, m_bondResolutionMode);
    DDX_Text(pDX, IDC_RENDER_BOND_RESOLUTION, m_bondResolution);
    DDV_MinMaxUInt(pDX, m_bondResolution, 4, 128);
}

void CRenderDlg::EnableControls()
{
    const BOOL rendered = IsChecked(this, IDC_RENDER_RENDERED);
    // Sweeps ids 1061 to 1077, so any control given an id in between follows this switch. The
    // narrower rules below must come second, or the sweep would enable their controls again.
    for (UINT id = IDC_RENDER_WIRES; id <= IDC_RENDER_BOND_SPIN; ++id)
        Enable(id, rendered);
    Enable(IDC_RENDER_STICK_RADIUS, rendered && IsChecked(this, IDC_RENDER_WIRES + 1));
    Enable(IDC_RENDER_FACTOR, rendered && IsChecked(this, IDC_RENDER_SUPERIMPOSE + 1));
    // The third radio, 1068 + 2 = 1070, is the mode in which the resolution can be typed.
    const BOOL atomsFixed = rendered && IsChecked(this, IDC_RENDER_ATOM_MODE + 2);
    Enable(IDC_RENDER_ATOM_RESOLUTION, atomsFixed);
    Enable(IDC_RENDER_ATOM_SPIN, atomsFixed);
    const BOOL bondsFixed = rendered && IsChecked(this, IDC_RENDER_BOND_MODE + 2);
    Enable(IDC_RENDER_BOND_RESOLUTION, bondsFixed);
    Enable(IDC_RENDER_BOND_SPIN, bondsFixed);
}

BOOL CLightingDlg::OnInitDialog()
{
    const BOOL result = CDisplayPage::OnInitDialog();
    // In each colour block three edits are followed by their three sliders, so a slider's id is
    // its edit's plus 3: edit 1168 goes with slider 1171. ColourValue and OnHScroll rely on the
    // same layout.
    for (int i = 0; i < 3; ++i) {
        SetUpFractionSlider(this, int(IDC_LIGHT_AMBIENT) + 3 + i, m_ambient[i]);
        SetUpFractionSlider(this, int(IDC_LIGHT_SPECULAR) + 3 + i, m_specular[i]);
        SetUpFractionSlider(this, int(IDC_LIGHT_DIFFUSE) + 3 + i, m_diffuse[i]);
    }
    return result;
}

float* CLightingDlg::ColourValue(UINT editId, UINT& sliderId)
{
    // Set even when null is returned, so it means something only together with a value. Id 1175
    // gives slider 1178 and m_specular[1].
    sliderId = editId + 3;
    for (int i = 0; i < 3; ++i) {
        if (editId == IDC_LIGHT_AMBIENT + UINT(i))
            return &m_ambient[i];
        if (editId == IDC_LIGHT_SPECULAR + UINT(i))
            return &m_specular[i];
        if (editId == IDC_LIGHT_DIFFUSE + UINT(i))
            return &m_diffuse[i];
    }
    return nullptr;
}

BOOL CLightingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT sliderId = 0;
    float* value = ColourValue(LOWORD(wParam), sliderId);
    if (m_filled && value && HIWORD(wParam) == EN_CHANGE)
        TakeEditIntoSlider(this, LOWORD(wParam), int(sliderId), *value, true);
    return CDisplayPage::OnCommand(wParam, lParam);
}

void CLightingDlg::OnHScroll(UINT, UINT, CScrollBar* control)
{
    if (control)
        ShowSliderInEdit(this, control->GetDlgCtrlID(), control->GetDlgCtrlID() - 3);
}

void CLightingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDisplayPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LIGHT_ENABLED, m_lighting);
    DDX_Text(pDX, IDC_LIGHT_INTENSITY, m_intensity);
    DDV_MinMaxFloat(pDX, m_intensity, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, int(IDC_LIGHT_VECTOR) + i, m_vector[i]);
    for (float* values : {m_ambient, m_specular, m_diffuse})
        for (int i = 0; i < 3; ++i) {
            // The array's address tells which block of ids it belongs to: m_specular with i = 2
            // gives edit 1174 + 2 = 1176.
            const UINT edit = (values == m_ambient    ? IDC_LIGHT_AMBIENT
                               : values == m_specular ? IDC_LIGHT_SPECULAR
                                                      : IDC_LIGHT_DIFFUSE) +
                              UINT(i);
            DDX_Text(pDX, int(edit), values[i]);
            DDV_MinMaxFloat(pDX, values[i], 0.0f, 1.0f);
        }
}

void CLightingDlg::EnableControls()
{
    const BOOL lighting = IsChecked(this, IDC_LIGHT_ENABLED);
    // The switch itself is left out, since once disabled it could not be ticked to bring the
    // others back.
    for (CWnd* control : Children())
        if (control->GetDlgCtrlID() != int(IDC_LIGHT_ENABLED))
            control->EnableWindow(lighting);
}

BOOL CEllipsoidsDlg::OnInitDialog()
{
    // The note is chosen once, as the page is created, so m_anisotropic must be set before then.
    CString note;
    note.LoadString(m_anisotropic ? IDS_ELLIPSOIDS_BALL_AND_STICK : IDS_NO_ANISOTROPIC_PARAMETERS);
    if (CWnd* text = GetDlgItem(IDC_ELLIPSOIDS_NOTE))
        text->SetWindowText(note);
    return CDisplayPage::OnInitDialog();
}

void CEllipsoidsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDisplayPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ELLIPSOIDS_SHOW, m_show);
    DDX_Check(pDX, IDC_ELLIPSOIDS_BASIC, m_basicOnly);
    DDX_Check(pDX, IDC_ELLIPSOIDS_SOLID_BACK, m_solidBack);
    DDX_Check(pDX, IDC_ELLIPSOIDS_BACK_LINES, m_backLines);
    DDX_Radio(pDX, IDC_ELLIPSOIDS_BY_NUMBER, m_byDistance);
    // Count and distance are both checked whichever radio is chosen, so the one not in use must
    // hold a valid number too.
    DDX_Text(pDX, IDC_ELLIPSOIDS_COUNT, m_hatchCount);
    DDV_MinMaxUInt(pDX, m_hatchCount, 0, 32);
    DDX_Text(pDX, IDC_ELLIPSOIDS_DISTANCE, m_hatchDistance);
    DDV_MinMaxFloat(pDX, m_hatchDistance, 0.001f, 4.0f);
    DDX_Text(pDX, IDC_ELLIPSOIDS_PROBABILITY, m_probability);
    DDV_MinMaxFloat(pDX, m_probability, 0.0f, 100.0f);
}

bool CEllipsoidsDlg::IsChange(UINT code) const
{
    return code == BN_CLICKED || code == EN_CHANGE;
}

void CColorDiffDlgPlrn::DoDataExchange(CDataExchange* pDX)
{
    CDisplayPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_COLOR_DIFF_CRITERION, m_criterion);
    DDX_Radio(pDX, IDC_COLOR_DIFF_MIXED, m_mixedSites);
}

bool CColorDiffDlgPlrn::IsChange(UINT code) const
{
    return code == BN_CLICKED;
}

void CColorDiffDlgPlrn::OnEditColours(UINT id)
{
    // The mapped range runs from 1421 to 1427. The cell button, 1426, lies inside it but edits a
    // range besides its colours, so it is split off first; 1425 matches no row below and has no
    // effect.
    if (id == IDC_COLOR_DIFF_CELL) {
        OnEditCellColours();
        return;
    }
    struct Table {
        UINT button;
        int kind;
        UINT caption;
        COLORREF* colours;
        int count;
    };
    // Each count is the length of the page's array and limits the copies both ways. A new list
    // needs a row here, a button id within the mapped range and matching copies in
    // CDisplayStructureSheet.
    const Table tables[] = {{IDC_COLOR_DIFF_OXIDATION, ColorListOxidation, 156, m_oxidation, 13},
                            {IDC_COLOR_DIFF_OCCUPATION, ColorListOccupation, 157, m_occupation, 11},
                            {IDC_COLOR_DIFF_OPERATORS, ColorListOperators, 158, m_symmetry, 48},
                            {IDC_COLOR_DIFF_CENTRINGS, ColorListCentrings, 159, m_bravais, 4},
                            {IDC_COLOR_DIFF_WYCKOFF, ColorListWyckoff, 690, m_wyckoff, 27}};
    const auto table =
        std::find_if(std::begin(tables), std::end(tables), [id](const Table& t) { return t.button == id; });
    if (table == std::end(tables))
        return;
    CColorDiffColorsDlg dialog;
    dialog.m_kind = table->kind;
    dialog.m_caption.LoadString(table->caption);
    dialog.m_structure = m_structure;
    // The dialog edits a copy, so leaving it without OK keeps the page's colours.
    std::copy_n(table->colours, table->count, dialog.m_colours);
    if (dialog.DoModal() == IDOK)
        std::copy_n(dialog.m_colours, table->count, table->colours);
}

void CColorDiffDlgPlrn::OnEditCellColours()
{
    CColorDiffCellDlg dialog;
    std::copy_n(m_cell, 2, dialog.m_colours);
    std::copy_n(m_cellRange, 6, dialog.m_range);
    if (dialog.DoModal() != IDOK)
        return;
    std::copy_n(dialog.m_colours, 2, m_cell);
    std::copy_n(dialog.m_range, 6, m_cellRange);
}
