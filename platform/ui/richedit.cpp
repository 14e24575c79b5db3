/*
 * Holds formatted text, lays it out in twips (1440 to the inch) and draws it both in a window and
 * onto pages. StreamIn fills m_content and drops the lines laid out before; FormatRange lays out
 * with m_layout, the window with m_screenLayout, and both draw through Render. The screen's layout
 * is lazy: changes clear m_screenValid, and LayOutScreen rebuilds lines, extent and scroll bars
 * when painting or scrolling next needs them.
 */
#include "richedit.h"

#include "messages.h"
#include "metrics.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "syscolor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BEGIN_MESSAGE_MAP(CRichEditCtrl, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

// One hook serves all controls of the process.
RichEditCopyHook& CopyHook()
{
    static RichEditCopyHook hook;
    return hook;
}

constexpr LONG StreamBlock = 4096;

// A line width no text reaches, in twips: the lines end only at paragraph ends.
constexpr int NoWrap = 1 << 29;
// The screen's margins in pixels keep the first letters off the window's edge.
constexpr int MarginX = 4;
constexpr int MarginY = 2;
constexpr int ScrollLine = 16;

// Rounded up, so that an extent holds all of the text.
int TwipsToPixels(int twips, int pixelsPerInch)
{
    // At 96 pixels per inch 1440 twips give 96 and 1441 give 97. The product is taken in 64 bits
    // because a long text's height times the resolution can pass the range of int.
    return int((static_cast<long long>(twips) * pixelsPerInch + 1439) / 1440);
}

int PixelsToTwips(int pixels, int pixelsPerInch)
{
    // Rounds towards zero, also for negative input: at 96 pixels per inch -2 pixels are -30 twips.
    // The lower bound of 1 avoids a division by zero.
    return int(static_cast<long long>(pixels) * 1440 / std::max(pixelsPerInch, 1));
}

}  // namespace

RichEditCopyHook SetRichEditCopyHook(RichEditCopyHook hook)
{
    // Returns the previous hook, so a caller can put it back later.
    return std::exchange(CopyHook(), std::move(hook));
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("RichEdit20A", "", style, rect, parent, id);
}

// Collects the whole input before parsing, so a token may lie across two blocks. A callback error
// ends the reading, yet what came before it is still parsed and replaces the old content; the
// caller learns of the error from dwError, not from the result.
long CRichEditCtrl::StreamIn(int format, EDITSTREAM& stream)
{
    std::string input;
    stream.dwError = 0;
    BYTE buffer[StreamBlock];
    while (stream.pfnCallback) {
        LONG got = 0;
        const DWORD error = stream.pfnCallback(stream.dwCookie, buffer, StreamBlock, &got);
        if (error) {
            stream.dwError = error;
            break;
        }
        if (got <= 0)
            break;
        // The bound keeps the append inside the buffer should the callback report more than it was
        // offered.
        input.append(reinterpret_cast<const char*>(buffer), size_t(std::min(got, StreamBlock)));
    }
    if (format & SF_RTF)
        ReadRtf(input, m_content, m_limit);
    else
        ReadPlainText(input, m_content, m_limit);
    // m_screenLines points at lines of m_screenLayout, so m_screenValid has to be cleared together
    // with it; the next LayOutScreen then rebuilds the pointers before use.
    m_layout.Clear();
    m_screenLayout.Clear();
    m_screenValid = false;
    m_scroll[SB_HORZ] = m_scroll[SB_VERT] = 0;
    m_selStart = m_selEnd = 0;
    return m_content.Length();
}

long CRichEditCtrl::StreamOut(int format, EDITSTREAM& stream)
{
    long begin = 0, end = m_content.Length();
    if (format & SFF_SELECTION)
        GetSel(begin, end);
    std::string output = (format & SF_RTF) ? WriteRtf(m_content, begin, end) : m_content.PlainText(begin, end);
    stream.dwError = 0;
    size_t written = 0;
    // Goes on from what was taken, not from what was offered, so a callback may take part of a
    // block. Taken whole, 10000 bytes go out as 4096, 4096 and 1808. A count of 0 ends the loop
    // without an error.
    while (stream.pfnCallback && written < output.size()) {
        const LONG block = LONG(std::min(output.size() - written, size_t(StreamBlock)));
        LONG taken = 0;
        const DWORD error =
            stream.pfnCallback(stream.dwCookie, reinterpret_cast<LPBYTE>(output.data() + written), block, &taken);
        if (error) {
            stream.dwError = error;
            break;
        }
        if (taken <= 0)
            break;
        written += size_t(std::min(taken, block));
    }
    return long(written);
}

// Takes effect at the next StreamIn; content already held is not cut.
void CRichEditCtrl::LimitText(long chars)
{
    m_limit = chars > 0 ? chars : 65536;
}

// Keeps 0 <= m_selStart <= m_selEnd <= length, which GetSelText relies on for its substring. In a
// text of 10 characters, (8, 3) selects 3 to 8 and (20, 25) leaves an empty selection at 10. A
// negative start collapses the selection to its present start.
void CRichEditCtrl::SetSel(long start, long end)
{
    const long length = m_content.Length();
    if (start < 0) {
        m_selEnd = m_selStart;
        return;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min(start, length);
    m_selStart = std::min(start, end);
    m_selEnd = std::max(start, end);
}

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    start = m_selStart;
    end = m_selEnd;
}

void CRichEditCtrl::GetSel(CHARRANGE& range) const
{
    range.cpMin = LONG(m_selStart);
    range.cpMax = LONG(m_selEnd);
}

CString CRichEditCtrl::GetSelText() const
{
    return CString(std::string_view(m_content.Text()).substr(size_t(m_selStart), size_t(m_selEnd - m_selStart)));
}

void CRichEditCtrl::Copy() const
{
    // Uses PlainText, whose paragraphs end in CR LF, where GetSelText gives the characters as the
    // control holds them.
    if (m_selEnd > m_selStart && CopyHook())
        CopyHook()(CString(std::string_view(m_content.PlainText(m_selStart, m_selEnd))));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly)
{
    if (readOnly)
        m_style |= ES_READONLY;
    else
        m_style &= ~ES_READONLY;
    return TRUE;
}

// To print page after page, the caller passes the result as the next chrg.cpMin until it reaches
// the end. Measuring and drawing may use different contexts, so line breaks follow the target
// device whatever dc is.
long CRichEditCtrl::FormatRange(FORMATRANGE* range, BOOL display)
{
    if (!range) {
        m_layout.Clear();
        return 0;
    }
    CDC* dc = range->hdc;
    CDC* measure = range->hdcTarget ? range->hdcTarget : dc;
    const LONG length = m_content.Length();
    const LONG begin = std::clamp(range->chrg.cpMin, 0, length);
    const LONG end = range->chrg.cpMax < 0 || range->chrg.cpMax > length ? length : std::max(range->chrg.cpMax, begin);
    if (!dc)
        return begin;
    const CRect rect(range->rc);

    std::vector<PlacedLine> lines;
    const int saved = measure->SaveDC();
    // Line widths and heights must come out in twips, the unit of the rectangle they are compared
    // with.
    measure->SetMapMode(MM_TWIPS);
    LONG index = begin;
    int top = 0;
    while (index < end) {
        const RichLine& line = m_layout.LineAt(m_content, index, std::max(1, rect.Width()), *measure);
        if (!lines.empty() && top + line.height > rect.Height())
            break;
        // Keeps the line's address, so LineAt must leave earlier lines in place while it adds
        // further ones.
        lines.push_back({&line, top});
        top += line.height;
        index = line.end;
    }
    // Must come before Render: measure and dc may be the same context, and Render computes pixels
    // itself, which the twips mapping would scale again.
    measure->RestoreDC(saved);
    if (display)
        Render(*dc, rect, lines, end);
    // The last line may run past a cpMax in its middle; Render cuts the text at the same end.
    return std::min(index, end);
}

void CRichEditCtrl::Render(CDC& dc, const RECT& rect, const std::vector<PlacedLine>& lines, LONG end) const
{
    // Pixels per twip, by direction. Render adds up positions in twips and rounds once for each
    // piece, so rounding errors do not build up along a line.
    const double x = dc.GetDeviceCaps(LOGPIXELSX) / 1440.0, y = dc.GetDeviceCaps(LOGPIXELSY) / 1440.0;
    std::map<std::uint32_t, CFont> fonts;
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    for (const PlacedLine& placed : lines) {
        for (const RichPiece& piece : placed.line->pieces) {
            // Cuts a piece at end: start 10, length 8 and end 14 leave 4 characters. A piece
            // wholly behind end comes out at 0 or less and is skipped.
            const LONG length = std::min(piece.start + piece.length, end) - piece.start;
            if (length <= 0)
                continue;
            const RichCharFormat& format = m_content.Format(piece.format);
            // Each format's font is created at its first piece and reused for the rest of this
            // call.
            CFont& font = fonts[piece.format];
            if (!font.GetSafeHandle()) {
                // A point is 20 twips, so y * 20 is pixels per point, about 1.33 at 96 pixels per
                // inch.
                const LOGFONTA lf = RichLogFont(m_content, format, y * 20);
                font.CreateFontIndirect(&lf);
            }
            dc.SelectObject(&font);
            dc.SetTextColor(format.color);
            const int baseline = rect.top + placed.top + placed.line->ascent - piece.raise;
            dc.TextOut(int(std::lround((rect.left + piece.x) * x)), int(std::lround(baseline * y)),
                       m_content.Text().data() + piece.start, int(length));
        }
    }
    // Takes the last font out of the context before the map destroys the fonts.
    dc.RestoreDC(saved);
}

// Of hdc only its being null matters here. In m_wrapWidth 0 stands for the window's width, so an
// explicit width is kept at 1 or more.
BOOL CRichEditCtrl::SetTargetDevice(HDC hdc, long lineWidth)
{
    if (!hdc && lineWidth <= 1)
        m_wrapWidth = lineWidth == 1 ? NoWrap : 0;
    else
        m_wrapWidth = int(std::clamp(lineWidth, 1L, long(NoWrap)));
    m_screenValid = false;
    Invalidate();
    return TRUE;
}

int CRichEditCtrl::GetLineCount()
{
    LayOutScreen();
    // An empty text has no laid-out lines but still counts as one.
    return std::max(1, int(m_screenLines.size()));
}

int CRichEditCtrl::GetScrollLimit(int bar)
{
    LayOutScreen();
    const int b = bar == SB_VERT;
    // Without its bar a direction does not scroll, even if the text is larger than the view
    // because the window lacks the style.
    if (!m_bars[b])
        return 0;
    return std::max(0, b ? m_extent.cy - m_view.cy : m_extent.cx - m_view.cx);
}

void CRichEditCtrl::PlaceLines(int wrap)
{
    m_screenLines.clear();
    const int saved = m_measure.SaveDC();
    m_measure.SetMapMode(MM_TWIPS);
    int top = 0, width = 0;
    for (LONG index = 0, length = m_content.Length(); index < length;) {
        const RichLine& line = m_screenLayout.LineAt(m_content, index, wrap, m_measure);
        m_screenLines.push_back({&line, top});
        top += line.height;
        width = std::max(width, line.width);
        index = line.end;
    }
    m_measure.RestoreDC(saved);
    // The width has a margin on both sides, the height just the one at the top.
    m_extent = CSize(TwipsToPixels(width, m_measure.GetDeviceCaps(LOGPIXELSX)) + 2 * MarginX,
                     TwipsToPixels(top, m_measure.GetDeviceCaps(LOGPIXELSY)) + MarginY);
}

void CRichEditCtrl::LayOutScreen()
{
    if (m_screenValid)
        return;
    // A resolution of 0 means that the measuring context has not been created yet. If no window
    // context can be had, m_screenValid stays false and the next call tries again.
    if (m_measure.GetDeviceCaps(LOGPIXELSX) == 0) {
        CDC* dc = GetDC();
        if (!dc)
            return;
        m_measure.CreateCompatibleDC(dc);
        ReleaseDC(dc);
    }
    CRect client;
    GetClientRect(&client);
    const int thickness = GetSystemMetrics(SM_CXVSCROLL);
    // A bar that shows narrows the room, which may call for the other one (never for fewer).
    m_bars[SB_HORZ] = m_bars[SB_VERT] = false;
    // Three passes cover the longest case: the first finds one bar needed, the second finds that
    // its thickness calls for the other, and the third lays out with both.
    for (int pass = 0; pass < 3; ++pass) {
        m_view = CSize(std::max(0, client.Width() - (m_bars[SB_VERT] ? thickness : 0)),
                       std::max(0, client.Height() - (m_bars[SB_HORZ] ? thickness : 0)));
        const int window = PixelsToTwips(m_view.cx - 2 * MarginX, m_measure.GetDeviceCaps(LOGPIXELSX));
        PlaceLines(m_wrapWidth ? m_wrapWidth : std::max(1, window));
        const bool across = (m_style & WS_HSCROLL) && m_extent.cx > m_view.cx;
        const bool down = (m_style & WS_VSCROLL) && m_extent.cy > m_view.cy;
        if (across == m_bars[SB_HORZ] && down == m_bars[SB_VERT])
            break;
        m_bars[SB_HORZ] = across;
        m_bars[SB_VERT] = down;
    }
    // Must be set before the clamping: GetScrollLimit calls LayOutScreen again, which would
    // recurse without end while the flag is false. The clamping pulls the position back when a
    // larger window or shorter text lowers the limit.
    m_screenValid = true;
    for (int bar : {SB_HORZ, SB_VERT})
        m_scroll[bar] = std::clamp(m_scroll[bar], 0, GetScrollLimit(bar));
}

PaintedScrollBar CRichEditCtrl::Bar(int bar) const
{
    PaintedScrollBar painted;
    const int thickness = GetSystemMetrics(SM_CXVSCROLL);
    painted.vertical = bar == SB_VERT;
    if (m_bars[bar == SB_VERT])
        painted.rect = painted.vertical ? CRect(m_view.cx, 0, m_view.cx + thickness, m_view.cy)
                                        : CRect(0, m_view.cy, m_view.cx, m_view.cy + thickness);
    painted.pos = m_scroll[bar == SB_VERT];
    painted.page = painted.vertical ? m_view.cy : m_view.cx;
    painted.range = painted.vertical ? m_extent.cy : m_extent.cx;
    return painted;
}

int CRichEditCtrl::BarAt(CPoint point) const
{
    for (int bar : {SB_HORZ, SB_VERT})
        if (Bar(bar).rect.PtInRect(point))
            return bar;
    return -1;
}

// Clamps before comparing, so scrolling on at either end causes no repaint.
void CRichEditCtrl::ScrollTo(int bar, int pos)
{
    LayOutScreen();
    pos = std::clamp(pos, 0, GetScrollLimit(bar));
    if (pos == m_scroll[bar == SB_VERT])
        return;
    m_scroll[bar == SB_VERT] = pos;
    Invalidate();
}

void CRichEditCtrl::Scroll(int bar, UINT code, UINT pos)
{
    const int now = GetScrollPos(bar);
    // A page keeps one scroll line of the old view in sight: a view of 200 pixels moves by 184.
    // Small views still move by at least 16.
    const int page = std::max(ScrollLine, (bar == SB_VERT ? m_view.cy : m_view.cx) - ScrollLine);
    // By SB_LINEUP, SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN.
    const int steps[] = {-ScrollLine, ScrollLine, -page, page};
    // The four codes are 0 to 3 and index steps directly; the horizontal left and right codes
    // share these values.
    if (code <= SB_PAGEDOWN)
        ScrollTo(bar, now + steps[code]);
    else if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        ScrollTo(bar, int(pos));
    else if (code == SB_TOP || code == SB_BOTTOM)
        ScrollTo(bar, code == SB_TOP ? 0 : GetScrollLimit(bar));
}

// Marks the layout stale without rebuilding it, so several size changes before a paint cost one
// layout.
void CRichEditCtrl::OnSize(UINT, int, int)
{
    m_screenValid = false;
    Invalidate();
}

void CRichEditCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    Scroll(SB_HORZ, code, pos);
}

void CRichEditCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    Scroll(SB_VERT, code, pos);
}

void CRichEditCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    struct KeyScroll {
        WPARAM key;
        int bar;
        UINT code;
    };
    static constexpr KeyScroll Keys[] = {
        {VK_UP, SB_VERT, SB_LINEUP},       {VK_DOWN, SB_VERT, SB_LINEDOWN}, {VK_LEFT, SB_HORZ, SB_LINELEFT},
        {VK_RIGHT, SB_HORZ, SB_LINERIGHT}, {VK_PRIOR, SB_VERT, SB_PAGEUP},  {VK_NEXT, SB_VERT, SB_PAGEDOWN},
        {VK_HOME, SB_VERT, SB_TOP},        {VK_END, SB_VERT, SB_BOTTOM},
    };
    for (const KeyScroll& key : Keys)
        if (key.key == WPARAM(nChar))
            Scroll(key.bar, key.code, 0);
}

void CRichEditCtrl::OnLButtonDown(UINT, CPoint point)
{
    LayOutScreen();
    const int bar = BarAt(point);
    if (bar < 0)
        return;
    const PaintedScrollBar painted = Bar(bar);
    const int code = painted.HitTest(point);
    // Off the thumb, the hit code doubles as the scroll code; a negative one means that nothing
    // was hit.
    if (code != int(SB_THUMBTRACK)) {
        if (code >= 0)
            Scroll(bar, UINT(code), 0);
        return;
    }
    const CRect thumb = painted.Thumb();
    m_dragBar = bar;
    // Remembering where the thumb was seized keeps it from jumping to the pointer: seized at 50
    // with its start at 40 the grip is 10, and moving to 60 asks for the position at 50.
    m_dragGrip = painted.Along(point) - painted.Along(thumb.TopLeft());
    // With the capture, moves and the release arrive even when the pointer leaves the window.
    SetCapture();
}

void CRichEditCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_dragBar < 0)
        return;
    const PaintedScrollBar painted = Bar(m_dragBar);
    ScrollTo(m_dragBar, painted.PositionAt(painted.Along(point) - m_dragGrip));
}

void CRichEditCtrl::OnLButtonUp(UINT, CPoint)
{
    if (m_dragBar < 0)
        return;
    m_dragBar = -1;
    ReleaseCapture();
}

void CRichEditCtrl::OnPaint()
{
    LayOutScreen();
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    const int ppiX = dc->GetDeviceCaps(LOGPIXELSX), ppiY = dc->GetDeviceCaps(LOGPIXELSY);
    // The lines in sight, from the first that ends below the view's top.
    const int top = PixelsToTwips(m_scroll[SB_VERT] - MarginY, ppiY);
    const int bottom = top + PixelsToTwips(m_view.cy, ppiY);
    auto line = std::lower_bound(m_screenLines.begin(), m_screenLines.end(), top,
                                 [](const PlacedLine& l, int y) { return l.top + l.line->height <= y; });
    std::vector<PlacedLine> shown;
    for (; line != m_screenLines.end() && line->top < bottom; ++line)
        shown.push_back(*line);
    // Render reads just left and top. Unscrolled at 96 pixels per inch, top is -30, so the text
    // starts 30 twips, or 2 pixels, down: the margin.
    const CRect origin(PixelsToTwips(MarginX - m_scroll[SB_HORZ], ppiX), -top, 0, 0);
    Render(*dc, origin, shown, m_content.Length());
    // Drawn after the text, so that the bars cover lines reaching beneath them.
    for (int bar : {SB_HORZ, SB_VERT})
        Bar(bar).Draw(*dc);
    // Neither bar covers the corner where both meet, so it is filled separately.
    if (m_bars[SB_HORZ] && m_bars[SB_VERT])
        dc->FillSolidRect(m_view.cx, m_view.cy, client.Width() - m_view.cx, client.Height() - m_view.cy,
                          GetSysColor(COLOR_BTNFACE));
    ReleaseDC(dc);
}
