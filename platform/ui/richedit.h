// CRichEditCtrl: the read-only rich-text control of reports. Its content streams in as RTF or
// plain text through a callback and out the same way; it keeps a selection that can be copied,
// and renders a range of its characters into a rectangle of a device context page by page.
// Positions count characters as the control holds them: a paragraph end is one character. On the
// screen it paints its text wrapped at the window's width, or unwrapped when told so; with
// WS_VSCROLL or WS_HSCROLL it shows a scroll bar of its own wherever the text does not fit, and
// scrolls by the bars, the wheel and the arrow and page keys.
#pragma once

#include "edit.h"
#include "paintedscrollbar.h"
#include "richlayout.h"
#include "richtext.h"
#include "scrollbar.h"
#include "wnd.h"

#include <functional>

// Stream formats; SFF_SELECTION streams out the selection only.
constexpr int SF_TEXT = 0x0001;
constexpr int SF_RTF = 0x0002;
constexpr int SFF_SELECTION = 0x8000;

using LPBYTE = BYTE*;
using HDC = CDC*;

// Called for each block: reading, it fills at most cb bytes and sets *pcb to the count (0 at
// the end); writing, it takes cb bytes and sets *pcb to the count taken. A nonzero result stops
// the stream and is left in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb);

struct EDITSTREAM {
    DWORD_PTR dwCookie = 0;
    DWORD dwError = 0;
    EDITSTREAMCALLBACK pfnCallback = nullptr;
};

struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;  // -1: to the end
};

// What FormatRange renders: the characters of chrg into rc (twips) of hdc, measured on hdcTarget
// (hdc when null). hdc's logical units are taken as its pixels.
struct FORMATRANGE {
    HDC hdc = nullptr;
    HDC hdcTarget = nullptr;
    RECT rc;
    RECT rcPage;
    CHARRANGE chrg;
};

// Where Copy puts the selected text (paragraphs ending in CR LF) until the clipboard is there;
// returns the hook replaced.
using RichEditCopyHook = std::function<void(const CString& text)>;
RichEditCopyHook SetRichEditCopyHook(RichEditCopyHook hook);

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Replaces the content; returns the characters taken in, which the text limit bounds. The
    // selection goes to the start.
    long StreamIn(int format, EDITSTREAM& stream);
    // Returns the bytes written.
    long StreamOut(int format, EDITSTREAM& stream);

    // The most characters the content takes; 0 sets 65536. A new control takes 32767.
    void LimitText(long chars = 0);
    long GetLimitText() const { return m_limit; }
    long GetTextLength() const { return m_content.Length(); }

    // start 0 and end -1 select everything; a start of -1 removes the selection. Positions
    // beyond the text end there.
    void SetSel(long start, long end);
    void SetSel(CHARRANGE& range) { SetSel(range.cpMin, range.cpMax); }
    void GetSel(long& start, long& end) const;
    void GetSel(CHARRANGE& range) const;
    CString GetSelText() const;
    // Hands the selection to the copy hook; nothing when the selection is empty.
    void Copy() const;

    // Sets or clears ES_READONLY.
    BOOL SetReadOnly(BOOL readOnly = TRUE);

    // How the screen's lines wrap: with no device, at the window's width for a line width of 0
    // (as a new control does) and not at all for 1; otherwise at lineWidth twips.
    BOOL SetTargetDevice(HDC hdc, long lineWidth);
    // The lines the screen shows.
    int GetLineCount();
    // How far the text is scrolled along the bar (SB_HORZ or SB_VERT), in pixels, and how far it
    // can be (0 while it fits).
    int GetScrollPos(int bar) const { return m_scroll[bar == SB_VERT]; }
    int GetScrollLimit(int bar);

    // Renders whole lines from chrg.cpMin while they fit the rectangle (the first one always,
    // so that printing goes on) and returns the first character not rendered; with display
    // FALSE it only measures. A null range forgets the lines laid out so far.
    long FormatRange(FORMATRANGE* range, BOOL display = TRUE);

    const RichText& Content() const { return m_content; }

protected:
    // Shows the lines in sight on a white page, and the scroll bars.
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    // Scroll by a line (16 pixels), a page, the thumb's position or to an end.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    // The arrow keys scroll by lines, Page Up and Page Down by pages, Home and End to the ends.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A press on a scroll bar scrolls, or takes the thumb until the button is let go.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct PlacedLine {
        const RichLine* line;
        int top;
    };
    void Render(CDC& dc, const RECT& rect, const std::vector<PlacedLine>& lines, LONG end) const;
    // Lays the screen's lines out when the text, the wrapping or the window changed, and decides
    // which scroll bars show.
    void LayOutScreen();
    // The lines for a wrapping width in twips, with the text's extent in pixels.
    void PlaceLines(int wrap);
    // The bar along SB_HORZ or SB_VERT, with an empty rectangle when it does not show.
    PaintedScrollBar Bar(int bar) const;
    // The bar under point: SB_HORZ, SB_VERT or -1.
    int BarAt(CPoint point) const;
    void ScrollTo(int bar, int pos);
    void Scroll(int bar, UINT code, UINT pos);

    RichText m_content;
    RichTextLayout m_layout;
    // The screen's lines, measured on a context of their own so that printing keeps its layout.
    RichTextLayout m_screenLayout;
    CDC m_measure;
    std::vector<PlacedLine> m_screenLines;
    bool m_screenValid = false;
    CSize m_extent;  // of the text with its margins, in pixels
    CSize m_view;  // of the client area less the scroll bars that show
    bool m_bars[2] = {false, false};  // by SB_HORZ, SB_VERT
    int m_scroll[2] = {0, 0};
    int m_wrapWidth = 0;  // twips; 0 for the window's width, NoWrap for none
    int m_dragBar = -1;  // the bar whose thumb the mouse holds
    int m_dragGrip = 0;  // where along the thumb it holds it
    long m_limit = 32767;
    long m_selStart = 0;
    long m_selEnd = 0;
};
