/*
 * Lets the user choose tolerances, look through the symmetry elements and see the resulting group,
 * while the sheet that is the pages' parent does the work. Next and Finish call the sheet's steps
 * in a fixed order: search, space-group assignment, cell transformation, reading of the new
 * structure. Each step needs what the one before left, so Finish on an earlier page runs all the
 * steps still outstanding. The results stay in the sheet and in the members of the transformation
 * page, from which the controls are filled.
 */
#include "analysis/findsymmetry/findsymmetrypages.h"

#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "analysis/findsymmetry/symmetryoutput.h"

#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int SliderHigh = 1;
constexpr int SliderLow = 10;

// A failed step: its message with its number; the wizard stays on the page.
bool Succeeded(int result, UINT message)
{
    if (result >= 0)
        return true;
    AfxMessageBox(FormatMessageText(message, result), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The sample text alone sets the width, measured in the list's font; the heading has no part in
// it.
void AddColumn(CListCtrl& list, int column, const char* heading, const char* sample)
{
    list.InsertColumn(column, heading, LVCFMT_LEFT, list.GetStringWidth(sample));
}

}  // namespace

SymmetryTolerances TolerancesOfSliderPosition(int position)
{
    const float level = float(11 - position) * 0.1f;
    return {0.2f * level, level, 0.6f * level, 2.0f * level};
}

int SliderPositionOfTolG(float tolG)
{
    return 11 - int(std::floor(tolG * 10.0f / 0.2f + 0.5f));
}

// The start page.

IMPLEMENT_DYNCREATE(CFindSymmetryStartDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CFindSymmetryStartDlg, CPropertyPage)
ON_WM_HSCROLL()
ON_EN_KILLFOCUS(IDC_FINDSYMMETRY_TOLG, &CFindSymmetryStartDlg::OnTolGKillFocus)
ON_BN_CLICKED(IDC_FINDSYMMETRY_DEFAULTS, &CFindSymmetryStartDlg::OnDefaults)
END_MESSAGE_MAP()

CFindSymmetryStartDlg::CFindSymmetryStartDlg() : CPropertyPage(IDD_FINDSYMMETRY_START)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

// The cast is unchecked: it needs the page's window to be a child of a CFindSymmetrySheet. The
// unattended sheet adds no pages, so nothing may call this there.
CFindSymmetrySheet& CFindSymmetryStartDlg::Sheet() const
{
    return *static_cast<CFindSymmetrySheet*>(GetParent());
}

void CFindSymmetryStartDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINDSYMMETRY_SLIDER, m_slider);
    DDX_Text(pDX, IDC_FINDSYMMETRY_TOLG, m_tolG);
    // Each range check directly follows the exchange of its own field, as a DDV routine reports on
    // the control exchanged last. The upper limits are the tolerances of slider position 1.
    DDV_MinMaxFloat(pDX, m_tolG, 0.0f, 0.2f);
    DDX_Text(pDX, IDC_FINDSYMMETRY_TOLS, m_tolS);
    DDV_MinMaxFloat(pDX, m_tolS, 0.0f, 1.0f);
    DDX_Text(pDX, IDC_FINDSYMMETRY_TOLT, m_tolT);
    DDV_MinMaxFloat(pDX, m_tolT, 0.0f, 0.6f);
    DDX_Text(pDX, IDC_FINDSYMMETRY_TOLRPSY, m_tolRpsy);
    DDV_MinMaxFloat(pDX, m_tolRpsy, 0.0f, 2.0f);
}

BOOL CFindSymmetryStartDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_slider.SetRange(SliderHigh, SliderLow);
    // A folder that cannot be made is not reported here; the search then returns -1 and its
    // message appears.
    Sheet().PrepareWorkFolder();
    return TRUE;
}

BOOL CFindSymmetryStartDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Sheet().SetWizardButtons(PSWIZB_NEXT | PSWIZB_FINISH);
    // The slider follows tolG alone; the other three may hold values that belong to no position.
    m_slider.SetPos(SliderPositionOfTolG(m_tolG));
    return TRUE;
}

void CFindSymmetryStartDlg::OnHScroll(UINT code, UINT, CScrollBar* bar)
{
    if (bar != &m_slider && (!bar || bar->GetDlgCtrlID() != IDC_FINDSYMMETRY_SLIDER))
        return;
    // Only the end of a movement counts, so the fields are not rewritten all through a drag.
    if (code != TB_ENDTRACK && code != TB_THUMBPOSITION)
        return;
    // Only the text of the fields changes here; the members take it over at the next
    // UpdateData(TRUE), as in OnWizardNext.
    const SymmetryTolerances t = TolerancesOfSliderPosition(m_slider.GetPos());
    const std::pair<int, float> fields[] = {{IDC_FINDSYMMETRY_TOLG, t.tolG},
                                            {IDC_FINDSYMMETRY_TOLS, t.tolS},
                                            {IDC_FINDSYMMETRY_TOLT, t.tolT},
                                            {IDC_FINDSYMMETRY_TOLRPSY, t.tolRpsy}};
    for (const auto& [id, value] : fields) {
        CString text;
        text.Format("%4.2f", value);
        SetDlgItemText(id, text);
    }
}

void CFindSymmetryStartDlg::OnTolGKillFocus()
{
    CString text;
    GetDlgItemText(IDC_FINDSYMMETRY_TOLG, text);
    float value = 0;
    char rest = 0;
    // One conversion means a number with at most white space behind it. "0.1x" also fills rest and
    // gives 2, an empty field gives EOF; in both cases the slider stays put.
    if (std::sscanf(text.GetString(), "%f %c", &value, &rest) == 1)
        m_slider.SetPos(SliderPositionOfTolG(value));
}

void CFindSymmetryStartDlg::OnDefaults()
{
    // These repeat the initial values of the members in the class, so a change has to be made in
    // both places.
    const std::pair<int, const char*> fields[] = {{IDC_FINDSYMMETRY_TOLG, "0.10"},
                                                  {IDC_FINDSYMMETRY_TOLS, "0.50"},
                                                  {IDC_FINDSYMMETRY_TOLT, "0.30"},
                                                  {IDC_FINDSYMMETRY_TOLRPSY, "1.00"}};
    for (const auto& [id, text] : fields)
        SetDlgItemText(id, text);
    m_slider.SetPos(SliderPositionOfTolG(0.1f));
}

LRESULT CFindSymmetryStartDlg::OnWizardNext()
{
    // A field that is no number or is out of range stops the page before a program runs.
    if (!UpdateData(TRUE))
        return -1;
    return Succeeded(Sheet().RunSymmetrySearch(), IDS_FINDSYMMETRY_SEARCH_FAILED) ? 0 : -1;
}

BOOL CFindSymmetryStartDlg::OnWizardFinish()
{
    CFindSymmetrySheet& sheet = Sheet();
    // The first step that fails shows its message, skips the rest and keeps the wizard open.
    return Succeeded(sheet.RunSymmetrySearch(), IDS_FINDSYMMETRY_SEARCH_FAILED) &&
           Succeeded(sheet.RunSpaceGroupAssignment(), IDS_FINDSYMMETRY_ASSIGNMENT_FAILED) &&
           Succeeded(sheet.RunCellTransformation(), IDS_FINDSYMMETRY_TRANSFORMATION_FAILED) &&
           Succeeded(sheet.ReadTransformedStructure(), IDS_FINDSYMMETRY_TRANSFORMATION_FAILED);
}

// The symmetry elements page.

IMPLEMENT_DYNCREATE(CFindSymmetryListDlg, CPropertyPage)

CFindSymmetryListDlg::CFindSymmetryListDlg() : CPropertyPage(IDD_FINDSYMMETRY_LIST)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CFindSymmetrySheet& CFindSymmetryListDlg::Sheet() const
{
    return *static_cast<CFindSymmetrySheet*>(GetParent());
}

void CFindSymmetryListDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINDSYMMETRY_CENTRES, m_centres);
    DDX_Control(pDX, IDC_FINDSYMMETRY_ELEMENTS, m_elements);
}

BOOL CFindSymmetryListDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    AddColumn(m_elements, 0, "Type", "  4-fold inv. axis  ");
    AddColumn(m_elements, 1, "Direction", "  Direction  ");
    AddColumn(m_elements, 2, "Point", " X.XXX X.XXX X.XXX ");
    AddColumn(m_elements, 3, "Hub", " X.XXX X.XXX X.XXX ");
    AddColumn(m_elements, 4, "Deviation", "  Deviation  ");
    AddColumn(m_centres, 0, "Type", "   Type   ");
    AddColumn(m_centres, 1, "Point", " X.XXX X.XXX X.XXX ");
    AddColumn(m_centres, 2, "Deviation", "  Deviation  ");
    return TRUE;
}

BOOL CFindSymmetryListDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    // Filled anew at each activation, as the user may have gone back and searched with other
    // tolerances.
    m_elements.DeleteAllItems();
    m_centres.DeleteAllItems();
    std::vector<SymmetryElementRow> elements;
    std::vector<CentreRow> centres;
    ReadSymmetryElements(Sheet().m_kpOut, elements, centres);
    for (const SymmetryElementRow& row : elements) {
        const int item = m_elements.InsertItem(m_elements.GetItemCount(), row.type);
        m_elements.SetItemText(item, 1, row.direction);
        m_elements.SetItemText(item, 2, row.point);
        m_elements.SetItemText(item, 3, row.hub);
        m_elements.SetItemText(item, 4, row.deviation);
    }
    for (const CentreRow& row : centres) {
        const int item = m_centres.InsertItem(m_centres.GetItemCount(), row.type);
        m_centres.SetItemText(item, 1, row.point);
        m_centres.SetItemText(item, 2, row.deviation);
    }
    return TRUE;
}

LRESULT CFindSymmetryListDlg::OnWizardNext()
{
    CFindSymmetrySheet& sheet = Sheet();
    const bool done = Succeeded(sheet.RunSpaceGroupAssignment(), IDS_FINDSYMMETRY_ASSIGNMENT_FAILED) &&
                      Succeeded(sheet.RunCellTransformation(), IDS_FINDSYMMETRY_TRANSFORMATION_FAILED);
    return done ? 0 : -1;
}

BOOL CFindSymmetryListDlg::OnWizardFinish()
{
    return OnWizardNext() == 0 && Succeeded(Sheet().ReadTransformedStructure(), IDS_FINDSYMMETRY_TRANSFORMATION_FAILED);
}

// The transformation page.

IMPLEMENT_DYNCREATE(CFindSymmetryTrafoDlg, CPropertyPage)

CFindSymmetryTrafoDlg::CFindSymmetryTrafoDlg() : CPropertyPage(IDD_FINDSYMMETRY_TRAFO)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CFindSymmetrySheet& CFindSymmetryTrafoDlg::Sheet() const
{
    return *static_cast<CFindSymmetrySheet*>(GetParent());
}

void CFindSymmetryTrafoDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FINDSYMMETRY_SPACEGROUP, m_spaceGroup);
    for (int i = 0; i < 3; ++i)
        DDX_Text(pDX, int(IDC_FINDSYMMETRY_ORIGIN_X) + i, m_originShift[i]);
    // The control numbers have a gap: elements 0 to 5 use 1015 to 1020, the origin shift has 1021
    // to 1023, and elements 6 to 8 use 1024 to 1026.
    for (int i = 0; i < 9; ++i)
        DDX_Text(pDX, i < 6 ? int(IDC_FINDSYMMETRY_TRAFO_FIRST) + i : int(IDC_FINDSYMMETRY_TRAFO_ROW3) + i - 6,
                 m_trafo[i]);
}

BOOL CFindSymmetryTrafoDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    LOGFONTA font = {};
    if (CFont* dialogFont = GetFont(); dialogFont && dialogFont->GetLogFont(&font)) {
        font.lfWeight = 700;
        // A negative height is a character height, a positive one a cell height: -11 becomes 13
        // here.
        font.lfHeight = std::abs(font.lfHeight) + 2;
        // The control refers to the font without owning it, so the font is a member and lives as
        // long as the page.
        if (m_boldFont.CreateFontIndirect(&font))
            GetDlgItem(IDC_FINDSYMMETRY_SPACEGROUP)->SetFont(&m_boldFont);
    }
    return TRUE;
}

BOOL CFindSymmetryTrafoDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return TRUE;
}

BOOL CFindSymmetryTrafoDlg::OnWizardFinish()
{
    // The transformation already ran on Next of the page before; only the file it wrote is left to
    // read.
    return Succeeded(Sheet().ReadTransformedStructure(), IDS_FINDSYMMETRY_TRANSFORMATION_FAILED);
}
