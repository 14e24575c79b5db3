// CHistogram: the distance histogram of the connectivity and bond-length dialogs. It draws the
// distances calculated in the structure over those of the distance statistics, on a 5 or 10 Å
// axis, and lets the user drag the two markers of a range [minimum, maximum]; a marker let go
// tells the parent dialog (WM_NOTIFY from control 1148: 100 the minimum, 101 the maximum).
#pragma once

#include "platform/core/array.h"
#include "platform/ui/static.h"

class CDC;

constexpr UINT IDC_HISTOGRAM = 1148;
constexpr UINT HISTOGRAM_MINIMUM_CHANGED = 100;
constexpr UINT HISTOGRAM_MAXIMUM_CHANGED = 101;
constexpr UINT IDC_HISTOGRAM_DRAG = 30980;  // the cursor over a marker

class CHistogram : public CStatic {
    DECLARE_DYNAMIC(CHistogram)
public:
    static constexpr int BinCount = 500;  // bins of 0.02 Å from 0 to 10 Å
    static constexpr int PlotTop = 8;

    // Axis and scale from the largest distance shown ("Display"/"HistoMaxDist"), no bins, no range.
    CHistogram();

    // The calculated distances (the owner's, or none) and the range (minimum, maximum, or none):
    // the calculated bins are counted again and the highest bins of both found. The owner fills
    // m_statistics first and redraws afterwards.
    void SetDistances(const CArray<float>* distances, const float* range);
    // The left end of the plot in the client area.
    int PlotLeft() const;
    // Both bins' totals.
    int CalculatedTotal() const;
    int StatisticsTotal() const;

    const CArray<float>* m_distances = nullptr;
    float m_range[2] = {-999.0f, -999.0f};
    float m_maxDistance = 5.0f;
    int m_axisRange = 5;  // Å
    float m_scale = 100.0f;  // pixels per Å
    int m_plotWidth = 500;
    WORD m_calculated[BinCount] = {};
    WORD m_statistics[BinCount] = {};  // bins 0 to 249 from the statistics file
    SHORT m_markers[2][2] = {};  // pixel extents of the minimum and maximum markers
    int m_highestCalculated[2] = {-1, -1};  // bin, count
    int m_highestStatistics[2] = {-1, -1};
    COLORREF m_background = RGB(255, 255, 255);
    int m_dragMode = 0;  // 0 none, 1 the minimum's marker, 2 the maximum's
    int m_dragging = 0;

protected:
    void OnPaint();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // The range's marker (0 minimum, 1 maximum) drawn exclusive-or: drawing it twice erases it.
    void DrawMarker(CDC* dc, int which) const;
    void ToggleMarker(int which);
    void SetMarkerExtent(int which);
    void NotifyParentOf(UINT code);
    // One histogram's columns and the ticks of its count axis.
    void DrawBins(CDC* dc, const WORD* bins, int highest, COLORREF colour, bool ticksRight, int left, int bottom) const;
};
