// The Lennard-Jones parameter sheet: the pairs' A and C with their fit modes, the reference
// structures, and the check that refuses a set in which a pair of opposite charges has no
// repulsion.
#include "setup/potparmsljsheet.h"

#include "setup/moleculefile.h"
#include "setup/fitfiles.h"
#include "setup/repulsiontable.h"

#include "resources/resourceareas.h"

#include "jobs/enginerun.h"
#include "jobs/files/jobscript.h"
#include "jobs/potentialfile.h"
#include "model/base/conf.h"
#include "model/base/valuetext.h"
#include "model/filehelpers.h"
#include "model/resources.h"

#include "platform/core/file.h"
#include "platform/os/replacefile.h"
#include "platform/os/system.h"

#include "platform/ui/button.h"
#include "platform/ui/controlnotify.h"
#include "platform/ui/cursor.h"
#include "platform/ui/ddx.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Marks an A, C or charge that is not set. It is compared exactly, which works because -999 has an
// exact value both as float and as double.
constexpr double UnsetValue = -999.0;
// ReadValue parses no more than this many characters of a field.
constexpr int TextLimit = 31;
// The position of a button is the ljFitMode it stands for: 0 fits nothing, 1 fits A, 2 fits C.
// OnPairChanged checks the buttons by this index.
constexpr UINT FitButtons[] = {IDC_LJ_FIT_NONE, IDC_LJ_FIT_A, IDC_LJ_FIT_C};

// A charge of 0 has no sign: +1 with -2 is opposite, +1 with 0 is not.
bool OppositeSigns(const CDiff42AtomTypePair& pair)
{
    return (pair.charge1 > 0 && pair.charge2 < 0) || (pair.charge1 < 0 && pair.charge2 > 0);
}

const char* FitModeText(int mode)
{
    return mode == 1 ? "A" : mode == 2 ? "C" : "no";
}

// An edit field's value: empty or not a number is unset.
double ReadValue(CWnd& page, UINT id)
{
    CString text;
    page.GetDlgItemText(int(id), text);
    text.Trim();
    double value = UnsetValue;
    // The scan stops at the first character that does not belong to a number, so "12x" reads as
    // 12. It also accepts "inf" and "nan", which the finite test turns into unset.
    if (text.IsEmpty() || std::sscanf(text.Left(TextLimit).GetString(), "%lf", &value) != 1 || !std::isfinite(value))
        return UnsetValue;
    return value;
}

// Six decimals are kept, so a value that goes through an edit field and back is rounded:
// 0.12345678 is shown as 0.123457, and TakeAC stores that.
CString EditText(double value)
{
    if (value == UnsetValue)
        return CString();
    char text[64];
    std::snprintf(text, sizeof text, "%8.6lf", value);
    return TrimTrailingZeros(text);
}

}  // namespace

// One unset value is enough to replace both: a pair with A = 5 and C unset gets C = 0 and an A
// chosen by its charges, not 5. A pair with both values set is left alone.
void FillUnsetLennardJones(CDiff42AtomTypePair& pair)
{
    if (pair.ljA != UnsetValue && pair.ljC != UnsetValue)
        return;
    pair.ljC = 0;
    // An unset charge is -999 and so would pass for negative; it has to be excluded before both
    // charges count as anions.
    const bool anions =
        pair.charge1 < 0 && pair.charge1 != float(UnsetValue) && pair.charge2 < 0 && pair.charge2 != float(UnsetValue);
    pair.ljA = anions ? AnionPairA : 0;
}

namespace {

// Exact comparison is meant: any difference in these values makes EditPotentialParameters write
// the pairs back to the job.
bool SameValues(const CDiff42AtomTypePair& a, const CDiff42AtomTypePair& b)
{
    return a.IsSamePair(b) && a.ljA == b.ljA && a.ljC == b.ljC && a.ljFitMode == b.ljFitMode &&
           a.repulsionDistance == b.repulsionDistance;
}

}  // namespace

// The sheet works on copies, and the job's pairs are written only after OK and only when something
// differs. The result is 1 when they were written and 0 otherwise; without a structure the sheet
// opens with no pairs and the result is 0.
int EditPotentialParameters(CStructure* structure, CWnd* parent, const std::function<void()>& beforeChange)
{
    CPotParmsLJSheet sheet(parent);
    if (structure) {
        const CArray<CDiff42AtomTypePair>& job = structure->diff42.typePairs;
        // Pairs the job already has take precedence; only a job without any gets them built from
        // the structure and filled from the stored parameters.
        if (job.GetSize() > 0) {
            sheet.m_pairs.Copy(job);
        } else {
            structure->BuildAtomTypePairs(sheet.m_pairs);
            for (INT_PTR i = 0; i < sheet.m_pairs.GetSize(); ++i)
                theResources.GetPotentialParameters(sheet.m_pairs[i]);
        }
        for (INT_PTR i = 0; i < sheet.m_pairs.GetSize(); ++i) {
            CDiff42AtomTypePair& pair = sheet.m_pairs[i];
            FillUnsetLennardJones(pair);
            if (pair.repulsionDistance < 0) {
                // Rounds to two decimals: 1.376 becomes 137.6, then 138 after adding 0.5 and
                // cutting, and finally 1.38. A default that rounds to 0 or less is not taken, and
                // the distance stays unset.
                const float value =
                    float(int(DefaultRepulsionDistance(pair.element1, pair.element2) * 100.0f + 0.5f)) / 100.0f;
                if (value > 0)
                    pair.repulsionDistance = value;
            }
        }
    }
    // Makes the parameters page check and lock its box for storing the values, and keeps that
    // forced state out of the configuration.
    sheet.m_parametersPage.m_fromDocument = 1;
    if (sheet.DoModal() != IDOK || !structure)
        return 0;
    CArray<CDiff42AtomTypePair>& job = structure->diff42.typePairs;
    // Different sizes count as a change at once, which also keeps the loop below from reading past
    // the shorter array. Pairs are compared position by position.
    bool changed = job.GetSize() != sheet.m_pairs.GetSize();
    for (INT_PTR i = 0; i < job.GetSize() && !changed; ++i)
        changed = !SameValues(job[i], sheet.m_pairs[i]);
    if (!changed)
        return 0;
    // Called once a change is certain and before the first write, so the callback still sees the
    // old pairs. It must hold a callable target, as calling an empty std::function throws.
    beforeChange();
    job.SetSize(sheet.m_pairs.GetSize());
    for (INT_PTR i = 0; i < job.GetSize(); ++i)
        job[i] = sheet.m_pairs[i];
    return 1;
}

// Both pages are members of the sheet and are added by address, so they live as long as it does.
// The flags take away the Apply and Help buttons, leaving OK and Cancel to end the sheet.
CPotParmsLJSheet::CPotParmsLJSheet(CWnd* parent) : CPropertySheet(IDS_LJ_CAPTION, parent)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_parametersPage.m_psp.dwFlags &= ~PSP_HASHELP;
    m_referencesPage.m_psp.dwFlags &= ~PSP_HASHELP;
    AddPage(&m_parametersPage);
    AddPage(&m_referencesPage);
}

// The three fit buttons share one range entry, so their identifiers must be consecutive, from
// IDC_LJ_FIT_NONE to IDC_LJ_FIT_C. A and C share the handler for losing the focus.
BEGIN_MESSAGE_MAP(CPotParmsLJDlg, CPropertyPage)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_POT_PAIRS, &CPotParmsLJDlg::OnPairChanged)
ON_EN_KILLFOCUS(IDC_LJ_A, &CPotParmsLJDlg::OnValueLeft)
ON_EN_KILLFOCUS(IDC_LJ_C, &CPotParmsLJDlg::OnValueLeft){WM_COMMAND, UINT(BN_CLICKED), IDC_LJ_FIT_NONE, IDC_LJ_FIT_C,
                                                        &msgmap::CommandRange<ThisClass, &CPotParmsLJDlg::OnFitMode>},
    ON_BN_CLICKED(IDC_POT_LOAD, &CPotParmsLJDlg::OnLoad) ON_BN_CLICKED(IDC_POT_SAVE, &CPotParmsLJDlg::OnSave)
        ON_BN_CLICKED(IDC_LJ_FIT, &CPotParmsLJDlg::OnFitParameters) ON_WM_TIMER() ON_WM_DESTROY() END_MESSAGE_MAP()

            CPotParmsLJDlg::CPotParmsLJDlg()
    : CPropertyPage(IDD_POT_LENNARD_JONES), m_programFolder(GetProgramFolder())
{
}

CPotParmsLJDlg::~CPotParmsLJDlg() = default;

// The cast is unchecked and relies on the page's parent window being the sheet, so this may be
// called only while the page has its window.
CPotParmsLJSheet& CPotParmsLJDlg::Sheet() const
{
    return *static_cast<CPotParmsLJSheet*>(GetParent());
}

void CPotParmsLJDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POT_PAIRS, m_list);
    DDX_Control(pDX, IDC_LJ_CHART, m_chart);
    DDX_Control(pDX, IDC_LJ_FORMULA, m_formula);
}

BOOL CPotParmsLJDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.DeleteAllItems();
    // Each column has its heading and a sample text whose width in the list's font becomes the
    // column width.
    const char* columns[][2] = {{"Type #1", "  Type #1  "},
                                {"Type #2", "  Type #2  "},
                                {"A", "  123456.12345  "},
                                {"C", "  123456.12345  "},
                                {"Fit", "   Fit   "}};
    for (int i = 0; i < 5; ++i)
        m_list.InsertColumn(i, columns[i][0], LVCFMT_LEFT, m_list.GetStringWidth(columns[i][1]));
    // For a document the box is checked and locked, so OnOK stores the values; otherwise it starts
    // with the choice remembered from last time.
    if (m_fromDocument) {
        CheckDlgButton(IDC_POT_TO_REGISTRY, BST_CHECKED);
        GetDlgItem(IDC_POT_TO_REGISTRY)->EnableWindow(FALSE);
    } else {
        CheckDlgButton(IDC_POT_TO_REGISTRY, theConf.ParameterFit.SaveLJReg ? BST_CHECKED : BST_UNCHECKED);
    }
    m_chart.m_costMode = 1;
    m_formula.SetIcon(resources::IDB_LENNARD_JONES_FORMULA);
    // The result is not needed here: without a folder m_fitFolder stays empty, and OnFitParameters
    // refuses to start.
    MakeFitFolder();
    CPotParmsLJSheet& sheet = Sheet();
    // Editing, loading, fitting and added references all work on m_workPairs. The values reach
    // m_pairs only in OnApply, so Cancel leaves m_pairs as it was.
    sheet.m_workPairs.SetSize(0, 8);
    sheet.m_workPairs.Copy(sheet.m_pairs);
    return TRUE;
}

// The list is refilled on each activation because the references page can add pairs to
// m_workPairs. A refilled list has no selection, so the fields and fit buttons start disabled.
BOOL CPotParmsLJDlg::OnSetActive()
{
    for (UINT id : {IDC_LJ_A, IDC_LJ_C, IDC_LJ_FIT_NONE, IDC_LJ_FIT_A, IDC_LJ_FIT_C})
        GetDlgItem(id)->EnableWindow(FALSE);
    FillPairList();
    return CPropertyPage::OnSetActive();
}

// Row numbers and indices into m_workPairs are the same. The list shows five decimals while the
// edit fields show six, so the list text is for display and is not read back.
void CPotParmsLJDlg::WriteRow(int row)
{
    const CDiff42AtomTypePair& pair = Sheet().m_workPairs[row];
    m_list.SetItemText(row, 2, PotentialValueText(pair.ljA, "%7.5lf"));
    m_list.SetItemText(row, 3, PotentialValueText(pair.ljC, "%7.5lf"));
    m_list.SetItemText(row, 4, FitModeText(pair.ljFitMode));
}

void CPotParmsLJDlg::FillPairList()
{
    CPotParmsLJSheet& sheet = Sheet();
    // Refilling selects nothing; the fields must not be read into a pair on the way.
    sheet.m_selectedPair = -1;
    m_list.DeleteAllItems();
    // Rows are inserted in array order, which is what lets the other handlers use a row number as
    // a pair index.
    for (INT_PTR i = 0; i < sheet.m_workPairs.GetSize(); ++i) {
        CString type;
        m_list.InsertItem(int(i), sheet.m_workPairs[i].FormatAtomType(0, type));
        m_list.SetItemText(int(i), 1, sheet.m_workPairs[i].FormatAtomType(1, type));
        WriteRow(int(i));
    }
}

// Moves the text of the A and C fields into the pair m_selectedPair names, and returns 0 when
// there is none. An empty or unreadable field makes the value unset, which OnApply then refuses if
// the pair is one of the sheet's own.
int CPotParmsLJDlg::TakeAC()
{
    CPotParmsLJSheet& sheet = Sheet();
    if (sheet.m_selectedPair < 0 || sheet.m_selectedPair >= int(sheet.m_workPairs.GetSize()))
        return 0;
    CDiff42AtomTypePair& pair = sheet.m_workPairs[sheet.m_selectedPair];
    pair.ljA = ReadValue(*this, IDC_LJ_A);
    pair.ljC = ReadValue(*this, IDC_LJ_C);
    WriteRow(sheet.m_selectedPair);
    return 1;
}

// Brings the fields and buttons in line with the selection. One row shows its values, several rows
// share only the fit buttons, and no row disables everything.
void CPotParmsLJDlg::OnPairChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Must come first: the fields and m_selectedPair still belong to the pair selected before, and
    // its typed values would be lost once the fields are refilled.
    TakeAC();
    CPotParmsLJSheet& sheet = Sheet();
    std::vector<int> selected;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    const bool one = selected.size() == 1;
    GetDlgItem(IDC_LJ_A)->EnableWindow(one);
    GetDlgItem(IDC_LJ_C)->EnableWindow(one);
    for (UINT id : FitButtons)
        GetDlgItem(id)->EnableWindow(!selected.empty());
    int mode = -1;
    if (one) {
        sheet.m_selectedPair = selected[0];
        const CDiff42AtomTypePair& pair = sheet.m_workPairs[selected[0]];
        CString first, second;
        pair.FormatAtomType(0, first);
        pair.FormatAtomType(1, second);
        SetDlgItemText(IDC_POT_PAIR_NAME, LoadedText(IDS_LJ_PARAMETERS_FOR) + first + " .. " + second);
        SetDlgItemText(IDC_LJ_A, EditText(pair.ljA));
        SetDlgItemText(IDC_LJ_C, EditText(pair.ljC));
        mode = pair.ljFitMode;
    } else {
        // Cleared before the fields are emptied, as otherwise empty text could be read into the
        // former pair as unset values.
        sheet.m_selectedPair = -1;
        // OnValueLeft uses this flag up: the next loss of focus by A or C reads nothing and clears
        // it again.
        if (selected.empty())
            m_skipKillFocus = 1;
        SetDlgItemText(IDC_LJ_A, "");
        SetDlgItemText(IDC_LJ_C, "");
        SetDlgItemText(IDC_POT_PAIR_NAME, selected.empty() ? "" : "Multiple...");
        if (!selected.empty()) {
            // Starts from the first row's mode and falls to -1 at the first that differs. Modes 1,
            // 2, 1 give 1, -1, -1: no pair has mode -1, so it stays, and none of the three buttons
            // is checked.
            mode = sheet.m_workPairs[selected[0]].ljFitMode;
            for (int row : selected)
                if (sheet.m_workPairs[row].ljFitMode != mode)
                    mode = -1;
        }
    }
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(int(FitButtons[i]), i == mode ? BST_CHECKED : BST_UNCHECKED);
}

void CPotParmsLJDlg::OnValueLeft()
{
    if (!m_skipKillFocus)
        TakeAC();
    m_skipKillFocus = 0;
}

// The mode is the distance from the first button's identifier, so IDC_LJ_FIT_C gives 2. It is set
// on every selected row, which is how several pairs change together.
void CPotParmsLJDlg::OnFitMode(UINT id)
{
    CPotParmsLJSheet& sheet = Sheet();
    const int mode = int(id - IDC_LJ_FIT_NONE);
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        sheet.m_workPairs[row].ljFitMode = BYTE(mode);
        m_list.SetItemText(row, 4, FitModeText(mode));
    }
}

void CPotParmsLJDlg::OnLoad()
{
    const CString path = AskPotentialFileToLoad(this);
    if (path.IsEmpty())
        return;
    LoadPotentialParameters(path, PotentialLennardJones, Sheet().m_workPairs);
    // Refilling drops the selection first, so old text in the fields is not written over the
    // loaded values.
    FillPairList();
}

void CPotParmsLJDlg::OnSave()
{
    // Brings a value still being edited into the pairs before they are saved.
    TakeAC();
    SavePotentialFile(this, PotentialLennardJones, Sheet().m_workPairs);
}

// Windows asks this both when another page is chosen and when OK is pressed, so a running fit
// blocks either one. The references and pairs therefore stay as the fit was given them.
BOOL CPotParmsLJDlg::OnKillActive()
{
    if (IsFitting()) {
        AfxMessageBox(IDS_LJ_FIT_RUNNING_LEAVE, MB_ICONINFORMATION);
        return FALSE;
    }
    TakeAC();
    return CPropertyPage::OnKillActive();
}

// Appends one line for each refused pair and returns how many there were; the text passed in is
// not cleared.
int CPotParmsLJDlg::ListUnacceptablePairs(const CArray<CDiff42AtomTypePair>& pairs, CString& lines)
{
    int count = 0;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        const CDiff42AtomTypePair& pair = pairs[i];
        // A pair passes with both values set, unless its charges are opposite and A is 0, as
        // nothing would then hold the attracting atoms apart. Charges +1 and -2 with A = 0 are
        // refused; -2 and -2 with A = 0 pass.
        if (pair.ljA != UnsetValue && pair.ljC != UnsetValue && !(pair.ljA == 0 && OppositeSigns(pair)))
            continue;
        CString first, second;
        pair.FormatAtomType(0, first);
        pair.FormatAtomType(1, second);
        lines += first + " - " + second + "\n";
        ++count;
    }
    return count;
}

// Carries the edited values over to the sheet's result and checks them there. FALSE keeps the
// sheet open, so the user can correct the listed pairs.
BOOL CPotParmsLJDlg::OnApply()
{
    TakeAC();
    CPotParmsLJSheet& sheet = Sheet();
    // Pairs are matched by identity and not by position, as m_workPairs can hold further pairs
    // that came with references. Those have no counterpart in m_pairs and do not enter the result.
    for (INT_PTR i = 0; i < sheet.m_pairs.GetSize(); ++i)
        for (INT_PTR k = 0; k < sheet.m_workPairs.GetSize(); ++k)
            if (sheet.m_workPairs[k].IsSamePair(sheet.m_pairs[i]))
                sheet.m_pairs[i] = sheet.m_workPairs[k];
    CString lines;
    if (const int count = ListUnacceptablePairs(sheet.m_pairs, lines); count > 0) {
        CString text;
        text.Format(LoadedText(IDS_LJ_CANNOT_ACCEPT), count);
        AfxMessageBox(text + "\n" + lines, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return CPropertyPage::OnApply();
}

void CPotParmsLJDlg::OnOK()
{
    const bool store = IsDlgButtonChecked(IDC_POT_TO_REGISTRY) == BST_CHECKED;
    if (store) {
        // Stores all working pairs, including those that only the references brought in.
        const CArray<CDiff42AtomTypePair>& pairs = Sheet().m_workPairs;
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
            theResources.SetPotentialParameters(pairs[i], PotentialLennardJones);
    }
    // For a document the box was forced on, so its state says nothing about the user's wish and is
    // not remembered.
    if (!m_fromDocument)
        theConf.ParameterFit.SaveLJReg = store;
    CPropertyPage::OnOK();
}

BEGIN_MESSAGE_MAP(CPotParmsLJRefDlg, CPropertyPage)
ON_BN_CLICKED(IDC_REF_ADD, &CPotParmsLJRefDlg::OnAdd)
ON_BN_CLICKED(IDC_REF_REMOVE, &CPotParmsLJRefDlg::OnRemove)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_REF_LIST, &CPotParmsLJRefDlg::OnListChanged)
END_MESSAGE_MAP()

CPotParmsLJSheet& CPotParmsLJRefDlg::Sheet() const
{
    return *static_cast<CPotParmsLJSheet*>(GetParent());
}

void CPotParmsLJRefDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REF_LIST, m_list);
}

BOOL CPotParmsLJRefDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const int pairs = m_list.GetStringWidth("  Pairs  ");
    CRect client;
    m_list.GetClientRect(&client);
    // The pair count gets its fixed width and the scroll bar its room; the rest, at least 100
    // pixels, is split 6 to 4. A rest of 300 gives 180 for the path and 120 for the formula.
    const int rest = std::max(100, client.Width() - pairs - GetSystemMetrics(SM_CXVSCROLL));
    m_list.InsertColumn(0, "Path", LVCFMT_LEFT, rest * 6 / 10);
    m_list.InsertColumn(1, "Formula sum", LVCFMT_LEFT, rest * 4 / 10);
    m_list.InsertColumn(2, "Pairs", LVCFMT_LEFT, pairs);
    UpdateButtons();
    return TRUE;
}

void CPotParmsLJRefDlg::UpdateButtons()
{
    GetDlgItem(IDC_REF_REMOVE)->EnableWindow(m_list.GetItemCount() > 0 && m_list.GetSelectedCount() > 0);
}

// Adds the structures of a file as references, with a list row for each, and takes the pairs they
// need into m_workPairs. Returns the file's number of structures, or -1 when it is unknown or
// yields none.
int CPotParmsLJRefDlg::AddReferenceFile(const CString& path)
{
    CPotParmsLJSheet& sheet = Sheet();
    int index = 0;
    const int count = ReadStructuresOfFile(path, [&](CStructure& structure) {
        // Counted before the early return below, so a structure that is already listed still uses
        // up its number.
        const int k = index++;
        // A reference is known by its path, regardless of case, and its structure number. Adding a
        // file twice thus adds no second row for the same structure.
        for (INT_PTR i = 0; i < sheet.m_references.GetSize(); ++i)
            if (sheet.m_references[i].m_path.CompareNoCase(path) == 0 && sheet.m_references[i].m_structureIndex == k)
                return;
        CArray<CDiff42AtomTypePair> pairs;
        structure.BuildAtomTypePairs(pairs);
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
            bool known = false;
            // Compared as the fit's files name pairs, so charges that differ by no more than 0.01
            // do not make a second pair.
            for (INT_PTR w = 0; w < sheet.m_workPairs.GetSize() && !known; ++w)
                known = IsSameFitPair(sheet.m_workPairs[w], pairs[i]);
            if (known)
                continue;
            CDiff42AtomTypePair pair = pairs[i];
            // Stored parameters are looked up first; the defaults fill in only what is still unset
            // after that.
            theResources.GetPotentialParameters(pair);
            FillUnsetLennardJones(pair);
            sheet.m_workPairs.Add(pair);
        }
        CPotParmsRef entry;
        entry.m_path = path;
        entry.m_structureIndex = k;
        // Counts all pairs of the structure, including those that were already in m_workPairs.
        entry.m_pairCount = int(pairs.GetSize());
        // The list row takes the index of the new array entry. OnRemove and the renumbering below
        // depend on both staying in step.
        const int row = int(sheet.m_references.Add(entry));
        CString name = path;
        m_list.InsertItem(row, name);
        // The formula given in the file's own data is preferred; it is computed only when that is
        // empty.
        CString formula = structure.biblio.formulaSum;
        if (formula.IsEmpty())
            structure.GetFormulaSum(formula);
        m_list.SetItemText(row, 1, formula);
        name.Format("%d", entry.m_pairCount);
        m_list.SetItemText(row, 2, name);
    });
    if (count < 1)
        return -1;
    // Rows of a file of several structures carry the structure's number.
    for (INT_PTR i = 0; i < sheet.m_references.GetSize(); ++i) {
        CPotParmsRef& entry = sheet.m_references[i];
        if (entry.m_path.CompareNoCase(path) != 0)
            continue;
        entry.m_structureCount = count;
        if (count > 1) {
            CString name;
            // Structure numbers are shown from 1: index 0 of a file with three structures appears
            // as "#1" after the path.
            name.Format("%s#%d", entry.m_path.GetString(), entry.m_structureIndex + 1);
            m_list.SetItemText(int(i), 0, name);
        }
    }
    UpdateButtons();
    return count;
}

// Reads the remaining references again and adds those of their pairs that m_workPairs lacks.
void CPotParmsLJRefDlg::RebuildPairs()
{
    CPotParmsLJSheet& sheet = Sheet();
    for (INT_PTR i = 0; i < sheet.m_references.GetSize();) {
        const CString path = sheet.m_references[i].m_path;
        INT_PTR end = i;
        // Neighbouring references with the same path form one run, so their file is read only
        // once. With two entries of one file followed by one of another, the first run goes from 0
        // to 2 and the next starts at 2.
        while (end < sheet.m_references.GetSize() && sheet.m_references[end].m_path == path)
            ++end;
        int index = 0;
        ReadStructuresOfFile(path, [&](CStructure& structure) {
            const int k = index++;
            bool wanted = false;
            // Only structures that are still listed in this run contribute their pairs.
            for (INT_PTR e = i; e < end && !wanted; ++e)
                wanted = sheet.m_references[e].m_structureIndex == k;
            if (!wanted)
                return;
            CArray<CDiff42AtomTypePair> pairs;
            structure.BuildAtomTypePairs(pairs);
            for (INT_PTR p = 0; p < pairs.GetSize(); ++p) {
                bool known = false;
                for (INT_PTR w = 0; w < sheet.m_workPairs.GetSize() && !known; ++w)
                    known = IsSameFitPair(sheet.m_workPairs[w], pairs[p]);
                if (!known) {
                    theResources.GetPotentialParameters(pairs[p]);
                    sheet.m_workPairs.Add(pairs[p]);
                }
            }
        });
        i = end;
    }
}

void CPotParmsLJRefDlg::OnAdd()
{
    const std::vector<CString> paths = AskReferenceFiles(this);
    if (paths.empty())
        return;
    CWaitCursor wait;
    // A file that cannot be read is reported and the next one is still tried. The advice about too
    // many references looks at each file's own number of structures.
    for (const CString& path : paths) {
        const int count = AddReferenceFile(path);
        if (count < 0)
            AfxMessageBox(FormatMessageText(IDS_LJ_REFERENCE_UNREADABLE, path.GetString()), MB_ICONEXCLAMATION);
        else if (count > RecommendedReferences)
            AfxMessageBox(FormatMessageText(IDS_LJ_TOO_MANY_REFERENCES, "", RecommendedReferences), MB_ICONINFORMATION);
    }
}

void CPotParmsLJRefDlg::OnRemove()
{
    CWaitCursor wait;
    CPotParmsLJSheet& sheet = Sheet();
    // Goes from the last row to the first, so a removal does not shift the rows still to be
    // visited. The row and its array entry go together, which keeps their indices equal.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            m_list.DeleteItem(row);
            sheet.m_references.RemoveAt(row);
        }
    }
    RebuildPairs();
    UpdateButtons();
}

void CPotParmsLJRefDlg::OnListChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateButtons();
}

namespace {

// PollFit looks at the fit's files once a second. StopFit waits in steps of a quarter of a second
// and asks the user about ending the program by force after 30 seconds.
constexpr UINT PollMilliseconds = 1000;
constexpr DWORD StopCheckMilliseconds = 250;
constexpr DWORD StopPatience = 30000;

// Each line gets a line end, the last one included, and the whole text is built before the file is
// touched.
BOOL WriteFitLines(const CString& path, const CStringArray& lines)
{
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\n";
    return ReplaceFileContent(path, text.GetString(), size_t(text.GetLength()));
}

// The file's lines; false when it cannot be opened.
bool ReadFitFile(const CString& path, CStringArray& lines)
{
    CStdioFile file;
    // Opened without denying others access, because the fit program may be writing the file at the
    // same moment.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return false;
    ReadTextLines(lines, file);
    return true;
}

bool HasPartialOccupancy(const CStructure& structure)
{
    const CArray<CParm>& sites = structure.parms.sites;
    // A negative occupancy is not counted, and values from 0.999 up pass as full: 0.5 is partial,
    // 0.9995 is not.
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].occupancy >= 0 && sites[i].occupancy < 0.999f)
            return true;
    return false;
}

}  // namespace

// Creates the first folder from fit0000 to fit9999 whose name is still free, and stores it in
// m_fitFolder with its trailing slash so that file names can simply be appended. On failure
// m_fitFolder is left as it was.
BOOL CPotParmsLJDlg::MakeFitFolder()
{
    CString error;
    const CString base = GetJobBaseFolder(error);
    if (base.IsEmpty())
        return FALSE;
    for (int number = 0; number < 10000; ++number) {
        CString folder;
        folder.Format("%sfit%4.4d/", base.GetString(), number);
        // The slash is cut off for the system calls. A name that exists in any form, as a file or
        // a folder, is passed over.
        if (GetFileAttributes(folder.Left(folder.GetLength() - 1)) != INVALID_FILE_ATTRIBUTES)
            continue;
        if (!CreateDirectory(folder.Left(folder.GetLength() - 1)))
            return FALSE;
        m_fitFolder = folder;
        return TRUE;
    }
    return FALSE;
}

void CPotParmsLJDlg::OnDestroy()
{
    if (IsFitting()) {
        // The sheet closes under a running fit only after a confirmed Cancel; nothing may be
        // left running in a folder that goes.
        m_fitProcess->Terminate(1);
        m_fitProcess.reset();
    }
    KillTimer(IDT_FIT_POLL);
    // The files go first, since RemoveDirectory removes only an empty folder.
    if (!m_fitFolder.IsEmpty()) {
        DeleteFilesInFolder(m_fitFolder);
        RemoveDirectory(m_fitFolder.Left(m_fitFolder.GetLength() - 1));
        m_fitFolder.Empty();
    }
    CPropertyPage::OnDestroy();
}

// Returning FALSE keeps the sheet open. After a confirmed Cancel, StopFit returns only when the
// wait for the program is over, and OnDestroy then clears up the process and folder.
BOOL CPotParmsLJDlg::OnQueryCancel()
{
    if (IsFitting()) {
        if (AfxMessageBox(IDS_LJ_FIT_RUNNING_CANCEL, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        StopFit();
    }
    return CPropertyPage::OnQueryCancel();
}

// Writes the command file and one configuration per reference into the fit folder. FALSE means
// that a message has been shown and the fit must not start.
BOOL CPotParmsLJDlg::PrepareFitFiles()
{
    CPotParmsLJSheet& sheet = Sheet();
    CStringArray lines;
    FormatFitCommand(lines, int(sheet.m_references.GetSize()), sheet.m_workPairs);
    // A set with nothing to fit only brings a notice, and the fit goes ahead.
    bool anyFitted = false;
    for (INT_PTR i = 0; i < sheet.m_workPairs.GetSize(); ++i)
        anyFitted = anyFitted || sheet.m_workPairs[i].ljFitMode != 0;
    if (!anyFitted)
        AfxMessageBox(IDS_LJ_FIT_ALL_FIXED, MB_ICONINFORMATION);
    const CString command = m_fitFolder + "fit.fdt";
    if (!WriteFitLines(command, lines)) {
        AfxMessageBox(FormatMessageText(IDS_LJ_FIT_CANNOT_WRITE_COMMAND, command.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    bool partial = false;
    for (INT_PTR n = 0; n < sheet.m_references.GetSize(); ++n) {
        const CPotParmsRef& entry = sheet.m_references[n];
        CString name;
        // Numbered from 1 because the command file names the configurations that way.
        name.Format("fit%d.cfg", int(n + 1));
        const CString path = m_fitFolder + name;
        CStringArray configuration;
        int index = 0;
        bool found = false;
        ReadStructuresOfFile(entry.m_path, [&](CStructure& structure) {
            // The number has to advance on every visit, so it is increased inside the test; only
            // the structure this reference stands for goes further.
            if (index++ != entry.m_structureIndex)
                return;
            found = true;
            partial = partial || HasPartialOccupancy(structure);
            // The configuration lists the atoms of the cell, which a structure just read has not
            // made yet; those on the cell's faces come twice and the fit program takes them once.
            const float e = structure.build.fillEpsilon;
            // Widens the cell by the tolerance on each side: with e = 0.001 the range runs from
            // -0.001 to 1.001, so an atom at 0 is found again at 1.
            const float cell[6] = {-e, -e, -e, 1 + e, 1 + e, 1 + e};
            structure.FillStructure(1, cell, 1);
            WriteJobConfig(structure, nullptr, configuration, FALSE);
        });
        // A reference whose structure no longer reads cannot be fitted against.
        if (!found || !WriteFitLines(path, configuration)) {
            AfxMessageBox(FormatMessageText(IDS_LJ_FIT_CANNOT_WRITE_CONFIGURATION, path.GetString()),
                          MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    // Reported once after the loop, however many references have partly occupied sites.
    if (partial)
        AfxMessageBox(IDS_LJ_FIT_PARTIAL_OCCUPANCY, MB_ICONINFORMATION);
    return TRUE;
}

// The list is disabled during a fit so that the user cannot select a pair and type over values the
// fit is changing.
void CPotParmsLJDlg::ShowFitting(bool fitting)
{
    for (UINT id : {IDC_POT_LOAD, IDC_POT_SAVE, IDC_POT_PAIRS})
        GetDlgItem(id)->EnableWindow(!fitting);
    // Enabled in both states, as the same button starts and stops the fit; this also undoes the
    // disabling in StopFit.
    GetDlgItem(IDC_LJ_FIT)->EnableWindow(TRUE);
    SetDlgItemText(IDC_LJ_FIT, LoadedText(fitting ? IDS_LJ_FIT_STOP : IDS_LJ_FIT_START));
}

void CPotParmsLJDlg::OnFitParameters()
{
    if (IsFitting()) {
        StopFit();
        return;
    }
    CPotParmsLJSheet& sheet = Sheet();
    if (sheet.m_references.GetSize() == 0) {
        AfxMessageBox(IDS_LJ_FIT_NO_REFERENCES, MB_ICONINFORMATION);
        return;
    }
    // The command file is made from m_workPairs, so a value still in the fields has to be taken
    // over first.
    TakeAC();
    const CString program = m_fitFolder + FitProgram;
    // The folder is emptied only when there is one, as the comma expression runs only if the first
    // test fails. Emptying comes before the copy: it removes the stop request, progress and
    // protocol of an earlier run, which would otherwise be taken for those of the new one.
    if (m_fitFolder.IsEmpty() ||
        (DeleteFilesInFolder(m_fitFolder), !CopyFile(m_programFolder + FitProgram, program, FALSE))) {
        AfxMessageBox(FormatMessageText(IDS_LJ_FIT_NO_PROGRAM, (m_programFolder + FitProgram).GetString()),
                      MB_ICONEXCLAMATION);
        return;
    }
    if (!PrepareFitFiles())
        return;
    ChildProcessStart start;
    // The command file is given without a path because the program is started in the fit folder.
    start.arguments = {program, "fit.fdt"};
    start.folder = m_fitFolder;
    auto process = std::make_unique<CChildProcess>();
    if (!process->Start(start)) {
        AfxMessageBox(FormatMessageText(IDS_LJ_FIT_NO_PROGRAM, program.GetString()), MB_ICONEXCLAMATION);
        return;
    }
    // Handed over only after a successful start, so the early returns above leave no process
    // behind in the page.
    m_fitProcess = std::move(process);
    // PollFit charts only steps above the last one shown, so the steps of an earlier fit must go
    // or they would hold back the new ones.
    m_chart.m_steps.RemoveAll();
    m_chart.m_state = 1;
    m_chart.Invalidate();
    // Deselecting makes OnPairChanged clear m_selectedPair, so no later reading of the fields can
    // overwrite values that the fit delivers.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        m_list.SetItemState(row, 0, LVIS_SELECTED);
    ShowFitting(true);
    SetTimer(IDT_FIT_POLL, PollMilliseconds, nullptr);
}

// Asks the program to end by placing an empty file named fitstop in its folder, then waits for it.
// The process object is kept, and while the page stays open the next PollFit reads the protocol
// and resets the buttons.
void CPotParmsLJDlg::StopFit()
{
    if (!IsFitting() || m_fitFolder.IsEmpty())
        return;
    const CString request = m_fitFolder + "fitstop";
    ReplaceFileContent(request, "", 0);
    GetDlgItem(IDC_LJ_FIT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_LJ_FIT, LoadedText(IDS_LJ_FIT_TERMINATING));
    CWaitCursor wait;
    const DWORD started = GetTickCount();
    // The unsigned difference of tick counts stays right when the counter wraps: from 0xFFFFFF00
    // to 0x100 it gives 0x200, which is 512 milliseconds.
    while (m_fitProcess->Wait(StopCheckMilliseconds) == WAIT_TIMEOUT) {
        // A program that ignores the request is not waited for without end.
        if (GetTickCount() - started >= StopPatience &&
            AfxMessageBox(IDS_LJ_FIT_NOT_ENDING, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_fitProcess->Terminate(1);
            break;
        }
    }
}

void CPotParmsLJDlg::OnTimer(UINT_PTR id)
{
    if (id == IDT_FIT_POLL)
        PollFit();
}

// Runs on each timer tick: it charts a new step, takes over the parameters reached so far, and
// closes the fit once the process has ended.
void CPotParmsLJDlg::PollFit()
{
    if (!IsFitting())
        return;
    CPotParmsLJSheet& sheet = Sheet();
    CStringArray progress;
    int step = 0, percent = 0;
    float cost = 0;
    const INT_PTR charted = m_chart.m_steps.GetSize();
    // The same line is usually read several times, so only a step number above the last charted
    // one counts. A line without all its fields is skipped, and the next tick tries again.
    if (ReadFitFile(m_fitFolder + "inter.dat", progress) && progress.GetSize() > 0 &&
        ParseFitProgress(progress[0], step, cost, percent) &&
        (charted == 0 || step > m_chart.m_steps[charted - 1].stepNumber)) {
        tagDIFF42STEPINFO record;
        record.stepNumber = step;
        record.cost = cost;
        // The fit gives no value for these two fields, so they carry the mark for unset.
        record.rFactor = -999.0f;
        record.controlParameter = -999.0f;
        record.percentFinished = float(percent);
        m_chart.m_steps.Add(record);
        m_chart.Invalidate();
        CStringArray parameters;
        std::vector<int> rows;
        // The parameters are read only along with a new step; if the file cannot be opened, rows
        // stays empty and no pair is changed.
        if (ReadFitFile(m_fitFolder + "inter.par", parameters))
            ApplyIntermediateParameters(parameters, sheet.m_workPairs, &rows);
        for (int row : rows) {
            WriteRow(row);
            if (row == sheet.m_selectedPair) {
                SetDlgItemText(IDC_LJ_A, PotentialValueText(sheet.m_workPairs[row].ljA, "%7.5lf"));
                SetDlgItemText(IDC_LJ_C, PotentialValueText(sheet.m_workPairs[row].ljC, "%7.5lf"));
            }
        }
    }
    // Tested after the progress was read, so the poll that notices the end can still chart a last
    // step.
    if (m_fitProcess->Wait(0) == WAIT_TIMEOUT)
        return;
    // The process and the timer are cleared before any message box opens, because a box keeps
    // handling timer messages and would let a further poll run.
    m_fitProcess.reset();
    KillTimer(IDT_FIT_POLL);
    m_chart.m_state = 4;
    m_chart.Invalidate();
    CStringArray protocol;
    CString message;
    // A missing protocol is itself reported; otherwise only the first error or warning block is
    // shown, and a protocol without one ends the fit silently.
    if (!ReadFitFile(m_fitFolder + "fit.pro", protocol))
        AfxMessageBox(IDS_LJ_FIT_NO_PROTOCOL, MB_ICONEXCLAMATION);
    else if (FindFitProtocolMessage(protocol, LoadedText(IDS_LJ_FIT_ERROR), LoadedText(IDS_LJ_FIT_WARNING), message))
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    ShowFitting(false);
}
