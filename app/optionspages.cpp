/*
 * Carries the option pages' values between members and controls and greys the controls that depend
 * on others. The framework calls DoDataExchange in both directions: to fill the controls when a
 * page opens, and to read and check them when it is left or OK is pressed. Between those moments
 * the Desktop page's click handlers read the boxes themselves, and the two speed pages share one
 * base that fills a run of consecutive fields.
 */
#include "optionspages.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"

namespace {

constexpr int DoubleBufferingBox = 1351;
constexpr int NoScreenSaveBox = 1352;
constexpr int BlackOnWhiteBox = 1398;
constexpr int HideCursorBox = 1058;
constexpr int LongestInterval = 9999;
constexpr UINT LargestPrintBuffer = 1000000;

}  // namespace

BEGIN_MESSAGE_MAP(CDesktopOptionsDlg, CPropertyPage)
ON_BN_CLICKED(IDC_OPTIONS_AUTOSAVE, &CDesktopOptionsDlg::OnAutoSave)
ON_BN_CLICKED(IDC_OPTIONS_FILENEW, &CDesktopOptionsDlg::OnStartChoice)
ON_BN_CLICKED(IDC_OPTIONS_LAUNCH_WIZARD, &CDesktopOptionsDlg::OnStartChoice)
END_MESSAGE_MAP()

CDesktopOptionsDlg::CDesktopOptionsDlg() : CPropertyPage(IDD_OPTIONS_DESKTOP) {}

void CDesktopOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, DoubleBufferingBox, m_doubleBuffering);
    DDX_Check(pDX, NoScreenSaveBox, m_noScreenSave);
    DDX_Check(pDX, BlackOnWhiteBox, m_printBlackOnWhite);
    DDX_Check(pDX, int(IDC_OPTIONS_AUTOSAVE), m_autoSave);
    DDX_Text(pDX, int(IDC_OPTIONS_INTERVAL), m_autoSaveInterval);
    // The range check must directly follow its field's exchange, since a failure returns the focus
    // to the field exchanged last. 0 is allowed.
    DDV_MinMaxInt(pDX, m_autoSaveInterval, 0, LongestInterval);
    DDX_Check(pDX, int(IDC_OPTIONS_FILENEW), m_fileNew);
    DDX_Text(pDX, int(IDC_OPTIONS_PRINT_BUFFER), m_printBufferSize);
    DDV_MinMaxUInt(pDX, m_printBufferSize, 0, LargestPrintBuffer);
    DDX_Check(pDX, int(IDC_OPTIONS_UPDATES), m_checkForUpdates);
    DDX_Check(pDX, int(IDC_OPTIONS_LAUNCH_WIZARD), m_launchWizard);
    DDX_Check(pDX, int(IDC_OPTIONS_WELCOME), m_showWelcomePage);
}

// The greying goes by the members, which the caller must have set before the sheet opens.
BOOL CDesktopOptionsDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    GetDlgItem(int(IDC_OPTIONS_INTERVAL))->EnableWindow(m_autoSave);
    EnableStartChoices();
    GetDlgItem(int(IDC_OPTIONS_UPDATES))->EnableWindow(m_programFileWritable);
    return TRUE;
}

void CDesktopOptionsDlg::OnAutoSave()
{
    // The box is asked, not m_autoSave, which changes only at the next data exchange.
    GetDlgItem(int(IDC_OPTIONS_INTERVAL))->EnableWindow(IsDlgButtonChecked(int(IDC_OPTIONS_AUTOSAVE)) == BST_CHECKED);
}

// Serves both start-up boxes. It reads just these two; a full exchange would also check the number
// fields at each click.
void CDesktopOptionsDlg::OnStartChoice()
{
    m_fileNew = IsDlgButtonChecked(int(IDC_OPTIONS_FILENEW)) == BST_CHECKED;
    m_launchWizard = IsDlgButtonChecked(int(IDC_OPTIONS_LAUNCH_WIZARD)) == BST_CHECKED;
    EnableStartChoices();
}

// Greyed boxes keep their check marks, so a choice survives switching its parent off and on.
void CDesktopOptionsDlg::EnableStartChoices()
{
    GetDlgItem(int(IDC_OPTIONS_LAUNCH_WIZARD))->EnableWindow(m_fileNew);
    GetDlgItem(int(IDC_OPTIONS_WELCOME))->EnableWindow(m_fileNew && m_launchWizard);
}

CSpeedOptionsPage::CSpeedOptionsPage(UINT templateId, UINT firstField)
    : CPropertyPage(templateId), m_firstField(firstField)
{
}

void CSpeedOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The template's fields must be numbered without gaps: tracking takes 1051 to 1057, stepping
    // 1059 to 1065.
    for (int i = 0; i < SpeedCount; ++i)
        DDX_Text(pDX, int(m_firstField) + i, m_speeds[i]);
}

CTrackingOptionsDialog::CTrackingOptionsDialog() : CSpeedOptionsPage(IDD_OPTIONS_TRACKING, IDC_OPTIONS_TRACKING_FIRST)
{
}

void CTrackingOptionsDialog::DoDataExchange(CDataExchange* pDX)
{
    CSpeedOptionsPage::DoDataExchange(pDX);
    DDX_Check(pDX, HideCursorBox, m_hideCursor);
}
