#include "codepage.h"

#include "platform/gdi/fontmap.h"
#include "platform/gdi/gdiobjects.h"

#include <map>

namespace {

// The UTF-8 of the code page's bytes 0x80 to 0x9F, which are not Latin-1, and the bytes back.
const std::map<std::string, char>& HighBytes()
{
    static const std::map<std::string, char> bytes = [] {
        std::map<std::string, char> table;
        for (int byte = 0x80; byte < 0xA0; ++byte) {
            const char c = char(byte);
            table[TextToUtf8(&c, 1, ANSI_CHARSET)] = c;
        }
        return table;
    }();
    return bytes;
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
    return TextToUtf8(text.GetString(), text.GetLength(), ANSI_CHARSET);
}

CString AnsiFromUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = SequenceLength(lead);
        bool whole = length > 0 && i + size_t(length) <= text.size();
        char32_t c = length == 1 ? lead : length > 1 ? char32_t(lead & (0x3F >> (length - 1))) : 0;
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
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out += char(c);
        } else {
            const auto high = HighBytes().find(text.substr(i, size_t(length)));
            out += high != HighBytes().end() ? high->second : '?';
        }
        i += size_t(length);
    }
    return CString(std::string_view(out));
}
