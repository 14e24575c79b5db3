/*
 * Cuts a text into strings and turns one string at a time into a number or an element code. The
 * number parsers share one test: the C library must have consumed at least one character, and
 * Whole must find nothing but blanks after the place where it stopped. A parser that fails returns
 * false and leaves the caller's value as it was.
 */
#include "profilefields.h"

#include "elements.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The number must fill the field; blanks around it are allowed.
bool Whole(const std::string& field, const char* end)
{
    while (*end && IsBlank(*end))
        ++end;
    return *end == 0 && !field.empty();
}

}  // namespace

std::vector<std::string> SplitFields(const char* text, char separator)
{
    std::vector<std::string> fields;
    if (!text || !*text)
        return fields;
    const char* start = text;
    for (const char* p = text;; ++p) {
        // The terminating zero ends a field just as a separator does, so "1,,2," gives "1", an
        // empty field, "2" and an empty last field.
        if (*p == separator || *p == 0) {
            fields.emplace_back(start, p);
            if (*p == 0)
                break;
            start = p + 1;
        }
    }
    return fields;
}

std::vector<std::string> SplitWords(const char* text)
{
    std::vector<std::string> words;
    const char* p = text ? text : "";
    while (*p) {
        while (IsBlank(*p))
            ++p;
        const char* start = p;
        while (*p && !IsBlank(*p))
            ++p;
        if (p > start)
            words.emplace_back(start, p);
    }
    return words;
}

bool ParseIntField(const std::string& field, int& value)
{
    char* end;
    // strtoll reports overflow through errno but does not clear it on success, so an earlier error
    // would otherwise reject a good number.
    errno = 0;
    const long long v = std::strtoll(field.c_str(), &end, 10);
    if (end == field.c_str() || !Whole(field, end) || errno == ERANGE || v < -2147483648LL || v > 4294967295LL)
        return false;
    // The accepted range takes in unsigned 32-bit text as well, which wraps: "4294967295" becomes
    // -1.
    value = int(LONG(v));
    return true;
}

bool ParseHexField(const std::string& field, LONG& value)
{
    char* end;
    errno = 0;
    const unsigned long long v = std::strtoull(field.c_str(), &end, 16);
    if (end == field.c_str() || !Whole(field, end) || errno == ERANGE || v > 0xFFFFFFFFULL || field[0] == '-')
        return false;
    value = LONG(DWORD(v));
    return true;
}

bool ParseDoubleField(const std::string& field, double& value)
{
    char* end;
    const double v = std::strtod(field.c_str(), &end);
    if (end == field.c_str() || !Whole(field, end))
        return false;
    value = v;
    return true;
}

bool ParseFloatField(const std::string& field, float& value)
{
    double v;
    if (!ParseDoubleField(field, v))
        return false;
    value = float(v);
    return true;
}

bool ParseSymbolField(const std::string& field, int& element, const char* extra)
{
    if (field.empty() || field.size() > 3)
        return false;
    for (char c : field)
        if (!std::isalpha(static_cast<unsigned char>(c)) && !std::strchr(extra, c))
            return false;
    element = ElementSymbolToNumber(field.c_str());
    return true;
}

CString ProfileSymbol(int element)
{
    if (element == 0)
        return "Du";
    // Two letters and the terminating zero.
    char symbol[3];
    return CString(ElementNumberToSymbol(symbol, element));
}
