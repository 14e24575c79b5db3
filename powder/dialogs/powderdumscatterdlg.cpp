/*
 * Fills the radiation list and moves one set of coefficients at a time through shared edit fields.
 * m_radiation picks the set, so a change of radiation saves the fields under the old index, takes
 * the new index, shows or hides fields and then loads the new set.
 */
#include "powderdumscatterdlg.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CPowderDumscatterDlg, CDialog)

BEGIN_MESSAGE_MAP(CPowderDumscatterDlg, CDialog)
ON_CBN_SELCHANGE(IDC_DUMSCATTER_RADIATION, &CPowderDumscatterDlg::OnRadiation)
END_MESSAGE_MAP()

const UINT CPowderDumscatterDlg::FieldIds[9] = {1604, 1605, 1607, 1609, 1611, 1613, 1615, 1617, IDC_DUMSCATTER_C};

CPowderDumscatterDlg::CPowderDumscatterDlg(CWnd* parent) : CDialog(IDD_POWDER_DUMSCATTER, parent) {}

BOOL CPowderDumscatterDlg::OnInitDialog()
{
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_DUMSCATTER_RADIATION)))) {
        // The list must keep this order, because its index is m_radiation: 0, 1, 2.
        for (const char* kind : {"X-Ray", "Neutron", "Electron"})
            list->AddString(kind);
        list->SetCurSel(m_radiation);
        if (m_locked)
            list->EnableWindow(FALSE);
    }
    ShowFields();
    return CDialog::OnInitDialog();
}

void CPowderDumscatterDlg::ShowFields()
{
    const bool neutron = m_radiation == 1;
    if (CWnd* label = GetDlgItem(int(IDC_DUMSCATTER_FIRST_LABEL)))
        label->SetWindowText(neutron ? "b:" : "a1:");
    // The labels and fields after the first field: 1603 to 1618, and the field of c.
    for (CWnd* child : Children()) {
        const int id = child->GetDlgCtrlID();
        if ((id >= 1603 && id <= 1618 && id != int(IDC_DUMSCATTER_FIRST)) || id == int(IDC_DUMSCATTER_C))
            child->ShowWindow(neutron ? SW_HIDE : SW_SHOW);
    }
}

void CPowderDumscatterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_radiation == 1) {
        // The neutron value borrows the field of a1, the one that ShowFields leaves visible.
        DDX_Text(pDX, int(FieldIds[0]), m_neutron);
        return;
    }
    double* set = m_radiation == 2 ? m_electron : m_xray;
    for (int i = 0; i < 9; ++i)
        DDX_Text(pDX, int(FieldIds[i]), set[i]);
}

void CPowderDumscatterDlg::OnRadiation()
{
    // Must run before m_radiation changes, since DoDataExchange reads it to choose the target;
    // otherwise the typed numbers would land in the new set.
    if (!UpdateData(TRUE))
        return;
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(int(IDC_DUMSCATTER_RADIATION)));
    m_radiation = list ? list->GetCurSel() : m_radiation;
    ShowFields();
    UpdateData(FALSE);
}
