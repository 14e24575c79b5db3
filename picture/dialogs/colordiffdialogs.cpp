/*
 * Lets the user edit a table of colours entry by entry, and holds the settings dialog for
 * automatic formatting. In the table dialogs a list row is an index into the array given to the
 * constructor, and m_current names the entry whose colour the box shows. Choosing a colour or
 * another row writes the box's colour into that array at once, not only on OK. Derived dialogs
 * supply the rows through FillEntries, which may also set m_count, the limit for every later
 * access by row. CAutoFormatDlg is separate and moves its values between the configuration and its
 * members by LoadSettings and StoreSettings.
 */
#include "colordiffdialogs.h"

#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/ui/ddx.h"
#include "platform/ui/listbox.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"

IMPLEMENT_DYNAMIC(CColorTableDlg, CDialog)
IMPLEMENT_DYNAMIC(CColorDiffColorsDlg, CColorTableDlg)
IMPLEMENT_DYNAMIC(CColorDiffCellDlg, CColorTableDlg)
IMPLEMENT_DYNAMIC(CAutoFormatDlg, CDialog)

BEGIN_MESSAGE_MAP(CColorTableDlg, CDialog)
ON_LBN_SELCHANGE(IDC_COLOR_DIFF_LIST, &CColorTableDlg::OnSelectEntry)
ON_CBN_SELCHANGE(IDC_COLOR_DIFF_COLOR, &CColorTableDlg::OnSelectColor)
END_MESSAGE_MAP()

CColorTableDlg::CColorTableDlg(UINT id, COLORREF* colours, int count) : CDialog(id), m_table(colours), m_count(count) {}

BOOL CColorTableDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_colorBox.SubclassDlgItem(IDC_COLOR_DIFF_COLOR, this);
    m_colorBox.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_COLOR_DIFF_LIST))) {
        FillEntries(*list);
        list->SetCurSel(0);
    }
    // Setting a list box's selection from code sends no selection message, so the current entry
    // and its colour are set by hand. Entry 0 is read whatever m_count is, so the table needs at
    // least one colour.
    m_current = 0;
    m_colorBox.SelectColor(m_table[0]);
    return TRUE;
}

void CColorTableDlg::StoreCurrent()
{
    // No colour, or "New color" left without a choice, keeps the entry's colour: storing the
    // marker would draw the entry black.
    const COLORREF colour = m_colorBox.GetSelectedColor();
    if (m_current >= 0 && m_current < m_count && colour != kNoColorChoice)
        m_table[m_current] = colour;
}

void CColorTableDlg::OnSelectEntry()
{
    // The old entry is stored while m_current still names it; after the change below its colour
    // would land in the new entry.
    StoreCurrent();
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_COLOR_DIFF_LIST));
    const int selected = list ? list->GetCurSel() : -1;
    // No selection, or a row beyond the table, leaves the current entry as it is.
    if (selected < 0 || selected >= m_count)
        return;
    m_current = selected;
    m_colorBox.SelectColor(m_table[m_current]);
}

void CColorTableDlg::OnSelectColor()
{
    StoreCurrent();
}

void CColorTableDlg::OnOK()
{
    // The exchange comes first, so a refused value leaves the dialog open before custom colours
    // are remembered.
    if (!UpdateData(TRUE))
        return;
    StoreCurrent();
    m_colorBox.RememberCustomColors();
    EndDialog(IDOK);
}

BOOL CColorDiffColorsDlg::OnInitDialog()
{
    if (CWnd* caption = GetDlgItem(IDC_COLOR_DIFF_CAPTION))
        caption->SetWindowText(m_caption);
    return CColorTableDlg::OnInitDialog();
}

void CColorDiffColorsDlg::FillEntries(CListBox& list)
{
    CString text;
    switch (m_kind) {
    case ColorListOxidation:
        // The row is the charge plus 4: -4 stands in row 0, +0 in row 4 and +8 in row 12, which
        // makes 13 entries.
        for (int charge = -4; charge <= 8; ++charge) {
            text.Format("%+d", charge);
            list.AddString(text);
        }
        m_count = 13;
        break;
    case ColorListOccupation:
        list.AddString("0 .. 0.1");
        // The row equals the lower bound in tenths, from "0.1 .. 0.2" in row 1 to "0.9 .. 1.0" in
        // row 9. With the rows before and after the loop there are 11.
        for (int tenth = 1; tenth < 10; ++tenth) {
            text.Format("%3.1f .. %3.1f", tenth / 10.0, (tenth + 1) / 10.0);
            list.AddString(text);
        }
        list.AddString("1");
        m_count = 11;
        break;
    case ColorListOperators:
        if (m_structure)
            m_structure->symmetry.FillOperatorListBox(&list);
        // The list may have more rows than the table is used for; OnSelectEntry ignores those from
        // 48 on. Without a structure no rows are added here.
        m_count = std::min(list.GetCount(), 48);
        break;
    case ColorListCentrings:
        if (m_structure)
            m_structure->symmetry.FillCentringListBox(&list);
        m_count = std::min(list.GetCount(), 4);
        break;
    case ColorListWyckoff:
        for (char letter = 'a'; letter <= 'z'; ++letter)
            list.AddString(CString(letter));
        list.AddString("alpha");
        // The 26 letters take rows 0 to 25 and "alpha" takes row 26.
        m_count = 27;
        break;
    default:
        m_count = 0;
    }
}

BOOL CColorDiffCellDlg::OnInitDialog()
{
    for (int i = 0; i < 6; ++i)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(int(IDC_COLOR_DIFF_RANGE_SPIN) + i))) {
            // The spin buttons and their edits have consecutive identifiers in the same order, so
            // number i of one belongs to number i of the other.
            spin->SetBuddy(GetDlgItem(int(IDC_COLOR_DIFF_RANGE) + i));
            spin->SetRange32(-99, 99);
        }
    return CColorTableDlg::OnInitDialog();
}

void CColorDiffCellDlg::FillEntries(CListBox& list)
{
    // The row count is not set here, so the count given to the constructor has to fit these two
    // rows.
    list.AddString("Normal");
    list.AddString("Highlighted");
}

void CColorDiffCellDlg::DoDataExchange(CDataExchange* pDX)
{
    CColorTableDlg::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, int(IDC_COLOR_DIFF_RANGE) + i, m_range[i]);
        // The spin button's range limits only its arrows; a typed number is checked here against
        // the same limits.
        DDV_MinMaxInt(pDX, m_range[i], -99, 99);
    }
}

void CAutoFormatDlg::LoadSettings()
{
    m_destination = theConf.AutoFormat.Destination;
    // Bit i of the stored value is check box i, so 5 sets the first and third and clears the
    // second.
    for (int i = 0; i < 3; ++i)
        m_update[i] = (theConf.AutoFormat.Update >> i) & 1;
}

void CAutoFormatDlg::StoreSettings() const
{
    theConf.AutoFormat.Destination = m_destination;
    // This reverses LoadSettings: flags 1, 0, 1 give 1 + 4 = 5. The value is built from the three
    // flags alone, so no other bits are carried over.
    theConf.AutoFormat.Update = (m_update[0] ? 1 : 0) | (m_update[1] ? 2 : 0) | (m_update[2] ? 4 : 0);
}

void CAutoFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The radio value is the position of the chosen button within its group, counted from 0,
    // starting at the control named here.
    DDX_Radio(pDX, IDC_AUTO_FORMAT_DESTINATION, m_destination);
    for (int i = 0; i < 3; ++i)
        DDX_Check(pDX, int(IDC_AUTO_FORMAT_ATOM_TYPES) + i, m_update[i]);
}
