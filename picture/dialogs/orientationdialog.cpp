/*
 * Turns a picture's rotation and shift into five editable numbers and back. SetOrientation loads
 * them, and ApplyOrientation replaces the structure's orientation with them instead of adding to
 * it.
 */
#include "orientationdialog.h"

#include "model/base/matrix.h"
#include "model/structure.h"

#include "platform/ui/ddx.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COrientationDialog, CDialog)

BEGIN_MESSAGE_MAP(COrientationDialog, CDialog)
ON_BN_CLICKED(IDC_ORIENTATION_RESET, &COrientationDialog::OnReset)
END_MESSAGE_MAP()

COrientationDialog::COrientationDialog(CWnd* pParentWnd) : CDialog(IDD_ORIENTATION, pParentWnd) {}

void COrientationDialog::SetOrientation(const CDisplayData& display)
{
    MatToEulerAngles(display.orientation, m_angles);
    // Negative zeros are shown as the 0 the user expects.
    for (float& angle : m_angles)
        angle += 0.0f;
    m_centre[0] = display.shift[0];
    // Subtracted from 0 instead of negated, so that a shift of 0 gives 0 and not a negative zero;
    // 1.5 becomes -1.5.
    m_centre[1] = 0.0f - display.shift[1];
}

void COrientationDialog::ApplyOrientation(CStructure& structure) const
{
    CDisplayData& display = structure.displayData;
    // The angles are absolute, so the old rotation and shift are cleared before turning; the new
    // shift is set only after RotateAndUpdate.
    MatSetIdentity(display.orientation);
    display.shift[0] = display.shift[1] = 0;
    structure.RotateAndUpdate(7, m_angles);
    display.shift[0] = m_centre[0];
    display.shift[1] = -m_centre[1];
}

void COrientationDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ORIENTATION_X_ANGLE, m_angles[0]);
    DDX_Text(pDX, IDC_ORIENTATION_Y_ANGLE, m_angles[1]);
    DDX_Text(pDX, IDC_ORIENTATION_Z_ANGLE, m_angles[2]);
    DDX_Text(pDX, IDC_ORIENTATION_CENTER_X, m_centre[0]);
    DDX_Text(pDX, IDC_ORIENTATION_CENTER_Y, m_centre[1]);
}

void COrientationDialog::OnReset()
{
    std::fill(std::begin(m_angles), std::end(m_angles), 0.0f);
    std::fill(std::begin(m_centre), std::end(m_centre), 0.0f);
    // Resets the dialog's values only; the structure changes when ApplyOrientation is called.
    UpdateData(FALSE);
}
