// The diagram's data: loading an assignment, merging a range into a 2Theta block and splitting it
// again, and the mapping between 2Theta and the plot's columns.
#include "assignpeakswnd.h"

#include "model/base/conf.h"
#include "powder/peakassignment.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/memdc.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CAssignPeaksWnd, CStatic)

BEGIN_MESSAGE_MAP(CAssignPeaksWnd, CStatic)
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr float Unset = -999.0f;

// A block has its lower end in twoThetaCalc and its upper end negated in twoThetaObs, so 20 and
// -25 is the block from 20 to 25. This is why the code below takes the absolute value of
// twoThetaObs wherever it means a position.
bool IsBlockEntry(const CPeak& p)
{
    return p.twoThetaCalc != Unset && p.twoThetaCalc >= 0 && p.twoThetaObs != Unset && p.twoThetaObs < 0;
}

bool Within(float v, float lo, float hi)
{
    return v >= lo && v <= hi;
}

// Touches only values above zero, which leaves the -999 of an unset intensity intact.
void ScalePositiveIntensities(CArray<CAssignPeak>& entries, double factor)
{
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].intensityObs > 0)
            entries[i].intensityObs = float(entries[i].intensityObs * factor);
}

}  // namespace

// One factor, taken from the entries' largest intensity, scales both the entries and the copied
// observed peaks. If the largest entry is 250 the factor is 4, and an observed peak of 100 becomes
// 400.
void CAssignPeaksWnd::SetData(const CArray<CPeak>& assignment, const CArray<CPeakObs>* observed,
                              const CArray<CPeak>* calculated, float lo, float hi)
{
    entries.RemoveAll();
    for (INT_PTR i = 0; i < assignment.GetSize(); ++i)
        entries.Add(CAssignPeak(assignment[i]));
    // Just the pointer is kept, so the caller's array must outlive its use here, and MergeRange
    // and SplitBlock see it in its current state.
    calculatedPeaks = calculated;

    bool anyPosition = false, anyIntensity = false;
    float lowest = 0, highest = 0, largest = 0;
    const auto take = [&](float t) {
        lowest = anyPosition ? std::min(lowest, t) : t;
        highest = anyPosition ? std::max(highest, t) : t;
        anyPosition = true;
    };
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CAssignPeak& e = entries[i];
        if (e.twoThetaCalc != Unset)
            take(e.twoThetaCalc);
        // A block's upper end is stored negative; its absolute value lets it widen the range at
        // the top instead of pulling the lower end below zero.
        if (e.twoThetaObs != Unset)
            take(std::fabs(e.twoThetaObs));
        if (e.intensityObs != Unset) {
            largest = anyIntensity ? std::max(largest, e.intensityObs) : e.intensityObs;
            anyIntensity = true;
        }
    }
    // Without any position the full range keeps its earlier values, 5 to 90 in a new window.
    if (anyPosition)
        RoundTwoThetaRange(fullMin, fullMax, lowest, highest);
    // Without a positive intensity there is nothing to scale by.
    double factor = 1;
    // A largest value from 999 to 1001 counts as already scaled, so loading such data again does
    // not alter its intensities.
    if (anyIntensity && largest > 0 && (largest < 999 || largest > 1001))
        factor = 1000.0 / largest;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i].intensityObs != Unset)
            entries[i].intensityObs = float(entries[i].intensityObs * factor);
    observedPeaks.RemoveAll();
    if (observed)
        observedPeaks.Copy(*observed);
    for (INT_PTR i = 0; i < observedPeaks.GetSize(); ++i)
        if (observedPeaks[i].intensity != Unset)
            observedPeaks[i].intensity = float(observedPeaks[i].intensity * factor);
    viewMin = fullMin;
    viewMax = fullMax;
    selectedMin = lo == Unset ? fullMin : lo;
    selectedMax = hi == Unset ? fullMax : hi;
}

// Works in three steps: clear the positions inside the range, build the block, and rebuild the
// list without the entries that lost both positions. Both refusals come before the first change.
int CAssignPeaksWnd::MergeRange(float a, float b)
{
    if (a == b)
        return -1;
    const float lo = std::min(a, b), hi = std::max(a, b);
    bool calculatedInside = false;
    if (calculatedPeaks)
        for (INT_PTR i = 0; i < calculatedPeaks->GetSize(); ++i)
            calculatedInside = calculatedInside || Within((*calculatedPeaks)[i].twoThetaCalc, lo, hi);
    if (!calculatedInside)
        return -2;

    // What lies in the range goes into the block, with its intensity.
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CAssignPeak& e = entries[i];
        // The two sides are cleared separately. Merging 20 to 25 over an entry with 24.9
        // calculated and 25.1 observed removes the calculated side and keeps the observed one.
        if (e.twoThetaObs != Unset && Within(std::fabs(e.twoThetaObs), lo, hi))
            e.twoThetaObs = e.intensityObs = Unset;
        if (e.twoThetaCalc != Unset && Within(e.twoThetaCalc, lo, hi))
            e.twoThetaCalc = e.intensityCalc = Unset;
    }
    CAssignPeak block;
    block.twoThetaCalc = lo;
    block.twoThetaObs = -hi;
    block.intensityObs = 0;
    for (INT_PTR i = 0; i < observedPeaks.GetSize(); ++i) {
        const CPeakObs& p = observedPeaks[i];
        // Stopping here relies on the observed peaks standing in ascending 2Theta order.
        if (p.twoTheta > hi)
            break;
        if (p.twoTheta >= lo && p.intensity != Unset)
            block.intensityObs += p.intensity;
    }

    CArray<CAssignPeak> rebuilt;
    int index = -1;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        const CAssignPeak& e = entries[i];
        if (e.twoThetaCalc == Unset && e.twoThetaObs == Unset)
            continue;
        // The block goes before the first entry beyond its lower end, which keeps the 2Theta
        // order. The observed side needs its own Unset test because the absolute value of -999 is
        // 999 and would count as beyond lo; an unset calculated side simply fails the comparison.
        if (index < 0 && (e.twoThetaCalc > lo || (e.twoThetaObs != Unset && std::fabs(e.twoThetaObs) > lo)))
            index = int(rebuilt.Add(block));
        rebuilt.Add(e);
    }
    // No remaining entry lies beyond lo, or none remains at all, so the block comes last.
    if (index < 0)
        index = int(rebuilt.Add(block));
    entries.Copy(rebuilt);
    // A block's sum can pass the top of the scale: 800 and 700 make 1500, and the factor 1000/1500
    // brings the block back to 1000 and lowers the other entries in proportion.
    if (block.intensityObs > 1000)
        ScalePositiveIntensities(entries, 1000.0 / block.intensityObs);
    return index;
}

// Takes the first block whose range holds t, ends included, pairs the peaks inside that range
// again and puts the resulting records in the block's place.
int CAssignPeaksWnd::SplitBlock(float t)
{
    INT_PTR index = -1;
    for (INT_PTR i = 0; i < entries.GetSize() && index < 0; ++i)
        if (IsBlockEntry(entries[i]) && Within(t, entries[i].twoThetaCalc, -entries[i].twoThetaObs))
            index = i;
    if (index < 0)
        return -1;
    // A copy, not a reference, because the entry is removed from the array further down.
    const CAssignPeak block = entries[index];
    const float lo = block.twoThetaCalc, hi = -block.twoThetaObs;

    CArray<CPeak> calculated;
    if (calculatedPeaks)
        for (INT_PTR i = 0; i < calculatedPeaks->GetSize(); ++i)
            if (Within((*calculatedPeaks)[i].twoThetaCalc, lo, hi))
                calculated.Add((*calculatedPeaks)[i]);
    CArray<CPeakObs> observed;
    for (INT_PTR i = 0; i < observedPeaks.GetSize(); ++i)
        if (Within(observedPeaks[i].twoTheta, lo, hi))
            observed.Add(observedPeaks[i]);
    CArray<CPeak> records;
    // With no observed peak in the range there is nothing to pair, and the calculated peaks return
    // as records of their own.
    if (observed.GetSize() > 0)
        AssignPeaks(observed, calculated, theConf.PowderPattern.AssignEpsilon, records, FALSE);
    else
        records.Copy(calculated);

    // The new records share the block's intensity in their proportions.
    double sum = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (records[i].intensityObs > 0)
            sum += records[i].intensityObs;
    // For a block of 600 and new records of 100 and 200 the sum is 300, so they become 200 and
    // 400. Without a positive intensity nothing is shared out, and the division by zero is
    // avoided.
    if (sum > 0)
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            if (records[i].intensityObs > 0)
                records[i].intensityObs = float(records[i].intensityObs * (block.intensityObs / sum));

    // Inserting at index + i keeps the records in their own order where the block stood.
    entries.RemoveAt(index);
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        entries.InsertAt(index + i, CAssignPeak(records[i]));

    // Starting from zero keeps an unset -999 from ever being the largest.
    float largest = 0;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        largest = std::max(largest, entries[i].intensityObs);
    // Splitting the strongest block lowers the maximum. If 400 is now the largest, the factor 2.5
    // lifts it to 1000 and the rest with it.
    if (largest > 0 && (largest < 999.5f || largest >= 1000.5f))
        ScalePositiveIntensities(entries, 1000.0 / largest);
    return int(index);
}

// Rounds to the nearest column. With a view of 5 to 90 and a plot 850 pixels wide, 15 degrees
// falls 100 pixels right of the plot's left edge. Floor, unlike truncation, also rounds correctly
// for positions left of the plot, and an empty view gives the left edge instead of dividing by
// zero.
int CAssignPeaksWnd::XOf(double twoTheta) const
{
    const double span = double(viewMax) - viewMin;
    if (span <= 0)
        return plotRect.left;
    return plotRect.left + int(std::floor((twoTheta - viewMin) * plotRect.Width() / span + 0.5));
}

// In the example of XOf, 100 pixels from the left edge gives 15 degrees again. Columns outside the
// plot are extrapolated, not clamped, so the result can lie outside the view.
double CAssignPeaksWnd::TwoThetaAt(int x) const
{
    if (plotRect.Width() <= 0)
        return viewMin;
    return double(x - plotRect.left) * (double(viewMax) - viewMin) / plotRect.Width() + viewMin;
}

void CAssignPeaksWnd::Repaint()
{
    Invalidate(TRUE);
    UpdateWindow();
}

void CAssignPeaksWnd::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    // Painted off-screen and copied once, so that tracking does not flicker.
    CDC memory;
    CBitmap bitmap;
    if (!client.IsRectEmpty() && memory.CreateCompatibleDC(dc) &&
        bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        CBitmap* old = memory.SelectObject(&bitmap);
        Paint(&memory);
        dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap is declared after the memory context and so is destroyed first; it must be
        // selected out by then, since GDI does not delete a bitmap that is still selected.
        memory.SelectObject(old);
    }
    ReleaseDC(dc);
}

// The entries must already hold the change when this is called, because the dialog copies them
// while handling the message. The record is a local, so a receiver has to take its values during
// the call.
void CAssignPeaksWnd::Notify(UINT code, int index, float value)
{
    NMASSIGNPEAKS record{};
    record.index = index;
    record.value = value;
    NotifyParent(*this, code, record.hdr);
}
