/*
 * Shows what the import reads from the file and lets the user shift the peaks to a corrected zero
 * point before finishing. Activating the page takes the data afresh from the sheet and counts its
 * problems; the summary, the list and the buttons are then built from those results, so the read
 * has to come first. m_zeroPointState steers the rest: at -1 the list shows every row and the
 * zero-point box decides between Next and Finish, while at 0, set by OnWizardNext, the filters
 * apply to the peak list and Next is gone. The choices are kept in the application's profile
 * between imports.
 */
#include "document/files/diffimportselectdlg.h"

#include "document/files/diffimportsheet.h"
#include "powder/peakassignment.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

#include "platform/ui/app.h"
#include "platform/ui/customdraw.h"
#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/syscolor.h"

#include <cmath>

namespace {

constexpr const char* Section = "Import Diffraction Data Dialog";

constexpr UINT IDS_ZERO_POINT_SHIFTED = 987;
constexpr UINT IDS_ZERO_POINT_KEPT = 988;
constexpr UINT IDS_PEAKS_WRONG = 1139;
constexpr UINT IDS_PEAKS_READ = 1141;
constexpr UINT IDS_WRONG_COUNT = 1143;
constexpr UINT IDS_SHIFT_NOTE = 1145;
constexpr UINT IDS_NO_SHIFT_NOTE = 1146;
constexpr UINT IDS_REFLECTIONS_INVALID = 1149;
constexpr UINT IDS_REFLECTIONS_WRONG = 1151;
constexpr UINT IDS_REFLECTIONS_INVALID_COUNT = 1152;

// Marks a missing value. Being negative, it is caught by the tests for values below 0 without
// being named there.
constexpr float Undefined = -999.0f;
constexpr double DegreesToRadians = 0.01745329238474369;
constexpr COLORREF InvalidRowColour = RGB(255, 0, 0);

// The caller decides whether the value is known, usually by its sign; an unknown one appears as an
// asterisk. The format has to suit a double.
CString ValueText(double value, const char* format, bool shown)
{
    CString text = "*";
    if (shown)
        text.Format(format, value);
    return text;
}

// Zero counts as lacking here, so a peak of intensity 0 is drawn red although CountProblems, which
// looks for intensities below 0, does not count it as invalid.
bool LacksValue(const CPeakD2ThInt& peak)
{
    return peak.twoTheta <= 0 || peak.d <= 0 || peak.intensity <= 0;
}

}  // namespace

// Reasons with a count of 0 are left out. With a total of 3, made up of 2 unreadable lines and 1
// bad position, the text reads "3 line(s) of the file skipped: 2 not readable, 1 with 2theta
// outside ...".
CString SkippedLinesText(const DiffractionReadSkips& skips)
{
    if (skips.Total() == 0)
        return CString();
    const struct {
        int count;
        const char* reason;
    } parts[] = {
        {skips.unreadable, "%d not readable"},
        {skips.position, "%d with 2theta outside 0..180 deg. or d-spacing not above 0"},
        {skips.amount, "%d with a negative or invalid intensity, |F|, sigma or width"},
    };
    CString text;
    text.Format("%d line(s) of the file skipped: ", skips.Total());
    bool first = true;
    for (const auto& part : parts) {
        if (part.count == 0)
            continue;
        CString piece;
        // The reason itself is the format string, so each reason needs exactly one %d.
        piece.Format(part.reason, part.count);
        text += (first ? "" : ", ") + piece;
        first = false;
    }
    return text + ".";
}

IMPLEMENT_DYNAMIC(CDiffImportSelectDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CDiffImportSelectDlg, CPropertyPage)
ON_BN_CLICKED(IDC_DIFF_ZERO_POINT, &CDiffImportSelectDlg::OnZeroPointClicked)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_DIFF_SELECT_LIST, &CDiffImportSelectDlg::OnCustomDraw)
END_MESSAGE_MAP()

CDiffImportSelectDlg::CDiffImportSelectDlg() : CPropertyPage(IDD_DIFF_IMPORT_SELECT)
{
    CWinApp* app = AfxGetApp();
    m_skipInvalid = int(app->GetProfileInt(Section, "Skip Invalid", 1));
    m_noZeroIntensities = int(app->GetProfileInt(Section, "No Zero Intensities", 0));
    m_zeroPointCorrection = int(app->GetProfileInt(Section, "Zero Point Correction", 1));
}

CDiffImportSelectDlg::~CDiffImportSelectDlg()
{
    // The members are written, not the boxes: a changed box counts once DoDataExchange or
    // OnWizardNext has copied it.
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(Section, "Skip Invalid", m_skipInvalid);
    app->WriteProfileInt(Section, "No Zero Intensities", m_noZeroIntensities);
    app->WriteProfileInt(Section, "Zero Point Correction", m_zeroPointCorrection);
}

void CDiffImportSelectDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIFF_SELECT_LIST, m_list);
    DDX_Control(pDX, IDC_DIFF_NOTE_MARK, m_noteIcon);
    DDX_Check(pDX, IDC_DIFF_SKIP_INVALID, m_skipInvalid);
    DDX_Check(pDX, IDC_DIFF_NO_ZERO_INTENSITIES, m_noZeroIntensities);
    DDX_Check(pDX, IDC_DIFF_ZERO_POINT, m_zeroPointCorrection);
}

BOOL CDiffImportSelectDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The hidden box still takes part in the data exchange, so it carries the stored choice
    // through to OnWizardNext, which reads it back.
    GetDlgItem(IDC_DIFF_NO_ZERO_INTENSITIES)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_DIFF_ZERO_NOTE)->ShowWindow(SW_HIDE);
    return TRUE;
}

bool CDiffImportSelectDlg::IsReflectionData() const
{
    // The cast relies on the page being shown inside a CDiffImportSheet; the format is the one
    // held by the sheet's first page.
    return IsReflectionFormat(static_cast<CDiffImportSheet*>(GetParent())->m_format.m_format);
}

BOOL CDiffImportSelectDlg::OnSetActive()
{
    // The order matters: the counts need the arrays just read, and the summary and the controls
    // need the counts.
    const BOOL shown = CPropertyPage::OnSetActive();
    static_cast<CDiffImportSheet*>(GetParent())->DisplayRead(m_reflections, m_imported, m_skips);
    CountProblems();
    ShowSummary();
    FillList();
    UpdateControls();
    return shown;
}

void CDiffImportSelectDlg::CountProblems()
{
    // The counters start from zero because the page can be activated repeatedly. A row can raise
    // both counts, for instance a peak with a negative intensity and only one of its two
    // positions.
    m_invalid = m_wrong = 0;
    m_redRows = false;
    if (IsReflectionData()) {
        for (INT_PTR i = 0; i < m_reflections.GetSize(); ++i) {
            const CRefl& r = m_reflections[i];
            // Miller indices may be negative, so a missing one is recognised by the marker value
            // and not by its sign; the reflection is invalid only when all three are missing.
            if (r.d < 0 || (r.h == Undefined && r.k == Undefined && r.l == Undefined))
                ++m_invalid;
            if (r.d > 0 && r.twoThetaObs < 0)
                ++m_wrong;
        }
        return;
    }
    for (INT_PTR i = 0; i < m_imported.GetSize(); ++i) {
        const CPeakD2ThInt& p = m_imported[i];
        // Neither position known, or no intensity: such a peak is invalid. With 2theta -999 and d
        // 2.5 it is merely wrong, since one position is there and the other could not be derived.
        if ((p.twoTheta < 0 && p.d < 0) || p.intensity < 0)
            ++m_invalid;
        if ((p.twoTheta < 0 && p.d > 0) || (p.twoTheta > 0 && p.d < 0))
            ++m_wrong;
        m_redRows = m_redRows || LacksValue(p);
    }
}

void CDiffImportSelectDlg::ShowSummary()
{
    const bool reflections = IsReflectionData();
    const int count = int(reflections ? m_reflections.GetSize() : m_imported.GetSize());
    const CString& path = static_cast<CDiffImportSheet*>(GetParent())->m_format.m_path;
    CString summary;
    // Invalid entries take precedence over wrong ones in the summary and in the note; the path is
    // shown only when both counts are 0.
    if (m_invalid > 0)
        summary = FormatMessageText(reflections ? IDS_REFLECTIONS_INVALID : IDS_PEAKS_INVALID, count, m_invalid);
    else if (m_wrong == 0)
        summary = FormatMessageText(reflections ? IDS_REFLECTIONS_READ : IDS_PEAKS_READ, count, path.GetString());
    else
        summary = FormatMessageText(reflections ? IDS_REFLECTIONS_WRONG : IDS_PEAKS_WRONG, count, m_wrong);
    SetDlgItemText(IDC_DIFF_SELECT_SUMMARY, summary);

    CString note;
    if (m_invalid > 0)
        note = FormatMessageText(reflections ? IDS_REFLECTIONS_INVALID_COUNT : IDS_PEAKS_INVALID_COUNT, m_invalid);
    else if (m_wrong > 0)
        note = FormatMessageText(IDS_WRONG_COUNT, m_wrong);
    SetDlgItemText(IDC_DIFF_INVALID_NOTE, note);
    SetDlgItemText(IDC_DIFF_SKIPPED_NOTE, SkippedLinesText(m_skips));
    SetDlgItemText(IDC_DIFF_ZERO_NOTE, "");
    SetDlgItemText(IDC_DIFF_SHIFT_NOTE, "");
    m_noteIcon.SetIcon(m_invalid > 0 || m_wrong > 0 || m_skips.Total() > 0 ? resources::IDB_NOTE_EXCLAMATION : 0);
}

void CDiffImportSelectDlg::FillList()
{
    m_list.DeleteAllItems();
    // DeleteColumn fails once no column is left, which ends the loop. The columns have to go
    // because the two kinds of data use seven and four of them.
    while (m_list.DeleteColumn(0)) {
    }
    CRect client;
    m_list.GetClientRect(&client);
    // Room is kept for the vertical scroll bar, so that the columns do not call for a horizontal
    // one when the list grows long.
    const int w = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    if (IsReflectionData()) {
        const char* headings[] = {"No.", "h", "k", "l", "d [A]", "|F|", "Int."};
        // The shares add up to 11 elevenths: four single ones, two double ones and one triple one.
        const int widths[] = {w / 11, w / 11, w / 11, w / 11, 2 * w / 11, 2 * w / 11, 3 * w / 11};
        for (int c = 0; c < 7; ++c)
            m_list.InsertColumn(c, headings[c], c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, widths[c]);
        for (INT_PTR i = 0; i < m_reflections.GetSize(); ++i) {
            const CRefl& r = m_reflections[i];
            CString number;
            number.Format("%d", int(i) + 1);
            const int row = m_list.InsertItem(int(i), number);
            const double values[] = {double(r.h), double(r.k), double(r.l), r.d, r.fObs, r.iObs};
            for (int c = 0; c < 6; ++c)
                m_list.SetItemText(row, c + 1, ValueText(values[c], "%lg", values[c] >= 0));
            m_list.SetItemData(row, DWORD_PTR(i));
        }
        return;
    }
    const char* headings[] = {"No.", "2theta [deg.]", "d-spacing [A]", "Int."};
    const int widths[] = {w / 7, 2 * w / 7, 2 * w / 7, 2 * w / 7};
    for (int c = 0; c < 4; ++c)
        m_list.InsertColumn(c, headings[c], c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, widths[c]);
    // Until the shift has been tried every peak is listed, so the user sees the faulty ones before
    // they are left out.
    const bool filtered = m_zeroPointState == 0;
    for (INT_PTR i = 0; i < m_imported.GetSize(); ++i) {
        const CPeakD2ThInt& p = m_imported[i];
        if (filtered && m_skipInvalid && (p.twoTheta <= 0 || p.intensity < 0))
            continue;
        if (filtered && m_noZeroIntensities && p.intensity <= 0)
            continue;
        // The number is the peak's place in m_imported, so it shows gaps when rows are filtered:
        // without the second peak the list runs 1, 3, 4.
        CString number;
        number.Format("%d", int(i) + 1);
        const int row = m_list.InsertItem(m_list.GetItemCount(), number);
        m_list.SetItemText(row, 1, ValueText(p.twoTheta, "%g", p.twoTheta > 0));
        m_list.SetItemText(row, 2, ValueText(p.d, "%g", p.d > 0));
        m_list.SetItemText(row, 3, ValueText(p.intensity, "%g", p.intensity >= 0));
        // Filtering makes row and array index differ; OnCustomDraw finds the peak through this
        // index.
        m_list.SetItemData(row, DWORD_PTR(i));
    }
}

void CDiffImportSelectDlg::UpdateControls()
{
    const bool peaks = !IsReflectionData();
    const bool pending = m_zeroPointState != 0;
    GetDlgItem(IDC_DIFF_SKIP_INVALID)->EnableWindow(pending && (m_invalid > 0 || m_wrong > 0));
    GetDlgItem(IDC_DIFF_ZERO_POINT)->EnableWindow(peaks && pending);
    // Next stands for estimating the shift, not for another page, so it is offered only for peaks,
    // with the box checked and no estimate made yet.
    const bool next = peaks && pending && IsDlgButtonChecked(IDC_DIFF_ZERO_POINT);
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | (next ? PSWIZB_NEXT : PSWIZB_FINISH));
}

void CDiffImportSelectDlg::OnZeroPointClicked()
{
    UpdateControls();
}

LRESULT CDiffImportSelectDlg::OnWizardBack()
{
    // Once the estimate has been made, the first Back only undoes it and stays on the page; the
    // state is then -1 again, so the following Back leaves.
    if (m_zeroPointState != 0)
        return 0;
    // The peaks read afresh, without the shift.
    m_zeroPointState = -1;
    OnSetActive();
    return -1;
}

// Estimates from a copy of the usable peaks, then changes m_imported in place. When the estimate
// fails the peaks stay as they were and 0 is returned.
int CDiffImportSelectDlg::ShiftZeroPoint(float& shift)
{
    auto* sheet = static_cast<CDiffImportSheet*>(GetParent());
    int code = 0;
    double wavelength = 0;
    sheet->m_settings.GetRadiation(code, wavelength);
    CArray<CPeakObs> observed;
    for (INT_PTR i = 0; i < m_imported.GetSize(); ++i) {
        const CPeakD2ThInt& p = m_imported[i];
        // A peak without a position cannot be compared, and zero intensities are kept out when
        // that choice is set; OnWizardNext therefore reads the boxes before calling.
        if (p.twoTheta > 0 && (!m_noZeroIntensities || p.intensity > 0)) {
            CPeakObs peak;
            peak.twoTheta = p.twoTheta;
            peak.intensity = p.intensity;
            observed.Add(peak);
        }
    }
    shift = 0;
    if (!EstimateZeroPointShift(observed, shift, float(wavelength)))
        return 0;
    for (INT_PTR i = 0; i < m_imported.GetSize(); ++i) {
        CPeakD2ThInt& p = m_imported[i];
        // A peak without a position has nothing to shift and keeps its d-spacing.
        if (!(p.twoTheta > 0))
            continue;
        p.twoTheta += shift;
        // Bragg's law with half of 2theta gives the d-spacing that matches the new position. At
        // 1.540598 Å, a peak moved from 29.9 to 30.0 degrees gets 1.540598 / (2 * sin 15°), about
        // 2.976 Å. If the shift takes 2theta to 0 or below, the sine is not positive and d becomes
        // undefined.
        const double sine = std::sin(p.twoTheta / 2 * DegreesToRadians);
        p.d = sine > 0 ? float(wavelength / (2 * sine)) : Undefined;
    }
    return 1;
}

LRESULT CDiffImportSelectDlg::OnWizardNext()
{
    m_skipInvalid = IsDlgButtonChecked(IDC_DIFF_SKIP_INVALID);
    m_noZeroIntensities = IsDlgButtonChecked(IDC_DIFF_NO_ZERO_INTENSITIES);
    float shift = 0;
    const bool shifted = ShiftZeroPoint(shift) == 1;
    // Set even when no shift was found, and before FillList, which filters the rows only in this
    // state.
    m_zeroPointState = 0;
    FillList();
    for (const UINT id : {IDC_DIFF_SKIP_INVALID, IDC_DIFF_NO_ZERO_INTENSITIES, IDC_DIFF_ZERO_POINT})
        GetDlgItem(int(id))->EnableWindow(FALSE);
    CString note;
    if (shifted) {
        CString text;
        text.LoadString(IDS_ZERO_POINT_SHIFTED);
        CString message;
        message.Format(text.GetString(), double(shift));
        AfxMessageBox(message, MB_ICONINFORMATION);
        text.LoadString(IDS_SHIFT_NOTE);
        note.Format(text.GetString(), double(shift));
    } else {
        AfxMessageBox(IDS_ZERO_POINT_KEPT, MB_ICONINFORMATION);
        note = FormatMessageText(IDS_NO_SHIFT_NOTE);
    }
    SetDlgItemText(IDC_DIFF_SHIFT_NOTE, note);
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // Returning -1 keeps the wizard on this page, where the shifted peaks can be looked at before
    // Finish.
    return -1;
}

void CDiffImportSelectDlg::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    if (!m_redRows || IsReflectionData())
        return;
    // The list asks about single rows only if the first stage of painting requests it.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return;
    // The bounds are checked because a row's stored index is used to reach into an array that each
    // activation reads anew.
    const auto peak = INT_PTR(m_list.GetItemData(int(draw->nmcd.dwItemSpec)));
    const bool red = peak >= 0 && peak < m_imported.GetSize() && LacksValue(m_imported[peak]);
    draw->clrText = red ? InvalidRowColour : GetSysColor(COLOR_WINDOWTEXT);
}
