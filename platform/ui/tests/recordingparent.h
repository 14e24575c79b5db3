// A dialog stand-in for control tests: it records what its controls tell it (notifications,
// control commands and scroll messages) and answers notifications as the test says.
#pragma once

#include "platform/ui/scrollbar.h"

#include <functional>
#include <vector>

class RecordingParent : public CWnd {
public:
    struct Scroll {
        UINT message;
        UINT code;
        int pos;
        CWnd* control;
    };

    RecordingParent() { Create("", "", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }

    // The notification codes in order, and what the test answers to each (0 unless told).
    std::vector<UINT> notifications;
    std::function<LRESULT(NMHDR*)> answer;
    std::vector<UINT> commands;  // the notification codes of WM_COMMAND
    std::vector<Scroll> scrolls;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        notifications.push_back(header->code);
        *pResult = answer ? answer(header) : 0;
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(HIWORD(DWORD(wParam)));
        return TRUE;
    }
    void OnHScroll(UINT code, UINT pos, CScrollBar* control)
    {
        scrolls.push_back({WM_HSCROLL, code, int(pos), control});
    }
    void OnVScroll(UINT code, UINT pos, CScrollBar* control)
    {
        scrolls.push_back({WM_VSCROLL, code, int(pos), control});
    }

    DECLARE_MESSAGE_MAP()
};
