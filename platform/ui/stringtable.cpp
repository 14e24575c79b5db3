/*
 * Looks texts up by number and fills the numbered placeholders in them. LoadString asks the
 * installed table first and the framework's texts second, so an installed entry overrides a
 * framework one of the same number. FormatMessageList walks a format once, copying plain
 * characters and replacing placeholders; the AfxFormatString helpers reach it through
 * FormatMessageText, which loads the format by number.
 */
#include "stringtable.h"

#include <cstring>
#include <map>
#include <string>

namespace {

std::map<UINT, std::string>& Table()
{
    // Built on first use, so a call made during another file's static initialisation still finds
    // it constructed.
    static std::map<UINT, std::string> table;
    return table;
}

// Only a real printf conversion between the marks counts: texts such as "file %2!\nParameters
// read so far may be incomplete!" end a sentence with '!' right after a placeholder.
bool IsConversion(std::string_view conversion)
{
    size_t i = 0;
    // Tells whether at least one digit was read: a width may be missing, but a '.' must be
    // followed by a digit.
    auto digits = [&] {
        const size_t first = i;
        while (i < conversion.size() && conversion[i] >= '0' && conversion[i] <= '9')
            ++i;
        return i > first;
    };
    while (i < conversion.size() && std::string_view("-+ #0").find(conversion[i]) != std::string_view::npos)
        ++i;
    digits();
    if (i < conversion.size() && conversion[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    // "hh" and "ll" stand before "h" and "l"; otherwise "hhd" would lose one 'h' and fail the
    // check below.
    for (const std::string_view length : {"hh", "h", "ll", "l", "I64", "I32"})
        if (conversion.substr(i).starts_with(length)) {
            i += length.size();
            break;
        }
    // Exactly one character must be left, the conversion letter: "5.3f" stops at 'f'. The size
    // test comes first and keeps the index in range.
    return i + 1 == conversion.size() &&
           std::string_view("diouxXeEfgGcs").find(conversion[i]) != std::string_view::npos;
}

const std::map<UINT, std::string> frameworkStrings = {
    {AFX_IDP_PARSE_INT, "Enter an integer."},
    {AFX_IDP_PARSE_REAL, "Enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_BYTE, "Enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, "Enter a positive integer."},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_SAVEFILECOPY, "Save As"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FILE_TOO_LARGE, "The file is too large to open."},
    {AFX_IDP_FAILED_TO_START_PRINT, "Could not start print job."},
    {AFX_IDP_FAILED_TO_PRINT, "Failed to print document."},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
    {AFX_IDP_FILE_NOT_FOUND,
     "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    {AFX_IDP_FILE_ACCESS_DENIED, "%1\nAccess to the file was denied."},
    {AFX_IDP_FILE_DISK_FULL, "Destination disk is full."},
    {AFX_IDP_FAILED_TO_LAUNCH_HELP, "Failed to launch help."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
};

}  // namespace

void InstallStringTable(std::span<const StringResource> entries)
{
    auto& table = Table();
    table.clear();
    // A null text is stored as an empty one and still hides the framework's text of that number.
    // Of two entries with the same id the later wins.
    for (const auto& entry : entries)
        table[entry.id] = entry.text ? entry.text : "";
}

BOOL CString::LoadString(UINT id)
{
    const auto& table = Table();
    auto it = table.find(id);
    if (it == table.end()) {
        it = frameworkStrings.find(id);
        if (it == frameworkStrings.end()) {
            Empty();
            return FALSE;
        }
    }
    m_s = it->second;
    return TRUE;
}

void FormatMessageList(CString& result, const char* format, const platform_detail::FormatArg* args, size_t count)
{
    std::string out;
    for (const char* p = format ? format : ""; *p;) {
        // A '%' at the very end is followed by the terminating zero and is copied as it is. "%%"
        // is not collapsed: in "%%1" the first '%' is copied and "%1" is then filled.
        if (p[0] != '%' || p[1] < '1' || p[1] > '9') {
            out += *p++;
            continue;
        }
        // Just one digit is read, so "%12" is argument 1 followed by a plain '2'.
        const size_t index = size_t(p[1] - '1');
        const char* end = p + 2;
        std::string conversion = "s";
        // If no valid conversion follows, end stays behind the digit and the '!' is copied as
        // ordinary text.
        if (*end == '!') {
            const char* close = std::strchr(end + 1, '!');
            if (close && IsConversion(std::string_view(end + 1, size_t(close - end - 1)))) {
                conversion.assign(end + 1, close);
                end = close + 1;
            }
        }
        // Copies the placeholder whole, including its "!conv!" part.
        if (index >= count) {
            out.append(p, end);
        } else if (conversion == "s" && args[index].kind == platform_detail::FormatArg::Text) {
            out += args[index].text ? args[index].text : "";
        } else {
            CString filled;
            filled.FormatList(("%" + conversion).c_str(), &args[index], 1);
            out += filled.str();
        }
        p = end;
    }
    // The result is assigned last, so format and the argument texts may point into its old
    // contents.
    result = CString(out);
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    rString = FormatMessageText(nIDS, lpsz1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    rString = FormatMessageText(nIDS, lpsz1, lpsz2);
}

CString FrameworkString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}
