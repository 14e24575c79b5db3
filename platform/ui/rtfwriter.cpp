/*
 * Writes a range of rich text as an RTF document: header, font table, colour table, then the text.
 * The colours in the range are gathered before the body, because the body refers to them by their
 * place in the table. Fonts are numbered by their index in the text, so \f takes that index
 * directly.
 */
#include "rtfwriter.h"

#include <algorithm>
#include <cstdio>

namespace {

void AppendNumber(std::string& out, const char* word, long value)
{
    out += word;
    out += std::to_string(value);
}

// A character that RTF takes as written, or its escape.
void AppendEscaped(std::string& out, unsigned char c)
{
    // These three have meaning in RTF and get a backslash; bytes outside printable ASCII become
    // hex, such as 0xE9 as \'e9, which fills four characters and the closing null.
    if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += char(c);
    } else if (c < 0x20 || c >= 0x80) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\'%02x", c);
        out += hex;
    } else {
        out += char(c);
    }
}

}  // namespace

std::string WriteRtf(const RichText& text, LONG begin, LONG end)
{
    begin = std::max(0, begin);
    end = std::min(end, text.Length());
    std::string out = "{\\rtf1\\ansi";
    AppendNumber(out, "\\deff", 0);
    AppendNumber(out, "\\deftab", text.DefaultTab());
    out += "{\\fonttbl";
    for (size_t i = 0; i < text.Fonts().size(); ++i) {
        AppendNumber(out, "{\\f", long(i));
        AppendNumber(out, "\\fcharset", text.Fonts()[i].charSet);
        out += ' ';
        for (const char c : text.Fonts()[i].face)
            AppendEscaped(out, static_cast<unsigned char>(c));
        out += ";}";
    }
    out += "}";

    // Colour 0 is the automatic colour (black); the others are listed as they occur.
    std::vector<COLORREF> colors{0};
    for (LONG i = begin; i < end; ++i) {
        const COLORREF c = text.FormatAt(i).color;
        if (std::find(colors.begin(), colors.end(), c) == colors.end())
            colors.push_back(c);
    }
    // The lone ';' is the empty entry 0, so the numbers written match the places in colors.
    out += "{\\colortbl;";
    for (size_t i = 1; i < colors.size(); ++i) {
        AppendNumber(out, "\\red", GetRValue(colors[i]));
        AppendNumber(out, "\\green", GetGValue(colors[i]));
        AppendNumber(out, "\\blue", GetBValue(colors[i]));
        out += ';';
    }
    out += "}\n";

    const RichParagraph* paragraph = nullptr;
    // Stands for no format yet, so the first character has its format written.
    std::uint32_t format = ~0u;
    for (LONG i = begin; i < end; ++i) {
        const RichParagraph& p = text.ParagraphAt(i);
        // Also true for the first character, so a range that begins inside a paragraph still gets
        // its tab stops.
        if (&p != paragraph) {
            paragraph = &p;
            out += "\\pard";
            for (const RichTabStop& stop : p.tabs)
                AppendNumber(out, stop.decimal ? "\\tqdec\\tx" : "\\tx", stop.position);
            format = ~0u;
        }
        if (text.FormatIndexAt(i) != format) {
            format = text.FormatIndexAt(i);
            const RichCharFormat& f = text.Format(format);
            // \plain switches everything off first, so just the attributes that are set need
            // writing.
            out += "\\plain";
            AppendNumber(out, "\\f", f.font);
            AppendNumber(out, "\\fs", f.halfPoints);
            if (f.bold)
                out += "\\b";
            if (f.italic)
                out += "\\i";
            if (f.underline)
                out += "\\ul";
            if (f.offset)
                out += f.offset < 0 ? "\\sub" : "\\super";
            if (f.color)
                AppendNumber(out, "\\cf", long(std::find(colors.begin(), colors.end(), f.color) - colors.begin()));
            // Ends the last control word; without it text such as "5" after \fs24 would read as
            // \fs245. The reader swallows this space.
            out += ' ';
        }
        const unsigned char c = static_cast<unsigned char>(text.Text()[size_t(i)]);
        if (c == '\r') {
            // The line break just keeps the output readable and is ignored on reading; it also
            // ends the control word.
            out += "\\par\n";
        } else if (c == '\t') {
            out += "\\tab ";
        } else {
            AppendEscaped(out, c);
        }
    }
    out += "}";
    return out;
}
