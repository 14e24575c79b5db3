/*
 * Translates between CIF notation and the values it stands for, with a parsing and a formatting
 * side for type symbols, site-symmetry codes and accented text. Both sides rest on the same
 * conventions: -999 means no charge, a lattice translation is written as a digit with 5 added, and
 * one accent table serves decoding and encoding. Nothing is kept between calls; results go to the
 * caller's variables or a returned string.
 */
#include "ciftext.h"

#include "elementtable.h"

#include "model/base/checkednumber.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The accents: the mark after the backslash, the base letters and their Windows-1252 letters.
struct Accent {
    char mark;
    // Runs parallel to results: the index of a letter here is the index of its byte there, so 'E'
    // after '"' (index 1) gives 0xCB. Both strings must stay equally long.
    const char* letters;
    const char* results;
};

constexpr Accent Accents[] = {
    {'"', "AEIOUaeiou", "\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC"},
    {'\'', "AEIOUaeiou", "\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA"},
    {'`', "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {'^', "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {'~', "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {',', "Cc", "\xC7\xE7"},
    {'/', "DOdo", "\xD0\xD8\xF0\xF8"},
    {'&', "s", "\xDF"},
    {'%', "Aa", "\xC5\xE5"},
};

// Written only: Y and y with acute, y with diaeresis.
constexpr Accent WrittenOnly[] = {{'\'', "Yy", "\xDD\xFD"}, {'"', "y", "\xFF"}};

}  // namespace

int ParseElementSymbol(const char* text, int* element, float* charge, int* hydrogens)
{
    *element = 0;
    *charge = -999.0f;
    *hydrogens = 0;
    // Zero-filled, so a single letter is already a terminated string: "C12" gives "C", "Fe3+"
    // gives "Fe".
    char pair[3] = {};
    for (int i = 0; i < 2 && std::isalpha(static_cast<unsigned char>(text[i])); ++i)
        pair[i] = text[i];
    if (!pair[0])
        return 0;
    int found = LookupElementSymbol(pair);
    // "Du" (a dummy atom, "DU1") is the code of no element, never deuterium by its first letter.
    if (found == 0)
        return 1;
    // Two letters that name no element may be an element and what follows it: "NH4+" fails as "NH"
    // and is found as "N".
    if (found < 0) {
        pair[1] = '\0';
        found = LookupElementSymbol(pair);
        if (found <= 0)
            return 0;
    }
    *element = found;
    char symbol[3];
    ElementSymbolOf(symbol, found);
    const bool hydrogenItself = !std::strcmp(symbol, "H") || !std::strcmp(symbol, "D") || !std::strcmp(symbol, "T");
    // The count is the one digit after the last 'H', or 1 without a digit: 4 for "NH4+", 1 for
    // "OH-". Hydrogen and its isotopes are left out because their own letter would count.
    const char* lastH = std::strrchr(text, 'H');
    if (!hydrogenItself && lastH)
        *hydrogens = std::isdigit(static_cast<unsigned char>(lastH[1])) ? lastH[1] - '0' : 1;
    float sign = 0;
    if (std::strchr(text, '+'))
        sign = 1;
    else if (std::strchr(text, '-'))
        sign = -1;
    if (sign != 0) {
        // The number is searched from the start of the text, so "Fe3+" and "Fe+3" both give +3;
        // "Na+" has none and gives +1.
        const char* number = std::strpbrk(text, "0123456789.");
        float magnitude;
        // A charge beyond any ion's is left out.
        if (!number || std::sscanf(number, "%f", &magnitude) != 1)
            *charge = sign;
        else if (IsWithin(magnitude, 0, ChargeLimit))
            *charge = sign * magnitude;
    }
    return 1;
}

int ParseSiteSymmetry(SymmetryCode& code, const char* text, const int* ids, int idCount)
{
    if (!std::strcmp(text, ".")) {
        code.translation[0] = code.translation[1] = code.translation[2] = 0;
        code.opCentring = 0;
        return 1;
    }
    if (!std::isdigit(static_cast<unsigned char>(text[0])) && text[0] != '+' && text[0] != '-')
        return 0;
    const long long n = std::strtoll(text, nullptr, 10);
    const char* p = std::strchr(text, '_');
    if (!p)
        p = std::strchr(text, ' ');
    long long op;
    long long t[3] = {0, 0, 0};
    // Operator number, then optional translation digits: "3_556" gives operator index 2 and
    // translations 0, 0, 1.
    if (n < 1000 || p) {
        op = n - 1;
        // An id given by the block wins over the plain count from 1; the first match is taken.
        for (int i = 0; i < idCount; ++i)
            if (ids[i] != 0 && ids[i] == n) {
                op = i;
                break;
            }
        // Stops at the first character that is no digit; translations not reached stay 0.
        for (int k = 0; p && k < 3 && p[1 + k]; ++k)
            if (std::isdigit(static_cast<unsigned char>(p[1 + k])))
                t[k] = p[1 + k] - '0' - 5;
            else
                break;
    } else if (n < 10000) {
        // One operator digit, then three translations: 2565 gives index 1 and 0, 1, 0.
        op = n / 1000 - 1;
        t[0] = (n % 1000) / 100 - 5;
        t[1] = (n % 100) / 10 - 5;
        t[2] = n % 10 - 5;
    } else {
        // Here the operator is the last two digits, after the translations: 55603 gives index 2
        // and 0, 0, 1.
        op = n % 100 - 1;
        t[0] = n / 10000 - 5;
        t[1] = (n / 1000) % 10 - 5;
        t[2] = (n / 100) % 10 - 5;
    }
    // Tested before code is written, so a rejected text leaves it unchanged. 1400001 fails, its
    // first translation being 140 - 5 = 135.
    for (const long long shift : t)
        if (shift < -128 || shift > 127)
            return 0;
    // An operator the byte cannot hold is marked beyond every block's operators.
    code.opCentring = op >= 0 && op < 192 ? static_cast<BYTE>(op) : 255;
    for (int k = 0; k < 3; ++k)
        code.translation[k] = static_cast<signed char>(t[k]);
    return 1;
}

void DecodeCifText(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;
        const char mark = text[i + 1];
        const Accent* accent = nullptr;
        for (const Accent& a : Accents)
            if (a.mark == mark)
                accent = &a;
        // A mark outside the table loses its backslash, so a doubled backslash becomes one.
        if (!accent) {
            out += mark;
            ++i;
            continue;
        }
        const char letter = i + 2 < text.size() ? text[i + 2] : '\0';
        // The test for zero is needed because strchr would match the terminator of letters.
        const char* at = letter ? std::strchr(accent->letters, letter) : nullptr;
        if (at) {
            out += accent->results[at - accent->letters];
            i += 2;
        } else if (mark == '%') {
            out += '\xB0';
            ++i;
        } else {
            // Only the backslash is copied; the mark follows as an ordinary character on the next
            // pass.
            out += '\\';
        }
    }
    text = out;
}

std::string EncodeCifText(const std::string& text)
{
    constexpr size_t Limit = 32 * 1024;
    std::string out;
    int count = 0;
    // Turns the last blank of the current line into a line end. Without one, count stays at 76 or
    // more, so a long word runs on and the next blank breaks the line at once.
    const auto breakAtBlank = [&out, &count] {
        if (count < 76)
            return;
        const size_t lineStart = out.rfind('\n');
        const size_t blank = out.rfind(' ');
        if (blank != std::string::npos && (lineStart == std::string::npos || blank > lineStart)) {
            out[blank] = '\n';
            count = 0;
        }
    };
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        std::string piece;
        if (u <= 127) {
            piece = c;
        } else if (u == 0xB0) {
            piece = "\\%";
        } else {
            // A character found in neither table leaves piece empty and adds nothing to the
            // output.
            for (const auto* list : {Accents, WrittenOnly}) {
                const size_t size = list == Accents ? std::size(Accents) : std::size(WrittenOnly);
                for (size_t a = 0; a < size && piece.empty(); ++a) {
                    const char* at = std::strchr(list[a].results, c);
                    if (at && u != 0xD0 && u != 0xF0)
                        piece = std::string("\\") + list[a].mark + list[a].letters[at - list[a].results];
                }
            }
        }
        // Tested per piece, so the cut never splits an accent code.
        if (out.size() + piece.size() > Limit)
            break;
        for (const char p : piece) {
            out += p;
            count = p == '\n' ? 0 : count + 1;
            breakAtBlank();
        }
    }
    breakAtBlank();
    return out;
}

std::string FormatTypeSymbol(int element, float charge)
{
    char symbol[3];
    std::string out = ElementSymbolOf(symbol, element);
    // An empty value would leave its loop's row short; no element has no charge either.
    if (out.empty() || out[0] == ' ' || out == "?")
        return "?";
    if (charge == -999.0f)
        return out;
    // Near 0 or 1 the charge counts as whole: 2.9996 is written "+3", while 2.5 stays "+2.5".
    const float fraction = std::fabs(charge - std::trunc(charge));
    char text[64];
    if (fraction <= 0.001f || fraction >= 0.999f)
        std::snprintf(text, sizeof text, "%+d", int(std::floor(charge + 0.5f)));
    else
        std::snprintf(text, sizeof text, "%+.3g", double(charge));
    return out + text;
}

std::string FormatSiteSymmetry(const SymmetryCode& code, int operatorCount)
{
    if (code.IsIdentity())
        return ".";
    // With 4 operators, centring 1 and operator 2 this is 4 * 1 + 2 + 1 = 7, and translations 0,
    // 0, 1 make it "7_556". Translations from -5 to 4 fill the digits 0 to 9.
    const int n = operatorCount * code.Centring() + code.Operator() + 1;
    char text[32];
    if (code.translation[0] == 0 && code.translation[1] == 0 && code.translation[2] == 0)
        std::snprintf(text, sizeof text, "%d", n);
    else
        std::snprintf(text, sizeof text, "%d_%c%c%c", n, '5' + code.translation[0], '5' + code.translation[1],
                      '5' + code.translation[2]);
    return text;
}

std::string FormatAuthorName(const char* text)
{
    while (*text == ' ')
        ++text;
    std::string out;
    // Stops on the blank, which stays in text and so separates the comma from the initials.
    while (*text && *text != ' ')
        out += *text == '=' ? ' ' : *text, ++text;
    // A name read from a CIF has its comma already.
    return out.ends_with(",") ? out + text : out + "," + text;
}

// A label of blanks alone comes back empty, which SiteLabels replaces by element and number.
std::string RemoveBlanks(const char* text)
{
    std::string out;
    for (; *text; ++text)
        if (*text != ' ')
            out += *text;
    return out;
}
