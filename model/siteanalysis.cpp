#include "siteanalysis.h"

#include "model/base/cell.h"
#include "model/base/matrix.h"
#include "parms.h"
#include "model/base/symmetry.h"

#include "orvix/orvix.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

float ChargeOrZero(const CParm& site)
{
    return site.charge < -900.0f ? 0.0f : site.charge;
}

constexpr float CompareShift = 10.0f;

// The sites with coordinates filed by their positions in a grid over the cell, so that those an
// image of a site may equal with wrap are found among eight cells of it instead of among all
// sites. A cell is at least twice the tolerance wide along each axis: a point within the tolerance
// of another lies in its cell or in the one neighbour on the side of the cell's half it is in.
// Without a unit cell the grid's cells are as wide in Angstrom and repeat along each axis after
// the largest count of them: points that far apart share a cell, and the comparison that follows
// tells them apart.
class SiteGrid {
public:
    SiteGrid(const CArray<CParm>& sites, const CSiteComparison& comparison) : periodic(comparison.Periodic())
    {
        for (int axis = 0; axis < 3; ++axis) {
            const float t = comparison.Tolerances()[axis];
            if (periodic) {
                const double cells = t > 0 ? std::floor(1.0 / (2.2 * double(t))) : double(MaxCells);
                counts[axis] = t < 0.5f ? int(std::clamp(cells, 1.0, double(MaxCells))) : 1;
                reach[axis] = (double(t) + EdgeSlack) * counts[axis];
            } else {
                counts[axis] = MaxCells;
                width[axis] = 2.2 * double(t);
                reach[axis] = double(t) / width[axis] + EdgeSlack;
            }
        }
        for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
            if (!sites[i].HasCoordinates())
                continue;
            Place place;
            if (Locate(sites[i].xyz, place))
                cells.emplace_back(Key(place.cell), int(i));
            else
                anywhere.push_back(int(i));  // a NaN coordinate equals every position
        }
        std::sort(cells.begin(), cells.end());
        size_t size = 16;
        while (size < 2 * cells.size())
            size *= 2;
        runs.assign(size, Run{0, -1});
        for (size_t i = 0; i < cells.size(); ++i)
            if (i == 0 || cells[i].first != cells[i - 1].first) {
                size_t slot = Slot(cells[i].first);
                while (runs[slot].start >= 0)
                    slot = (slot + 1) & (runs.size() - 1);
                runs[slot] = Run{cells[i].first, int(i)};
            }
    }

    // Adds the sites after first that may equal the point with wrap; false when the point is no
    // finite position, which may equal any site. A neighbouring cell is looked into only when the
    // point lies within the tolerance of its edge: no site beyond it can equal the point.
    bool Candidates(const float* point, int first, std::vector<int>& out) const
    {
        Place place;
        if (!Locate(point, place))
            return false;
        for (int corner = 0; corner < 8; ++corner) {
            int cell[3];
            bool repeated = false;
            for (int axis = 0; axis < 3; ++axis) {
                cell[axis] = place.cell[axis];
                if (corner & (1 << axis)) {
                    cell[axis] = (cell[axis] + place.side[axis] + counts[axis]) % counts[axis];
                    repeated = repeated || cell[axis] == place.cell[axis] || !place.nearEdge[axis];
                }
            }
            if (repeated)
                continue;  // one cell along that axis, or the point far from that edge
            const std::uint64_t key = Key(cell);
            for (size_t entry = FirstOfCell(key); entry < cells.size() && cells[entry].first == key; ++entry)
                if (cells[entry].second > first)
                    out.push_back(cells[entry].second);
        }
        for (const int index : anywhere)
            if (index > first)
                out.push_back(index);
        return true;
    }

private:
    static constexpr int MaxCells = 1 << 20;
    // More than the rounding of a coordinate's fraction in single precision, and of a length
    // divided into cells in double precision.
    static constexpr double EdgeSlack = 1e-6;

    struct Place {
        int cell[3];
        int side[3];  // -1 or +1: the neighbour on the side of the cell's half the point is in
        bool nearEdge[3];  // within the tolerance of the edge on that side
    };

    bool Locate(const float* point, Place& place) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            double scaled;  // in cells, from 0 to the count
            if (periodic) {
                const float f = ShiftedFraction(point[axis], CompareShift);
                if (!std::isfinite(f))
                    return false;
                scaled = double(f) * counts[axis];
            } else {
                if (!std::isfinite(point[axis]))
                    return false;
                scaled = std::fmod(double(point[axis]) / width[axis], double(counts[axis]));
                if (scaled < 0)
                    scaled += counts[axis];
            }
            place.cell[axis] = std::min(int(scaled), counts[axis] - 1);
            place.side[axis] = scaled - place.cell[axis] < 0.5 ? -1 : 1;
            const double toEdge = place.side[axis] < 0 ? scaled - place.cell[axis] : place.cell[axis] + 1 - scaled;
            place.nearEdge[axis] = !(toEdge > reach[axis]);
        }
        return true;
    }

    static std::uint64_t Key(const int* cell)
    {
        return std::uint64_t(cell[0]) | std::uint64_t(cell[1]) << 21 | std::uint64_t(cell[2]) << 42;
    }

    size_t Slot(std::uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15u) >> 32) & (runs.size() - 1); }

    // The position in cells of the cell's first site; past the end for an empty cell.
    size_t FirstOfCell(std::uint64_t key) const
    {
        for (size_t slot = Slot(key); runs[slot].start >= 0; slot = (slot + 1) & (runs.size() - 1))
            if (runs[slot].key == key)
                return size_t(runs[slot].start);
        return cells.size();
    }

    bool periodic;
    int counts[3];
    double width[3] = {};  // of a cell in Angstrom, without a unit cell
    double reach[3];  // the tolerance with the slack, in cells
    // The cell of each site, sorted by cell and then site, in one block where a hash of lists
    // would take a block per occupied cell; and, open-addressed by cell with at most half of its
    // slots taken, the start of each cell's run (-1 for a free slot) beside the cell, so that a
    // probe reads one place in memory.
    struct Run {
        std::uint64_t key;
        int start;
    };
    std::vector<std::pair<std::uint64_t, int>> cells;
    std::vector<Run> runs;
    std::vector<int> anywhere;
};

}  // namespace

void LengthTolerances(const CCell& cell, float* tolerance)
{
    const bool complete = cell.IsComplete();
    const float lengths[3] = {cell.a, cell.b, cell.c};
    for (int axis = 0; axis < 3; ++axis)
        tolerance[axis] = complete ? 0.01f / lengths[axis] : 0.01f;
}

CSiteComparison::CSiteComparison(const CCell& cell) : m_periodic(cell.IsComplete())
{
    LengthTolerances(cell, m_tolerance);
}

bool CSiteComparison::SameWithWrap(const float* p, const float* q) const
{
    if (m_periodic)
        return SamePositionWithWrap(p, q, m_tolerance, CompareShift);
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(double(p[axis]) - double(q[axis])) > m_tolerance[axis])
            return false;
    return true;
}

bool CSiteComparison::SameWithoutWrap(const float* p, const float* q) const
{
    if (m_periodic)
        return SamePositionWithoutWrap(p, q, m_tolerance, CompareShift);
    for (int axis = 0; axis < 3; ++axis)
        if (!(std::fabs(double(p[axis]) - double(q[axis])) < m_tolerance[axis]))
            return false;
    return true;
}

int CParms::MarkSymmetryDuplicates(const CSymmetry& symmetry, const CCell& cell)
{
    const INT_PTR n = sites.GetSize();
    if (n == 0)
        return 0;
    for (INT_PTR i = 0; i < n; ++i) {
        sites[i].siteFlags &= WORD(~SiteDuplicate);
        sites[i].duplicateOf = -1;
    }
    const CSiteComparison comparison(cell);
    const SiteGrid grid(sites, comparison);
    int pairs = 0;
    std::vector<std::array<float, 3>> images;
    std::vector<int> candidates;
    for (INT_PTR i = 0; i < n; ++i) {
        CParm& si = sites[i];
        if (!si.HasCoordinates())
            continue;
        const float qi = ChargeOrZero(si);
        images.clear();
        for (int k = 0; k < symmetry.operatorCount; ++k) {
            float p[3];
            symmetry.ApplyOperator(k, si.xyz, p);
            for (int c = 0; c < symmetry.centringCount; ++c) {
                std::array<float, 3> q;
                if (symmetry.AddCentringTranslation(c, p, q.data()))
                    images.push_back(q);
            }
        }
        // The sites after i that an image may meet, in their order, so that the flags set on
        // the way are those a walk over all of them sets.
        candidates.clear();
        bool everyOne = false;
        for (const auto& q : images)
            everyOne = everyOne || !grid.Candidates(q.data(), int(i), candidates);
        if (everyOne) {
            candidates.resize(size_t(n - i - 1));
            std::iota(candidates.begin(), candidates.end(), int(i) + 1);
        } else {
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (const int j : candidates) {
            CParm& sj = sites[j];
            if (!sj.HasCoordinates() || (sj.siteFlags & SiteDuplicate) || sj.element != si.element ||
                std::fabs(qi - ChargeOrZero(sj)) > 0.001f)
                continue;
            bool found = false;
            for (size_t m = 0; m < images.size() && !found; ++m)
                found = comparison.SameWithWrap(images[m].data(), sj.xyz);
            if (found) {
                si.siteFlags |= SiteDuplicate;
                sj.siteFlags |= SiteDuplicate;
                sj.duplicateOf = int(i);
                ++pairs;
            }
        }
    }
    return pairs;
}

void CParms::FindMixedSites(const CCell& cell)
{
    const INT_PTR n = sites.GetSize();
    if (n == 0)
        return;
    mixedSites.RemoveAll();
    for (INT_PTR i = 0; i < n; ++i) {
        CParm& s = sites[i];
        s.mixedSiteIndex = s.mixedSiteHead = -1;
        s.siteFlags &= WORD(~(SiteMixedHead | SiteMixedMember));
    }
    // The grouping works on its own order so that the list itself keeps its order.
    std::vector<std::pair<int, CParm*>> order;
    for (INT_PTR i = 0; i < n; ++i)
        order.emplace_back(int(i), &sites[i]);
    const CSiteComparison comparison(cell);
    auto together = [&](const CParm& a, const CParm& b) {
        return a.HasCoordinates() && b.HasCoordinates() && comparison.SameWithoutWrap(a.xyz, b.xyz);
    };

    // Each walk below looks at the later places of the order in turn and moves only entries
    // together with the one it stands at; the grid finds those among a few cells, and where each
    // entry stands tells their places, so that the walks make the moves a look at every later
    // place makes.
    const SiteGrid grid(sites, comparison);
    std::vector<size_t> where(order.size());
    std::iota(where.begin(), where.end(), size_t(0));
    std::vector<int> near;
    std::vector<size_t> places;
    auto laterPlacesNear = [&](const CParm& site, size_t after) {
        near.clear();
        places.clear();
        if (!site.HasCoordinates() || !grid.Candidates(site.xyz, -1, near))
            return;  // together with no entry
        for (const int index : near)
            if (where[size_t(index)] > after)
                places.push_back(where[size_t(index)]);
        std::sort(places.begin(), places.end());
    };
    auto swapPlaces = [&](size_t a, size_t b) {
        std::swap(order[a], order[b]);
        where[size_t(order[a].first)] = a;
        where[size_t(order[b].first)] = b;
    };

    // Matches of each entry are pulled next to it.
    bool matched = false;
    for (size_t pos = 1; pos < order.size(); ++pos) {
        const auto [oIndex, o] = order[pos - 1];
        laterPlacesNear(*o, pos - 1);
        for (const size_t k : places) {
            const CParm* r = order[k].second;
            if (o->element == 0 || r->element == 0)
                continue;
            if ((o->siteFlags & SiteDuplicate) && (r->siteFlags & SiteDuplicate) && r->duplicateOf >= 0 &&
                ((r->duplicateOf == oIndex && o->duplicateOf < 0) || r->duplicateOf == o->duplicateOf))
                continue;
            if (!together(*o, *r))
                continue;
            matched = true;
            if (k != pos)
                swapPlaces(k, pos);
        }
    }
    if (!matched)
        return;

    // Within a position, a real element before the dummy and the higher occupancy first. An entry
    // moved to the front is compared with the places after the one it came from.
    for (size_t pos = 0; pos < order.size(); ++pos) {
        for (size_t after = pos, moved = 1; moved;) {
            moved = 0;
            laterPlacesNear(*order[pos].second, after);
            for (const size_t m : places) {
                const CParm* o = order[pos].second;
                const CParm* r = order[m].second;
                if (!together(*o, *r))
                    continue;
                if ((o->element == 0 && r->element != 0) ||
                    (o->element != 0 && r->element != 0 && r->occupancy > o->occupancy)) {
                    swapPlaces(pos, m);
                    after = m;
                    moved = 1;
                    break;
                }
            }
        }
    }

    auto addComponent = [](CMixedSite& mixed, const CParm& site) {
        if (mixed.count >= CMixedSite::MaxComponents)
            return;
        mixed.elements[mixed.count] = site.element;
        mixed.charges[mixed.count] = site.charge;
        mixed.occupancies[mixed.count] = site.occupancy;
        ++mixed.count;
    };
    int group = 0;
    for (size_t idx = 0; idx + 1 < order.size(); ++idx) {
        CParm& w = *order[idx].second;
        CParm& v = *order[idx + 1].second;
        if ((w.siteFlags & SiteMixedMember) || !together(w, v))
            continue;
        CMixedSite mixed;
        w.siteFlags = SiteMixedHead;
        w.mixedSiteIndex = group;
        addComponent(mixed, w);
        size_t next = idx + 1;
        for (; next < order.size() && together(w, *order[next].second); ++next) {
            CParm& member = *order[next].second;
            member.siteFlags = SiteMixedMember;
            member.mixedSiteIndex = group;
            addComponent(mixed, member);
        }
        mixedSites.Add(mixed);
        ++group;
        idx = next - 1;  // the walk goes on from the first entry outside the group
    }

    std::vector<int> heads(size_t(group), -1);
    for (INT_PTR h = n - 1; h >= 0; --h)
        if (sites[h].siteFlags & SiteMixedHead)
            heads[size_t(sites[h].mixedSiteIndex)] = int(h);
    for (INT_PTR i = 0; i < n; ++i)
        if (sites[i].siteFlags & SiteMixedMember)
            sites[i].mixedSiteHead = heads[size_t(sites[i].mixedSiteIndex)];
}

int CParms::AssignWyckoffPositions(const CSymmetry& symmetry, const CCell* cell)
{
    OrvixRecord record;
    if (!record.Fill(symmetry.code))
        return -1;
    std::vector<PositionTriplet> positions;
    for (int w = 0; w < std::min(record.WyckoffCount(), int(OrvixRecord::kMaxWyckoff)); ++w)
        positions.push_back(record.WyckoffMatrix(w));
    const SiteMetric metric(cell);
    const WyckoffFinder finder(symmetry, metric, positions);
    int assigned = 0;
    if (record.WyckoffCount() > 0) {
        const char general = char(std::tolower(BYTE(record.WyckoffLetter(0))));
        for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
            CParm& site = sites[i];
            if (!site.HasCoordinates())
                continue;
            float onPosition[3];
            const int w = finder.Find(site.xyz, site.esd, onPosition);
            if (w < 0)
                continue;
            site.wyckoffLetter = char(std::tolower(BYTE(record.WyckoffLetter(w))));
            site.multiplicity = BYTE(record.WyckoffMultiplicity(w));
            site.specialPosition = site.wyckoffLetter != general ? 1 : 0;
            ++assigned;
        }
    }
    const int number = record.Number() >= 1 && record.Number() <= 230 ? record.Number() : record.EquivalentNumber();
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        CParm& site = sites[i];
        const char letter = char(std::tolower(BYTE(site.wyckoffLetter)));
        if (!site.HasCoordinates() || site.siteSymmetry[0] != 0 || !((letter >= 'a' && letter <= 'z') || letter == '@'))
            continue;
        OrvixSiteSymmetry(site.siteSymmetry, number, letter);
        site.siteSymmetry[sizeof site.siteSymmetry - 1] = 0;
    }
    return assigned;
}

int CParms::ComputeCoordinateSpread()
{
    std::fill(std::begin(spread), std::end(spread), 0.0f);
    // The squared differences of every pair, summed per axis without visiting the pairs:
    // sum over i < j of (xi - xj)^2 = n * sum of di^2 - (sum of di)^2 for di = xi - x0, where the
    // shift by the first position keeps equal coordinates at exactly nothing.
    double first[3] = {}, sums[3] = {}, squares[3] = {};
    int n = 0;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        if (!sites[i].HasCoordinates())
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            if (n == 0)
                first[axis] = double(sites[i].xyz[axis]);
            const double d = double(sites[i].xyz[axis]) - first[axis];
            sums[axis] += d;
            squares[axis] += d * d;
        }
        ++n;
    }
    if (n > 1)
        for (int axis = 0; axis < 3; ++axis) {
            const double pairs = std::max(0.0, double(n) * squares[axis] - sums[axis] * sums[axis]);
            spread[axis] = float(0.25 * std::sqrt(pairs / (double(n) * (n - 1))));
        }
    return n;
}

int CParms::IsSameAtomType(const CParm& a, const CParm& b) const
{
    if (a.mixedSiteIndex == -1 && b.mixedSiteIndex == -1)
        return a.element == b.element && a.charge == b.charge ? 1 : 0;
    if (a.mixedSiteIndex < 0 || b.mixedSiteIndex < 0 || a.mixedSiteIndex >= mixedSites.GetSize() ||
        b.mixedSiteIndex >= mixedSites.GetSize())
        return 0;
    const CMixedSite& ma = mixedSites[a.mixedSiteIndex];
    const CMixedSite& mb = mixedSites[b.mixedSiteIndex];
    if (ma.count != mb.count)
        return 0;
    const int count = std::min<int>(ma.count, CMixedSite::MaxComponents);
    for (int i = 0; i < count; ++i) {
        bool present = false;
        for (int j = 0; j < count && !present; ++j)
            present = ma.elements[i] == mb.elements[j] && ma.charges[i] == mb.charges[j];
        if (!present)
            return 0;
    }
    return 1;
}
