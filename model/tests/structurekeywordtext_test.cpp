/*
 * Checks how keyword lines are turned into a space group, a cell, sites and powder reflections.
 * Read hands the lines to the structure as an array, in the order given, and the tests then look
 * at the members they should have filled. Lengths in the text are in nanometres and are stored in
 * Å. Reading works on whatever the structure holds, so a test can read twice or set values
 * beforehand to see what survives.
 */
#include "model/structure.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The structure after reading the lines.
void Read(CStructure& s, std::initializer_list<const char*> texts)
{
    CStringArray lines;
    for (const char* text : texts)
        lines.Add(text);
    // The result is 1 even when no line could be used, so it says nothing about single lines; the
    // tests have to look at the stored values.
    EXPECT_EQ(1, s.ReadKeywordStructure(lines));
}

TEST(ReadKeywordStructureTest, SpaceGroupCellSitesAndPowderLines)
{
    CStructure s;
    Read(s, {
                "TITL rock salt",
                "  SPGR 225",
                "BRAV 0 0 0",
                "CELL 0.564 0.564 0.564 90 90 90",
                "ATOM Na1 [Na] 4 a m-3m 0 0 0 1 0 [Na+]",
                "\tATOM Cl1 [Cl] 4 b m-3m 1/2 0.5000(2) .5 0.98 0",
                "PDIF 0.3256 20 1 1 1",
                "PDIF 0.2820 100 2 0 0",
            });

    // The code is the group number times 100 plus a setting, here 225 · 100 + 0. The number alone
    // is kept beside it.
    EXPECT_EQ(22500, s.symmetry.code);
    EXPECT_EQ(225, s.symmetry.number);
    EXPECT_EQ(48, s.symmetry.operatorCount);
    EXPECT_EQ(4, s.symmetry.centringCount);
    // 0.564 nm · 10 = 5.64 Å; angles are taken over unchanged.
    EXPECT_FLOAT_EQ(5.64f, s.cell.a);
    EXPECT_FLOAT_EQ(5.64f, s.cell.c);
    EXPECT_FLOAT_EQ(90.0f, s.cell.gamma);

    ASSERT_EQ(2, s.parms.sites.GetSize());
    const CParm& na = s.parms.sites[0];
    EXPECT_EQ(11, na.element);
    EXPECT_STREQ("Na1", na.label);
    EXPECT_EQ(4, na.multiplicity);
    EXPECT_EQ('a', na.wyckoffLetter);
    EXPECT_STREQ("m-3m", na.siteSymmetry);
    EXPECT_FLOAT_EQ(0.0f, na.xyz[2]);
    EXPECT_FLOAT_EQ(1.0f, na.occupancy);
    const CParm& cl = s.parms.sites[1];
    EXPECT_EQ(17, cl.element);
    EXPECT_EQ('b', cl.wyckoffLetter);
    // A fraction, a value with its uncertainty (dropped) and a bare decimal.
    EXPECT_FLOAT_EQ(0.5f, cl.xyz[0]);
    EXPECT_FLOAT_EQ(0.5f, cl.xyz[1]);
    EXPECT_FLOAT_EQ(0.5f, cl.xyz[2]);
    // The digit in 0.5000(2) is read past and not stored, so the uncertainty keeps the undefined
    // value -999.
    EXPECT_EQ(-999.0f, cl.esd[1]);
    EXPECT_FLOAT_EQ(0.98f, cl.occupancy);

    // The powder lines: d in nanometres, read at copper's wavelength.
    ASSERT_EQ(2, s.powder.dataReflections.GetSize());
    EXPECT_NEAR(3.256, s.powder.dataReflections[0].d, 1e-6);
    EXPECT_EQ(37, s.powder.dataFormat);
}

TEST(ReadKeywordStructureTest, CompositionsBecomeOneSiteEachAtTheSamePosition)
{
    // One ATOM line with the sites expected from the composition in its square brackets, in the
    // order written.
    struct Case {
        const char* line;
        std::vector<std::pair<int, float>> sites;  // element, occupancy
    };
    // Each part's fraction is multiplied by the site occupancy: 0.25 · 0.8 = 0.2 and 0.75 · 0.8 =
    // 0.6. A part without a symbol and an unknown symbol both become element 255, and a negative
    // occupancy ends as 0. Without a closed pair of brackets holding something the line gives no
    // site.
    const Case cases[] = {
        {"ATOM M1 [0.5Fe+0.5Ni] 8 c -43m 1/4 1/4 1/4 1 0", {{26, 0.5f}, {28, 0.5f}}},
        // A number behind the symbol is not read.
        {"ATOM M1 [Fe0.5+Ni0.5] 8 c -43m 1/4 1/4 1/4 1 0", {{26, 1.0f}, {28, 1.0f}}},
        {"ATOM M1 [ .25Fe + 0.75 ] 8 c -43m 1/4 1/4 1/4 0.8 0", {{26, 0.2f}, {255, 0.6f}}},
        // An element the table does not know; a negative site occupancy.
        {"ATOM Q1 [Qq] 8 c -43m 1/4 1/4 1/4 -2 0", {{255, 0.0f}}},
        // No occupancy word: a full site.
        {"ATOM O1 [O] 8 c -43m 1/4 1/4 1/4", {{8, 1.0f}}},
        {"ATOM O1 [] 8 c -43m 1/4 1/4 1/4 1 0", {}},
        {"ATOM O1 O 8 c -43m 1/4 1/4 1/4 1 0", {}},
        {"ATOM O1 [O 8 c -43m 1/4 1/4 1/4 1 0", {}},
    };
    for (const Case& c : cases) {
        // A fresh structure for each line keeps the sites of one case out of the next one's count.
        CStructure s;
        Read(s, {c.line});
        ASSERT_EQ(INT_PTR(c.sites.size()), s.parms.sites.GetSize()) << c.line;
        for (size_t i = 0; i < c.sites.size(); ++i) {
            const CParm& site = s.parms.sites[INT_PTR(i)];
            EXPECT_EQ(c.sites[i].first, site.element) << c.line;
            EXPECT_FLOAT_EQ(c.sites[i].second, site.occupancy) << c.line;
            // Sites from one line share its label, so each is compared with the first.
            EXPECT_STREQ(s.parms.sites[0].label, site.label) << c.line;
            EXPECT_FLOAT_EQ(0.25f, site.xyz[1]) << c.line;
        }
    }
}

TEST(ReadKeywordStructureTest, LinesThatDoNotReadChangeNothing)
{
    CStructure s;
    // Values set beforehand show that a rejected line keeps the old ones. The numbers 0 and 231
    // lie just outside the 230 space groups, five cell values are one too few, and 1e39 exceeds
    // the range of a float.
    s.symmetry.SetCode(1400);
    s.cell.SetParameters(7.23f, 8.06f, 9.34f, 90, 104.5f, 90);
    Read(s, {
                "SPGR 0",
                "SPGR 231",
                "SPGR Fm-3m",
                "SPGR",
                "CELL 0.5 0.5 0.5 90 90",
                "CELL 0.5 0.5 1e39 90 90 90",
                "CELL",
                "ATOM X1",
                "ATOM O1 [O] 2 a ? zero 0 0",
            });
    EXPECT_EQ(1400, s.symmetry.code);
    EXPECT_FLOAT_EQ(7.23f, s.cell.a);
    EXPECT_FLOAT_EQ(104.5f, s.cell.beta);
    // A coordinate that does not read stays undefined.
    ASSERT_EQ(1, s.parms.sites.GetSize());
    EXPECT_EQ(-999.0f, s.parms.sites[0].xyz[0]);
    EXPECT_FLOAT_EQ(0.0f, s.parms.sites[0].xyz[1]);

    // Keywords in any case; a later line replaces an earlier one's values.
    Read(s, {"spgr 227", "cell 0.5 0.5 0.5 90 90 90", "Cell 0.6 0.6 0.6 90 90 90"});
    // Group 227 is stored with setting 1, not 0 as group 225 above.
    EXPECT_EQ(22701, s.symmetry.code);
    EXPECT_FLOAT_EQ(6.0f, s.cell.a);
    // The second reading has no ATOM line and leaves the site of the first one in place.
    EXPECT_EQ(1, s.parms.sites.GetSize());
}

}  // namespace
