#include "reflectionlist.h"

#include "angles.h"
#include "parallelblocks.h"

#include "orvix/orvix_record.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <tuple>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double CellTolerance = 1e-6;
// Equivalents of a list sorted by d whose d lie this close form one family; beyond a d of 1, this
// fraction of d.
constexpr double MergedSpacing = 1e-6;
// Equivalents whose d differ by no more than this fraction differ by rounding alone.
constexpr double RoundingSpacing = 1e-12;
constexpr INT_PTR PeaksGrowBy = 32;
constexpr int ProgressEvery = 100;
constexpr float SamePeak = 0.001f;
// Reflections further apart than this (degrees 2Theta) lie at distinct positions.
constexpr double DistinctPosition = 1e-6;
const float ProbePoint[3] = {0.12345f, 0.17543f, 0.21345f};
// Families whose representatives one thread looks for at a time, and per thread.
constexpr size_t FamiliesPerBlock = 4096;
constexpr double FamiliesPerThread = 20000;
// Reflections of a window (each of a Friedel pair counted) per thread of its enumeration.
constexpr double ReflectionsPerThread = 100000;

bool Same(double x, double y)
{
    return std::fabs(x - y) < CellTolerance;
}

// The reciprocal axes' lengths and angles' cosines of a real cell, and its volume.
struct ReciprocalMetric {
    double as, bs, cs, cas, cbs, cgs;
    double volume;

    double InverseDSquared(int h, int k, int l) const
    {
        return h * h * as * as + k * k * bs * bs + l * l * cs * cs + 2 * h * k * as * bs * cgs +
               2 * h * l * as * cs * cbs + 2 * k * l * bs * cs * cas;
    }
};

// False for a cell that is not real: lengths not above 0, angles outside (0, 180) or angles that
// close no volume.
bool MetricOfCell(const float* cell, ReciprocalMetric& m)
{
    for (int i = 0; i < 3; ++i)
        if (!(cell[i] > 0 && cell[i] < 1e6f) || !(cell[i + 3] > 0 && cell[i + 3] < 180))
            return false;
    const double a = cell[0], b = cell[1], c = cell[2];
    const double ca = std::cos(cell[3] * RadiansPerDegree), cb = std::cos(cell[4] * RadiansPerDegree),
                 cg = std::cos(cell[5] * RadiansPerDegree);
    const double sa = std::sin(cell[3] * RadiansPerDegree), sb = std::sin(cell[4] * RadiansPerDegree),
                 sg = std::sin(cell[5] * RadiansPerDegree);
    const double v2 = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
    if (!(v2 > 1e-12))
        return false;
    const double v = std::sqrt(v2);
    const double as = sa / (a * v), bs = sb / (b * v), cs = sg / (c * v);
    const double cas = (cb * cg - ca) / (sb * sg), cbs = (ca * cg - cb) / (sa * sg), cgs = (ca * cb - cg) / (sa * sb);
    m = {as, bs, cs, cas, cbs, cgs, a * b * c * v};
    return true;
}

// The window as Bragg angles and squared inverse spacings; false when it holds no reflection.
struct Shell {
    double thetaMin, thetaMax, dmin, qmin, qmax;
};

bool ShellOfWindow(const float* window, float wavelength, Shell& shell)
{
    if (!(wavelength > 0 && wavelength < 1e6f) || !std::isfinite(window[0]) || !std::isfinite(window[1]) ||
        !(window[0] <= window[1]) || !(window[1] > 0) || !(window[0] < 180))
        return false;
    const double lower = std::max(double(window[0]), 0.0), upper = std::min(double(window[1]), 180.0);
    shell.thetaMin = lower * 0.5 * RadiansPerDegree;
    shell.thetaMax = upper * 0.5 * RadiansPerDegree;
    shell.dmin = wavelength / (2 * std::sin(shell.thetaMax));
    shell.qmax = 1 / (shell.dmin * shell.dmin);
    const double s = 2 * std::sin(shell.thetaMin) / wavelength;
    shell.qmin = s * s;
    return shell.dmin > 0 && std::isfinite(shell.qmax);
}

// The index bound int(length / dmin), kept inside what an index can hold.
int IndexBound(double length, double dmin)
{
    return int(std::min(length / dmin, 16000.0));
}

enum class CellClass { Cubic, Tetragonal, Orthorhombic, Hexagonal, General };

// 1/d^2 of a triplet, one expression for each kind of cell: the enumeration and the search for a
// family's representative compute it alike, so that equivalents compare bit for bit.
struct SpacingFormula {
    CellClass kind;
    double a, b, c;
    ReciprocalMetric m;

    double InverseDSquared(int h, int k, int l) const
    {
        switch (kind) {
        case CellClass::Cubic:
            return double(h * h + k * k + l * l) / (a * a);
        case CellClass::Tetragonal:
            return double(h * h + k * k) / (a * a) + double(l * l) / (c * c);
        case CellClass::Orthorhombic:
            return double(h * h) / (a * a) + double(k * k) / (b * b) + double(l * l) / (c * c);
        case CellClass::Hexagonal:
            return 4.0 * double(h * h + h * k + k * k) / (3 * a * a) + double(l * l) / (c * c);
        case CellClass::General:
            break;
        }
        return m.InverseDSquared(h, k, l);
    }
};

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

// The rotations that carry a reflection to its equivalents: the symmetry's rotations and their
// opposites, as integer matrices (column by column, as the symmetry holds them). A family is
// known by its first member in the order of larger l, then larger k, then larger h.
class LaueRotations {
public:
    explicit LaueRotations(const CSymmetry& symmetry)
    {
        const int covered = std::clamp<int>(symmetry.integerCount, 1, CSymmetry::MaxLibraryOperators);
        Matrix identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
        Add(identity);
        for (int i = 1; i < covered; ++i) {
            Matrix r;
            std::copy_n(symmetry.integerRotations[i], 9, r.begin());
            Add(r);
        }
        const size_t proper = m_rotations.size();
        for (size_t i = 0; i < proper; ++i) {
            Matrix opposite = m_rotations[i];
            for (int& v : opposite)
                v = -v;
            Add(opposite);
        }
    }

    // False when the products of the rotations lead outside them: then being equivalent is not
    // the same seen from every member, and no member can stand for its family.
    bool IsGroup() const
    {
        for (const Matrix& a : m_rotations)
            for (const Matrix& b : m_rotations) {
                Matrix product{};
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        for (int i = 0; i < 3; ++i)
                            product[3 * col + row] += a[3 * i + row] * b[3 * col + i];
                if (std::find(m_rotations.begin(), m_rotations.end(), product) == m_rotations.end())
                    return false;
            }
        return true;
    }

    // True when no equivalent of (h, k, l) comes before it.
    bool IsFirst(int h, int k, int l) const
    {
        for (const Matrix& r : m_rotations)
            if (Before(Apply(r, h, k, l), {h, k, l}))
                return false;
        return true;
    }

    // The distinct equivalents of (h, k, l), itself first; returns their count.
    int Equivalents(int h, int k, int l, std::array<int, 3>* out) const
    {
        int count = 0;
        for (const Matrix& r : m_rotations) {
            const std::array<int, 3> image = Apply(r, h, k, l);
            if (std::find(out, out + count, image) == out + count)
                out[count++] = image;
        }
        return count;
    }

    size_t Count() const { return m_rotations.size(); }

    static constexpr size_t Most = 2 * CSymmetry::MaxLibraryOperators;

private:
    using Matrix = std::array<int, 9>;

    void Add(const Matrix& r)
    {
        if (std::find(m_rotations.begin(), m_rotations.end(), r) == m_rotations.end())
            m_rotations.push_back(r);
    }

    static std::array<int, 3> Apply(const Matrix& r, int h, int k, int l)
    {
        return {h * r[0] + k * r[1] + l * r[2], h * r[3] + k * r[4] + l * r[5], h * r[6] + k * r[7] + l * r[8]};
    }

    static bool Before(const std::array<int, 3>& a, const std::array<int, 3>& b)
    {
        return std::tie(a[2], a[1], a[0]) > std::tie(b[2], b[1], b[0]);
    }

    std::vector<Matrix> m_rotations;
};

// What the threads of one enumeration share: the triplets examined and stored so far (added in
// steps of ProgressEvery) and why they stop early (0 while they go on, -8 after a user break,
// ReflectionLimitExceeded once the list is full).
struct SharedWalk {
    std::atomic<long long> examined{0};
    std::atomic<size_t> stored{0};
    std::atomic<int> stop{0};
};

// One thread's walk over triplets of an enumeration, one h after the other, keeping the counts
// and, on the thread that reports, reporting progress. With rotations, only the first member of
// each family is kept, though all are counted.
class Enumeration {
public:
    Enumeration(double wavelength, const Shell& shell, bool reporting, double total, const LaueRotations* families,
                SharedWalk& shared)
        : m_lambda(wavelength), m_thetaMin(shell.thetaMin), m_thetaMax(shell.thetaMax), m_reporting(reporting),
          m_total(std::max(total, 1.0)), m_families(families), m_shared(shared)
    {
    }

    // Where the triplets kept from now on go.
    void Into(LargeVector<ReflectionIndex>& out) { m_out = &out; }

    // Counts the triplet; false once the walk stops (a user break here or a stop elsewhere).
    // Counts beyond the int range are reported scaled down.
    bool Examine(int scale)
    {
        ++m_examined;
        if (m_examined % ProgressEvery != 0)
            return true;
        const long long examined = m_shared.examined += ProgressEvery;
        if (m_shared.stop != 0)
            return false;
        if (!m_reporting)
            return true;
        const double shrink = std::max(1.0, m_total / INT_MAX);
        const int done = int(std::min(double(examined) * scale / shrink, double(INT_MAX)));
        const size_t found = m_shared.stored + m_stored % ProgressEvery;
        if (CurrentProgress().StepProgress(done, int(m_total / shrink), int(found)) == 0)
            return true;
        int running = 0;
        m_shared.stop.compare_exchange_strong(running, -8);
        return false;
    }

    // The Bragg angle of a spacing; false when it lies outside the window.
    bool Theta(double inverseDSquared, double& d, double& theta) const
    {
        d = std::sqrt(1 / inverseDSquared);
        theta = std::asin(m_lambda / (2 * d));
        return theta >= m_thetaMin && theta <= m_thetaMax;
    }

    // False once the whole enumeration's list is full, as far as the threads have told each other.
    bool Store(int h, int k, int l, double d, double theta)
    {
        if (++m_stored % ProgressEvery == 0 &&
            m_shared.stored.fetch_add(ProgressEvery) + ProgressEvery > MaxGeneratedReflections) {
            m_shared.stop = ReflectionLimitExceeded;
            return false;
        }
        if (!m_families || m_families->IsFirst(h, k, l))
            m_out->push_back({SHORT(h), SHORT(k), SHORT(l), d, 2 * theta * DegreesPerRadian});
        return true;
    }

    size_t Stored() const { return m_stored; }

private:
    double m_lambda, m_thetaMin, m_thetaMax;
    LargeVector<ReflectionIndex>* m_out = nullptr;
    bool m_reporting;
    double m_total;
    const LaueRotations* m_families;
    SharedWalk& m_shared;
    long long m_examined = 0;
    size_t m_stored = 0;
};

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

// The real roots of a x^2 + b x + c = 0 (a > 0), smaller first; false without.
bool Roots(double a, double b, double c, double& low, double& high)
{
    const double discriminant = b * b - 4 * a * c;
    if (!(discriminant >= 0))
        return false;
    const double root = std::sqrt(discriminant);
    low = (-b - root) / (2 * a);
    high = (-b + root) / (2 * a);
    return true;
}

// The triplets of one h (0 to IndexBound of a) with every sign.
int EnumerateOrthogonal(const float* cell, const SpacingFormula& formula, const Shell& shell, int h, Enumeration& walk)
{
    const CellClass kind = formula.kind;
    const double a = cell[0], b = cell[1], c = cell[2];
    const double limit = shell.qmax;
    const int kmax = IndexBound(b, shell.dmin), lmax = IndexBound(c, shell.dmin);
    const double lWeight = kind == CellClass::Cubic ? 1 / (a * a) : 1 / (c * c);
    {
        for (int k = 0; k <= kmax; ++k) {
            const double rowBase = double(h * h) / (a * a) + double(k * k) / (b * b);
            if (rowBase > limit)
                break;
            // The row's triplets inside the window's inner sphere lie below its lower limit: the
            // walk starts one short of where the shell begins, the exact test deciding.
            const double inner = (shell.qmin - rowBase) / lWeight;
            const int first = inner > 0 ? std::max(int(std::min(std::sqrt(inner), double(lmax))) - 1, 0) : 0;
            for (int l = first; l <= lmax; ++l) {
                if (h == 0 && k == 0 && l == 0)
                    continue;
                if (!walk.Examine(8))
                    return -8;
                const double q = formula.InverseDSquared(h, k, l);
                if (q > limit)
                    break;
                double d, theta;
                if (!walk.Theta(q, d, theta))
                    continue;
                for (int sign = 0; sign < 8; ++sign) {
                    const int sh = sign & 1 ? -h : h, sk = sign & 2 ? -k : k, sl = sign & 4 ? -l : l;
                    if ((sign & 1 && h == 0) || (sign & 2 && k == 0) || (sign & 4 && l == 0))
                        continue;
                    if (!walk.Store(sh, sk, sl, d, theta))
                        return ReflectionLimitExceeded;
                }
            }
        }
    }
    return 0;
}

// The triplets of one h (from -2 to 2 times IndexBound of a).
int EnumerateOblique(const float* cell, const SpacingFormula& formula, const Shell& shell, int h, Enumeration& walk)
{
    const CellClass kind = formula.kind;
    const ReciprocalMetric& m = formula.m;
    const double a = cell[0], c = cell[2];
    const double limit = shell.qmax;
    const int kmax = 2 * IndexBound(cell[1], shell.dmin), lmax = 2 * IndexBound(cell[2], shell.dmin);
    const bool hexagonal = kind == CellClass::Hexagonal;
    // 1/d^2 along a row is A l^2 + B l + C.
    const double A = hexagonal ? 1 / (c * c) : m.cs * m.cs;
    {
        for (int k = -kmax; k <= kmax; ++k) {
            const double B = hexagonal ? 0 : 2 * (h * m.as * m.cs * m.cbs + k * m.bs * m.cs * m.cas);
            const double C = hexagonal ? 4.0 * double(h * h + h * k + k * k) / (3 * a * a) : m.InverseDSquared(h, k, 0);
            // The row meets the outer sphere between these l; triplets inside the inner sphere are
            // passed over as well. Each bound is taken one wider, the exact test deciding.
            double outerLow, outerHigh;
            if (!Roots(A, B, C - limit, outerLow, outerHigh))
                continue;
            const int from = int(std::max(std::floor(outerLow) - 1, double(-lmax)));
            const int to = int(std::min(std::ceil(outerHigh) + 1, double(lmax)));
            double innerLow = 0, innerHigh = 0;
            const bool hole = shell.qmin > 0 && Roots(A, B, C - shell.qmin, innerLow, innerHigh);
            bool stored = false;
            for (int l = from; l <= to; ++l) {
                if (hole && l > innerLow + 1 && l < innerHigh - 1) {
                    l = int(std::floor(innerHigh - 1));
                    continue;
                }
                if (h == 0 && k == 0 && l == 0)
                    continue;
                if (!walk.Examine(1))
                    return -8;
                const double q = formula.InverseDSquared(h, k, l);
                double d = 0, theta = 0;
                // 1/d^2 is convex along the row: beyond the outer sphere after a stored triplet, the
                // row is done; inside the inner one, its far side may follow.
                if (q > limit) {
                    if (stored)
                        break;
                    continue;
                }
                if (!walk.Theta(q, d, theta))
                    continue;
                if (!walk.Store(h, k, l, d, theta))
                    return ReflectionLimitExceeded;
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
    LargeVector<ReflectionIndex> indices;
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

double ExpectedReflectionCount(const float* window, const float* cell, float wavelength)
{
    ReciprocalMetric metric;
    Shell shell;
    if (!MetricOfCell(cell, metric) || !ShellOfWindow(window, wavelength, shell))
        return 0;
    // The reciprocal lattice has one point per 1/volume.
    return 2.0 / 3.0 * TwoPi * (std::pow(shell.qmax, 1.5) - std::pow(shell.qmin, 1.5)) * metric.volume;
}

CString ReflectionLimitMessage(double expected)
{
    CString text;
    text.Format(
        "The 2theta window holds about %.0f reflections of this cell, more than the %zu that can be "
        "calculated.\nNarrow the 2theta window or choose a longer wavelength.",
        expected, MaxGeneratedReflections);
    return text;
}

namespace {

// The enumeration of the window, all triplets or (with families) the first of each family.
// Returns GenerateReflectionIndices' result for the whole count.
int Enumerate(const float* window, const float* cell, float wavelength, LargeVector<ReflectionIndex>& out,
              BOOL progress, const LaueRotations* families, SpacingFormula& formula, Shell& shell)
{
    out.clear();
    if (!MetricOfCell(cell, formula.m) || !ShellOfWindow(window, wavelength, shell))
        return 0;
    // The count is known beforehand, up to the shell's surface: a window far beyond the limit is
    // refused before any work.
    const double expected = ExpectedReflectionCount(window, cell, wavelength);
    if (expected > 1.1 * double(MaxGeneratedReflections))
        return ReflectionLimitExceeded;
    formula.kind = ClassifyCell(cell);
    formula.a = cell[0], formula.b = cell[1], formula.c = cell[2];
    const double box =
        double(IndexBound(cell[0], shell.dmin)) * IndexBound(cell[1], shell.dmin) * IndexBound(cell[2], shell.dmin);
    const bool orthogonal = formula.kind == CellClass::Cubic || formula.kind == CellClass::Tetragonal ||
                            formula.kind == CellClass::Orthorhombic;
    const double total = orthogonal ? box * 8 - 8 : 8.0 * box - 1;
    const int hmax = IndexBound(cell[0], shell.dmin) * (orthogonal ? 1 : 2), hFirst = orthogonal ? 0 : -hmax;
    // Each h is walked into a part of its own, on several threads for a large window; the parts
    // follow each other in the order of h. Only the calling thread reports progress.
    std::vector<LargeVector<ReflectionIndex>> parts(size_t(hmax - hFirst + 1));
    SharedWalk shared;
    std::atomic<size_t> next{0}, count{0};
    const std::thread::id caller = std::this_thread::get_id();
    RunOnThreads(ThreadsFor(expected, ReflectionsPerThread, MostParallelThreads), [&] {
        Enumeration walk(wavelength, shell, progress && std::this_thread::get_id() == caller, total, families, shared);
        for (size_t part = next++; part < parts.size() && shared.stop == 0; part = next++) {
            walk.Into(parts[part]);
            if (orthogonal)
                EnumerateOrthogonal(cell, formula, shell, hFirst + int(part), walk);
            else
                EnumerateOblique(cell, formula, shell, hFirst + int(part), walk);
        }
        count += walk.Stored();
    });
    size_t kept = 0;
    for (const LargeVector<ReflectionIndex>& part : parts)
        kept += part.size();
    if (shared.stop == ReflectionLimitExceeded || count > MaxGeneratedReflections) {
        out.clear();
        out.shrink_to_fit();
        return ReflectionLimitExceeded;
    }
    out.reserve(kept);
    for (const LargeVector<ReflectionIndex>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return shared.stop == -8 ? -8 : int(count);
}

// The first of each set of equivalents keeps them as its multiplicity n, the others get -n;
// entries start unset (below -MaxReflectionMultiplicity). Each first looks for its equivalents
// within MergedSpacing of its own d, not of a group's first entry, and by a fraction of a large d:
// equivalents whose d differ slightly (a cell whose angles of 90 degrees are not exact) would
// otherwise be split by a group's edge, or at large d by their difference, and listed as two
// families.
std::vector<int> MergeSortedEquivalents(const LargeVector<ReflectionIndex>& list, const CSymmetry& symmetry)
{
    std::vector<int> multiplicity(list.size(), -999);
    ReflectionEquivalents equivalents;
    for (size_t i = 0; i < list.size(); ++i) {
        if (multiplicity[i] >= -MaxReflectionMultiplicity)
            continue;
        const ReflectionIndex& r = list[i];
        const int n = std::min(equivalents.Take(symmetry, r.h, r.k, r.l), MaxReflectionMultiplicity);
        multiplicity[i] = n;
        if (n <= 1)
            continue;
        const double reach = r.d - MergedSpacing * std::max(r.d, 1.0);
        for (size_t j = i + 1; j < list.size() && list[j].d >= reach; ++j)
            if (multiplicity[j] < -MaxReflectionMultiplicity &&
                equivalents.Contains(list[j].h, list[j].k, list[j].l, 1))
                multiplicity[j] = -n;
    }
    return multiplicity;
}

// The family's member that comes first in the order of CompareByDAndIndex; false when its
// members differ in d by more than rounding.
bool Representative(const ReflectionIndex& first, const LaueRotations& families, const SpacingFormula& formula,
                    const Shell& shell, float wavelength, UniqueReflection& best)
{
    std::array<int, 3> members[LaueRotations::Most];
    const int count = families.Equivalents(first.h, first.k, first.l, members);
    const double q = formula.InverseDSquared(first.h, first.k, first.l);
    const UniqueReflection own{first.h, first.k,       first.l, SHORT(std::min(count, MaxReflectionMultiplicity)),
                               first.d, first.twoTheta};
    best = own;
    for (int i = 1; i < count; ++i) {
        const std::array<int, 3>& m = members[i];
        UniqueReflection member = own;
        member.h = SHORT(m[0]), member.k = SHORT(m[1]), member.l = SHORT(m[2]);
        // Members of equal 1/d^2 have equal d and differ in their indices alone.
        const double qm = formula.InverseDSquared(m[0], m[1], m[2]);
        if (qm != q) {
            member.d = std::sqrt(1 / qm);
            if (std::fabs(member.d - first.d) > RoundingSpacing * first.d)
                return false;
            const double theta = std::asin(wavelength / (2 * member.d));
            if (!(qm <= shell.qmax && theta >= shell.thetaMin && theta <= shell.thetaMax))
                continue;
            member.twoTheta = 2 * theta * DegreesPerRadian;
        }
        if (CompareByDAndIndex(member, best) < 0)
            best = member;
    }
    return true;
}

// In the order of CompareByDAndIndex, which no two families share: a long list is sorted in
// pieces on several threads, the pieces then merged in pairs.
void SortFamilies(LargeVector<UniqueReflection>& list)
{
    auto before = [](const UniqueReflection& a, const UniqueReflection& b) { return CompareByDAndIndex(a, b) < 0; };
    const size_t pieces = ThreadsFor(double(list.size()), FamiliesPerThread, MostParallelThreads);
    std::vector<LargeVector<UniqueReflection>::iterator> bounds;
    for (size_t p = 0; p <= pieces; ++p)
        bounds.push_back(list.begin() + std::ptrdiff_t(list.size() * p / pieces));
    ForEachBlock(pieces, pieces, [&](size_t p) { std::sort(bounds[p], bounds[p + 1], before); });
    for (size_t width = 1; width < pieces; width *= 2)
        ForEachBlock((pieces + 2 * width - 1) / (2 * width), pieces, [&](size_t pair) {
            const size_t first = 2 * width * pair, middle = std::min(first + width, pieces),
                         last = std::min(first + 2 * width, pieces);
            std::inplace_merge(bounds[first], bounds[middle], bounds[last], before);
        });
}

// The families' representatives in the order of CompareByDAndIndex: the sorted list's first
// member of each family, as merging the whole sorted list finds it. False when a family's members
// differ in d by more than rounding (a cell whose shape the symmetry does not have): merging
// decides then which of them join. A long list is shared among threads.
bool Representatives(const LargeVector<ReflectionIndex>& firsts, const LaueRotations& families,
                     const SpacingFormula& formula, const Shell& shell, float wavelength,
                     LargeVector<UniqueReflection>& out)
{
    out.resize(firsts.size());
    std::atomic<bool> whole{true};
    const size_t blocks = (firsts.size() + FamiliesPerBlock - 1) / FamiliesPerBlock;
    ForEachBlock(blocks, ThreadsFor(double(firsts.size()), FamiliesPerThread, MostParallelThreads), [&](size_t block) {
        for (size_t i = block * FamiliesPerBlock; i < std::min(firsts.size(), (block + 1) * FamiliesPerBlock) && whole;
             ++i)
            if (!Representative(firsts[i], families, formula, shell, wavelength, out[i]))
                whole = false;
    });
    if (!whole)
        return false;
    SortFamilies(out);
    return true;
}

}  // namespace

int GenerateReflectionIndices(const float* window, const float* cell, float wavelength,
                              LargeVector<ReflectionIndex>& out, BOOL progress)
{
    SpacingFormula formula{};
    Shell shell{};
    return Enumerate(window, cell, wavelength, out, progress, nullptr, formula, shell);
}

int GenerateUniqueReflections(const float* window, const float* cell, float wavelength, const CSymmetry& symmetry,
                              LargeVector<UniqueReflection>& out, BOOL progress)
{
    out.clear();
    const LaueRotations families(symmetry);
    LargeVector<ReflectionIndex> list;
    SpacingFormula formula{};
    Shell shell{};
    if (families.IsGroup()) {
        const int generated = Enumerate(window, cell, wavelength, list, progress, &families, formula, shell);
        if (generated < 0 || Representatives(list, families, formula, shell, wavelength, out))
            return generated;
        out.clear();
    }
    // Whole list, sorted and merged.
    const int generated = Enumerate(window, cell, wavelength, list, progress, nullptr, formula, shell);
    if (generated < 0)
        return generated;
    SortReflectionIndices(list);
    const std::vector<int> multiplicity = MergeSortedEquivalents(list, symmetry);
    for (size_t i = 0; i < list.size(); ++i)
        if (multiplicity[i] > 0)
            out.push_back({list[i].h, list[i].k, list[i].l, SHORT(multiplicity[i]), list[i].d, list[i].twoTheta});
    return generated;
}

int CompareReflectionsByD(const CRefl& a, const CRefl& b)
{
    return a.d > b.d ? -1 : a.d < b.d ? 1 : 0;
}

int CompareReflectionsByDAndIndex(const CRefl& a, const CRefl& b)
{
    return CompareByDAndIndex(a, b);
}

void SortReflectionIndices(LargeVector<ReflectionIndex>& list)
{
    // Sorted in place: a stable sort's buffer of the list's size, millions of entries, cost more
    // than the sort. Only equal indices compare equal, and those are equal entries.
    std::sort(list.begin(), list.end(),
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
    ReciprocalMetric metric;
    Shell shell;
    if (!MetricOfCell(cell, metric) || !ShellOfWindow(window, wavelength, shell))
        return int(peaks.GetSize());
    BOOL progress = FALSE;
    if (double(IndexBound(cell[0], shell.dmin)) * IndexBound(cell[1], shell.dmin) * IndexBound(cell[2], shell.dmin) >=
        1000) {
        progress = TRUE;
        CurrentProgress().BeginProgress(IDS_PEAK_POSITIONS_PROGRESS);
    }
    OrvixRecord record;
    int answer = 0;
    if (spaceGroupCode >= 100 && record.Fill(spaceGroupCode))
        answer = spaceGroupCode;

    // Bare indices: a fine pattern's millions of reflections fit where reflection objects do not.
    LargeVector<ReflectionIndex> list;
    const int generated = GenerateReflectionIndices(window, cell, wavelength, list, progress);
    if (generated == -8 || generated == ReflectionLimitExceeded)
        return generated;
    std::stable_sort(list.begin(), list.end(),
                     [](const ReflectionIndex& a, const ReflectionIndex& b) { return a.d > b.d; });

    // The strength of each reflection at the probe point's images; -999 for an absent one.
    std::vector<double> strengths(list.size(), 1000);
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
        for (size_t i = 0; i < list.size(); ++i) {
            const ReflectionIndex& r = list[i];
            double sumA = 0, sumB = 0;
            for (const auto& p : images) {
                const double phase = TwoPi * (r.h * p[0] + r.k * p[1] + r.l * p[2]);
                sumA += 10 * std::cos(phase);
                sumB += 10 * std::sin(phase);
            }
            const double strength = sumA * sumA + sumB * sumB;
            strengths[i] = strength > 1e-4 ? strength : -999.0;
        }
    }

    CArray<CPeak> merged;
    merged.SetSize(0, PeaksGrowBy);
    float last = 0;
    double first = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (strengths[i] == -999.0)
            continue;
        const float position = float(list[i].twoTheta);
        if (merged.GetSize() > 0 && std::fabs(position - last) < SamePeak) {
            // A chain of reflections at distinct positions (not equivalent ones, which differ by
            // rounding) is a block from its first to its last one: the engine, which tells them
            // apart, takes an observed peak there as their sum.
            CPeak& peak = merged[merged.GetUpperBound()];
            peak.intensityCalc += float(strengths[i]);
            if (list[i].twoTheta - first > DistinctPosition)
                peak.twoThetaObs = -position;
        } else {
            first = list[i].twoTheta;
            CPeak peak;
            peak.twoThetaCalc = position;
            peak.intensityCalc = float(strengths[i]);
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
