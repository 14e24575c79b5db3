/*
 * Tests how sites are multiplied into the atoms of one cell, and that the count agrees with the
 * Wyckoff analysis. A code selects the space group, Generate applies its operators and centrings
 * to each site, and images that fall together are merged. How near counts as together depends on
 * the coordinate esds, the rounding of the digits and, when given, the cell, so the same
 * coordinates are tried with and without one. Further tests cover the order of the generated
 * sites, skipped sites, lookup by position and the snapshot.
 */
#include "model/atomsites.h"
#include "model/base/cell.h"
#include "model/parms.h"
#include "model/structure.h"
#include "model/base/symmetry.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

namespace {

// The default esd of -999 means undefined, so only a test that passes one widens the merging.
CParm OxygenSite(float x, float y, float z, float esd = -999)
{
    CParm p;
    p.element = 8;
    p.xyz[0] = x, p.xyz[1] = y, p.xyz[2] = z;
    p.esd[0] = p.esd[1] = p.esd[2] = esd;
    return p;
}

// No cell is passed, so images are compared on the fractional axes. The returned count must equal
// the length of the list.
int Count(int code, float x, float y, float z, float esd = -999)
{
    CSymmetry symmetry;
    symmetry.SetCode(code);
    CParms parms;
    parms.sites.Add(OxygenSite(x, y, z, esd));
    CAtomSites sites;
    const int n = sites.Generate(&parms, &symmetry);
    EXPECT_EQ(n, sites.sites.GetSize());
    return n;
}

struct GenerationCase {
    const char* name;
    int code;
    float x, y, z;
    int count;
};

class GenerationTest : public testing::TestWithParam<GenerationCase> {};

TEST_P(GenerationTest, ImagesOfOneSite)
{
    const GenerationCase& t = GetParam();
    EXPECT_EQ(Count(t.code, t.x, t.y, t.z), t.count);
}

// A general position in code 22500 gives 48 operators times 4 centrings, 192. At the origin the
// operators coincide and one atom for each centring is left. Codes 16600 and 16601 describe one
// group on two sets of axes; the hexagonal cell holds three times as many atoms, 36 against 12.
INSTANTIATE_TEST_SUITE_P(Groups, GenerationTest,
                         testing::Values(GenerationCase{"P21cGeneral", 1400, 0.1f, 0.2f, 0.3f, 4},
                                         GenerationCase{"P21cCentre", 1400, 0.5f, 0, 0.5f, 2},
                                         GenerationCase{"Fm3mGeneral", 22500, 0.11f, 0.23f, 0.37f, 192},
                                         GenerationCase{"Fm3mOrigin", 22500, 0, 0, 0, 4},
                                         GenerationCase{"Fm3mTetrahedral", 22500, 0.25f, 0.25f, 0.25f, 8},
                                         GenerationCase{"Fm3mAxis", 22500, 0, 0.2f, 0, 24},
                                         GenerationCase{"R3mHexagonalGeneral", 16600, 0.11f, 0.23f, 0.37f, 36},
                                         GenerationCase{"R3mHexagonalOrigin", 16600, 0, 0, 0, 3},
                                         GenerationCase{"R3mHexagonalAxis", 16600, 0, 0, 0.2f, 6},
                                         GenerationCase{"R3mRhombohedralGeneral", 16601, 0.11f, 0.23f, 0.37f, 12},
                                         GenerationCase{"R3mRhombohedralCentre", 16601, 0.5f, 0.5f, 0.5f, 1},
                                         GenerationCase{"R3mRhombohedralAxis", 16601, 0.2f, 0.2f, 0.2f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Special positions as files give them: rounded to three or four decimals. The site analysis and
// the atom sites must agree: a site of multiplicity m makes m atoms in the cell.
struct RoundedCase {
    const char* name;
    int code;
    float a, c;  // hexagonal or cubic axes
    float x, y, z;
    char letter;
    int multiplicity;
};

class RoundedPositionTest : public testing::TestWithParam<RoundedCase> {};

TEST_P(RoundedPositionTest, LetterMultiplicityAndAtoms)
{
    const RoundedCase& t = GetParam();
    CSymmetry symmetry;
    symmetry.SetCode(t.code);
    CCell cell;
    // The code divided by 100 is the space group number. Groups from 195 on are cubic and take
    // gamma 90, while 19400 gives 194 and the hexagonal angle 120.
    cell.SetParameters(t.a, t.a, t.c, 90, 90, t.code / 100 >= 195 ? 90 : 120);
    CParms parms;
    parms.sites.Add(OxygenSite(t.x, t.y, t.z));
    ASSERT_EQ(parms.AssignWyckoffPositions(symmetry, &cell), 1);
    EXPECT_EQ(parms.sites[0].wyckoffLetter, t.letter);
    EXPECT_EQ(parms.sites[0].multiplicity, t.multiplicity);

    CAtomSites sites;
    // Letter and atoms come from separate calls, so a tolerance changed in one of them alone shows
    // up here as a differing count.
    EXPECT_EQ(sites.Generate(&parms, &symmetry, &cell), t.multiplicity);
    // The coordinates stay as given, and the first atom is the site itself.
    const float given[3] = {t.x, t.y, t.z};
    // The comparison is exact: a position recognised as special must not be moved onto its ideal
    // place.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(parms.sites[0].xyz[axis], given[axis]);
        EXPECT_EQ(sites.sites[0].xyz[axis], given[axis]);
    }
}

// In a 5 Angstrom cell x = 0.167 gives 2x = 0.334 against 0.333, about 0.005 Angstrom off, so the
// site still counts as special. With two decimals 0.33 is within 0.005 of 1/3 and is accepted even
// along 15 Angstrom, but 0.31 is 0.023 away, more than rounding explains, and only the mirror at z
// = 1/4 remains.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundedPositionTest,
    testing::Values(RoundedCase{"ThreeFoldAxisThreeDecimals", 19400, 5, 8, 0.333f, 0.667f, 0.063f, 'f', 4},
                    RoundedCase{"ThreeFoldAxisFourDecimals", 19400, 5, 8, 0.3333f, 0.6667f, 0.0625f, 'f', 4},
                    RoundedCase{"ThreeFoldAxisInALargeCell", 19400, 15, 8, 0.333f, 0.667f, 0.063f, 'f', 4},
                    RoundedCase{"DoubledXThreeDecimals", 19400, 5, 8, 0.167f, 0.333f, 0.25f, 'h', 6},
                    RoundedCase{"DoubledXFourDecimals", 19400, 5, 8, 0.1667f, 0.3333f, 0.25f, 'h', 6},
                    RoundedCase{"DoubledXOtherImage", 19400, 5, 8, 0.833f, 0.667f, 0.75f, 'h', 6},
                    RoundedCase{"EdgeCentreOffByRounding", 19400, 5, 8, 0.5004f, 0.0f, 0.2504f, 'h', 6},
                    RoundedCase{"FaceCentreOffByRounding", 22500, 5.6f, 5.6f, 0.5004f, 0.0f, 0.0f, 'b', 4},
                    // 0.02 Angstrom off the mirror at z = 1/4: a general position.
                    RoundedCase{"NearAMirror", 19400, 5, 8, 0.1f, 0.3f, 0.2525f, 'l', 24},
                    // A split atom 0.2 Angstrom off the mirror: both halves stay.
                    RoundedCase{"SplitAcrossAMirror", 19400, 5, 8, 0.1f, 0.3f, 0.275f, 'l', 24},
                    RoundedCase{"OnTheMirror", 19400, 5, 8, 0.1f, 0.3f, 0.25f, 'j', 12},
                    // Two decimals: within the rounding of the digits given, whatever the cell.
                    RoundedCase{"ThreeFoldAxisTwoDecimals", 19400, 15, 8, 0.33f, 0.67f, 0.06f, 'f', 4},
                    RoundedCase{"DoubledXTwoDecimals", 19400, 15, 8, 0.17f, 0.33f, 0.25f, 'h', 6},
                    RoundedCase{"DoubledXTwoDecimalsOtherImage", 19400, 15, 8, 0.83f, 0.67f, 0.75f, 'h', 6},
                    RoundedCase{"TwoDecimalsOffTheAxis", 19400, 15, 8, 0.31f, 0.67f, 0.25f, 'j', 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomSitesTest, WithoutACellRoundedPositionsCompareOnTheAxes)
{
    CSymmetry symmetry;
    symmetry.SetCode(19400);
    CParms parms;
    parms.sites.Add(OxygenSite(0.333f, 0.667f, 0.063f));  // within 0.0005 of (1/3, 2/3) on each axis
    parms.sites.Add(OxygenSite(0.167f, 0.333f, 0.25f));  // 2x is 0.001 off
    EXPECT_EQ(parms.AssignWyckoffPositions(symmetry), 2);
    EXPECT_EQ(parms.sites[0].wyckoffLetter, 'f');
    EXPECT_EQ(parms.sites[1].wyckoffLetter, 'j');
    CAtomSites sites;
    // The second site stays on the mirror only and makes 12 atoms; with a cell it is recognised as
    // special and makes 6, as the next test shows.
    EXPECT_EQ(sites.Generate(&parms, &symmetry), 4 + 12);
}

// The same two sites pass through the whole update, which must hand the cell to both the Wyckoff
// analysis and the generation; without it the second letter would be j and the count 4 + 12.
TEST(AtomSitesTest, TheUpdateFromParametersComparesThroughTheCell)
{
    CStructure s;
    s.symmetry.SetCode(19400);
    s.cell.SetParameters(5, 5, 8, 90, 90, 120);
    s.parms.sites.Add(OxygenSite(0.333f, 0.667f, 0.063f));
    s.parms.sites.Add(OxygenSite(0.167f, 0.333f, 0.25f));
    s.UpdateFromParameters();
    EXPECT_EQ(s.parms.sites[0].wyckoffLetter, 'f');
    EXPECT_EQ(s.parms.sites[1].wyckoffLetter, 'h');
    EXPECT_EQ(s.atomSites.sites.GetSize(), 4 + 6);
    EXPECT_EQ(s.parms.sites[1].xyz[1], 0.333f);
}

TEST(AtomSitesTest, OrderAndUnreducedCoordinates)
{
    CSymmetry symmetry;
    symmetry.SetCode(22500);
    CParms parms;
    parms.sites.Add(OxygenSite(0.11f, 0.23f, 0.37f));
    parms.sites.Add(OxygenSite(0, 0, 0));
    CAtomSites sites;
    // The centring runs fastest, then the operator, then the site. With four centrings index 4 is
    // the first with operator 1, and index 192 begins the second site, whose four atoms differ in
    // centring alone.
    ASSERT_EQ(sites.Generate(&parms, &symmetry), 192 + 4);
    const CAtomSite& first = sites.sites[0];
    EXPECT_EQ(first.parmIndex, 0);
    EXPECT_EQ(first.op, 0);
    EXPECT_EQ(first.centring, 0);
    EXPECT_EQ(sites.sites[1].op, 0);
    EXPECT_EQ(sites.sites[1].centring, 1);
    EXPECT_EQ(sites.sites[4].op, 1);
    EXPECT_EQ(sites.sites[192].parmIndex, 1);
    EXPECT_EQ(sites.sites[195].centring, 3);

    // -x of 0.11 stays -0.11.
    CSymmetry p1bar;
    p1bar.SetCode(200);
    // The general site gives two atoms and the origin one. Generated coordinates are not brought
    // into the cell, so the image keeps -0.11 and does not become 0.89.
    ASSERT_EQ(sites.Generate(&parms, &p1bar), 3);
    EXPECT_EQ(sites.sites[1].xyz[0], -0.11f);
    EXPECT_EQ(sites.sites[1].op, 1);
}

// Inversion puts the image of x at -x, so the two lie 2x apart. At 0.008 they merge only when the
// esd is as large as 0.01; at 0.0004 they merge without one.
TEST(AtomSitesTest, CoordinateEsdsWidenTheMerge)
{
    EXPECT_EQ(Count(200, 0.004f, 0, 0), 2);
    EXPECT_EQ(Count(200, 0.004f, 0, 0, 0.0001f), 2);
    EXPECT_EQ(Count(200, 0.004f, 0, 0, 0.01f), 1);  // 0.008 apart
    EXPECT_EQ(Count(200, 0.0002f, 0, 0), 1);  // 0.0004 apart
}

TEST(AtomSitesTest, MembersAndDuplicatesGenerateNothing)
{
    CSymmetry symmetry;
    symmetry.SetCode(1400);
    CParms parms;
    CParm head = OxygenSite(0.1f, 0.2f, 0.3f), member = head, earlier = OxygenSite(0.3f, 0.3f, 0.3f);
    head.siteFlags = SiteMixedHead;
    member.siteFlags = SiteMixedMember;
    earlier.siteFlags = SiteDuplicate;
    // This is the image (-x, y + 1/2, 1/2 - z) of the site before it, so that site already
    // generates the atom here.
    CParm later = OxygenSite(-0.3f, 0.8f, 0.2f);
    later.siteFlags = SiteDuplicate;
    later.duplicateOf = 2;
    CParm undefined = OxygenSite(0.1f, -999, 0.3f);
    for (const CParm& p : {head, member, earlier, later, undefined})
        parms.sites.Add(p);
    CAtomSites sites;
    // The head and the earlier duplicate give four atoms each. A duplicate is left out only when
    // duplicateOf names another site; the flag alone does not stop it. The member and the site
    // with an undefined y give nothing.
    ASSERT_EQ(sites.Generate(&parms, &symmetry), 8);
    EXPECT_EQ(sites.sites[0].parmIndex, 0);
    EXPECT_EQ(sites.sites[4].parmIndex, 2);

    // Without symmetry no operator makes the later duplicate's atom, so it stands for itself at
    // index 3; the member and the undefined site are still skipped.
    ASSERT_EQ(sites.GenerateWithoutSymmetry(&parms), 3);
    EXPECT_EQ(sites.sites[2].parmIndex, 3);
    EXPECT_EQ(sites.sites[2].xyz[1], 0.8f);
    EXPECT_EQ(sites.sites[2].op, 0);
}

// An empty site list clears what an earlier generation left and gives 0, while a null argument
// gives -1. A symmetry with no code set yields no atoms even for a valid site.
TEST(AtomSitesTest, MissingOrEmptyInputs)
{
    CSymmetry symmetry;
    symmetry.SetCode(1400);
    CParms parms;
    CAtomSites sites;
    sites.sites.SetSize(3);
    EXPECT_EQ(sites.Generate(&parms, &symmetry), 0);
    EXPECT_TRUE(sites.sites.IsEmpty());
    EXPECT_EQ(sites.Generate(nullptr, &symmetry), -1);
    EXPECT_EQ(sites.Generate(&parms, nullptr), -1);
    EXPECT_EQ(sites.GenerateWithoutSymmetry(nullptr), -1);
    parms.sites.Add(OxygenSite(0.1f, 0.2f, 0.3f));
    CSymmetry empty;
    EXPECT_EQ(sites.Generate(&parms, &empty), 0);
}

TEST(AtomSitesTest, FindAtPositionDoesNotWrap)
{
    CAtomSites sites;
    CAtomSite s;
    s.xyz[0] = 0.0001f, s.xyz[1] = 0.5f, s.xyz[2] = -0.25f;
    sites.sites.Add(s);
    const float near[3] = {1.0004f, 0.5f, 0.75f};
    const float across[3] = {0.9999f, 0.5f, 0.75f};
    const float off[3] = {0.0001f, 0.501f, 0.75f};
    // Both positions are reduced into the cell first: 1.0004 becomes 0.0004, and the stored z of
    // -0.25 becomes 0.75.
    EXPECT_EQ(sites.FindAtPosition(near), &sites.sites[0]);
    // Reduced, 0.9999 and 0.0001 are only 0.0002 apart across the cell edge, but the difference is
    // taken directly and is almost 1.
    EXPECT_EQ(sites.FindAtPosition(across), nullptr);
    EXPECT_EQ(sites.FindAtPosition(off), nullptr);
}

TEST(AtomSitesTest, SnapshotRoundTrip)
{
    CSymmetry symmetry;
    symmetry.SetCode(1400);
    CParms parms;
    parms.sites.Add(OxygenSite(0.1f, 0.2f, 0.3f));
    CAtomSites sites;
    sites.Generate(&parms, &symmetry);
    const auto bytes = recordbytes::Store([&](CArchive& ar) { sites.SerializeBackup(ar); });
    // The snapshot is a count of 4 bytes followed by 20 for each of the four sites.
    EXPECT_EQ(bytes.size(), 4u + 4 * 20);
    CAtomSites read;
    recordbytes::Load(bytes, [&](CArchive& ar) { read.SerializeBackup(ar); });
    EXPECT_EQ(recordbytes::Store([&](CArchive& ar) { read.SerializeBackup(ar); }), bytes);
    // This group has no centring, so the index of a generated general position equals its
    // operator.
    EXPECT_EQ(read.sites[3].op, 3);
}

}  // namespace
