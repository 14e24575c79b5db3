/*
 * Offers an element list and an optional oxidation number, using -999 in m_charge to stand for an
 * empty field in both directions.
 */
#include "changeatomtypedlg.h"

#include "model/base/elements.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CChangeAtomtypeDlg, CDialog)

namespace {

constexpr float UnchangedCharge = -999.0f;

}  // namespace

BOOL CChangeAtomtypeDlg::OnInitDialog()
{
    // Filled before the base call, whose data exchange puts m_element into the box. Trailing
    // blanks are cut so that one-letter symbols are listed without padding.
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CHANGE_ELEMENT))) {
        char symbol[3];
        for (int z = 1; z <= 109; ++z) {
            CString text = ElementNumberToSymbol(symbol, z);
            text.TrimRight(' ');
            if (!text.IsEmpty())
                combo->AddString(text);
        }
    }
    return CDialog::OnInitDialog();
}

void CChangeAtomtypeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHANGE_ELEMENT, m_element);
    DDV_MaxChars(pDX, m_element, 2);
    // An empty oxidation number leaves the charges as they are.
    if (!pDX->m_bSaveAndValidate && m_charge == UnchangedCharge) {
        SetDlgItemText(IDC_CHANGE_CHARGE, "");
        return;
    }
    CString text;
    GetDlgItemText(IDC_CHANGE_CHARGE, text);
    // Blank input must return before the range check, since -999 lies outside -4 to 8 and would be
    // refused.
    if (pDX->m_bSaveAndValidate && text.Trim().IsEmpty()) {
        m_charge = UnchangedCharge;
        return;
    }
    DDX_Text(pDX, IDC_CHANGE_CHARGE, m_charge);
    DDV_MinMaxFloat(pDX, m_charge, -4, 8);
}
