// CTime, a moment in whole seconds read in the local time zone, and CTimeSpan, the distance
// between two moments.
#pragma once

#include "cstring.h"

#include <compare>
#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(LONGLONG seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_timeSpan(((LONGLONG(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }

    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return LONG(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return LONG(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return LONG(m_timeSpan - GetTotalMinutes() * 60); }
    LONGLONG GetTimeSpan() const { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan other) const { return m_timeSpan + other.m_timeSpan; }
    CTimeSpan operator-(CTimeSpan other) const { return m_timeSpan - other.m_timeSpan; }
    CTimeSpan& operator+=(CTimeSpan other)
    {
        m_timeSpan += other.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan other)
    {
        m_timeSpan -= other.m_timeSpan;
        return *this;
    }
    friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

private:
    LONGLONG m_timeSpan = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::time_t time) : m_time(time) {}
    // Local date and time; nDST < 0 lets the time zone decide on summer time. Values out of
    // their range (month 1-12, day 1-31, hour 0-23, minute and second 0-59, year from 1900)
    // raise the invalid-argument exception.
    CTime(int year, int month, int day, int hour, int minute, int second, int nDST = -1);

    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    // 1 for Sunday to 7 for Saturday.
    int GetDayOfWeek() const { return Local().tm_wday + 1; }

    // strftime codes, in local time or in UTC.
    CString Format(LPCTSTR format) const;
    CString FormatGmt(LPCTSTR format) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + std::time_t(span.GetTimeSpan())); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - std::time_t(span.GetTimeSpan())); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(LONGLONG(m_time - other.m_time)); }
    CTime& operator+=(CTimeSpan span) { return *this = *this + span; }
    CTime& operator-=(CTimeSpan span) { return *this = *this - span; }
    friend auto operator<=>(const CTime&, const CTime&) = default;

private:
    std::tm Local() const;

    std::time_t m_time = 0;
};
