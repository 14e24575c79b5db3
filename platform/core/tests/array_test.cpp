/*
 * Checks CArray and CStringArray through their public calls: which indexes are refused, how
 * elements shift, what new elements hold and when the storage moves. Fill puts an array into a
 * known state and Items copies it out as a std::vector, so that one expectation covers both size
 * and contents. Storage moves are observed from outside, by comparing the pointers that GetData
 * returns before and after adding. Each test builds its own arrays, so none depends on another
 * having run.
 */
#include "platform/core/array.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using IntArray = CArray<int, int>;

std::vector<int> Items(const IntArray& a)
{
    std::vector<int> items;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        items.push_back(a.GetAt(i));
    return items;
}

// Clears first, so the result is exactly the listed items even when the array already held some.
void Fill(IntArray& a, std::initializer_list<int> items)
{
    a.RemoveAll();
    for (int v : items)
        a.Add(v);
}

TEST(CArray, OutOfRangeIndexThrows)
{
    IntArray a;
    // The const reference makes c[-1] below use the const operator[], which has to check its index
    // too.
    const IntArray& c = a;
    EXPECT_THROW(a.GetAt(0), CInvalidArgException);
    Fill(a, {1, 2, 3});
    // Each call is wrapped in a lambda so that it runs only inside EXPECT_THROW. RemoveAt(2, 2)
    // starts at a valid index but would end at 4, past the three elements.
    const std::function<void()> misuses[] = {
        [&] { a.GetAt(3); },          [&] { a.GetAt(-1); },
        [&] { a.ElementAt(3); },      [&] { a[3] = 0; },
        [&] { (void)c[-1]; },         [&] { a.SetAt(3, 0); },
        [&] { a.RemoveAt(3); },       [&] { a.RemoveAt(2, 2); },
        [&] { a.RemoveAt(-1); },      [&] { a.InsertAt(-1, 0); },
        [&] { a.InsertAt(0, 0, 0); }, [&] { a.InsertAt(0, static_cast<const IntArray*>(nullptr)); },
        [&] { a.SetAtGrow(-1, 0); },  [&] { a.SetSize(-1); },
        [&] { a.Reserve(-1); },
    };
    for (const auto& misuse : misuses)
        EXPECT_THROW(misuse(), CInvalidArgException);
    // A refused call must leave the array as it was, so all the misuses together change nothing.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Items(a));
}

struct Defaulted {
    float value = -999.0f;
    int index = -1;
};

TEST(CArray, SetSizeKeepsElementsAndInitialisesNewOnes)
{
    IntArray a;
    Fill(a, {5, 6, 7});
    a.SetSize(6, 16);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 0, 0, 0}), Items(a));
    a[4] = 9;
    // Shrinking drops the 7 and the 9 stored at index 4. Growing again must give zeros there, even
    // if the same memory is reused.
    a.SetSize(2);
    a.SetSize(5);
    EXPECT_EQ((std::vector<int>{5, 6, 0, 0, 0}), Items(a));  // nothing stale comes back
    EXPECT_EQ(4, a.GetUpperBound());

    // A type with member initialisers shows that new elements are constructed, not just filled
    // with zero bytes.
    CArray<Defaulted> d;
    d.SetSize(3);
    EXPECT_EQ(-999.0f, d[2].value);
    EXPECT_EQ(-1, d[2].index);

    a.SetSize(0);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(nullptr, a.GetData());
}

TEST(CArray, GrowthStepReservesRoom)
{
    IntArray a;
    a.SetSize(0, 64);
    a.Add(0);
    // Taken after the first Add, when the storage exists. The remaining 63 adds must fit in the
    // same block.
    const int* data = a.GetData();
    for (int i = 1; i < 64; ++i)
        a.Add(i);
    EXPECT_EQ(data, a.GetData());  // the growth step held all 64 without moving them
    // The 65th element exceeds the step of 64, so the storage has to grow and still keep its
    // contents.
    a.Add(64);
    EXPECT_EQ(65, a.GetCount());
    EXPECT_EQ(64, a[64]);
    a.FreeExtra();
    EXPECT_EQ(63, a[63]);
}

TEST(CArray, ReservedRoomHoldsTheAddedElementsWhereTheyStand)
{
    IntArray a;
    Fill(a, {1, 2});
    a.Reserve(5000);
    EXPECT_EQ((std::vector<int>{1, 2}), Items(a));
    const int* data = a.GetData();
    for (int i = 3; i <= 5000; ++i)
        a.Add(i);
    EXPECT_EQ(data, a.GetData());
    EXPECT_EQ(5000, a[4999]);
    a.Reserve(10);  // less than it holds: nothing changes
    EXPECT_EQ(data, a.GetData());
    EXPECT_EQ(5000, a.GetCount());
}

// Adding one by one moves the storage a number of times that grows with the logarithm of the
// size, not the size, unless the caller set a step.
TEST(CArray, StorageGrowsGeometricallyWithoutAStep)
{
    // Counts how often the data pointer changes while adding. The first allocation counts as well,
    // because the pointer changes then too.
    auto moves = [](IntArray& a, int count) {
        int moved = 0;
        const int* data = a.GetData();
        for (int i = 0; i < count; ++i) {
            a.Add(i);
            moved += a.GetData() != data ? 1 : 0;
            data = a.GetData();
        }
        return moved;
    };
    IntArray free;
    // Doubling needs about 20 steps to reach a million, since 2^20 is 1048576, while a fixed small
    // step would need thousands of moves.
    EXPECT_LE(moves(free, 1000000), 20);
    EXPECT_EQ(999999, free[999999]);
    IntArray stepped;
    stepped.SetSize(0, 1000);
    // With a step of 1000, the storage changes at the 1st, 1001st, 2001st add and so on up to the
    // 99001st, which makes 100.
    EXPECT_EQ(moves(stepped, 100000), 100);
}

struct ShiftCase {
    const char* name;
    std::function<void(IntArray&)> change;
    std::vector<int> expected;
};

TEST(CArray, InsertAndRemoveShiftElements)
{
    IntArray two;
    Fill(two, {7, 8});
    // Each change starts from {0, 1, 2, 3, 4}. Writing past the end fills the gap with zeros:
    // InsertAt(7, 9) pads indexes 5 and 6, SetAtGrow(6, 9) only index 5. Append returns the index
    // of the first added element, here 5.
    const ShiftCase cases[] = {
        {"insert one", [](IntArray& a) { a.InsertAt(2, 9); }, {0, 1, 9, 2, 3, 4}},
        {"insert repeated", [](IntArray& a) { a.InsertAt(0, 9, 3); }, {9, 9, 9, 0, 1, 2, 3, 4}},
        {"insert at end", [](IntArray& a) { a.InsertAt(5, 9, 2); }, {0, 1, 2, 3, 4, 9, 9}},
        {"insert past end pads", [](IntArray& a) { a.InsertAt(7, 9); }, {0, 1, 2, 3, 4, 0, 0, 9}},
        {"insert array", [&](IntArray& a) { a.InsertAt(1, &two); }, {0, 7, 8, 1, 2, 3, 4}},
        {"append", [&](IntArray& a) { EXPECT_EQ(5, a.Append(two)); }, {0, 1, 2, 3, 4, 7, 8}},
        {"copy", [&](IntArray& a) { a.Copy(two); }, {7, 8}},
        {"remove one", [](IntArray& a) { a.RemoveAt(1); }, {0, 2, 3, 4}},
        {"remove several", [](IntArray& a) { a.RemoveAt(1, 3); }, {0, 4}},
        {"remove last", [](IntArray& a) { a.RemoveAt(4); }, {0, 1, 2, 3}},
        {"remove all", [](IntArray& a) { a.RemoveAt(0, 5); }, {}},
        {"set at grow", [](IntArray& a) { a.SetAtGrow(6, 9); }, {0, 1, 2, 3, 4, 0, 9}},
    };
    for (const auto& c : cases) {
        IntArray a;
        Fill(a, {0, 1, 2, 3, 4});
        c.change(a);
        EXPECT_EQ(c.expected, Items(a)) << c.name;
    }
    // The cases that use this array as a source must not alter it.
    EXPECT_EQ((std::vector<int>{7, 8}), Items(two));
}

TEST(CArray, ElementsOfTheSameArrayCanBeAdded)
{
    CArray<CString> a;
    a.SetSize(0, 1);  // every Add moves the storage
    a.Add(CString("first"));
    // The argument refers to an element inside the storage that Add is about to move, so its value
    // must survive the move.
    for (int i = 0; i < 5; ++i)
        a.Add(a[0]);
    a.InsertAt(0, a[5], 2);
    // Five self-adds and the double insert have made 8 elements. Writing index 9 leaves an empty
    // string at 8 and brings the size to 10.
    a.SetAtGrow(9, a[1]);
    a.Append(a);
    // Append doubled the size to 20, with empty strings at 8 and 18. Inserting the array into
    // itself at 1 puts a full copy at 1 to 20 and moves the old elements 1 to 19 up to 21 to 39.
    // The empty string from 8 thus appears at 9 and at 28.
    a.InsertAt(1, &a);
    ASSERT_EQ(40, a.GetSize());
    EXPECT_STREQ("first", a[39]);
    EXPECT_STREQ("first", a[10]);
    EXPECT_STREQ("", a[9]);
    EXPECT_STREQ("", a[28]);
}

TEST(CStringArray, HoldsCopiesOfTexts)
{
    CStringArray names;
    names.Add("Fe");
    names.Add(CString("O"));
    CStringArray copy;
    copy.Copy(names);
    // Copy must duplicate the strings, so changing one here leaves the source array alone.
    copy[0] = "Mn";
    EXPECT_STREQ("Fe", names[0]);
    EXPECT_EQ(2, copy.Append(names));
    EXPECT_STREQ("Fe", copy[2]);
    EXPECT_STREQ("O", copy.GetAt(3));
    EXPECT_EQ(4, copy.GetCount());
}

}  // namespace
