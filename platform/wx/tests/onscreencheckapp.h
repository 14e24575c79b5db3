// What the programs of the on-screen checks of one window share: an application that shows the
// window through the on-screen backend and tells on standard output where it stands once the
// toolkit has placed it, then waits until the check has photographed it.
//   "shown <x> <y> <width> <height>"  the window's client area on the screen, then the program's
//                                     own lines (ReportPlaces)
//   "unshown"                         the toolkit did not show it in time
// The program ends once the file "taken" appears in the working folder.
#pragma once

#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/wx/onscreen.h"

#include <cstdio>
#include <filesystem>

class COnScreenCheckApp : public CWinApp {
public:
    explicit COnScreenCheckApp(const char* name) : CWinApp(name) {}

    BOOL InitInstance() override
    {
        // A window of no size that nobody sees keeps the steps' timer.
        if (!m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(StepTimer, StepMilliseconds);
        m_started = GetTickCount();
        return ShowChecked();
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == StepTimer) {
            Step();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

protected:
    // Makes and shows the window the check photographs; FALSE when that fails.
    virtual BOOL ShowChecked() = 0;
    virtual CWnd& Checked() = 0;
    // Lines after "shown" that place parts of the window, in its client coordinates.
    virtual void ReportPlaces() {}
    // The corner of the child in the checked window's client area.
    CPoint CornerOf(CWnd& child)
    {
        CRect rect;
        child.GetWindowRect(&rect);
        CPoint corner(rect.left, rect.top);
        Checked().ScreenToClient(&corner);
        return corner;
    }
    // The line "<name> <x> <y> <width> <height>" of the child's place in the checked window.
    void ReportPlaceOf(const char* name, CWnd& child)
    {
        const CPoint corner = CornerOf(child);
        CRect rect;
        child.GetWindowRect(&rect);
        std::printf("%s %d %d %d %d\n", name, int(corner.x), int(corner.y), rect.Width(), rect.Height());
    }

private:
    static constexpr UINT StepTimer = 1;
    static constexpr UINT StepMilliseconds = 50;
    // The toolkit shows a window in well under a second; a busy machine may take longer.
    static constexpr DWORD ShowLimit = 20000;

    void Step()
    {
        if (m_shown) {
            if (std::filesystem::exists("taken")) {
                m_clock.KillTimer(StepTimer);
                Checked().DestroyWindow();
                PostQuitMessage(0);
            }
            return;
        }
        RECT room;
        int x = 0, y = 0;
        if (ShownRectOf(&Checked(), room) && ScreenOriginOf(&Checked(), x, y)) {
            std::printf("shown %d %d %d %d\n", x, y, int(room.right), int(room.bottom));
            ReportPlaces();
            std::fflush(stdout);
            m_shown = true;
        } else if (GetTickCount() - m_started > ShowLimit) {
            std::printf("unshown\n");
            std::fflush(stdout);
            PostQuitMessage(1);
        }
    }

    CWnd m_clock;
    DWORD m_started = 0;
    bool m_shown = false;
};
