// Lines of rich text laid out in twips for a given width: words wrap at spaces (a word wider than
// the line is cut), tabs move to the paragraph's stops or the default ones, and a decimal stop
// puts the first '.' of the text after it at the stop (the text's end when it has none).
// Measured on a device context switched to twips for the time; lines once laid out are kept
// until the width or the measuring context changes, or Clear.
#pragma once

#include "richtext.h"

#include "platform/gdi/dc.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct RichPiece {
    LONG start = 0;
    LONG length = 0;
    int x = 0;  // from the line's left edge
    int raise = 0;  // of the baseline, for sub- and superscripts
    std::uint32_t format = 0;
};

struct RichLine {
    LONG end = 0;  // the first character of the next line
    int height = 0;
    int ascent = 0;  // from the line's top to its baseline
    int width = 0;  // from the left edge to the end of its ink (trailing spaces and tabs left out)
    std::vector<RichPiece> pieces;
};

// A font for a character format, sized in units of which the given number make a point.
LOGFONTA RichLogFont(const RichText& text, const RichCharFormat& format, double unitsPerPoint);

class RichTextLayout {
public:
    // The line that begins at start, for lines of the width on the measuring context (which is
    // in twips while the caller lays out).
    const RichLine& LineAt(const RichText& text, LONG start, int width, CDC& measure);
    void Clear();

private:
    struct FontMetrics {
        std::unique_ptr<CFont> font;
        int ascent = 0;
        int descent = 0;
        int raise = 0;
    };
    const FontMetrics& Metrics(const RichText& text, std::uint32_t format, CDC& measure);
    int Width(const RichText& text, LONG start, LONG length, CDC& measure);
    // Where the text after a decimal tab at index begins for the stop.
    int DecimalStart(const RichText& text, LONG tab, int stop, CDC& measure);
    RichLine Lay(const RichText& text, LONG start, int width, CDC& measure);

    int m_width = -1;
    const CDC* m_measure = nullptr;
    int m_pixelsPerInch = 0;
    std::unordered_map<LONG, RichLine> m_lines;
    std::unordered_map<std::uint32_t, FontMetrics> m_metrics;
};
