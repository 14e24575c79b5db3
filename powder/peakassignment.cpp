/*
 * Turns reflections into peaks, pairs them with observed ones and derives shifts, ranges and
 * deviations from such lists. BuildPeakAssignment is the entry for a pattern: it fills
 * assignedPeaks from the stored peak list if there is one, else by matching observed peaks through
 * AssignPeaks, else from the reflections alone. Throughout, -999 is compared exactly as the unset
 * mark, and a twoThetaObs in [-180, 0) is the negated upper end of a block, so both must be ruled
 * out before a position is used as measured.
 */
#include "peakassignment.h"

#include "powder.h"

#include "model/base/conf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr INT_PTR AssignedGrowBy = 64;
constexpr float SamePosition = 0.001f;
// Bins of 0.01 degrees with the zero shift in the middle one, which covers shifts from -1 to +1
// degree.
constexpr int ZeroBins = 201;
constexpr int ZeroBin = 100;

float PeakKey(const CPeak& p)
{
    return p.twoThetaCalc == -999.0f ? p.twoThetaObs : p.twoThetaCalc;
}

bool IsCalculatedBlock(const CPeak& p)
{
    return p.twoThetaCalc != -999.0f && p.IsBlock();
}

// Unset intensities are passed over, because a scaled -999 would no longer be recognised as unset.
void ScaleCalculated(CArray<CPeak>& peaks, float factor)
{
    for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
        if (peaks[i].intensityCalc != -999.0f)
            peaks[i].intensityCalc *= factor;
}

}  // namespace

void PeaksFromReflections(const CArray<CRefl>& reflections, CArray<CPeak>& peaks)
{
    // The position of the previous reflection, not of the peak: 10.0000, 10.0008 and 10.0016 all
    // join the peak at 10.0000, though the last lies 0.0016 away from it. Only neighbours in the
    // array are compared, so equal positions must be adjacent to be merged.
    float last = 0;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
        const CRefl& r = reflections[i];
        const float position = float(r.twoThetaCalc != -999.0 ? r.twoThetaCalc : r.twoThetaObs);
        if (position == -999.0f)
            continue;
        if (peaks.GetSize() > 0 && std::fabs(position - last) < SamePosition) {
            CPeak& peak = peaks[peaks.GetUpperBound()];
            if (r.iCalc >= 0)
                peak.intensityCalc += float(r.iCalc);
            if (r.iObs >= 0)
                peak.intensityObs += float(r.iObs);
        } else {
            CPeak peak;
            peak.twoThetaObs = float(r.twoThetaObs);
            // Stored as the calculated side even when it came from the observed one, since
            // AssignPeaks matches against twoThetaCalc.
            peak.twoThetaCalc = position;
            peak.intensityObs = float(r.iObs);
            peak.intensityCalc = float(r.iCalc);
            peaks.Add(peak);
        }
        last = position;
    }
}

void CalculatedPeaksOf(const CArray<CPeak>& assignment, CArray<CPeak>& calculated)
{
    for (INT_PTR i = 0; i < assignment.GetSize(); ++i) {
        const CPeak& row = assignment[i];
        if (row.twoThetaCalc == -999.0f)
            continue;
        CPeak peak;
        peak.twoThetaCalc = row.twoThetaCalc;
        peak.intensityCalc = row.intensityCalc;
        // Only for a block is twoThetaObs part of the calculated side; otherwise it is the
        // measured position and is dropped.
        if (IsCalculatedBlock(row))
            peak.twoThetaObs = row.twoThetaObs;
        calculated.Add(peak);
    }
}

int ComparePeaksByPosition(const CPeak& a, const CPeak& b)
{
    const float ka = PeakKey(a), kb = PeakKey(b);
    if (ka > kb)
        return 1;
    if (ka < kb)
        return -1;
    return 0;
}

int AssignPeaks(const CArray<CPeakObs>& observed, const CArray<CPeak>& calculated, float tolerance, CArray<CPeak>& out,
                BOOL scale)
{
    out.SetSize(0, AssignedGrowBy);
    // For each calculated peak, the index in out of the row that holds it, or -1 while it is free.
    // The indices hold only until out is sorted, so the unclaimed peaks are appended before that.
    std::vector<INT_PTR> takenBy(calculated.GetSize(), -1);
    float largestObs = -999.0f, largestCalc = -999.0f;
    for (INT_PTR o = 0; o < observed.GetSize(); ++o) {
        const float p = observed[o].twoTheta;
        largestObs = std::max(largestObs, observed[o].intensity);
        INT_PTR best = -1;
        float bestDistance = 0;
        for (INT_PTR c = 0; c < calculated.GetSize(); ++c) {
            const float distance = std::fabs(calculated[c].twoThetaCalc - p);
            // The strict comparison keeps the earlier calculated peak when two are equally near.
            if (distance <= tolerance && (best < 0 || distance < bestDistance)) {
                best = c;
                bestDistance = distance;
            }
        }
        CPeak row;
        row.twoThetaObs = p;
        row.intensityObs = observed[o].intensity;
        if (best >= 0) {
            const CPeak& calc = calculated[best];
            const INT_PTR holder = takenBy[best];
            bool keep = true;
            if (holder >= 0) {
                // The closer observed peak wins and a tie stays with the holder. With a calculated
                // peak at 20.04 and a tolerance of 0.05, an observed 20.00 takes it first, then
                // 20.03 displaces it. The loser keeps its row without a calculated side and is not
                // offered its second nearest peak.
                if (std::fabs(p - calc.twoThetaCalc) < std::fabs(out[holder].twoThetaObs - calc.twoThetaCalc)) {
                    out[holder].twoThetaCalc = out[holder].intensityCalc = -999.0f;
                } else {
                    keep = false;
                }
            }
            if (keep) {
                row.twoThetaCalc = calc.twoThetaCalc;
                row.intensityCalc = calc.intensityCalc;
                largestCalc = std::max(largestCalc, calc.intensityCalc);
                takenBy[best] = out.GetSize();
            }
        }
        out.Add(row);
    }
    for (INT_PTR c = 0; c < calculated.GetSize(); ++c) {
        // An observed peak keeps its measured position, also at a block of reflections: the
        // engine's peak file widens it to the block (CPowder::FormatPeakLines).
        if (takenBy[c] >= 0)
            continue;
        CPeak free = calculated[c];
        // If the negated block end stayed here, the row would be counted below as a pair.
        if (IsCalculatedBlock(free))
            free.twoThetaObs = -999.0f;
        out.Add(free);
        largestCalc = std::max(largestCalc, calculated[c].intensityCalc);
    }
    // Stability leaves rows of equal position in the order they were added, observed peaks before
    // unclaimed ones.
    std::stable_sort(out.GetData(), out.GetData() + out.GetSize(),
                     [](const CPeak& a, const CPeak& b) { return ComparePeaksByPosition(a, b) < 0; });
    // With a largest observed intensity of 500 and a largest calculated one of 2000, the factor is
    // 0.25. The lower bound on largestCalc keeps the division away from zero.
    if (scale && largestCalc > 1e-6f && largestObs > 0)
        ScaleCalculated(out, largestObs / largestCalc);
    int pairs = 0;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        if (out[i].twoThetaObs != -999.0f && out[i].twoThetaCalc != -999.0f)
            ++pairs;
    return pairs;
}

// The tolerance and calculated peaks must be those given to AssignPeaks, or the reasons do not
// match how the rows were paired. The range is tested first, so a peak outside it counts as
// outside even with a calculated peak near.
LeftOutPeaks CountLeftOutPeaks(const CArray<CPeak>& assignment, const CArray<CPeak>& calculated, float tolerance,
                               const float range[2])
{
    LeftOutPeaks left;
    for (INT_PTR i = 0; i < assignment.GetSize(); ++i) {
        const float p = assignment[i].twoThetaObs;
        // A negative position is an unset one or a block end, and a row with a calculated side is
        // already paired.
        if (p < 0 || assignment[i].twoThetaCalc != -999.0f)
            continue;
        // An unset end (-999) bounds nothing.
        if ((range[0] >= 0 && p < range[0]) || (range[1] >= 0 && p > range[1])) {
            ++left.outside;
            continue;
        }
        bool near = false;
        for (INT_PTR c = 0; c < calculated.GetSize() && !near; ++c)
            near = std::fabs(calculated[c].twoThetaCalc - p) <= tolerance;
        ++(near ? left.taken : left.unmatched);
    }
    return left;
}

int CPowder::BuildPeakAssignment()
{
    if (peakList.GetSize() > 0) {
        double observedSum = 0, calculatedSum = 0;
        for (INT_PTR i = 0; i < peakList.GetSize(); ++i) {
            CPeak& entry = peakList[i];
            if (entry.twoThetaCalc == -999.0f)
                continue;
            const float start = entry.twoThetaCalc;
            // An entry from 20 with twoThetaObs -21 covers 20 to 21; one without a block end
            // covers just its own position.
            const float end = entry.twoThetaObs != -999.0f && entry.twoThetaObs < 0 ? -entry.twoThetaObs : start;
            if (entry.intensityObs != -999.0f)
                observedSum += entry.intensityObs;
            // The sum starts afresh, so calling this again does not add to the intensities of the
            // previous call.
            entry.intensityCalc = 0;
            for (INT_PTR r = 0; r < calcReflections.GetSize(); ++r) {
                const CRefl& refl = calcReflections[r];
                const float position = float(refl.twoThetaCalc);
                if (refl.twoThetaCalc == -999.0 || refl.iCalc == -999.0 || position < start - SamePosition)
                    continue;
                // Stopping here relies on calcReflections being in ascending order of position.
                if (position > end + SamePosition)
                    break;
                entry.intensityCalc += float(refl.iCalc);
                calculatedSum += refl.iCalc;
            }
        }
        // Scaled by sums rather than by the largest peak: 300 observed against 1200 calculated
        // gives a factor of 0.25. This changes peakList itself, before it is copied.
        if (calculatedSum > 0.001)
            ScaleCalculated(peakList, float(observedSum / calculatedSum));
        assignedPeaks.SetSize(0, AssignedGrowBy);
        assignedPeaks.Copy(peakList);
        return int(assignedPeaks.GetSize());
    }
    CArray<CPeak> peaks;
    PeaksFromReflections(calcReflections, peaks);
    // This path returns the number of pairs, whereas the other two return the number of rows.
    if (observedPeaks.GetSize() > 0)
        return AssignPeaks(observedPeaks, peaks, theConf.PowderPattern.AssignEpsilon, assignedPeaks, TRUE);
    float largest = -999.0f;
    for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
        largest = std::max(largest, peaks[i].intensityCalc);
    // Intensities are only ever scaled down here: a largest of 2500 gives 0.4, while a pattern
    // that stays within 1000 is left as it is.
    if (imax1000 > 0 && largest > 1000)
        ScaleCalculated(peaks, 1000 / largest);
    assignedPeaks.SetSize(0, AssignedGrowBy);
    assignedPeaks.Copy(peaks);
    return int(assignedPeaks.GetSize());
}

int CPowder::GetPeakIntensityFlags() const
{
    float largest = 0;
    bool observed = false, calculated = false;
    for (INT_PTR i = 0; i < assignedPeaks.GetSize(); ++i) {
        const CPeak& p = assignedPeaks[i];
        observed = observed || p.intensityObs >= 0;
        calculated = calculated || p.intensityCalc >= 0;
        largest = std::max({largest, p.intensityObs, p.intensityCalc});
    }
    // Bits 1 and 2 tell which sides have intensities, and exactly one of 4 and 8 tells the scale.
    // Calculated peaks alone up to 1000 give 2 + 8 = 10; an empty list gives 8.
    return (observed ? 1 : 0) | (calculated ? 2 : 0) | (largest >= 1001 ? 4 : 8);
}

int AveragePeakDeviation(const CArray<CPeak>& peaks, double& mean, float limit)
{
    double sum = 0;
    int n = 0;
    for (INT_PTR i = 0; i < peaks.GetSize(); ++i) {
        const CPeak& p = peaks[i];
        if (p.twoThetaObs > 0 && p.twoThetaCalc > 0 && p.intensityObs > 0) {
            sum += std::fabs(p.twoThetaObs - p.twoThetaCalc);
            ++n;
        }
    }
    if (n == 0) {
        mean = 0;
        return 0;
    }
    mean = sum / n;
    // The sign carries the verdict and the magnitude the number of pairs: deviations of 0.02 and
    // 0.04 have mean 0.03, giving 2 for a limit of 0.05 and -2 for a limit of 0.02.
    return mean <= limit ? n : -n;
}

// Solves sin(theta2 + t) = 2 sin(theta1 + t) for t, so the first argument must be the first-order
// peak. A vanishing denominator means that the pair already fits, and the shift is 0.
double ZeroShiftFromPeakPair(double twoTheta1, double twoTheta2)
{
    const double theta1 = twoTheta1 / 2 / 57.29577791868205, theta2 = twoTheta2 / 2 / 57.29577791868205;
    const double denominator = 2 * std::sin(theta1) - std::sin(theta2);
    if (std::fabs(denominator) <= 1e-8)
        return 0;
    const double t =
        (1.5707963705062866 - std::atan((std::cos(theta2) - 2 * std::cos(theta1)) / denominator)) * 57.29577791868205;
    // The arccotangent lies between 0 and 180 degrees, so a small negative shift appears near 180:
    // 179.9 becomes -0.1.
    return t > 10 ? t - 180 : t;
}

int EstimateZeroPointShift(CArray<CPeakObs>& observed, float& shift, float lambda)
{
    int bins[ZeroBins] = {};
    bool any = false;
    const double halfRadians = 3.1415927f / 360.0;
    for (INT_PTR i = 0; i < observed.GetSize(); ++i)
        for (INT_PTR j = i + 1; j < observed.GetSize(); ++j) {
            const double di = lambda / (2 * std::sin(observed[i].twoTheta * halfRadians));
            const double dj = lambda / (2 * std::sin(observed[j].twoTheta * halfRadians));
            // Only a spacing ratio within 0.01 of 2 passes, so the lower-angle peak must come
            // first in the array. The negated test also skips a ratio that is not a number.
            if (!(std::fabs(2 - di / dj) < 0.01))
                continue;
            // The factor 2 turns the theta shift into a 2Theta shift. A result of 0.05 goes to bin
            // 105, and shifts beyond one degree are gathered in the end bins.
            const double pairShift =
                std::round(2 * ZeroShiftFromPeakPair(observed[i].twoTheta, observed[j].twoTheta) * 100) / 100;
            bins[std::clamp(int(std::lround(pairShift / 0.01)) + ZeroBin, 0, ZeroBins - 1)] += 1;
            any = true;
        }
    if (!any)
        bins[ZeroBin] = 1;
    auto windowSum = [&bins](int c) { return bins[c - 1] + bins[c] + bins[c + 1]; };
    int best = ZeroBin, bestSum = windowSum(ZeroBin);
    // Both searches start at zero and need a strictly larger sum, so among equal windows the one
    // nearer zero wins on each side, and a positive shift wins over a negative one.
    for (int c = ZeroBin; c < ZeroBins - 1; ++c)
        if (windowSum(c) > bestSum)
            best = c, bestSum = windowSum(c);
    for (int c = ZeroBin; c >= 1; --c)
        if (windowSum(c) > bestSum)
            best = c, bestSum = windowSum(c);
    // The winning window's own centre of counts: the pairs of a pattern without a shift fall into
    // the zero bin, and a stray pair beside it must not move the window's answer by a bin.
    const int count = bins[best - 1] + bins[best] + bins[best + 1];
    // With 1 count in bin 105 and 3 in bin 106, the window at 105 wins first; its centre moves by
    // round(3 / 4) = 1 to bin 106, a shift of 0.06.
    const int centre = count > 0 ? best + int(std::lround(double(bins[best + 1] - bins[best - 1]) / count)) : best;
    const double value = (centre - ZeroBin) * 0.01;
    // One pair alone is no estimate: a weak or overlapped second order easily sits a tenth of a
    // degree off, and every peak moved by it may be given to the wrong reflection.
    if (std::fabs(value) <= 1e-8 || count < 2) {
        shift = 0;
        return 0;
    }
    shift = float(value);
    for (INT_PTR i = 0; i < observed.GetSize(); ++i)
        observed[i].twoTheta += shift;
    return 1;
}

// A lower limit of 12 becomes 10 and 3.7 becomes 3, while anything below 1, an unset -999
// included, ends at 0.01. An upper limit of 87 becomes 90 and 7.2 becomes 8, capped at 179. A
// lower limit above 180 or an upper one not above 0 leaves its output untouched.
int RoundTwoThetaRange(float& lowerOut, float& upperOut, float lower, float upper)
{
    int written = 0;
    if (lower <= 180) {
        double c = lower, v;
        if (c >= 6)
            v = std::floor((c - 1) * 0.2) * 5;
        else if (c >= 1)
            v = std::floor(c - 1) + 1;
        else
            v = std::floor((c - 1) * 100) * 0.01;
        lowerOut = float(std::max(v, 0.01));
        written = 1;
    }
    if (upper > 0) {
        double b = upper, v;
        if (b >= 10)
            v = std::ceil((b + 1) * 0.2) * 5;
        else if (b >= 1)
            v = std::ceil(b + 1) - 1;
        else
            v = std::ceil((b + 0.01) * 100) * 0.01;
        upperOut = float(std::min(v, 179.0));
    }
    return written;
}

// Planck's constant over the relativistic momentum, with the final factor turning metres into Å;
// 100 keV gives about 0.037. The energy must be above 0.
double WavelengthFromEnergy(double energy)
{
    return 6.6256e-34 / std::sqrt((energy * 1.6021e-16 / 1.6373433102226202e-13 + 1) * energy * 2.918737822e-46) * 1e10;
}
