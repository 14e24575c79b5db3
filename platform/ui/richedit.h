// CRichEditCtrl: the read-only rich-text control of reports. Its content streams in as RTF or
// plain text through a callback and out the same way; it keeps a selection that can be copied,
// and renders a range of its characters into a rectangle of a device context page by page.
// Positions count characters as the control holds them: a paragraph end is one character. On the
// screen it paints its text from the start, wrapped at the window's width.
#pragma once

#include "edit.h"
#include "richlayout.h"
#include "richtext.h"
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

    // Renders whole lines from chrg.cpMin while they fit the rectangle (the first one always,
    // so that printing goes on) and returns the first character not rendered; with display
    // FALSE it only measures. A null range forgets the lines laid out so far.
    long FormatRange(FORMATRANGE* range, BOOL display = TRUE);

    const RichText& Content() const { return m_content; }

protected:
    // Shows the text from its start on a white page, lines wrapped at the window's width.
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    struct PlacedLine {
        const RichLine* line;
        int top;
    };
    void Render(CDC& dc, const RECT& rect, const std::vector<PlacedLine>& lines, LONG end) const;

    RichText m_content;
    RichTextLayout m_layout;
    long m_limit = 32767;
    long m_selStart = 0;
    long m_selEnd = 0;
};
