/*
 * Checks how a CDocInfo takes its data from a structure, gives the list's column texts and orders
 * itself against another entry. EntryOf builds an entry from one ListedStructure row by way of a
 * local CStructure that is gone when the tests read the entry, so the entry cannot lean on it.
 * Sort keys count from 1 and columns from 0: key 24 orders what column 23 shows.
 */
#include "document/files/docinfo.h"
#include "structurelistfixture.h"

#include "document/files/structurelistcolumns.h"
#include "model/structure.h"

#include <gtest/gtest.h>

namespace {

CDocInfo EntryOf(const ListedStructure& listed, int index = 2)
{
    CStructure structure;
    FillListedStructure(structure, listed);
    CDocInfo entry;
    entry.FillFromStructure(structure, "/data/salts.cif", index);
    return entry;
}

const ListedStructure salt = {"XY123", "NaCl", 5.64f, 5.64f, 11.28f, "1999", {2021, 3, 14}, 100};

TEST(DocInfo, TakesTheStructuresData)
{
    const CDocInfo entry = EntryOf(salt);
    EXPECT_STREQ("/data/salts.cif", entry.source);
    EXPECT_EQ(2, entry.index);
    EXPECT_STREQ("ICSD", entry.origin);
    EXPECT_STREQ("XY123", entry.code);
    EXPECT_EQ(1999, entry.year);
    EXPECT_STREQ("ACTA,12,100-110", entry.journal);
    EXPECT_FLOAT_EQ(2.0f, entry.relativeC);
    EXPECT_FLOAT_EQ(1.0f, entry.relativeA);
    EXPECT_STREQ("P 1", entry.symbol);
    EXPECT_EQ(1, entry.number);

    // An undefined space group and cell show nothing.
    CStructure empty;
    empty.biblio.database = 7;
    CDocInfo none;
    none.FillFromStructure(empty, "x", 0);
    EXPECT_STREQ("?", none.origin);
    EXPECT_STREQ("", none.symbol);
    EXPECT_EQ(0, none.number);
    for (int column : {19, 20, 21, 22, 23, 24, 25, 26, 27})
        EXPECT_STREQ("", none.GetColumnText(column)) << column;
}

TEST(DocInfo, EveryColumnHasItsText)
{
    CDocInfo entry = EntryOf(salt);
    entry.formulaWeight = 58.443f;
    entry.meltingPoint = 1074.0f;
    entry.density = 2.165f;
    entry.rAll = 0.0312f;
    // The place in this array is the column number, so a column put in the middle shifts the texts
    // after it.
    const char* const texts[StructureListColumnCount] = {
        "2",
        "2021- 3-14",
        "2024-11- 2",
        "ICSD",
        "XY123",
        "",
        "1999",
        "ACTA,12,100-110",
        "",
        "",
        "",
        "NaCl",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "58.443",
        "1074.00",
        "0.031",
        "5.640,5.640,11.280,90.00,90.00,90.00",
        "1.000:1.000:2.000",
        "358.8",
        "4",
        "2.165",
        "P 1",
        "1",
        "",
        "",
        "1999- 1- 22001- 3-  ",
        "",
        "",
    };
    for (int column = 0; column < StructureListColumnCount; ++column)
        EXPECT_STREQ(texts[column], entry.GetColumnText(column)) << column;
    EXPECT_STREQ("", entry.GetColumnText(34));
}

TEST(DocInfo, EachKeyOrdersByItsKind)
{
    // With case counted, "AB2" would come before "ab1" and "NaCl" before "kcl", turning keys 5 and
    // 12 round. The volumes for key 25 are 4 * 6 * 4 = 96 and 4 * 5 * 9 = 180.
    const CDocInfo small = EntryOf({"ab1", "kcl", 4.0f, 6.0f, 4.0f, "2001", {2020, 5, 1}, 100}, 1);
    const CDocInfo large = EntryOf({"AB2", "NaCl", 4.0f, 5.0f, 9.0f, "1999", {2021, 1, 1}, 0}, 3);
    const struct {
        int key;
        int order;  // of small against large
    } cases[] = {
        {1, -1},  // place in the file
        {2, -1},  // creation date
        {3, 0},  // update date
        {5, -1},  // code, ignoring case
        {7, 1},  // year
        {12, -1},  // "kcl" before "NaCl" ignoring case
        {23, 1},  // a equal, then b
        {24, 1},  // b/a 1.5 against 1.25
        {25, -1},  // volume
        {26, 0},  // Z
        {29, 1},  // space-group number 1 against 0
        {32, 0},  // database dates
    };
    for (const auto& c : cases) {
        // Only the sign of the result counts, and swapping the entries must flip it, or a sort
        // would have no consistent order.
        const int order = small.Compare(large, c.key);
        EXPECT_EQ(c.order, order < 0 ? -1 : order > 0 ? 1 : 0) << c.key;
        const int reverse = large.Compare(small, c.key);
        EXPECT_EQ(-c.order, reverse < 0 ? -1 : reverse > 0 ? 1 : 0) << c.key;
    }
}

}  // namespace
