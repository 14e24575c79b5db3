// CAssignPeaksWnd: the peak-assignment diagram of the assign-peaks dialog. Observed peaks stand as
// red sticks on a logarithmic scale over the assignment area, calculated peaks as green marks in
// a strip below it, and blue lines join each observed peak to its calculated one; a 2Theta block
// is a hatched box. A band above the plot carries the two red markers of the 2Theta range that
// the solution uses. With the mouse the user merges the calculated peaks of a range into a block,
// splits a block again, moves an observed peak to another calculated peak, drags the markers,
// and zooms or shifts the 2Theta window; each change goes to the parent as a WM_NOTIFY record
// (NMASSIGNPEAKS) from control 1436.
#pragma once

#include "powder/peaks.h"

#include "platform/core/array.h"
#include "platform/core/rect.h"
#include "platform/ui/controlnotify.h"
#include "platform/ui/rubberband.h"
#include "platform/ui/static.h"

class CDC;

constexpr UINT IDC_ASSIGN_DIAGRAM = 1436;

// Notification codes of the diagram; index and value of the record as noted.
constexpr UINT ASSIGN_MERGED = 1;  // index: the new block
constexpr UINT ASSIGN_SPLIT = 2;  // index: the first record that replaced the block
constexpr UINT ASSIGN_LOWER_DROPPED = 3;  // value: the new lower end of the range
constexpr UINT ASSIGN_UPPER_DROPPED = 4;  // value: the new upper end
constexpr UINT ASSIGN_MOVED = 5;  // index: the entry that received the observed peak

struct NMASSIGNPEAKS {
    NMHDR hdr;
    int index;
    float value;  // -999 when not used
};

// The program's cursors over the diagram.
constexpr UINT IDC_ASSIGN_SPLIT_BLOCK = 319;
constexpr UINT IDC_ASSIGN_PICK_PAIR = 321;
constexpr UINT IDC_ASSIGN_DRAG_PEAK = 322;
constexpr UINT IDC_ASSIGN_DROP_PEAK = 323;
constexpr UINT IDC_ASSIGN_PICK_PEAK = 324;
constexpr UINT IDC_ASSIGN_ZOOM = 161;
constexpr UINT IDC_ASSIGN_TRACK = 246;
constexpr UINT IDC_ASSIGN_TRACKING = 247;
constexpr UINT IDC_ASSIGN_MARKER = 30980;

class CAssignPeaksWnd : public CStatic {
    DECLARE_DYNAMIC(CAssignPeaksWnd)
public:
    enum Mode { SelectMode, ZoomMode, TrackMode };

    // The working copy becomes the assignment's records; the 2Theta range of the data is rounded
    // outward, the observed intensities are scaled to a largest of 1000, and the markers go to lo
    // and hi (-999: the end of the data's range). The observed peaks are copied at the entries'
    // scale; the calculated peaks stay the caller's.
    void SetData(const CArray<CPeak>& assignment, const CArray<CPeakObs>* observed, const CArray<CPeak>* calculated,
                 float lo, float hi);
    // Merges the calculated peaks between a and b into one 2Theta block: the block's index, -1
    // when a equals b, -2 when no calculated peak lies in the range (nothing changes).
    int MergeRange(float a, float b);
    // Splits the block that holds t back into its peaks, paired anew: the index where the block
    // stood, -1 when no block holds t.
    int SplitBlock(float t);
    // Draws the diagram on any context; lays out the geometry and the entries' handles, which the
    // mouse uses until the next paint.
    void Paint(CDC* dc);
    // Invalidates the window and paints it at once.
    void Repaint();

    // 2Theta to the pixel column of the plot and back, over the displayed window.
    int XOf(double twoTheta) const;
    double TwoThetaAt(int x) const;

    CArray<CAssignPeak> entries;  // the working assignment in 2Theta order; the master once loaded

    // Layout of the last paint.
    CRect clientRect;
    CRect plotRect;
    CRect assignmentRect;  // between mid and calcTop
    CRect observedRect;  // the upper two thirds of the plot
    CRect calculatedRect;  // the strip of calculated peaks at the bottom
    CRect bandRect;  // the range band above the plot
    CRect lowerHandle;
    CRect upperHandle;
    int textHeight = 0;

    float fullMin = 5.0f, fullMax = 90.0f;  // the data's rounded range
    float selectedMin = 5.0f, selectedMax = 90.0f;  // the range markers
    float viewMin = 5.0f, viewMax = 90.0f;  // the displayed window
    int editMode = SelectMode;

    CPoint lastMouse{0, 0};
    int tracking = 0;
    int lowerDrag = 0;
    int upperDrag = 0;
    int dragSource = -1;  // the entry whose observed peak is being moved

    // The caller's observed peaks at the scale of the entries, so that a block sums intensities
    // of the one scale and the sticks stand as high as their entries.
    CArray<CPeakObs> observedPeaks;
    const CArray<CPeak>* calculatedPeaks = nullptr;  // the caller's

protected:
    void OnPaint();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    enum BandPurpose { ZoomBand, MergeBand };

    int Mid() const { return assignmentRect.top; }
    int CalcTop() const { return assignmentRect.bottom; }
    // The band's ends in 2Theta, within the data's range.
    void BandRange(const CRect& band, float& lo, float& hi) const;
    void Notify(UINT code, int index, float value = -999.0f);
    // The moving observed peak's line from its position to the column x, inverted: drawn twice it
    // is gone.
    void InvertDragLine(int x);
    // The dragged marker's frame, inverted likewise.
    void InvertDragFrame();
    void StartSelectAction(UINT nFlags, CPoint point);
    void EndPeakMove(CPoint point);
    void Track(CPoint point);

    CRubberBand m_band;
    BandPurpose m_bandPurpose = ZoomBand;
    CRect m_dragFrame;
};
