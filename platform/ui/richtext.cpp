/*
 * Stores text with a format index per byte, sharing equal fonts and formats. Text grows at the end
 * through Append and EndParagraph, which keep the bytes, their formats and the paragraph starts in
 * step.
 */
#include "richtext.h"

#include <algorithm>

RichText::RichText()
{
    Clear();
}

void RichText::Clear()
{
    m_text.clear();
    m_formatOf.clear();
    m_formats.clear();
    m_formatIndex.clear();
    m_fonts.clear();
    m_paragraphs.assign(1, RichParagraph{});
    m_defaultTab = 720;
}

const RichParagraph& RichText::ParagraphAt(LONG index) const
{
    // The first paragraph starts at 0, so a predecessor exists for any index from 0 up. With
    // starts 0, 5 and 9, index 5 finds 9 and steps back to 5.
    const auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), index,
                                        [](LONG i, const RichParagraph& p) { return i < p.start; });
    return *std::prev(after);
}

int RichText::AddFont(const RichFont& font)
{
    const auto it = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (it != m_fonts.end())
        return int(it - m_fonts.begin());
    m_fonts.push_back(font);
    return int(m_fonts.size()) - 1;
}

std::uint32_t RichText::AddFormat(const RichCharFormat& format)
{
    const auto [it, added] = m_formatIndex.emplace(format, std::uint32_t(m_formats.size()));
    if (added)
        m_formats.push_back(format);
    return it->second;
}

void RichText::Append(char c, std::uint32_t format)
{
    m_text += c;
    m_formatOf.push_back(format);
}

void RichText::EndParagraph(std::vector<RichTabStop> tabs, std::uint32_t format)
{
    Append('\r', format);
    m_paragraphs.back().tabs = std::move(tabs);
    // The new paragraph may stay empty, so there is one more paragraph than there are '\r'.
    m_paragraphs.push_back({Length(), {}});
}

std::string RichText::PlainText(LONG begin, LONG end) const
{
    std::string plain;
    for (LONG i = std::max(0, begin); i < std::min(end, Length()); ++i) {
        if (m_text[size_t(i)] == '\r')
            plain += "\r\n";
        else
            plain += m_text[size_t(i)];
    }
    return plain;
}
