/*
 * Moves a coordinate-system overlay's values between the overlay and the dialog. The type word is
 * split on the way in, its low seven bits becoming the list position of the labels and the next
 * bit the arrowheads, and is joined again on the way out.
 */
#include "coordsystemdlg.h"

#include "model/base/conf.h"
#include "picture/coordsystem.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

namespace {

constexpr WORD LabelBits = 127;
constexpr WORD ArrowheadBit = 128;

}  // namespace

IMPLEMENT_DYNAMIC(CCoordSystemDlg, COverlayDlg)

CCoordSystemDlg::CCoordSystemDlg(CWnd* pParentWnd)
    : COverlayDlg(IDD_COORD_SYSTEM, 10.0f, IDC_COORD_THICKNESS, 5.0f, pParentWnd)
{
}

void CCoordSystemDlg::SetCoordSystem(const CCoordSystem& coordSystem, BOOL show)
{
    SetOverlay(coordSystem, show);
    // A type of 129 gives labels 1 and arrowheads 1, which GetCoordSystem joins to 129 again.
    m_labels = coordSystem.type & LabelBits;
    m_arrowheads = (coordSystem.type & ArrowheadBit) ? 1 : 0;
    m_axesLength = coordSystem.size[0];
}

void CCoordSystemDlg::GetCoordSystem(CCoordSystem& coordSystem, BOOL& show) const
{
    coordSystem.type = WORD(m_labels | (m_arrowheads ? ArrowheadBit : 0));
    coordSystem.size[0] = m_axesLength;
    TakeOverlay(coordSystem, show, theConf.CoordSystem);
}

BOOL CCoordSystemDlg::OnInitDialog()
{
    // The lines go in before the base class starts the dialog, as a position cannot be selected
    // before its line exists.
    if (auto* labels = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COORD_LABELS)))
        for (const char* text : {"a,b,c", "x,y,z"})
            labels->AddString(text);
    return COverlayDlg::OnInitDialog();
}

void CCoordSystemDlg::DoDataExchange(CDataExchange* pDX)
{
    COverlayDlg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_COORD_LABELS, m_labels);
    DDX_Check(pDX, IDC_COORD_ARROWHEADS, m_arrowheads);
    DDX_Text(pDX, IDC_COORD_AXES_LENGTH, m_axesLength);
    DDV_MinMaxFloat(pDX, m_axesLength, 0.0f, 50.0f);
}

void CCoordSystemDlg::EnableFields()
{
    for (CWnd* control : Children()) {
        const int id = control->GetDlgCtrlID();
        // The show box and the buttons stay available, or a hidden overlay could not be shown
        // again from here.
        if (id != int(IDC_OVERLAY_SHOW) && id != IDOK && id != IDCANCEL && id != int(IDC_OVERLAY_APPLY))
            control->EnableWindow(m_show);
    }
}
