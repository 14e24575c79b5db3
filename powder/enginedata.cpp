// The files a structure-solution run takes from the pattern (observed peaks and reflections) and
// the comparison lists and profile it gives back.
#include "powder.h"

#include "model/base/cell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float Undefined = -999.0f;
constexpr int IntensityFormat = 'J';
constexpr float SamePosition = 0.001f;

// The largest of the values, from 0.
template <class T, class Get>
double Largest(const CArray<T>& items, Get get)
{
    double largest = 0;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        largest = std::max(largest, double(get(items[i])));
    return largest;
}

// 1000 / largest times the value, -999 for a negative value; nothing when largest is not above 0.
void ScaleReflections(CArray<CRefl>& reflections, double largest, double CRefl::*value, double CRefl::*scaled)
{
    if (largest <= 0)
        return;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
        CRefl& r = reflections[i];
        r.*scaled = r.*value < 0 ? -999.0 : 1000.0 / largest * r.*value;
    }
}

// The first entry of the peak list at the single peak's position, or at the block's two ends.
const CPeak* FindListedPeak(const CArray<CPeak>& list, float lower, float upper, bool block)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CPeak& p = list[i];
        if (std::fabs(p.twoThetaCalc - lower) >= SamePosition)
            continue;
        if (!block || std::fabs(p.twoThetaObs + upper) < SamePosition)
            return &p;
    }
    return nullptr;
}

// The measured peaks of the list (not blocks) whose calculated position lies in the range, as
// FormatPeakLines widened and rounded it; first the first of them.
int MeasuredPeaksWithin(const CArray<CPeak>& list, float lower, float upper, const CPeak*& first)
{
    int count = 0;
    first = nullptr;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CPeak& p = list[i];
        if (p.twoThetaObs == Undefined || p.IsBlock() || p.twoThetaCalc < lower - SamePosition / 2 ||
            p.twoThetaCalc > upper + SamePosition / 2)
            continue;
        if (count++ == 0)
            first = &p;
    }
    return count;
}

// The ends of the reflections a calculated position stands for: the position of the list nearest
// to it, within half the distance that parts positions, with its block's upper end; the position
// alone when the list has none there.
void ReflectionsAt(const CArray<CPeak>* positions, float position, float& lower, float& upper)
{
    lower = upper = position;
    if (!positions || positions->GetSize() == 0)
        return;
    const CPeak* first = positions->GetData();
    const CPeak* last = first + positions->GetSize();
    const CPeak* next =
        std::lower_bound(first, last, position, [](const CPeak& p, float t) { return p.twoThetaCalc < t; });
    const CPeak* nearest = nullptr;
    float nearestDistance = SamePosition / 2;
    for (const CPeak* candidate : {next == first ? nullptr : next - 1, next == last ? nullptr : next}) {
        if (!candidate)
            continue;
        const float end = candidate->IsBlock() ? -candidate->twoThetaObs : candidate->twoThetaCalc;
        const float distance = std::max({0.0f, candidate->twoThetaCalc - position, position - end});
        if (distance <= nearestDistance && !(nearest && distance == nearestDistance))
            nearest = candidate, nearestDistance = distance;
    }
    if (!nearest)
        return;
    lower = nearest->twoThetaCalc;
    upper = nearest->IsBlock() ? -nearest->twoThetaObs : nearest->twoThetaCalc;
}

}  // namespace

int CPowder::FormatPeakLines(CStringArray& lines, const CArray<CPeak>* positions) const
{
    CString line;
    int count = 0;
    for (INT_PTR i = 0; i < peakList.GetSize(); ++i) {
        const CPeak& p = peakList[i];
        if (p.twoThetaObs == Undefined || p.intensityObs == Undefined || p.twoThetaCalc == Undefined)
            continue;
        // A measured peak at a calculated position stands for every reflection of it, which
        // the positions of the engine's own cell tell; a block stands for its range.
        float lower = p.twoThetaCalc, upper = -p.twoThetaObs;
        if (!p.IsBlock())
            ReflectionsAt(positions, p.twoThetaCalc, lower, upper);
        // The ends rounded outward to the digits written: the engine tells reflections apart
        // more finely than they show, and gives a single position to the nearest of them, which
        // may be an absent one beside the peak's own; a range holds every reflection the peak
        // stands for. An end on a written digit but for the float's own rounding stays there.
        line.Format("%8.3f %8.3f %10.2f", std::floor(double(lower) * 1000 + 0.01) / 1000,
                    std::ceil(double(upper) * 1000 - 0.01) / 1000, p.intensityObs);
        lines.Add(line);
        ++count;
    }
    return count;
}

int CPowder::GetEngineReflectionKind() const
{
    return dataFormat == IntensityFormat ? 2 : 0;
}

int CPowder::FormatReflectionLines(CStringArray& lines) const
{
    CString line;
    int count = 0;
    for (INT_PTR i = 0; i < dataReflections.GetSize(); ++i) {
        const CRefl& r = dataReflections[i];
        if (r.h == -999 || r.k == -999 || r.l == -999)
            continue;
        const double value = dataFormat == IntensityFormat ? r.iObs : r.fObs;
        if (value == -999.0)
            continue;
        line.Format("%4d %3d %3d %7.3lf", int(r.h), int(r.k), int(r.l), value);
        lines.Add(line);
        ++count;
    }
    return count;
}

int CPowder::ReadEngineReflections(const CStringArray& comparison, int reflectionMode, const CCell* cell,
                                   float wavelength, const CStringArray& profile)
{
    int count = 0;
    if (reflectionMode == 1) {
        calcReflections.RemoveAll();
        for (INT_PTR i = 1; i < comparison.GetSize(); ++i) {
            int h, k, l, multiplicity;
            double d, fCalc, fObs;
            // The engine writes eight columns; a shorter line is no reflection.
            if (std::sscanf(comparison[i].GetString(), "%d %d %d %d %lf %lf %lf", &h, &k, &l, &multiplicity, &d, &fCalc,
                            &fObs) != 7)
                continue;
            CRefl r;
            r.h = SHORT(h);
            r.k = SHORT(k);
            r.l = SHORT(l);
            r.multiplicity = SHORT(multiplicity);
            r.d = d;
            r.fCalc = fCalc;
            r.fObs = fObs;
            r.CalcGeometry(wavelength, cell, multiplicity, radiationCode / 10);
            calcReflections.Add(r);
            ++count;
        }
        ScaleReflections(calcReflections, Largest(calcReflections, [](const CRefl& r) { return r.iCalc; }),
                         &CRefl::iCalc, &CRefl::iCalcRel);
        ScaleReflections(calcReflections, Largest(calcReflections, [](const CRefl& r) { return r.iObs; }), &CRefl::iObs,
                         &CRefl::iObsRel);
        BuildPeakAssignment();
    } else {
        CArray<CPeak> peaks;
        for (INT_PTR i = 1; i < comparison.GetSize(); ++i) {
            float lower, upper, calc, obs;
            if (std::sscanf(comparison[i].GetString(), "%f %f %f %f", &lower, &upper, &calc, &obs) != 4)
                return -1;
            ++count;
            bool block = std::fabs(upper - lower) >= 0.00001f;
            const CPeak* listed = FindListedPeak(peakList, lower, upper, block);
            // A measured peak was written over the reflections its position stands for: the
            // range of one such peak keeps its measured position, of several it is their block.
            if (!listed && block) {
                const int measured = MeasuredPeaksWithin(peakList, lower, upper, listed);
                block = measured > 1;
            }
            if (!listed)
                continue;
            CPeak peak;
            peak.twoThetaObs = block ? -upper : listed->twoThetaObs;
            peak.twoThetaCalc = lower;
            peak.intensityObs = obs;
            peak.intensityCalc = calc;
            peaks.Add(peak);
        }
        assignedPeaks.Copy(peaks);
    }

    profilePoints.RemoveAll();
    for (INT_PTR i = 1; i < profile.GetSize(); ++i) {
        CString text = profile[i];
        text.Trim();
        CIntens point;
        if (std::sscanf(text.GetString(), "%f %f %f", &point.twoTheta, &point.iCalc, &point.iObs) == 3)
            profilePoints.Add(point);
    }
    if (profilePoints.GetSize() == 0) {
        CalcProfilePattern(0);
        CalcProfilePattern(1);
        return count;
    }
    const double largestCalc = Largest(profilePoints, [](const CIntens& p) { return p.iCalc; });
    const double largestObs = Largest(profilePoints, [](const CIntens& p) { return p.iObs; });
    const double calcFactor = largestCalc > 0 ? 1000.0 / largestCalc : 1.0;
    const double obsFactor = largestObs > 0 ? 1000.0 / largestObs : 1.0;
    for (INT_PTR i = 0; i < profilePoints.GetSize(); ++i) {
        CIntens& p = profilePoints[i];
        p.iCalcRel = float(calcFactor * p.iCalc);
        p.iObsRel = float(obsFactor * p.iObs);
    }
    profileMax = float(std::max(largestCalc, largestObs));
    return count;
}

int CPowder::TakeResultData(const CArray<CRefl>& entries, int reflectionMode)
{
    const INT_PTR n = entries.GetSize();
    if (reflectionMode == 1) {
        dataReflections.Copy(entries);
        return int(n);
    }
    // The engine's comparison groups the reflections, peaks that touch as one and reflections no
    // peak stands for as peaks of their own: the measured peaks and the list the run was given
    // stay as they were read and assigned, and only the comparison is the run's.
    const bool measured = observedPeaks.GetSize() > 0;
    if (!measured) {
        peakList.SetSize(n);
        observedPeaks.SetSize(n);
    }
    assignedPeaks.SetSize(n);
    for (INT_PTR i = 0; i < n; ++i) {
        const CRefl& e = entries[i];
        const float a = float(std::fabs(e.twoThetaObs));
        const float b = float(e.twoThetaCalc);
        const bool single = std::fabs(b - a) < SamePosition;
        CPeak peak;
        peak.twoThetaObs = single ? a : -a;
        peak.twoThetaCalc = b;
        peak.intensityObs = float(e.iObs);
        peak.intensityCalc = float(e.iCalc);
        assignedPeaks[i] = peak;
        if (measured)
            continue;
        peakList[i] = peak;
        observedPeaks[i].twoTheta = single ? a : (a + b) / 2.0f;
        observedPeaks[i].intensity = float(e.iObs);
    }
    return int(n);
}
