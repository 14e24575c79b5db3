#include "ctime.h"

#include "exceptions.h"

#include <string>

namespace {

CString FormatTm(const std::tm& tm, LPCTSTR format)
{
    if (!format)
        AfxThrowInvalidArgException();
    if (!*format)
        return CString();
    // strftime gives 0 both for a full buffer and for an empty result, so the buffer grows
    // only up to a bound far beyond any real format.
    for (size_t size = 128; size <= 65536; size *= 2) {
        std::string text(size, '\0');
        const size_t n = std::strftime(text.data(), size, format, &tm);
        if (n > 0) {
            text.resize(n);
            return CString(std::string_view(text));
        }
    }
    return CString();
}

}  // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int nDST)
{
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        AfxThrowInvalidArgException();
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = nDST < 0 ? -1 : nDST > 0 ? 1 : 0;
    // A result of -1 is also one real second; an untouched weekday tells the failure apart.
    tm.tm_wday = -1;
    m_time = std::mktime(&tm);
    if (tm.tm_wday < 0)
        AfxThrowInvalidArgException();
}

CTime CTime::GetCurrentTime()
{
    return CTime(std::time(nullptr));
}

std::tm CTime::Local() const
{
    std::tm tm{};
    if (!localtime_r(&m_time, &tm))
        AfxThrowInvalidArgException();
    return tm;
}

CString CTime::Format(LPCTSTR format) const
{
    return FormatTm(Local(), format);
}

CString CTime::FormatGmt(LPCTSTR format) const
{
    std::tm tm{};
    if (!gmtime_r(&m_time, &tm))
        AfxThrowInvalidArgException();
    return FormatTm(tm, format);
}
