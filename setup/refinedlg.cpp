/*
 * Runs the dialog for a local optimisation's settings, keeping them in public members that the
 * caller sets beforehand and reads afterwards. Data exchange moves the plain fields between
 * members and controls, while the handlers keep dependent controls in step and write some members
 * at once. The automatic-build settings are edited in a nested dialog and reach a structure only
 * through ApplyAutoBuild, which the caller invokes itself.
 */
#include "setup/refinedlg.h"

#include "editing/dialogs/autobuilddlg.h"
#include "model/base/conf.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/slider.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int MaxScriptPath = 256;

}  // namespace

IMPLEMENT_DYNAMIC(CDiff42RefineDlg, CDialog)

BEGIN_MESSAGE_MAP(CDiff42RefineDlg, CDialog)
ON_WM_HSCROLL()
ON_BN_CLICKED(IDC_REFINE_AUTO_BUILD, &CDiff42RefineDlg::OnAutoBuild)
ON_BN_CLICKED(IDC_REFINE_INPUT_ONLY, &CDiff42RefineDlg::OnInputFilesOnly)
ON_BN_CLICKED(IDC_REFINE_LOCATION, &CDiff42RefineDlg::OnLocation)
ON_BN_CLICKED(IDC_REFINE_AUTO_SETTINGS, &CDiff42RefineDlg::OnAutoBuildSettings)
END_MESSAGE_MAP()

CDiff42RefineDlg::CDiff42RefineDlg(CWnd* pParentWnd) : CDialog(IDD_REFINE, pParentWnd) {}

// Each DDV check directly follows the DDX of its own field, because a failed check returns the
// focus to the control exchanged last. The slider is not exchanged: its value travels through the
// balance text.
void CDiff42RefineDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REFINE_SCRIPT_PATH, m_scriptPath);
    DDV_MaxChars(pDX, m_scriptPath, MaxScriptPath);
    DDX_Check(pDX, IDC_REFINE_INPUT_ONLY, m_inputFilesOnly);
    DDX_Text(pDX, IDC_REFINE_BALANCE_TEXT, m_costBalanceText);
    DDX_Text(pDX, IDC_REFINE_STEPS, m_convergenceSteps);
    DDV_MinMaxInt(pDX, m_convergenceSteps, 0, 1000000);
    DDX_Text(pDX, IDC_REFINE_WRITE_STEP, m_writeStep);
    DDV_MinMaxInt(pDX, m_writeStep, 0, 100000);
    DDX_Check(pDX, IDC_REFINE_AUTO_BUILD, m_autoBuild);
    DDX_Text(pDX, IDC_REFINE_LIMIT, m_convergenceLimit);
    DDV_MinMaxFloat(pDX, m_convergenceLimit, 0, 100);
}

BOOL CDiff42RefineDlg::OnInitDialog()
{
    // The base call runs the first data exchange, so the controls already show the members before
    // their states are adjusted below.
    CDialog::OnInitDialog();
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(IDC_REFINE_BALANCE))) {
        slider->SetRange(0, 100);
        slider->SetTicFreq(10);
        // The text holds a fraction and the slider whole percent: "0.50" becomes position 50.
        slider->SetPos(int(std::atof(m_costBalanceText.GetString()) * 100));
    }
    GetDlgItem(IDC_REFINE_AUTO_SETTINGS)->EnableWindow(m_autoBuild);
    ShowLocation();
    return TRUE;
}

// Works from m_inputFilesOnly, not from the check box, so the member must be current before the
// call.
void CDiff42RefineDlg::ShowLocation()
{
    GetDlgItem(IDC_REFINE_SCRIPT_PATH)->ShowWindow(m_inputFilesOnly ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_REFINE_LOCATION)->EnableWindow(m_inputFilesOnly);
}

void CDiff42RefineDlg::OnHScroll(UINT, UINT, CScrollBar* control)
{
    auto* slider = dynamic_cast<CSliderCtrl*>(control);
    // Scroll messages of other controls, or of none, are ignored.
    if (!slider || slider->GetDlgCtrlID() != IDC_REFINE_BALANCE)
        return;
    // Position 50 gives "0.50". The field must be set as well as the member, since the next
    // exchange reads the field back.
    m_costBalanceText.Format("%3.2f", slider->GetPos() * 0.01);
    SetDlgItemText(IDC_REFINE_BALANCE_TEXT, m_costBalanceText);
}

void CDiff42RefineDlg::OnAutoBuild()
{
    // Reads the button itself, as m_autoBuild keeps its old value until the next data exchange.
    GetDlgItem(IDC_REFINE_AUTO_SETTINGS)->EnableWindow(IsDlgButtonChecked(IDC_REFINE_AUTO_BUILD));
}

void CDiff42RefineDlg::OnInputFilesOnly()
{
    m_inputFilesOnly = IsDlgButtonChecked(IDC_REFINE_INPUT_ONLY) ? 1 : 0;
    ShowLocation();
}

void CDiff42RefineDlg::OnLocation()
{
    CString filter, title;
    filter.LoadString(IDS_SCRIPT_FILTER);
    title.LoadString(IDS_SAVE_SCRIPT_AS);
    CFileDialog dialog(FALSE, "inp", m_scriptPath, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    // The dialog keeps only this pointer, so title has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    m_scriptPath = dialog.GetPathName();
    SetDlgItemText(IDC_REFINE_SCRIPT_PATH, m_scriptPath);
}

void CDiff42RefineDlg::OnAutoBuildSettings()
{
    CAutoBuildDlg dialog(this);
    dialog.SetSettings(m_autoBuildSettings);
    dialog.m_adjust = theConf.Display.AutoAdjust;
    dialog.m_cellEdges = theConf.Build.AutoCell;
    if (m_structure)
        dialog.m_atomTypes.Copy(m_structure->atomTypes.types);
    // The nested dialog edits a copy of the bond types, so Cancel leaves m_bondTypes as it was.
    dialog.m_bondTypes.Copy(m_bondTypes);
    dialog.m_structure = m_structure;
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetSettings(m_autoBuildSettings);
    m_autoBuildChosen = true;
    theConf.Display.AutoAdjust = dialog.m_adjust;
    theConf.Build.AutoCell = dialog.m_cellEdges;
    m_bondTypes.Copy(dialog.m_bondTypes);
}

void CDiff42RefineDlg::ApplyAutoBuild(CStructure& structure) const
{
    structure.autoBuild = m_autoBuildSettings;
    // Must follow the assignment above, which overwrites the whole settings object including this
    // flag.
    structure.autoBuild.leading = m_autoBuild;
    structure.bondTypes.bondTypes.Copy(m_bondTypes);
    theConf.AutoBuild.Enable = m_autoBuild;
    // The settings come from the structure, chosen there by a solution run or an import for this
    // structure alone; only the user's own choice becomes the default.
    if (m_autoBuildChosen)
        StoreAutoBuildDefaults(m_autoBuildSettings);
}
