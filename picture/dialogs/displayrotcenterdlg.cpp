/*
 * Lets the user choose a rotation centre and hands it back in Cartesian coordinates. Fill must run
 * first: it loads the switches, a copy of the cell and the present centre, after which the dialog
 * can convert coordinates without the structure. OnOK stores only the switches and the coordinate
 * system in the settings; the caller gets the centre itself from GetNewCentre.
 */
#include "displayrotcenterdlg.h"

#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

#include <algorithm>

namespace {

// The order must match the enum in the header, because the list index is used directly as
// m_choice.
const char* const NewPositions[] = {"as stated above", "center of selected atoms", "center of gravity"};

}  // namespace

IMPLEMENT_DYNAMIC(CDisplayRotCenterDlg, CDialog)

BEGIN_MESSAGE_MAP(CDisplayRotCenterDlg, CDialog)
ON_BN_CLICKED(IDC_ROTCENTER_CRYSTAL, &CDisplayRotCenterDlg::OnCoordinateSystem)
ON_BN_CLICKED(IDC_ROTCENTER_REFERENCE, &CDisplayRotCenterDlg::OnCoordinateSystem)
ON_CBN_SELCHANGE(IDC_ROTCENTER_NEW_POSITION, &CDisplayRotCenterDlg::OnNewPosition)
END_MESSAGE_MAP()

CDisplayRotCenterDlg::CDisplayRotCenterDlg(CWnd* pParentWnd) : CDialog(IDD_DISPLAY_ROT_CENTER, pParentWnd) {}

void CDisplayRotCenterDlg::Fill(const CStructure& structure)
{
    m_autoCenter = theConf.Build.AutoCenter;
    m_withCell = theConf.Build.RotCenterWithCell;
    m_coordType = theConf.Build.RotCenterCoordType;
    m_cell = structure.cell;
    std::copy_n(structure.displayData.rotationCentre, 3, m_position);
    if (m_coordType == 0)
        m_cell.VezavodCoordinates(m_position, m_position, 0);
    // Only the returned count matters here, so the computed centre is dropped.
    float unused[3];
    m_choice = structure.GetCenterOfSelectedAtoms(unused, FALSE, nullptr) > 0 ? SelectedAtoms : AsStated;
}

void CDisplayRotCenterDlg::GetNewCentre(const CStructure& structure, float* centre) const
{
    if (m_choice == AsStated) {
        std::copy_n(m_position, 3, centre);
        if (m_coordType == 0)
            m_cell.VezavodCoordinates(centre, centre, 1);
        return;
    }
    // With no atom selected this falls through to the centre of gravity, as does a choice of -1.
    if (m_choice == SelectedAtoms && structure.GetCenterOfSelectedAtoms(centre, FALSE, nullptr) > 0)
        return;
    structure.GetCenterOfGravity(centre, m_withCell);
}

BOOL CDisplayRotCenterDlg::OnInitDialog()
{
    // The texts must be in the list before the base call, whose data exchange selects entry
    // m_choice.
    if (auto* positions = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ROTCENTER_NEW_POSITION)))
        for (const char* text : NewPositions)
            positions->AddString(text);
    CDialog::OnInitDialog();
    EnablePosition();
    return TRUE;
}

void CDisplayRotCenterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ROTCENTER_AUTOMATIC, m_autoCenter);
    DDX_Check(pDX, IDC_ROTCENTER_WITH_CELL, m_withCell);
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, int(IDC_ROTCENTER_X) + i, m_position[i]);
    // After the position: a refused number leaves the coordinate system as it was.
    DDX_Radio(pDX, IDC_ROTCENTER_CRYSTAL, m_coordType);
    DDX_CBIndex(pDX, IDC_ROTCENTER_NEW_POSITION, m_choice);
}

void CDisplayRotCenterDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    theConf.Build.AutoCenter = m_autoCenter;
    theConf.Build.RotCenterWithCell = m_withCell;
    theConf.Build.RotCenterCoordType = m_coordType;
    EndDialog(IDOK);
}

void CDisplayRotCenterDlg::OnCoordinateSystem()
{
    // The clicked button is already checked, but m_coordType still names the system the numbers
    // are in. If a number is refused, the old button is checked again so that label and numbers
    // agree. Going from crystal to reference, shown is 0 and m_coordType becomes 1, which converts
    // to Cartesian.
    const int shown = m_coordType;
    if (!UpdateData(TRUE)) {
        CheckRadioButton(IDC_ROTCENTER_CRYSTAL, IDC_ROTCENTER_REFERENCE, IDC_ROTCENTER_CRYSTAL + shown);
        return;
    }
    if (m_coordType == shown || shown < 0)
        return;
    // To Cartesian for the reference system, back to fractional for the crystal's.
    m_cell.VezavodCoordinates(m_position, m_position, m_coordType);
    UpdateData(FALSE);
}

void CDisplayRotCenterDlg::OnNewPosition()
{
    // Read directly rather than through UpdateData, so a half-typed coordinate raises no complaint
    // when the choice changes.
    m_choice = static_cast<CComboBox*>(GetDlgItem(IDC_ROTCENTER_NEW_POSITION))->GetCurSel();
    EnablePosition();
}

void CDisplayRotCenterDlg::EnablePosition()
{
    const BOOL typed = m_choice == AsStated;
    for (UINT id = IDC_ROTCENTER_X; id <= IDC_ROTCENTER_Z; ++id)
        GetDlgItem(id)->EnableWindow(typed);
    GetDlgItem(IDC_ROTCENTER_CRYSTAL)->EnableWindow(typed);
    GetDlgItem(IDC_ROTCENTER_REFERENCE)->EnableWindow(typed);
}
