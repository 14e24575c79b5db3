/*
 * Edits a copy of the grid settings: SetGrid loads it before the dialog opens, DoDataExchange
 * moves it to the controls and back, and GetGrid writes it to the options, whose other fields it
 * leaves alone.
 */
#include "griddialog.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CGridDialog, CDialog)

CGridDialog::CGridDialog(CWnd* pParentWnd) : CDialog(IDD_GRID, pParentWnd) {}

void CGridDialog::SetGrid(const PictureOptions& options)
{
    m_show = options.gridShown;
    m_unit = options.gridUnit;
    m_stepAngstrom = options.gridStepAngstrom;
    m_stepCm = options.gridStepCm;
    m_origin = options.gridOrigin;
}

void CGridDialog::GetGrid(PictureOptions& options) const
{
    options.gridShown = m_show;
    options.gridUnit = m_unit;
    options.gridStepAngstrom = m_stepAngstrom;
    options.gridStepCm = m_stepCm;
    options.gridOrigin = m_origin;
}

void CGridDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GRID_SHOW, m_show);
    DDX_Radio(pDX, IDC_GRID_ANGSTROEM, m_unit);
    DDX_Text(pDX, IDC_GRID_STEP_ANGSTROEM, m_stepAngstrom);
    // Both steps are checked whichever unit is chosen, so a centimetre step of 0.1 is refused even
    // with Angstrom selected.
    DDV_MinMaxFloat(pDX, m_stepAngstrom, 0.1f, 50.0f);
    DDX_Text(pDX, IDC_GRID_STEP_CM, m_stepCm);
    DDV_MinMaxFloat(pDX, m_stepCm, 0.2f, 50.0f);
    DDX_Radio(pDX, IDC_GRID_LEFT_BOTTOM, m_origin);
}
