/*
 * Checks how numbers and number lists are read from profile texts: a leading number counts,
 * trailing characters are ignored, and a default or the previous elements remain where nothing can
 * be read. The tests write a text through the application object and read it back through the
 * typed functions, which are not handed that object. The fixture deletes the stored profile before
 * each test, so a key that was not written is really missing.
 */
#include "model/base/profilevalues.h"

#include "profilefixture.h"

#include <string>
#include <vector>

namespace {

class ProfileValuesTest : public ProfileTest {
protected:
    void Store(const char* text) { app.WriteProfileString("S", "K", text); }
};

struct LongCase {
    const char* stored;  // nullptr: missing
    int expected;
};

TEST_F(ProfileValuesTest, LongReadsLeadingNumberWrappedTo32Bits)
{
    // Text without a leading number gives the default 77, while 12abc gives 12. 4294967295 is 2^32
    // - 1 and wraps to -1.
    const LongCase cases[] = {
        {nullptr, 77}, {"", 77},           {"abc", 77},
        {"12", 12},    {"-5", -5},         {" 7", 7},
        {"12abc", 12}, {"4294967295", -1}, {"16777215", 0xFFFFFF},
    };
    for (const LongCase& c : cases) {
        // Writing a null value deletes the entry, so a nullptr case does not read the text of the
        // case before it.
        app.WriteProfileString("S", "K", nullptr);
        if (c.stored)
            Store(c.stored);
        EXPECT_EQ(GetProfileLong("S", "K", 77), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

struct FloatCase {
    const char* stored;
    float expected;
};

TEST_F(ProfileValuesTest, FloatFallsBackToDefaultOrItsRoundedText)
{
    const FloatCase cases[] = {
        {nullptr, 0.123f},  // the default as its "%5.3f" text reads back
        {"abc", 0.1234f},  // unreadable: the default itself
        {"", 0.1234f},     {"1.5abc", 1.5f}, {"-2.25", -2.25f},
    };
    for (const FloatCase& c : cases) {
        app.WriteProfileString("S", "K", nullptr);
        if (c.stored)
            Store(c.stored);
        EXPECT_EQ(GetProfileFloat("S", "K", 0.1234f), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(ProfileValuesTest, DoubleUsesSevenDecimalsForTheDefault)
{
    // A missing entry returns the default after a trip through seven decimals, 1.2345679; the
    // unreadable x further down returns it unrounded.
    EXPECT_EQ(GetProfileDouble("S", "K", 1.23456789), 1.2345679);
    Store("2.5x");
    EXPECT_EQ(GetProfileDouble("S", "K", 1.0), 2.5);
    Store("x");
    EXPECT_EQ(GetProfileDouble("S", "K", 1.23456789), 1.23456789);
}

struct IntListCase {
    const char* stored;
    std::vector<int> expected;  // from {9, 9, 9}
    int read;
};

TEST_F(ProfileValuesTest, IntListSkipsEmptyItemsAndKeepsUnreadElements)
{
    // Empty items take no element, so 1,,3 fills two. A non-empty item without a number stores 0
    // and counts, as in a,5. Reading stops when the array is full, which drops the 7 of -4x,5,6,7.
    const IntListCase cases[] = {
        {nullptr, {9, 9, 9}, 0}, {"", {9, 9, 9}, 0},    {",,", {9, 9, 9}, 0},         {"1,,3", {1, 3, 9}, 2},
        {"1,2", {1, 2, 9}, 2},   {"a,5", {0, 5, 9}, 2}, {"-4x,5,6,7", {-4, 5, 6}, 3}, {"4294967295", {-1, 9, 9}, 1},
    };
    for (const IntListCase& c : cases) {
        app.WriteProfileString("S", "K", nullptr);
        if (c.stored)
            Store(c.stored);
        std::vector<int> values{9, 9, 9};
        EXPECT_EQ(GetProfileIntList("S", "K", values.data(), 3), c.read) << c.stored;
        EXPECT_EQ(values, c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(ProfileValuesTest, ListsReadOnlyTheirLeadingCharacters)
{
    // The second item is cut at the limit: "23" of "234".
    const std::string general = std::string(155, '0') + "1,234,5";
    // 155 zeros, the 1, the comma and 23 make 159 characters, where general lists stop. Display
    // lists reach 255: 251 + 1 + 1 + 2.
    Store(general.c_str());
    int values[3] = {9, 9, 9};
    EXPECT_EQ(GetProfileIntList("S", "K", values, 3), 2);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 23);
    EXPECT_EQ(values[2], 9);

    const std::string display = std::string(251, '0') + "1,234,5";
    app.WriteProfileString("Display", "K", display.c_str());
    int colours[3] = {9, 9, 9};
    EXPECT_EQ(GetDisplayIntList("K", colours, 3), 2);
    EXPECT_EQ(colours[1], 23);
    // The general readers stop earlier on the same text.
    EXPECT_EQ(GetProfileIntList("Display", "K", colours, 3), 1);
}

TEST_F(ProfileValuesTest, FloatAndEngineListsConvertLeadingNumbers)
{
    Store("1.5,x,2e1,,-0.25y");
    float floats[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(GetProfileFloatList("S", "K", floats, 5), 4);
    EXPECT_EQ(floats[0], 1.5f);
    EXPECT_EQ(floats[1], 0.0f);
    EXPECT_EQ(floats[2], 20.0f);
    EXPECT_EQ(floats[3], -0.25f);
    EXPECT_EQ(floats[4], 7.0f);

    app.WriteProfileString("Pelorin-Kernel", "K", "0.1234567,2");
    // The call below passes neither section nor length. The array is nine long, and its last
    // element shows that nothing was stored there for a text of two items.
    double doubles[9] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(GetEngineDoubleList("K", doubles), 2);
    EXPECT_EQ(doubles[0], 0.1234567);
    EXPECT_EQ(doubles[1], 2.0);
    EXPECT_EQ(doubles[8], 5.0);
}

TEST_F(ProfileValuesTest, IntListIsWrittenAsSignedDecimalsWithoutSpaces)
{
    const int values[] = {1, -2, 300};
    EXPECT_TRUE(WriteProfileIntList("S", "K", values, 3));
    EXPECT_EQ(app.GetProfileString("S", "K"), CString("1,-2,300"));
    int back[3] = {};
    EXPECT_EQ(GetProfileIntList("S", "K", back, 3), 3);
    EXPECT_EQ(back[1], -2);
}

TEST_F(ProfileValuesTest, IniTextsReadAsRegistryTexts)
{
    const std::string ini = (std::filesystem::current_path() / "values.ini").string();
    // A file left by an interrupted run could bring in entries of its own, so it is removed before
    // use as well as at the end.
    std::filesystem::remove(ini);
    UseIniFile(ini);
    app.WriteProfileString("S", "K", "4294967295");
    app.WriteProfileString("Display", "L", "1,,2");
    EXPECT_EQ(GetProfileLong("S", "K", 0), -1);
    int values[2] = {};
    EXPECT_EQ(GetDisplayIntList("L", values, 2), 2);
    EXPECT_EQ(values[1], 2);
    std::filesystem::remove(ini);
}

}  // namespace
