/*
 * Checks the table of standard bond lengths: lookup and change by element pair, the sorted rows
 * made from it, reading rows back, and loading overrides from the profile. Rows are a text copy of
 * the table, either in a vector or in a list control; filling sorts the copy and leaves the table
 * in its own order. Reading goes the other way and replaces the whole table, unless a row names an
 * unusable element, in which case the table stays as it was.
 */
#include "model/resources.h"

#include "model/base/tests/profilefixture.h"

#include "platform/ui/listctrl.h"

#include <gtest/gtest.h>

namespace {

// Every test gets a new CResources holding the 101 built-in lengths, so changes made by one test
// do not reach the next. The numbers 101 and 102 below rest on that count.
class BondLengthsTest : public ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        r.InitDefaultAtomTypes();
    }
    CResources r;
};

TEST_F(BondLengthsTest, FindAndSetWorkInEitherOrderAndKeepTheStoredOrder)
{
    for (INT_PTR i = 0; i < r.BondLengths.GetSize(); ++i) {
        EXPECT_GE(r.BondLengths[i].element1, 1) << i;
        EXPECT_GE(r.BondLengths[i].element2, 1) << i;
        // Looking up the swapped pair checks two things at once: order does not matter, and no
        // pair is stored twice. A lookup returns one index, so a repeated pair would fail at one
        // of its two places.
        EXPECT_EQ(r.FindBondLength(r.BondLengths[i].element2, r.BondLengths[i].element1), i) << "pair repeated";
    }
    EXPECT_EQ(r.BondLengths[100].element1, 53);
    EXPECT_EQ(r.BondLengths[100].length, 2.75f);
    const int co = r.FindBondLength(8, 6);
    ASSERT_GE(co, 0);
    EXPECT_EQ(r.BondLengths[co].element1, 6);
    EXPECT_EQ(r.BondLengths[co].length, 1.33f);
    EXPECT_EQ(r.FindBondLength(6, 8), co);
    EXPECT_EQ(r.FindBondLength(26, 8), -1);

    const int ch = r.FindBondLength(6, 1);
    // An existing pair is changed where it stands. The elements keep their stored order 6, 1
    // although the call names them as 1, 6.
    EXPECT_EQ(r.SetBondLength(1, 6, 1.1f), ch);
    EXPECT_EQ(r.BondLengths[ch].element1, 6);
    EXPECT_EQ(r.BondLengths[ch].length, 1.1f);
    // Iron and oxygen have no built-in length, as the -1 above shows, so the pair is added behind
    // the last index 100.
    EXPECT_EQ(r.SetBondLength(26, 8, 2.0f), 101);
    EXPECT_EQ(r.BondLengths.GetSize(), 102);
}

TEST_F(BondLengthsTest, ListIsSortedBySymbolsWithoutReorderingTheStore)
{
    r.SetBondLength(0, 6, 1.5f);  // the dummy shows as "?"
    std::vector<BondLengthRow> rows;
    EXPECT_EQ(r.FillBondLengthRows(rows), 102);
    auto position = [&](const char* a, const char* b) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].symbol1 == a && rows[i].symbol2 == b)
                return int(i);
        return -1;
    };
    // The dummy pair was stored last, at index 101, but "?" sorts before the letters and puts it
    // in the first row.
    EXPECT_EQ(position("?", "C"), 0);
    EXPECT_EQ(position("As", "As"), 1);
    EXPECT_LT(position("Bi", "Br"), position("Bi", "Cl"));
    EXPECT_LT(position("Br", "Br"), position("C", "Al"));
    EXPECT_LT(position("C", "W"), position("Cl", "Cl"));
    EXPECT_STREQ(rows[size_t(position("C", "H"))].length, "1.08");
    // The first stored entry is still element 33, so the sorting took place in the rows alone.
    EXPECT_EQ(r.BondLengths[0].element1, 33);
}

TEST_F(BondLengthsTest, ReadingRowsReplacesTheListOrReportsTheBadRow)
{
    // The second row repeats the first pair in swapped order. Rows are taken over without merging,
    // so all three are stored and a lookup finds the first. A length that is no number is read as
    // 0.
    std::vector<BondLengthRow> rows = {{"C", "O", "1.25"}, {"O", "C", "1.40"}, {"Si", "O", "abc"}};
    int bad = 7;
    EXPECT_EQ(r.ReadBondLengthRows(rows, bad), 3);
    EXPECT_EQ(bad, -1);
    ASSERT_EQ(r.BondLengths.GetSize(), 3);
    EXPECT_EQ(r.FindBondLength(6, 8), 0);
    EXPECT_EQ(r.BondLengths[2].length, 0.0f);

    // One good row comes before the bad one. The table must keep its 3 entries and not shrink to
    // the rows read so far; the bad row is reported by its index, 1.
    for (const char* symbol : {"Du", "Xx"}) {
        std::vector<BondLengthRow> wrong = {{"C", "O", "1.25"}, {symbol, "O", "1.0"}};
        EXPECT_EQ(r.ReadBondLengthRows(wrong, bad), -1);
        EXPECT_EQ(bad, 1);
        EXPECT_EQ(r.BondLengths.GetSize(), 3);
    }
}

TEST_F(BondLengthsTest, TheListControlShowsAndTakesBackTheRows)
{
    CListCtrl list;
    list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 300), nullptr, 1138);
    list.InsertColumn(0, "Atom 1");
    list.InsertColumn(1, "Atom 2");
    list.InsertColumn(2, "Length");
    EXPECT_EQ(r.FillBondLengthList(&list), 101);
    EXPECT_STREQ(list.GetItemText(0, 0), "As");
    EXPECT_STREQ(list.GetItemText(0, 1), "As");
    EXPECT_STREQ(list.GetItemText(0, 2), "2.44");
    std::vector<BondLengthRow> rows;
    r.FillBondLengthRows(rows);
    EXPECT_STREQ(list.GetItemText(100, 0), rows[100].symbol1);
    EXPECT_STREQ(list.GetItemText(100, 2), rows[100].length);

    list.DeleteAllItems();
    const char* cells[][3] = {{"Si", "O", "1.61"}, {"C", "N", "x"}, {"Fe", "Fe", "2.5"}};
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, cells[i][0]);
        list.SetItemText(i, 1, cells[i][1]);
        list.SetItemText(i, 2, cells[i][2]);
    }
    int bad = 5;
    EXPECT_EQ(r.ReadBondLengthList(&list, bad), 3);
    EXPECT_EQ(bad, -1);
    ASSERT_EQ(r.BondLengths.GetSize(), 3);
    EXPECT_EQ(r.BondLengths[0].length, 1.61f);
    EXPECT_EQ(r.BondLengths[1].length, 0.0f);
    // The control is not cleared first, so the 3 new rows join the 3 already there and the
    // returned count is 6.
    EXPECT_EQ(r.FillBondLengthList(&list), 6) << "rows are inserted before what the control holds";

    list.SetItemText(1, 0, "Du");
    EXPECT_EQ(r.ReadBondLengthList(&list, bad), -1);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(r.BondLengths.GetSize(), 3);
    // Without a control nothing is read, and the table is kept and not emptied.
    EXPECT_EQ(r.ReadBondLengthList(nullptr, bad), 0);
    EXPECT_EQ(r.BondLengths.GetSize(), 3);
}

TEST_F(BondLengthsTest, StoredLengthsReplaceOrAppendAndBadOnesAreSkipped)
{
    // Of the five strings, the first replaces the C-O length and the second adds Fe-O. The other
    // three are skipped: element 110 is out of range, one has two values and one has four. That
    // leaves 101 + 1 = 102 entries.
    app.WriteProfileInt("BondLengths", "BondLengthCount", 5);
    app.WriteProfileString("BondLengths", "BondLength#000", "8,6,1.300");
    app.WriteProfileString("BondLengths", "BondLength#001", "26,8,2.010");
    app.WriteProfileString("BondLengths", "BondLength#002", "26,110,2.000");
    app.WriteProfileString("BondLengths", "BondLength#003", "26,8");
    app.WriteProfileString("BondLengths", "BondLength#004", "26,7,2.1,5");
    CResources loaded;
    loaded.Load("no-such-folder/pot.pdt");
    ASSERT_EQ(loaded.BondLengths.GetSize(), 102);
    EXPECT_EQ(loaded.BondLengths[loaded.FindBondLength(6, 8)].length, 1.3f);
    EXPECT_EQ(loaded.BondLengths[101].element1, 26);
    EXPECT_EQ(loaded.BondLengths[101].length, 2.01f);
}

}  // namespace
