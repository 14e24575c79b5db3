// Step 5 of the wizard: the program's own choice of potential, optimisation and expert settings,
// and the way on, to the summary or through the manual pages.
#include "setup/diff42wizsheet.h"

#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/ddx.h"

namespace {

constexpr const char* KernelSection = "Pelorin-Kernel";

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42WizAutoDlg, CPropertyPage)
ON_BN_CLICKED(IDC_AUTO_AUTOMATIC, &CDiff42WizAutoDlg::OnAutomatic)
ON_BN_CLICKED(IDC_AUTO_TO_SUMMARY, &CDiff42WizAutoDlg::OnProceed)
ON_BN_CLICKED(IDC_AUTO_MANUAL, &CDiff42WizAutoDlg::OnProceed)
END_MESSAGE_MAP()

void CDiff42WizAutoDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTO_AUTOMATIC, m_automatic);
    DDX_Radio(pDX, IDC_AUTO_TO_SUMMARY, m_proceedMode);
}

BOOL CDiff42WizAutoDlg::OnInitDialog()
{
    m_proceedMode = m_automatic ? 0 : 1;
    CDiff42WizPage::OnInitDialog();
    return TRUE;
}

void CDiff42WizAutoDlg::OnAutomatic()
{
    m_automatic = IsDlgButtonChecked(IDC_AUTO_AUTOMATIC) == BST_CHECKED;
    // The setting keeps a choice only where it differs from what a job of this kind gets by
    // default (on exactly for a job never set up before).
    const int previous = Sheet().m_previousJob;
    const int stored = m_automatic ? (previous > 0 ? 1 : -1) : (previous == 0 ? 0 : -1);
    AfxGetApp()->WriteProfileInt(KernelSection, "Automatic Settings", stored);
}

void CDiff42WizAutoDlg::OnProceed()
{
    m_proceedMode = IsDlgButtonChecked(IDC_AUTO_MANUAL) == BST_CHECKED ? 1 : 0;
}

LRESULT CDiff42WizAutoDlg::OnWizardNext()
{
    CDiff42WizSheet& sheet = Sheet();
    m_automatic = IsDlgButtonChecked(IDC_AUTO_AUTOMATIC) == BST_CHECKED;
    if (m_automatic) {
        int result = 0;
        if (!sheet.ApplyAutomaticSettings(&result))
            return -1;
    }
    if (sheet.m_noEquivalentReflections) {
        if (!sheet.m_extraParams)
            sheet.m_extraParams = std::make_unique<CDiff42ExtraParams>();
        sheet.m_extraParams->merge_reflections_Fhkl = 3;
    }
    m_applied = 1;
    return m_proceedMode == 0 ? LRESULT(IDD_WIZ_SUMMARY) : 0;
}

BOOL CDiff42WizAutoDlg::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // The adjustment is made once; coming back shows the box clear until the user asks again.
    if (m_applied) {
        m_automatic = 0;
        CheckDlgButton(IDC_AUTO_AUTOMATIC, BST_UNCHECKED);
    }
    return TRUE;
}
