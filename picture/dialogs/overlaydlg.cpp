/*
 * Holds an overlay's shared settings in members, exchanges them with the controls and keeps track
 * of whether Apply has anything new to take. Derived dialogs call SetOverlay before opening and
 * TakeOverlay afterwards, and decide in EnableFields which controls are available. A user's change
 * enables Apply and clears m_applied; OnApply validates, calls the opener's m_apply, sets
 * m_applied and disables the button again.
 */
#include "overlaydlg.h"

#include "designfields.h"

#include "model/base/conf.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/static.h"

#include <algorithm>
#include <cstring>

namespace {

// The position in this list is the alignment code stored in the overlay, so the order must not
// change.
const char* const Alignments[] = {"center of picture", "top left", "top right", "bottom left", "bottom right"};

// The style bits mean something else for other kinds of control, hence the test for a button as
// well. Push buttons such as Apply are left out, because clicking them changes no value. The
// control must not be null.
bool IsCheckOrRadio(const CWnd* control)
{
    const DWORD type = control->GetStyle() & BS_TYPEMASK;
    return dynamic_cast<const CButton*>(control) &&
           (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

}  // namespace

IMPLEMENT_DYNAMIC(COverlayDlg, CDialog)

BEGIN_MESSAGE_MAP(COverlayDlg, CDialog)
ON_BN_CLICKED(IDC_OVERLAY_APPLY, &COverlayDlg::OnApply)
ON_BN_CLICKED(IDC_OVERLAY_FONT, &COverlayDlg::OnFont)
ON_BN_CLICKED(IDC_OVERLAY_SHOW, &COverlayDlg::OnShow)
END_MESSAGE_MAP()

COverlayDlg::COverlayDlg(UINT templateId, float maxFontSize, UINT thicknessId, float maxThickness, CWnd* pParentWnd)
    : CDialog(templateId, pParentWnd), m_maxFontSize(maxFontSize), m_thicknessId(thicknessId),
      m_maxThickness(maxThickness)
{
}

void COverlayDlg::SetOverlay(const OverlaySettings& overlay, BOOL show)
{
    m_show = show ? 1 : 0;
    std::copy(std::begin(overlay.position), std::end(overlay.position), m_position);
    m_alignment = overlay.alignment;
    m_fontSize = overlay.size[1];
    m_thickness = overlay.thickness;
    m_colour = overlay.colour;
    // The length is bounded by the field, so a face name that fills it without a terminator is
    // still read correctly.
    m_fontName = CString(overlay.fontFace, int(strnlen(overlay.fontFace, sizeof overlay.fontFace)));
    m_fontAttributes = overlay.fontAttributes;
}

void COverlayDlg::TakeOverlay(OverlaySettings& overlay, BOOL& show, CoordSystemSettings& defaults) const
{
    show = m_show ? TRUE : FALSE;
    std::copy(std::begin(m_position), std::end(m_position), overlay.position);
    overlay.alignment = WORD(m_alignment);
    overlay.size[1] = m_fontSize;
    overlay.thickness = m_thickness;
    overlay.colour = m_colour;
    // The face keeps its terminator in the field.
    std::memset(overlay.fontFace, 0, sizeof overlay.fontFace);
    // A longer name is cut; the last byte keeps the zero from the memset.
    std::strncpy(overlay.fontFace, m_fontName.GetString(), sizeof overlay.fontFace - 1);
    overlay.fontAttributes = m_fontAttributes;
    overlay.StoreDefaults(defaults, show);
}

BOOL COverlayDlg::OnInitDialog()
{
    if (auto* alignment = dynamic_cast<CComboBox*>(GetDlgItem(IDC_OVERLAY_ALIGNMENT)))
        for (const char* text : Alignments)
            alignment->AddString(text);
    // The colour box must be attached and filled before CDialog::OnInitDialog, whose data exchange
    // selects the colour in it.
    m_colorBox.SubclassDlgItem(IDC_OVERLAY_COLOR, this);
    m_colorBox.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
    CDialog::OnInitDialog();
    EnableFields();
    EnableApply(FALSE);
    // Set last, so that notifications sent while the controls are being filled do not count as the
    // user's changes in OnCommand.
    m_filled = true;
    return TRUE;
}

void COverlayDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_OVERLAY_SHOW, m_show);
    DDX_Text(pDX, IDC_OVERLAY_X, m_position[0]);
    DDV_MinMaxFloat(pDX, m_position[0], -99.0f, 99.0f);
    DDX_Text(pDX, IDC_OVERLAY_Y, m_position[1]);
    DDV_MinMaxFloat(pDX, m_position[1], -99.0f, 99.0f);
    DDX_CBIndex(pDX, IDC_OVERLAY_ALIGNMENT, m_alignment);
    DDX_Text(pDX, IDC_OVERLAY_FONT_SIZE, m_fontSize);
    DDV_MinMaxFloat(pDX, m_fontSize, 0.0f, m_maxFontSize);
    DDX_Text(pDX, int(m_thicknessId), m_thickness);
    DDV_MinMaxFloat(pDX, m_thickness, 0.0f, m_maxThickness);
    if (pDX->m_bSaveAndValidate)
        m_colour = m_colorBox.GetSelectedColor();
    else
        m_colorBox.SelectColor(m_colour);
}

void COverlayDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Custom colours are remembered only once the input has passed validation.
    m_colorBox.RememberCustomColors();
    EndDialog(IDOK);
}

BOOL COverlayDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    const auto* control = reinterpret_cast<const CWnd*>(lParam);
    // Here lParam carries the control's CWnd pointer; it is null for commands that come from no
    // control, and those are passed on without touching Apply.
    if (m_filled && control &&
        (code == EN_CHANGE || code == CBN_SELCHANGE || (code == BN_CLICKED && IsCheckOrRadio(control))))
        EnableApply(TRUE);
    return CDialog::OnCommand(wParam, lParam);
}

void COverlayDlg::EnableWithLabel(UINT id, BOOL enable)
{
    CWnd* control = GetDlgItem(int(id));
    if (!control)
        return;
    control->EnableWindow(enable);
    const std::vector<CWnd*>& controls = Children();
    const auto at = std::find(controls.begin(), controls.end(), control);
    // The label is taken to be the child directly before the control, so the template's order
    // matters. A first child has no predecessor, and one that is not a static is left alone.
    if (at != controls.begin() && at != controls.end() && dynamic_cast<CStatic*>(*(at - 1)))
        (*(at - 1))->EnableWindow(enable);
}

void COverlayDlg::EnableApply(BOOL enable)
{
    // Apply available again: what it took is no longer what the dialog shows.
    if (enable)
        m_applied = 0;
    if (CWnd* apply = GetDlgItem(IDC_OVERLAY_APPLY))
        apply->EnableWindow(enable);
}

void COverlayDlg::OnApply()
{
    // Input that fails validation leaves the picture, m_applied and the button as they were.
    if (!UpdateData(TRUE))
        return;
    if (m_apply)
        m_apply();
    // Disabling Apply does not clear this flag; only enabling it does.
    m_applied = 1;
    EnableApply(FALSE);
}

void COverlayDlg::OnFont()
{
    BOOL bold = (m_fontAttributes & OverlayBold) != 0;
    BOOL italic = (m_fontAttributes & OverlayItalic) != 0;
    if (!ChooseScaledFont(this, m_fontName, bold, italic, IDS_POINT_SIZE_IGNORED))
        return;
    // Rebuilt from the two flags, so other attribute bits are dropped. If the font choice is not
    // confirmed, this line is not reached and Apply stays as it was.
    m_fontAttributes = (bold ? OverlayBold : 0) | (italic ? OverlayItalic : 0);
    EnableApply(TRUE);
}

void COverlayDlg::OnShow()
{
    // Read from the button itself, so that switching the overlay on or off does not validate the
    // other fields.
    m_show = IsDlgButtonChecked(IDC_OVERLAY_SHOW) == BST_CHECKED;
    EnableFields();
}
