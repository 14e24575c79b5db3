// DateStamp: a calendar date in four bytes, as the structure record stream stores it.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

struct DateStamp {
    WORD year = 0;  // 0: no date
    BYTE month = 0;  // 1..12, 0 unknown
    BYTE day = 0;  // 1..31, 0 unknown
};

// Year, month and day separated by '-', '.' or '/'; two-digit years are 19xx. TRUE when all
// three were read; otherwise the parts read so far are kept and the rest are 0.
BOOL ParseDate(const char* text, DateStamp& date);
// "2019- 3-14", unknown month or day as blanks; FALSE and an empty text without a year.
BOOL FormatDate(CString& out, const DateStamp& date);
int CompareDates(const DateStamp& a, const DateStamp& b);
