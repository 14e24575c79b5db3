#include "fontmap.h"

#include "gdiobjects.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

const char* const FallbackFontFamily = "DejaVu Sans";

// Fontconfig loses a few bytes while it reads its configuration, once per process. Its frames
// carry no frame pointers, so the leak checker cannot tell that path from others inside it; the
// library is excused as a whole.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

struct FaceMapping {
    const char* face;
    const char* family;
};

constexpr FaceMapping faceMappings[] = {
    {"Arial", "Liberation Sans"},   {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"Symbol", "Liberation Serif"}, {"Terminal", "DejaVu Sans Mono"},
};

// Code points of bytes 0x80..0x9F in Windows-1252; the five unassigned bytes keep their value,
// as the system's own conversion does.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The symbol layout of "A".."Z" and "a".."z": mostly the Greek letter of the same sound, with
// C chi, F phi, J theta symbol, Q theta, V final sigma, X xi; lower case j phi symbol, v pi symbol.
constexpr char16_t symbolUpper[26] = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396,
};
constexpr char16_t symbolLower[26] = {
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
};

char32_t CodePoint(unsigned char byte, BYTE charSet)
{
    if (charSet == SYMBOL_CHARSET) {
        if (byte >= 'A' && byte <= 'Z')
            return symbolUpper[byte - 'A'];
        if (byte >= 'a' && byte <= 'z')
            return symbolLower[byte - 'a'];
    }
    if (byte >= 0x80 && byte < 0xA0)
        return cp1252High[byte - 0x80];
    return byte;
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

// Only an exact family counts: fontconfig would otherwise substitute some face for any name.
bool IsInstalledFamily(const char* family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::string InstalledFontFamily(const char* faceName, BYTE charSet)
{
    if (charSet == SYMBOL_CHARSET)
        return "Liberation Serif";
    if (!faceName || !*faceName)
        return FallbackFontFamily;
    for (const auto& m : faceMappings)
        if (strcasecmp(faceName, m.face) == 0)
            return m.family;
    return IsInstalledFamily(faceName) ? faceName : FallbackFontFamily;
}

std::string TextToUtf8(const char* text, int count, BYTE charSet)
{
    std::string out;
    for (int i = 0; text && i < count; ++i)
        AppendUtf8(out, CodePoint(static_cast<unsigned char>(text[i]), charSet));
    return out;
}
