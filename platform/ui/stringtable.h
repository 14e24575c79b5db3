// The string table: the program's texts addressed by number, and the message-style substitution
// that fills "%1", "%2" ... placeholders.
#pragma once

#include "platform/core/cstring.h"

#include <initializer_list>
#include <span>

struct StringResource {
    UINT id;
    const char* text;
};

// Replaces the whole table; the entries are copied. The program's resources install theirs at
// start-up, tests install their own.
void InstallStringTable(std::span<const StringResource> entries);
inline void InstallStringTable(std::initializer_list<StringResource> entries)
{
    InstallStringTable(std::span<const StringResource>(entries.begin(), entries.size()));
}

// Fills "%N" (N from 1 to 9) with argument N as text and "%N!conv!" with argument N formatted by
// the printf conversion "%conv" ("%1!d!", "%2!5.3f!"). Any other '%' stays as it is, and so does a
// placeholder without an argument. An argument that does not suit its conversion throws the
// invalid-argument exception, as Format does.
void FormatMessageList(CString& result, const char* format, const platform_detail::FormatArg* args,
                       size_t count);

template <typename... Args>
CString FormatMessageText(const char* format, const Args&... args)
{
    const platform_detail::FormatArg list[] = {platform_detail::FormatArg(args)..., 0};
    CString result;
    FormatMessageList(result, format, list, sizeof...(Args));
    return result;
}

// The same with the format taken from the string table (empty when the string is missing).
template <typename... Args>
CString FormatMessageText(UINT formatId, const Args&... args)
{
    CString format;
    format.LoadString(formatId);
    return FormatMessageText(format.GetString(), args...);
}

// The framework's helpers: the string `nIDS` with "%1" (and "%2") replaced.
void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
