/*
 * Cuts database text into lines and columns and builds fields of bounded width. The splitting and
 * trimming functions return views into the caller's text, which must outlive them; OneLine,
 * ScanBuffer and FixedField return storage of their own. FixedField falls back on AppendFormat for
 * a value that will not fit.
 */
#include "textfields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end;
        // CR and then LF are skipped at most once each, so CR LF ends one line while LF LF leaves
        // an empty line between.
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::string_view Columns(std::string_view line, size_t start, size_t width)
{
    // substr throws for a start past the end, but clips a width that overruns it.
    if (start >= line.size())
        return {};
    return line.substr(start, width);
}

std::string_view TrimLeftView(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimRightView(std::string_view text)
{
    const size_t last = text.find_last_not_of(" \t");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view TrimView(std::string_view text)
{
    return TrimRightView(TrimLeftView(text));
}

std::string OneLine(std::string_view text)
{
    std::string line;
    for (size_t k = 0; k < text.size(); ++k) {
        // The LF that follows supplies the blank, so CR LF gives one blank, not two.
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
            continue;
        line += text[k] == '\r' || text[k] == '\n' ? ' ' : text[k];
    }
    return line;
}

bool BeginsNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The size must be at least 1, since size - 1 wraps at 0.
void CopyField(char* field, size_t size, std::string_view value)
{
    std::memset(field, 0, size);
    // A zero byte inside the value ends the field there, as it would any C text.
    const size_t length = std::min(std::min(value.find('\0'), value.size()), size - 1);
    if (length > 0)
        std::memcpy(field, value.data(), length);
}

std::vector<char> ScanBuffer(std::string_view line)
{
    return std::vector<char>(line.size() + 1, '\0');
}

void AppendFormat(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the writing pass needs its own.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        const size_t at = out.size();
        // The extra byte takes the zero that vsnprintf writes; the second resize cuts it off.
        out.resize(at + size_t(length) + 1);
        std::vsnprintf(out.data() + at, size_t(length) + 1, format, args);
        out.resize(at + size_t(length));
    }
    va_end(args);
}

std::string FixedField(double value, int width, int decimals)
{
    char text[32];
    // Drops decimals one at a time: 123.456 in width 6 with 3 decimals takes 7 characters, then
    // fits as 123.46. The width must stay below the size of text.
    for (int d = decimals; d >= 0; --d) {
        const int length = std::snprintf(text, sizeof text, "%*.*f", width, d, value);
        if (length > 0 && length <= width)
            return std::string(text, size_t(length));
    }
    // The minus sign takes a column: width 4 holds -999 to 9999, so 12345 becomes 9999.
    const double largest = std::pow(10.0, width) - 1;
    const double smallest = 1 - std::pow(10.0, width - 1);
    std::string out;
    AppendFormat(out, "%*.0f", width, std::clamp(value, smallest, largest));
    return out;
}
