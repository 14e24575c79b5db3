// The string table: the program's texts addressed by number, and the message-style substitution
// that fills "%1", "%2" ... placeholders.
#pragma once

#include "platform/core/cstring.h"

#include <initializer_list>
#include <span>

// The framework's own prompts. The table answers them when the program's table lacks them.
constexpr UINT AFX_IDP_PARSE_INT = 61712;  // "Enter an integer."
constexpr UINT AFX_IDP_PARSE_REAL = 61713;  // "Enter a number."
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;  // "Enter an integer between %1 and %2."
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715;  // "Enter a number between %1 and %2."
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716;  // "Enter no more than %1 characters."
constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 61717;  // "Please select a button."
constexpr UINT AFX_IDP_PARSE_BYTE = 61718;  // "Enter an integer between 0 and 255."
constexpr UINT AFX_IDP_PARSE_UINT = 61719;  // "Enter a positive integer."

// The framework's texts of documents, files and printing, and the name of an untitled document.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_UNTITLED = 0xF000;
constexpr UINT AFX_IDS_OPENFILE = 0xF001;
constexpr UINT AFX_IDS_SAVEFILE = 0xF002;
constexpr UINT AFX_IDS_ALLFILTER = 0xF003;
constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF004;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF105;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF106;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF107;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF108;
constexpr UINT AFX_IDP_FILE_TOO_LARGE = 0xF109;
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 0xF10A;
constexpr UINT AFX_IDP_FAILED_TO_PRINT = 0xF10B;
constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF10C;
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 0xF10D;
constexpr UINT AFX_IDP_FILE_NOT_FOUND = 0xF120;
constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 0xF121;
constexpr UINT AFX_IDP_FILE_DISK_FULL = 0xF122;
constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 0xF104;
constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF10E;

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
void FormatMessageList(CString& result, const char* format, const platform_detail::FormatArg* args, size_t count);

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

// The text of a number: the program's string table's, else the framework's own; empty for an
// unknown one. The program may so word the framework's texts its own way.
CString FrameworkString(UINT id);
