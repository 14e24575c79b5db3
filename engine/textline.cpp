#include "textline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int short_precision = 6;
constexpr double powers_of_ten[short_precision + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
// Scaled values below this are whole numbers apart by far more than their rounding.
constexpr double largest_scaled = 1e15;

// The digits of a value of few decimals, most of a report's figures, from the nearest whole number
// to the value scaled by 10^precision: several times faster than the exact conversion. The scaling
// is off by at most half a unit in the last place of the scaled value, so the nearest whole number
// is the exact one unless the scaled value lies that close to a half; those, and values too large
// or not finite, are left to the exact conversion (nullptr).
char* put_short_fixed(char* out, double value, int precision)
{
    if (precision < 0 || precision > short_precision || !std::isfinite(value))
        return nullptr;
    const double scaled = std::fabs(value) * powers_of_ten[precision];
    if (!(scaled < largest_scaled))
        return nullptr;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-52)
        return nullptr;
    auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const auto unit = static_cast<std::uint64_t>(powers_of_ten[precision]);
    if (std::signbit(value))
        *out++ = '-';
    out = std::to_chars(out, out + 20, rounded / unit).ptr;
    if (precision == 0)
        return out;
    *out++ = '.';
    rounded %= unit;
    for (int k = precision - 1; k >= 0; --k) {
        out[k] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    return out + precision;
}

}  // namespace

char* put_fixed(char* out, double value, int precision, int width)
{
    char digits[fixed_room];
    const char* end = put_short_fixed(digits, value, precision);
    if (!end)
        end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision).ptr;
    const auto length = static_cast<int>(end - digits);
    const int padding = std::max(width - length, 0);
    std::memset(out, ' ', static_cast<std::size_t>(padding));
    std::memcpy(out + padding, digits, static_cast<std::size_t>(length));
    return out + padding + length;
}

text_line& text_line::fixed(double value, int precision, int width)
{
    char digits[fixed_room];
    const char* end = put_fixed(digits, value, precision, 0);
    const auto length = static_cast<int>(end - digits);
    if (length < width)
        line_.append(static_cast<std::size_t>(width - length), ' ');
    line_.append(digits, static_cast<std::size_t>(length));
    return *this;
}

text_line& text_line::text(std::string_view text)
{
    line_.append(text);
    return *this;
}

void text_line::write(std::FILE* file)
{
    line_.push_back('\n');
    std::fwrite(line_.data(), 1, line_.size(), file);
    line_.clear();
}
