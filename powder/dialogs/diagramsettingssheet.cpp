/*
 * Runs a two-page settings sheet for a structure's powder diagram. LoadFromStructure copies the
 * structure's values into the pages' members, and each page's DoDataExchange moves them to its
 * controls and back. Apply makes the open pages read their controls, then StoreToStructure writes
 * the members both into the structure and into the program's settings, and the main window is told
 * to redraw. The colour and width arrays are linked by position alone, so their order must agree
 * in loading, in storing and in the dialog's control numbers.
 */
#include "diagramsettingssheet.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"
#include "powder/powder.h"

#include "platform/ui/app.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

#include <cmath>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CDiagramPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CPowderDiagramDlg, CDiagramPage)
IMPLEMENT_DYNAMIC(CPowderStylesDlg, CDiagramPage)
IMPLEMENT_DYNAMIC(CDiagramSettingsSheet, CPropertySheet)

BOOL CDiagramPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A control's notification has its window in lParam. Menu commands have 0 there, and their
    // code 0 would otherwise pass for BN_CLICKED.
    const UINT code = HIWORD(wParam);
    if (lParam != 0 && (code == CBN_SELCHANGE || code == EN_CHANGE || code == BN_CLICKED))
        SetModified(TRUE);
    return CPropertyPage::OnCommand(wParam, lParam);
}

namespace {

// The order of the texts is the meaning of the stored index, so a new entry in the middle would
// change what saved values stand for. A missing control is passed over.
void FillList(CWnd* page, UINT id, std::initializer_list<const char*> entries)
{
    if (auto* list = dynamic_cast<CComboBox*>(page->GetDlgItem(int(id)))) {
        list->ResetContent();
        for (const char* entry : entries)
            list->AddString(entry);
    }
}

// A colour the lists did not answer with a colour keeps the one before.
void TakeColor(COLORREF chosen, COLORREF& kept)
{
    if (chosen != kNoColorChoice)
        kept = chosen;
}

}  // namespace

BOOL CPowderDiagramDlg::OnInitDialog()
{
    // The lists must be filled before the base class runs, because it moves the members into the
    // controls and an index cannot be selected in an empty list.
    FillList(this, IDC_DIAGRAM_X_UNIT, {"Theta", "2Theta", "4Theta", "Sin^2(Theta)", "d-value"});
    FillList(this, IDC_DIAGRAM_Y_UNIT, {"Counts", "Relative (1000)"});
    FillList(this, IDC_DIAGRAM_Y_SCALING, {"Linear", "Square root", "Logarithmic"});
    FillList(this, IDC_DIAGRAM_INT_SCALING, {"Absolute", "Relative", "No scaling"});
    FillList(this, IDC_DIAGRAM_OBSERVED, {"Lines", "Dots", "Hide"});
    FillList(this, IDC_DIAGRAM_CALCULATED, {"Lines", "Hide"});
    FillList(this, IDC_DIAGRAM_PEAKS, {"Lines", "Bars", "Hide"});
    const BOOL result = CDiagramPage::OnInitDialog();
    // Filling the edit field sends EN_CHANGE, which OnCommand takes for a change by the user; this
    // takes the mark back.
    SetModified(FALSE);
    return result;
}

void CPowderDiagramDlg::DoDataExchange(CDataExchange* pDX)
{
    CDiagramPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_DIAGRAM_X_UNIT, m_xUnit);
    DDX_CBIndex(pDX, IDC_DIAGRAM_Y_UNIT, m_yUnit);
    DDX_CBIndex(pDX, IDC_DIAGRAM_Y_SCALING, m_yScaling);
    DDX_CBIndex(pDX, IDC_DIAGRAM_INT_SCALING, m_intScaling);
    DDX_CBIndex(pDX, IDC_DIAGRAM_OBSERVED, m_observed);
    DDX_CBIndex(pDX, IDC_DIAGRAM_CALCULATED, m_calculated);
    DDX_CBIndex(pDX, IDC_DIAGRAM_PEAKS, m_peaks);
    DDX_Text(pDX, IDC_DIAGRAM_DIFF_HEIGHT, m_diffHeight);
    // Must directly follow the exchange of its own field, since a failed check returns the focus
    // to the control exchanged last.
    DDV_MinMaxFloat(pDX, m_diffHeight, 0.0f, 1.0f);
    DDX_Check(pDX, IDC_DIAGRAM_FRAME, m_frame);
    DDX_Check(pDX, IDC_DIAGRAM_GRID, m_grid);
    DDX_Check(pDX, IDC_DIAGRAM_HINTS, m_hints);
    DDX_Check(pDX, IDC_DIAGRAM_CROSSHAIR, m_crosshair);
}

BOOL CPowderStylesDlg::OnInitDialog()
{
    for (int i = 0; i < DiagramColorCount; ++i) {
        // The boxes take over their controls and get their colours before the base class selects
        // the current ones in DoDataExchange. The control numbers are consecutive, so i serves
        // both the box and its colour.
        m_boxes[i].SubclassDlgItem(IDC_STYLES_FIRST_COLOR + UINT(i), this);
        m_boxes[i].FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
    }
    const BOOL result = CDiagramPage::OnInitDialog();
    SetModified(FALSE);
    return result;
}

void CPowderStylesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDiagramPage::DoDataExchange(pDX);
    for (int i = 0; i < DiagramColorCount; ++i) {
        // A box not yet attached to a control has nothing to select or read, so its colour stays
        // as loaded.
        if (!m_boxes[i].GetSafeHwnd())
            continue;
        if (pDX->m_bSaveAndValidate)
            TakeColor(m_boxes[i].GetSelectedColor(), m_colors[i]);
        else
            m_boxes[i].SelectColor(m_colors[i]);
    }
    for (int i = 0; i < DiagramWidthCount; ++i) {
        // Here too the control numbers run in step with the array, and the check follows its own
        // field.
        DDX_Text(pDX, int(IDC_STYLES_FIRST_WIDTH) + i, m_widths[i]);
        DDV_MinMaxFloat(pDX, m_widths[i], 0.0f, 10.0f);
    }
}

BOOL CPowderStylesDlg::OnKillActive()
{
    // The base class reads and checks the fields; if it refuses, the page stays active and no
    // custom colours are remembered.
    if (!CDiagramPage::OnKillActive())
        return FALSE;
    for (CColorComboBox& box : m_boxes)
        if (box.GetSafeHwnd())
            box.RememberCustomColors();
    return TRUE;
}

// The pages are members, so they live as long as the sheet that refers to them. The structure is
// not owned and may be null, in which case loading and storing do nothing.
CDiagramSettingsSheet::CDiagramSettingsSheet(CStructure* structure, CWnd* parent)
    : CPropertySheet(IDS_DIAGRAM_SETTINGS, parent), m_structure(structure)
{
    AddPage(&m_diagram);
    AddPage(&m_styles);
}

// Fills the members but not the controls, so it has to run before the pages are created for the
// values to appear.
void CDiagramSettingsSheet::LoadFromStructure()
{
    if (!m_structure)
        return;
    const CPowder& p = m_structure->powder;
    m_diagram.m_xUnit = p.xUnit;
    m_diagram.m_yScaling = p.yScaling;
    m_diagram.m_intScaling = p.intScaling;
    m_diagram.m_observed = p.iObsStyle;
    m_diagram.m_calculated = p.iCalcStyle;
    m_diagram.m_peaks = p.peakStyle;
    m_diagram.m_diffHeight = p.diffHeight;
    m_diagram.m_frame = p.borderFrame;
    m_diagram.m_grid = p.drawGrid;
    m_diagram.m_hints = p.hints;
    m_diagram.m_crosshair = p.crosshair;
    // Listed in the order of m_colors, which StoreToStructure repeats; the widths below follow the
    // same rule.
    const COLORREF colors[DiagramColorCount] = {p.backgroundColor, p.borderColor, p.iCalcColor, p.iObsColor,
                                                p.diffColor,       p.peakColor,   p.gridColor};
    const SHORT widths[DiagramWidthCount] = {p.borderThickness, p.iCalcThickness, p.iObsThickness, p.diffThickness,
                                             p.peakThickness};
    for (int i = 0; i < DiagramColorCount; ++i)
        m_styles.m_colors[i] = colors[i];
    // The structure keeps tenths, so a stored 5 is shown as 0.5.
    for (int i = 0; i < DiagramWidthCount; ++i)
        m_styles.m_widths[i] = float(widths[i]) / 10;
}

void CDiagramSettingsSheet::StoreToStructure()
{
    if (!m_structure)
        return;
    CPowder& p = m_structure->powder;
    auto& conf = theConf.PowderPattern;
    // The value is narrowed to SHORT first and the setting is taken from the field, so both hold
    // the same number.
    const auto store = [](SHORT& field, int& setting, int value) { setting = field = SHORT(value); };
    store(p.xUnit, conf.XUnit, m_diagram.m_xUnit);
    store(p.yScaling, conf.YScaling, m_diagram.m_yScaling);
    store(p.intScaling, conf.IntScaling, m_diagram.m_intScaling);
    store(p.iObsStyle, conf.IObs, m_diagram.m_observed);
    store(p.iCalcStyle, conf.ICalc, m_diagram.m_calculated);
    store(p.peakStyle, conf.Peaks, m_diagram.m_peaks);
    p.diffHeight = conf.DiffHeight = m_diagram.m_diffHeight;
    // Whatever a check box yields becomes 0 or 1 in both places.
    const auto flag = [](BYTE& field, int& setting, int value) {
        field = value ? 1 : 0;
        setting = field;
    };
    flag(p.borderFrame, conf.BorderFrame, m_diagram.m_frame);
    flag(p.drawGrid, conf.DrawGrid, m_diagram.m_grid);
    flag(p.hints, conf.Hints, m_diagram.m_hints);
    flag(p.crosshair, conf.Crosshair, m_diagram.m_crosshair);
    // Fields and settings are paired by index with m_colors, so the two tables must keep the same
    // order.
    COLORREF* const colorFields[DiagramColorCount] = {&p.backgroundColor, &p.borderColor, &p.iCalcColor, &p.iObsColor,
                                                      &p.diffColor,       &p.peakColor,   &p.gridColor};
    COLORREF* const colorSettings[DiagramColorCount] = {&conf.BackgroundColor, &conf.BorderColor, &conf.ICalcColor,
                                                        &conf.IObsColor,       &conf.DiffColor,   &conf.PeakColor,
                                                        &conf.GridColor};
    for (int i = 0; i < DiagramColorCount; ++i)
        *colorSettings[i] = *colorFields[i] = m_styles.m_colors[i];
    SHORT* const widthFields[DiagramWidthCount] = {&p.borderThickness, &p.iCalcThickness, &p.iObsThickness,
                                                   &p.diffThickness, &p.peakThickness};
    int* const widthSettings[DiagramWidthCount] = {&conf.BorderThickness, &conf.ICalcThickness, &conf.IObsThickness,
                                                   &conf.DiffThickness, &conf.PeakThickness};
    // Rounded to the nearest tenth: 0.26 gives floor(2.6 + 0.5) = 3 and loads again as 0.3. The
    // page's limit of 10 makes 100 at most, well within a SHORT.
    for (int i = 0; i < DiagramWidthCount; ++i)
        store(*widthFields[i], *widthSettings[i], int(std::floor(m_styles.m_widths[i] * 10 + 0.5f)));
}

BOOL CDiagramSettingsSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != UINT(ID_APPLY_NOW))
        return CPropertySheet::OnCommand(wParam, lParam);
    // Every page made so far takes its fields over first; one that refuses keeps the sheet as it is.
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&m_diagram), static_cast<CPropertyPage*>(&m_styles)})
        if (page->GetSafeHwnd() && !page->UpdateData(TRUE))
            return TRUE;
    const BOOL handled = CPropertySheet::OnCommand(wParam, lParam);
    // Comes before the redraw, because SendMessage returns only once the main window has handled
    // it and the new values must be in place by then.
    StoreToStructure();
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_REDRAWDIAGRAM, 0, 0);
    // What Apply has stored is not taken back by leaving the sheet, so the button no longer offers
    // to cancel it.
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText("Close");
    return handled;
}
