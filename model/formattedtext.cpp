/*
 * Turns typed text and formulas into backslash markup and draws such markup along a baseline at
 * any angle. The converters scan their input once and return a new string for DrawEscapedText.
 * That function gathers characters of one style into a run and hands it to EscapedTextPainter,
 * which makes the font, places the run and moves on by its measured width. Widths come from the
 * measuring context even when drawing, so measuring and drawing give the same positions. Runs and
 * bounds are turned by the same TurnedPoint.
 */
#include "formattedtext.h"

#include "model/base/tables.h"

#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace {

// Plain ASCII ranges do not depend on the locale, and a byte of 0x80 or more is no letter whether
// char is signed or not.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A printable character other than the blank, as the C library's isgraph in its own locale.
bool IsGraphic(char c)
{
    return c > ' ' && c < 0x7F;
}

char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The code of the Greek letter whose name starts word (case-blind), or 0.
char GreekCodeOfName(const char* word, size_t length)
{
    // The first table name that begins the word wins, so the table's order matters if one name
    // begins another. Only the word is lowered; the table has to be in small letters.
    for (const GreekName& g : GreekNames) {
        const size_t n = std::strlen(g.name);
        if (n > length)
            continue;
        size_t i = 0;
        while (i < n && ToLowerAscii(word[i]) == g.name[i])
            ++i;
        if (i == n)
            return g.code;
    }
    return 0;
}

// The code a Latin key typed after a backslash stands for, case kept; 0 for J, V and non-keys.
char GreekCodeOfKey(char key)
{
    const bool small = key >= 'a' && key <= 'z';
    const char upper = small ? char(key - 'a' + 'A') : key;
    // The table is searched by capital key; for a small key the code found is shifted to the small
    // letter.
    for (const GreekKey& k : GreekKeys)
        if (k.key == upper)
            return small ? char(k.code - 'A' + 'a') : k.code;
    return 0;
}

}  // namespace

char GreekSymbolChar(char code)
{
    if (code >= 'A' && code <= 'Z')
        return GreekSymbolCapitals[code - 'A'];
    if (code >= 'a' && code <= 'z')
        return GreekSymbolSmall[code - 'a'];
    return '.';
}

// Moves the caller's pointer past the number and a closing brace, if there is one. Without digits
// the result is 0.
unsigned ReadTabPosition(const char*& text)
{
    unsigned n = 0;
    while (IsDigit(*text))
        n = (n * 10 + unsigned(*text++ - '0')) & 0xFFFF;
    if (*text == '}')
        ++text;
    return n;
}

CString& GreekEscapes(CString& out, const char* typed)
{
    std::string s;
    bool high = false, low = false;
    for (const char* p = typed; *p;) {
        const char c = *p++;
        if (c == '$') {
            // A "$" that starts no known sequence is dropped and the next character is read as
            // usual. After "$+" or "$-" with an unknown name only the letters remain: "$+xyz"
            // gives "xyz".
            const char next = *p;
            if (next == '+' || next == '-') {
                ++p;
                size_t length = 0;
                while (IsLetter(p[length]))
                    ++length;
                if (const char code = GreekCodeOfName(p, length)) {
                    s += "\\G";
                    s += next == '+' ? code : char(code - 'A' + 'a');
                    // Skips the whole run of letters, even if the name matched only its beginning,
                    // so a blank or other non-letter has to separate the name from following text.
                    p += length;
                }
            } else if (next == '%') {
                ++p;
                s += "\\H";
            } else if (next == '/') {
                ++p;
                s += "\\L";
            }
        } else if (c == '^') {
            // The sign toggles: "x^2^" becomes "x\h+2\h-". One left open at the end gets no
            // closing mark.
            high = !high;
            s += high ? "\\h+" : "\\h-";
        } else if (c == '~') {
            low = !low;
            s += low ? "\\l+" : "\\l-";
        } else if (c == '\\') {
            const char next = *p;
            if (const char code = GreekCodeOfKey(next)) {
                ++p;
                s += "\\G";
                s += code;
            } else {
                // Passed on together with its next character, so a "^" or "$" after a backslash is
                // not taken as a sign of its own.
                s += c;
                if (next)
                    s += *p++;
            }
        } else {
            s += c;
        }
    }
    out = CString(s);
    return out;
}

CString& FormulaToEscapes(CString& out, const char* formula)
{
    std::string s;
    for (const char* p = formula; *p;) {
        // A number at the start or after a blank is a multiplier and stays at full size; one after
        // another character is an index. "2 H2O" becomes "2 H\l+2\l-O".
        if (IsDigit(*p) && p != formula && IsGraphic(p[-1])) {
            s += "\\l+";
            // A point within the index belongs to it, so "C1.5" lowers "1.5" as one piece.
            while (IsDigit(*p) || *p == '.')
                s += *p++;
            s += "\\l-";
        } else {
            s += *p++;
        }
    }
    out = CString(s);
    return out;
}

// Unlike FormulaToEscapes, this also raises digits at the start, and a point ends the run: "1.5"
// gives two raised pieces with a normal point between them.
CString& WrapDigitsInHighMarkup(CString& out, const char* text)
{
    std::string s;
    for (const char* p = text; *p;) {
        if (IsDigit(*p)) {
            s += "\\h+";
            while (IsDigit(*p))
                s += *p++;
            s += "\\h-";
        } else {
            s += *p++;
        }
    }
    out = CString(s);
    return out;
}

void SetupLogFont(LOGFONTA& font, const char* faceName, int height, int fontFlags)
{
    // Clearing the structure also supplies the zero byte that ends the face name, since the copy
    // below writes at most LF_FACESIZE - 1 characters.
    font = LOGFONTA();
    font.lfHeight = height;
    font.lfWeight = (fontFlags & FontFlagBold) ? FW_BOLD : FW_DONTCARE;
    font.lfItalic = (fontFlags & FontFlagItalic) ? 1 : 0;
    font.lfUnderline = (fontFlags & FontFlagUnderline) ? 1 : 0;
    font.lfStrikeOut = (fontFlags & FontFlagStrikeOut) ? 1 : 0;
    const bool symbol = (fontFlags & FontFlagSymbol) != 0;
    font.lfCharSet = symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    // The symbol flag overrides the face name given.
    const char* face = symbol ? "Symbol" : (faceName ? faceName : "");
    std::memcpy(font.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
}

// The caller owns the font returned. The escapement is in tenths of a degree, as in Radians.
HFONT CreateEscapedTextFont(const char* faceName, int height, int fontFlags, int escapement)
{
    LOGFONTA font;
    SetupLogFont(font, faceName, height, fontFlags);
    font.lfEscapement = escapement;
    return CreateFontIndirect(&font);
}

namespace {

// Point (dx, dy) from the origin, turned counter-clockwise on a y-down device.
CPoint TurnedPoint(int x0, int y0, double dx, double dy, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    // Rounding by floor treats offsets on both sides of the origin alike. At 90 degrees (10, 0)
    // becomes (x0, y0 - 10), which is up on the device.
    return CPoint(x0 + int(std::floor(dx * c + dy * s + 0.5)), y0 + int(std::floor(dy * c - dx * s + 0.5)));
}

double Radians(int escapement)
{
    return escapement * 0.1 * std::numbers::pi / 180.0;
}

// The pieces of one drawing: each piece in its own font, placed along the turned baseline.
class EscapedTextPainter {
public:
    EscapedTextPainter(CDC* dc, CDC* measureDC, int x, int y, const char* faceName, int escapement, BOOL measureOnly)
        : m_dc(dc), m_measureDC(measureDC), m_x0(x), m_y0(y), m_faceName(faceName), m_escapement(escapement),
          m_theta(Radians(escapement)), m_measureOnly(measureOnly)
    {
    }

    void Draw(const std::string& text, int height, int fontFlags, int dy)
    {
        if (text.empty())
            return;
        CFont font;
        // The CFont takes over the handle and deletes it at the end of this method, so the old
        // font has to be selected back before then.
        font.Attach(CreateEscapedTextFont(m_faceName, height, fontFlags, m_escapement));
        if (!m_measureOnly) {
            // dy shifts the piece across the baseline before the turn, so raised and lowered
            // pieces keep their place at any angle.
            const CPoint at = TurnedPoint(m_x0, m_y0, m_advance, dy, m_theta);
            CFont* old = m_dc->SelectObject(&font);
            m_dc->TextOut(at.x, at.y, text.data(), int(text.size()));
            m_dc->SelectObject(old);
        }
        CFont* old = m_measureDC->SelectObject(&font);
        m_advance += m_measureDC->GetTextExtent(text.data(), int(text.size())).cx;
        m_measureDC->SelectObject(old);
    }

    // Counted from the start of the text, not from the current position, so it can also move back.
    void MoveTo(int advance) { m_advance = advance; }
    int Advance() const { return m_advance; }

private:
    CDC* m_dc;
    CDC* m_measureDC;
    int m_x0, m_y0;
    // Borrowed from the caller; it has to outlive the painter.
    const char* m_faceName;
    int m_escapement;
    double m_theta;
    BOOL m_measureOnly;
    // Distance along the unturned baseline; the turn is applied when a piece is placed.
    int m_advance = 0;
};

}  // namespace

int DrawEscapedText(CDC* dc, CDC* measureDC, int x, int y, const char* markup, const char* faceName, int height,
                    int fontFlags, int escapement, BOOL measureOnly, CRect* bounds)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A height of 0 would select a default size and a negative one would be read as a character
    // height, so at least 1 is used.
    const int h = std::max(height, 1);

    // Metrics of the base font, taken once, so that offsets and tab positions do not change with
    // the style of a run.
    TEXTMETRICA tm;
    {
        CFont base;
        base.Attach(CreateEscapedTextFont(faceName, h, fontFlags, escapement));
        CFont* old = measureDC->SelectObject(&base);
        measureDC->GetTextMetrics(&tm);
        measureDC->SelectObject(old);
    }
    const int hs = std::max(int(0.75 * h), 1);
    // Negative is up. With ascent 16 and height 20 raised text moves by -4 and lowered text by 8.
    const int highOffset = -int(0.2 * tm.tmAscent) - 1;
    const int lowOffset = int(0.25 * tm.tmHeight + 0.2 * tm.tmAscent);

    EscapedTextPainter painter(dc, measureDC, x, y, faceName, escapement, measureOnly);
    bool bold = false, italic = false, greek = false, high = false, low = false;
    std::string run;
    // Uses the switches as they stand, so it has to run before an escape changes them. Markup can
    // add bold or italic to fontFlags but not take them away, and low wins when high is on too.
    auto drawRun = [&] {
        const int flags =
            fontFlags | (bold ? FontFlagBold : 0) | (italic ? FontFlagItalic : 0) | (greek ? FontFlagSymbol : 0);
        painter.Draw(run, (high || low) ? hs : h, flags, low ? lowOffset : high ? highOffset : 0);
        run.clear();
    };
    // In Greek mode characters that are not letters, blanks and digits included, become a point.
    auto plain = [&](char c) { return greek ? (IsLetter(c) ? GreekSymbolChar(c) : '.') : c; };

    for (const char* p = markup; *p;) {
        const char c = *p++;
        if (c != '\\') {
            run += plain(c);
            continue;
        }
        // A doubled backslash is an ordinary character and does not end the run.
        if (*p == '\\') {
            run += *p++;
            continue;
        }
        drawRun();
        const char e = *p;
        if (!e)
            break;
        ++p;
        switch (e) {
        case 'b':
        case 'i':
        case 'k':
        case 'g':
        case 'h':
        case 'l': {
            // The character after a lower-case switch is used up whatever it is; only "+" and "-"
            // change the state.
            const char sign = *p;
            if (sign)
                ++p;
            if (sign != '+' && sign != '-')
                break;
            const bool on = sign == '+';
            if (e == 'b' || e == 'k')
                bold = on;
            if (e == 'i' || e == 'k')
                italic = on;
            if (e == 'g')
                greek = on;
            if (e == 'h')
                high = on;
            if (e == 'l')
                low = on;
            break;
        }
        case 'B':
        case 'I':
        case 'K':
        case 'G':
        case 'H':
        case 'L': {
            char one = *p;
            if (!one)
                break;
            ++p;
            // A capital escape styles one character and starts from fontFlags, so the bold,
            // italic, high and low switches have no effect on it.
            int flags = fontFlags;
            int size = h, dy = 0;
            if (e == 'B' || e == 'K')
                flags |= FontFlagBold;
            if (e == 'I' || e == 'K')
                flags |= FontFlagItalic;
            if (e == 'G') {
                flags |= FontFlagSymbol;
                one = GreekSymbolChar(one);
            } else if (greek && IsLetter(one)) {
                one = GreekSymbolChar(one);
            }
            if (e == 'H' || e == 'L') {
                size = hs;
                dy = e == 'H' ? highOffset : lowOffset;
            }
            painter.Draw(std::string(1, one), size, flags, dy);
            break;
        }
        case 't':
            if (*p == '{') {
                ++p;
                // Tabs count average character widths of the base font: with a width of 7,
                // "\t{12}" continues 84 units from the start.
                painter.MoveTo(int(ReadTabPosition(p)) * tm.tmAveCharWidth);
                break;
            }
            // Without a brace the "t" is printed, like any unknown escape letter, and the
            // backslash is lost.
            [[fallthrough]];
        default:
            run += plain(e);
            break;
        }
    }
    // Draws what has gathered since the last escape.
    drawRun();

    if (bounds) {
        *bounds = CRect(x, y, x + painter.Advance(), y + h);
        GetRotatedTextRect(*bounds, escapement);
    }
    dc->SetBkMode(oldMode);
    return 1;
}

// Takes the box of the unturned text, its left top corner being the origin of the turn, and
// replaces it with the upright box around the turned one. A box of 100 by 20 at (0, 0) turned by
// 900 becomes (0, -100, 20, 0).
void GetRotatedTextRect(CRect& rect, int escapement)
{
    const double theta = Radians(escapement);
    const int x0 = rect.left, y0 = rect.top;
    const double w = rect.Width(), h = rect.Height();
    const CPoint corners[] = {CPoint(x0, y0), TurnedPoint(x0, y0, w, 0, theta), TurnedPoint(x0, y0, 0, h, theta),
                              TurnedPoint(x0, y0, w, h, theta)};
    CRect r(x0, y0, x0, y0);
    for (const CPoint& p : corners) {
        r.left = std::min(r.left, int(p.x));
        r.top = std::min(r.top, int(p.y));
        r.right = std::max(r.right, int(p.x));
        r.bottom = std::max(r.bottom, int(p.y));
    }
    rect = r;
}
