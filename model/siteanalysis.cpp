#include "siteanalysis.h"

#include "model/base/cell.h"
#include "model/base/matrix.h"
#include "parms.h"
#include "model/base/symmetry.h"

#include "orvix/orvix.h"
#include "orvix/orvix_record.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace {

float ChargeOrZero(const CParm& site)
{
    return site.charge < -900.0f ? 0.0f : site.charge;
}

}  // namespace

void LengthTolerances(const CCell& cell, float* tolerance)
{
    const bool complete = cell.IsComplete();
    const float lengths[3] = {cell.a, cell.b, cell.c};
    for (int axis = 0; axis < 3; ++axis)
        tolerance[axis] = complete ? 0.01f / lengths[axis] : 0.01f;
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
    float tolerance[3];
    LengthTolerances(cell, tolerance);
    int pairs = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        CParm& si = sites[i];
        if (!si.HasCoordinates())
            continue;
        const float qi = ChargeOrZero(si);
        for (INT_PTR j = i + 1; j < n; ++j) {
            CParm& sj = sites[j];
            if (!sj.HasCoordinates() || (sj.siteFlags & SiteDuplicate) || sj.element != si.element ||
                std::fabs(qi - ChargeOrZero(sj)) > 0.001f)
                continue;
            bool found = false;
            for (int k = 0; k < symmetry.operatorCount && !found; ++k) {
                float p[3];
                symmetry.ApplyOperator(k, si.xyz, p);
                for (int c = 0; c < symmetry.centringCount && !found; ++c) {
                    float q[3];
                    if (symmetry.AddCentringTranslation(c, p, q))
                        found = SamePositionWithWrap(q, sj.xyz, tolerance, 10.0f);
                }
            }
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
    float tolerance[3];
    LengthTolerances(cell, tolerance);
    auto together = [&](const CParm& a, const CParm& b) {
        return a.HasCoordinates() && b.HasCoordinates() && SamePositionWithoutWrap(a.xyz, b.xyz, tolerance, 10.0f);
    };

    // Matches of each entry are pulled next to it.
    bool matched = false;
    for (size_t pos = 1; pos < order.size(); ++pos) {
        const auto& [oIndex, o] = order[pos - 1];
        for (size_t k = pos; k < order.size(); ++k) {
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
                std::swap(order[k], order[pos]);
        }
    }
    if (!matched)
        return;

    // Within a position, a real element before the dummy and the higher occupancy first.
    for (size_t pos = 0; pos < order.size(); ++pos) {
        for (size_t m = pos + 1; m < order.size(); ++m) {
            const CParm* o = order[pos].second;
            const CParm* r = order[m].second;
            if (!together(*o, *r))
                continue;
            if ((o->element == 0 && r->element != 0) ||
                (o->element != 0 && r->element != 0 && r->occupancy > o->occupancy))
                std::swap(order[pos], order[m]);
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

    for (INT_PTR i = 0; i < n; ++i) {
        CParm& member = sites[i];
        if (!(member.siteFlags & SiteMixedMember))
            continue;
        for (INT_PTR h = 0; h < n; ++h)
            if ((sites[h].siteFlags & SiteMixedHead) && sites[h].mixedSiteIndex == member.mixedSiteIndex) {
                member.mixedSiteHead = int(h);
                break;
            }
    }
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
    int assigned = 0;
    if (!positions.empty()) {
        const char general = char(std::tolower(BYTE(record.WyckoffLetter(0))));
        for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
            CParm& site = sites[i];
            if (!site.HasCoordinates())
                continue;
            float onPosition[3];
            const int w = FindWyckoffPosition(symmetry, metric, positions, site.xyz, site.esd, onPosition);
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
    double sums[3] = {};
    int n = 0;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        if (!sites[i].HasCoordinates())
            continue;
        ++n;
        for (INT_PTR j = i + 1; j < sites.GetSize(); ++j) {
            if (!sites[j].HasCoordinates())
                continue;
            for (int axis = 0; axis < 3; ++axis) {
                const double d = double(sites[i].xyz[axis]) - double(sites[j].xyz[axis]);
                sums[axis] += d * d;
            }
        }
    }
    if (n > 1)
        for (int axis = 0; axis < 3; ++axis)
            spread[axis] = float(0.25 * std::sqrt(sums[axis] / (double(n) * (n - 1))));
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
