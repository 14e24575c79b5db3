// Step 7 of the wizard: seeds, the cost function's balance, speed and method. The convergence
// criterion passes through unseen; only the refinement dialog edits it.
#include "setup/diff42wizsheet.h"

#include "platform/ui/ddx.h"

#include <cstdlib>

namespace {

constexpr int SpeedLow = 1;
constexpr int SpeedHigh = 10;
// The slider's 0 to 100 stands for a balance of 0.00 to 1.00.
constexpr int BalanceSteps = 100;
constexpr int BalanceTicks = 10;
constexpr int MaxSeed = 999999;
constexpr int MaxTextLength = 32;

// An empty field is -1; a value below 1 shows as an empty field.
void ExchangeSeed(CDataExchange* pDX, int id, int& seed)
{
    // Towards the dialog, -1 and 0 both give an empty field.
    if (!pDX->m_bSaveAndValidate) {
        if (seed < 1)
            pDX->m_pDlgWnd->SetDlgItemText(id, "");
        else
            DDX_Text(pDX, id, seed);
        return;
    }
    CString text;
    pDX->m_pDlgWnd->GetDlgItemText(id, text);
    text.Trim();
    // An empty field is caught before DDX_Text, which would refuse it as no number. Blanks alone
    // thus give -1, while a typed 0 fails the range check that starts at 1.
    if (text.IsEmpty()) {
        seed = -1;
        return;
    }
    DDX_Text(pDX, id, seed);
    DDV_MinMaxInt(pDX, seed, 1, MaxSeed);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42WizOptDlg, CPropertyPage)
ON_WM_HSCROLL()
ON_CBN_SELCHANGE(IDC_WIZ_FILLING_METHOD, &CDiff42WizOptDlg::OnMethod)
END_MESSAGE_MAP()

void CDiff42WizOptDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPT_SPEED, m_speed);
    DDX_Control(pDX, IDC_OPT_BALANCE, m_balance);
    ExchangeSeed(pDX, IDC_OPT_SEED_FROM, m_seedFrom);
    ExchangeSeed(pDX, IDC_OPT_SEED_TO, m_seedTo);
    DDX_Text(pDX, IDC_OPT_LIMIT, m_convergenceLimit);
    DDV_MinMaxFloat(pDX, m_convergenceLimit, 0.0f, 100.0f);
    DDX_Text(pDX, IDC_OPT_STEPS, m_convergenceSteps);
    DDV_MinMaxInt(pDX, m_convergenceSteps, 0, 1000000);
    // Balance and speed are held as text. The sliders are not part of the exchange: OnSetActive
    // places them from the text and OnHScroll writes it back.
    DDX_Text(pDX, IDC_OPT_BALANCE_TEXT, m_costBalanceText);
    DDV_MaxChars(pDX, m_costBalanceText, MaxTextLength);
    DDX_Text(pDX, IDC_OPT_SPEED_TEXT, m_speedText);
    DDV_MaxChars(pDX, m_speedText, MaxTextLength);
    DDX_CBIndex(pDX, IDC_WIZ_FILLING_METHOD, m_method);
}

BOOL CDiff42WizOptDlg::OnInitDialog()
{
    // The entries must exist before the base call selects one by index. Their order is the meaning
    // of m_method: 0 is global, 1 is local.
    auto* methods = static_cast<CComboBox*>(GetDlgItem(IDC_WIZ_FILLING_METHOD));
    methods->AddString("Global (Simulated Annealing)");
    methods->AddString("Local (\"Refinement\")");
    CDiff42WizPage::OnInitDialog();
    m_speed.SetRange(SpeedLow, SpeedHigh);
    m_balance.SetRange(0, BalanceSteps);
    m_balance.SetTicFreq(BalanceTicks);
    GetDlgItem(IDC_WIZ_ADVANCED)->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDiff42WizOptDlg::OnSetActive()
{
    CDiff42WizSheet& sheet = Sheet();
    // The method follows the composition as step 3 left it, before the controls show it.
    m_localAllowed = sheet.ClassifyComposition() == CompositionComplete;
    m_method = sheet.ChooseMethod();
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    m_speed.SetPos(std::atoi(m_speedText.GetString()));
    // The text "0.50" puts the slider at 50, and OnHScroll turns 50 back into "0.50".
    m_balance.SetPos(int(std::atof(m_costBalanceText.GetString()) * BalanceSteps));
    // A balance needs both terms. If diffraction or potential is left out, the slider is disabled
    // and its text hidden.
    const bool balanced = !sheet.m_noDiffraction && !sheet.m_noPotential;
    m_balance.EnableWindow(balanced);
    GetDlgItem(IDC_OPT_BALANCE_TEXT)->ShowWindow(balanced ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_WIZ_FILLING_METHOD)->EnableWindow(m_localAllowed);
    static_cast<CComboBox*>(GetDlgItem(IDC_WIZ_FILLING_METHOD))->SetCurSel(m_method);
    EnableConvergence();
    return TRUE;
}

void CDiff42WizOptDlg::EnableConvergence()
{
    // Limit and step count can be edited for the local method alone.
    GetDlgItem(IDC_OPT_LIMIT)->EnableWindow(m_method == 1);
    GetDlgItem(IDC_OPT_STEPS)->EnableWindow(m_method == 1);
}

void CDiff42WizOptDlg::OnHScroll(UINT, UINT, CScrollBar* bar)
{
    // Without a control the id is 0, which is meant to match neither slider.
    const int id = bar ? bar->GetDlgCtrlID() : 0;
    if (id == int(IDC_OPT_SPEED)) {
        m_speedText.Format("%d", m_speed.GetPos());
        SetDlgItemText(IDC_OPT_SPEED_TEXT, m_speedText);
    } else if (id == int(IDC_OPT_BALANCE)) {
        m_costBalanceText.Format("%3.2f", m_balance.GetPos() * 0.01);
        SetDlgItemText(IDC_OPT_BALANCE_TEXT, m_costBalanceText);
    }
}

void CDiff42WizOptDlg::OnMethod()
{
    m_method = static_cast<CComboBox*>(GetDlgItem(IDC_WIZ_FILLING_METHOD))->GetCurSel();
    EnableConvergence();
    // OnSetActive sets m_method anew through ChooseMethod. The user's own choice is kept apart
    // here so that it survives leaving and returning.
    m_methodChoice = m_method;
}

LRESULT CDiff42WizOptDlg::OnWizardNext()
{
    // Returning -1 keeps the wizard on this page, with the refused field as it was typed.
    if (!UpdateData(TRUE))
        return -1;
    // Seeds 20 to 5 become 5 to 20. If the second field alone holds a 7, it moves to the first and
    // the second becomes -1, which shows as empty.
    if (m_seedFrom > 0 && m_seedTo > 0 && m_seedTo < m_seedFrom) {
        std::swap(m_seedFrom, m_seedTo);
    } else if (m_seedTo > 0 && m_seedFrom <= 0) {
        m_seedFrom = m_seedTo;
        m_seedTo = -1;
    }
    // Writes the reordered seeds back to the fields, so that the page shows what is stored.
    UpdateData(FALSE);
    return 0;
}
