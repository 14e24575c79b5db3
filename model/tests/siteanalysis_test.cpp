/*
 * Checks how sites of a crystal structure are compared and classified: whether two positions
 * coincide, which sites repeat others through symmetry, which share a position as a mixed site,
 * their Wyckoff positions, coordinate spread and atom types. Small hand-made lists pin down single
 * rules with known numbers. For the grid searches, slow reference walks over pairs of sites work
 * on a copy of a pseudo-random list, and flags, indices and components must then agree site by
 * site. Duplicates are marked before mixed sites are sought, because the mixed-site search reads
 * the duplicate flags. The value -999 stands for a number that is not given.
 */
#include "model/base/cell.h"
#include "model/parms.h"
#include "model/siteanalysis.h"
#include "model/base/symmetry.h"
#include "model/base/wyckoffsite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// An occupancy or charge left out stays at -999, the mark for a missing value; the same number
// passed as x, y or z makes a site without coordinates, which the analyses skip.
CParm Site(int element, float x, float y, float z, float occupancy = -999, float charge = -999)
{
    CParm p;
    p.element = BYTE(element);
    p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
    p.occupancy = occupancy;
    p.charge = charge;
    return p;
}

// In the codes used here the space group's number is multiplied by 100, so 1900 is P 21 21 21 (No.
// 19) and 400 is P 1 21 1 (No. 4).
CSymmetry Group(int code)
{
    CSymmetry s;
    s.SetCode(code);
    return s;
}

TEST(PositionCompareTest, WrapAndTolerances)
{
    const float t[3] = {0.001f, 0.001f, 0.001f};
    const float a[3] = {0.0002f, 0.5f, 0.5f}, b[3] = {0.9998f, 0.5f, 0.5f};
    // 0.0002 and 0.9998 are 0.0004 apart through the cell edge, inside the tolerance of 0.001, but
    // 0.9996 apart within the cell. The comparison without wrap refuses this pair, though it still
    // accepts points a whole translation apart, as the next pair shows.
    EXPECT_TRUE(SamePositionWithWrap(a, b, t, 10));
    EXPECT_FALSE(SamePositionWithoutWrap(a, b, t, 10));
    const float c[3] = {1.0002f, 0.5f, -0.5f};  // a lattice translation away
    EXPECT_TRUE(SamePositionWithoutWrap(a, c, t, 10));

    CCell cell;
    float tolerance[3];
    // A cell without parameters gives the plain 0.01; once edges are set, the tolerance is 0.01
    // Angstrom as a fraction of each edge: 0.01 / 10 = 0.001 and 0.01 / 5 = 0.002.
    LengthTolerances(cell, tolerance);
    EXPECT_EQ(tolerance[0], 0.01f);
    cell.SetParameters(10, 5, 20, 90, 90, 90);
    LengthTolerances(cell, tolerance);
    EXPECT_FLOAT_EQ(tolerance[0], 0.001f);
    EXPECT_FLOAT_EQ(tolerance[1], 0.002f);
    // Both a missing esd and one as small as 0.0001 fall back to the lower limit of 0.0005, while
    // 0.002 lies above it and is used as it is.
    const float esd[3] = {-999, 0.0001f, 0.002f};
    EsdTolerances(esd, tolerance);
    EXPECT_EQ(tolerance[0], 0.0005f);
    EXPECT_EQ(tolerance[1], 0.0005f);
    EXPECT_EQ(tolerance[2], 0.002f);
}

TEST(PositionCompareTest, MetricDistanceAndFittedPosition)
{
    CCell cell;
    cell.SetParameters(5, 5, 8, 90, 90, 120);
    const SiteMetric metric(&cell);
    // 0.001 along a hexagonal edge of 5 Angstrom is 0.005 Angstrom, and so is (0.001, 0.001).
    const float p[3] = {0.333f, 0.667f, 0.25f}, q[3] = {0.334f, 0.668f, 1.25f}, r[3] = {0.333f, 0.669f, 0.25f};
    // q also lies one whole c translation from p, which does not count. r is 0.002 along b, or
    // 0.010 Angstrom, and that is already too far, so the limit lies between 0.005 and 0.010.
    EXPECT_TRUE(metric.IsClose(p, q));
    EXPECT_FALSE(metric.IsClose(p, r));
    // Without a usable metric no distance can be measured, so even a point compared with itself is
    // not close. Callers cannot take a false result to mean that the points differ.
    EXPECT_FALSE(SiteMetric(nullptr).IsClose(p, p));
    CCell flat;
    EXPECT_FALSE(SiteMetric(&flat).IsClose(p, p));  // incomplete
    // With three angles of 120 degrees the cosines are -0.5, and 1 - 3 * 0.25 + 2 * (-0.125) = 0:
    // the axes lie in one plane although all six parameters are given.
    flat.SetParameters(5, 5, 5, 120, 120, 120);  // spans no volume
    EXPECT_FALSE(SiteMetric(&flat).IsClose(p, p));

    // (x, 2x, 1/4) fitted to (0.167, 0.333, 0.25). The line runs perpendicular to a in the
    // hexagonal metric, so the nearest point lies along a from the site: (0.1665, 0.333, 0.25).
    const PositionTriplet doubled = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0.25f};
    // The twelve numbers of the triplet read as three rows of four, the factors of x, y and z and
    // then a constant: 1 0 0 0, 2 0 0 0 and 0 0 0 0.25 give (x, 2x, 1/4).
    const float site[3] = {0.167f, 0.333f, 0.25f};
    float fitted[3];
    // FittingTriplet returns a triplet that is applied to the site itself and yields the nearest
    // point of the position. Only x moves here, by 0.0005, which along 5 Angstrom is 0.0025
    // Angstrom and so still close.
    ApplyTriplet(metric.FittingTriplet(doubled), site, fitted);
    EXPECT_NEAR(fitted[0], 0.1665, 1e-6);
    EXPECT_NEAR(fitted[1], 0.333, 1e-6);
    EXPECT_EQ(fitted[2], 0.25f);
    EXPECT_TRUE(metric.IsClose(site, fitted));
    // On the fractional axes alone the fit is the plain least-squares one.
    ApplyTriplet(SiteMetric(nullptr).FittingTriplet(doubled), site, fitted);
    // The direction (1, 2) has the squared length 5 on plain axes, so x = (0.167 + 0.666) / 5 =
    // 0.1666, not the 0.1665 of the hexagonal metric.
    EXPECT_NEAR(fitted[0], (0.167 + 2 * 0.333) / 5, 1e-6);
}

TEST(SiteAnalysisTest, EqualSitesAreDuplicatesNotMixedSites)
{
    CParms list;
    list.sites.Add(Site(26, 0.1f, 0.2f, 0.3f, -999, 2));
    // Charges 2 and 2.0005 differ by less than the 0.001 allowed, so these two count as the same
    // kind of atom.
    list.sites.Add(Site(26, 0.1f, 0.2f, 0.3f, -999, 2.0005f));
    list.sites.Add(Site(8, 0.4f, 0.2f, 0.3f));
    CCell cell;
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(100), cell), 1);
    EXPECT_EQ(list.sites[0].siteFlags, SiteDuplicate);
    EXPECT_EQ(list.sites[1].siteFlags, SiteDuplicate);
    EXPECT_EQ(list.sites[0].duplicateOf, -1);
    EXPECT_EQ(list.sites[1].duplicateOf, 0);
    // Both sites stand at one position, but the flags just set tell the search that they are one
    // atom listed twice. Without the marking beforehand they would be grouped as a mixed site.
    list.FindMixedSites(cell);
    EXPECT_EQ(list.mixedSites.GetSize(), 0);
    EXPECT_EQ(list.sites[1].mixedSiteIndex, -1);
    EXPECT_EQ(list.sites[1].siteFlags, SiteDuplicate);

    // Another charge is another kind of atom.
    list.sites[1].charge = 3;
    // The second marking must also clear what the first one left: the flags and the reference of
    // site 1 go back to their initial values.
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(100), cell), 0);
    EXPECT_EQ(list.sites[0].siteFlags, 0);
    EXPECT_EQ(list.sites[1].duplicateOf, -1);
}

TEST(SiteAnalysisTest, DuplicatesThroughOperatorsCentringsAndTheCellEdge)
{
    CCell cell;
    cell.SetParameters(5, 6, 7, 90, 100, 90);
    CParms list;
    list.sites.Add(Site(8, 0.1f, 0.2f, 0.3f));
    // The operator (-x, y + 1/2, 1/2 - z) takes (0.1, 0.2, 0.3) to (-0.1, 0.7, 0.2).
    list.sites.Add(Site(8, -0.1f, 0.7f, 0.2f));  // the 2-fold screw image
    list.sites.Add(Site(8, 0.0002f, 0.5f, 0.5f));
    list.sites.Add(Site(8, 0.9998f, 0.5f, 0.5f));  // across the cell edge
    // A site without z cannot be compared, so it stays unmarked although its x and y equal those
    // of site 0.
    list.sites.Add(Site(8, 0.1f, 0.2f, -999));
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(1400), cell), 2);
    EXPECT_EQ(list.sites[1].duplicateOf, 0);
    EXPECT_EQ(list.sites[3].duplicateOf, 2);
    EXPECT_EQ(list.sites[4].siteFlags, 0);

    CParms centred;
    centred.sites.Add(Site(11, 0.1f, 0.1f, 0.1f));
    centred.sites.Add(Site(11, 0.6f, 0.6f, 0.1f));  // + (1/2, 1/2, 0)
    EXPECT_EQ(centred.MarkSymmetryDuplicates(Group(22500), cell), 1);
}

// Numbers in [0, 1) from a fixed seed, the same on every run.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : state(seed) {}
    float operator()()
    {
        // The unsigned product and sum wrap modulo 2^32, which is well defined and gives the same
        // sequence from the same seed.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and 1 itself
        // is not reached. Dividing all 32 bits could round up to 1.
        return float(state >> 8) / float(1u << 24);
    }

private:
    std::uint32_t state;
};

// The cells the comparisons with the walks over every pair run in: a monoclinic one, none (a
// molecule) and one so small that the tolerance spans the cell.
std::vector<CCell> ComparisonCells()
{
    std::vector<CCell> cells(3);
    cells[0].SetParameters(5, 6, 7, 90, 100, 90);
    // The tolerance is 0.01 Angstrom / 0.01 Angstrom = 1 in fractions, a whole cell, so a grid
    // search has to look at all its boxes without reporting a site twice.
    cells[2].SetParameters(0.01f, 0.01f, 0.01f, 90, 90, 90);
    return cells;
}

// The pairs as a walk over every pair of sites finds them, the flags it sets on the way deciding
// which later pairs are looked at.
int DuplicatesOfEveryPair(CParms& list, const CSymmetry& symmetry, const CCell& cell)
{
    const CSiteComparison comparison(cell);
    const INT_PTR n = list.sites.GetSize();
    int pairs = 0;
    // All sites are reset before the walk starts, because the walk reads the flags of later sites
    // that it has not yet reached as the first of a pair.
    for (INT_PTR i = 0; i < n; ++i) {
        CParm& si = list.sites[i];
        si.siteFlags = 0;
        si.duplicateOf = -1;
    }
    for (INT_PTR i = 0; i < n; ++i) {
        CParm& si = list.sites[i];
        for (INT_PTR j = i + 1; j < n && si.HasCoordinates(); ++j) {
            CParm& sj = list.sites[j];
            // A site already marked as a repeat is not assigned again, so the earliest matching
            // site wins. It can still act as the first of a pair: if B repeats A, and C is within
            // tolerance of B but not of A, C refers to B. A missing charge counts as 0.
            if (!sj.HasCoordinates() || (sj.siteFlags & SiteDuplicate) || sj.element != si.element ||
                std::fabs((si.charge < -900 ? 0 : si.charge) - (sj.charge < -900 ? 0 : sj.charge)) > 0.001f)
                continue;
            bool found = false;
            // The images of the earlier site are built by operator and then by centring, and
            // compared with the later site through the cell edges. The first match ends both
            // loops, so several operators leading to the same place count as one pair.
            for (int k = 0; k < symmetry.operatorCount && !found; ++k) {
                float p[3], q[3];
                symmetry.ApplyOperator(k, si.xyz, p);
                for (int c = 0; c < symmetry.centringCount && !found; ++c)
                    found = symmetry.AddCentringTranslation(c, p, q) && comparison.SameWithWrap(q, sj.xyz);
            }
            if (found) {
                // Both sites get the flag but only the later one gets a reference, so the first of
                // a group is recognised by the flag together with duplicateOf = -1.
                si.siteFlags |= SiteDuplicate;
                sj.siteFlags |= SiteDuplicate;
                sj.duplicateOf = int(i);
                ++pairs;
            }
        }
    }
    // This equals the number of sites with a reference, since a later site is skipped once it has
    // one.
    return pairs;
}

// Sites at random, images of earlier ones a little inside or outside the tolerance, sites on the
// cell's edges, far outside the cell and with a NaN coordinate: the pairs found through the grid
// are those of the walk over every pair.
TEST(SiteAnalysisTest, DuplicatesAreThoseOfEveryPair)
{
    Draws random(12345);
    const float nan = std::nanf("");
    for (const int code : {1400, 22500, 100, 19400})
        for (const CCell& cell : ComparisonCells()) {
            const CSymmetry symmetry = Group(code);
            float tolerance[3];
            LengthTolerances(cell, tolerance);
            CParms list;
            for (int n = 0; n < 400; ++n) {
                // Just three elements, 6 to 8, so that sites close together often match in element
                // as well.
                const int element = 6 + int(random() * 3);
                const float r = random();
                if (r < 0.4f || list.sites.GetSize() == 0) {
                    list.sites.Add(Site(element, random() * 2 - 0.5f, random(), random()));
                } else if (r < 0.85f) {
                    // random() stays below 1, but its product with a float may round up to the
                    // other factor. Scaling by the size less one keeps the index inside the list
                    // even then; operators and centrings are drawn the same way.
                    const CParm& earlier = list.sites[INT_PTR(random() * float(list.sites.GetSize() - 1))];
                    float p[3], q[3];
                    symmetry.ApplyOperator(int(random() * float(symmetry.operatorCount - 1)), earlier.xyz, p);
                    if (!symmetry.AddCentringTranslation(int(random() * float(symmetry.centringCount - 1)), p, q))
                        std::copy_n(p, 3, q);
                    // Each axis moves by up to 1.5 tolerances either way, so about two thirds of
                    // the shifts on one axis stay within it, and by -1, 0 or 1 whole cells, so
                    // that translations are tested too.
                    for (int axis = 0; axis < 3; ++axis)
                        q[axis] += (random() * 2 - 1) * 1.5f * tolerance[axis] + float(int(random() * 3) - 1);
                    // A charge of 1 against a missing one, counted as 0, exceeds 0.001, so such an
                    // image is not a duplicate of an uncharged source.
                    list.sites.Add(Site(earlier.element, q[0], q[1], q[2], -999, random() < 0.1f ? 1.0f : -999));
                } else {
                    // These values strain the sorting into grid boxes: -1e-9 brought into the cell
                    // rounds to 1.0 in a float, 1e7 has no digits left for a fraction, -1e30 is
                    // beyond any integer index, and NaN fails every ordered comparison.
                    const float edge[] = {0.0f, 0.00001f, 0.99999f, 1.0f, -1e-9f, 1e7f, -1e30f, nan};
                    list.sites.Add(Site(element, edge[int(random() * 7.99f)], random() < 0.5f ? 0.5f : 0.49999f,
                                        random() < 0.5f ? 0.0f : 0.99999f));
                }
            }
            // The copy is taken before either search runs, so both start from the same unmarked
            // sites.
            CParms reference;
            reference.sites.Copy(list.sites);
            const int pairs = DuplicatesOfEveryPair(reference, symmetry, cell);
            // Guards against a comparison of two empty results, which would agree without testing
            // anything.
            EXPECT_GT(pairs, 0) << code;
            EXPECT_EQ(list.MarkSymmetryDuplicates(symmetry, cell), pairs) << code << " " << cell.a;
            for (INT_PTR i = 0; i < list.sites.GetSize(); ++i) {
                EXPECT_EQ(list.sites[i].siteFlags, reference.sites[i].siteFlags) << code << " site " << i;
                EXPECT_EQ(list.sites[i].duplicateOf, reference.sites[i].duplicateOf) << code << " site " << i;
            }
        }
}

// A protein's entry: thousands of sites in a large cell of P 21 21 21 (and the same list read as
// P 1 21 1 and C 1 2 1), some images of earlier ones within the tolerance, some of them images of
// another element: the grid marks the pairs the walk over every pair marks.
TEST(SiteAnalysisTest, DuplicatesOfALargeEntryAreThoseOfEveryPair)
{
    Draws random(2718);
    CCell cell;
    cell.SetParameters(60, 75, 90, 90, 90, 90);
    float tolerance[3];
    LengthTolerances(cell, tolerance);
    for (const int code : {1900, 400, 500}) {
        const CSymmetry symmetry = Group(code);
        CParms list;
        for (int n = 0; n < 3000; ++n) {
            if (n > 0 && random() < 0.1f) {
                // Each round adds exactly one site, so the list holds n sites here and n - 1 is
                // its last index.
                const CParm& earlier = list.sites[INT_PTR(random() * float(n - 1))];
                float p[3], q[3];
                symmetry.ApplyOperator(int(random() * float(symmetry.operatorCount - 1)), earlier.xyz, p);
                if (!symmetry.AddCentringTranslation(int(random() * float(symmetry.centringCount - 1)), p, q))
                    std::copy_n(p, 3, q);
                for (int axis = 0; axis < 3; ++axis)
                    q[axis] += (random() * 2 - 1) * 0.9f * tolerance[axis];
                // The shift stays within 0.9 of the tolerance, so an image differs from its source
                // only where the element is raised by one, in a fifth of the cases. That leaves
                // about 3000 * 0.1 * 0.8 = 240 pairs, well above the 150 required below.
                list.sites.Add(Site(earlier.element + (random() < 0.2f ? 1 : 0), q[0], q[1], q[2]));
            } else {
                list.sites.Add(Site(6 + int(random() * 3), random(), random(), random()));
            }
        }
        CParms reference;
        reference.sites.Copy(list.sites);
        const int pairs = DuplicatesOfEveryPair(reference, symmetry, cell);
        EXPECT_GT(pairs, 150) << code;
        EXPECT_EQ(list.MarkSymmetryDuplicates(symmetry, cell), pairs) << code;
        for (INT_PTR i = 0; i < list.sites.GetSize(); ++i) {
            // ASSERT ends the test at the first difference, where EXPECT could report thousands of
            // sites.
            ASSERT_EQ(list.sites[i].siteFlags, reference.sites[i].siteFlags) << code << " site " << i;
            ASSERT_EQ(list.sites[i].duplicateOf, reference.sites[i].duplicateOf) << code << " site " << i;
        }
    }
}

// The mixed sites as walks over every later place of the order find them.
void MixedSitesOfEveryPair(CParms& list, const CCell& cell)
{
    const INT_PTR n = list.sites.GetSize();
    // An empty list returns before anything is cleared, so mixed sites already stored stay as they
    // are.
    if (n == 0)
        return;
    list.mixedSites.RemoveAll();
    for (INT_PTR i = 0; i < n; ++i) {
        CParm& s = list.sites[i];
        s.mixedSiteIndex = s.mixedSiteHead = -1;
        // Only the two mixed-site bits are cleared. The duplicate flag from the marking must
        // survive, as the pairing below reads it.
        s.siteFlags &= WORD(~(SiteMixedHead | SiteMixedMember));
    }
    // The grouping works on its own order so that the list itself keeps its order.
    std::vector<std::pair<int, CParm*>> order;
    // Each entry carries its index in the list, because duplicateOf and mixedSiteHead refer to the
    // list and not to this order. The pointers stay valid as long as no site is added or removed
    // here.
    for (INT_PTR i = 0; i < n; ++i)
        order.emplace_back(int(i), &list.sites[i]);
    const CSiteComparison comparison(cell);
    auto together = [&](const CParm& a, const CParm& b) {
        return a.HasCoordinates() && b.HasCoordinates() && comparison.SameWithoutWrap(a.xyz, b.xyz);
    };

    // Matches of each entry are pulled next to it.
    bool matched = false;
    // Every match is swapped into the same place pos, so a later match displaces an earlier one,
    // which the next round fetches back. With A, B, C together and x elsewhere, A x B C becomes A
    // B x C, then A C x B, and the round for C gives A C B x.
    for (size_t pos = 1; pos < order.size(); ++pos) {
        const auto& [oIndex, o] = order[pos - 1];
        for (size_t k = pos; k < order.size(); ++k) {
            const CParm* r = order[k].second;
            // A dummy, element 0, neither pulls a site nor is pulled. It joins a mixed site only
            // if it ends up next to the run, and dummies alone do not make one.
            if (o->element == 0 || r->element == 0)
                continue;
            // Skips two entries that are one atom listed twice: r repeats o itself, o being the
            // first of its group, or both repeat the same earlier site.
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
            // The entry at pos is read anew for each m, because a swap puts another site there and
            // the next comparison must use that one.
            const CParm* o = order[pos].second;
            const CParm* r = order[m].second;
            if (!together(*o, *r))
                continue;
            // The comparison is strict, so equal occupancies cause no swap, and a missing
            // occupancy of -999 sorts behind any given one.
            if ((o->element == 0 && r->element != 0) ||
                (o->element != 0 && r->element != 0 && r->occupancy > o->occupancy))
                std::swap(order[pos], order[m]);
        }
    }

    // Each run of entries together with its first is a mixed site; the walk goes on after the run.
    int group = 0;
    for (size_t first = 0; first < order.size();) {
        size_t end = first + 1;
        // Entries are compared with the first of the run, not with their neighbour, so a chain
        // does not grow without limit: at 0, 0.008 and 0.016 with a tolerance of 0.01, the run
        // ends after the second.
        while (end < order.size() && together(*order[first].second, *order[end].second))
            ++end;
        if (end - first > 1) {
            CMixedSite mixed;
            for (size_t m = first; m < end; ++m) {
                CParm& site = *order[m].second;
                // The flag is assigned, not added, so a site that joins a mixed site loses its
                // duplicate flag here, while duplicateOf stays.
                site.siteFlags = m == first ? SiteMixedHead : SiteMixedMember;
                site.mixedSiteIndex = group;
                site.mixedSiteHead = m == first ? -1 : order[first].first;
                // Sites beyond the component limit are still flagged and indexed as members; just
                // their element and occupancy are not recorded.
                if (mixed.count < CMixedSite::MaxComponents) {
                    mixed.elements[mixed.count] = site.element;
                    mixed.occupancies[mixed.count++] = site.occupancy;
                }
            }
            list.mixedSites.Add(mixed);
            // The group number and the index in mixedSites advance together, which makes
            // mixedSiteIndex a direct index into that array.
            ++group;
        }
        first = end;
    }
}

// Clusters of sites at one position, within and just outside the tolerance, with dummies, symmetry
// duplicates, equal and different occupancies; sites without coordinates, on the cell's edges, far
// outside the cell and with a NaN coordinate: the mixed sites found through the grid are those of
// the walks over every pair.
TEST(SiteAnalysisTest, MixedSitesAreThoseOfEveryPair)
{
    Draws random(4711);
    const float nan = std::nanf("");
    for (const CCell& cell : ComparisonCells()) {
        float tolerance[3];
        LengthTolerances(cell, tolerance);
        CParms list;
        for (int n = 0; n < 600; ++n) {
            const int element = random() < 0.15f ? 0 : 6 + int(random() * 4);
            // Only four occupancies, 0 to 0.75 in quarters, besides the missing one, so ties are
            // frequent and the order among equals is tested too.
            const float occupancy = random() < 0.2f ? -999 : float(int(random() * 4)) / 4;
            const float r = random();
            if (r < 0.35f || list.sites.GetSize() == 0) {
                list.sites.Add(Site(element, random() * 2 - 0.5f, random(), random(), occupancy));
            } else if (r < 0.9f) {
                const CParm& earlier = list.sites[INT_PTR(random() * float(list.sites.GetSize() - 1))];
                float q[3];
                for (int axis = 0; axis < 3; ++axis)
                    q[axis] = earlier.xyz[axis] + (random() * 2 - 1) * 1.5f * tolerance[axis];
                list.sites.Add(Site(element, q[0], q[1], q[2], occupancy));
            } else {
                const float edge[] = {0.0f, 0.00001f, 0.99999f, 1.0f, -1e-9f, 1e7f, -1e30f, nan, -999};
                list.sites.Add(
                    Site(element, edge[int(random() * 8.99f)], 0.5f, random() < 0.5f ? 0.0f : 0.99999f, occupancy));
            }
        }
        // Marking comes before the copy, so both searches read the same duplicate flags.
        list.MarkSymmetryDuplicates(Group(1400), cell);
        CParms reference;
        reference.sites.Copy(list.sites);
        MixedSitesOfEveryPair(reference, cell);
        list.FindMixedSites(cell);
        EXPECT_GT(reference.mixedSites.GetSize(), 10) << cell.a;
        ASSERT_EQ(list.mixedSites.GetSize(), reference.mixedSites.GetSize()) << cell.a;
        for (INT_PTR m = 0; m < list.mixedSites.GetSize(); ++m) {
            const CMixedSite& a = list.mixedSites[m];
            const CMixedSite& b = reference.mixedSites[m];
            ASSERT_EQ(a.count, b.count) << cell.a << " mixed site " << m;
            for (int c = 0; c < a.count; ++c) {
                EXPECT_EQ(a.elements[c], b.elements[c]) << cell.a << " mixed site " << m;
                EXPECT_EQ(a.occupancies[c], b.occupancies[c]) << cell.a << " mixed site " << m;
            }
        }
        for (INT_PTR i = 0; i < list.sites.GetSize(); ++i) {
            EXPECT_EQ(list.sites[i].siteFlags, reference.sites[i].siteFlags) << cell.a << " site " << i;
            EXPECT_EQ(list.sites[i].mixedSiteIndex, reference.sites[i].mixedSiteIndex) << cell.a << " site " << i;
            EXPECT_EQ(list.sites[i].mixedSiteHead, reference.sites[i].mixedSiteHead) << cell.a << " site " << i;
        }
    }
}

TEST(SiteAnalysisTest, MixedSiteOrdersByOccupancy)
{
    CParms list;
    list.sites.Add(Site(26, 0.5f, 0.5f, 0.5f));
    list.sites.Add(Site(20, 0.1f, 0.2f, 0.3f, 0.3f, 2));
    list.sites.Add(Site(38, 0.1f, 0.2f, 0.3f, 0.7f, 2));
    CCell cell;
    list.FindMixedSites(cell);
    ASSERT_EQ(list.mixedSites.GetSize(), 1);
    const CMixedSite& m = list.mixedSites[0];
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(m.elements[0], 38);
    EXPECT_EQ(m.elements[1], 20);
    EXPECT_EQ(m.occupancies[0], 0.7f);
    EXPECT_EQ(list.sites[2].siteFlags, SiteMixedHead);
    EXPECT_EQ(list.sites[1].siteFlags, SiteMixedMember);
    // The reference is the list index of the site with the higher occupancy, 0.7, although that
    // site comes later in the list.
    EXPECT_EQ(list.sites[1].mixedSiteHead, 2);
    EXPECT_EQ(list.sites[1].mixedSiteIndex, 0);
    EXPECT_EQ(list.sites[2].mixedSiteIndex, 0);
    EXPECT_EQ(list.sites[0].mixedSiteIndex, -1);
    EXPECT_EQ(list.sites[0].siteFlags, 0);
    // The list itself keeps its order.
    EXPECT_EQ(list.sites[0].element, 26);
    // Elements 20 and 38 differ, but both sites belong to the same mixed site and therefore count
    // as one atom type.
    EXPECT_EQ(list.IsSameAtomType(list.sites[1], list.sites[2]), 1);
    EXPECT_EQ(list.IsSameAtomType(list.sites[0], list.sites[1]), 0);
}

TEST(SiteAnalysisTest, NineSitesAtOnePositionHoldEightComponents)
{
    CParms list;
    for (int i = 0; i < 9; ++i)
        list.sites.Add(Site(3 + i, 0.25f, 0.25f, 0.25f, 0.1f));
    list.sites.Add(Site(8, 0.75f, 0.25f, 0.25f));
    list.FindMixedSites(CCell());
    ASSERT_EQ(list.mixedSites.GetSize(), 1);
    EXPECT_EQ(list.mixedSites[0].count, 8);
    int heads = 0, members = 0;
    for (int i = 0; i < 9; ++i) {
        // The flags must equal the head or member value exactly, so a site that also carried
        // another flag would not be counted.
        heads += list.sites[i].siteFlags == SiteMixedHead;
        members += list.sites[i].siteFlags == SiteMixedMember;
    }
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(members, 8);
    EXPECT_EQ(list.sites[9].siteFlags, 0);
}

TEST(SiteAnalysisTest, MixedSitesNeedTheSamePositionWithoutWrapAndWithinTolerance)
{
    CParms list;
    list.sites.Add(Site(20, 0.0002f, 0.5f, 0.5f, 0.5f));
    list.sites.Add(Site(38, 0.9998f, 0.5f, 0.5f, 0.5f));
    list.FindMixedSites(CCell());
    EXPECT_EQ(list.mixedSites.GetSize(), 0);

    // 0.01 Angstrom along a of 10 Angstrom is 0.001 in fractions.
    CCell cell;
    cell.SetParameters(10, 10, 10, 90, 90, 90);
    // The distance to 0.0002 is now 0.0009, just within 0.001; with 0.0014 it becomes 0.0012 and
    // the pair falls apart.
    list.sites[1].xyz[0] = 0.0011f;
    list.FindMixedSites(cell);
    EXPECT_EQ(list.mixedSites.GetSize(), 1);
    list.sites[1].xyz[0] = 0.0014f;
    list.FindMixedSites(cell);
    EXPECT_EQ(list.mixedSites.GetSize(), 0);
    list.FindMixedSites(CCell());  // without a cell: 0.01
    EXPECT_EQ(list.mixedSites.GetSize(), 1);
    // The occupancies are equal, so the test leaves open which of the two is the head and checks
    // the combined flags.
    EXPECT_EQ(list.sites[1].siteFlags | list.sites[0].siteFlags, SiteMixedHead | SiteMixedMember);
}

// Without a cell the coordinates are Angstrom: sites a whole Angstrom apart on every axis stand at
// two positions, for symmetry duplicates and mixed sites alike, and sites within 0.01 Angstrom at
// one. In a cell of 1 Angstrom edges the same whole Angstroms are lattice translations.
TEST(SiteAnalysisTest, WithoutACellWholeAngstromsApartAreTwoPositions)
{
    CParms list;
    list.sites.Add(Site(8, 0.25f, 0.5f, -0.75f));
    list.sites.Add(Site(1, 1.25f, 1.5f, 0.25f));
    // Exactly (-2, 3, 3) from site 0 and of the same element, so it becomes a duplicate once whole
    // steps are translations.
    list.sites.Add(Site(8, -1.75f, 3.5f, 2.25f));
    list.sites.Add(Site(6, 5.5f, 5.5f, 5.5f, 0.5f));
    list.sites.Add(Site(7, 5.505f, 5.495f, 5.5f, 0.5f));
    const CCell none;
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(100), none), 0);
    list.FindMixedSites(none);
    ASSERT_EQ(list.mixedSites.GetSize(), 1);
    EXPECT_EQ(list.mixedSites[0].count, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.sites[i].siteFlags, 0) << i;
    EXPECT_EQ(list.sites[3].siteFlags | list.sites[4].siteFlags, SiteMixedHead | SiteMixedMember);

    CCell cube;
    cube.SetParameters(1, 1, 1, 90, 90, 90);
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(100), cube), 1);
    EXPECT_EQ(list.sites[2].duplicateOf, 0);
    list.FindMixedSites(cube);
    ASSERT_EQ(list.mixedSites.GetSize(), 2);
    // Sites 0 and 2 are duplicates and do not pair directly, but site 1, of another element, pairs
    // with both and brings all three into one mixed site.
    EXPECT_EQ(list.mixedSites[0].count, 3);
    EXPECT_EQ(list.mixedSites[1].count, 2);
}

struct WyckoffCase {
    int code;
    // The esd is given to x alone; -999 leaves it out.
    float x, y, z, esd;
    char letter;
    int multiplicity;
    int special;
    const char* siteSymmetry;
};

class WyckoffTest : public testing::TestWithParam<WyckoffCase> {};

TEST_P(WyckoffTest, LetterMultiplicityAndSiteSymmetry)
{
    const WyckoffCase& t = GetParam();
    CParms list;
    CParm site = Site(8, t.x, t.y, t.z);
    site.esd[0] = t.esd;
    list.sites.Add(site);
    // This site has no y, so it is left out of the returned count and keeps the letter '?' and an
    // empty site symmetry.
    list.sites.Add(Site(8, 0.1f, -999, 0.3f));
    EXPECT_EQ(list.AssignWyckoffPositions(Group(t.code)), 1);
    EXPECT_EQ(list.sites[0].wyckoffLetter, t.letter);
    EXPECT_EQ(list.sites[0].multiplicity, t.multiplicity);
    EXPECT_EQ(list.sites[0].specialPosition, t.special);
    EXPECT_STREQ(list.sites[0].siteSymmetry, t.siteSymmetry);
    EXPECT_EQ(list.sites[1].wyckoffLetter, '?');
    EXPECT_EQ(list.sites[1].siteSymmetry[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Groups, WyckoffTest,
                         testing::Values(WyckoffCase{1400, 0.1f, 0.2f, 0.3f, -999, 'e', 4, 0, "1"},
                                         WyckoffCase{1400, 0, 0, 0, -999, 'a', 2, 1, "-1"},
                                         WyckoffCase{1400, 0.5f, 0.5f, 0.5f, -999, 'b', 2, 1, "-1"},
                                         WyckoffCase{1400, 0.9998f, 0, 1.0f, -999, 'a', 2, 1, "-1"},
                                         WyckoffCase{1400, 0.001f, 0, 0, -999, 'e', 4, 0, "1"},
                                         WyckoffCase{1400, 0.001f, 0, 0, 0.002f, 'a', 2, 1, "-1"},
                                         WyckoffCase{22500, 0, 0, 0, -999, 'a', 4, 1, "m-3m"},
                                         WyckoffCase{22500, 0.75f, 0.75f, 0.75f, -999, 'c', 8, 1, "-43m"},
                                         WyckoffCase{22500, 0, 0.2f, 0, -999, 'e', 24, 1, "4m.m"},
                                         WyckoffCase{22500, 0.11f, 0.23f, 0.37f, -999, 'l', 192, 0, "1"},
                                         // Two decimals: the rounding of the digits given.
                                         WyckoffCase{19400, 0.33f, 0.67f, 0.25f, -999, 'c', 2, 1, "-6m2"},
                                         WyckoffCase{19400, 0.67f, 0.33f, 0.75f, -999, 'c', 2, 1, "-6m2"},
                                         WyckoffCase{19400, 0.33f, 0.67f, 0.62f, -999, 'f', 4, 1, "3m."},
                                         WyckoffCase{19400, 0.17f, 0.33f, 0.25f, -999, 'h', 6, 1, "mm2"},
                                         WyckoffCase{19400, 0.83f, 0.67f, 0.25f, -999, 'h', 6, 1, "mm2"},
                                         WyckoffCase{19400, 0.31f, 0.67f, 0.25f, -999, 'j', 12, 1, "m.."},
                                         WyckoffCase{19400, 0.331f, 0.667f, 0.25f, -999, 'j', 12, 1, "m.."}));

TEST(SiteAnalysisTest, WyckoffKeepsAKnownSiteSymmetryAndFailsForAnUnknownGroup)
{
    CParms list;
    CParm site = Site(8, 0, 0, 0);
    std::strcpy(site.siteSymmetry, "mine");
    list.sites.Add(site);
    EXPECT_EQ(list.AssignWyckoffPositions(Group(1400)), 1);
    // A site symmetry already present is kept, while the letter is still filled in.
    EXPECT_STREQ(list.sites[0].siteSymmetry, "mine");
    EXPECT_EQ(list.sites[0].wyckoffLetter, 'a');

    CParms other;
    other.sites.Add(Site(8, 0, 0, 0));
    CSymmetry unknown;
    // The code is written directly and not through SetCode. For a group that is not known the
    // result is -1, not 0, and the sites keep their initial marks.
    unknown.code = 99999;
    EXPECT_EQ(other.AssignWyckoffPositions(unknown), -1);
    EXPECT_EQ(other.sites[0].wyckoffLetter, '?');
    EXPECT_EQ(other.sites[0].siteSymmetry[0], 0);
}

TEST(SiteAnalysisTest, CoordinateSpread)
{
    CParms list;
    list.sites.Add(Site(8, 0.1f, 0.2f, 0.3f));
    list.sites.Add(Site(8, 0.1f, -999, 0.3f));
    EXPECT_EQ(list.ComputeCoordinateSpread(), 1);
    EXPECT_EQ(list.spread[0], 0.0f);
    list.sites.Add(Site(8, 0.3f, 0.2f, 0.3f));
    EXPECT_EQ(list.ComputeCoordinateSpread(), 2);
    // One pair with a squared difference of 0.04, divided by n(n - 1) = 2, gives 0.02; a quarter
    // of its root is about 0.0354.
    EXPECT_NEAR(list.spread[0], 0.25 * std::sqrt(0.04 / 2), 1e-7);
    EXPECT_EQ(list.spread[1], 0.0f);
}

// The spread of a large list, far from the origin or around it, with equal coordinates on one
// axis, is that of the mean over every pair of sites.
TEST(SiteAnalysisTest, CoordinateSpreadIsThatOfEveryPair)
{
    Draws random(31);
    for (const float offset : {0.0f, -0.5f, 40.0f}) {
        CParms list;
        for (int n = 0; n < 2000; ++n)
            list.sites.Add(Site(6, offset + random(), 0.375f, offset + 30 * random()));
        double sums[3] = {};
        const INT_PTR count = list.sites.GetSize();
        // The sum takes each pair once, but the divisor 2000 * 1999 is twice the number of pairs,
        // the same convention as in the small case above.
        for (INT_PTR i = 0; i < count; ++i)
            for (INT_PTR j = i + 1; j < count; ++j)
                for (int axis = 0; axis < 3; ++axis) {
                    const double d = double(list.sites[i].xyz[axis]) - double(list.sites[j].xyz[axis]);
                    sums[axis] += d * d;
                }
        EXPECT_EQ(list.ComputeCoordinateSpread(), 2000);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(list.spread[axis], float(0.25 * std::sqrt(sums[axis] / (2000.0 * 1999.0))))
                << offset << " axis " << axis;
        EXPECT_EQ(list.spread[1], 0.0f);
    }
}

TEST(SiteAnalysisTest, SameAtomTypeOfMixedSitesComparesComponents)
{
    CParms list;
    CMixedSite a, b, c;
    a.count = b.count = 2;
    a.elements[0] = 20, a.elements[1] = 38;
    b.elements[0] = 38, b.elements[1] = 20;
    // The two mixed sites hold the same elements in opposite order and with different occupancies,
    // and neither difference changes the atom type.
    a.occupancies[0] = 0.3f, b.occupancies[0] = 0.9f;
    c = a;
    c.count = 1;
    list.mixedSites.Add(a);
    list.mixedSites.Add(b);
    list.mixedSites.Add(c);
    CParm p, q, r, plain;
    p.mixedSiteIndex = 0, q.mixedSiteIndex = 1, r.mixedSiteIndex = 2;
    EXPECT_EQ(list.IsSameAtomType(p, q), 1);
    EXPECT_EQ(list.IsSameAtomType(p, r), 0);
    EXPECT_EQ(list.IsSameAtomType(p, plain), 0);
    // Element 38 now has a charge of 2 in one mixed site and none given in the other, so the
    // components no longer match.
    list.mixedSites[1].charges[0] = 2;
    EXPECT_EQ(list.IsSameAtomType(p, q), 0);
    CParm s = Site(8, 0, 0, 0, 1, -2), t = Site(8, 0.5f, 0, 0, 0.5f, -2);
    EXPECT_EQ(list.IsSameAtomType(s, t), 1);
    // For plain sites position and occupancy do not matter, but a missing charge does not match
    // -2.
    t.charge = -999;
    EXPECT_EQ(list.IsSameAtomType(s, t), 0);
}

}  // namespace
