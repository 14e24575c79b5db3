#include "codepage.h"

#include <array>

namespace {

// The characters of bytes 0x80 to 0x9F; the rest of the code page is Latin-1. Undefined bytes
// map to their C1 control characters.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CharacterOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

char ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return char(c);
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

// The sequence's length from its first byte; 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

std::string Utf8FromAnsi(const CString& text)
{
    std::string out;
    out.reserve(size_t(text.GetLength()));
    for (int i = 0; i < text.GetLength(); ++i)
        AppendUtf8(out, CharacterOf(static_cast<unsigned char>(text[i])));
    return out;
}

CString AnsiFromUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        bool whole = length > 0 && i + size_t(length) <= text.size();
        char32_t c = length == 1 ? lead : char32_t(lead & (0x3F >> (length - 1)));
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // An over-long form of a shorter character is no character.
        if (!whole || (length > 1 && c < 0x80)) {
            out += '?';
            ++i;
            continue;
        }
        out += ByteOf(c);
        i += size_t(length);
    }
    return CString(std::string_view(out));
}
