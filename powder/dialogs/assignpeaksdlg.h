// "Assign Peaks" (313): which observed peaks belong to which calculated ones, and the 2Theta range
// that a structure solution uses. The observed peaks and the assignment stand in two lists, the
// assignment and the range in the diagram below them (CAssignPeaksWnd), where the mouse changes
// them; two fields give the range as numbers.
//
// The caller fills obsPeaks, calcPeaks and assignment (TakePowder does it from a structure's
// powder data), sets rangeMin, rangeMax (-999: automatic) and the limits the range may take,
// runs the dialog and after OK takes assignment and the range back; Cancel leaves them as given. The assignment's observed
// intensities come back scaled to a largest of 1000 once the diagram changed anything.
#pragma once

#include "powder/dialogs/assignpeakswnd.h"
#include "powder/peaks.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

class CDataExchange;
class CPowder;

constexpr UINT IDD_ASSIGN_PEAKS = 313;
constexpr UINT IDC_ASSIGN_OBSERVED = 1596;
constexpr UINT IDC_ASSIGN_LIST = 1597;
constexpr UINT IDC_ASSIGN_MIN = 1592;
constexpr UINT IDC_ASSIGN_MAX = 1593;
constexpr UINT IDC_ASSIGN_SELECT = 1203;
constexpr UINT IDC_ASSIGN_ZOOM_MODE = 1069;
constexpr UINT IDC_ASSIGN_TRACK_MODE = 1070;
constexpr UINT IDC_ASSIGN_ZOOM_OUT = 1598;
constexpr UINT IDC_ASSIGN_RESET = 1029;

class CAssignPeaksDlg : public CDialog {
    DECLARE_DYNAMIC(CAssignPeaksDlg)
public:
    static constexpr float Automatic = -999.0f;

    explicit CAssignPeaksDlg(CWnd* parent = nullptr);

    // The observed peaks, the peaks of the calculated reflections and the current assignment of
    // the powder data.
    void TakePowder(const CPowder& powder);
    // One row per assignment record.
    void FillAssignmentList();

    CListCtrl m_observedList;
    CListCtrl m_assignmentList;
    float rangeMin = 0;  // Automatic: the data's own end
    float rangeMax = 0;
    float limitMin = 0.0f;
    float limitMax = 180.0f;
    CAssignPeaksWnd m_pattern;
    CArray<CPeakObs> obsPeaks;
    CArray<CPeak> calcPeaks;
    CArray<CPeak> assignment;  // edited; the result

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The assignment and the range as the caller gave them.
    void OnCancel() override;

    void OnSelectMode();
    void OnZoomMode();
    void OnTrackMode();
    void OnZoomOut();
    void OnMinimumLeft();
    void OnMaximumLeft();
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    // The range field's text as a value: empty or "auto" is Automatic, anything else a number
    // within the limits (the framework's messages otherwise).
    void ExchangeRange(CDataExchange* pDX, UINT id, float& value);
    // The field, checked as it loses the focus; a refused text leaves the marker where it was.
    void TakeRangeField(UINT id, float& value, float& marker, float automatic);
    // The diagram's entries copied into the assignment, the list refilled with the row shown.
    void TakeDiagramEntries(int row);

    CArray<CPeak> m_givenAssignment;
    float m_givenRange[2] = {0, 0};
};
