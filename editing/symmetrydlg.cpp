/*
 * Lets the user choose a space-group setting by typing or from a tree, and keeps both in step with
 * a description text. When the dialog opens, candidate codes are tried on the library, and the
 * records it knows become tree entries, tracked in two parallel vectors of codes and items.
 * CodeOfText turns typed text into a code, and TakeSymbol then selects the matching entry, whose
 * notification writes text and code back. m_code carries the choice between these paths and is 0
 * after text that gives no group. LoadCandidates must run before FillTree, which needs the tree
 * control attached.
 */
#include "editing/symmetrydlg.h"

#include "model/base/symmetry.h"
#include "model/base/valuetext.h"

#include "platform/ui/cursor.h"
#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr UINT IDS_NO_SPACE_GROUP_INFO = 171;
constexpr UINT IDS_SPACE_GROUP_HEAD = 172;
constexpr UINT IDS_SYMMETRY_MATRICES = 179;
constexpr UINT IDS_POSITIONS = 180;
constexpr UINT IDS_MONOCLINIC_SETTING = 189;
constexpr UINT IDS_NO_WYCKOFF_POSITIONS = 1064;
constexpr int LastNumber = 230;  // a larger number is a code
constexpr int LastCandidateNumber = 372;
constexpr int MaxTreeText = 47;

// How many settings the library may hold for a number.
int SettingsOfNumber(int number)
{
    // A number in none of the lists and other than 68 has one setting: 1 gives code 100 alone, 15
    // gives 1500 to 1517.
    static const int eighteen[] = {9, 15};
    static const int nine[] = {5, 7, 8, 12, 13, 14};
    static const int six[] = {26, 28, 29, 30, 31, 33, 36, 38, 39, 40, 41, 46, 50,
                              51, 52, 53, 54, 57, 59, 60, 62, 63, 64, 67, 74};
    static const int three[] = {3,  4,  6,  10, 11, 17, 18, 20, 21, 25, 27, 32, 34,
                                35, 37, 42, 43, 44, 45, 49, 55, 56, 58, 65, 66, 72};
    static const int two[] = {48,  61,  70,  73,  85,  86,  88,  125, 126, 129, 130, 133, 134, 137, 138,
                              141, 142, 146, 148, 155, 160, 161, 166, 167, 201, 203, 222, 224, 227, 228};
    // Taking the list as const auto& keeps its array type, so the range loop knows the length of
    // each differently sized table.
    const auto in = [number](const auto& list) {
        for (int n : list)
            if (n == number)
                return true;
        return false;
    };
    if (in(eighteen))
        return 18;
    if (number == 68)
        return 12;
    if (in(nine))
        return 9;
    if (in(six))
        return 6;
    if (in(three))
        return 3;
    if (in(two))
        return 2;
    return 1;
}

// A record without a number of its own counts under its equivalent number. Callers allow for a
// result of -1.
int RecordNumber(const OrvixRecord& record)
{
    return record.Number() != -1 ? record.Number() : record.EquivalentNumber();
}

CString CrystalSystemName(int code)
{
    static const UINT names[] = {173, 174, 175, 176, 190, 177};  // 1..6, else cubic (178)
    CString name;
    name.LoadString(code >= 1 && code <= 6 ? names[code - 1] : 178);
    return name;
}

// Codes 1 to 7 select strings 181 to 187; -1 gives a question mark, and other values string 188.
CString CentringName(int code)
{
    if (code == -1)
        return "?";
    CString name;
    name.LoadString(code >= 1 && code <= 7 ? UINT(180 + code) : 188);
    return name;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSymmetryDlg, CDialog)

BEGIN_MESSAGE_MAP(CSymmetryDlg, CDialog)
ON_EN_KILLFOCUS(IDC_SYMMETRY_SYMBOL, &CSymmetryDlg::OnSymbolKillFocus)
ON_BN_CLICKED(IDC_SYMMETRY_SORT, &CSymmetryDlg::OnSortClicked)
ON_NOTIFY(TVN_SELCHANGED, IDC_SYMMETRY_TREE, &CSymmetryDlg::OnTreeSelChanged)
END_MESSAGE_MAP()

CSymmetryDlg::CSymmetryDlg(CWnd* pParentWnd) : CDialog(IDD_SYMMETRY, pParentWnd) {}

CSymmetryDlg::~CSymmetryDlg() = default;

// DDX_Control attaches m_description and m_tree, which cannot be used before that. DDV_MaxChars
// checks the field exchanged just before it, so it has to follow DDX_Text directly.
void CSymmetryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYMMETRY_DESCRIPTION, m_description);
    DDX_Control(pDX, IDC_SYMMETRY_TREE, m_tree);
    DDX_Text(pDX, IDC_SYMMETRY_SYMBOL, m_symbol);
    DDV_MaxChars(pDX, m_symbol, MaxSymbolLength);
    DDX_Check(pDX, IDC_SYMMETRY_SORT, m_sort);
}

// The list is built on the first call and then shared. Number 3 gives 300, 301 and 302; with at
// most 18 settings a number's codes stay below the next number's.
const std::vector<int>& CSymmetryDlg::CandidateCodes()
{
    static const std::vector<int> codes = [] {
        std::vector<int> list;
        for (int number = 1; number <= LastCandidateNumber; ++number)
            for (int setting = 0; setting < SettingsOfNumber(number); ++setting)
                list.push_back(100 * number + setting);
        return list;
    }();
    return codes;
}

void CSymmetryDlg::LoadCandidates()
{
    m_candidates.clear();
    OrvixRecord record;
    for (int code : CandidateCodes())
        if (record.Fill(code))
            m_candidates.push_back(record);
}

// A code ending in 00 is shown by its number, another by the code itself: with number 15, 1500
// ends in (15) and 1501 in (1501).
CString CSymmetryDlg::EntryText(const OrvixRecord& record)
{
    std::string symbol = record.FullSymbol();
    if (symbol.empty())
        symbol = record.ShortSymbol();
    const int code = record.Code();
    CString text;
    text.Format("%s (%d)", symbol.c_str(), code % 100 != 0 ? code : RecordNumber(record));
    return text;
}

// Expects an empty tree, as it clears the two vectors but not the control. The ascending
// candidates make the first known setting of a number the parent of the later ones. TVI_SORT
// orders entries among their siblings.
int CSymmetryDlg::FillTree()
{
    m_entryCodes.clear();
    m_entryItems.clear();
    HTREEITEM firstOfNumber[LastNumber + 1] = {};
    for (const OrvixRecord& record : m_candidates) {
        const int number = RecordNumber(record);
        HTREEITEM parent = TVI_ROOT;
        // The range test guards the array index; entries with a number outside 1 to 230 stay at
        // the root.
        if (number >= 1 && number <= LastNumber && firstOfNumber[number])
            parent = firstOfNumber[number];
        const HTREEITEM item = m_tree.InsertItem(EntryText(record), parent, m_sort ? TVI_SORT : TVI_LAST);
        if (!item)
            continue;
        if (parent == TVI_ROOT && number >= 1 && number <= LastNumber)
            firstOfNumber[number] = item;
        // Both vectors grow together and after a successful insertion, so one index serves both.
        m_entryCodes.push_back(record.Code());
        m_entryItems.push_back(item);
    }
    return int(m_entryCodes.size());
}

HTREEITEM CSymmetryDlg::FindEntry(int code) const
{
    for (size_t i = 0; i < m_entryCodes.size(); ++i)
        if (m_entryCodes[i] == code)
            return m_entryItems[i];
    return nullptr;
}

CString CSymmetryDlg::GroupText(int code)
{
    OrvixRecord record;
    // A successful Fill is not enough: the record must carry the very code asked for, or another
    // setting would be shown.
    if (code < 1 || !record.Fill(code) || record.Code() != code)
        return CString();
    return EntryText(record);
}

// Reads the control itself, since m_symbol is current only after a data exchange. A failure
// overwrites the earlier m_code with 0.
int CSymmetryDlg::InterpretSymbol()
{
    CString text;
    GetDlgItemText(IDC_SYMMETRY_SYMBOL, text);
    m_code = CodeOfText(text, m_uniqueAxis);
    return m_code > 0;
}

// Typed "15" gives the default code of number 15; "1501" or a symbol followed by "(1501)" gives
// 1501 if the library knows it. With "(15)" after a symbol the number is ignored and the symbol
// decides.
int CSymmetryDlg::CodeOfText(CString text, int uniqueAxis)
{
    text.Trim();
    const int bracket = text.Find('(');
    int number = 0;
    if (!text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[0])))
        number = std::atoi(text);
    else if (bracket >= 0)
        number = std::atoi(text.Mid(bracket + 1));
    if (number > LastNumber) {
        // Only a code the library knows is a space group.
        return GroupText(number).IsEmpty() ? 0 : number;
    }
    if (bracket < 0 && number >= 1) {
        // A number up to 230 is the group's number in the International Tables, in its usual setting.
        const int code = CSymmetry::DefaultCodeForNumber(number);
        return GroupText(code).IsEmpty() ? 0 : code;
    }
    CString symbol = bracket > 0 ? text.Left(bracket) : text;
    symbol.Trim();
    // Negative results are folded into 0, the value for no group.
    return std::max(0, OrvixCodeFromSymbol(symbol, uniqueAxis));
}

CString CSymmetryDlg::DescriptionText(int code)
{
    OrvixRecord record;
    CString text;
    if (code < 1 || !record.Fill(code) || record.Code() != code) {
        text.LoadString(IDS_NO_SPACE_GROUP_INFO);
        return text;
    }
    CString number = "?";
    if (RecordNumber(record) != -1)
        number.Format("%d", RecordNumber(record));
    std::string symbol = record.FullSymbol();
    if (symbol.empty())
        symbol = record.ShortSymbol();
    CString format;
    format.LoadString(IDS_SPACE_GROUP_HEAD);
    // The arguments must keep the order and types of the placeholders in the string resource. The
    // CString values go in as plain pointers because the call is variadic.
    text.Format(format, code, number.GetString(), symbol.c_str(), record.HallSymbol().c_str(),
                record.Schoenflies().c_str(), record.PointGroup().c_str(), record.LaueGroup().c_str(),
                CrystalSystemName(record.CrystalSystem()).GetString(), record.OriginOnCentre() ? "yes" : "no",
                CentringName(record.LatticeType()).GetString());
    CString line;
    const char axis = record.UniqueAxis();
    if (record.CrystalSystem() == 2 && std::isalpha(static_cast<unsigned char>(axis)) &&
        !record.SettingText().empty()) {
        format.LoadString(IDS_MONOCLINIC_SETTING);
        line.Format(format, axis, record.CellChoice(), record.SettingText().c_str());
        text += line;
    }
    format.LoadString(IDS_SYMMETRY_MATRICES);
    text += format;
    CString op;
    for (int k = 0; k < record.OperatorCount(); ++k) {
        const OrvixRecord::Matrix m = record.Operator(k);
        line.Format("(%d)\t%s\r\n", k + 1, FormatSymmetryOperator(op, m.data()).GetString());
        text += line;
    }
    format.LoadString(IDS_POSITIONS);
    text += format;
    for (int k = 0; k < record.WyckoffCount(); ++k) {
        const OrvixRecord::Matrix m = record.WyckoffMatrix(k);
        // Multiplicity 4 with letter a prints as "4a".
        line.Format("%d%c\t%s\t%s\r\n", record.WyckoffMultiplicity(k), record.WyckoffLetter(k),
                    record.WyckoffSiteSymmetry(k).c_str(), FormatSymmetryOperator(op, m.data()).GetString());
        text += line;
    }
    return text;
}

void CSymmetryDlg::ShowDescription()
{
    if (m_description.GetSafeHwnd())
        m_description.SetWindowText(DescriptionText(m_code));
}

// The base call comes first because it runs DoDataExchange, which attaches the tree that FillTree
// fills. Selecting an entry already updates the symbol field through the notification; the last
// ShowDescription covers a code without an entry.
BOOL CSymmetryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    LoadCandidates();
    FillTree();
    if (HTREEITEM item = FindEntry(m_code))
        m_tree.SelectItem(item);
    ShowDescription();
    return TRUE;
}

void CSymmetryDlg::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // During a refill the stored item handles no longer match the tree, and the typed symbol must
    // survive.
    if (m_refilling)
        return;
    const HTREEITEM item = m_tree.GetSelectedItem();
    for (size_t i = 0; item && i < m_entryItems.size(); ++i) {
        if (m_entryItems[i] != item)
            continue;
        SetDlgItemText(IDC_SYMMETRY_SYMBOL, m_tree.GetItemText(item).Left(MaxTreeText));
        m_code = m_entryCodes[i];
        break;
    }
    ShowDescription();
}

BOOL CSymmetryDlg::TakeSymbol()
{
    CString typed;
    GetDlgItemText(IDC_SYMMETRY_SYMBOL, typed);
    if (!InterpretSymbol()) {
        AfxMessageBox(FormatMessageText(IDS_INVALID_SPACE_GROUP, typed.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The group's own text replaces what was typed, the tree's entry where it has one.
    if (HTREEITEM item = FindEntry(m_code)) {
        if (m_tree.GetSelectedItem() != item)
            m_tree.SelectItem(item);
        // Reselecting the current entry sends no notification, so the text is written here as
        // well; otherwise a typed "15" would stay in the field.
        SetDlgItemText(IDC_SYMMETRY_SYMBOL, m_tree.GetItemText(item).Left(MaxTreeText));
    } else {
        SetDlgItemText(IDC_SYMMETRY_SYMBOL, GroupText(m_code));
    }
    return TRUE;
}

// The result of TakeSymbol is not needed: after a failure m_code is 0 and the description shows
// the text for no group.
void CSymmetryDlg::OnSymbolKillFocus()
{
    TakeSymbol();
    ShowDescription();
}

void CSymmetryDlg::OnSortClicked()
{
    m_refilling = 1;
    m_sort = IsDlgButtonChecked(IDC_SYMMETRY_SORT) != 0;
    {
        // The block ends the wait cursor before OnSymbolKillFocus, which may open a message box.
        CWaitCursor wait;
        m_tree.SetRedraw(FALSE);
        m_tree.DeleteAllItems();
        FillTree();
        m_tree.SetRedraw(TRUE);
    }
    m_refilling = 0;
    // The refilled tree has no selection, so the typed text is interpreted again to restore it.
    // m_refilling must be 0 by now, or the notification would be ignored.
    OnSymbolKillFocus();
}

// An unknown group keeps the dialog open with the whole text selected for retyping. The base call
// comes last, as it copies the field into m_symbol, which by then holds the group's own text.
void CSymmetryDlg::OnOK()
{
    if (!TakeSymbol()) {
        ShowDescription();
        GotoDlgCtrl(GetDlgItem(IDC_SYMMETRY_SYMBOL));
        static_cast<CEdit*>(GetDlgItem(IDC_SYMMETRY_SYMBOL))->SetSel(0, -1);
        return;
    }
    if (m_wyckoffCheck) {
        OrvixRecord record;
        if (record.Fill(m_code) && record.Code() == m_code && record.WyckoffCount() == 0) {
            CString symbol;
            GetDlgItemText(IDC_SYMMETRY_SYMBOL, symbol);
            // No is the default button, and an answer other than Yes returns to the dialog.
            if (AfxMessageBox(FormatMessageText(IDS_NO_WYCKOFF_POSITIONS, symbol.GetString()),
                              MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES)
                return;
        }
    }
    CDialog::OnOK();
}
