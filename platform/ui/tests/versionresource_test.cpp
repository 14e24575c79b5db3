/*
 * Looks up version strings by path in an installed VersionResource, and bitmaps by number in a
 * shared table; both tests empty the shared state again before they end.
 */
#include "platform/ui/bitmaptable.h"
#include "platform/ui/versionresource.h"

#include <gtest/gtest.h>

TEST(VersionResource, ValuesAreFoundByTheirTranslationsPath)
{
    const VersionString strings[] = {{"ProductName", "Pelorin"}, {"ProductVersion", "1.8a"}};
    const VersionResource resource{0x0409, 0x04e4, strings};
    InstallVersionResource(&resource);
    ASSERT_EQ(&resource, FindVersionResource());

    std::string value;
    ASSERT_TRUE(VerQueryValue(resource, "\\VarFileInfo\\Translation", value));
    // The two 16-bit numbers in little-endian byte order: 0x0409 gives 09 04 and 0x04e4 gives e4
    // 04.
    EXPECT_EQ(std::string("\x09\x04\xe4\x04", 4), value);
    EXPECT_TRUE(VerQueryValue(resource, "\\StringFileInfo\\040904e4\\ProductVersion", value));
    EXPECT_EQ("1.8a", value);
    EXPECT_TRUE(VerQueryValue(resource, "\\StringFileInfo\\040904E4\\productname", value));
    EXPECT_EQ("Pelorin", value);
    // Another translation, a missing name, and no name at all.
    EXPECT_FALSE(VerQueryValue(resource, "\\StringFileInfo\\040704b0\\ProductName", value));
    EXPECT_FALSE(VerQueryValue(resource, "\\StringFileInfo\\040904e4\\LegalCopyright", value));
    EXPECT_FALSE(VerQueryValue(resource, "\\StringFileInfo\\040904e4\\", value));
    // A failed lookup clears the value left by an earlier one.
    EXPECT_EQ("", value);
    InstallVersionResource(nullptr);
    EXPECT_EQ(nullptr, FindVersionResource());
}

TEST(BitmapTable, OneBitmapJoinsTheTableOrReplacesItsNumber)
{
    const COLORREF pixels[2] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    InstallBitmapTable({});
    InstallBitmap({248, 1, 1, &pixels[0]});
    InstallBitmap({249, 1, 1, &pixels[1]});
    // Number 248 comes a second time and replaces the first entry, so its width becomes 2 while
    // 249 stays.
    InstallBitmap({248, 2, 1, &pixels[0]});
    ASSERT_NE(nullptr, FindBitmap(248));
    EXPECT_EQ(2, FindBitmap(248)->width);
    ASSERT_NE(nullptr, FindBitmap(249));
    EXPECT_EQ(RGB(4, 5, 6), FindBitmap(249)->pixels[0]);
    // The entries were given pointers into the local pixels array, so the table is emptied before
    // that array goes.
    InstallBitmapTable({});
}
