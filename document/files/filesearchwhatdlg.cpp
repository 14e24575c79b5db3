/*
 * Edits the search criteria in a modal dialog, working on its own copy. The constructor loads the
 * copy from the settings, DoDataExchange moves it to and from the controls, and only OnOK stores
 * it back, so cancelling changes nothing. EnableFields keeps each group of controls in step with
 * the check box that switches its criterion on.
 */
#include "document/files/filesearchwhatdlg.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

#include <initializer_list>

namespace {

// The field boxes in the order of the criteria's text fields.
constexpr int FieldBoxes[SearchTextFieldCount] = {1361, 1284, 1363, 1277, 1278, 1366,
                                                  1279, 1280, 1283, 1370, 1371, 1372};
constexpr int AsWordBox = 1359;
constexpr int CaseSensitiveBox = 1360;
constexpr int OrConnectionBox = 1368;
constexpr int FormulaTypeField = 1373;
constexpr int ElementCountFrom = 1374;
constexpr int ElementCountTo = 1375;
constexpr int NumberTo = 1378;
constexpr int VolumeFrom = 1380;
constexpr int VolumeTo = 1381;
constexpr int CodesField = 1132;
constexpr int LongestText = 255;
constexpr int LongestSymbol = 80;
constexpr int LongestDate = 16;

}  // namespace

BEGIN_MESSAGE_MAP(CFileSearchWhatDlg, CDialog)
ON_BN_CLICKED(IDC_WHAT_TEXT_ON, &CFileSearchWhatDlg::EnableFields)
ON_BN_CLICKED(IDC_WHAT_COMPOSITION_ON, &CFileSearchWhatDlg::EnableFields)
ON_BN_CLICKED(IDC_WHAT_SPACE_GROUP_ON, &CFileSearchWhatDlg::EnableFields)
ON_BN_CLICKED(IDC_WHAT_VOLUME_ON, &CFileSearchWhatDlg::EnableFields)
ON_BN_CLICKED(IDC_WHAT_CODES_ON, &CFileSearchWhatDlg::EnableFields)
ON_BN_CLICKED(IDC_WHAT_DATE_ON, &CFileSearchWhatDlg::EnableFields)
ON_BN_CLICKED(IDC_WHAT_BY_NUMBER, &CFileSearchWhatDlg::OnModeChosen)
ON_BN_CLICKED(IDC_WHAT_BY_SYMBOL, &CFileSearchWhatDlg::OnModeChosen)
END_MESSAGE_MAP()

CFileSearchWhatDlg::CFileSearchWhatDlg(CWnd* parent) : CDialog(IDD_FILE_SEARCH_WHAT, parent)
{
    // Loading must come before the dialog is shown, because the first data exchange fills the
    // controls from this copy.
    m_criteria.Load();
}

// Runs in both directions: into the controls when the dialog opens, and back on OK. Each DDV check
// has to follow the DDX line of its own control, since a failed check returns the focus to the
// control exchanged last. Disabled controls are exchanged too, so criteria that are off keep their
// values.
void CFileSearchWhatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    FileSearchCriteria& c = m_criteria;
    DDX_Check(pDX, int(IDC_WHAT_TEXT_ON), c.byText);
    DDX_Check(pDX, AsWordBox, c.asWord);
    DDX_Check(pDX, CaseSensitiveBox, c.caseSensitive);
    for (int field = 0; field < SearchTextFieldCount; ++field)
        DDX_Check(pDX, FieldBoxes[field], c.fields[field]);
    DDX_Text(pDX, int(IDC_WHAT_TEXT), c.text);
    DDV_MaxChars(pDX, c.text, LongestText);
    DDX_Check(pDX, int(IDC_WHAT_COMPOSITION_ON), c.byComposition);
    DDX_Text(pDX, int(IDC_WHAT_ELEMENTS), c.elements);
    DDV_MaxChars(pDX, c.elements, LongestText);
    DDX_Check(pDX, OrConnectionBox, c.orConnection);
    DDX_Text(pDX, FormulaTypeField, c.formulaType);
    DDV_MaxChars(pDX, c.formulaType, LongestText);
    // Each limit is checked by itself. A lower limit above the upper one passes, and then no entry
    // falls in the range.
    DDX_Text(pDX, ElementCountFrom, c.elementCountFrom);
    DDV_MinMaxInt(pDX, c.elementCountFrom, 0, 99);
    DDX_Text(pDX, ElementCountTo, c.elementCountTo);
    DDV_MinMaxInt(pDX, c.elementCountTo, 0, 99);
    DDX_Check(pDX, int(IDC_WHAT_SPACE_GROUP_ON), c.bySpaceGroup);
    // The value is the position within the radio group that starts at this button: 0 for the
    // number, 1 for the symbol, as SpaceGroupAccepts expects.
    DDX_Radio(pDX, int(IDC_WHAT_BY_NUMBER), c.spaceGroupMode);
    DDX_Text(pDX, int(IDC_WHAT_SYMBOL), c.symbol);
    DDV_MaxChars(pDX, c.symbol, LongestSymbol);
    DDX_Check(pDX, int(IDC_WHAT_VOLUME_ON), c.byVolume);
    DDX_Text(pDX, VolumeFrom, c.volumeFrom);
    DDV_MinMaxFloat(pDX, c.volumeFrom, 0, 999999);
    DDX_Text(pDX, VolumeTo, c.volumeTo);
    DDV_MinMaxFloat(pDX, c.volumeTo, 0, 999999);
    DDX_Check(pDX, int(IDC_WHAT_CODES_ON), c.byCodes);
    DDX_Text(pDX, CodesField, c.codes);
    DDX_Check(pDX, int(IDC_WHAT_DATE_ON), c.byDate);
    DDX_Text(pDX, int(IDC_WHAT_DATE_FROM), c.dateFrom);
    DDV_MaxChars(pDX, c.dateFrom, LongestDate);
    DDX_Text(pDX, int(IDC_WHAT_DATE_TO), c.dateTo);
    DDV_MaxChars(pDX, c.dateTo, LongestDate);
    // The stored value is the list position, so it depends on the order in which OnInitDialog adds
    // the entries.
    DDX_CBIndex(pDX, int(IDC_WHAT_DATE_KIND), c.dateKind);
    DDX_Text(pDX, int(IDC_WHAT_NUMBER_FROM), c.numberFrom);
    DDV_MinMaxInt(pDX, c.numberFrom, 0, 230);
    DDX_Text(pDX, NumberTo, c.numberTo);
    DDV_MinMaxInt(pDX, c.numberTo, 0, 230);
}

BOOL CFileSearchWhatDlg::OnInitDialog()
{
    if (auto* kind = static_cast<CComboBox*>(GetDlgItem(int(IDC_WHAT_DATE_KIND)))) {
        // Both entries must exist before the base call, which runs the exchange that selects one
        // of them by index.
        kind->AddString("Recording date");
        kind->AddString("Update");
    }
    CDialog::OnInitDialog();
    // This comes after the base call because it reads the ticks that the exchange has just set.
    EnableFields();
    return TRUE;
}

void CFileSearchWhatDlg::EnableFields()
{
    // The boxes are read directly, since m_criteria is not updated when one is clicked.
    const auto ticked = [this](UINT id) { return IsDlgButtonChecked(int(id)) == BST_CHECKED; };
    const auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(on);
    };
    const bool text = ticked(IDC_WHAT_TEXT_ON);
    enable({AsWordBox, CaseSensitiveBox, int(IDC_WHAT_TEXT)}, text);
    for (int box : FieldBoxes)
        enable({box}, text);
    enable({int(IDC_WHAT_ELEMENTS), OrConnectionBox, FormulaTypeField, ElementCountFrom, ElementCountTo},
           ticked(IDC_WHAT_COMPOSITION_ON));
    const bool spaceGroup = ticked(IDC_WHAT_SPACE_GROUP_ON);
    enable({int(IDC_WHAT_BY_NUMBER), int(IDC_WHAT_BY_SYMBOL)}, spaceGroup);
    // A space group field needs both its criterion and its mode, so at most one of the two kinds
    // of entry is enabled.
    enable({int(IDC_WHAT_NUMBER_FROM), NumberTo}, spaceGroup && ticked(IDC_WHAT_BY_NUMBER));
    enable({int(IDC_WHAT_SYMBOL)}, spaceGroup && ticked(IDC_WHAT_BY_SYMBOL));
    enable({VolumeFrom, VolumeTo}, ticked(IDC_WHAT_VOLUME_ON));
    enable({CodesField}, ticked(IDC_WHAT_CODES_ON));
    enable({int(IDC_WHAT_DATE_FROM), int(IDC_WHAT_DATE_TO), int(IDC_WHAT_DATE_KIND)}, ticked(IDC_WHAT_DATE_ON));
}

void CFileSearchWhatDlg::OnModeChosen()
{
    // The fields are switched first, because the focus can only go to an enabled control.
    EnableFields();
    const UINT field =
        IsDlgButtonChecked(int(IDC_WHAT_BY_NUMBER)) == BST_CHECKED ? IDC_WHAT_NUMBER_FROM : IDC_WHAT_SYMBOL;
    if (CWnd* control = GetDlgItem(int(field)))
        GotoDlgCtrl(control);
}

void CFileSearchWhatDlg::OnOK()
{
    // A value that fails its check keeps the dialog open, and nothing reaches the settings.
    if (!UpdateData(TRUE))
        return;
    m_criteria.Store();
    EndDialog(IDOK);
}
