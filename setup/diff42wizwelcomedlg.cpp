// The wizard's welcome page: what the structure holds now; it may be switched off for good.
#include "setup/diff42wizsheet.h"

#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "resources/resourceids.h"

namespace {

constexpr const char* WizardSection = "Structure Solution Wizard";

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42WizWelcomeDlg, CPropertyPage)
ON_BN_CLICKED(IDC_WELCOME_QUICKSTART, &CDiff42WizWelcomeDlg::OnQuickstart)
END_MESSAGE_MAP()

void CDiff42WizWelcomeDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WELCOME_HIDE, m_hideWelcome);
}

BOOL CDiff42WizWelcomeDlg::OnInitDialog()
{
    CDiff42WizPage::OnInitDialog();
    Sheet().SetupWizardButtons();
    return TRUE;
}

// The summary is built anew each time the page comes up, so returning with Back shows the wizard's
// data as they are then.
BOOL CDiff42WizWelcomeDlg::OnSetActive()
{
    Sheet().SetWizardButtons(PSWIZB_NEXT);
    CString text;
    Sheet().GetSummaryText(text, 0);
    SetDlgItemText(IDC_WELCOME_TEXT, text);
    return CPropertyPage::OnSetActive();
}

// The box is asked directly and stored inverted: ticked writes 0 to "ShowWelcomePage", unticked 1.
// This happens whenever the page is left, so the choice outlasts a wizard that is cancelled later.
BOOL CDiff42WizWelcomeDlg::OnKillActive()
{
    m_hideWelcome = IsDlgButtonChecked(IDC_WELCOME_HIDE) == BST_CHECKED;
    AfxGetApp()->WriteProfileInt(WizardSection, "ShowWelcomePage", m_hideWelcome ? 0 : 1);
    return CPropertyPage::OnKillActive();
}

// The command is posted, not sent, so this handler returns before the main window acts on it.
// Without a main window the click does nothing.
void CDiff42WizWelcomeDlg::OnQuickstart()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_HELP_MANUAL_QUICKSTART, 0);
}
