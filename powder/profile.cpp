// The profile curves of a powder pattern: the 2Theta grid and the observed or calculated curve
// built from the assigned peaks.
#include "powder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MaxSidePoints = 1000;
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
    std::vector<double> left, right;
    for (INT_PTR e = 0; e < assignedPeaks.GetSize() && width > 0; ++e) {
        const CPeak& peak = assignedPeaks[e];
        const double position = which == 0 ? peak.twoThetaObs : peak.twoThetaCalc;
        const double intensity = which == 0 ? peak.intensityObs : peak.intensityCalc;
        if (position == -999.0 || intensity == -999.0)
            continue;
        // A peak further from the grid than its widest sides reach adds nothing to it.
        const double offset = (position - twoThetaMin) / step;
        if (!(std::fabs(offset) <= double(n) + MaxSidePoints))
            continue;
        const int below = int(offset);
        const double delta = position - (below * step + twoThetaMin);
        const int sidePoints = int(std::min(std::floor(baseWidth * width / step + 0.5), double(MaxSidePoints)));
        double sum = 0;
        auto side = [&](std::vector<double>& values, auto offset) {
            values.clear();
            for (int j = 0; j < sidePoints; ++j) {
                const double v = ShapeValue(profileType, eta, 2 * (offset(j) - delta) / width) * intensity / width;
                if (v < 1)
                    break;
                values.push_back(v);
                sum += v;
            }
        };
        side(left, [step](int j) { return -j * step; });
        side(right, [step](int j) { return (j + 1) * step; });
        if (sum < 1)
            continue;
        const double scale = intensity / sum;
        for (size_t j = 0; j < left.size(); ++j) {
            const int point = below - int(j);
            if (point < 0)
                break;
            if (point < n)
                (which == 0 ? profilePoints[point].iObs : profilePoints[point].iCalc) += float(left[j] * scale);
        }
        for (size_t j = 0; j < right.size(); ++j) {
            const int point = below + 1 + int(j);
            if (point >= n)
                break;
            if (point >= 0)
                (which == 0 ? profilePoints[point].iObs : profilePoints[point].iCalc) += float(right[j] * scale);
        }
    }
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
