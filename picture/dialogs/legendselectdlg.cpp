/*
 * Shows one check row for each atom type and writes the checks back to the caller's array, which
 * is held by reference and must outlive the dialog. OnOK reads row i as type i, so the rows have
 * to keep the order in which OnInitDialog adds them.
 */
#include "legendselectdlg.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CLegendSelectDlg, CDialog)

CLegendSelectDlg::CLegendSelectDlg(CArray<CAtomType>& types, int hideNotDrawn, CWnd* pParentWnd)
    : CDialog(IDD_LEGEND_SELECT, pParentWnd), m_hideNotDrawn(hideNotDrawn), m_types(types)
{
}

BOOL CLegendSelectDlg::OnInitDialog()
{
    m_typeList.SubclassDlgItem(IDC_LEGEND_SELECT_TYPES, this);
    for (INT_PTR i = 0; i < m_types.GetSize(); ++i) {
        const int row = m_typeList.AddString(m_types[i].name);
        // The option bit excludes a type, so the check is its opposite.
        m_typeList.SetCheck(row, (m_types[i].options & AtomTypeNotInLegend) ? BST_UNCHECKED : BST_CHECKED);
    }
    return CDialog::OnInitDialog();
}

void CLegendSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LEGEND_SELECT_HIDE_UNUSED, m_hideNotDrawn);
}

void CLegendSelectDlg::OnOK()
{
    // A failed exchange returns before any type has been changed.
    if (!UpdateData(TRUE))
        return;
    for (INT_PTR i = 0; i < m_types.GetSize() && i < m_typeList.GetCount(); ++i) {
        if (m_typeList.GetCheck(int(i)) == BST_CHECKED)
            m_types[i].options &= ~AtomTypeNotInLegend;
        else
            m_types[i].options |= AtomTypeNotInLegend;
    }
    EndDialog(IDOK);
}
