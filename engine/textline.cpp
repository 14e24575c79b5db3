#include "textline.h"

#include <algorithm>
#include <charconv>
#include <cstring>

char* put_fixed(char* out, double value, int precision, int width)
{
    char digits[fixed_room];
    const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision).ptr;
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
