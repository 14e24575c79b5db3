#include "reflectionlist.h"

#include "angles.h"

#include "orvix/orvix_record.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr double CellTolerance = 1e-6;
constexpr INT_PTR PeaksGrowBy = 32;
constexpr int ProgressEvery = 100;
constexpr float SamePeak = 0.001f;
const float ProbePoint[3] = {0.12345f, 0.17543f, 0.21345f};

bool Same(double x, double y)
{
    return std::fabs(x - y) < CellTolerance;
}

// Walks the triplets of one enumeration, keeping the examined count and reporting progress.
class Enumeration {
public:
    Enumeration(double wavelength, double thetaMin, double thetaMax, std::vector<ReflectionIndex>& out, BOOL progress,
                double total)
        : m_lambda(wavelength), m_thetaMin(thetaMin), m_thetaMax(thetaMax), m_out(out), m_progress(progress),
          m_total(std::max(total, 1.0))
    {
    }

    // Counts the triplet; false after a user break. Counts beyond the int range are reported
    // scaled down.
    bool Examine(int scale)
    {
        ++m_examined;
        if (!m_progress || m_examined % ProgressEvery != 0)
            return true;
        const double shrink = std::max(1.0, m_total / INT_MAX);
        const int done = int(std::min(double(m_examined) * scale / shrink, double(INT_MAX)));
        return CurrentProgress().StepProgress(done, int(m_total / shrink), int(m_out.size())) == 0;
    }

    // The Bragg angle of a spacing; false when it lies outside the window.
    bool Theta(double inverseDSquared, double& d, double& theta) const
    {
        d = std::sqrt(1 / inverseDSquared);
        theta = std::asin(m_lambda / (2 * d));
        return theta >= m_thetaMin && theta <= m_thetaMax;
    }

    void Store(int h, int k, int l, double d, double theta)
    {
        m_out.push_back({SHORT(h), SHORT(k), SHORT(l), d, 2 * theta * DegreesPerRadian});
    }

private:
    double m_lambda, m_thetaMin, m_thetaMax;
    std::vector<ReflectionIndex>& m_out;
    BOOL m_progress;
    double m_total;
    long long m_examined = 0;
};

enum class CellClass { Cubic, Tetragonal, Orthorhombic, Hexagonal, General };

CellClass ClassifyCell(const float* cell)
{
    const double a = cell[0], b = cell[1], c = cell[2], alpha = cell[3], beta = cell[4], gamma = cell[5];
    if (Same(alpha, 90) && Same(beta, 90) && Same(gamma, 90)) {
        if (Same(a, b) && Same(b, c))
            return CellClass::Cubic;
        if (Same(a, b))
            return CellClass::Tetragonal;
        return CellClass::Orthorhombic;
    }
    if (Same(a, b) && Same(alpha, 90) && Same(beta, 90) && Same(gamma, 120))
        return CellClass::Hexagonal;
    return CellClass::General;
}

int EnumerateOrthogonal(const float* cell, CellClass kind, double dmin, double limit, Enumeration& walk)
{
    const double a = cell[0], b = cell[1], c = cell[2];
    const int hmax = int(a / dmin), kmax = int(b / dmin), lmax = int(c / dmin);
    for (int h = 0; h <= hmax; ++h) {
        for (int k = 0; k <= kmax; ++k) {
            if (double(h * h) / (a * a) + double(k * k) / (b * b) > limit)
                break;
            for (int l = 0; l <= lmax; ++l) {
                if (h == 0 && k == 0 && l == 0)
                    continue;
                if (!walk.Examine(8))
                    return -8;
                double q;
                if (kind == CellClass::Cubic)
                    q = double(h * h + k * k + l * l) / (a * a);
                else if (kind == CellClass::Tetragonal)
                    q = double(h * h + k * k) / (a * a) + double(l * l) / (c * c);
                else
                    q = double(h * h) / (a * a) + double(k * k) / (b * b) + double(l * l) / (c * c);
                if (q > limit)
                    break;
                double d, theta;
                if (!walk.Theta(q, d, theta))
                    continue;
                for (int sign = 0; sign < 8; ++sign) {
                    const int sh = sign & 1 ? -h : h, sk = sign & 2 ? -k : k, sl = sign & 4 ? -l : l;
                    if ((sign & 1 && h == 0) || (sign & 2 && k == 0) || (sign & 4 && l == 0))
                        continue;
                    walk.Store(sh, sk, sl, d, theta);
                }
            }
        }
    }
    return 0;
}

int EnumerateOblique(const float* cell, CellClass kind, double dmin, double limit, Enumeration& walk)
{
    const double a = cell[0], b = cell[1], c = cell[2];
    const double ca = std::cos(cell[3] * RadiansPerDegree), cb = std::cos(cell[4] * RadiansPerDegree),
                 cg = std::cos(cell[5] * RadiansPerDegree);
    const double sa = std::sin(cell[3] * RadiansPerDegree), sb = std::sin(cell[4] * RadiansPerDegree),
                 sg = std::sin(cell[5] * RadiansPerDegree);
    const double v = std::sqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
    const double as = sa / (a * v), bs = sb / (b * v), cs = sg / (c * v);
    const double cas = (cb * cg - ca) / (sb * sg), cbs = (ca * cg - cb) / (sa * sg), cgs = (ca * cb - cg) / (sa * sb);
    const int hmax = 2 * int(a / dmin), kmax = 2 * int(b / dmin), lmax = 2 * int(c / dmin);
    for (int h = -hmax; h <= hmax; ++h) {
        for (int k = -kmax; k <= kmax; ++k) {
            bool stored = false;
            for (int l = -lmax; l <= lmax; ++l) {
                if (h == 0 && k == 0 && l == 0)
                    continue;
                if (!walk.Examine(1))
                    return -8;
                double q;
                if (kind == CellClass::Hexagonal)
                    q = 4.0 * double(h * h + h * k + k * k) / (3 * a * a) + double(l * l) / (c * c);
                else
                    q = h * h * as * as + k * k * bs * bs + l * l * cs * cs + 2 * h * k * as * bs * cgs +
                        2 * h * l * as * cs * cbs + 2 * k * l * bs * cs * cas;
                double d = 0, theta = 0;
                if (q > limit || !walk.Theta(q, d, theta)) {
                    if (stored)
                        break;
                    continue;
                }
                walk.Store(h, k, l, d, theta);
                stored = true;
            }
        }
    }
    return 0;
}

}  // namespace

int ReflectionEquivalents::Take(const CSymmetry& symmetry, int h, int k, int l)
{
    hkl[0][0] = SHORT(h);
    hkl[0][1] = SHORT(k);
    hkl[0][2] = SHORT(l);
    count = symmetry.GetEquivalentReflections(hkl);
    return count;
}

bool ReflectionEquivalents::Contains(int h, int k, int l, int first) const
{
    for (int i = first; i < count; ++i)
        if (hkl[i][0] == h && hkl[i][1] == k && hkl[i][2] == l)
            return true;
    return false;
}

int GenerateReflections(const float* window, const float* cell, float wavelength, CArray<CRefl>& out, BOOL progress)
{
    std::vector<ReflectionIndex> indices;
    const int result = GenerateReflectionIndices(window, cell, wavelength, indices, progress);
    out.RemoveAll();
    out.SetSize(INT_PTR(indices.size()));
    for (size_t i = 0; i < indices.size(); ++i) {
        CRefl& r = out[INT_PTR(i)];
        r.h = indices[i].h;
        r.k = indices[i].k;
        r.l = indices[i].l;
        r.d = indices[i].d;
        r.twoThetaCalc = indices[i].twoTheta;
    }
    return result;
}

int GenerateReflectionIndices(const float* window, const float* cell, float wavelength,
                              std::vector<ReflectionIndex>& out, BOOL progress)
{
    out.clear();
    const double thetaMin = window[0] * 0.5 * RadiansPerDegree, thetaMax = window[1] * 0.5 * RadiansPerDegree;
    const double dmin = wavelength / (2 * std::sin(thetaMax));
    const double limit = 1 / (dmin * dmin);
    const CellClass kind = ClassifyCell(cell);
    int result;
    if (kind == CellClass::Cubic || kind == CellClass::Tetragonal || kind == CellClass::Orthorhombic) {
        const double total = double(int(cell[0] / dmin)) * int(cell[1] / dmin) * int(cell[2] / dmin) * 8 - 8;
        Enumeration walk(wavelength, thetaMin, thetaMax, out, progress, total);
        result = EnumerateOrthogonal(cell, kind, dmin, limit, walk);
    } else {
        const double total = 8.0 * int(cell[0] / dmin) * int(cell[1] / dmin) * int(cell[2] / dmin) - 1;
        Enumeration walk(wavelength, thetaMin, thetaMax, out, progress, total);
        result = EnumerateOblique(cell, kind, dmin, limit, walk);
    }
    return result == -8 ? -8 : int(out.size());
}

int CompareReflectionsByD(const CRefl& a, const CRefl& b)
{
    return a.d > b.d ? -1 : a.d < b.d ? 1 : 0;
}

namespace {

template <class Reflection>
int CompareByDAndIndex(const Reflection& a, const Reflection& b)
{
    if (a.d > b.d)
        return -1;
    if (a.d < b.d)
        return 1;
    for (auto index : {&Reflection::l, &Reflection::k, &Reflection::h}) {
        if (a.*index > b.*index)
            return -1;
        if (a.*index < b.*index)
            return 1;
    }
    return 0;
}

}  // namespace

int CompareReflectionsByDAndIndex(const CRefl& a, const CRefl& b)
{
    return CompareByDAndIndex(a, b);
}

void SortReflectionIndices(std::vector<ReflectionIndex>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const ReflectionIndex& a, const ReflectionIndex& b) { return CompareByDAndIndex(a, b) < 0; });
}

void SortReflections(CArray<CRefl>& list, int (*compare)(const CRefl&, const CRefl&))
{
    if (list.GetSize() < 2)
        return;
    std::stable_sort(list.GetData(), list.GetData() + list.GetSize(),
                     [compare](const CRefl& a, const CRefl& b) { return compare(a, b) < 0; });
}

int BuildReflectionList(const float* window, const float* cell, int spaceGroupCode, float wavelength,
                        CArray<CPeak>& peaks)
{
    const double dmin = wavelength / (2 * std::sin(window[1] * 0.5 * RadiansPerDegree));
    BOOL progress = FALSE;
    if (double(int(cell[0] / dmin)) * int(cell[1] / dmin) * int(cell[2] / dmin) >= 1000) {
        progress = TRUE;
        CurrentProgress().BeginProgress(IDS_PEAK_POSITIONS_PROGRESS);
    }
    OrvixRecord record;
    int answer = 0;
    if (spaceGroupCode >= 100 && record.Fill(spaceGroupCode))
        answer = spaceGroupCode;

    CArray<CRefl> list;
    list.RemoveAll();
    if (GenerateReflections(window, cell, wavelength, list, progress) == -8)
        return -8;
    SortReflections(list, CompareReflectionsByD);

    if (answer > 100) {
        float centrings[CSymmetry::MaxCentrings][3];
        const int centringCount = std::max(CSymmetry::GetCentringTranslations(record.LatticeType(), centrings), 0);
        std::vector<std::array<float, 3>> images;
        for (int t = 0; t < centringCount; ++t)
            for (int o = 0; o < record.OperatorCount(); ++o) {
                const OrvixRecord::Matrix m = record.Operator(o);
                std::array<float, 3> p;
                for (int row = 0; row < 3; ++row)
                    p[row] = m[4 * row] * ProbePoint[0] + m[4 * row + 1] * ProbePoint[1] +
                             m[4 * row + 2] * ProbePoint[2] + m[4 * row + 3] + centrings[t][row];
                images.push_back(p);
            }
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            CRefl& r = list[i];
            double sumA = 0, sumB = 0;
            for (const auto& p : images) {
                const double phase = TwoPi * (r.h * p[0] + r.k * p[1] + r.l * p[2]);
                sumA += 10 * std::cos(phase);
                sumB += 10 * std::sin(phase);
            }
            const double strength = sumA * sumA + sumB * sumB;
            if (strength > 1e-4)
                r.iCalc = strength;
        }
    } else {
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            list[i].iCalc = 1000;
    }

    CArray<CPeak> merged;
    merged.SetSize(0, PeaksGrowBy);
    float last = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CRefl& r = list[i];
        if (r.twoThetaCalc == -999.0 || r.iCalc == -999.0)
            continue;
        const float position = float(r.twoThetaCalc);
        if (merged.GetSize() > 0 && std::fabs(position - last) < SamePeak) {
            merged[merged.GetUpperBound()].intensityCalc += float(r.iCalc);
        } else {
            CPeak peak;
            peak.twoThetaCalc = position;
            peak.intensityCalc = float(r.iCalc);
            merged.Add(peak);
        }
        last = position;
    }
    for (INT_PTR i = 0; i < merged.GetSize(); ++i)
        if (merged[i].intensityCalc > 1e-4f)
            peaks.Add(merged[i]);
    for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
        peaks[i].intensityCalc = -999.0f;
    return int(peaks.GetSize());
}

bool HasEquivalentReflections(const CArray<CRefl>& reflections, const CSymmetry* symmetry)
{
    if (!symmetry)
        return false;
    ReflectionEquivalents equivalents;
    for (INT_PTR i = 0; i < reflections.GetSize(); ++i) {
        const CRefl& r = reflections[i];
        equivalents.Take(*symmetry, r.h, r.k, r.l);
        for (INT_PTR j = i + 1; j < reflections.GetSize() && std::fabs(reflections[j].d - r.d) <= 1e-4; ++j)
            if (equivalents.Contains(reflections[j].h, reflections[j].k, reflections[j].l))
                return true;
    }
    return false;
}
