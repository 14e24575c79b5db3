/*
 * Lets the user pick central and ligand atom types and a cycle count for filling coordination
 * spheres. Opening selects the types remembered in the structure. Apply validates, gathers the
 * lines and sends the request at once, while OK validates, gathers and closes. Apply sets
 * m_applied and a new selection in either list clears it, which is how FillsOnOK knows whether
 * filling is still due.
 */
#include "editing/dialogs/spheresdlg.h"

#include "editing/dialogs/filldialogs.h"
#include "editing/dialogs/listselection.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/listbox.h"
#include "platform/ui/spinbutton.h"

#include <algorithm>

namespace {

std::vector<int> ToLines(const CArray<int>& remembered)
{
    // An empty array gives an empty vector, which SelectRememberedLines takes as every line.
    return std::vector<int>(remembered.GetData(), remembered.GetData() + remembered.GetSize());
}

void GatherLines(const CListBox& list, CArray<int>& lines)
{
    lines.RemoveAll();
    // GetSel gives a negative value on an error, so only values above zero count as selected.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetSel(i) > 0)
            lines.Add(i);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSpheresDlg, CDialog)

BEGIN_MESSAGE_MAP(CSpheresDlg, CDialog)
ON_BN_CLICKED(IDC_FILL_APPLY, &CSpheresDlg::OnApply)
ON_LBN_SELCHANGE(IDC_SPHERES_CENTRAL, &CSpheresDlg::OnSelectionChanged)
ON_LBN_SELCHANGE(IDC_SPHERES_LIGAND, &CSpheresDlg::OnSelectionChanged)
END_MESSAGE_MAP()

CSpheresDlg::CSpheresDlg(CWnd* pParentWnd) : CDialog(IDD_FILL_SPHERES, pParentWnd)
{
    // A stored count outside the range the field accepts is pulled in: 0 becomes 1 and 500 becomes
    // 99.
    m_cycles = std::clamp(theConf.Build.SphereCycles, 1, 99);
}

void CSpheresDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPHERES_CYCLES, m_cycles);
    DDV_MinMaxInt(pDX, m_cycles, 1, 99);
    DDX_Check(pDX, IDC_SPHERES_BROKEN_OFF, m_brokenOff);
}

BOOL CSpheresDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPHERES_SPIN));
    spin->SetRange32(1, 99);
    spin->SetPos32(m_cycles);
    auto* central = static_cast<CListBox*>(GetDlgItem(IDC_SPHERES_CENTRAL));
    auto* ligand = static_cast<CListBox*>(GetDlgItem(IDC_SPHERES_LIGAND));
    m_structure->atomTypes.FillNameList(central);
    m_structure->atomTypes.FillNameList(ligand);
    SelectRememberedLines(*central, ToLines(m_structure->build.centralTypes));
    SelectRememberedLines(*ligand, ToLines(m_structure->build.ligandTypes));
    return TRUE;
}

void CSpheresDlg::Gather()
{
    GatherLines(*static_cast<CListBox*>(GetDlgItem(IDC_SPHERES_CENTRAL)), m_central);
    GatherLines(*static_cast<CListBox*>(GetDlgItem(IDC_SPHERES_LIGAND)), m_ligand);
}

void CSpheresDlg::OnApply()
{
    if (!UpdateData(TRUE))
        return;
    Gather();
    FillSpheresRequest request;
    request.centralCount = int(m_central.GetSize());
    request.ligandCount = int(m_ligand.GetSize());
    request.centralTypes = m_central.GetData();
    request.ligandTypes = m_ligand.GetData();
    request.cycles = m_cycles;
    request.brokenOff = m_brokenOff;
    // SendMessage returns only after the request is handled, so the local request and its pointers
    // into m_central and m_ligand stay valid meanwhile. The receiver must not keep or delete them.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_FILLSPHERES, 0, reinterpret_cast<LPARAM>(&request));
    m_applied = 1;
}

void CSpheresDlg::OnSelectionChanged()
{
    m_applied = 0;
}

void CSpheresDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    Gather();
    EndDialog(IDOK);
}
