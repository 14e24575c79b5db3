// The content of a rich-edit control: the text as Windows-1252 bytes, one character format per
// byte, and the paragraphs with their tab stops. A paragraph ends with '\r' (one character, as
// the control counts it); '\t' moves to the next tab stop. Sizes and positions are in twips.
#pragma once

#include "platform/core/types.h"

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RichFont {
    std::string face;
    BYTE charSet = 0;

    auto operator<=>(const RichFont&) const = default;
};

struct RichCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int offset = 0;  // -1 subscript, 1 superscript
    int halfPoints = 24;  // the full size; a sub- or superscript is drawn smaller
    int font = 0;  // into RichText::Fonts()
    COLORREF color = 0;

    auto operator<=>(const RichCharFormat&) const = default;
};

struct RichTabStop {
    int position = 0;
    bool decimal = false;  // the first '.' of the text after the tab stands at the stop

    auto operator<=>(const RichTabStop&) const = default;
};

struct RichParagraph {
    LONG start = 0;
    std::vector<RichTabStop> tabs;  // in ascending order
};

class RichText {
public:
    RichText();

    const std::string& Text() const { return m_text; }
    LONG Length() const { return LONG(m_text.size()); }
    const RichCharFormat& FormatAt(LONG index) const { return m_formats[m_formatOf[size_t(index)]]; }
    std::uint32_t FormatIndexAt(LONG index) const { return m_formatOf[size_t(index)]; }
    const RichCharFormat& Format(std::uint32_t index) const { return m_formats[index]; }
    const std::vector<RichFont>& Fonts() const { return m_fonts; }
    // The paragraph the character at index belongs to.
    const RichParagraph& ParagraphAt(LONG index) const;
    const std::vector<RichParagraph>& Paragraphs() const { return m_paragraphs; }
    // The characters from begin to end with each paragraph ending in CR LF.
    std::string PlainText(LONG begin, LONG end) const;
    // Tab stops beyond the paragraph's own lie at multiples of this.
    int DefaultTab() const { return m_defaultTab; }

    void Clear();
    // The index of the font, added when new.
    int AddFont(const RichFont& font);
    // The index of the format, added when new.
    std::uint32_t AddFormat(const RichCharFormat& format);
    void Append(char c, std::uint32_t format);
    // Ends the current paragraph with '\r' and these tab stops; the next begins after it.
    void EndParagraph(std::vector<RichTabStop> tabs, std::uint32_t format);
    // Gives the last paragraph, which no '\r' ends, its tab stops.
    void SetLastParagraphTabs(std::vector<RichTabStop> tabs) { m_paragraphs.back().tabs = std::move(tabs); }
    void SetDefaultTab(int twips) { m_defaultTab = twips; }

private:
    std::string m_text;
    std::vector<std::uint32_t> m_formatOf;
    std::vector<RichCharFormat> m_formats;
    std::map<RichCharFormat, std::uint32_t> m_formatIndex;
    std::vector<RichFont> m_fonts;
    std::vector<RichParagraph> m_paragraphs;
    int m_defaultTab = 720;
};
