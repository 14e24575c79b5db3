/*
 * Keeps the program's texts by number and fills the placeholders in message texts.
 * InstallStringTable sets the one table that CString::LoadString reads, so it has to run before
 * texts are loaded. FormatMessageList replaces %1 to %9, each with an optional printf conversion
 * between exclamation marks, and the two AfxFormatString functions use texts by number with one or
 * two arguments.
 */
#include "stringtable.h"

#include <cstring>
#include <map>
#include <regex>
#include <string>

namespace {

std::map<UINT, std::string>& Table()
{
    // Built on first use, so it is ready even for calls made during static initialization.
    static std::map<UINT, std::string> table;
    return table;
}

// Only a real printf conversion between the marks counts: texts such as "file %2!\nParameters
// read so far may be incomplete!" end a sentence with '!' right after a placeholder.
bool IsConversion(std::string_view spec)
{
    static const std::regex conversion("[-+ #0]*[0-9]*(\\.[0-9]+)?(hh|h|ll|l|I64|I32)?[diouxXeEfgGcs]");
    // The whole text must match: "04X" and "-8.2f" pass, while an empty text fails for lack of a
    // conversion letter.
    return std::regex_match(spec.begin(), spec.end(), conversion);
}

}  // namespace

void InstallStringTable(std::span<const StringResource> entries)
{
    auto& table = Table();
    // A new table replaces the old one completely. If a number occurs twice, the last entry wins.
    table.clear();
    for (const auto& entry : entries)
        table[entry.id] = entry.text ? entry.text : "";
}

BOOL CString::LoadString(UINT id)
{
    const auto& table = Table();
    const auto it = table.find(id);
    if (it == table.end()) {
        // A missing number empties the string, so no earlier text survives; only the return value
        // tells this from a text that is empty.
        Empty();
        return FALSE;
    }
    m_s = it->second;
    return TRUE;
}

void FormatMessageList(CString& result, const char* format, const platform_detail::FormatArg* args,
                       size_t count)
{
    std::string out;
    for (const char* p = format ? format : ""; *p;) {
        if (p[0] != '%' || p[1] < '1' || p[1] > '9') {
            out += *p++;
            continue;
        }
        // One digit is read, so "%12" is argument 1 followed by the character 2.
        const size_t index = size_t(p[1] - '1');
        const char* end = p + 2;
        std::string spec = "s";
        if (*end == '!') {
            const char* close = std::strchr(end + 1, '!');
            if (close && IsConversion(std::string_view(end + 1, size_t(close - end - 1)))) {
                spec.assign(end + 1, close);
                end = close + 1;
            }
        }
        if (index >= count) {
            // A placeholder without an argument stays in the text as written, conversion included.
            out.append(p, end);
        } else if (spec == "s" && args[index].kind == platform_detail::FormatArg::Text) {
            out += args[index].text ? args[index].text : "";
        } else {
            CString piece;
            // For "%1!04X!" and the number 28 this formats with "%04X" and yields "001C".
            piece.FormatList(("%" + spec).c_str(), &args[index], 1);
            out += piece.str();
        }
        p = end;
    }
    // Assigned only at the end, so format may point into result's own text.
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
