/*
 * Runs the dialog that edits a peak assignment and a 2Theta range, both held in its own members.
 * The diagram works on a copy of the assignment: when the mouse changes it, a notification reaches
 * OnNotify, which copies the entries back and refills the list. Range fields and diagram markers
 * update each other, the fields through TakeRangeField and the markers through OnNotify. OnReset
 * goes the other way and loads the diagram anew from the members. Because edits land in the
 * members at once, OnInitDialog keeps the given values for OnCancel to restore.
 */
#include "assignpeaksdlg.h"

#include "model/base/conf.h"
#include "powder/peakassignment.h"
#include "powder/powder.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CAssignPeaksDlg, CDialog)

BEGIN_MESSAGE_MAP(CAssignPeaksDlg, CDialog)
ON_BN_CLICKED(IDC_ASSIGN_SELECT, &CAssignPeaksDlg::OnSelectMode)
ON_BN_CLICKED(IDC_ASSIGN_ZOOM_MODE, &CAssignPeaksDlg::OnZoomMode)
ON_BN_CLICKED(IDC_ASSIGN_TRACK_MODE, &CAssignPeaksDlg::OnTrackMode)
ON_BN_CLICKED(IDC_ASSIGN_ZOOM_OUT, &CAssignPeaksDlg::OnZoomOut)
ON_BN_CLICKED(IDC_ASSIGN_RESET, &CAssignPeaksDlg::OnReset)
ON_EN_KILLFOCUS(IDC_ASSIGN_MIN, &CAssignPeaksDlg::OnMinimumLeft)
ON_EN_KILLFOCUS(IDC_ASSIGN_MAX, &CAssignPeaksDlg::OnMaximumLeft)
END_MESSAGE_MAP()

namespace {

constexpr float Unset = -999.0f;

// A block keeps its lower end in twoThetaCalc and its upper end negated in twoThetaObs: 20 and -25
// mean 20 to 25. The Unset tests are needed because -999 is negative too and would pass for an
// upper end.
bool IsBlockRecord(const CPeak& p)
{
    return p.twoThetaCalc != Unset && p.twoThetaObs != Unset && p.twoThetaObs < 0;
}

// For a block both position columns show the same text, such as "20.000..25.000", whichever value
// is passed. An unset value gives an empty cell.
CString PositionText(const CPeak& p, float value)
{
    CString text;
    if (value == Unset)
        return text;
    if (IsBlockRecord(p))
        text.Format("%5.3f..%5.3f", double(p.twoThetaCalc), double(-p.twoThetaObs));
    else
        text.Format("%5.3f", double(value));
    return text;
}

}  // namespace

CAssignPeaksDlg::CAssignPeaksDlg(CWnd* parent) : CDialog(IDD_ASSIGN_PEAKS, parent) {}

void CAssignPeaksDlg::TakePowder(const CPowder& powder)
{
    obsPeaks.Copy(powder.observedPeaks);
    calcPeaks.RemoveAll();
    PeaksFromReflections(powder.calcReflections, calcPeaks);
    assignment.Copy(powder.assignedPeaks);
}

BOOL CAssignPeaksDlg::OnInitDialog()
{
    m_givenAssignment.Copy(assignment);
    m_givenRange[0] = rangeMin;
    m_givenRange[1] = rangeMax;
    // The base call runs DoDataExchange, which attaches the list and diagram members to their
    // controls; the list calls below depend on it.
    CDialog::OnInitDialog();
    for (CListCtrl* list : {&m_observedList, &m_assignmentList})
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The column is made as wide as its sample text in the list's own font, so the padding spaces
    // in the samples act as margins.
    const auto column = [](CListCtrl& list, int index, const char* heading, int format, const char* widest) {
        list.InsertColumn(index, heading, format, list.GetStringWidth(widest));
    };
    column(m_observedList, 0, "2Theta (deg.)", LVCFMT_LEFT, "  2Theta (deg.)  ");
    column(m_observedList, 1, "Intensity", LVCFMT_RIGHT, "  Intensity  ");
    for (INT_PTR i = 0; i < obsPeaks.GetSize(); ++i) {
        CString text;
        text.Format("%5.3f", double(obsPeaks[i].twoTheta));
        const int row = m_observedList.InsertItem(int(i), text);
        text.Format("%3.1f", double(obsPeaks[i].intensity));
        m_observedList.SetItemText(row, 1, text);
    }
    column(m_assignmentList, 0, "2Theta-calc:", LVCFMT_LEFT, "  XXXX.XX....XXXX.XX  ");
    column(m_assignmentList, 1, "2Theta-exp.", LVCFMT_LEFT, "  XXXX.XX....XXXX.XX  ");
    column(m_assignmentList, 2, "Int.-exp.", LVCFMT_RIGHT, "  Int.-exp.  ");
    FillAssignmentList();
    for (const UINT mode : {IDC_ASSIGN_SELECT, IDC_ASSIGN_ZOOM_MODE, IDC_ASSIGN_TRACK_MODE})
        CheckDlgButton(int(mode), mode == IDC_ASSIGN_SELECT ? BST_CHECKED : BST_UNCHECKED);
    // The diagram keeps the pointer to calcPeaks but copies the observed peaks and the assignment.
    m_pattern.SetData(assignment, &obsPeaks, &calcPeaks, rangeMin, rangeMax);
    return TRUE;
}

void CAssignPeaksDlg::FillAssignmentList()
{
    if (m_assignmentList.GetItemCount() > 0)
        m_assignmentList.DeleteAllItems();
    for (INT_PTR i = 0; i < assignment.GetSize(); ++i) {
        const CPeak& p = assignment[i];
        const int row = m_assignmentList.InsertItem(int(i), PositionText(p, p.twoThetaCalc));
        m_assignmentList.SetItemText(row, 1, PositionText(p, p.twoThetaObs));
        CString intensity;
        if (p.intensityObs != Unset)
            intensity.Format("%3.1f", double(p.intensityObs));
        m_assignmentList.SetItemText(row, 2, intensity);
    }
}

// Loading shows "(auto)" in place of -999. Saving turns an empty text, or one that contains
// "auto", into Automatic before any number is parsed, so the limits do not apply to it.
void CAssignPeaksDlg::ExchangeRange(CDataExchange* pDX, UINT id, float& value)
{
    if (!pDX->m_bSaveAndValidate) {
        if (value == Automatic)
            SetDlgItemText(int(id), "(auto)");
        else
            DDX_Text(pDX, int(id), value);
        return;
    }
    CString text;
    // PrepareEditCtrl marks this field as the one to get the focus back if a check below fails.
    pDX->PrepareEditCtrl(int(id))->GetWindowText(text);
    text.Trim();
    if (text.IsEmpty() || text.Find("auto") >= 0) {
        value = Automatic;
        return;
    }
    // DDX_Text stores the number before the next line checks its limits, so value may already be
    // changed when the check throws.
    DDX_Text(pDX, int(id), value);
    DDV_MinMaxFloat(pDX, value, limitMin, limitMax);
}

void CAssignPeaksDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ASSIGN_OBSERVED, m_observedList);
    DDX_Control(pDX, IDC_ASSIGN_LIST, m_assignmentList);
    DDX_Control(pDX, IDC_ASSIGN_DIAGRAM, m_pattern);
    ExchangeRange(pDX, IDC_ASSIGN_MIN, rangeMin);
    ExchangeRange(pDX, IDC_ASSIGN_MAX, rangeMax);
}

void CAssignPeaksDlg::OnSelectMode()
{
    m_pattern.editMode = CAssignPeaksWnd::SelectMode;
}

void CAssignPeaksDlg::OnZoomMode()
{
    m_pattern.editMode = CAssignPeaksWnd::ZoomMode;
}

void CAssignPeaksDlg::OnTrackMode()
{
    m_pattern.editMode = CAssignPeaksWnd::TrackMode;
}

void CAssignPeaksDlg::OnZoomOut()
{
    // Only the displayed window is widened; the range markers stay where they are.
    m_pattern.viewMin = m_pattern.fullMin;
    m_pattern.viewMax = m_pattern.fullMax;
    m_pattern.Repaint();
}

// Exchanges this one field instead of calling UpdateData, so an unfinished text in the other field
// raises no message here.
void CAssignPeaksDlg::TakeRangeField(UINT id, float& value, float& marker, float automatic)
{
    CDataExchange dx(this, TRUE);
    // Parsing goes into a copy because a number outside the limits is stored before the exception
    // comes. With limits 0 to 180, typing 200 leaves value and marker as they were.
    float taken = value;
    try {
        ExchangeRange(&dx, id, taken);
    } catch (const CUserException&) {
        return;
    }
    value = taken;
    // Automatic is no position on the diagram, so the marker goes to the data's own end instead.
    marker = value == Automatic ? automatic : value;
    m_pattern.Repaint();
}

void CAssignPeaksDlg::OnMinimumLeft()
{
    TakeRangeField(IDC_ASSIGN_MIN, rangeMin, m_pattern.selectedMin, m_pattern.fullMin);
}

void CAssignPeaksDlg::OnMaximumLeft()
{
    TakeRangeField(IDC_ASSIGN_MAX, rangeMax, m_pattern.selectedMax, m_pattern.fullMax);
}

void CAssignPeaksDlg::OnReset()
{
    AssignPeaks(obsPeaks, calcPeaks, theConf.PowderPattern.AssignEpsilon, assignment, TRUE);
    FillAssignmentList();
    // The range becomes the limits as plain numbers, not Automatic: with the default limits the
    // fields then read 0 and 180 rather than "(auto)".
    rangeMin = limitMin;
    rangeMax = limitMax;
    // The fields show the range that OK will take.
    UpdateData(FALSE);
    // SetData also resets the displayed window, so a zoom is lost here.
    m_pattern.SetData(assignment, &obsPeaks, &calcPeaks, rangeMin, rangeMax);
    m_pattern.Repaint();
}

void CAssignPeaksDlg::OnCancel()
{
    assignment.Copy(m_givenAssignment);
    rangeMin = m_givenRange[0];
    rangeMax = m_givenRange[1];
    CDialog::OnCancel();
}

void CAssignPeaksDlg::TakeDiagramEntries(int row)
{
    // The size is set first because the number of entries changes both ways: a merge can shrink
    // the assignment and a split can lengthen it.
    assignment.SetSize(m_pattern.entries.GetSize());
    // The cast takes just the CPeak part of each entry and leaves behind what the diagram's own
    // type adds.
    for (INT_PTR i = 0; i < m_pattern.entries.GetSize(); ++i)
        assignment[i] = static_cast<const CPeak&>(m_pattern.entries[i]);
    FillAssignmentList();
    // A row outside the list, such as -1, refills the list without selecting anything.
    if (row >= 0 && row < m_assignmentList.GetItemCount()) {
        m_assignmentList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        m_assignmentList.EnsureVisible(row, FALSE);
    }
}

BOOL CAssignPeaksDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Read as the plain header first: only the control's id shows that the larger NMASSIGNPEAKS
    // record, which begins with that header, stands behind it.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_ASSIGN_DIAGRAM) {
        const auto* record = reinterpret_cast<const NMASSIGNPEAKS*>(lParam);
        switch (header->code) {
        case ASSIGN_MERGED:
        case ASSIGN_SPLIT:
        case ASSIGN_MOVED:
            TakeDiagramEntries(record->index);
            break;
        case ASSIGN_LOWER_DROPPED:
        case ASSIGN_UPPER_DROPPED:
            (header->code == ASSIGN_LOWER_DROPPED ? rangeMin : rangeMax) = record->value;
            // Writes the dropped value into its field; the diagram needs no update, as the change
            // came from there.
            UpdateData(FALSE);
            break;
        default:
            break;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
