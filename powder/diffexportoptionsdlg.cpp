/*
 * Shows the export choice as a dialog and passes it between the radio buttons and m_options.
 * DoDataExchange moves the group indices both ways, OnInitDialog then applies the availability
 * mask, and the caller reads the choice from the same object after OK.
 */
#include "diffexportoptionsdlg.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"

namespace {

constexpr int ButtonIds[] = {IDC_EXPORT_ORIGIN_REFLECTIONS, IDC_EXPORT_ORIGIN_PEAKS,
                             IDC_EXPORT_DATA_EXPERIMENTAL,  IDC_EXPORT_DATA_CALCULATED,
                             IDC_EXPORT_INTENSITY_ABSOLUTE, IDC_EXPORT_INTENSITY_RELATIVE};

}  // namespace

CDiffExportOptionsDlg::CDiffExportOptionsDlg(int origin, int data, int intensities, int availability, CWnd* pParentWnd)
    : CDialog(IDD_DIFF_EXPORT_OPTIONS, pParentWnd), m_options(origin, data, intensities, availability)
{
}

BOOL CDiffExportOptionsDlg::OnInitDialog()
{
    // The groups show the values given, then what the mask allows.
    CDialog::OnInitDialog();
    // This comes after the base call because it can change the indices just shown; the loop then
    // writes the final states over them.
    m_options.Initialise();
    for (const int id : ButtonIds) {
        const RadioButtonState* state = m_options.Button(id);
        CheckDlgButton(id, state->checked ? BST_CHECKED : BST_UNCHECKED);
        GetDlgItem(id)->EnableWindow(state->enabled);
    }
    return TRUE;
}

void CDiffExportOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_EXPORT_ORIGIN_REFLECTIONS, m_options.origin);
    DDX_Radio(pDX, IDC_EXPORT_DATA_EXPERIMENTAL, m_options.data);
    DDX_Radio(pDX, IDC_EXPORT_INTENSITY_ABSOLUTE, m_options.intensities);
}
