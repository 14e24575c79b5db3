#include "model/base/cell.h"
#include "model/parms.h"
#include "model/siteanalysis.h"
#include "model/base/symmetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

CParm Site(int element, float x, float y, float z, float occupancy = -999, float charge = -999)
{
    CParm p;
    p.element = BYTE(element);
    p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
    p.occupancy = occupancy;
    p.charge = charge;
    return p;
}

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
    EXPECT_TRUE(SamePositionWithWrap(a, b, t, 10));
    EXPECT_FALSE(SamePositionWithoutWrap(a, b, t, 10));
    const float c[3] = {1.0002f, 0.5f, -0.5f};  // a lattice translation away
    EXPECT_TRUE(SamePositionWithoutWrap(a, c, t, 10));

    CCell cell;
    float tolerance[3];
    LengthTolerances(cell, tolerance);
    EXPECT_EQ(tolerance[0], 0.01f);
    cell.SetParameters(10, 5, 20, 90, 90, 90);
    LengthTolerances(cell, tolerance);
    EXPECT_FLOAT_EQ(tolerance[0], 0.001f);
    EXPECT_FLOAT_EQ(tolerance[1], 0.002f);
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
    EXPECT_TRUE(metric.IsClose(p, q));
    EXPECT_FALSE(metric.IsClose(p, r));
    EXPECT_FALSE(SiteMetric(nullptr).IsClose(p, p));
    CCell flat;
    EXPECT_FALSE(SiteMetric(&flat).IsClose(p, p));  // incomplete
    flat.SetParameters(5, 5, 5, 120, 120, 120);  // spans no volume
    EXPECT_FALSE(SiteMetric(&flat).IsClose(p, p));

    // (x, 2x, 1/4) fitted to (0.167, 0.333, 0.25). The line runs perpendicular to a in the
    // hexagonal metric, so the nearest point lies along a from the site: (0.1665, 0.333, 0.25).
    const PositionTriplet doubled = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0.25f};
    const float site[3] = {0.167f, 0.333f, 0.25f};
    float fitted[3];
    ApplyTriplet(metric.FittingTriplet(doubled), site, fitted);
    EXPECT_NEAR(fitted[0], 0.1665, 1e-6);
    EXPECT_NEAR(fitted[1], 0.333, 1e-6);
    EXPECT_EQ(fitted[2], 0.25f);
    EXPECT_TRUE(metric.IsClose(site, fitted));
    // On the fractional axes alone the fit is the plain least-squares one.
    ApplyTriplet(SiteMetric(nullptr).FittingTriplet(doubled), site, fitted);
    EXPECT_NEAR(fitted[0], (0.167 + 2 * 0.333) / 5, 1e-6);
}

TEST(SiteAnalysisTest, EqualSitesAreDuplicatesNotMixedSites)
{
    CParms list;
    list.sites.Add(Site(26, 0.1f, 0.2f, 0.3f, -999, 2));
    list.sites.Add(Site(26, 0.1f, 0.2f, 0.3f, -999, 2.0005f));
    list.sites.Add(Site(8, 0.4f, 0.2f, 0.3f));
    CCell cell;
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(100), cell), 1);
    EXPECT_EQ(list.sites[0].siteFlags, SiteDuplicate);
    EXPECT_EQ(list.sites[1].siteFlags, SiteDuplicate);
    EXPECT_EQ(list.sites[0].duplicateOf, -1);
    EXPECT_EQ(list.sites[1].duplicateOf, 0);
    list.FindMixedSites(cell);
    EXPECT_EQ(list.mixedSites.GetSize(), 0);
    EXPECT_EQ(list.sites[1].mixedSiteIndex, -1);
    EXPECT_EQ(list.sites[1].siteFlags, SiteDuplicate);

    // Another charge is another kind of atom.
    list.sites[1].charge = 3;
    EXPECT_EQ(list.MarkSymmetryDuplicates(Group(100), cell), 0);
    EXPECT_EQ(list.sites[0].siteFlags, 0);
    EXPECT_EQ(list.sites[1].duplicateOf, -1);
}

TEST(SiteAnalysisTest, DuplicatesThroughOperatorsCentringsAndTheCellEdge)
{
    CCell cell;
    CParms list;
    list.sites.Add(Site(8, 0.1f, 0.2f, 0.3f));
    list.sites.Add(Site(8, -0.1f, 0.7f, 0.2f));  // the 2-fold screw image
    list.sites.Add(Site(8, 0.0002f, 0.5f, 0.5f));
    list.sites.Add(Site(8, 0.9998f, 0.5f, 0.5f));  // across the cell edge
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
    EXPECT_EQ(list.sites[1].mixedSiteHead, 2);
    EXPECT_EQ(list.sites[1].mixedSiteIndex, 0);
    EXPECT_EQ(list.sites[2].mixedSiteIndex, 0);
    EXPECT_EQ(list.sites[0].mixedSiteIndex, -1);
    EXPECT_EQ(list.sites[0].siteFlags, 0);
    // The list itself keeps its order.
    EXPECT_EQ(list.sites[0].element, 26);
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
    list.sites[1].xyz[0] = 0.0011f;
    list.FindMixedSites(cell);
    EXPECT_EQ(list.mixedSites.GetSize(), 1);
    list.sites[1].xyz[0] = 0.0014f;
    list.FindMixedSites(cell);
    EXPECT_EQ(list.mixedSites.GetSize(), 0);
    list.FindMixedSites(CCell());  // without a cell: 0.01
    EXPECT_EQ(list.mixedSites.GetSize(), 1);
    EXPECT_EQ(list.sites[1].siteFlags | list.sites[0].siteFlags, SiteMixedHead | SiteMixedMember);
}

struct WyckoffCase {
    int code;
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
    EXPECT_STREQ(list.sites[0].siteSymmetry, "mine");
    EXPECT_EQ(list.sites[0].wyckoffLetter, 'a');

    CParms other;
    other.sites.Add(Site(8, 0, 0, 0));
    CSymmetry unknown;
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
    EXPECT_NEAR(list.spread[0], 0.25 * std::sqrt(0.04 / 2), 1e-7);
    EXPECT_EQ(list.spread[1], 0.0f);
}

TEST(SiteAnalysisTest, SameAtomTypeOfMixedSitesComparesComponents)
{
    CParms list;
    CMixedSite a, b, c;
    a.count = b.count = 2;
    a.elements[0] = 20, a.elements[1] = 38;
    b.elements[0] = 38, b.elements[1] = 20;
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
    list.mixedSites[1].charges[0] = 2;
    EXPECT_EQ(list.IsSameAtomType(p, q), 0);
    CParm s = Site(8, 0, 0, 0, 1, -2), t = Site(8, 0.5f, 0, 0, 0.5f, -2);
    EXPECT_EQ(list.IsSameAtomType(s, t), 1);
    t.charge = -999;
    EXPECT_EQ(list.IsSameAtomType(s, t), 0);
}

}  // namespace
