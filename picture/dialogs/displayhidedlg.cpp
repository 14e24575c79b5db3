/*
 * Carries eight hide switches between the picture options and the dialog's check boxes.
 * SetSwitches loads m_hide before the dialog runs, and GetSwitches writes it back afterwards.
 */
#include "displayhidedlg.h"

#include "platform/ui/ddx.h"

#include <algorithm>
#include <array>

namespace {

// Index i means the same group here, in SwitchesOf and in m_hide, so the three orders must change
// together.
constexpr UINT SwitchIds[CDisplayHideDlg::SwitchCount] = {
    IDC_HIDE_ATOMS,       IDC_HIDE_BONDS,       IDC_HIDE_CELL_EDGES,  IDC_HIDE_POLYHEDRA,
    IDC_HIDE_FRONT_FACES, IDC_HIDE_ATOM_LABELS, IDC_HIDE_BOND_LABELS, IDC_HIDE_USER_TEXTS,
};

// The options' switches in the dialog's order.
template <class Options>
auto SwitchesOf(Options& o)
{
    // Holds pointers into the options; for const options they point to const, so one list serves
    // reading and writing.
    return std::array{
        &o.hideAtoms,      &o.hideBonds,      &o.hideCellEdges, &o.hidePolyhedra, &o.hidePolyhedronFrontFaces,
        &o.hideAtomLabels, &o.hideBondLabels, &o.hideUserTexts};
}

}  // namespace

IMPLEMENT_DYNAMIC(CDisplayHideDlg, CDialog)

BEGIN_MESSAGE_MAP(CDisplayHideDlg, CDialog)
ON_BN_CLICKED(IDC_HIDE_DISPLAY_ALL, &CDisplayHideDlg::OnDisplayAll)
END_MESSAGE_MAP()

CDisplayHideDlg::CDisplayHideDlg(CWnd* pParentWnd) : CDialog(IDD_DISPLAY_HIDE, pParentWnd) {}

void CDisplayHideDlg::SetSwitches(const PictureOptions& options)
{
    const auto switches = SwitchesOf(options);
    for (int i = 0; i < SwitchCount; ++i)
        m_hide[i] = *switches[size_t(i)];
}

void CDisplayHideDlg::GetSwitches(PictureOptions& options) const
{
    const auto switches = SwitchesOf(options);
    for (int i = 0; i < SwitchCount; ++i)
        *switches[size_t(i)] = m_hide[i];
}

void CDisplayHideDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < SwitchCount; ++i)
        DDX_Check(pDX, int(SwitchIds[i]), m_hide[i]);
}

void CDisplayHideDlg::OnDisplayAll()
{
    // EndDialog closes without reading the boxes, so m_hide is cleared here first and the boxes
    // are then brought into line.
    std::fill(std::begin(m_hide), std::end(m_hide), 0);
    UpdateData(FALSE);
    EndDialog(IDOK);
}
