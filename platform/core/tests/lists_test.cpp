/*
 * Exercises the pointer and string lists: order seen from both ends, removal while iterating,
 * insertion at positions, and calls on empty lists or null positions. Two helpers walk a list from
 * its head and from its tail and collect the ids, so comparing both results checks the links in
 * each direction. The pointer lists hold only addresses, so the elements themselves are locals of
 * the tests.
 */
#include "platform/core/lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    int id;
};

using ItemList = CTypedPtrList<CPtrList, Item*>;

// GetNext returns the element at pos and moves pos on, so a null pos ends the walk and an empty
// list gives an empty vector.
std::vector<int> Forwards(const ItemList& list)
{
    std::vector<int> ids;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ids.push_back(list.GetNext(pos)->id);
    return ids;
}

std::vector<int> Backwards(const ItemList& list)
{
    std::vector<int> ids;
    for (POSITION pos = list.GetTailPosition(); pos;)
        ids.push_back(list.GetPrev(pos)->id);
    return ids;
}

TEST(CTypedPtrList, IteratesBothWays)
{
    Item items[] = {{0}, {1}, {2}, {3}, {4}};
    ItemList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
    for (int i = 1; i < 5; ++i)
        list.AddTail(&items[i]);
    list.AddHead(&items[0]);
    EXPECT_EQ(5, list.GetCount());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), Forwards(list));
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), Backwards(list));
    EXPECT_EQ(&items[0], list.GetHead());
    EXPECT_EQ(&items[4], list.GetTail());
    EXPECT_EQ(&items[2], list.GetAt(list.FindIndex(2)));
}

TEST(CTypedPtrList, RemovesTheCurrentElementDuringIteration)
{
    std::vector<Item> items;
    for (int i = 0; i < 30; ++i)
        items.push_back({i});
    ItemList list(4);  // small blocks: nodes come from several blocks and are reused
    // The vector is filled completely before the first address is taken; a later push_back could
    // move the items and leave the list with dangling pointers.
    for (auto& item : items)
        list.AddTail(&item);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext has already moved pos on when the node is removed, so the walk never continues
        // from a freed node.
        const POSITION current = pos;
        if (list.GetNext(pos)->id % 3 != 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ((std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}), Forwards(list));
    EXPECT_EQ((std::vector<int>{27, 24, 21, 18, 15, 12, 9, 6, 3, 0}), Backwards(list));

    for (int i = 1; i < 3; ++i)
        list.AddTail(&items[size_t(i)]);  // reuses freed nodes
    EXPECT_EQ(&items[2], list.RemoveTail());
    EXPECT_EQ(&items[0], list.RemoveHead());
    // With 1 and 2 appended and both ends removed, 3 to 27 in steps of three (nine elements) and 1
    // remain: index 8 is 27 and the tail is 1.
    EXPECT_EQ(10, list.GetCount());
    EXPECT_EQ(27, list.GetAt(list.FindIndex(8))->id);
    EXPECT_EQ(1, list.GetTail()->id);
}

TEST(CTypedPtrList, InsertsFindsAndReplacesAtPositions)
{
    Item a{1}, b{2}, c{3}, d{4}, e{5};
    ItemList list;
    // The list grows as b, ab, abd, abcd. Both pb and pd stay usable while neighbours are inserted
    // around them.
    const POSITION pb = list.AddTail(&b);
    list.InsertBefore(pb, &a);
    const POSITION pd = list.InsertAfter(pb, &d);
    list.InsertBefore(pd, &c);
    list.InsertAfter(nullptr, &e);  // NULL: at the tail
    list.InsertBefore(nullptr, &e);  // NULL: at the head
    EXPECT_EQ((std::vector<int>{5, 1, 2, 3, 4, 5}), Forwards(list));

    const POSITION first = list.Find(&e);
    EXPECT_EQ(list.GetHeadPosition(), first);
    // A search with a start position begins after it, so starting at the first e finds the second,
    // and starting at the tail finds nothing.
    EXPECT_EQ(list.GetTailPosition(), list.Find(&e, first));
    EXPECT_EQ(nullptr, list.Find(&e, list.GetTailPosition()));
    // Six elements have the indexes 0 to 5; one past the end and a negative index both give null.
    EXPECT_EQ(nullptr, list.FindIndex(6));
    EXPECT_EQ(nullptr, list.FindIndex(-1));

    // Only the pointer stored at pd changes; the node keeps its place.
    list.SetAt(pd, &a);
    EXPECT_EQ((std::vector<int>{5, 1, 2, 3, 1, 5}), Forwards(list));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(&c);
    EXPECT_EQ((std::vector<int>{3}), Backwards(list));
}

TEST(CPtrList, MisuseThrowsInsteadOfCrashing)
{
    CPtrList list;
    // GetNext advances its argument, so it needs a variable and not a literal null.
    POSITION none = nullptr;
    EXPECT_THROW(list.GetHead(), CInvalidArgException);
    EXPECT_THROW(list.GetTail(), CInvalidArgException);
    EXPECT_THROW(list.RemoveHead(), CInvalidArgException);
    EXPECT_THROW(list.RemoveTail(), CInvalidArgException);
    EXPECT_THROW(list.GetNext(none), CInvalidArgException);
    EXPECT_THROW(list.GetAt(none), CInvalidArgException);
    EXPECT_THROW(list.RemoveAt(none), CInvalidArgException);
    int x = 0;
    list.AddTail(&x);
    EXPECT_EQ(&x, list.RemoveHead());
    // A list that has been emptied refuses just like one that was never filled.
    EXPECT_THROW(list.RemoveHead(), CInvalidArgException);
}

TEST(CStringList, KeepsTextsByValue)
{
    CStringList names(10);
    names.AddTail("b");
    names.AddHead(CString("a"));
    // The appended text is taken from the list's own head.
    names.AddTail(names.GetHead());
    std::vector<CString> seen;
    for (POSITION pos = names.GetHeadPosition(); pos;)
        seen.push_back(names.GetNext(pos));
    EXPECT_EQ((std::vector<CString>{"a", "b", "a"}), seen);
    const POSITION pb = names.Find("b");
    ASSERT_NE(nullptr, pb);
    EXPECT_STREQ("b", names.GetAt(pb));
    names.RemoveAt(pb);
    EXPECT_EQ(nullptr, names.Find("b"));
    // Two equal texts are left, and the search skips its start position, so it passes the head and
    // ends at the tail.
    EXPECT_EQ(names.GetTailPosition(), names.Find("a", names.GetHeadPosition()));
    EXPECT_STREQ("a", names.RemoveTail());
    EXPECT_EQ(1, names.GetCount());
}

}  // namespace
