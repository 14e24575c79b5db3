/*
 * Turns the picture while the dialog is open and reports the direction reached. Each button
 * handler first reads the controls into the members, then SetDirection sends a mode and its
 * argument to the main window, updates the stored standard view if asked to, and refreshes the
 * text. The focus handlers move the default button, so that Enter applies the indices being edited
 * instead of closing the dialog.
 */
#include "viewdialog.h"

#include "model/base/programmessages.h"
#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/ui/ddx.h"
#include "platform/ui/thread.h"

#include <cmath>

namespace {

constexpr int ViewAlongDirection = 6;
constexpr int ViewNormalToPlane = 8;
constexpr float IndexTolerance = 0.01f;

// The standard view's indices: each value rounded to the nearest whole number.
void StoreRoundedIndices(const float* values, int* view)
{
    // Halves go upward: 1.5 gives 2 and -1.5 gives -1. A plain cast would cut -0.7 to 0, where
    // this gives -1.
    for (int i = 0; i < 3; ++i)
        view[i] = int(std::floor(values[i] + 0.5f));
}

}  // namespace

IMPLEMENT_DYNAMIC(CViewDialog, CDialog)

BEGIN_MESSAGE_MAP(CViewDialog, CDialog)
ON_COMMAND_RANGE(IDC_VIEW_A, IDC_VIEW_Z, &CViewDialog::OnAxis)
ON_BN_CLICKED(IDC_VIEW_SET_UVW, &CViewDialog::OnSetUvw)
ON_BN_CLICKED(IDC_VIEW_SET_HKL, &CViewDialog::OnSetHkl)
ON_BN_CLICKED(IDC_VIEW_DEFINE_AXIS, &CViewDialog::OnDefineAxis)
ON_CONTROL(EN_SETFOCUS, IDC_VIEW_U, &CViewDialog::OnUvwFocus)
ON_CONTROL(EN_SETFOCUS, IDC_VIEW_U + 1, &CViewDialog::OnUvwFocus)
ON_CONTROL(EN_SETFOCUS, IDC_VIEW_W, &CViewDialog::OnUvwFocus)
ON_CONTROL(EN_SETFOCUS, IDC_VIEW_H, &CViewDialog::OnHklFocus)
ON_CONTROL(EN_SETFOCUS, IDC_VIEW_H + 1, &CViewDialog::OnHklFocus)
ON_CONTROL(EN_SETFOCUS, IDC_VIEW_L, &CViewDialog::OnHklFocus)
ON_EN_KILLFOCUS(IDC_VIEW_U, &CViewDialog::OnIndexKillFocus)
ON_EN_KILLFOCUS(IDC_VIEW_U + 1, &CViewDialog::OnIndexKillFocus)
ON_EN_KILLFOCUS(IDC_VIEW_W, &CViewDialog::OnIndexKillFocus)
ON_EN_KILLFOCUS(IDC_VIEW_H, &CViewDialog::OnIndexKillFocus)
ON_EN_KILLFOCUS(IDC_VIEW_H + 1, &CViewDialog::OnIndexKillFocus)
ON_EN_KILLFOCUS(IDC_VIEW_L, &CViewDialog::OnIndexKillFocus)
END_MESSAGE_MAP()

CViewDialog::CViewDialog(CWnd* pParentWnd) : CDialog(IDD_VIEW, pParentWnd) {}

CString CViewDialog::CurrentDirectionText(const CStructure& structure)
{
    float hkl[3];
    // The result picks the format below: 1, 1, 0 is shown as whole numbers, while 0.5, 1, 0 gets
    // two decimals each.
    const BOOL whole = structure.GetOrientationAngles(IndexTolerance, hkl);
    // Adding 0 turns a negative zero into the 0 the user expects to see.
    for (float& index : hkl)
        index += 0.0f;
    CString text;
    text.Format(whole ? "%.f, %.f, %.f" : "%5.2f,%5.2f,%5.2f", hkl[0], hkl[1], hkl[2]);
    return text;
}

BOOL CViewDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString caption;
    caption.LoadString(IDS_VIEW_CAPTION);
    SetWindowText(caption);
    ShowCurrentDirection();
    return TRUE;
}

void CViewDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_VIEW_OPPOSITE, m_opposite);
    DDX_Check(pDX, IDC_VIEW_SAVE_STANDARD, m_saveStandard);
    // The three controls of a group must have consecutive ids: 1037 to 1039 for u, v, w and 1043
    // to 1045 for h, k, l.
    for (int i = 0; i < 3; ++i) {
        DDX_Text(pDX, int(IDC_VIEW_U) + i, m_uvw[i]);
        DDX_Text(pDX, int(IDC_VIEW_H) + i, m_hkl[i]);
    }
}

void CViewDialog::SetDirection(int mode, LPARAM argument)
{
    // The argument is the opposite flag for an axis and a pointer to three floats for the index
    // modes. SendMessage returns only after the message is handled, so the new direction can be
    // read back below.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_SETVIEWDIRECTION, WPARAM(mode), argument);
    if (m_saveStandard) {
        int* view = theConf.Display.View;
        // Element 1 takes the mode and elements 2 to 4 its three values; element 0 is left as it
        // is.
        view[1] = mode;
        if (mode == ViewAlongDirection) {
            StoreRoundedIndices(m_uvw, view + 2);
        } else if (mode == ViewNormalToPlane) {
            StoreRoundedIndices(m_hkl, view + 2);
        } else {
            view[2] = m_opposite;
            view[3] = view[4] = 0;
        }
    }
    ShowCurrentDirection();
}

void CViewDialog::OnAxis(UINT id)
{
    // The modes follow the order of the ids: 1033 gives mode 3, the x axis. If a field cannot be
    // read, nothing is sent.
    if (UpdateData(TRUE))
        SetDirection(int(id - IDC_VIEW_A), m_opposite);
}

void CViewDialog::OnSetUvw()
{
    if (!UpdateData(TRUE))
        return;
    SetDirection(ViewAlongDirection, reinterpret_cast<LPARAM>(m_uvw));
    // Pressing Enter in an index field leaves the focus there, so no focus message resets the
    // default button; a second Enter now means OK.
    SetDefID(IDOK);
}

void CViewDialog::OnSetHkl()
{
    if (!UpdateData(TRUE))
        return;
    SetDirection(ViewNormalToPlane, reinterpret_cast<LPARAM>(m_hkl));
    SetDefID(IDOK);
}

void CViewDialog::OnDefineAxis()
{
    if (!UpdateData(TRUE))
        return;
    // The dialog ends with IDOK as it does for the OK button, so this flag is what tells the
    // opener the two apart.
    m_defineAxis = 1;
    EndDialog(IDOK);
}

void CViewDialog::OnUvwFocus()
{
    SetDefID(IDC_VIEW_SET_UVW);
}

void CViewDialog::OnHklFocus()
{
    SetDefID(IDC_VIEW_SET_HKL);
}

void CViewDialog::OnIndexKillFocus()
{
    // On a move from u to v the old field loses the focus before the new one gets it, so the Set
    // button ends up as the default again.
    SetDefID(IDOK);
}

void CViewDialog::ShowCurrentDirection()
{
    if (!m_structure)
        return;
    CString text;
    text.LoadString(IDS_VIEW_CURRENT_HKL);
    SetDlgItemText(IDC_VIEW_CURRENT, text + CurrentDirectionText(*m_structure));
}
