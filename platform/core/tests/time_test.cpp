/*
 * Exercises time points and spans: local fields there and back, formatting, arithmetic, the
 * current time and refused fields. Local fields depend on the machine's time zone, so they are
 * compared with other local values, and fixed seconds are checked only through FormatGmt.
 */
#include "platform/core/ctime.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Time, LocalFieldsRoundTrip)
{
    const CTime t(2024, 1, 15, 13, 45, 30);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 1);
    EXPECT_EQ(t.GetDay(), 15);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 45);
    EXPECT_EQ(t.GetSecond(), 30);
    // Days count from Sunday as 1, so Monday is 2.
    EXPECT_EQ(t.GetDayOfWeek(), 2);  // a Monday
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2024-01-15 13:45:30");
    EXPECT_EQ(t.Format("%d.%m.%y"), "15.01.24");
    EXPECT_EQ(t.Format(""), "");
    EXPECT_EQ(CTime(t.GetTime()), t);
    // One day plus 3661 seconds, which is 1 hour, 1 minute and 1 second after the epoch's
    // midnight.
    EXPECT_EQ(CTime(86400 + 3661).FormatGmt("%Y-%m-%d %H:%M:%S"), "1970-01-02 01:01:01");
}

TEST(Time, ArithmeticWithSpans)
{
    const CTime a(2024, 1, 30, 22, 0, 0);
    const CTime b(2024, 2, 1, 1, 2, 3);
    const CTimeSpan span = b - a;
    // Two dates apart, less 22 hours, plus 1:02:03, gives 97323 seconds, or 1 day 3:02:03. This
    // holds if the local zone keeps its offset between the two dates.
    EXPECT_EQ(span.GetTotalSeconds(), 2 * 86400 - 22 * 3600 + 3600 + 123);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 3);
    EXPECT_EQ(span.GetMinutes(), 2);
    EXPECT_EQ(span.GetSeconds(), 3);
    EXPECT_EQ(span, CTimeSpan(1, 3, 2, 3));
    EXPECT_EQ(a + span, b);
    EXPECT_EQ(b - span, a);
    CTime c = a;
    // Sixty seconds carry into the minute: 22:00 becomes 22:01.
    c += CTimeSpan(0, 0, 0, 60);
    EXPECT_EQ(c.GetMinute(), 1);
    EXPECT_LT(a, b);
    EXPECT_GT(span, CTimeSpan(86400));
}

TEST(Time, CurrentTimeIsTheClock)
{
    const std::time_t before = std::time(nullptr);
    const CTime now = CTime::GetCurrentTime();
    // Reading the clock on both sides keeps the test right when a second ticks over in between.
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), after);
}

TEST(Time, OutOfRangeFieldsAreRefused)
{
    // Each call puts just one field out of range, so no other field can cause the refusal.
    EXPECT_THROW(CTime(1899, 12, 31, 0, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 13, 1, 0, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 0, 0, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 1, 24, 0, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 1, 0, 60, 0), CInvalidArgException);
    EXPECT_THROW(CTime(2024, 1, 1, 0, 0, 60), CInvalidArgException);
}

}  // namespace
