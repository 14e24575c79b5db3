// CEdit: a text field with a selection. The selection is a range of byte positions in the
// window text; an empty range is the caret.
#pragma once

#include "wnd.h"
#include "controlnotify.h"

#include <algorithm>

constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

class CEdit : public CWnd {
public:
    // Empty, caret at the start.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        if (!CWnd::Create("EDIT", "", style, rect, parent, id))
            return FALSE;
        m_start = m_end = 0;
        return TRUE;
    }

    // An end of -1 selects to the end of the text; a start of -1 removes the selection, leaving
    // the caret at its start.
    void SetSel(int start, int end)
    {
        if (start < 0) {
            m_end = m_start;
            return;
        }
        if (end < 0)
            end = m_text.GetLength();
        m_start = std::min(start, end);
        m_end = std::max(start, end);
    }
    // Positions past the end of a text that has since become shorter end there.
    void GetSel(int& start, int& end) const
    {
        start = std::min(m_start, m_text.GetLength());
        end = std::min(m_end, m_text.GetLength());
    }
    // Puts the text in place of the selection, the caret after it.
    void ReplaceSel(LPCTSTR text)
    {
        int start, end;
        GetSel(start, end);
        const CString inserted(text);
        m_text = m_text.Left(start) + inserted + m_text.Mid(end);
        m_start = m_end = start + inserted.GetLength();
    }

    BOOL SetReadOnly(BOOL readOnly = TRUE)
    {
        if (readOnly)
            m_style |= ES_READONLY;
        else
            m_style &= ~ES_READONLY;
        return TRUE;
    }

    // The most bytes the user may type; 0 for no limit of the edit's own. Text set by the
    // program is not cut.
    void SetLimitText(UINT max) { m_limit = max; }
    UINT GetLimitText() const { return m_limit; }

protected:
    // The edit tells its parent when it gains or loses the focus.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
            CommandParent(*this, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return result;
    }

private:
    UINT m_limit = 0;
    int m_start = 0;
    int m_end = 0;
};
