// The clipboard: text (Windows-1252 bytes, lines ended by CR LF, a zero byte at the end),
// bitmaps and metafile pictures, each in the handle the program gives. Here it is a store in
// the process; a handle given to it is its own until it is emptied, and a program reads the
// data only between OpenClipboard and CloseClipboard.
#pragma once

#include "platform/os/globalmemory.h"
#include "wnd.h"

#include <optional>
#include <vector>

constexpr UINT CF_TEXT = 1;  // a global block of text
constexpr UINT CF_BITMAP = 2;  // a bitmap handle
constexpr UINT CF_METAFILEPICT = 3;  // a global block holding a METAFILEPICT record
constexpr UINT CF_DIB = 8;  // a global block: BITMAPINFOHEADER, then the pixel rows

// FALSE while the clipboard is open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees every handle the clipboard holds; FALSE unless it is open.
BOOL EmptyClipboard();
// Hands the data to the clipboard, replacing what it held in that format, and returns it; null
// (and the data still the caller's) when the clipboard is not open, or the handle is no global
// block where the format takes one. Data must be given: rendering on request is not kept.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's own handle (the caller must not free it), null when the clipboard is not
// open or holds no such data. A bitmap is also given as CF_DIB (24 bits, bottom-up).
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// The desktop's clipboard, which the store joins on screen (the on-screen backend installs it;
// headless there is none). Text is the store's (Windows-1252, CR LF lines, no terminator), a
// picture a packed DIB: its BITMAPINFOHEADER, then 24-bit rows from the bottom up.
class CDesktopClipboard {
public:
    virtual ~CDesktopClipboard() = default;
    // What the program put on the clipboard, offered to the other programs.
    virtual void Offer(const std::optional<CString>& text, const std::optional<std::vector<BYTE>>& picture) = 0;
    // What another program put on the desktop's clipboard since the last offer or take; FALSE when
    // nothing new came.
    virtual BOOL Take(std::optional<CString>& text, std::optional<std::vector<BYTE>>& picture) = 0;
};
// Closing the clipboard after a change offers its text and picture to the desktop; opening it
// takes what another program put there instead of the store's. Null parts company. Returns the
// one joined before.
CDesktopClipboard* SetDesktopClipboard(CDesktopClipboard* desktop);
