/*
 * Wizard page that settles which diffraction format a text file is read as. OnInitDialog reads the
 * file at m_path, which must be set by then, takes the preset format or detects one, and fills the
 * list with the likely layouts first. Each entry carries its format code as item data; selecting
 * one copies the code to m_format, which decides whether Next is enabled and which page follows.
 */
#include "document/files/diffimportformatdlg.h"

#include "document/files/diffimportsheet.h"
#include "document/files/filekind.h"
#include "model/filehelpers.h"
#include "powder/diffractiondata.h"

#include "platform/core/file.h"
#include "platform/ui/ddx.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr UINT IDS_DIFF_FORMAT_READ_ERROR = 1105;
constexpr UINT IDS_DIFF_FORMAT_UNKNOWN = 1106;
constexpr UINT IDS_DIFF_FORMAT_AMBIGUOUS = 1107;
constexpr UINT IDS_DIFF_FORMAT_DETECTED = 1108;
constexpr UINT IDS_DIFF_FORMAT_GIVEN = 1109;

constexpr int TwoColumns = 71;  // 2Theta or d with intensity
constexpr int FourColumns = 75;  // h k l with |F|, F^2 or intensity
constexpr int FiveColumns = 76;
constexpr int TwoTheta = 64;
constexpr int PeakTable = 82;
constexpr int LastListed = 76;
constexpr const char* Separator = "====================";

// These codes settle only the number of columns, not their meaning. They never appear in the list
// themselves: Candidates puts concrete layouts in their place.
bool IsAmbiguous(int code)
{
    return code == TwoColumns || code == FourColumns || code == FiveColumns;
}

// The layouts the lines may have been meant as, the likely one among them.
std::vector<int> Candidates(int code)
{
    switch (code) {
    case TwoColumns:
        return {64, 70};
    case FourColumns:
        return {69, 67, 74};
    case FiveColumns:
        return {72, 73};
    // 82 lies beyond LastListed, so the loop over the remaining formats cannot reach it; it gets
    // into the list only as a candidate.
    case TwoTheta:
        return {64, 82};
    default:
        return {code};
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDiffImportFormatDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CDiffImportFormatDlg, CPropertyPage)
ON_LBN_SELCHANGE(IDC_DIFF_FORMAT_LIST, &CDiffImportFormatDlg::OnSelChange)
END_MESSAGE_MAP()

CDiffImportFormatDlg::CDiffImportFormatDlg() : CPropertyPage(IDD_DIFF_IMPORT_FORMAT) {}

void CDiffImportFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIFF_FORMAT_LIST, m_list);
}

void CDiffImportFormatDlg::AddFormat(int code)
{
    // The separator stores its negative code too, so choosing that line sets m_format to it and
    // withholds Next.
    const int index = m_list.AddString(code < 0 ? CString(Separator) : GetFileFormatName(code));
    m_list.SetItemData(index, DWORD_PTR(code));
}

BOOL CDiffImportFormatDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_lines.RemoveAll();
    CStdioFile file;
    // A file that cannot be opened leaves m_lines empty, and detection then works on no lines.
    if (file.Open(m_path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText)) {
        ReadTextLines(m_lines, file);
        file.Close();
    }

    const bool given = m_format != DiffFormatNone;
    // The working code decides the note and the candidates, the chosen one the selected entry.
    const int working = given ? m_format : DetectDiffractionFormat(m_lines);
    int chosen = working;
    // For a working code of 71 the candidates are 64 and 70, and the lines decide the selection. A
    // preset 64 is checked as well: if detection finds 82, the peak table is selected instead.
    if (IsAmbiguous(working))
        chosen = GetDiffractionFileFormat(m_lines);
    else if (working == TwoTheta)
        chosen = DetectDiffractionFormat(m_lines) == PeakTable ? PeakTable : TwoTheta;

    UINT note = given ? IDS_DIFF_FORMAT_GIVEN : IDS_DIFF_FORMAT_DETECTED;
    // An ambiguous or failed result takes precedence over the given and detected notes, even for a
    // preset format.
    if (IsAmbiguous(working))
        note = IDS_DIFF_FORMAT_AMBIGUOUS;
    else if (working == DiffFormatUnreadable)
        note = IDS_DIFF_FORMAT_READ_ERROR;
    else if (working == DiffFormatNone)
        note = IDS_DIFF_FORMAT_UNKNOWN;
    SetDlgItemText(IDC_DIFF_FORMAT_NOTE, FormatMessageText(note, m_path.GetString()));

    // The likely layouts, the separator, then every other one the reader knows.
    const std::vector<int> candidates = working < 0 ? std::vector<int>{} : Candidates(working);
    for (const int code : candidates)
        AddFormat(code);
    AddFormat(DiffFormatNone);
    // With 71 as the working code the list holds 64, 70 and the separator, then the codes up to 76
    // without 64, 70 and the ambiguous 71, 75 and 76.
    for (int code = FormatDiffractionFirst; code <= LastListed; ++code)
        if (!IsAmbiguous(code) && std::find(candidates.begin(), candidates.end(), code) == candidates.end())
            AddFormat(code);

    // From here on m_format holds the selected code instead of an ambiguous preset. When no format
    // was found, the separator matches and is selected.
    m_format = chosen;
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (int(m_list.GetItemData(i)) == chosen)
            m_list.SetCurSel(i);

    CString preview;
    for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) {
        // A multi-line edit control breaks lines only at a carriage return with a line feed.
        if (i > 0)
            preview += "\r\n";
        preview += m_lines[i];
    }
    // The preview in the fixed-pitch console font, so that the columns line up.
    LOGFONTA console;
    console.lfHeight = 12;
    std::strcpy(console.lfFaceName, "Terminal");
    // A CFont must give up the font it holds before it can take a new one.
    m_previewFont.DeleteObject();
    m_previewFont.CreateFontIndirect(&console);
    // The control does not take ownership of the font, so it is a member that outlives this call.
    GetDlgItem(IDC_DIFF_FORMAT_PREVIEW)->SetFont(&m_previewFont);
    SetDlgItemText(IDC_DIFF_FORMAT_PREVIEW, preview);
    return TRUE;
}

BOOL CDiffImportFormatDlg::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    // The buttons belong to the sheet and are shared by its pages, so they are set again at each
    // activation.
    UpdateButtons();
    return shown;
}

void CDiffImportFormatDlg::OnSelChange()
{
    const int index = m_list.GetCurSel();
    // GetCurSel returns a negative value without a selection; m_format then keeps its code.
    if (index >= 0)
        m_format = int(m_list.GetItemData(index));
    UpdateButtons();
}

void CDiffImportFormatDlg::UpdateButtons()
{
    auto* sheet = static_cast<CPropertySheet*>(GetParent());
    sheet->SetWizardButtons(m_format == DiffFormatNone || m_format == DiffFormatUnreadable ? 0 : PSWIZB_NEXT);
}

LRESULT CDiffImportFormatDlg::OnWizardNext()
{
    // Returning -1 keeps the wizard on this page.
    if (m_format == DiffFormatNone || m_format == DiffFormatUnreadable)
        return -1;
    auto* sheet = static_cast<CDiffImportSheet*>(GetParent());
    // The returned dialog id names the page to go to; formats without reflections, or a sheet
    // without the cell page, go straight to the settings.
    if (IsReflectionFormat(m_format) && sheet->HasCellPage())
        return IDD_DIFF_IMPORT_CELL;
    return IDD_DIFF_IMPORT_SETTINGS;
}
