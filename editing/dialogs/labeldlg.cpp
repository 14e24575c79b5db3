/*
 * Edits the look and content of atom and bond labels through one shared base and two dialogs. The
 * caller sets the bond flag, loads a label with SetLabel, runs the dialog and writes the result
 * out with GetLabel; between these the members hold the values and the data exchange links them to
 * the controls. The base fills the lists, ties the format list to the chosen content and checks
 * limits given by the derived constructors. The edit dialog adds an Apply button that follows
 * changes, the add dialog a choice to use the main colour. Typed texts go into a list shared for
 * the whole run.
 */
#include "labeldlg.h"

#include "model/labels.h"
#include "picture/dialogs/designfields.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

#include <cstring>
#include <span>

namespace {

// The position in this list is the content number stored in a label. The last entry must stay
// last: the ones before it each have a row in AtomFormats, and IndividualContent names it.
const char* const AtomContents[] = {"Element symbol", "Atom symbol", "Atom identifier",
                                    "Element/Charge", "Charge",      "(Individual text)"};
const char* const BondContents[] = {"Bond length", "Identifier", "(Individual)"};

// The samples of each content's formats, in format order.
const char* const ElementFormats[] = {"Fe", "FE"};
const char* const SymbolFormats[] = {"Fe 1", "Fe1", "Fe^1^", "Fe~1~"};
const char* const IdentifierFormats[] = {"AXYZSSB", "PARM #", "ATOM #"};
const char* const ElementChargeFormats[] = {"Fe+2",   "Fe(+2)",     "Fe+2.345", "Fe(+2.345)",
                                            "Fe^+2^", "Fe^+2.345^", "Fe^2+^"};
const char* const ChargeFormats[] = {"+2", "2", "+2.345", "2.345"};
const char* const LengthFormats[] = {"1.234",    "123.4",    "1.234 \xC5",    "123.4 pm",
                                     "1.234(5)", "123.4(5)", "1.234(5) \xC5", "123.4(5) pm"};
const char* const BondIdentifierFormats[] = {"BOND #"};

// Indexed by content number, then by format number. Reordering the samples or rows would change
// what the numbers already held in labels select.
const std::span<const char* const> AtomFormats[] = {ElementFormats, SymbolFormats, IdentifierFormats,
                                                    ElementChargeFormats, ChargeFormats};
const std::span<const char* const> BondFormats[] = {LengthFormats, BondIdentifierFormats};

const char* const Alignments[] = {"Centered", "Right", "Left", "Parallel"};

constexpr LONG AttributeBold = 1;
constexpr LONG AttributeItalic = 2;
constexpr LONG AttributeUnderline = 4;
constexpr LONG AttributeStrikeOut = 8;

// Changes one flag and keeps the others: bits 5 with 2 switched on become 7, and 7 with 1 switched
// off becomes 6.
void SetBit(LONG& bits, LONG bit, bool on)
{
    bits = on ? (bits | bit) : (bits & ~bit);
}

void SetBit(SHORT& bits, SHORT bit, bool on)
{
    bits = SHORT(on ? (bits | bit) : (bits & ~bit));
}

// Gives null when the control is absent or is not a combo box.
CComboBox* ComboOf(CWnd* dialog, UINT id)
{
    return dynamic_cast<CComboBox*>(dialog->GetDlgItem(int(id)));
}

// The control must not be null, as its style is read first. The class test is needed because the
// low style bits mean something else in controls that are not buttons.
bool IsCheckOrRadio(const CWnd* control)
{
    const DWORD type = control->GetStyle() & BS_TYPEMASK;
    return dynamic_cast<const CButton*>(control) &&
           (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

}  // namespace

CStringArray& RecentTexts()
{
    static CStringArray texts;
    return texts;
}

// A text already in the box ends the call before the recent list is looked at. The second search
// keeps that list free of duplicates when the text is known there but this box lacks it.
void RememberTypedText(CComboBox* box, const CString& text)
{
    if (text.IsEmpty() || box == nullptr || box->FindStringExact(-1, text) != CB_ERR)
        return;
    box->AddString(text);
    CStringArray& recent = RecentTexts();
    for (INT_PTR i = 0; i < recent.GetSize(); ++i)
        if (recent[i] == text)
            return;
    recent.Add(text);
}

void DDX_TypedText(CDataExchange* pDX, int id, CString& text)
{
    // Only loading an empty text takes this way; reading back from the box goes through the
    // ordinary exchange even when the field is empty.
    if (!pDX->m_bSaveAndValidate && text.IsEmpty())
        pDX->m_pDlgWnd->SetDlgItemText(id, "");
    else
        DDX_CBString(pDX, id, text);
}

// ---- CLabelDialogBase

IMPLEMENT_DYNAMIC(CLabelDialogBase, CDialog)

BEGIN_MESSAGE_MAP(CLabelDialogBase, CDialog)
ON_CBN_SELCHANGE(IDC_LABEL_CONTENT, &CLabelDialogBase::OnContentChange)
ON_CBN_KILLFOCUS(IDC_LABEL_TEXT, &CLabelDialogBase::OnTextKillFocus)
ON_BN_CLICKED(IDC_LABEL_FONT, &CLabelDialogBase::OnFont)
END_MESSAGE_MAP()

CLabelDialogBase::CLabelDialogBase(UINT templateId, int textLimit, float positionLimit, float sizeLimit,
                                   bool emptyKeeps, CWnd* pParentWnd)
    : CDialog(templateId, pParentWnd), m_textLimit(textLimit), m_positionLimit(positionLimit), m_sizeLimit(sizeLimit),
      m_emptyKeeps(emptyKeeps)
{
}

int CLabelDialogBase::IndividualContent() const
{
    return m_bond ? LabelBondIndividual : LabelAtomIndividual;
}

// A label with its own text shows as the individual entry, with format -1 because that entry has
// no formats. Otherwise the stored content and format are used. IndividualContent depends on the
// bond flag, so a flag set later would give the wrong entry number.
void CLabelDialogBase::SetLabel(const CLabel& label)
{
    if (!label.text.IsEmpty()) {
        m_text = label.text;
        m_content = IndividualContent();
        m_format = -1;
    } else {
        m_text.Empty();
        m_content = label.content;
        m_format = label.format;
    }
    for (int i = 0; i < 3; ++i)
        m_position[i] = label.offset[i];
    m_size = label.size;
    m_alignment = label.alignment;
    m_colour = label.colour;
    // The length is bounded by the array, so a name that fills it without a closing zero is still
    // read correctly.
    m_fontName = CString(label.fontName, int(strnlen(label.fontName, sizeof label.fontName)));
    m_bold = (label.fontAttributes & AttributeBold) != 0;
    m_italic = (label.fontAttributes & AttributeItalic) != 0;
    m_underline = (label.fontAttributes & AttributeUnderline) != 0;
    m_strikeOut = (label.fontAttributes & AttributeStrikeOut) != 0;
    m_opaque = (label.flags & LabelOpaque) != 0;
}

// A label's text decides how SetLabel reads it back, so it is emptied whenever a listed content is
// chosen. Attribute and flag bits without a field in this dialog keep their values.
void CLabelDialogBase::GetLabel(CLabel& label) const
{
    if (m_content == IndividualContent()) {
        label.text = m_text;
    } else {
        label.text.Empty();
        label.content = SHORT(m_content);
        label.format = SHORT(m_format);
    }
    for (int i = 0; i < 3; ++i)
        label.offset[i] = m_position[i];
    label.size = m_size;
    label.alignment = SHORT(m_alignment);
    label.colour = m_colour;
    // Clearing the array and copying at most its size less one guarantees a closing zero; a longer
    // font name is cut.
    std::memset(label.fontName, 0, sizeof label.fontName);
    std::strncpy(label.fontName, m_fontName.GetString(), sizeof label.fontName - 1);
    SetBit(label.fontAttributes, AttributeBold, m_bold);
    SetBit(label.fontAttributes, AttributeItalic, m_italic);
    SetBit(label.fontAttributes, AttributeUnderline, m_underline != 0);
    SetBit(label.fontAttributes, AttributeStrikeOut, m_strikeOut != 0);
    SetBit(label.flags, LabelOpaque, m_opaque != 0);
}

BOOL CLabelDialogBase::OnInitDialog()
{
    // The lists are filled before the base call, because that call loads the controls and can
    // select a content, format or alignment only if its line is already there.
    const std::span<const char* const> contents =
        m_bond ? std::span<const char* const>(BondContents) : std::span<const char* const>(AtomContents);
    if (CComboBox* content = ComboOf(this, IDC_LABEL_CONTENT))
        for (const char* text : contents)
            content->AddString(text);
    // "Parallel" runs along a bond: atoms have no such direction.
    if (CComboBox* alignment = ComboOf(this, IDC_LABEL_ALIGNMENT))
        for (const char* text : std::span(Alignments).first(m_bond ? 4 : 3))
            alignment->AddString(text);
    if (CComboBox* text = ComboOf(this, IDC_LABEL_TEXT))
        for (INT_PTR i = 0; i < RecentTexts().GetSize(); ++i)
            text->AddString(RecentTexts()[i]);
    PrepareColourBox(m_colorBox, this, IDC_LABEL_COLOR);
    // The content box has lines but no selection yet, so the format list is built from m_content.
    EnableByContent();
    CDialog::OnInitDialog();
    return TRUE;
}

// Bond content 0 lists the eight length samples and disables the text; content 2 is the individual
// entry, which enables the text and leaves the format list empty and disabled. With a mixed
// content of -1 both are disabled. The test against IndividualContent also keeps the index inside
// the format tables.
void CLabelDialogBase::EnableByContent()
{
    const int content = ListSelection(this, IDC_LABEL_CONTENT);
    const int chosen = content >= 0 ? content : m_content;
    const bool individual = chosen == IndividualContent();
    GetDlgItem(int(IDC_LABEL_TEXT))->EnableWindow(individual);
    CComboBox* format = ComboOf(this, IDC_LABEL_FORMAT);
    format->ResetContent();
    const bool formats = chosen >= 0 && chosen < IndividualContent();
    format->EnableWindow(formats);
    if (!formats)
        return;
    const std::span<const char* const> list = m_bond ? BondFormats[chosen] : AtomFormats[chosen];
    for (const char* text : list)
        format->AddString(text);
}

void CLabelDialogBase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_LABEL_CONTENT, m_content);
    DDX_CBIndex(pDX, IDC_LABEL_FORMAT, m_format);
    DDX_TypedText(pDX, IDC_LABEL_TEXT, m_text);
    DDV_MaxChars(pDX, m_text, m_textLimit);
    static const UINT positions[3] = {IDC_LABEL_X, IDC_LABEL_Y, IDC_LABEL_Z};
    for (int i = 0; i < 3; ++i) {
        // Where several labels may differ, an empty field is a valid answer and needs the optional
        // exchange. The plain exchange demands a number, with its range check directly after it so
        // that a failure points at the right field.
        if (m_emptyKeeps) {
            DDX_OptionalFloat(pDX, int(positions[i]), m_position[i], -m_positionLimit, m_positionLimit);
        } else {
            DDX_Text(pDX, int(positions[i]), m_position[i]);
            DDV_MinMaxFloat(pDX, m_position[i], -m_positionLimit, m_positionLimit);
        }
    }
    DDX_CBIndex(pDX, IDC_LABEL_ALIGNMENT, m_alignment);
    if (m_emptyKeeps) {
        DDX_OptionalFloat(pDX, IDC_LABEL_SIZE, m_size, 0.001f, m_sizeLimit);
    } else {
        DDX_Text(pDX, IDC_LABEL_SIZE, m_size);
        DDV_MinMaxFloat(pDX, m_size, 0.001f, m_sizeLimit);
    }
    ExchangeColour(pDX, m_colorBox, m_colour);
    DDX_Check(pDX, IDC_LABEL_UNDERLINE, m_underline);
    DDX_Check(pDX, IDC_LABEL_STRIKE_OUT, m_strikeOut);
    DDX_Check(pDX, IDC_LABEL_OPAQUE, m_opaque);
}

// The exchange is done here, so the dialog is ended directly instead of through CDialog::OnOK,
// which would exchange the data again. Custom colours are remembered only once all values have
// been accepted.
void CLabelDialogBase::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_colorBox.RememberCustomColors();
    EndDialog(IDOK);
}

void CLabelDialogBase::OnContentChange()
{
    // Refilling the format list drops its selection, so the first format is chosen whenever the
    // new content has any.
    EnableByContent();
    if (CComboBox* format = ComboOf(this, IDC_LABEL_FORMAT); format->IsWindowEnabled())
        format->SetCurSel(0);
}

// The text is recorded on leaving the field, so half-typed versions do not reach the recent list.
void CLabelDialogBase::OnTextKillFocus()
{
    CString text;
    GetDlgItemText(int(IDC_LABEL_TEXT), text);
    RememberTypedText(ComboOf(this, IDC_LABEL_TEXT), text);
}

void CLabelDialogBase::OnFont()
{
    // Font name, bold and italic have no control in DoDataExchange, so the members themselves are
    // handed to the font choice.
    ChooseScaledFont(this, m_fontName, m_bold, m_italic, IDS_LABEL_POINT_SIZE_IGNORED);
}

// ---- CLabelDlg

IMPLEMENT_DYNAMIC(CLabelDlg, CLabelDialogBase)

BEGIN_MESSAGE_MAP(CLabelDlg, CLabelDialogBase)
ON_BN_CLICKED(IDC_LABEL_APPLY, &CLabelDlg::OnApply)
END_MESSAGE_MAP()

CLabelDlg::CLabelDlg(CWnd* pParentWnd) : CLabelDialogBase(IDD_EDIT_LABEL, 64, 10.0f, 10.0f, true, pParentWnd) {}

BOOL CLabelDlg::OnInitDialog()
{
    if (m_bond)
        SetWindowText("Edit bond label(s)");
    CLabelDialogBase::OnInitDialog();
    EnableApply(FALSE);
    // Set last: loading the controls sends change notices, and OnCommand must ignore them or Apply
    // would start out enabled.
    m_filled = true;
    return TRUE;
}

void CLabelDlg::DoDataExchange(CDataExchange* pDX)
{
    CLabelDialogBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LABEL_DEFAULT, m_default);
}

// Watches all control notices before the base class dispatches them. Focus changes and opened
// lists are ignored, and a click counts only on a check box, radio button or the font button. The
// null test comes first, since IsCheckOrRadio reads the control.
BOOL CLabelDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const auto* control = reinterpret_cast<const CWnd*>(lParam);
    const bool change = control == nullptr || code == EN_CHANGE || code == CBN_SELCHANGE || code == CBN_EDITCHANGE ||
                        (code == BN_CLICKED && (IsCheckOrRadio(control) || id == IDC_LABEL_FONT));
    if (m_filled && change && id != IDC_LABEL_DEFAULT && id != IDC_LABEL_APPLY && id != IDOK && id != IDCANCEL)
        EnableApply(TRUE);
    return CLabelDialogBase::OnCommand(wParam, lParam);
}

void CLabelDlg::EnableApply(BOOL enable)
{
    // Apply available again: what it took is no longer what the dialog shows.
    if (enable)
        m_applied = 0;
    if (CWnd* apply = GetDlgItem(int(IDC_LABEL_APPLY)))
        apply->EnableWindow(enable);
}

// A failed check leaves Apply enabled and m_applied unchanged. The mark is set after the callback,
// so a change notice raised during it cannot clear the mark; EnableApply(FALSE) then leaves it
// alone.
void CLabelDlg::OnApply()
{
    if (!UpdateData(TRUE))
        return;
    if (m_apply)
        m_apply();
    m_applied = 1;
    EnableApply(FALSE);
}

// ---- CAddLabelDlg

IMPLEMENT_DYNAMIC(CAddLabelDlg, CLabelDialogBase)

BEGIN_MESSAGE_MAP(CAddLabelDlg, CLabelDialogBase)
ON_BN_CLICKED(IDC_LABEL_USE_COLOR, &CAddLabelDlg::OnUseColour)
END_MESSAGE_MAP()

CAddLabelDlg::CAddLabelDlg(CWnd* pParentWnd) : CLabelDialogBase(IDD_ADD_LABEL, 128, 5.0f, 5.0f, false, pParentWnd) {}

BOOL CAddLabelDlg::OnInitDialog()
{
    if (m_bond) {
        SetWindowText("Add bond label(s)");
        SetDlgItemText(int(IDC_LABEL_USE_COLOR), "Use &bond's main color");
    }
    CLabelDialogBase::OnInitDialog();
    // The colour box is of use only while the main colour is not taken over, so it starts in the
    // state that OnUseColour maintains.
    GetDlgItem(int(IDC_LABEL_COLOR))->EnableWindow(!m_useColour);
    return TRUE;
}

void CAddLabelDlg::DoDataExchange(CDataExchange* pDX)
{
    CLabelDialogBase::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LABEL_USE_COLOR, m_useColour);
    DDX_Check(pDX, IDC_LABEL_UPDATE, m_update);
}

void CAddLabelDlg::OnUseColour()
{
    // The check box is asked directly, because m_useColour keeps its old value until the next data
    // exchange.
    GetDlgItem(int(IDC_LABEL_COLOR))->EnableWindow(IsDlgButtonChecked(int(IDC_LABEL_USE_COLOR)) != BST_CHECKED);
}
