// The rich-text form of the escape markup, for the data sheet.
#include "formattedtext.h"

#include <cstring>
#include <string>

namespace {

constexpr int MaxTabStops = 20;

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only ASCII letters go through the symbol table; a digit, space or other character in a Greek
// passage comes out as a point.
char GreekOrPoint(char c)
{
    return IsLetter(c) ? GreekSymbolChar(c) : '.';
}

}  // namespace

// Works in two passes over the markup: the first gathers tab stops, the second translates the
// text. The result is built in a local string and assigned last, so markup may point into out
// itself.
CString& EscapesToRtf(CString& out, const char* markup)
{
    CString s("{");
    int stops = 0;
    // RTF tab stops are paragraph settings, so they are written ahead of the text. A position of 5
    // gives \tx500. Tabs past the cap still become \tab below but get no stop of their own.
    for (const char* p = std::strstr(markup, "\\t{"); p && stops < MaxTabStops; p = std::strstr(p, "\\t{")) {
        p += 3;
        s.AppendFormat("\\tx%u", ReadTabPosition(p) * 100);
        ++stops;
    }
    if (stops)
        s += '\n';

    bool greek = false;
    for (const char* p = markup; *p;) {
        const char c = *p++;
        if (c != '\\') {
            s += greek ? GreekOrPoint(c) : c;
            if (*p == '\n')
                s += "\\line ";
            continue;
        }
        const char e = *p;
        // A backslash that ends the markup is dropped; stepping over it would pass the terminator.
        if (!e)
            break;
        ++p;
        switch (e) {
        case 'B':
        case 'I':
        case 'K':
        case 'G': {
            const char one = *p;
            if (!one)
                break;
            ++p;
            const char* control = e == 'B' ? "b" : e == 'I' ? "i" : e == 'K' ? "b\\i" : "f4";
            s.AppendFormat("{\\%s %c}", control, e == 'G' ? GreekOrPoint(one) : one);
            break;
        }
        case 'H':
        case 'L': {
            const char one = *p;
            if (!one)
                break;
            ++p;
            // Readers raise a character for "\super"; "\sup" is no superscript word and would leave it level.
            s.AppendFormat(e == 'H' ? "{\\super %c}" : "{\\sub %c}", one);
            break;
        }
        case 'b':
        case 'i':
        case 'k':
        case 'g':
        case 'h':
        case 'l': {
            const char sign = *p;
            if (sign)
                ++p;
            // Any sign but '+' closes the innermost group, whichever letter it carries; the letter
            // matters only for ending Greek translation.
            if (sign != '+') {
                s += '}';
                if (e == 'g')
                    greek = false;
                break;
            }
            if (e == 'b' || e == 'i')
                s.AppendFormat("{\\%c ", e);
            else if (e == 'k')
                s += "{\\b\\i ";
            else if (e == 'g') {
                s += "{\\f4 ";
                // The font switch alone is not enough: the flag makes the loop translate each
                // following character as well.
                greek = true;
            } else
                s += e == 'h' ? "{\\super " : "{\\sub ";
            break;
        }
        case '\\':
            s += "\\\\";
            break;
        case 't':
            if (*p == '{') {
                ++p;
                // Called only to move p past the position, whose stop was written in the first
                // pass.
                ReadTabPosition(p);
                s += "\\tab ";
                break;
            }
            [[fallthrough]];
        default:
            // An escape not known here stays visible, its backslash doubled for RTF: \q becomes
            // \\q.
            s += "\\\\";
            s += e;
            break;
        }
    }
    out = s;
    return out;
}
