/*
 * Reads, prints and orders calendar dates in which a zero part means unknown.
 */
#include "datestamp.h"

#include <cstdlib>

BOOL ParseDate(const char* text, DateStamp& date)
{
    date = DateStamp();
    const CString head = CString(text ? text : "").Left(32);
    int parts[3] = {};
    int count = 0;
    int start = 0;
    while (count < 3) {
        CString part = head.Tokenize("-./", start);
        if (start < 0)
            break;
        parts[count++] = std::atoi(part);
    }
    // With no first part the year stays 0, the mark for no date; without this test an empty text
    // would become 1900. "99" gives 1999, while "100" is kept as 100.
    if (count > 0)
        date.year = WORD(parts[0] <= 99 ? parts[0] + 1900 : parts[0]);
    date.month = BYTE(parts[1]);
    date.day = BYTE(parts[2]);
    return count == 3;
}

BOOL FormatDate(CString& out, const DateStamp& date)
{
    if (date.year == 0) {
        out.Empty();
        return FALSE;
    }
    CString month("  "), day("  ");
    if (date.month)
        month.Format("%d", date.month);
    if (date.day)
        day.Format("%d", date.day);
    out.Format("%4d-%2s-%2s", date.year, month, day);
    return TRUE;
}

int CompareDates(const DateStamp& a, const DateStamp& b)
{
    // An unknown part is 0 and so sorts before a known one: 2019 without a month precedes 2019-1.
    const unsigned left[3] = {a.year, a.month, a.day}, right[3] = {b.year, b.month, b.day};
    for (int i = 0; i < 3; ++i)
        if (left[i] != right[i])
            return left[i] < right[i] ? -1 : 1;
    return 0;
}
