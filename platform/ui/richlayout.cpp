/*
 * Breaks rich text into lines measured in twips and builds the fonts for them. LineAt drops its
 * cache when the width, context or resolution differs, then has Lay build the line on first
 * request. Lay measures through Width, which takes fonts from Metrics and leaves them selected in
 * the measuring context. A text change is not noticed, so Clear must follow one, or old lines come
 * back.
 */
#include "richlayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int TwipsPerPoint = 20;

// Needs the stops in ascending order, as the first one past x is taken. The comparison is strict,
// so a tab always advances: without own stops and a default of 720, x = 720 gives 1440. The
// default divides, so it must not be 0.
int NextTabStop(const RichParagraph& paragraph, int defaultTab, int x)
{
    for (const RichTabStop& stop : paragraph.tabs)
        if (stop.position > x)
            return stop.position;
    return (x / defaultTab + 1) * defaultTab;
}

const RichTabStop* TabStopAt(const RichParagraph& paragraph, int position)
{
    for (const RichTabStop& stop : paragraph.tabs)
        if (stop.position == position)
            return &stop;
    return nullptr;
}

}  // namespace

LOGFONTA RichLogFont(const RichText& text, const RichCharFormat& format, double unitsPerPoint)
{
    LOGFONTA lf;
    // Sub- and superscripts are drawn at two thirds of the size.
    const double points = format.halfPoints / 2.0 * (format.offset ? 2.0 / 3.0 : 1.0);
    // A negative height asks GDI for the character height; 0 would let it pick a default, hence
    // the minimum of 1. At 20 units a point, 24 half-points give -240, as a superscript -160.
    lf.lfHeight = -std::max(1L, std::lround(points * unitsPerPoint));
    lf.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = format.italic;
    lf.lfUnderline = format.underline;
    if (format.font >= 0 && size_t(format.font) < text.Fonts().size()) {
        const RichFont& font = text.Fonts()[size_t(format.font)];
        lf.lfCharSet = font.charSet;
        std::strncpy(lf.lfFaceName, font.face.c_str(), LF_FACESIZE - 1);
    }
    return lf;
}

void RichTextLayout::Clear()
{
    m_lines.clear();
    m_metrics.clear();
    m_width = -1;
    m_measure = nullptr;
}

const RichLine& RichTextLayout::LineAt(const RichText& text, LONG start, int width, CDC& measure)
{
    const int pixelsPerInch = measure.GetDeviceCaps(LOGPIXELSY);
    if (width != m_width || &measure != m_measure || pixelsPerInch != m_pixelsPerInch) {
        Clear();
        m_width = width;
        m_measure = &measure;
        m_pixelsPerInch = pixelsPerInch;
    }
    auto it = m_lines.find(start);
    if (it == m_lines.end())
        it = m_lines.emplace(start, Lay(text, start, width, measure)).first;
    // The reference survives the adding of further lines but not the next Clear, which a new width
    // also causes.
    return it->second;
}

const RichTextLayout::FontMetrics& RichTextLayout::Metrics(const RichText& text, std::uint32_t format, CDC& measure)
{
    FontMetrics& m = m_metrics[format];
    if (!m.font) {
        const RichCharFormat& f = text.Format(format);
        const LOGFONTA lf = RichLogFont(text, f, TwipsPerPoint);
        m.font = std::make_unique<CFont>();
        m.font->CreateFontIndirect(&lf);
        measure.SelectObject(m.font.get());
        TEXTMETRIC tm;
        measure.GetTextMetrics(&tm);
        m.ascent = tm.tmAscent;
        m.descent = tm.tmDescent;
        // Superscripts rise by a third of the full size, subscripts sink by a fifth.
        const int em = f.halfPoints * TwipsPerPoint / 2;
        // For 24 half-points em is 240 twips: a superscript gets 80, a subscript -48.
        m.raise = f.offset > 0 ? em / 3 : f.offset < 0 ? -em / 5 : 0;
    }
    return m;
}

int RichTextLayout::Width(const RichText& text, LONG start, LONG length, CDC& measure)
{
    int width = 0;
    // Measured in runs of one format, since each needs its own font selected.
    for (LONG i = start, end = start + length; i < end;) {
        const std::uint32_t format = text.FormatIndexAt(i);
        LONG j = i + 1;
        while (j < end && text.FormatIndexAt(j) == format)
            ++j;
        measure.SelectObject(Metrics(text, format, measure).font.get());
        width += measure.GetTextExtent(text.Text().data() + i, int(j - i)).cx;
        i = j;
    }
    return width;
}

int RichTextLayout::DecimalStart(const RichText& text, LONG tab, int stop, CDC& measure)
{
    const std::string& s = text.Text();
    const LONG begin = tab + 1;
    LONG end = begin;
    while (end < text.Length() && s[size_t(end)] != '\t' && s[size_t(end)] != '\r')
        ++end;
    // Without a '.' the search yields end, so the whole text is set against the stop. With the
    // stop at 2000 and 240 twips before the '.', the text begins at 1760.
    const LONG before = LONG(std::find(s.begin() + begin, s.begin() + end, '.') - s.begin());
    return stop - Width(text, begin, before - begin, measure);
}

RichLine RichTextLayout::Lay(const RichText& text, LONG start, int width, CDC& measure)
{
    const std::string& s = text.Text();
    const LONG n = text.Length();
    const RichParagraph& paragraph = text.ParagraphAt(start);
    RichLine line;
    int x = 0;
    LONG i = start;
    // The last place after a space or tab where the line may break.
    LONG breakAt = -1;
    size_t breakPieces = 0;
    // The right end of the ink so far, and where it was at the break.
    int right = 0;
    int breakRight = 0;
    // A tab belongs to no piece, so text after it is not adjacent to the last piece and starts a
    // new one at x.
    const auto add = [&](LONG from, LONG length, int w) {
        const std::uint32_t format = text.FormatIndexAt(from);
        // Words of one format that follow each other are drawn as one piece.
        RichPiece* last = line.pieces.empty() ? nullptr : &line.pieces.back();
        if (last && last->format == format && last->start + last->length == from)
            last->length += length;
        else
            line.pieces.push_back({from, length, x, Metrics(text, format, measure).raise, format});
        x += w;
    };
    line.end = n;
    while (i < n) {
        const char c = s[size_t(i)];
        if (c == '\r') {
            line.end = i + 1;
            break;
        }
        if (c == '\t') {
            const int stop = NextTabStop(paragraph, text.DefaultTab(), x);
            const RichTabStop* tab = TabStopAt(paragraph, stop);
            // Text too long for its decimal stop would begin left of x, over what is already
            // there; the larger value prevents that.
            x = tab && tab->decimal ? std::max(x, DecimalStart(text, i, stop, measure)) : stop;
            breakAt = ++i;
            breakPieces = line.pieces.size();
            breakRight = right;
            continue;
        }
        // A word: characters of one format, with the spaces after it.
        const std::uint32_t format = text.FormatIndexAt(i);
        LONG j = i;
        while (j < n && s[size_t(j)] != ' ' && s[size_t(j)] != '\t' && s[size_t(j)] != '\r' &&
               text.FormatIndexAt(j) == format)
            ++j;
        LONG k = j;
        while (k < n && s[size_t(k)] == ' ' && text.FormatIndexAt(k) == format)
            ++k;
        const int ink = Width(text, i, j - i, measure);
        // Trailing spaces are not counted and may hang over the edge. The first word is never sent
        // on (i > start), or the line would be empty and the caller would not advance.
        if (x + ink > width && i > start) {
            // breakAt stays put while a word changes format midway, so the line ends before the
            // whole word; with no break at all it ends at the format change.
            if (breakAt > start) {
                line.pieces.resize(breakPieces);
                line.end = breakAt;
                right = breakRight;
            } else {
                line.end = i;
            }
            break;
        }
        if (x + ink > width) {
            // Wider than the line by itself: as much of it as fits, at least one character.
            LONG fits = 1;
            // Binary search, relying on the width growing with the count. If 4 of 10 characters
            // fit, mid goes 6, 3, 4, 5 and fits ends at 4.
            for (LONG lo = 2, hi = j - i; lo <= hi;) {
                const LONG mid = (lo + hi) / 2;
                if (x + Width(text, i, mid, measure) <= width) {
                    fits = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            add(i, fits, 0);
            right = x + Width(text, i, fits, measure);
            line.end = i + fits;
            break;
        }
        right = x + ink;
        add(i, k - i, k > j ? Width(text, i, k - i, measure) : ink);
        i = k;
        if (k > j) {
            breakAt = k;
            breakPieces = line.pieces.size();
            breakRight = right;
        }
    }

    int ascent = 0, descent = 0;
    const auto include = [&](std::uint32_t format) {
        const FontMetrics& m = Metrics(text, format, measure);
        // A piece with ascent 150 raised by 80 needs 230 above the baseline and that much less
        // below it.
        ascent = std::max(ascent, m.ascent + m.raise);
        descent = std::max(descent, m.descent - m.raise);
    };
    for (const RichPiece& piece : line.pieces)
        include(piece.format);
    // A line of just '\r' or tabs takes the height of its first character; at the end of the text
    // it stays 0.
    if (line.pieces.empty() && start < n)
        include(text.FormatIndexAt(start));
    line.ascent = ascent;
    line.height = ascent + descent;
    line.width = right;
    return line;
}
