/*
 * Runs the dialog that adds or edits a free text in the picture, and a second one that picks a
 * bibliographic text for it. SetText loads the members from a text, DoDataExchange moves them to
 * and from the controls, and GetText writes them back into a text. Apply takes the fields and
 * calls m_apply while the dialog stays open; OnCommand makes the button available again after a
 * change. OnGet puts the second dialog's result into the text box, from where it reaches m_text at
 * the next UpdateData.
 */
#include "usertextdlg.h"

#include "labeldlg.h"

#include "model/base/conf.h"
#include "model/structure.h"
#include "model/usertexts.h"
#include "picture/dialogs/designfields.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "resources/resourceids.h"

#include <cstring>

namespace {

// A row's index here is also its index in the list of CUserTextGetDlg, so both must keep the same
// order. The member pointer lets one expression, biblio.*text, read whichever text a row names.
const BiblioTextRow TextRows[] = {
    {"Title", "{FIELD=TITLE}", &CBiblio::title},
    {"Author(s)", "{FIELD=AUTHORS}", &CBiblio::authors},
    {"Name (common)", "{FIELD=NAME_COMMON}", &CBiblio::commonName},
    {"Name (systematic)", "{FIELD=NAME_SYSTEMATIC}", &CBiblio::systematicName},
    {"Mineral name", "{FIELD=NAME_MINERAL}", &CBiblio::mineralName},
    {"Structure type", "{FIELD=NAME_STRUCTURETYPE}", &CBiblio::structureType},
    {"Formula sum", "{FIELD=FORMULA_SUM}", &CBiblio::formulaSum},
    {"Formula (structural)", "{FIELD=FORMULA_STRUCTURAL}", &CBiblio::structuralFormula},
    {"Formula (analytical)", "{FIELD=FORMULA_ANALYTICAL}", &CBiblio::analyticalFormula},
    {"Formula type", "{FIELD=FORMULA_TYPE}", &CBiblio::formulaType},
    {"Pearson code", "{FIELD=PEARSONCODE}", &CBiblio::pearsonCode},
    {"Wyckoff sequence", "{FIELD=WYCKOFFSEQUENCE}", &CBiblio::wyckoffSequence},
};

constexpr const char* UndefinedField = "{FIELD=UNDEFINED}";
constexpr int TextLimit = 1024;
constexpr float PositionLimit = 1000.0f;
constexpr float SizeLimit = 10.0f;
constexpr int ItemColumnWidth = 80;

// BN_CLICKED is 0, the same code a static control sends when clicked, so the control's class is
// checked as well; a group box does not count.
bool IsClickOrChoice(const CWnd* control, UINT code)
{
    if (code == CBN_SELCHANGE)
        return true;
    if (code != BN_CLICKED)
        return false;
    const DWORD type = control->GetStyle() & BS_TYPEMASK;
    return dynamic_cast<const CButton*>(control) != nullptr && type != BS_GROUPBOX;
}

}  // namespace

std::span<const BiblioTextRow> BiblioTextRows()
{
    return TextRows;
}

// ---- CUserTextDlg

IMPLEMENT_DYNAMIC(CUserTextDlg, CDialog)

BEGIN_MESSAGE_MAP(CUserTextDlg, CDialog)
ON_BN_CLICKED(IDC_TEXT_APPLY, &CUserTextDlg::OnApply)
ON_BN_CLICKED(IDC_TEXT_FONT, &CUserTextDlg::OnFont)
ON_BN_CLICKED(IDC_TEXT_GET, &CUserTextDlg::OnGet)
ON_CBN_KILLFOCUS(IDC_TEXT_TEXT, &CUserTextDlg::OnTextKillFocus)
END_MESSAGE_MAP()

CUserTextDlg::CUserTextDlg(CWnd* pParentWnd) : CDialog(IDD_USER_TEXT, pParentWnd) {}

void CUserTextDlg::SetText(const CUserText& text)
{
    m_text = text.text;
    m_position[0] = text.position[0];
    m_position[1] = text.position[1];
    m_size = text.size;
    m_colour = text.colour;
    // A face name may fill its array without a closing zero, so the length is bounded by the
    // array's size.
    m_fontName = CString(text.font.lfFaceName, int(strnlen(text.font.lfFaceName, sizeof text.font.lfFaceName)));
    m_bold = text.font.lfWeight == FW_BOLD;
    m_italic = text.font.lfItalic != 0;
    m_underline = text.font.lfUnderline != 0;
    m_strikeOut = text.font.lfStrikeOut != 0;
}

// Changes only what the dialog edits: the other members of text.font keep what the caller's text
// held. A -999 for an unchanged number is copied as it stands.
void CUserTextDlg::GetText(CUserText& text) const
{
    text.text = m_text;
    text.position[0] = m_position[0];
    text.position[1] = m_position[1];
    text.size = m_size;
    text.colour = m_colour;
    // Clearing the array and copying at most one byte less than its size keeps a closing zero; a
    // longer name is cut.
    std::memset(text.font.lfFaceName, 0, sizeof text.font.lfFaceName);
    std::strncpy(text.font.lfFaceName, m_fontName.GetString(), sizeof text.font.lfFaceName - 1);
    text.font.lfWeight = m_bold ? FW_BOLD : FW_NORMAL;
    text.font.lfItalic = BYTE(m_italic ? 1 : 0);
    text.font.lfUnderline = BYTE(m_underline ? 1 : 0);
    text.font.lfStrikeOut = BYTE(m_strikeOut ? 1 : 0);
}

BOOL CUserTextDlg::OnInitDialog()
{
    if (m_addMode) {
        SetWindowText("Add text");
        GetDlgItem(int(IDC_TEXT_APPLY))->ShowWindow(SW_HIDE);
        GetDlgItem(int(IDC_TEXT_DEFAULT))->ShowWindow(SW_HIDE);
    }
    // The colour box must be ready before the base call below, which fills the controls through
    // DoDataExchange and so already uses m_colorBox.
    PrepareColourBox(m_colorBox, this, IDC_TEXT_COLOR);
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_TEXT_TEXT))))
        for (INT_PTR i = 0; i < RecentTexts().GetSize(); ++i)
            box->AddString(RecentTexts()[i]);
    CDialog::OnInitDialog();
    EnableApply(FALSE);
    // Filling the edit controls sends change notifications too. While m_filled is false OnCommand
    // does not take them for changes by the user.
    m_filled = true;
    return TRUE;
}

// Font name, bold and italic are not exchanged here, as OnFont hands those members straight to the
// font dialog. A failed check leaves this method by an exception, so the fields after it are not
// taken and UpdateData returns FALSE.
void CUserTextDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_TypedText(pDX, IDC_TEXT_TEXT, m_text);
    DDV_MaxChars(pDX, m_text, TextLimit);
    static const UINT positions[2] = {IDC_TEXT_X, IDC_TEXT_Y};
    // A new text needs a place and a size; an edit may leave them as each text has them.
    for (int i = 0; i < 2; ++i) {
        if (m_addMode) {
            DDX_Text(pDX, int(positions[i]), m_position[i]);
            DDV_MinMaxFloat(pDX, m_position[i], -PositionLimit, PositionLimit);
        } else {
            DDX_OptionalFloat(pDX, int(positions[i]), m_position[i], -PositionLimit, PositionLimit);
        }
    }
    if (m_addMode) {
        DDX_Text(pDX, IDC_TEXT_SIZE, m_size);
        DDV_MinMaxFloat(pDX, m_size, 0.001f, SizeLimit);
    } else {
        DDX_OptionalFloat(pDX, IDC_TEXT_SIZE, m_size, 0.001f, SizeLimit);
    }
    ExchangeColour(pDX, m_colorBox, m_colour);
    DDX_Check(pDX, IDC_TEXT_UNDERLINE, m_underline);
    DDX_Check(pDX, IDC_TEXT_STRIKE_OUT, m_strikeOut);
    DDX_Check(pDX, IDC_TEXT_DEFAULT, m_default);
}

void CUserTextDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_colorBox.RememberCustomColors();
    EndDialog(IDOK);
}

BOOL CUserTextDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const auto* control = reinterpret_cast<const CWnd*>(lParam);
    // A null control means a menu or accelerator command. The text box is left out here and let in
    // below only for a choice from its list.
    bool change = control == nullptr || (id != IDC_TEXT_TEXT && IsClickOrChoice(control, code));
    change |= code == EN_CHANGE && (id == IDC_TEXT_X || id == IDC_TEXT_Y || id == IDC_TEXT_SIZE);
    change |= id == IDC_TEXT_TEXT && code == CBN_SELCHANGE;
    if (m_filled && change && id != IDC_TEXT_DEFAULT && id != IDC_TEXT_APPLY && id != IDOK && id != IDCANCEL)
        EnableApply(TRUE);
    return CDialog::OnCommand(wParam, lParam);
}

void CUserTextDlg::EnableApply(BOOL enable)
{
    // Disabling leaves m_applied alone, so OnApply can set it to 1 and then grey the button
    // without losing it.
    if (enable)
        m_applied = 0;
    if (CWnd* apply = GetDlgItem(int(IDC_TEXT_APPLY)))
        apply->EnableWindow(enable);
}

void CUserTextDlg::OnApply()
{
    // The fields are taken before m_apply runs, because the callback works with the members. If a
    // check fails, nothing is applied and the button stays available.
    if (m_addMode || !UpdateData(TRUE))
        return;
    if (m_apply)
        m_apply();
    m_applied = 1;
    EnableApply(FALSE);
}

void CUserTextDlg::OnFont()
{
    ChooseScaledFont(this, m_fontName, m_bold, m_italic, IDS_POINT_SIZE_IGNORED);
}

void CUserTextDlg::OnGet()
{
    CUserTextGetDlg get(this);
    get.m_structure = m_structure;
    get.m_asField = theConf.UserText.AsField;
    if (get.DoModal() != IDOK)
        return;
    theConf.UserText.AsField = get.m_asField;
    // Replaces the whole text in the box. Apply needs no call here, as OnCommand has already
    // counted the click on the button before this handler runs.
    SetDlgItemText(int(IDC_TEXT_TEXT), get.m_result);
}

void CUserTextDlg::OnTextKillFocus()
{
    CString text;
    GetDlgItemText(int(IDC_TEXT_TEXT), text);
    RememberTypedText(dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_TEXT_TEXT))), text);
}

// ---- CUserTextGetDlg

IMPLEMENT_DYNAMIC(CUserTextGetDlg, CDialog)

BEGIN_MESSAGE_MAP(CUserTextGetDlg, CDialog)
ON_NOTIFY(NM_DBLCLK, IDC_TEXT_GET_LIST, &CUserTextGetDlg::OnListDoubleClick)
END_MESSAGE_MAP()

CUserTextGetDlg::CUserTextGetDlg(CWnd* pParentWnd) : CDialog(IDD_USER_TEXT_GET, pParentWnd) {}

BOOL CUserTextGetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "Item", LVCFMT_LEFT, ItemColumnWidth);
    m_list.InsertColumn(1, "Text", LVCFMT_LEFT, client.Width() - ItemColumnWidth);
    for (int row = 0; row < int(std::size(TextRows)); ++row) {
        m_list.InsertItem(row, TextRows[row].item);
        // Without a structure the rows show their names only, and a field code can still be
        // chosen.
        if (m_structure != nullptr)
            m_list.SetItemText(row, 1, m_structure->biblio.*TextRows[row].text);
    }
    return TRUE;
}

void CUserTextGetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXT_GET_LIST, m_list);
    DDX_Check(pDX, IDC_TEXT_GET_AS_FIELD, m_asField);
}

void CUserTextGetDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The selection is -1 when no row is chosen; the result is then the undefined field code or,
    // for plain text, an empty string.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (m_asField)
        m_result = row >= 0 ? TextRows[row].field : UndefinedField;
    else
        m_result = row >= 0 && m_structure != nullptr ? m_structure->biblio.*TextRows[row].text : CString();
    EndDialog(IDOK);
}

void CUserTextGetDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnOK();
    *result = 0;
}
