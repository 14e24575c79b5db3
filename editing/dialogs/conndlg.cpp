/*
 * Edits the bond rules of a structure: which pairs of atom types to connect and within which
 * distances. A rule's index is also its line in the list box, while a combo box entry counts only
 * the selected lines, so OnPairChosen translates between the two. m_current is the rule whose
 * range the edits and the histogram show; choosing another ends in ShowCurrentPair, and a new
 * bound goes through TakeBound. The list's selection says which pairs are wanted until Connect or
 * OK copies it into the rules.
 */
#include "editing/dialogs/conndlg.h"

#include "editing/dialogs/connsettingsdlg.h"
#include "editing/dialogs/listselection.h"

#include "analysis/diststatistics.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/cursor.h"
#include "platform/ui/listbox.h"

#include <cstdlib>
#include <vector>

namespace {

// Upper limits in Å for typed bounds. A typed value outside 0 to its limit is ignored: 6 as a
// minimum leaves the rule as it was, while 6 as a maximum is taken.
constexpr float MinimumLimit = 5.0f;
constexpr float MaximumLimit = 15.0f;

// The element symbol and charge a type brings to the statistics: a mixed type its first
// component's.
void StatisticsSpecies(const CAtomType& type, CString& symbol, float& charge)
{
    const bool mixed = type.IsMixed();
    const int element = mixed ? type.componentElements[0] : type.element;
    charge = mixed ? type.componentCharges[0] : type.charge;
    // Element numbers above 109 get an empty symbol and are not looked up in the symbol table.
    symbol = element > 109 ? CString() : ElementSymbolText(element);
}

CString DistanceText(float value)
{
    CString text;
    text.Format("%5.3f", value);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CConnDlg, CDialog)

BEGIN_MESSAGE_MAP(CConnDlg, CDialog)
ON_LBN_SELCHANGE(IDC_CONN_PAIRS, &CConnDlg::OnPairsChanged)
ON_CBN_SELCHANGE(IDC_CONN_PAIR, &CConnDlg::OnPairChosen)
ON_EN_KILLFOCUS(IDC_CONN_DMIN, &CConnDlg::OnMinimumLeft)
ON_EN_KILLFOCUS(IDC_CONN_DMAX, &CConnDlg::OnMaximumLeft)
ON_NOTIFY(HISTOGRAM_MINIMUM_CHANGED, IDC_HISTOGRAM, &CConnDlg::OnMinimumDragged)
ON_NOTIFY(HISTOGRAM_MAXIMUM_CHANGED, IDC_HISTOGRAM, &CConnDlg::OnMaximumDragged)
ON_BN_CLICKED(IDC_CONN_EVALUATE, &CConnDlg::OnEvaluate)
ON_BN_CLICKED(IDC_CONN_RESET, &CConnDlg::OnReset)
ON_BN_CLICKED(IDC_CONN_CONNECT, &CConnDlg::OnConnect)
ON_BN_CLICKED(IDC_CONN_STATISTICS, &CConnDlg::OnStatistics)
ON_BN_CLICKED(IDC_CONN_SETTINGS, &CConnDlg::OnSettings)
END_MESSAGE_MAP()

CConnDlg::CConnDlg(CWnd* pParentWnd) : CDialog(IDD_CONNECTIVITY, pParentWnd)
{
    // Both arrays start empty; the second argument is the step by which they grow, larger for the
    // distances because one pair can have very many.
    m_rules.SetSize(0, 16);
    m_distances.SetSize(0, 1024);
}

// Rule fields atomType1 and atomType2 index this array, so the rules must be read with the types
// they were made for. Without m_atomTypes the structure's own are used, which needs m_structure to
// be set.
const CArray<CAtomType>& CConnDlg::AtomTypes() const
{
    return m_atomTypes ? *m_atomTypes : m_structure->atomTypes.types;
}

CListBox& CConnDlg::Pairs()
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_CONN_PAIRS));
}

CComboBox& CConnDlg::PairChoice()
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_CONN_PAIR));
}

// The short form for the combo box, made with FALSE. The list lines use TRUE and are the ones
// TakeBound rewrites when a bound changes.
CString CConnDlg::PairText(int rule) const
{
    CString text;
    m_structure->bondTypes.FormatBondType(m_rules[rule], &AtomTypes(), text, FALSE);
    return text;
}

BOOL CConnDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The histogram has to be attached before FillLists, which ends by drawing it.
    m_histogram.SubclassDlgItem(IDC_HISTOGRAM, this);
    if (m_restricted) {
        GetDlgItem(IDC_CONN_EVALUATE)->EnableWindow(FALSE);
        GetDlgItem(IDC_CONN_CONNECT)->EnableWindow(FALSE);
        // The check box is disabled here, so this value stands unless FillLists finds no usable
        // statistics file and sets it back to 0.
        m_statistics = 1;
        GetDlgItem(IDC_CONN_STATISTICS)->EnableWindow(FALSE);
    }
    CheckDlgButton(IDC_CONN_STATISTICS, m_statistics ? BST_CHECKED : BST_UNCHECKED);
    FillLists(m_preselectedElement);
    return TRUE;
}

// Rebuilds both lists from the enabled flags, so a selection not yet copied into the rules is
// replaced by what the flags say.
void CConnDlg::FillLists(int element)
{
    CListBox& list = Pairs();
    CComboBox& combo = PairChoice();
    list.SetRedraw(FALSE);
    combo.SetRedraw(FALSE);
    list.ResetContent();
    combo.ResetContent();
    const CArray<CAtomType>& types = AtomTypes();
    m_current = -1;
    int choice = -1;
    // Looks for the first enabled rule with the element on either side. m_current becomes its
    // index among all rules and choice its index among the enabled ones: with rules 0, 3 and 4
    // enabled and rule 3 the first match, they are 3 and 1. The search needs types handed over by
    // the caller.
    if (element > 0 && m_atomTypes) {
        int enabled = 0;
        for (INT_PTR i = 0; i < m_rules.GetSize() && m_current < 0; ++i) {
            const CBondType& rule = m_rules[i];
            if (!rule.enabled)
                continue;
            if (types[rule.atomType1].element == element || types[rule.atomType2].element == element) {
                m_current = int(i);
                choice = enabled;
            }
            ++enabled;
        }
    }
    m_structure->bondTypes.FillList(&list, &m_rules, &types, TRUE);
    m_selectedCount = 0;
    for (INT_PTR i = 0; i < m_rules.GetSize(); ++i)
        if (m_rules[i].enabled) {
            list.SetSel(int(i), TRUE);
            combo.AddString(PairText(int(i)));
            // No rule matched the element, or none was asked for: the first enabled rule becomes
            // current, which is entry 0 of the combo box.
            if (m_current < 0) {
                m_current = int(i);
                choice = 0;
            }
            // Counted here because OnPairsChanged compares against it to tell whether the
            // selection has grown or shrunk.
            ++m_selectedCount;
        }
    combo.SetCurSel(choice);
    list.SetRedraw(TRUE);
    combo.SetRedraw(TRUE);
    if (m_current >= 0) {
        SetDlgItemText(IDC_CONN_DMIN, DistanceText(m_rules[m_current].minDistance));
        SetDlgItemText(IDC_CONN_DMAX, DistanceText(m_rules[m_current].maxDistance));
    }
    const CString path = DistanceStatisticsPath(theConf.DistanceStatistics.DistStatPath);
    if (IsDistanceStatisticsFile(path)) {
        m_statisticsPath = path;
    } else {
        // Without a usable file the statistics are switched off and their check box hidden, also
        // when the caller asked for them.
        m_statistics = 0;
        CheckDlgButton(IDC_CONN_STATISTICS, BST_UNCHECKED);
        GetDlgItem(IDC_CONN_STATISTICS)->ShowWindow(SW_HIDE);
    }
    ShowCurrentPair();
}

void CConnDlg::LoadStatistics()
{
    // Cleared before the early return, so that switching the statistics off or having no current
    // pair leaves no bins of the previous pair on display.
    std::fill(std::begin(m_histogram.m_statistics), std::end(m_histogram.m_statistics), WORD(0));
    if (!m_statistics || m_current < 0 || m_statisticsPath.IsEmpty())
        return;
    const CBondType& rule = m_rules[m_current];
    CString symbols[2];
    float charges[2];
    StatisticsSpecies(AtomTypes()[rule.atomType1], symbols[0], charges[0]);
    StatisticsSpecies(AtomTypes()[rule.atomType2], symbols[1], charges[1]);
    SHORT bins[DistanceStatisticsBins] = {};
    // The bins are copied only when the reader reports a positive result; otherwise the cleared
    // ones stay.
    if (ReadDistanceStatistics(m_statisticsPath, symbols[0], charges[0], symbols[1], charges[1], bins) > 0)
        for (int i = 0; i < DistanceStatisticsBins; ++i)
            m_histogram.m_statistics[i] = WORD(bins[i]);
}

int CConnDlg::CollectDistances()
{
    m_distances.RemoveAll();
    if (m_current < 0)
        return -1;
    // A copy of the rule with its range widened to the whole histogram, so the distances outside
    // the bonding range show too and the rule itself is untouched. With a histogram maximum of 5 Å
    // the window runs from 0.01 to 4.999.
    CBondType window = m_rules[m_current];
    window.minDistance = 0.01f;
    window.maxDistance = theConf.Display.HistoMaxDist - 0.001f;
    CWaitCursor wait;
    m_structure->CollectPairDistances(&m_distances, window, FALSE);
    return int(m_distances.GetSize());
}

// The statistics are loaded first because the redraw at the end shows both sets. UpdateWindow
// paints at once instead of waiting for the next paint message.
void CConnDlg::ShowCurrentPair()
{
    LoadStatistics();
    if (m_current >= 0) {
        CollectDistances();
        const CBondType& rule = m_rules[m_current];
        const float range[2] = {rule.minDistance, rule.maxDistance};
        m_histogram.SetDistances(&m_distances, range);
    } else {
        m_distances.RemoveAll();
        m_histogram.SetDistances(nullptr, nullptr);
    }
    m_histogram.Invalidate();
    m_histogram.UpdateWindow();
}

// Accepts -1 for no pair: the edits are then emptied and disabled and the histogram is cleared.
void CConnDlg::MakeCurrent(int rule)
{
    m_current = rule;
    const BOOL any = rule >= 0;
    GetDlgItem(IDC_CONN_DMIN)->EnableWindow(any);
    GetDlgItem(IDC_CONN_DMAX)->EnableWindow(any);
    SetDlgItemText(IDC_CONN_DMIN, any ? DistanceText(m_rules[rule].minDistance) : CString());
    SetDlgItemText(IDC_CONN_DMAX, any ? DistanceText(m_rules[rule].maxDistance) : CString());
    ShowCurrentPair();
}

void CConnDlg::OnPairsChanged()
{
    CListBox& list = Pairs();
    const std::vector<int> lines = SelectedLines(list);
    if (int(lines.size()) == m_selectedCount)
        return;
    m_selectedCount = int(lines.size());
    CComboBox& combo = PairChoice();
    combo.ResetContent();
    if (lines.empty()) {
        MakeCurrent(-1);
        return;
    }
    for (int line : lines)
        combo.AddString(PairText(line));
    // The caret line when it is selected, else the next selected line after it, from the top again.
    const int caret = list.GetCurSel();
    size_t chosen = 0;
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k] >= caret) {
            chosen = k;
            break;
        }
    // Setting the selection from code sends no CBN_SELCHANGE, hence the direct call of
    // OnPairChosen.
    combo.SetCurSel(int(chosen));
    OnPairChosen();
}

void CConnDlg::OnPairChosen()
{
    const std::vector<int> lines = SelectedLines(Pairs());
    const int choice = PairChoice().GetCurSel();
    MakeCurrent(choice >= 0 && choice < int(lines.size()) ? lines[size_t(choice)] : -1);
}

void CConnDlg::TakeBound(int which, float value)
{
    if (m_current < 0)
        return;
    CBondType& rule = m_rules[m_current];
    (which == 0 ? rule.minDistance : rule.maxDistance) = value;
    const float range[2] = {rule.minDistance, rule.maxDistance};
    // The collected distances can be reused, since CollectDistances ignores the rule's own bounds;
    // only the marked range moves.
    m_histogram.SetDistances(&m_distances, range);
    m_histogram.Invalidate();
    CString line;
    m_structure->bondTypes.FormatBondType(rule, &AtomTypes(), line, TRUE);
    CListBox& list = Pairs();
    // A list box line cannot be changed in place, so it is deleted and inserted again. The new
    // line starts unselected, and SetSel restores the selection the current pair had;
    // m_selectedCount therefore stays right.
    list.DeleteString(UINT(m_current));
    list.InsertString(m_current, line);
    list.SetSel(m_current, TRUE);
}

void CConnDlg::OnMinimumLeft()
{
    CString text;
    GetDlgItemText(IDC_CONN_DMIN, text);
    text.Trim();
    if (text.IsEmpty())
        return;
    const float value = float(std::atof(text));
    if (value >= 0.0f && value <= MinimumLimit)
        TakeBound(0, value);
}

void CConnDlg::OnMaximumLeft()
{
    CString text;
    GetDlgItemText(IDC_CONN_DMAX, text);
    text.Trim();
    if (text.IsEmpty())
        return;
    const float value = float(std::atof(text));
    if (value >= 0.0f && value <= MaximumLimit)
        TakeBound(1, value);
}

void CConnDlg::OnMinimumDragged(NMHDR*, LRESULT* result)
{
    // The edit is filled from the histogram's range, so field, rule and list line agree after the
    // drag.
    SetDlgItemText(IDC_CONN_DMIN, DistanceText(m_histogram.m_range[0]));
    TakeBound(0, m_histogram.m_range[0]);
    *result = 0;
}

void CConnDlg::OnMaximumDragged(NMHDR*, LRESULT* result)
{
    SetDlgItemText(IDC_CONN_DMAX, DistanceText(m_histogram.m_range[1]));
    TakeBound(1, m_histogram.m_range[1]);
    *result = 0;
}

void CConnDlg::OnEvaluate()
{
    {
        CWaitCursor wait;
        // The default ranges are restored first, because the test below counts distances inside
        // each rule's range. A pair is then enabled exactly when the structure has at least one
        // such distance.
        m_structure->bondTypes.ResetDistances(&m_rules);
        for (INT_PTR i = 0; i < m_rules.GetSize(); ++i)
            m_rules[i].enabled = m_structure->CollectPairDistances(nullptr, m_rules[i], TRUE) > 0;
    }
    // Called outside the block so that the wait cursor is gone, and with 0 so that the first pair
    // found becomes current whatever element was preselected.
    FillLists(0);
}

void CConnDlg::OnReset()
{
    {
        CWaitCursor wait;
        m_structure->bondTypes.ResetDistances(&m_rules);
    }
    FillLists(m_preselectedElement);
}

void CConnDlg::TakeEnabledFromSelection()
{
    CListBox& list = Pairs();
    // GetSel gives a positive value for a selected line, 0 for an unselected one and -1 on error;
    // the last counts as not enabled.
    for (INT_PTR i = 0; i < m_rules.GetSize(); ++i)
        m_rules[i].enabled = list.GetSel(int(i)) > 0;
}

void CConnDlg::OnConnect()
{
    TakeEnabledFromSelection();
    // SendMessage returns only after the main window has handled the message, so the pointer to
    // m_rules stays valid throughout. The dialog remains open.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CONNECTATOMS, 0, reinterpret_cast<LPARAM>(&m_rules));
}

void CConnDlg::OnStatistics()
{
    m_statistics = IsDlgButtonChecked(IDC_CONN_STATISTICS) != 0;
    ShowCurrentPair();
}

void CConnDlg::OnSettings()
{
    CConnSettingsDlg settings(this);
    // The settings dialog works on copies of these values, so Cancel leaves the configuration
    // alone.
    settings.m_factors[0] = theConf.Build.BondSphereFactors[0];
    settings.m_factors[1] = theConf.Build.BondSphereFactors[1];
    settings.m_maxDistance = theConf.Display.HistoMaxDist;
    if (settings.DoModal() != IDOK)
        return;
    theConf.Build.BondSphereFactors[0] = settings.m_factors[0];
    theConf.Build.BondSphereFactors[1] = settings.m_factors[1];
    theConf.Display.HistoMaxDist = settings.m_maxDistance;
    m_histogram.m_maxDistance = settings.m_maxDistance;
    // The axis is 5 or 10 Å long, and its scale keeps the plot 500 wide: 5 times 100 or 10 times
    // 50. A maximum of 5.0 still takes the short axis, 7.5 the long one.
    m_histogram.m_axisRange = settings.m_maxDistance > 5.0f ? 10 : 5;
    m_histogram.m_scale = m_histogram.m_axisRange == 10 ? 50.0f : 100.0f;
    m_histogram.m_plotWidth = 500;
    // Collects the distances again, as their upper limit follows HistoMaxDist. The ranges in
    // m_rules are not touched here.
    ShowCurrentPair();
}

void CConnDlg::OnOK()
{
    TakeEnabledFromSelection();
    CDialog::OnOK();
}
