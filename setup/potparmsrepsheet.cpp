// The repulsion parameter sheet: DMin of each atom-type pair, chosen beside a histogram of the
// distances the pair's two types keep in reference structures and in the distance statistics.
#include "setup/potparmsrepsheet.h"
#include "setup/moleculefile.h"

#include "analysis/diststatistics.h"
#include "jobs/potentialfile.h"
#include "model/base/conf.h"
#include "model/base/elements.h"
#include "model/filehelpers.h"
#include "model/resources.h"

#include "platform/core/file.h"
#include "platform/os/replacefile.h"
#include "platform/ui/combobox.h"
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

// Marks a DMin that has not been given. It is stored in the pair itself and tested with ==, which
// works because a float holds -999 exactly.
constexpr float UnsetDistance = -999.0f;
// Half a thousandth is the most that the field's three decimals can round away, so reading back an
// untouched value stays within this and does not count as an edit.
constexpr float DMinTolerance = 0.001f;
// The histogram's m_maxDistance is set to the same 5, so a change here needs the matching change
// there.
constexpr float ReferenceReach = 5.0f;  // Å
constexpr int TextLimit = 31;
constexpr UINT IDS_REF_ADD_TITLE = 799;
constexpr UINT IDS_REF_ADD_FILTER = 792;

// The column is as wide as the sample text in the list's own font, so the sample should be the
// longest entry expected.
void AddColumn(CListCtrl& list, int column, const char* heading, const char* sample)
{
    list.InsertColumn(column, heading, LVCFMT_LEFT, list.GetStringWidth(sample));
}

// The element symbol and charge of a pair's type, as the statistics file names them.
void TypeOf(const CDiff42AtomTypePair& pair, int which, char* symbol, float& charge)
{
    // The symbol buffer comes from the caller, which provides three chars: two letters and the
    // terminator.
    ElementNumberToSymbol(symbol, which == 0 ? pair.element1 : pair.element2);
    charge = which == 0 ? pair.charge1 : pair.charge2;
    // A charge below -9 counts as not given and is looked up as neutral: -999 becomes 0, while -2
    // stays -2.
    if (charge < -9)
        charge = 0;
}

}  // namespace

// Text for a list cell: 2.5 with "%5.3f" gives "2.500", an unset value gives "?". ShowRow compares
// with this "?" to leave the edit field empty, so the two must change together.
CString PotentialValueText(double value, const char* format)
{
    // Comparing as float also catches a double that only becomes -999 when rounded to float.
    if (value == -999.0 || float(value) == UnsetDistance)
        return "?";
    CString text;
    text.Format(format, value);
    return text;
}

CString LoadedText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Returns an empty path when the user cancels. The chosen filter is remembered in theConf for the
// next time, but only after OK.
CString AskPotentialFileToLoad(CWnd* parent)
{
    const CString filter = LoadedText(IDS_POT_OPEN_FILTER), title = LoadedText(IDS_POT_OPEN_TITLE);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, filter, parent);
    // lpstrTitle only points at the text, so the title string has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.nFilterIndex = DWORD(theConf.Files.OpenPotFormat);
    if (dialog.DoModal() != IDOK)
        return CString();
    theConf.Files.OpenPotFormat = int(dialog.m_ofn.nFilterIndex);
    return dialog.GetPathName();
}

// Writes the pairs as text, one line per entry that FormatPotentialParameters produces for this
// kind. Cancelling the dialog writes nothing; a failed write is reported here, so callers get no
// result to check.
void SavePotentialFile(CWnd* parent, int kind, const CArray<CDiff42AtomTypePair>& pairs)
{
    const CString filter = LoadedText(IDS_POT_SAVE_FILTER), title = LoadedText(IDS_POT_SAVE_TITLE);
    CFileDialog dialog(FALSE, ".pdt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, filter,
                       parent);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    CStringArray lines;
    FormatPotentialParameters(lines, kind, pairs);
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\n";
    const CString path = dialog.GetPathName();
    // Through a temporary beside the file, so that a failed write leaves the old file.
    if (!ReplaceFileContent(path, text.GetString(), size_t(text.GetLength())))
        AfxMessageBox(FormatMessageText(IDS_POT_CANNOT_SAVE, path.GetString()), MB_ICONEXCLAMATION);
}

// Lets the user pick several files at once; an empty vector means the dialog was cancelled. The
// filter choice is kept apart from the one for parameter files.
std::vector<CString> AskReferenceFiles(CWnd* parent)
{
    const CString filter = LoadedText(IDS_REF_ADD_FILTER), title = LoadedText(IDS_REF_ADD_TITLE);
    CFileDialog dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR, filter, parent);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.nFilterIndex = DWORD(theConf.Files.OpenPotRefFormat);
    if (dialog.DoModal() != IDOK)
        return {};
    theConf.Files.OpenPotRefFormat = int(dialog.m_ofn.nFilterIndex);
    return dialog.GetPathNames();
}

// Both pages are members of the sheet, so they live exactly as long as it does and nobody deletes
// them. The style flags have to be set before the sheet is shown, as they are read when its window
// is created.
CPotParmsRepSheet::CPotParmsRepSheet(CWnd* parent) : CPropertySheet(IDS_POT_REPULSION_CAPTION, parent)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_parametersPage.m_psp.dwFlags &= ~PSP_HASHELP;
    m_referencesPage.m_psp.dwFlags &= ~PSP_HASHELP;
    AddPage(&m_parametersPage);
    AddPage(&m_referencesPage);
}

BEGIN_MESSAGE_MAP(CPotParmsRepDlg, CPropertyPage)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_POT_PAIRS, &CPotParmsRepDlg::OnPairChanged)
ON_EN_KILLFOCUS(IDC_POT_DMIN, &CPotParmsRepDlg::OnDMinLeft)
ON_CBN_SELCHANGE(IDC_POT_DISPLAY, &CPotParmsRepDlg::OnDisplayMode)
ON_BN_CLICKED(IDC_POT_LOAD, &CPotParmsRepDlg::OnLoad)
ON_BN_CLICKED(IDC_POT_SAVE, &CPotParmsRepDlg::OnSave)
END_MESSAGE_MAP()

CPotParmsRepSheet& CPotParmsRepDlg::Sheet() const
{
    // The cast is unchecked: the page may only be used inside a CPotParmsRepSheet, and only once
    // its window exists, since GetParent has no sheet to return before that.
    return *static_cast<CPotParmsRepSheet*>(GetParent());
}

void CPotParmsRepDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_POT_PAIRS, m_list);
    DDX_Control(pDX, IDC_HISTOGRAM, m_histogram);
    // The combo box index is the mode itself: 0 shows both sources, 1 the statistics only, 2 the
    // references only. The order of the strings added in OnInitDialog must keep to this.
    DDX_CBIndex(pDX, IDC_POT_DISPLAY, m_displayMode);
    DDX_Check(pDX, IDC_POT_TO_REGISTRY, m_saveToRegistry);
}

BOOL CPotParmsRepDlg::OnInitDialog()
{
    // The entries are added before the base class call, because the data exchange in that call
    // selects entry m_displayMode, which must already exist.
    auto* display = static_cast<CComboBox*>(GetDlgItem(IDC_POT_DISPLAY));
    for (const char* entry : {"Statistics and reference structures", "Statistics only", "Reference structures only"})
        display->AddString(entry);
    const CString path = DistanceStatisticsPath(theConf.DistanceStatistics.DistStatPath);
    // An empty name stands for "no usable statistics"; UpdateHistogram then skips reading them
    // whatever the display mode.
    m_statisticsFile = IsDistanceStatisticsFile(path) ? path : CString();
    // Without statistics the histogram shows the references alone until the user chooses.
    m_displayMode = m_statisticsFile.IsEmpty() ? 2 : 0;
    // This call runs DoDataExchange, which attaches m_list and m_histogram to their controls;
    // anything that needs their windows has to come after it.
    CPropertyPage::OnInitDialog();
    m_histogram.m_axisRange = 5;
    m_histogram.m_scale = 50.0f;
    m_histogram.m_plotWidth = 250;
    m_histogram.m_maxDistance = 5.0f;
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.DeleteAllItems();
    AddColumn(m_list, 0, "A-Type #1", " XX +X.XX ");
    AddColumn(m_list, 1, "A-Type #2", " XX +X.XX ");
    AddColumn(m_list, 2, "DMin", " XX.XXX ");
    return TRUE;
}

BOOL CPotParmsRepDlg::OnSetActive()
{
    // The list is refilled at each activation, because the shared pairs may have changed while the
    // other page was in front.
    FillPairList();
    const int selected = Sheet().m_selectedPair;
    if (selected >= 0)
        m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateHistogram();
    return CPropertyPage::OnSetActive();
}

// Row i of the list is always pair i of the sheet; the selection and TakeDMin use the row number
// directly as the index into m_pairs, so the list must not be sorted or filtered on its own.
void CPotParmsRepDlg::FillPairList()
{
    const CArray<CDiff42AtomTypePair>& pairs = Sheet().m_pairs;
    // Refilling must not read the edit field into a pair.
    const int selected = Sheet().m_selectedPair;
    Sheet().m_selectedPair = -1;
    m_list.DeleteAllItems();
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
        CString type;
        m_list.InsertItem(int(i), pairs[i].FormatAtomType(0, type));
        m_list.SetItemText(int(i), 1, pairs[i].FormatAtomType(1, type));
        m_list.SetItemText(int(i), 2, PotentialValueText(pairs[i].repulsionDistance, "%5.3f"));
    }
    // The old selection is dropped when the pairs have become fewer: with row 7 selected and 5
    // pairs left it becomes -1.
    Sheet().m_selectedPair = selected < int(pairs.GetSize()) ? selected : -1;
}

// Moves the edit field's text into the selected pair and its list row; true only when the value
// really changed. Empty or unreadable text makes the pair unset. With 2.5 stored, "2.5004" differs
// by 0.0004 and is ignored, while "2.6" is taken.
bool CPotParmsRepDlg::TakeDMin()
{
    CPotParmsRepSheet& sheet = Sheet();
    if (sheet.m_selectedPair < 0 || sheet.m_selectedPair >= int(sheet.m_pairs.GetSize()))
        return false;
    CString text;
    GetDlgItemText(IDC_POT_DMIN, text);
    text.Trim();
    float value = UnsetDistance;
    if (!text.IsEmpty() && std::sscanf(text.Left(TextLimit).GetString(), "%f", &value) != 1)
        value = UnsetDistance;
    // sscanf also accepts "inf" and "nan". A NaN would fail the tolerance comparison below and end
    // up stored in the pair.
    if (!std::isfinite(value))
        value = UnsetDistance;
    CDiff42AtomTypePair& pair = sheet.m_pairs[sheet.m_selectedPair];
    if (std::fabs(value - pair.repulsionDistance) <= DMinTolerance)
        return false;
    pair.repulsionDistance = value;
    m_list.SetItemText(sheet.m_selectedPair, 2, PotentialValueText(value, "%5.3f"));
    return true;
}

void CPotParmsRepDlg::OnPairChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The field still belongs to the previously selected pair, so it is read before m_selectedPair
    // moves on. Swapping the two steps would write the old pair's DMin into the new one. When the
    // list reports the deselection separately, m_selectedPair is -1 in between and the next call
    // takes nothing.
    TakeDMin();
    CPotParmsRepSheet& sheet = Sheet();
    sheet.m_selectedPair = m_list.GetNextItem(-1, LVNI_SELECTED);
    ShowRow(sheet.m_selectedPair);
    UpdateHistogram();
}

// Loads the pair's name and DMin into the controls; a negative row empties and disables them. It
// does not touch m_selectedPair, which the caller sets first.
void CPotParmsRepDlg::ShowRow(int row)
{
    CWnd* field = GetDlgItem(IDC_POT_DMIN);
    if (row < 0) {
        field->EnableWindow(FALSE);
        field->SetWindowText("");
        SetDlgItemText(IDC_POT_PAIR_NAME, "");
        return;
    }
    const CDiff42AtomTypePair& pair = Sheet().m_pairs[row];
    CString first, second;
    pair.FormatAtomType(0, first);
    pair.FormatAtomType(1, second);
    field->EnableWindow(TRUE);
    SetDlgItemText(IDC_POT_PAIR_NAME, first + " .. " + second);
    const CString value = PotentialValueText(pair.repulsionDistance, "%5.3f");
    // An unset value is shown as an empty field, which TakeDMin reads back as unset.
    field->SetWindowText(value == "?" ? CString() : value);
}

void CPotParmsRepDlg::OnDMinLeft()
{
    if (TakeDMin())
        UpdateHistogram();
}

BOOL CPotParmsRepDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The user moved the minimum in the histogram. The value goes through the edit field and
    // TakeDMin like a typed one, so field, list and pair agree, and the pair gets it rounded to
    // three decimals: 2.34567 is stored as 2.346.
    if (header && header->idFrom == IDC_HISTOGRAM && header->code == HISTOGRAM_MINIMUM_CHANGED) {
        CString text;
        text.Format("%5.3f", double(m_histogram.m_range[0]));
        SetDlgItemText(IDC_POT_DMIN, text);
        TakeDMin();
        SetDlgItemText(IDC_POT_HINT, "");
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

void CPotParmsRepDlg::OnDisplayMode()
{
    m_displayMode = static_cast<CComboBox*>(GetDlgItem(IDC_POT_DISPLAY))->GetCurSel();
    UpdateHistogram();
}

// Rebuilds the histogram from the selected pair, the display mode and the pair's distances. Both
// data sets are emptied first, so a source that the mode leaves out, or a missing selection, shows
// nothing rather than the previous pair's data.
void CPotParmsRepDlg::UpdateHistogram()
{
    CPotParmsRepSheet& sheet = Sheet();
    const int selected = sheet.m_selectedPair;
    std::fill(std::begin(m_histogram.m_statistics), std::end(m_histogram.m_statistics), WORD(0));
    m_calcDistances.RemoveAll();
    if (selected < 0 || selected >= int(sheet.m_pairs.GetSize())) {
        m_histogram.SetDistances(nullptr, nullptr);
        SetDlgItemText(IDC_POT_HINT, "");
    } else {
        const CDiff42AtomTypePair& pair = sheet.m_pairs[selected];
        if (m_displayMode != 2 && !m_statisticsFile.IsEmpty()) {
            char symbols[2][3];
            float charges[2];
            TypeOf(pair, 0, symbols[0], charges[0]);
            TypeOf(pair, 1, symbols[1], charges[1]);
            SHORT bins[DistanceStatisticsBins] = {};
            ReadDistanceStatistics(m_statisticsFile, symbols[0], charges[0], symbols[1], charges[1], bins);
            // Negative counts are raised to 0 before the conversion, as -1 would turn into 65535
            // in a WORD.
            for (int k = 0; k < DistanceStatisticsBins; ++k)
                m_histogram.m_statistics[k] = WORD(std::max<SHORT>(bins[k], 0));
        }
        if (m_displayMode != 1)
            m_calcDistances.Copy(pair.values);
        // Only the minimum is given; the second limit stays unset.
        const float range[2] = {pair.repulsionDistance, UnsetDistance};
        m_histogram.SetDistances(&m_calcDistances, range);
        SetDlgItemText(IDC_POT_HINT,
                       pair.repulsionDistance == UnsetDistance ? LoadedText(IDS_POT_DMIN_HINT) : CString());
    }
    m_histogram.Invalidate();
    m_histogram.UpdateWindow();
}

void CPotParmsRepDlg::OnLoad()
{
    const CString path = AskPotentialFileToLoad(this);
    if (path.IsEmpty())
        return;
    CPotParmsRepSheet& sheet = Sheet();
    LoadPotentialParameters(path, PotentialRepulsion, sheet.m_pairs);
    // The selection is cleared before the list is refilled, so the text still in the field, which
    // belongs to the old values, cannot overwrite a loaded DMin. ShowRow(-1) then empties the
    // field.
    sheet.m_selectedPair = -1;
    UpdateHistogram();
    FillPairList();
    ShowRow(-1);
}

void CPotParmsRepDlg::OnSave()
{
    // A value still being typed is taken first, so the file holds what the user sees.
    TakeDMin();
    SavePotentialFile(this, PotentialRepulsion, Sheet().m_pairs);
}

void CPotParmsRepDlg::OnOK()
{
    // OK can arrive by the Enter key while the field still has the focus, so its text is taken
    // here before the pairs are stored.
    TakeDMin();
    m_saveToRegistry = IsDlgButtonChecked(IDC_POT_TO_REGISTRY) == BST_CHECKED;
    if (m_saveToRegistry) {
        const CArray<CDiff42AtomTypePair>& pairs = Sheet().m_pairs;
        for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
            theResources.SetPotentialParameters(pairs[i], PotentialRepulsion);
    }
    CPropertyPage::OnOK();
}

BEGIN_MESSAGE_MAP(CPotParmsRefDlg, CPropertyPage)
ON_BN_CLICKED(IDC_REF_ADD, &CPotParmsRefDlg::OnAdd)
ON_BN_CLICKED(IDC_REF_REMOVE, &CPotParmsRefDlg::OnRemove)
ON_BN_CLICKED(IDC_REF_RECALCULATE, &CPotParmsRefDlg::OnRecalculate)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_REF_LIST, &CPotParmsRefDlg::OnListChanged)
END_MESSAGE_MAP()

CPotParmsRepSheet& CPotParmsRefDlg::Sheet() const
{
    return *static_cast<CPotParmsRepSheet*>(GetParent());
}

// Row i of this list belongs to m_references[i]; adding and removing have to change both together.
void CPotParmsRefDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REF_LIST, m_list);
}

BOOL CPotParmsRefDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const char* samples[] = {"  Structures  ", "  Matches  ", "  Distances  "};
    int used = 0;
    for (const char* sample : samples)
        used += m_list.GetStringWidth(sample);
    CRect client;
    m_list.GetClientRect(&client);
    // The path column gets what the three number columns and a vertical scroll bar leave, but at
    // least 60 pixels: 400 - 180 - 17 gives 203, while 220 - 180 - 17 = 23 is raised to 60.
    m_list.InsertColumn(0, "Path", LVCFMT_LEFT, std::max(60, client.Width() - used - GetSystemMetrics(SM_CXVSCROLL)));
    AddColumn(m_list, 1, "Structures", samples[0]);
    AddColumn(m_list, 2, "Matches", samples[1]);
    AddColumn(m_list, 3, "Distances", samples[2]);
    UpdateButtons();
    return TRUE;
}

void CPotParmsRefDlg::UpdateButtons()
{
    GetDlgItem(IDC_REF_REMOVE)->EnableWindow(m_list.GetItemCount() > 0 && m_list.GetSelectedCount() > 0);
    GetDlgItem(IDC_REF_RECALCULATE)->EnableWindow(m_list.GetItemCount() > 0);
}

// Reads one file and adds its distances to the values the pairs already hold, so a second
// evaluation needs the values cleared first, as RecalculateAll does. Distances are summed over the
// file's structures, but matches are the best single structure: structures with 3 and 5 matches
// and 10 and 20 distances give 5 and 30.
void CPotParmsRefDlg::EvaluateReference(CPotParmsRef& entry)
{
    CArray<CDiff42AtomTypePair>& pairs = Sheet().m_pairs;
    entry.m_matchCount = 0;
    entry.m_distanceCount = 0;
    SetDlgItemText(IDC_REF_STATUS, LoadedText(794) + entry.m_path);
    const int count = ReadStructuresOfFile(entry.m_path, [&](CStructure& structure) {
        int found = 0;
        entry.m_distanceCount += structure.CollectReferenceDistances(ReferenceReach, pairs, found);
        entry.m_matchCount = std::max(entry.m_matchCount, found);
    });
    SetDlgItemText(IDC_REF_STATUS, "");
    // A negative count means a failed read and is shown as 0, with the other two numbers reset as
    // well.
    entry.m_structureCount = std::max(count, 0);
    if (count <= 0)
        entry.m_matchCount = entry.m_distanceCount = 0;
}

// Starts the pairs' distances afresh and reads every listed file again, updating the numbers in
// its row.
void CPotParmsRefDlg::RecalculateAll()
{
    CArray<CDiff42AtomTypePair>& pairs = Sheet().m_pairs;
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
        pairs[i].values.RemoveAll();
    for (INT_PTR i = 0; i < m_references.GetSize(); ++i) {
        EvaluateReference(m_references[i]);
        CString number;
        number.Format("%d", m_references[i].m_structureCount);
        m_list.SetItemText(int(i), 1, number);
        number.Format("%d", m_references[i].m_matchCount);
        m_list.SetItemText(int(i), 2, number);
        number.Format("%d", m_references[i].m_distanceCount);
        m_list.SetItemText(int(i), 3, number);
    }
}

// Adds the file unless it is listed already; FALSE means it was. The check ignores case and
// prevents the same distances from being counted twice. A file that yields no structures still
// gets a row, with zeros.
BOOL CPotParmsRefDlg::AddReference(const CString& path)
{
    for (INT_PTR i = 0; i < m_references.GetSize(); ++i)
        if (m_references[i].m_path.CompareNoCase(path) == 0)
            return FALSE;
    CPotParmsRef entry;
    entry.m_path = path;
    EvaluateReference(entry);
    const int row = int(m_references.Add(entry));
    m_list.InsertItem(row, path);
    CString number;
    for (const auto& [column, value] :
         {std::pair{1, entry.m_structureCount}, {2, entry.m_matchCount}, {3, entry.m_distanceCount}}) {
        number.Format("%d", value);
        m_list.SetItemText(row, column, number);
    }
    UpdateButtons();
    return TRUE;
}

void CPotParmsRefDlg::OnAdd()
{
    const std::vector<CString> paths = AskReferenceFiles(this);
    if (paths.empty())
        return;
    CWaitCursor wait;
    for (const CString& path : paths)
        AddReference(path);
}

void CPotParmsRefDlg::OnRemove()
{
    CWaitCursor wait;
    // Goes from the last row up, because each removal shifts the rows below it: with rows 1 and 3
    // selected, 3 goes first and 1 keeps its number.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            m_list.DeleteItem(row);
            m_references.RemoveAt(row);
        }
    }
    // The pairs keep their distances without a note of the file they came from, so a removed
    // file's share can only be dropped by collecting the remaining ones anew.
    RecalculateAll();
    UpdateButtons();
}

void CPotParmsRefDlg::OnRecalculate()
{
    CWaitCursor wait;
    // Useful after files on disk or the pairs themselves have changed, since the numbers are
    // otherwise those from when each file was last read.
    RecalculateAll();
}

void CPotParmsRefDlg::OnListChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateButtons();
}
