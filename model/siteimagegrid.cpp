/*
 * Sorts sites into a grid of buckets over one unit cell, so that a search by fractional box reads
 * a few buckets instead of the whole list. The constructor reduces the coordinates and lays the
 * site indices out by a counting sort, with m_starts marking where each bucket begins in m_sites.
 * GetCandidates turns a box into a wrapped run of buckets per axis and joins their contents,
 * without testing the positions themselves.
 */
#include "siteimagegrid.h"

#include "atomsites.h"

#include <algorithm>
#include <cmath>

namespace {

// Widens a box beyond the rounding of coordinates reduced into the cell, so that no site with an
// image on the box's face is missed.
constexpr double Margin = 1e-4;
constexpr long MaxBucketsPerAxis = 256;

// The coordinate reduced into [0, 1); false when it is not finite.
bool Reduce(float v, double& reduced)
{
    if (!std::isfinite(v))
        return false;
    reduced = double(v) - std::floor(double(v));
    // A tiny negative value such as -1e-20 rounds to exactly 1.0 above, and belongs to the face at
    // 0.
    if (reduced >= 1.0)
        reduced = 0.0;
    return true;
}

}  // namespace

CSiteImageGrid::CSiteImageGrid(const CAtomSite* sites, int count, const float* lengths)
{
    // About one bucket per site, shaped like the cell.
    double volume = 1.0;
    bool shaped = true;
    for (int axis = 0; axis < 3; ++axis) {
        shaped = shaped && std::isfinite(lengths[axis]) && lengths[axis] > 0;
        volume *= shaped ? double(lengths[axis]) : 1.0;
    }
    const double sitesPerBucket = double(std::max(count, 1));
    for (int axis = 0; axis < 3; ++axis) {
        // For 2000 sites in a cell of 10 x 10 x 20 the cube root is 1, giving 10 x 10 x 20
        // buckets. Unusable lengths give equal counts on the three axes.
        const double n =
            shaped ? double(lengths[axis]) * std::cbrt(sitesPerBucket / volume) : std::cbrt(sitesPerBucket);
        m_buckets[axis] = int(std::clamp(std::lround(n), 1L, MaxBucketsPerAxis));
    }

    std::vector<int> bucketOf(size_t(std::max(count, 0)), -1);
    m_starts.assign(size_t(m_buckets[0]) * size_t(m_buckets[1]) * size_t(m_buckets[2]) + 1, 0);
    for (int i = 0; i < count; ++i) {
        double reduced[3];
        int index[3];
        bool finite = true;
        for (int axis = 0; axis < 3 && finite; ++axis) {
            finite = Reduce(sites[i].xyz[axis], reduced[axis]);
            index[axis] = std::min(m_buckets[axis] - 1, int(reduced[axis] * m_buckets[axis]));
        }
        if (!finite)
            continue;
        bucketOf[size_t(i)] = Bucket(index);
        // Counted one place ahead, so that the running sum below turns the counts into starts.
        ++m_starts[size_t(bucketOf[size_t(i)]) + 1];
    }
    for (size_t b = 1; b < m_starts.size(); ++b)
        m_starts[b] += m_starts[b - 1];
    m_sites.resize(size_t(m_starts.back()));
    std::vector<int> next(m_starts.begin(), m_starts.end() - 1);
    for (int i = 0; i < count; ++i)
        if (bucketOf[size_t(i)] >= 0)
            m_sites[size_t(next[size_t(bucketOf[size_t(i)])]++)] = i;
}

void CSiteImageGrid::GetCandidates(const float* box, std::vector<int>& out, bool ascending) const
{
    out.clear();
    int first[3], span[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double lo = double(box[axis]) - Margin;
        const double hi = double(box[3 + axis]) + Margin;
        const int n = m_buckets[axis];
        if (!(lo <= hi))
            return;  // an empty box, or one that is no number, holds no image
        // A box one cell wide or wider meets every bucket of the axis; the negated test also takes
        // infinite widths here.
        if (!(hi - lo < 1.0)) {
            first[axis] = 0;
            span[axis] = n;
            continue;
        }
        const double low = std::floor(lo * n);
        // With n = 4, a box from 0.2 to 1.1 touches buckets 0 to 4, where 4 is 0 again; the cap
        // keeps its sites from being given twice.
        span[axis] = std::min(int(std::floor(hi * n) - low) + 1, n);
        // fmod keeps the sign: with n = 10, a low edge of -0.05 gives -1, which becomes bucket 9.
        const double wrapped = std::fmod(low, double(n));
        first[axis] = span[axis] == n ? 0 : int(wrapped < 0 ? wrapped + n : wrapped);
    }
    int index[3];
    for (int k = 0; k < span[2]; ++k) {
        index[2] = (first[2] + k) % m_buckets[2];
        for (int j = 0; j < span[1]; ++j) {
            index[1] = (first[1] + j) % m_buckets[1];
            for (int i = 0; i < span[0]; ++i) {
                index[0] = (first[0] + i) % m_buckets[0];
                const int b = Bucket(index);
                out.insert(out.end(), m_sites.begin() + m_starts[size_t(b)], m_sites.begin() + m_starts[size_t(b) + 1]);
            }
        }
    }
    if (ascending)
        std::sort(out.begin(), out.end());
}
