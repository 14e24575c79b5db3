/*
 * Checks that an object's identity is its kind and index, with the rectangle left out of the
 * comparison, while copies still carry the rectangle along.
 */
#include "model/objectinfo.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectInfoTest, IdentityIsKindAndIndexWhateverTheRectangle)
{
    const CObjectInfo a(ObjectAtom, 12, CRect(0, 0, 10, 10));
    const CObjectInfo moved(ObjectAtom, 12, CRect(50, 60, 70, 80));
    EXPECT_TRUE(a.IsSameObject(moved));
    EXPECT_TRUE(a == moved);
    EXPECT_FALSE(a == CObjectInfo(ObjectAtom, 13, a.rect));
    EXPECT_FALSE(a == CObjectInfo(ObjectAtomLabel, 12, a.rect));
}

TEST(ObjectInfoTest, CopiesCarryAllThreeFields)
{
    const CObjectInfo a(ObjectBondLabel, 7, CRect(1, 2, 3, 4));
    CObjectInfo copy;
    copy = a;
    EXPECT_EQ(copy.kind, ObjectBondLabel);
    EXPECT_EQ(copy.index, 7);
    EXPECT_EQ(copy.rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(CObjectInfo(a).rect, CRect(1, 2, 3, 4));
}

TEST(ObjectInfoTest, LegendAndCoordinateSystemCarryIndexZero)
{
    // For these two kinds the constructor drops the index it is given and stores 0, so 5 and 0
    // name the same legend. ObjectUserText keeps its 5.
    EXPECT_EQ(CObjectInfo(ObjectLegend, 5).index, 0);
    EXPECT_EQ(CObjectInfo(ObjectCoordinateSystem, 2).index, 0);
    EXPECT_TRUE(CObjectInfo(ObjectLegend, 5) == CObjectInfo(ObjectLegend, 0));
    EXPECT_EQ(CObjectInfo(ObjectUserText, 5).index, 5);
}

}  // namespace
