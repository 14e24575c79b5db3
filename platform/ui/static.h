// CStatic: a label the user cannot change. With an ellipsis style a text too wide for the
// control is shown shortened, the window text staying whole.
#pragma once

#include "wnd.h"

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ENDELLIPSIS = 0x4000;  // "..." at the end
constexpr DWORD SS_PATHELLIPSIS = 0x8000;  // "..." before the last path separator
constexpr DWORD SS_ELLIPSISMASK = 0xC000;

// The id of labels nobody addresses.
constexpr UINT IDC_STATIC = 0xFFFF;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = IDC_STATIC)
    {
        return CWnd::Create("STATIC", text, style, rect, parent, id);
    }

    // The text as the label shows it: with an ellipsis style, shortened to the client width in
    // the label's font.
    CString GetShownText();
};
