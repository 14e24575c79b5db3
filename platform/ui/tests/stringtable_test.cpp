/*
 * Checks the string table and the message formatter built on it. InstallStringTable sets the table
 * that LoadString, FormatMessageText with a number, and the AfxFormatString functions read, so
 * tests that look up numbers install their own entries first. Given text instead of a number,
 * FormatMessageText needs no table.
 */
#include "platform/core/exceptions.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, LoadsByNumberAndIsReplacedWhole)
{
    InstallStringTable({{309, "Operation incomplete. User break after %d%%"}, {7, ""}});
    CString s("previous");
    EXPECT_TRUE(s.LoadString(309));
    EXPECT_STREQ("Operation incomplete. User break after %d%%", s);
    EXPECT_TRUE(s.LoadString(7));
    EXPECT_TRUE(s.IsEmpty());
    s = "previous";
    // Number 7 exists with empty text and succeeds, while 8 is missing and fails; both leave the
    // string empty, so only the result tells them apart.
    EXPECT_FALSE(s.LoadString(8));
    EXPECT_TRUE(s.IsEmpty());

    InstallStringTable({{8, "eight"}});
    EXPECT_FALSE(s.LoadString(309));
    EXPECT_TRUE(s.LoadString(8));
    EXPECT_STREQ("eight", s);
}

struct MessageCase {
    const char* expected;
    CString actual;
};

TEST(StringTable, FillsNumberedPlaceholders)
{
    // Placeholders may repeat or come in any order, and a null string prints as nothing. Whatever
    // is no placeholder, or has no argument, stays as written. A format needs its closing mark: in
    // "%1!d" the "!d" is plain text. Width counts too: 1.5 as 6.3f becomes " 1.500".
    const MessageCase cases[] = {
        {"File a.cif contains no structures!", FormatMessageText("File %1 contains no structures!", "a.cif")},
        {"2nd then 1st, 1st again", FormatMessageText("%2 then %1, %1 again", "1st", "2nd")},
        {"12 reflections read. Note: 3 reflection(s) is/are invalid",
         FormatMessageText("%1!d! reflections read. Note: %2!d! reflection(s) is/are invalid", 12, 3)},
        {"7 from \"x.dat\":", FormatMessageText("%1!d! from \"%2\":", 7, "x.dat")},
        {"[ 1.500|0042]", FormatMessageText("[%1!6.3f!|%2!04d!]", 1.5, 42)},
        {"100% %0 %a 3%", FormatMessageText("100% %0 %a %1%", "3")},
        {"<> %2 %9!d!", FormatMessageText("<%1> %2 %9!d!", static_cast<const char*>(nullptr))},
        {"v!d", FormatMessageText("%1!d", "v")},
        {"Script a.pjs:\nError in file b.cfg!\nParameters read so far may be incomplete!",
         FormatMessageText("Script %1:\nError in file %2!\nParameters read so far may be incomplete!", "a.pjs",
                           "b.cfg")},
        {"\xC5 1252 bytes kept", FormatMessageText("%1 1252 bytes kept", "\xC5")},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, c.actual);
}

TEST(StringTable, RejectsArgumentsThatDoNotSuitThePlaceholder)
{
    // A bare placeholder accepts only a string and !d! only a number; a mismatch throws instead of
    // converting.
    EXPECT_THROW(FormatMessageText("%1", 5), CInvalidArgException);
    EXPECT_THROW(FormatMessageText("%1!d!", "five"), CInvalidArgException);
}

TEST(StringTable, FormatsStringsFromTheTable)
{
    InstallStringTable({
        {1153, "%1!d! temporary Pelorin document file(s) has/have been encountered"},
        {972, "Cannot open tutorial file \"%1\"."},
        {1126, "Cannot start online update for %1!\nReason:\n%2"},
    });
    EXPECT_STREQ("2 temporary Pelorin document file(s) has/have been encountered", FormatMessageText(1153, 2));
    CString s;
    AfxFormatString1(s, 972, "Tutorial.pdf");
    EXPECT_STREQ("Cannot open tutorial file \"Tutorial.pdf\".", s);
    AfxFormatString2(s, 1126, "Pelorin 1.8", "offline");
    EXPECT_STREQ("Cannot start online update for Pelorin 1.8!\nReason:\noffline", s);
    // An unknown number clears the target, so the text of the previous call does not linger.
    AfxFormatString1(s, 4444, "x");
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
