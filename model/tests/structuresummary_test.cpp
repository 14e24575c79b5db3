/*
 * Checks the descriptive values a structure derives from its sites: formula sum and weight,
 * density, Pearson code, formula type, atom type pairs and the texts for symmetry codes and
 * coordinates. Most inputs are built by hand, with Fill setting multiplicities directly so that
 * the expected counts can be worked out on paper; the rock salt test instead goes through
 * DefineStructure and its space group. Several functions write into a caller's string, and the
 * tests pin down whether a failed call leaves that string alone or empties it.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SiteSpec {
    int element;
    float charge;
    int multiplicity;
    float x;
    // The value -999 marks an occupancy as not given, and such a site counts in full.
    float occupancy = -999.0f;
};

// Sites of given multiplicities at distinct positions of a P 1 cell; the multiplicities are set
// by hand, as the space group would give them.
void Fill(CStructure& s, const std::vector<SiteSpec>& specs, int z = 1)
{
    // The cell is prepared without sites, which are appended afterwards, so the multiplicities set
    // below are the ones the tested functions read.
    PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f, {});
    for (const SiteSpec& spec : specs) {
        CParm site = BuildSite(spec.element, spec.charge, spec.x, 0.0f, 0.0f);
        site.multiplicity = BYTE(spec.multiplicity);
        site.occupancy = spec.occupancy;
        s.parms.sites.Add(site);
    }
    s.crystalData.z = z;
}

struct FormulaCase {
    std::vector<SiteSpec> sites;
    int z;
    const char* sum;
    float weight;
};

class FormulaSumTest : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaSumTest, CountsPerFormulaUnit)
{
    CStructure s;
    Fill(s, GetParam().sites, GetParam().z);
    // The preset text shows whether the call wrote anything: with no countable site it must
    // survive, and the returned weight is -999.
    CString text = "untouched";
    EXPECT_NEAR(s.GetFormulaSum(text), GetParam().weight, 1e-3f);
    EXPECT_EQ(text, GetParam().sum);
}

// Each count is multiplicity times occupancy divided by Z. The first case gives 4/4 = 1 Si,
// printed without a number, and 8/4 = 2 O; the second gives 2/4 = 0.5 Na and 9/4 = 2.25 Cl, so
// fractions are kept. In the third, 0.5 + 1 = 1.5 O.
INSTANTIATE_TEST_SUITE_P(
    Sums, FormulaSumTest,
    testing::Values(FormulaCase{{{14, 4, 4, 0.0f}, {8, -2, 8, 0.1f}}, 4, "Si O2", 28.0855f + 2 * 15.9994f},
                    FormulaCase{
                        {{11, 1, 2, 0.0f}, {17, -1, 9, 0.1f}}, 4, "Na0.5 Cl2.25", (2 * 22.9898f + 9 * 35.4527f) / 4},
                    // Z 0 counts as 1; occupancy scales the count; a second site adds to its element.
                    FormulaCase{{{8, -2, 1, 0.0f, 0.5f}, {8, -2, 1, 0.2f}}, 0, "O1.5", 1.5f * 15.9994f},
                    FormulaCase{{{0, 0, 1, 0.0f}}, 1, "untouched", -999.0f}));

TEST(FormulaSumTest, AThirtyThirdElementEndsTheSum)
{
    CStructure s;
    Fill(s, {});
    for (int e = 1; e <= 34; ++e) {
        CParm site = BuildSite(e, 0.0f, 0.01f * float(e), 0.0f, 0.0f);
        site.multiplicity = 1;
        s.parms.sites.Add(site);
    }
    CString text;
    s.GetFormulaSum(text);
    // Germanium (32) is the last element counted; arsenic and selenium are not.
    EXPECT_EQ(text.Right(3), " Ge");
    EXPECT_EQ(text.Find("As"), -1);
}

TEST(CrystalDataTest, RockSaltHasItsDensityAndDescriptors)
{
    CStructure s;
    CArray<CParm> sites;
    sites.Add(BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f));
    sites.Add(BuildSite(17, -1.0f, 0.5f, 0.5f, 0.5f));
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    ASSERT_TRUE(s.DefineStructure("F m -3 m", cell, sites));
    s.crystalData.z = 4;
    EXPECT_EQ(s.UpdateCrystalData(), 1);
    EXPECT_EQ(s.biblio.formulaSum, "Na Cl");
    EXPECT_NEAR(s.crystalData.calculatedFormulaWeight, 58.4425f, 1e-3f);
    // Density is Z times the formula weight over the volume, with 0.60225 turning atomic mass
    // units per cubic ångström into g/cm³: 233.77 / 179.41 / 0.60225 is about 2.164.
    EXPECT_NEAR(s.crystalData.calculatedDensity, 4 * 58.4425 / (5.64 * 5.64 * 5.64) / 0.60225, 1e-3);
    // The code joins cubic, F-centred and the atoms per cell, 4 Na + 4 Cl = 8.
    EXPECT_EQ(s.biblio.pearsonCode, "cF8");
    EXPECT_EQ(s.biblio.formulaType, "AX");
    EXPECT_EQ(s.biblio.wyckoffSequence, "ba");
}

TEST(CrystalDataTest, NoCountedSiteLeavesNoWeightAndNoDensity)
{
    CStructure s;
    Fill(s, {{0, 0, 1, 0.0f}});
    // A volume is supplied so that the missing weight alone keeps the density unset.
    s.crystalData.volume = 1000.0f;
    s.biblio.formulaSum = "kept";
    s.UpdateCrystalData();
    EXPECT_EQ(s.biblio.formulaSum, "kept");
    EXPECT_EQ(s.crystalData.calculatedFormulaWeight, -999.0f);
    EXPECT_EQ(s.crystalData.calculatedDensity, -999.0f);
}

TEST(PearsonCodeTest, RhombohedralCellsCountTheirPrimitiveThird)
{
    CStructure s;
    Fill(s, {{8, -2, 6, 0.0f}, {8, -2, 6, 0.1f}, {3, 1, 3, 0.2f}, {41, 5, 3, 0.3f}});
    s.symmetry.number = 167;
    s.symmetry.latticeType = 7;
    CString code;
    EXPECT_TRUE(s.GetPearsonCode(code));
    // The multiplicities add up to 6 + 6 + 3 + 3 = 18 in the hexagonal cell, and a third of that
    // is 6.
    EXPECT_EQ(code, "hR6");
    // A mixed member shares its position with another site and is not counted again: (18 - 6) / 3
    // = 4.
    s.parms.sites[0].siteFlags |= SiteMixedMember;
    s.GetPearsonCode(code);
    EXPECT_EQ(code, "hR4");
    // Without a valid cell the call fails and empties the text, unlike the formula sum, which
    // leaves its text untouched.
    s.cellValid = 0;
    EXPECT_FALSE(s.GetPearsonCode(code));
    EXPECT_EQ(code, "");
}

struct TypeCase {
    std::vector<SiteSpec> sites;
    const char* type;
};

class FormulaTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(FormulaTypeTest, ReducedCountsPerClass)
{
    CStructure s;
    Fill(s, GetParam().sites);
    CString text;
    s.GetFormulaType(text);
    EXPECT_EQ(text, GetParam().type);
}

// Counts are summed per species and divided by their common factor: 8, 16 and 32 become 1, 2 and
// 4, giving AB2X4. Cations take letters from A, anions X and uncharged atoms N. In the shared
// position sodium at 0.7 outweighs potassium at 0.3, so four cations face four anions and the
// result is AX.
INSTANTIATE_TEST_SUITE_P(Types, FormulaTypeTest,
                         testing::Values(TypeCase{{{12, 2, 8, 0.0f}, {13, 3, 16, 0.1f}, {8, -2, 32, 0.2f}}, "AB2X4"},
                                         TypeCase{{{6, 0, 4, 0.0f}, {6, 0, 4, 0.1f}}, "N"},
                                         // Protons are left out; a shared position counts its dominant species.
                                         TypeCase{{{1, 1, 4, 0.0f}, {14, 4, 4, 0.1f}, {8, -2, 8, 0.2f}}, "AX2"},
                                         TypeCase{{{11, 1, 4, 0.0f, 0.7f}, {19, 1, 4, 0.0f, 0.3f}, {17, -1, 4, 0.5f}},
                                                  "AX"},
                                         TypeCase{{{0, 0, 4, 0.0f}}, ""}));

TEST(FormulaTypeTest, FourteenCationsOverflow)
{
    CStructure s;
    Fill(s, {});
    // Elements 20 to 33 make fourteen different cations. Thirteen get the letters A to M; the next
    // would be N, which already stands for uncharged atoms, and the text ends in dots instead.
    for (int e = 0; e < 14; ++e) {
        CParm site = BuildSite(20 + e, 1.0f, 0.05f * float(e), 0.0f, 0.0f);
        site.multiplicity = 1;
        s.parms.sites.Add(site);
    }
    CString text;
    s.GetFormulaType(text);
    EXPECT_EQ(text, "ABCDEFGHIJKLM...");
}

TEST(AtomTypePairTest, EveryPairOfSimpleTypesOnceAppended)
{
    CStructure s;
    Fill(s, {{11, 1, 1, 0.0f}, {17, -1, 1, 0.5f}});
    s.atomTypes.Build(&s.parms, s.atomDesigns);
    CAtomType mixed;
    mixed.element = MixedElement;
    s.atomTypes.types.Add(mixed);
    CArray<CDiff42AtomTypePair> pairs;
    // The array starts with one entry to show that pairs are appended. Two simple types give
    // 11-11, 11-17 and 17-17, so the total is 1 + 3 = 4; the mixed type adds none.
    pairs.SetSize(1);
    EXPECT_EQ(s.BuildAtomTypePairs(pairs), 4);
    EXPECT_EQ(pairs[1].element1, 11);
    EXPECT_EQ(pairs[1].element2, 11);
    EXPECT_EQ(pairs[2].element2, 17);
    EXPECT_EQ(pairs[2].charge2, -1.0f);
    EXPECT_EQ(pairs[3].element1, 17);
}

TEST(CodeTextTest, OperatorFootnoteAndKey)
{
    CStructure s;
    PrepareStructure(s, 200, 10.0f, 10.0f, 10.0f, 90.0f, {BuildSite(11, 1.0f, 0.1f, 0.2f, 0.3f)});
    CString text;
    // The arguments after the site index are the three cell shifts and then the operator, here the
    // inversion. Shifts 1, 0 and -1 give "1-x", "-y" and "-1-z", a zero shift being left out.
    s.GetSymmetryOperatorText(MakeCode(0, 1, 0, -1, 1), text);
    EXPECT_EQ(text, "1-x, -y, -1-z");
    s.cellValid = 0;
    s.GetSymmetryOperatorText(MakeCode(0, 1, 0, -1, 1), text);
    EXPECT_EQ(text, "x, y, z");

    const SymmetryCode code = MakeCode(3, 1, 0, -1, 1);
    // The key packs the operator into the low byte and each shift, raised by 128, into a byte of
    // its own: 1, 0 and -1 become 129, 128 and 127. Site index 3 is not part of it, so atoms of
    // different sites share a footnote when they share an operation.
    EXPECT_EQ(OperationKey(code), LONG(1 | 129 << 8 | 128 << 16 | 127 << 24));
    CArray<LONG> keys;
    keys.Add(OperationKey(MakeCode(0)));
    keys.Add(OperationKey(MakeCode(0, 5)));
    keys.Add(OperationKey(code));
    // The footnote number is the key's place in the list counted from one, so the third key gives
    // iii.
    EXPECT_TRUE(FormatSymmetryFootnote(text, code, keys));
    EXPECT_EQ(text, "{\\super iii}");
    // The identity gets no footnote although its key is in the list; the text is emptied.
    EXPECT_FALSE(FormatSymmetryFootnote(text, MakeCode(2), keys));
    EXPECT_EQ(text, "");
    // A shift of 4 has no key in the list, which holds 5, so there is no footnote to refer to.
    EXPECT_FALSE(FormatSymmetryFootnote(text, MakeCode(0, 4), keys));
}

TEST(CodeTextTest, CoordinatesWithUncertaintiesAndFractions)
{
    CStructure s;
    PrepareStructure(s, 200, 10.0f, 10.0f, 10.0f, 90.0f, {BuildSite(11, 1.0f, 0.1f, 0.25f, 0.3f)});
    // The uncertainty sets the number of decimals: 0.0002 puts its digit 2 behind the fourth one.
    // With specialPosition set, 0.25 can be written as the fraction 1/4.
    s.parms.sites[0].esd[0] = 0.0002f;
    s.parms.sites[0].specialPosition = 1;
    const int atom = PlaceAtom(s, MakeCode(0, 0, 0, 0, 1));
    CString text;
    s.FormatAtomCoordinates(atom, 0, text);
    EXPECT_EQ(text, "-0.1000(2), -1/4, -0.30000");
    // The second mode multiplies by the 10 Å edges, the uncertainty included: 0.0002 becomes
    // 0.002, still shown as (2), and the quarter becomes a plain -2.500.
    s.FormatAtomCoordinates(atom, 1, text);
    EXPECT_EQ(text, "-1.000(2), -2.500, -3.000");
}

}  // namespace
