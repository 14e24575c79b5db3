/*
 * Reads lines and numbers from text input and holds the numbers to a range. The parse functions
 * pass what a reader returns to the matching clamp, which replaces a value out of range by the
 * nearer bound and warns. Text without a number becomes 0 and is then range-checked like any other
 * value.
 */
#include "textinput.h"

#include "reporter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

bool read_line(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // getline removes only the newline, so a Windows line would keep its carriage return.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

long long read_integer(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

bool scan_real(const std::string& text, double& value)
{
    value = 0;
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i != std::string::npos && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The C library would also read "inf", "nan" and hexadecimal forms; none of them is a number
    // of our files, and an infinite or undefined coordinate cannot be wrapped into the cell.
    auto digit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    // For blank text i is npos, and both size checks fail before text[i] is read.
    if (!(digit(i) || (i < text.size() && text[i] == '.' && digit(i + 1))))
        return false;
    // "0x1F" counts as the number 0, where strtod would give 31.
    if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return true;
    value = std::strtod(text.c_str(), nullptr);
    // "-1e999" overflows to minus infinity and becomes the most negative finite double.
    if (!std::isfinite(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    return true;
}

double read_real(const std::string& text)
{
    double value;
    scan_real(text, value);
    return value;
}

int parse_int_in_range(const std::string& text, long long min, long long max, const std::string& name)
{
    return clamp_int_in_range(read_integer(text), min, max, name);
}

double parse_double_in_range(const std::string& text, double min, double max, const std::string& name)
{
    return clamp_double_in_range(read_real(text), min, max, name);
}

int clamp_int_in_range(long long value, long long min, long long max, const std::string& name)
{
    // The casts rely on both bounds fitting an int.
    if (value >= min && value <= max)
        return static_cast<int>(value);
    long long clamped = value < min ? min : max;
    warn("%s %lld not in valid range {%lld...%lld}!\n%s was set to %lld.", name.c_str(), value, min, max, name.c_str(),
         clamped);
    return static_cast<int>(clamped);
}

double clamp_double_in_range(double value, double min, double max, const std::string& name)
{
    // The slack lets rounding pass without a warning; 1.000000005 with max 1 is returned
    // unchanged, slightly above the bound.
    if (min - 1e-8 <= value && value <= max + 1e-8)
        return value;
    double clamped = value < min ? min : max;
    warn("%s %e not in valid range {%e...%e}!\n%s was set to %e.", name.c_str(), value, min, max, name.c_str(),
         clamped);
    return clamped;
}
