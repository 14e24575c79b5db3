#include "richedit.h"

#include "rtfreader.h"
#include "rtfwriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BEGIN_MESSAGE_MAP(CRichEditCtrl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

RichEditCopyHook& CopyHook()
{
    static RichEditCopyHook hook;
    return hook;
}

constexpr LONG StreamBlock = 4096;

}  // namespace

RichEditCopyHook SetRichEditCopyHook(RichEditCopyHook hook)
{
    return std::exchange(CopyHook(), std::move(hook));
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("RichEdit20A", "", style, rect, parent, id);
}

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
        input.append(reinterpret_cast<const char*>(buffer), size_t(std::min(got, StreamBlock)));
    }
    if (format & SF_RTF)
        ReadRtf(input, m_content, m_limit);
    else
        ReadPlainText(input, m_content, m_limit);
    m_layout.Clear();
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

void CRichEditCtrl::LimitText(long chars)
{
    m_limit = chars > 0 ? chars : 65536;
}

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
    measure->SetMapMode(MM_TWIPS);
    LONG index = begin;
    int top = 0;
    while (index < end) {
        const RichLine& line = m_layout.LineAt(m_content, index, std::max(1, rect.Width()), *measure);
        if (!lines.empty() && top + line.height > rect.Height())
            break;
        lines.push_back({&line, top});
        top += line.height;
        index = line.end;
    }
    measure->RestoreDC(saved);
    if (display)
        Render(*dc, rect, lines, end);
    return std::min(index, end);
}

void CRichEditCtrl::Render(CDC& dc, const RECT& rect, const std::vector<PlacedLine>& lines, LONG end) const
{
    const double x = dc.GetDeviceCaps(LOGPIXELSX) / 1440.0, y = dc.GetDeviceCaps(LOGPIXELSY) / 1440.0;
    std::map<std::uint32_t, CFont> fonts;
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    for (const PlacedLine& placed : lines) {
        for (const RichPiece& piece : placed.line->pieces) {
            const LONG length = std::min(piece.start + piece.length, end) - piece.start;
            if (length <= 0)
                continue;
            const RichCharFormat& format = m_content.Format(piece.format);
            CFont& font = fonts[piece.format];
            if (!font.GetSafeHandle()) {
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
    dc.RestoreDC(saved);
}

void CRichEditCtrl::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    const double x = 1440.0 / std::max(dc->GetDeviceCaps(LOGPIXELSX), 1);
    const double y = 1440.0 / std::max(dc->GetDeviceCaps(LOGPIXELSY), 1);
    // A small margin keeps the first letters off the window's edge.
    FORMATRANGE range;
    range.hdc = dc;
    range.rc = CRect(int(4 * x), int(2 * y), int(std::lround((client.Width() - 4) * x)),
                     int(std::lround(client.Height() * y)));
    range.rcPage = range.rc;
    range.chrg.cpMin = 0;
    range.chrg.cpMax = -1;
    FormatRange(&range, TRUE);
    ReleaseDC(dc);
}
