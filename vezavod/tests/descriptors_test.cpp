/*
 * Checks the values derived from a structure's cell, sites and space group code: volume, sum
 * formula and weight, Wyckoff letters, ANX formula and Pearson symbol. Apart from the volume,
 * which needs only six cell values, each test fills the sites of a CVezavoder in memory and calls
 * one calculation, with no file involved. Much turns on when partly occupied sites share one place
 * and count once. The distance for that differs: 0.0001 for the letters, 0.00001 for the Pearson
 * symbol.
 */
#include "vezavod/descriptors.h"
#include "vezavod/elementtable.h"
#include "vezavod/vezavoder.h"

#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace vezavodtest;

namespace {

// A site with the values the calculations weigh. Charge and occupancy stay Unset unless given,
// which the calculations must tell from 0; the multiplicity is narrowed to a BYTE, so it must not
// exceed 255.
tagPARM Placed(int element, float x, float y, float z, int multiplicity, float charge = Unset, float occupancy = Unset)
{
    tagPARM p = Site(element, "X", x, y, z);
    p.multiplicity = BYTE(multiplicity);
    p.charge = charge;
    p.occupancy = occupancy;
    return p;
}

TEST(VezavodDescriptors, CellVolume)
{
    const float cubic[6] = {5.64f, 5.64f, 5.64f, 90, 90, 90};
    EXPECT_NEAR(CellVolume(cubic), 179.406f, 0.001f);
    // With gamma 120 the volume is 3 * 3 * 5 * sin 120, that is 45 * sqrt(3) / 2 or about 38.97.
    const float hexagonal[6] = {3, 3, 5, 90, 90, 120};
    EXPECT_NEAR(CellVolume(hexagonal), 45 * std::sqrt(3.0f) / 2, 0.001f);
    // Only beta is oblique, so the volume is 5 * 6 * 7 * sin 100, about 206.8; the factor
    // 0.017453292 turns degrees into radians.
    const float monoclinic[6] = {5, 6, 7, 90, 100, 90};
    EXPECT_NEAR(CellVolume(monoclinic), 210 * std::sin(100 * 0.017453292f), 0.001f);
    // One missing value is enough for no volume, be it a length (0, 1) or an angle (3, 5).
    for (int unset : {0, 3, 1, 5}) {
        float cell[6] = {5, 6, 7, 90, 100, 90};
        cell[unset] = Unset;
        EXPECT_EQ(CellVolume(cell), Unset) << unset;
    }
    // Three angles of 150 add up to more than 360 and close no cell: the term under the root, 1 -
    // 3 cos² + 2 cos³, is about -2.55. The result has to be Unset and not NaN.
    const float impossible[6] = {5, 5, 5, 150, 150, 150};
    EXPECT_EQ(CellVolume(impossible), Unset);
}

TEST(VezavodDescriptors, SumFormulaAndWeight)
{
    CVezavoder v(11, 32, "", "");
    // Two Si and four O in the cell with Z = 2 give Si O2 per formula unit and the weight 120.1686
    // / 2 = 60.0843. The second Si is listed after the oxygens and must join the first.
    v.m_crystalData.Z = 2;
    v.m_aParms.Add(Placed(14, 0, 0, 0, 1));
    for (int i = 0; i < 4; ++i)
        v.m_aParms.Add(Placed(8, 0.1f * float(i), 0, 0, 1));
    v.m_aParms.Add(Placed(14, 0.5f, 0, 0, 1));
    EXPECT_NEAR(v.ComputeSumFormula(), (2 * 28.0855f + 4 * 15.9994f) / 2, 1e-4f);
    EXPECT_EQ(std::string(v.m_strFormulaSum), "Si O2");

    // Multiplicity 0 counts once, a partial occupancy as its fraction, Z below 1 as 1.
    v.m_aParms.RemoveAll();
    v.m_crystalData.Z = -1;
    v.m_aParms.Add(Placed(6, 0, 0, 0, 0));
    v.m_aParms.Add(Placed(1, 0, 0, 0, 3, Unset, 0.5f));
    v.m_aParms.Add(Placed(0, 0, 0, 0, 4));
    v.m_aParms.Add(Placed(255, 0, 0, 0, 4));
    // One C and 3 * 0.5 H with Z taken as 1; the elements 0 and 255 add neither weight nor a
    // symbol, whatever their multiplicity.
    EXPECT_NEAR(v.ComputeSumFormula(), 12.011f + 1.5f * 1.0079f, 1e-4f);
    EXPECT_EQ(std::string(v.m_strFormulaSum), "C H1.5");
}

TEST(VezavodDescriptors, SumFormulaWithoutElementLimit)
{
    CVezavoder v(11, 32, "", "");
    std::string expected;
    // Room for a symbol of two letters and the closing zero.
    char symbol[3];
    for (int element = 1; element <= 40; ++element) {
        v.m_aParms.Add(Placed(element, 0, 0, 0, 1));
        expected += std::string(expected.empty() ? "" : " ") + ElementSymbolOf(symbol, element);
    }
    EXPECT_GT(v.ComputeSumFormula(), 0);
    EXPECT_EQ(std::string(v.m_strFormulaSum), expected);
}

TEST(VezavodDescriptors, NoSitesNoFormula)
{
    CVezavoder v(11, 32, "", "");
    // With nothing but a dummy site there is no formula to compute, and a formula read earlier
    // must survive the attempt.
    v.m_strFormulaSum = "kept";
    v.m_aParms.Add(Placed(0, 0, 0, 0, 1));
    EXPECT_EQ(v.ComputeSumFormula(), Unset);
    EXPECT_EQ(std::string(v.m_strFormulaSum), "kept");
}

TEST(VezavodDescriptors, WyckoffLetters)
{
    CVezavoder v(11, 32, "", "");
    auto add = [&](char letter, int element, float x, float charge = Unset, float occupancy = Unset) {
        tagPARM p = Placed(element, x, 0, 0, 1, charge, occupancy);
        p.wyckoff = letter;
        v.m_aParms.Add(p);
    };
    add('e', 8, 0.1f);
    add('E', 8, 0.2f);
    add('c', 14, 0.3f);
    add('a', 11, 0.4f);
    add('?', 11, 0.45f);
    add('b', 1, 0.5f, 1.0f);  // a proton does not count
    add('b', 0, 0.55f);  // nor a dummy
    add('d', 26, 0.6f, Unset, 0.5f);
    add('d', 27, 0.6f, Unset, 0.5f);  // shares its place with the site before
    add('@', 6, 0.7f);
    WORD counts[27];
    // Nine of the ten sites carry a letter, all but the one marked '?'. The return value includes
    // the proton, the dummy and both sites at 0.6, although the counts themselves add up to 6
    // only.
    EXPECT_EQ(v.CountWyckoffLetters(counts), 9);
    EXPECT_EQ(counts[4], 2);
    EXPECT_EQ(counts[3], 1);
    // Places 0 to 25 stand for a to z in either case, and place 26 for '@'.
    EXPECT_EQ(counts[26], 1);
    // The sequence runs from the last place down to the first, and a number follows a letter only
    // from 2 upwards.
    EXPECT_EQ(std::string(FormatWyckoffSequence(counts)), "@e2dca");

    CVezavoder none(11, 32, "", "");
    none.m_aParms.Add(Placed(11, 0, 0, 0, 1));
    // No site with a letter gives -1, which keeps "no letters known" apart from a count.
    EXPECT_EQ(none.CountWyckoffLetters(counts), -1);
}

TEST(VezavodDescriptors, ThousandsOfSharedPlacesCountOnceInAnyOrder)
{
    // Half-occupied pairs on one place, listed far apart and out of order along x, a partner a
    // hair away within the distance and one just beyond it: each place counts once, as a scan of
    // every earlier site counts it.
    CVezavoder v(11, 32, "", "");
    // Code 100 is P1, hence the "aP" of the symbol.
    v.m_nSpaceGroupCode = 100;
    const int places = 1500;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < places; ++i) {
            const int k = round == 0 ? i : places - 1 - i;
            // 7919 shares no factor with 1500, so every k gets an x of its own. Neighbouring
            // places are 1/1500 or about 0.00067 apart, well beyond the largest shift of 0.0002,
            // so that only intended partners can meet.
            const float x = float((k * 7919) % places) / places;
            const float hair = round == 0 ? 0.0f : (k % 3 == 0 ? 0.00009f : k % 3 == 1 ? 0.0002f : 0.0f);
            tagPARM p = Placed(26, x + hair, float(k % 10) / 10, 0.5f, 1, Unset, 0.5f);
            p.wyckoff = 'a';
            v.m_aParms.Add(p);
        }
    // Every third partner stands 0.0002 away: a place of its own for both tallies; every third
    // 0.00009 away: shared for the letters (0.0001), apart for the Pearson symbol (0.00001).
    WORD counts[27];
    v.CountWyckoffLetters(counts);
    // 1500 places and the 500 partners that are 0.0002 away make 2000 for the letters. The Pearson
    // symbol also keeps the 500 at 0.00009 apart and reaches 2500.
    EXPECT_EQ(counts[0], places + places / 3);
    EXPECT_EQ(std::string(v.ComputePearsonSymbol()), "aP" + std::to_string(places + 2 * places / 3));
}

// Places on either side of x = 0, one given as -0 and 0, count once each, and so they do with a
// site of no finite x among them, which leaves the sites in no order.
TEST(VezavodDescriptors, SharedPlacesOnEitherSideOfZero)
{
    for (const bool unordered : {false, true}) {
        SCOPED_TRACE(unordered ? "with a site of no finite x" : "every x finite");
        CVezavoder v(11, 32, "", "");
        v.m_nSpaceGroupCode = 100;
        // Seven sites on four places: -0.25, 0.3 and zero occur twice each, -0.6 once.
        for (const float x : {-0.25f, 0.3f, -0.0f, -0.25f, 0.0f, -0.6f, 0.3f}) {
            tagPARM p = Placed(26, x, 0.5f, 0.5f, 1, Unset, 0.5f);
            p.wyckoff = 'a';
            v.m_aParms.Add(p);
        }
        if (unordered) {
            // NaN compares false with every number, so sorting by x gives no dependable order. The
            // four places must still be found, and the new site is a fifth.
            tagPARM p = Placed(26, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f, 1, Unset, 0.5f);
            p.wyckoff = 'a';
            v.m_aParms.Add(p);
        }
        WORD counts[27];
        v.CountWyckoffLetters(counts);
        EXPECT_EQ(counts[0], unordered ? 5 : 4);
        EXPECT_EQ(std::string(v.ComputePearsonSymbol()), unordered ? "aP5" : "aP4");  // the NaN counts as set
    }
}

// Sites are listed in the order the calculation sees them, which matters because the letters are
// given out in that order.
struct AnxCase {
    const char* what;
    std::vector<tagPARM> sites;
    const char* formula;
};

TEST(VezavodDescriptors, AnxFormulas)
{
    // Positive sites are lettered from A, uncharged ones from N and negative ones from X; the
    // amounts are divided by their common factor, so 12 Al and 18 O give A2X3. Occupancies on a
    // shared place add up to one site: 0.4 Mg and 0.6 Fe are a single A. Two places 0.00009 apart
    // are one, but at 0.0002 the half Na stands alone: Na has 4 + 2 = 6, O 2 and Cl 4, which is
    // A3XY2.
    const AnxCase cases[] = {
        {"perovskite",
         {Placed(20, 0.5f, 0.5f, 0.5f, 1, 2), Placed(22, 0, 0, 0, 1, 4), Placed(8, 0.5f, 0, 0, 3, -2)},
         "ABX3"},
        {"perovskite without charges",
         {Placed(20, 0.5f, 0.5f, 0.5f, 1), Placed(22, 0, 0, 0, 1), Placed(8, 0.5f, 0, 0, 3)},
         "NOP3"},
        {"corundum", {Placed(13, 0, 0, 0.352f, 12, 3), Placed(8, 0.306f, 0, 0.25f, 18, -2)}, "A2X3"},
        {"rock salt", {Placed(11, 0, 0, 0, 4, 1), Placed(17, 0.5f, 0.5f, 0.5f, 4, -1)}, "AX"},
        {"mixed site, the larger occupancy names it",
         {Placed(12, 0, 0, 0, 2, 2, 0.4f), Placed(26, 0, 0, 0, 2, 2, 0.6f), Placed(8, 0.5f, 0.5f, 0.5f, 2, -2)},
         "AX"},
        {"a shared place listed apart, the first of equal occupancies names it",
         {Placed(11, 0.7f, 0, 0, 4, 1), Placed(8, 0.2f, 0.2f, 0.2f, 4, -2, 0.5f), Placed(17, 0.9f, 0.5f, 0, 4, -1),
          Placed(11, 0.2f - 0.00009f, 0.2f, 0.2f, 4, 1, 0.5f)},
         "AXY"},
        {"a place a little farther than the distance is another",
         {Placed(11, 0.7f, 0, 0, 4, 1), Placed(8, 0.2f, 0.2f, 0.2f, 4, -2, 0.5f), Placed(17, 0.9f, 0.5f, 0, 4, -1),
          Placed(11, 0.2f + 0.0002f, 0.2f, 0.2f, 4, 1, 0.5f)},
         "A3XY2"},
        {"silica with a proton left out",
         {Placed(14, 0, 0, 0, 3, 4), Placed(8, 0.4f, 0.2f, 0.1f, 6, -2), Placed(1, 0.1f, 0.1f, 0.1f, 6, 1)},
         "AX2"},
        {"nothing placed", {Site(11, "Na", Unset, 0, 0)}, ""},
        {"an occupancy that is not a number counts nothing",
         {Placed(11, 0, 0, 0, 4, 1, std::numeric_limits<float>::quiet_NaN()), Placed(17, 0.5f, 0.5f, 0.5f, 4, -1)},
         "AX4"},
    };
    for (const AnxCase& c : cases) {
        CVezavoder v(11, 32, "", "");
        for (const tagPARM& p : c.sites)
            v.m_aParms.Add(p);
        EXPECT_EQ(std::string(v.ComputeAnxFormula()), c.formula) << c.what;
    }
}

TEST(VezavodDescriptors, AnxListsThatOverflow)
{
    CVezavoder v(11, 32, "", "");
    // Fourteen different cations, but only the thirteen letters A to M before N begins the
    // uncharged ones: the rest becomes "...", and the anion still gets its X.
    for (int i = 0; i < 14; ++i)
        v.m_aParms.Add(Placed(3 + i, 0.01f * float(i), 0, 0, 1, 1));
    v.m_aParms.Add(Placed(8, 0.5f, 0.5f, 0.5f, 1, -2));
    EXPECT_EQ(std::string(v.ComputeAnxFormula()), "ABCDEFGHIJKLM...X");
}

TEST(VezavodDescriptors, PearsonSymbols)
{
    struct Case {
        const char* what;
        int code;
        std::vector<tagPARM> sites;
        const char* symbol;
    };
    // The number is the sum of the multiplicities. Hexagonal axes of an R group hold three times
    // the primitive cell, so 18 becomes 6, while on rhombohedral axes 4 + 6 stays 10. In the
    // monoclinic case the pair counts 4 once and the next site 2; a site without x and one of
    // multiplicity 0 add nothing, although the sum formula counts the latter once.
    const Case cases[] = {
        {"rock salt", 22500, {Placed(11, 0, 0, 0, 4), Placed(17, 0.5f, 0.5f, 0.5f, 4)}, "cF8"},
        {"R centred, hexagonal axes", 16600, {Placed(13, 0, 0, 0.3f, 18)}, "hR6"},
        {"corundum on rhombohedral axes",
         16701,
         {Placed(13, 0.35f, 0.35f, 0.35f, 4), Placed(8, 0.5f, 0, 0.25f, 6)},
         "hR10"},
        {"monoclinic, half-occupied pair once",
         1400,
         {Placed(26, 0.1f, 0.2f, 0.3f, 4, Unset, 0.5f), Placed(27, 0.1f, 0.2f, 0.3f, 4, Unset, 0.5f),
          Placed(8, 0, 0, 0, 2), Placed(8, Unset, 0, 0, 4), Placed(8, 0.5f, 0, 0, 0)},
         "mP6"},
        {"unknown code", 99999, {Placed(8, 0, 0, 0, 2)}, ""},
    };
    for (const Case& c : cases) {
        CVezavoder v(11, 32, "", "");
        v.m_nSpaceGroupCode = c.code;
        for (const tagPARM& p : c.sites)
            v.m_aParms.Add(p);
        EXPECT_EQ(std::string(v.ComputePearsonSymbol()), c.symbol) << c.what;
    }
}

}  // namespace
