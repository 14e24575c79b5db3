// The profile curves of a powder pattern: the 2Theta grid and the observed or calculated curve
// built from the assigned peaks.
#include "powder.h"

#include "parallelblocks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int MaxSidePoints = 1000;
// Peaks' curves worked out at once: a batch's values take about 1 MiB.
constexpr size_t ValuesPerBatch = size_t(1) << 17;
constexpr size_t PeaksPerBlock = 64;
// Profile values per thread (each an exponential and a division).
constexpr double ValuesPerThread = 2e5;
constexpr double GaussNorm = 0.939437278;  // 2 sqrt(ln 2 / pi)
constexpr double Ln2 = 0.6931471824645996;
constexpr double LorentzNorm = 0.636619772;  // 2 / pi
constexpr double IntermediateShape = 0.587401052;  // 2^(2/3) - 1
constexpr double IntermediateNorm = 0.766420937;  // sqrt(2^(2/3) - 1)

int GridSize(const CPowder& p)
{
    if (!(p.twoThetaStep > 0) || !(p.twoThetaMax >= p.twoThetaMin))
        return 0;
    return int((p.twoThetaMax - p.twoThetaMin) / p.twoThetaStep) + 1;
}

// The profile value at x (peak distance in half widths) per unit intensity and width.
double ShapeValue(int profileType, double eta, double x)
{
    const float u = float(x * x);
    const double g = GaussNorm * std::exp(-Ln2 * u);
    const double l =
        profileType == 4 ? IntermediateNorm * std::pow(1 + IntermediateShape * u, -1.5) : LorentzNorm / (1 + u);
    return eta * l + (1 - eta) * g;
}

// The peak's position and intensity on the observed (0) or calculated curve; false when it has
// none there. A 2Theta block's intensity stands at its middle on both curves, as its export
// writes it.
bool PeakOfCurve(const CPeak& peak, int which, double& position, double& intensity)
{
    const bool block = peak.twoThetaCalc != -999.0f && peak.IsBlock();
    position = block        ? (double(peak.twoThetaCalc) - peak.twoThetaObs) / 2
               : which == 0 ? peak.twoThetaObs
                            : peak.twoThetaCalc;
    intensity = which == 0 ? peak.intensityObs : peak.intensityCalc;
    return position != -999.0 && intensity != -999.0;
}

// A peak's curve beside the grid point at or below it: the values of its left side (from that
// point down) and of its right side (from the point above up), each as long as it stays at 1 or
// more, then scaled so that the curve's sum is the peak's intensity. No sides for a peak further
// from the grid than they reach, or of a sum below 1.
struct PeakCurve {
    int below = 0, left = 0, right = 0;
    double scale = 0;
};

// Writes the left side to values and the right side to values + sidePoints.
PeakCurve CurveOfPeak(const CPowder& p, int gridSize, int sidePoints, double eta, double position, double intensity,
                      double* values)
{
    const double width = p.fwhm, step = p.twoThetaStep;
    const double offset = (position - p.twoThetaMin) / step;
    if (!(std::fabs(offset) <= double(gridSize) + MaxSidePoints))
        return {};
    PeakCurve curve;
    curve.below = int(offset);
    const double delta = position - (curve.below * step + p.twoThetaMin);
    double sum = 0;
    auto side = [&](double* out, auto offset) {
        int count = 0;
        for (int j = 0; j < sidePoints; ++j) {
            const double v = ShapeValue(p.profileType, eta, 2 * (offset(j) - delta) / width) * intensity / width;
            if (v < 1)
                break;
            out[count++] = v;
            sum += v;
        }
        return count;
    };
    curve.left = side(values, [step](int j) { return -j * step; });
    curve.right = side(values + sidePoints, [step](int j) { return (j + 1) * step; });
    if (sum < 1)
        return {};
    curve.scale = intensity / sum;
    return curve;
}

}  // namespace

int CPowder::InitProfileGrid()
{
    profilePoints.RemoveAll();
    if (profileType == 0) {
        profileMax = -999.0f;
        return 0;
    }
    const int n = GridSize(*this);
    profilePoints.SetSize(n);
    for (int i = 0; i < n; ++i) {
        CIntens& point = profilePoints[i];
        point.twoTheta = twoThetaMin + i * twoThetaStep;
        point.iObs = point.iCalc = background;
        point.iObsRel = point.iCalcRel = 1000.0f;
    }
    profileMax = background;
    return n;
}

int CPowder::CalcProfilePattern(int which)
{
    const int n = GridSize(*this);
    if (profilePoints.GetSize() != n)
        InitProfileGrid();
    if (profilePoints.GetSize() == 0 || n == 0)
        return 0;
    for (int i = 0; i < n; ++i) {
        CIntens& point = profilePoints[i];
        (which == 0 ? point.iObs : point.iCalc) = background;
        (which == 0 ? point.iObsRel : point.iCalcRel) = 1000.0f;
    }
    const double eta = profileType == 1 ? 0.0 : profileType == 2 ? 1.0 : pvWeight;
    const double width = fwhm, step = twoThetaStep;
    const int sidePoints = int(std::min(std::floor(baseWidth * width / step + 0.5), double(MaxSidePoints)));
    const INT_PTR peakCount = width > 0 && sidePoints > 0 ? assignedPeaks.GetSize() : 0;
    double drawn = 0;
    for (INT_PTR e = 0; e < peakCount; ++e) {
        double position, intensity;
        drawn += PeakOfCurve(assignedPeaks[e], which, position, intensity);
    }
    // Each peak's curve depends on that peak alone: a batch of peaks has its curves worked out on
    // several threads while the one before is added to the grid, in the peaks' order, with the
    // values one thread gets. Two batches are held at once.
    const size_t slot = 2 * size_t(sidePoints);
    const size_t batch =
        std::min(std::max(PeaksPerBlock, ValuesPerBatch / std::max<size_t>(slot, 1)), size_t(peakCount));
    const size_t batches = batch > 0 ? (size_t(peakCount) + batch - 1) / batch : 0;
    // Left unset: a curve writes only the values it has.
    const std::unique_ptr<double[]> values(new double[2 * batch * slot]);
    std::vector<PeakCurve> curves(2 * batch);
    auto peaksOf = [&](size_t b) { return std::min(batch, size_t(peakCount) - b * batch); };
    ForEachBatch(
        batches, ThreadsFor(drawn * double(slot), ValuesPerThread, MostParallelThreads),
        [&](size_t b) { return (peaksOf(b) + PeaksPerBlock - 1) / PeaksPerBlock; },
        [&](size_t b, size_t block) {
            const size_t held = b % 2 * batch;
            for (size_t i = block * PeaksPerBlock; i < std::min(peaksOf(b), (block + 1) * PeaksPerBlock); ++i) {
                double position, intensity;
                curves[held + i] =
                    !PeakOfCurve(assignedPeaks[INT_PTR(b * batch + i)], which, position, intensity)
                        ? PeakCurve{}
                        : CurveOfPeak(*this, n, sidePoints, eta, position, intensity, values.get() + (held + i) * slot);
            }
        },
        [&](size_t b) {
            const size_t held = b % 2 * batch;
            for (size_t i = held; i < held + peaksOf(b); ++i) {
                const PeakCurve& curve = curves[i];
                const double* left = values.get() + i * slot;
                const double* right = left + sidePoints;
                for (int j = 0; j < curve.left; ++j) {
                    const int point = curve.below - j;
                    if (point < 0)
                        break;
                    if (point < n)
                        (which == 0 ? profilePoints[point].iObs : profilePoints[point].iCalc) +=
                            float(left[j] * curve.scale);
                }
                for (int j = 0; j < curve.right; ++j) {
                    const int point = curve.below + 1 + j;
                    if (point >= n)
                        break;
                    if (point >= 0)
                        (which == 0 ? profilePoints[point].iObs : profilePoints[point].iCalc) +=
                            float(right[j] * curve.scale);
                }
            }
        });
    float largestObs = -999.0f, largestCalc = -999.0f;
    for (int i = 0; i < n; ++i) {
        largestObs = std::max(largestObs, profilePoints[i].iObs);
        largestCalc = std::max(largestCalc, profilePoints[i].iCalc);
    }
    const float obsScale = largestObs > 0 ? 1000.0f / largestObs : 1.0f;
    const float calcScale = largestCalc > 0 ? 1000.0f / largestCalc : 1.0f;
    for (int i = 0; i < n; ++i) {
        profilePoints[i].iObsRel = profilePoints[i].iObs * obsScale;
        profilePoints[i].iCalcRel = profilePoints[i].iCalc * calcScale;
    }
    profileMax = std::max(largestObs, largestCalc);
    return n;
}
