/*
 * Runs the dialog that edits how a picture is built automatically. The caller fills the members
 * through SetSettings and direct assignment, opens the dialog and reads the result with
 * GetSettings. Check boxes and range fields travel through DoDataExchange, but the list of central
 * elements does not: OnInitDialog selects its rows from m_centralElements, and OnCentralChanged
 * rebuilds that array after a selection change. Both take list row i for m_atomTypes[i], so the
 * atom types must be set before the dialog opens and keep their order while it runs.
 */
#include "editing/dialogs/autobuilddlg.h"

#include "editing/dialogs/conndlg.h"

#include "model/structure.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CAutoBuildDlg, CDialog)

BEGIN_MESSAGE_MAP(CAutoBuildDlg, CDialog)
ON_BN_CLICKED(IDC_AUTO_ADD_ALL, &CAutoBuildDlg::OnAddAll)
ON_BN_CLICKED(IDC_AUTO_FILL, &CAutoBuildDlg::OnFill)
ON_BN_CLICKED(IDC_AUTO_SPHERES, &CAutoBuildDlg::OnSpheres)
ON_LBN_SELCHANGE(IDC_AUTO_CENTRAL, &CAutoBuildDlg::OnCentralChanged)
ON_BN_CLICKED(IDC_AUTO_CONNECTIVITY, &CAutoBuildDlg::OnConnectivity)
END_MESSAGE_MAP()

CAutoBuildDlg::CAutoBuildDlg(CWnd* pParentWnd) : CDialog(IDD_AUTO_BUILD, pParentWnd) {}

void CAutoBuildDlg::SetSettings(const AutoBuildSettings& settings)
{
    m_addAll = settings.addAll;
    m_fill = settings.fill;
    m_connect = settings.connect;
    m_spheres = settings.spheres;
    m_molecules = settings.molecules;
    m_polyhedra = settings.polyhedra;
    m_centering = settings.centering;
    std::copy_n(settings.cellRange, 6, m_range);
    // All 20 places are copied, zeros included, so the settings' block needs room for
    // MaxCentralElements entries.
    std::copy_n(settings.block, MaxCentralElements, m_centralElements);
}

void CAutoBuildDlg::GetSettings(AutoBuildSettings& settings) const
{
    settings.addAll = m_addAll;
    settings.fill = m_fill;
    settings.connect = m_connect;
    settings.spheres = m_spheres;
    settings.molecules = m_molecules;
    settings.polyhedra = m_polyhedra;
    settings.centering = m_centering;
    std::copy_n(m_range, 6, settings.cellRange);
    std::copy_n(m_centralElements, MaxCentralElements, settings.block);
}

void CAutoBuildDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The six controls have consecutive ids, 1476 to 1481, in the order of m_range: i = 3 is
    // control 1479, the x maximum.
    for (int i = 0; i < 6; ++i)
        DDX_Text(pDX, IDC_AUTO_RANGE + i, m_range[i]);
    DDX_Check(pDX, IDC_AUTO_ADD_ALL, m_addAll);
    DDX_Check(pDX, IDC_AUTO_FILL, m_fill);
    DDX_Check(pDX, IDC_AUTO_CELL_EDGES, m_cellEdges);
    DDX_Check(pDX, IDC_AUTO_CONNECT, m_connect);
    DDX_Check(pDX, IDC_AUTO_SPHERES, m_spheres);
    DDX_Check(pDX, IDC_AUTO_POLYHEDRA, m_polyhedra);
    DDX_Check(pDX, IDC_AUTO_MOLECULES, m_molecules);
    DDX_Check(pDX, IDC_AUTO_CENTERING, m_centering);
    DDX_Check(pDX, IDC_AUTO_ADJUST, m_adjust);
}

BOOL CAutoBuildDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableRange(m_fill);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_AUTO_CENTRAL));
    for (INT_PTR i = 0; i < m_atomTypes.GetSize(); ++i) {
        list->AddString(m_atomTypes[i].name);
        const BYTE element = BYTE(m_atomTypes[i].element);
        // 0 marks an empty place in m_centralElements, so without the first test a type with
        // element 0 would match an unused place and be selected. Two types of one element are both
        // selected.
        if (element != 0 && std::find(std::begin(m_centralElements), std::end(m_centralElements), element) !=
                                std::end(m_centralElements))
            list->SetSel(int(i), TRUE);
    }
    list->EnableWindow(m_spheres);
    GetDlgItem(IDC_AUTO_POLYHEDRA)->EnableWindow(m_spheres);
    return TRUE;
}

void CAutoBuildDlg::EnableRange(BOOL enable)
{
    for (int i = 0; i < 6; ++i)
        GetDlgItem(IDC_AUTO_RANGE + i)->EnableWindow(enable);
}

void CAutoBuildDlg::OnAddAll()
{
    // Both buttons are read whichever was clicked, so the two members match the screen before the
    // range fields follow m_fill.
    m_addAll = IsDlgButtonChecked(IDC_AUTO_ADD_ALL) != 0;
    m_fill = IsDlgButtonChecked(IDC_AUTO_FILL) != 0;
    EnableRange(m_fill);
}

void CAutoBuildDlg::OnFill()
{
    OnAddAll();
}

void CAutoBuildDlg::OnSpheres()
{
    m_spheres = IsDlgButtonChecked(IDC_AUTO_SPHERES) != 0;
    GetDlgItem(IDC_AUTO_CENTRAL)->EnableWindow(m_spheres);
    GetDlgItem(IDC_AUTO_POLYHEDRA)->EnableWindow(m_spheres);
}

void CAutoBuildDlg::OnCentralChanged()
{
    // At most 20 elements, each once: two types of one element take one place.
    std::fill(std::begin(m_centralElements), std::end(m_centralElements), BYTE(0));
    const auto* list = static_cast<CListBox*>(GetDlgItem(IDC_AUTO_CENTRAL));
    int used = 0;
    // Places fill from the front without gaps, and the search covers just the used ones. Selected
    // types with elements 26, 8, 26 give 26, 8, 0 and so on. GetSel returns 0 for an unselected
    // row and a negative value on error; both are passed over.
    for (int i = 0; i < list->GetCount() && i < m_atomTypes.GetSize() && used < MaxCentralElements; ++i) {
        const BYTE element = BYTE(m_atomTypes[i].element);
        if (list->GetSel(i) <= 0 ||
            std::find(m_centralElements, m_centralElements + used, element) != m_centralElements + used)
            continue;
        m_centralElements[used++] = element;
    }
}

void CAutoBuildDlg::OnConnectivity()
{
    // The rules go in as a copy, so cancelling leaves m_bondTypes as it was; the atom types are
    // lent by pointer.
    CConnDlg connectivity(this);
    connectivity.m_structure = m_structure;
    connectivity.m_atomTypes = &m_atomTypes;
    connectivity.m_rules.Copy(m_bondTypes);
    connectivity.m_statistics = 1;
    connectivity.m_restricted = 1;
    connectivity.m_preselectedElement = m_centralElements[0];
    if (connectivity.DoModal() != IDOK || connectivity.m_rules.GetSize() == 0)
        return;
    // Copying stops at the shorter array, so the number of bond types stays the same: 3 types and
    // 5 returned rules replace 3 entries.
    for (INT_PTR i = 0; i < m_bondTypes.GetSize() && i < connectivity.m_rules.GetSize(); ++i)
        m_bondTypes[i] = connectivity.m_rules[i];
}

void CAutoBuildDlg::OnOK()
{
    const auto* list = static_cast<CListBox*>(GetDlgItem(IDC_AUTO_CENTRAL));
    // The question comes up if spheres are on and the list has rows but none selected. Yes keeps
    // the dialog open for a choice; another answer closes it as usual.
    if (IsDlgButtonChecked(IDC_AUTO_SPHERES) && list->GetCount() > 0 && list->GetSelCount() == 0 &&
        AfxMessageBox(IDS_NO_CENTRAL_TYPES, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return;
    CDialog::OnOK();
}
