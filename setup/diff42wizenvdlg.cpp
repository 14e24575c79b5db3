// Step 8 of the wizard: how often the engine reports, how the picture is built from results,
// whether the best orientation is searched, and, for input files only, where the job script goes.
#include "setup/diff42wizsheet.h"

#include "editing/dialogs/autobuilddlg.h"
#include "model/base/conf.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Upper end of the write step's range: DoDataExchange accepts 0 to 100000 with both ends included,
// and a number outside makes UpdateData fail.
constexpr int MaxWriteStep = 100000;

// True when the folder holds at least one entry that is not a folder.
bool FolderHoldsFiles(const CString& folder)
{
    // Opening with an error code keeps a missing or unreadable folder from throwing. Such a
    // folder, an empty path included, counts as holding no files, so ConfirmScriptLocation asks
    // nothing about it.
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.GetString(), error);
    if (error)
        return false;
    // The search covers the folder's direct entries only and stops at the first one that is not a
    // folder.
    for (const std::filesystem::directory_entry& entry : entries)
        if (!entry.is_directory(error))
            return true;
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42WizEnvDlg, CPropertyPage)
ON_BN_CLICKED(IDC_ENV_AUTO_BUILD, &CDiff42WizEnvDlg::OnAutoBuild)
ON_BN_CLICKED(IDC_ENV_INPUT_ONLY, &CDiff42WizEnvDlg::OnInputFilesOnly)
ON_BN_CLICKED(IDC_ENV_LOCATION, &CDiff42WizEnvDlg::OnLocation)
ON_BN_CLICKED(IDC_ENV_AUTO_BUILD_SETTINGS, &CDiff42WizEnvDlg::OnAutoBuildSettings)
END_MESSAGE_MAP()

void CDiff42WizEnvDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ENV_WRITE_STEP, m_writeStep);
    // The range check has to follow its own DDX_Text directly, because a failed DDV routine puts
    // the focus on the control exchanged last.
    DDV_MinMaxInt(pDX, m_writeStep, 0, MaxWriteStep);
    DDX_Check(pDX, IDC_ENV_AUTO_BUILD, m_autoBuild);
    DDX_Check(pDX, IDC_ENV_INPUT_ONLY, m_inputFilesOnly);
    DDX_Check(pDX, IDC_ENV_BEST_ORIENTATION, m_bestOrientation);
}

BOOL CDiff42WizEnvDlg::OnInitDialog()
{
    CDiff42WizPage::OnInitDialog();
    // The path belongs to the sheet and has no entry in DoDataExchange, so it is written to its
    // control by hand, here and again in OnLocation.
    SetDlgItemText(IDC_ENV_PATH, Sheet().m_scriptPath);
    return TRUE;
}

BOOL CDiff42WizEnvDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // The member can be used here because the page has just been filled from its members.
    // OnAutoBuild must ask the check box instead, since a click leaves m_autoBuild unchanged until
    // the next UpdateData.
    GetDlgItem(IDC_ENV_AUTO_BUILD_SETTINGS)->EnableWindow(m_autoBuild);
    ShowLocation();
    return TRUE;
}

// Works from m_inputFilesOnly and not from the check box, so OnInputFilesOnly has to refresh the
// member before it calls this.
void CDiff42WizEnvDlg::ShowLocation()
{
    GetDlgItem(IDC_ENV_LOCATION)->EnableWindow(m_inputFilesOnly);
    GetDlgItem(IDC_ENV_PATH)->ShowWindow(m_inputFilesOnly ? SW_SHOW : SW_HIDE);
}

void CDiff42WizEnvDlg::OnAutoBuild()
{
    GetDlgItem(IDC_ENV_AUTO_BUILD_SETTINGS)->EnableWindow(IsDlgButtonChecked(IDC_ENV_AUTO_BUILD) == BST_CHECKED);
}

void CDiff42WizEnvDlg::OnInputFilesOnly()
{
    m_inputFilesOnly = IsDlgButtonChecked(IDC_ENV_INPUT_ONLY) == BST_CHECKED;
    ShowLocation();
}

void CDiff42WizEnvDlg::OnLocation()
{
    CDiff42WizSheet& sheet = Sheet();
    CString filter;
    CString title;
    filter.LoadString(IDS_SCRIPT_FILTER);
    title.LoadString(IDS_SAVE_SCRIPT_AS);
    // OFN_OVERWRITEPROMPT makes the dialog itself ask before an existing file is taken, and
    // OFN_NOCHANGEDIR keeps browsing from moving the process's current directory.
    CFileDialog dialog(FALSE, "INP", sheet.m_scriptPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       filter, this);
    // The dialog structure stores just the pointer, so title has to stay alive and unchanged until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    sheet.m_scriptPath = dialog.GetPathName();
    SetDlgItemText(IDC_ENV_PATH, sheet.m_scriptPath);
    // The job takes its name from the script: the file name without its extension.
    CString name = sheet.m_scriptPath.Mid(sheet.m_scriptPath.ReverseFind('/') + 1);
    // Only the last dot counts: "run.a.inp" gives the job name "run.a", and a name without a dot
    // is kept whole.
    if (const int dot = name.ReverseFind('.'); dot >= 0)
        name = name.Left(dot);
    sheet.m_jobName = name;
}

void CDiff42WizEnvDlg::OnAutoBuildSettings()
{
    CDiff42WizSheet& sheet = Sheet();
    CAutoBuildDlg dialog(this);
    dialog.SetSettings(m_autoBuildSettings);
    dialog.m_adjust = theConf.Display.AutoAdjust;
    dialog.m_cellEdges = theConf.Build.AutoCell;
    dialog.m_atomTypes.Copy(sheet.m_atomTypes);
    dialog.m_bondTypes.Copy(sheet.m_bondTypes);
    dialog.m_structure = m_structure;
    // This method writes settings, configuration and bond types back only after OK.
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetSettings(m_autoBuildSettings);
    m_autoBuildChosen = true;
    theConf.Display.AutoAdjust = dialog.m_adjust;
    theConf.Build.AutoCell = dialog.m_cellEdges;
    sheet.m_bondTypes.Copy(dialog.m_bondTypes);
}

// Returns TRUE when the wizard may go on. At most one question is asked: about the script if it
// exists already, otherwise about other files in its folder.
BOOL CDiff42WizEnvDlg::ConfirmScriptLocation(const CDiff42WizSheet& sheet)
{
    // The final page calls this too, possibly before this page was ever opened. Without a window
    // there are no controls to read and the members stand as they are; with one, input that fails
    // the exchange stops the finish.
    if (GetSafeHwnd() && !UpdateData(TRUE))
        return FALSE;
    const CString& script = sheet.m_scriptPath;
    if (!m_inputFilesOnly || script.IsEmpty())
        return TRUE;
    CString question;
    if (GetFileAttributes(script) != INVALID_FILE_ATTRIBUTES) {
        question = FormatMessageText(IDS_WIZ_SCRIPT_EXISTS, script.GetString());
    } else {
        const CString folder = script.Left(script.ReverseFind('/') + 1);
        if (FolderHoldsFiles(folder))
            question = FormatMessageText(IDS_WIZ_FOLDER_NOT_EMPTY, folder.GetString());
    }
    // An empty question means there is nothing to confirm, and the message box is skipped.
    return question.IsEmpty() || AfxMessageBox(question, MB_YESNO) == IDYES;
}

BOOL CDiff42WizEnvDlg::OnWizardFinish()
{
    return ConfirmScriptLocation(Sheet());
}
