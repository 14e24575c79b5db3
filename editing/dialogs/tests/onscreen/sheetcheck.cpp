// The program of the parameter sheet's on-screen check: shows the atomic parameter sheet on rock
// salt, widened with its list and buttons, through the on-screen backend and tells where it stands
// once the toolkit has placed it; it stays until the file "taken" appears in the working folder.
//   "shown <x> <y> <width> <height>"  the sheet's client area on the screen
//   "unshown"                         the toolkit did not show it in time
#include "editing/dialogs/atomparmsheet.h"
#include "model/tests/rocksalt.h"
#include "resources/programresources.h"

#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/wx/onscreen.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr UINT kStepTimer = 1;
constexpr UINT kStepMilliseconds = 50;
constexpr DWORD kShowLimit = 20000;

class CSheetApp : public CWinApp {
public:
    CSheetApp() : CWinApp("Pelorin sheet check") {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        m_sheet.LoadStructure(&m_structure, 1);
        // A window of no size that nobody sees keeps the steps' timer.
        if (!m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(kStepTimer, kStepMilliseconds);
        m_started = GetTickCount();
        return m_sheet.Create(nullptr);
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == kStepTimer) {
            Step();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    void Step()
    {
        if (m_shown) {
            if (std::filesystem::exists("taken")) {
                m_clock.KillTimer(kStepTimer);
                m_sheet.DestroyWindow();
                PostQuitMessage(0);
            }
            return;
        }
        RECT room;
        int x = 0, y = 0;
        if (ShownRectOf(&m_sheet, room) && ScreenOriginOf(&m_sheet, x, y)) {
            std::printf("shown %d %d %d %d\n", x, y, int(room.right), int(room.bottom));
            std::fflush(stdout);
            m_shown = true;
        } else if (GetTickCount() - m_started > kShowLimit) {
            std::printf("unshown\n");
            std::fflush(stdout);
            PostQuitMessage(1);
        }
    }

    CStructure m_structure;
    CAtomParmSheet m_sheet;
    CWnd m_clock;
    DWORD m_started = 0;
    bool m_shown = false;
};

}  // namespace

int main(int argc, char** argv)
{
    CSheetApp app;
    return RunOnScreen(argc, argv);
}
