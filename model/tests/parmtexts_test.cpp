/*
 * Checks the text side of crystal sites: reading Wyckoff strings, writing type, charge, occupancy
 * and position texts, and deriving labels, sequences and compositions from a whole set. The first
 * tests work on a lone CParm, mostly built by LabelledSite; those on ParmsTextTest fill a CParms
 * through Add and then ask for results that depend on its sites. A coordinate or charge of -999
 * means unset, and the expected texts leave it out or show dots.
 */
#include "model/parms.h"

#include "platform/ui/listbox.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// strcpy does not check the length, so a label must fit the fixed array with its terminator; the
// longest used here is the seven characters of Oxygen9.
CParm LabelledSite(int element, const char* label, float x, float y, float z)
{
    CParm site;
    site.element = BYTE(element);
    std::strcpy(site.label, label);
    site.xyz[0] = x, site.xyz[1] = y, site.xyz[2] = z;
    return site;
}

// The expected number and letter hold for rejected texts too: "4" is invalid for want of a letter,
// yet its 4 is kept and the letter stays '?'.
struct WyckoffTextCase {
    const char* text;
    int multiplicity;
    char letter;
    BOOL valid;
};

class WyckoffTextTest : public testing::TestWithParam<WyckoffTextCase> {};

TEST_P(WyckoffTextTest, MultiplicityAndLetter)
{
    CParm site;
    EXPECT_EQ(site.SetWyckoffFromText(GetParam().text), GetParam().valid);
    EXPECT_EQ(site.multiplicity, GetParam().multiplicity);
    EXPECT_EQ(site.wyckoffLetter, GetParam().letter);
}

// Blanks around the text are skipped and a capital becomes a small letter. A missing number gives
// 0 and is still valid; so is 200b, whose number is refused and falls to 0, while 192, the largest
// multiplicity of a space group, is kept.
INSTANTIATE_TEST_SUITE_P(Texts, WyckoffTextTest,
                         testing::Values(WyckoffTextCase{"4e", 4, 'e', TRUE}, WyckoffTextCase{"E", 0, 'e', TRUE},
                                         WyckoffTextCase{"200b", 0, 'b', TRUE}, WyckoffTextCase{"4", 4, '?', FALSE},
                                         WyckoffTextCase{"", 0, '?', FALSE}, WyckoffTextCase{"   ", 0, '?', FALSE},
                                         WyckoffTextCase{" 16@  ", 16, '@', TRUE},
                                         WyckoffTextCase{"192a", 192, 'a', TRUE}));

TEST(ParmTextTest, TypeChargeOccupancyAndListLine)
{
    CParm site = LabelledSite(8, "O1", 0.25f, 0.5f, -999.0f);
    site.charge = -2.0f;
    site.hydrogens = 2;
    site.occupancy = 1.0f;
    site.multiplicity = 4;
    site.wyckoffLetter = 'e';
    CString text;
    EXPECT_EQ(site.GetTypeText(), "OH2");
    EXPECT_EQ(site.GetElementChargeText(text), "O-2");
    EXPECT_EQ(site.FormatOccupancy(text), " 1.000");
    // The second argument picks the separator, 0 for blanks and 1 for tabs. The unset z keeps its
    // column as dots.
    EXPECT_EQ(site.FormatListLine(text, 0), "OH2 'O1' -2.000 4e  0.250  0.500 ......  1.000");
    EXPECT_EQ(site.FormatListLine(text, 1), "OH2\t'O1'\t-2.000\t4e\t 0.250\t 0.500\t......\t 1.000");
    // With all three coordinates set, a full occupancy gives empty text; while z was unset it was
    // written out.
    site.xyz[2] = 0.0f;
    EXPECT_EQ(site.FormatOccupancy(text), "");
    site.charge = -999.0f;
    site.charge = 1.5f;
    EXPECT_EQ(site.GetElementChargeText(text), "O+1.5");
    // Element 110 has no symbol. The hydrogens are cleared too, because a count of 2 adds H2 to
    // the text, as in OH2 above.
    site.element = 110;
    site.hydrogens = 0;
    EXPECT_EQ(site.GetTypeText(), "");
}

TEST(ParmTextTest, DataSheetRowAndPosition)
{
    CParm site = LabelledSite(14, "Si1", 0.5f, 0.12345f, 0.25f);
    // An esd is written in units of the last digit: 0.00012 on 0.12345 gives 0.12345(12), and
    // 0.0004 on 0.0123 gives 0.0123(4).
    site.esd[1] = 0.00012f;
    site.specialPosition = 1;
    site.charge = 4.0f;
    site.multiplicity = 8;
    site.wyckoffLetter = 'c';
    std::strcpy(site.siteSymmetry, "-1");
    site.occupancy = 0.5f;
    site.displacementKind = 4;
    site.isoDisplacement = 0.0123f;
    site.isoDisplacementEsd = 0.0004f;
    CString row;
    site.FormatDataSheetRow(row, 0x7F);
    EXPECT_EQ(row,
              "Si1\\tab +4\\tab 8\\i c\\i0 \\tab -1\\tab 0.5\\tab 1/2\\tab 0.12345(12)\\tab 1/4\\tab "
              "0.0123(4)\\tab ");
    CString position;
    EXPECT_TRUE(site.FormatPositionText(position));
    EXPECT_EQ(position, "1/2,0.12345(12),1/4");
    // One unset coordinate is enough to refuse the position, and the text of the earlier call must
    // not survive in the buffer.
    site.xyz[0] = -999.0f;
    EXPECT_FALSE(site.FormatPositionText(position));
    EXPECT_EQ(position, "");
}

// A structure that mixes full and partial sites keeps every row's columns under their headings.
TEST(ParmTextTest, DataSheetRowKeepsTheOccupancyColumnOfAFullSite)
{
    const struct {
        float occupancy;
        const char* row;
    } cases[] = {
        {0.5f, "Si1\\tab 0.5\\tab 0.50000\\tab 0.00000\\tab 0.25000\\tab "},
        {1.0f, "Si1\\tab \\tab 0.50000\\tab 0.00000\\tab 0.25000\\tab "},
    };
    for (const auto& c : cases) {
        CParm site = LabelledSite(14, "Si1", 0.5f, 0.0f, 0.25f);
        site.occupancy = c.occupancy;
        CString row;
        // The three bits together select label, occupancy and position. A full occupancy leaves
        // its cell blank but still writes the \tab, without which x would slide under the
        // occupancy heading.
        site.FormatDataSheetRow(row, 0x01 | 0x08 | 0x10);
        EXPECT_EQ(row, c.row) << c.occupancy;
    }
}

class ParmsTextTest : public testing::Test {
protected:
    void Add(int element, const char* label, char letter = 'a', float charge = -999.0f)
    {
        CParm site = LabelledSite(element, label, 0, 0, 0);
        site.wyckoffLetter = letter;
        site.charge = charge;
        parms.sites.Add(site);
    }
    CParms parms;
};

TEST_F(ParmsTextTest, UniqueLabelsStayWithinSevenCharacters)
{
    Add(8, "O");
    Add(8, "O1");
    Add(8, "Oxygen9");
    CString label;
    EXPECT_EQ(parms.MakeUniqueLabel("O", label, -1), "O2");
    EXPECT_EQ(parms.MakeUniqueLabel("O", label, 3), "O3");
    // Number 9 is taken by Oxygen9, so 10 is tried; its two digits leave room for five letters of
    // the stem. Without a start number, as below, a free stem gets no number and is just cut to
    // seven.
    EXPECT_EQ(parms.MakeUniqueLabel("Oxygen", label, 9), "Oxyge10");
    EXPECT_EQ(parms.MakeUniqueLabel("Carbonate", label, -1), "Carbona");
}

TEST_F(ParmsTextTest, RenumberingCountsPerElement)
{
    Add(8, "x");
    Add(14, "y");
    Add(8, "z");
    // With no symbol for element 110, the label is the bare counter.
    Add(110, "w");
    EXPECT_EQ(parms.RenumberLabels(), 4);
    EXPECT_STREQ(parms.sites[0].label, "O1");
    EXPECT_STREQ(parms.sites[1].label, "Si1");
    EXPECT_STREQ(parms.sites[2].label, "O2");
    EXPECT_STREQ(parms.sites[3].label, "1");
}

TEST_F(ParmsTextTest, WyckoffSequenceFromTheHighestLetterDown)
{
    Add(8, "O1", 'e');
    Add(8, "O2", 'E');
    Add(14, "Si1", 'd');
    Add(14, "Si2", 'a');
    Add(1, "H1", 'f', 1.0f);
    Add(1, "H2", 'g');
    Add(0, "X", 'h');
    CString text;
    // E counts as e, giving e2. The H1 site with charge +1 and the site of element 0 are left out,
    // so neither f nor h appears, while the hydrogen without a charge contributes g.
    EXPECT_EQ(parms.GetWyckoffSequence(text), 1);
    EXPECT_EQ(text, "ge2da");
    WORD counts[28];
    // Slots start with a at 0, so e is slot 4; on that scale g, the highest letter in the
    // sequence, is 6. The array is not initialised here, so the callee has to clear it before
    // counting.
    EXPECT_EQ(parms.CountWyckoffLetters(counts), 6);
    EXPECT_EQ(counts[4], 2);
}

TEST_F(ParmsTextTest, NoCountedSiteGivesNoSequence)
{
    Add(8, "O1", '?');
    // The old content shows that the text is emptied even when there is nothing to write.
    CString text = "x";
    EXPECT_EQ(parms.GetWyckoffSequence(text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(ParmsTextTest, CompositionOfPlainAndMixedSites)
{
    Add(8, "O1", 'a', -2.0f);
    parms.sites[0].occupancy = 0.5f;
    parms.sites[0].occupancyEsd = 0.02f;
    CString text;
    EXPECT_EQ(parms.GetSiteCompositionText(text, 0), 1);
    EXPECT_EQ(text, "O (-2): 0.50(2)");
    CMixedSite mixed;
    mixed.count = 2;
    mixed.elements[0] = 26, mixed.charges[0] = 2.5f, mixed.occupancies[0] = 0.6f;
    mixed.elements[1] = 12, mixed.charges[1] = -999.0f, mixed.occupancies[1] = 0.4f;
    parms.mixedSites.Add(mixed);
    // The index refers to parms.mixedSites. From here the components replace the site's own
    // element and its 0.50(2), and the result is their number; Mg has no charge set and so gets no
    // brackets.
    parms.sites[0].mixedSiteIndex = 0;
    EXPECT_EQ(parms.GetSiteCompositionText(text, 0), 2);
    EXPECT_EQ(text, "Fe (+2.500): 0.600; Mg: 0.400");
}

TEST_F(ParmsTextTest, ListBoxTakesTabbedLines)
{
    Add(8, "O1");
    CListBox list;
    parms.FillListBox(&list);
    ASSERT_EQ(list.GetCount(), 1);
    CString line;
    list.GetText(0, line);
    // Seven characters cover the type, the quoted label and both tabs, which shows that the tabbed
    // form is used.
    EXPECT_EQ(line.Left(7), "O\t'O1'\t");
}

}  // namespace
