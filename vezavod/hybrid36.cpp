#include "hybrid36.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

long Power36(int exponent)
{
    long p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 36;
    return p;
}

long Power10(int exponent)
{
    long p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

std::string Base36(long value, int width, const char* digits)
{
    std::string text(size_t(width), '0');
    for (int i = width - 1; i >= 0; --i, value /= 36)
        text[size_t(i)] = digits[value % 36];
    return text;
}

int DigitOf(char c)
{
    if (std::isdigit(static_cast<unsigned char>(c)))
        return c - '0';
    return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

// The number as the C library's reading of a whole number takes it; a field of digits alone, as a
// serial nearly always is, without making a text of it.
long DecimalOf(std::string_view field)
{
    constexpr size_t Safe = 18;  // digits that always fit
    if (field.size() <= Safe && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long value = 0;
        for (char c : field)
            value = 10 * value + (c - '0');
        return value;
    }
    return std::strtol(std::string(field).c_str(), nullptr, 10);
}

}  // namespace

std::string Hybrid36(long value, int width)
{
    const long decimal = Power10(width);  // first number past the decimal ones
    const long block = 26 * Power36(width - 1);  // numbers of each letter case
    const long count = decimal - 1 + 2 * block;
    value = value < 1 ? 1 : (value - 1) % count + 1;
    if (value < decimal) {
        std::string text = std::to_string(value);
        return std::string(size_t(width) - text.size(), ' ') + text;
    }
    // The letters begin at "A000..", the base-36 number 10 x 36^(width-1).
    const long offset = 10 * Power36(width - 1);
    if (value < decimal + block)
        return Base36(value - decimal + offset, width, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return Base36(value - decimal - block + offset, width, "0123456789abcdefghijklmnopqrstuvwxyz");
}

long ReadHybrid36(std::string_view field)
{
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (field.empty())
        return 0;
    // A letter as the "C" locale, the program's, takes it: tested without a call for every serial.
    const char head = field[0];
    if (!((head >= 'A' && head <= 'Z') || (head >= 'a' && head <= 'z')))
        return DecimalOf(field);
    const bool upper = std::isupper(static_cast<unsigned char>(field[0]));
    const int width = int(field.size());
    long value = 0;
    for (char c : field) {
        if (!std::isalnum(static_cast<unsigned char>(c)) ||
            (std::isalpha(static_cast<unsigned char>(c)) && bool(std::isupper(static_cast<unsigned char>(c))) != upper))
            return 0;
        value = 36 * value + DigitOf(c);
    }
    const long block = 26 * Power36(width - 1);
    return value - 10 * Power36(width - 1) + Power10(width) + (upper ? 0 : block);
}
