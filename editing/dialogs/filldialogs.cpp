/*
 * Carries the user's choices between three small dialogs and the fields their callers read. The
 * super-cell and fixed-sphere dialogs start from the build settings, while the cage dialog shows
 * what its caller has put into its fields. The super-cell dialog can also act while it is open:
 * Apply takes the values and sends them to the main window. The cage values, their control ids and
 * the two cage tables share one order, so they must change together.
 */
#include "editing/dialogs/filldialogs.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"

#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/spinbutton.h"

#include <algorithm>

namespace {

// x, y, z minimum and maximum of each super-cell kind before the epsilon.
constexpr float KindRanges[8][6] = {
    {0, 0, 0, 1, 1, 1},   {-1, 0, 0, 1, 1, 1},   {0, -1, 0, 1, 1, 1},   {0, 0, -1, 1, 1, 1},
    {-1, -1, 0, 1, 1, 1}, {-1, -1, -1, 1, 1, 1}, {-1, -1, -1, 2, 2, 2}, {-2, -2, -2, 2, 2, 2},
};

// The first value of each cage among the 17 and how many it has.
constexpr int CageFirst[3] = {0, 6, 12};
constexpr int CageCount[3] = {6, 6, 5};

}  // namespace

IMPLEMENT_DYNAMIC(CFillSuperCellDlg, CDialog)

BEGIN_MESSAGE_MAP(CFillSuperCellDlg, CDialog)
ON_BN_CLICKED(IDC_FILL_APPLY, &CFillSuperCellDlg::OnApply)
END_MESSAGE_MAP()

CFillSuperCellDlg::CFillSuperCellDlg(CWnd* pParentWnd) : CDialog(IDD_FILL_SUPER_CELL, pParentWnd)
{
    // The kind picks a radio button and a row of KindRanges, so a setting outside 0 to 7 moves to
    // the nearer end: 9 becomes 7.
    m_kind = std::clamp(theConf.Build.SuperCellType, 0, 7);
    m_autoCell = theConf.Build.AutoCell;
}

// Kind 1 with epsilon 0.01 gives the minimum -1.01, -0.01, -0.01 and 1.01 for each maximum. A
// negative epsilon narrows the block: kind 0 with -0.1 runs from 0.1 to 0.9.
void CFillSuperCellDlg::KindRange(int kind, float epsilon, float* range)
{
    const float* ranges = KindRanges[std::clamp(kind, 0, 7)];
    for (int axis = 0; axis < 3; ++axis) {
        range[axis] = ranges[axis] - epsilon;
        range[3 + axis] = ranges[3 + axis] + epsilon;
    }
}

void CFillSuperCellDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SUPER_CELL_KIND, m_kind);
    DDX_Text(pDX, IDC_SUPER_CELL_EPSILON, m_epsilon);
    DDV_MinMaxFloat(pDX, m_epsilon, -0.999f, 0.999f);
    DDX_Check(pDX, IDC_FILL_CELL_EDGES, m_autoCell);
}

void CFillSuperCellDlg::OnApply()
{
    // A rejected epsilon fails the exchange, and no chosen radio button leaves the kind at -1;
    // either way nothing is stored or sent.
    if (!UpdateData(TRUE) || m_kind < 0)
        return;
    theConf.Build.AutoCell = m_autoCell;
    m_lastApplied = m_kind;
    // SendMessage returns only after the message is handled, so the pointer to the member epsilon
    // stays valid meanwhile.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_FILLSUPERCELL, WPARAM(m_kind), reinterpret_cast<LPARAM>(&m_epsilon));
}

IMPLEMENT_DYNAMIC(CFixedSphereDlg, CDialog)

CFixedSphereDlg::CFixedSphereDlg(CWnd* pParentWnd) : CDialog(IDD_FIXED_SPHERE, pParentWnd)
{
    std::copy_n(theConf.Build.FixedSphere, 2, m_radii);
}

void CFixedSphereDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIXED_RMIN, m_radii[0]);
    DDV_MinMaxFloat(pDX, m_radii[0], 0.0f, 999999.0f);
    DDX_Text(pDX, IDC_FIXED_RMAX, m_radii[1]);
    DDV_MinMaxFloat(pDX, m_radii[1], 0.0f, 999999.0f);
}

IMPLEMENT_DYNAMIC(CCageDlg, CDialog)

BEGIN_MESSAGE_MAP(CCageDlg, CDialog)
ON_COMMAND_RANGE(IDC_CAGE_CRYSTAL, IDC_CAGE_CRYSTAL + 2, &CCageDlg::OnCageClicked)
END_MESSAGE_MAP()

CCageDlg::CCageDlg(CWnd* pParentWnd) : CDialog(IDD_CAGE, pParentWnd) {}

// Bit 0 stands for the crystal cage, bit 1 for the Cartesian, bit 2 for the spherical: mask 5
// switches on the first and last, and Mask gives 1 + 4 = 5 back.
void CCageDlg::SetMask(int mask)
{
    for (int cage = 0; cage < 3; ++cage)
        m_active[cage] = (mask >> cage) & 1;
}

int CCageDlg::Mask() const
{
    return (m_active[0] ? 1 : 0) | (m_active[1] ? 2 : 0) | (m_active[2] ? 4 : 0);
}

void CCageDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CAGE_DEPTH, m_depth);
    DDV_MinMaxInt(pDX, m_depth, 1, 128);
    for (int cage = 0; cage < 3; ++cage)
        DDX_Check(pDX, IDC_CAGE_CRYSTAL + cage, m_active[cage]);
    // Values of a switched-off cage are exchanged and checked too. The limits go by cage; the
    // spherical centre, 12 to 14, has none, and the two radii after it may not be negative.
    for (int i = 0; i < 17; ++i) {
        DDX_Text(pDX, IDC_CAGE_FIRST_VALUE + i, m_values[i]);
        if (i < 6)
            DDV_MinMaxFloat(pDX, m_values[i], -999.0f, 999.0f);
        else if (i < 12)
            DDV_MinMaxFloat(pDX, m_values[i], -999999.0f, 999999.0f);
        else if (i >= 15)
            DDV_MinMaxFloat(pDX, m_values[i], 0.0f, 999.0f);
    }
}

BOOL CCageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_CAGE_SPIN));
    // The range goes first, because a position outside the current range would be clipped.
    spin->SetRange32(1, 128);
    spin->SetPos32(m_depth);
    for (int cage = 0; cage < 3; ++cage)
        EnableCage(cage, m_active[cage]);
    return TRUE;
}

void CCageDlg::EnableCage(int cage, BOOL enable)
{
    for (int i = 0; i < CageCount[cage]; ++i)
        GetDlgItem(IDC_CAGE_FIRST_VALUE + CageFirst[cage] + i)->EnableWindow(enable);
}

void CCageDlg::OnCageClicked(UINT id)
{
    // A click does not update m_active, so the new state is read from the check box.
    const int cage = int(id) - IDC_CAGE_CRYSTAL;
    EnableCage(cage, IsDlgButtonChecked(int(id)) != 0);
}
