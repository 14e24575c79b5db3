// The program of the advanced-settings check: shows the advanced-settings sheet on its diffraction
// page through the on-screen backend, with B0 set and the row of the smoothing exponent selected
// (its editor open with 4.5 typed, its description below the list), and tells the check on
// standard output:
//   "shown <x> <y> <width> <height>"  the sheet stands there on the screen, its rows and the
//                                     description filled; it stays until the file "taken" appears
//   "done <smooth_parameter> <B0>"    the sheet was closed with OK and gave these values back
//   advsheetshow
#include "setup/diff42advsheet.h"

#include "platform/ui/app.h"
#include "platform/wx/onscreen.h"
#include "resources/programresources.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr UINT kStepTimer = 1;
constexpr UINT kStepMilliseconds = 50;
constexpr DWORD_PTR kSmoothingKey = 34;

class CShowApp : public CWinApp {
public:
    CShowApp() : CWinApp("Pelorin Advanced Settings") {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        // A window of no size that nobody sees keeps the steps' timer.
        if (!m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(kStepTimer, kStepMilliseconds);
        m_sheet = std::make_unique<CDiff42AdvSheet>(2);
        m_sheet->m_extraParams = std::make_unique<CDiff42ExtraParams>();
        m_sheet->m_diffractionPage.m_tempFactor = 1.3;
        if (!m_sheet->Create(nullptr))
            return FALSE;
        CRect placed;
        m_sheet->GetWindowRect(&placed);
        m_sheet->MoveWindow(100, 80, placed.Width(), placed.Height());
        CEditListCtrl& list = m_sheet->m_diffractionPage.List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemData(row) == kSmoothingKey)
                list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (list.IsEditing())
            list.GetEditor().SetWindowText("4.5");
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == kStepTimer && pMsg->hwnd == &m_clock) {
            Step();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    void Step()
    {
        CDiff42AdvDiffDlg& page = m_sheet->m_diffractionPage;
        if (!m_shown) {
            CString description;
            page.GetDlgItemText(IDC_ADV_DESCRIPTION, description);
            RECT room;
            if (description.IsEmpty() || !ShownRectOf(m_sheet.get(), room))
                return;
            int x = 0;
            int y = 0;
            ScreenOriginOf(m_sheet.get(), x, y);
            std::printf("shown %d %d %d %d\n", x, y, int(room.right - room.left), int(room.bottom - room.top));
            std::fflush(stdout);
            m_shown = true;
            return;
        }
        if (!std::filesystem::exists("taken"))
            return;
        m_clock.KillTimer(kStepTimer);
        // OK as the user would press it: the open edit is taken, the values read back.
        m_sheet->SendMessage(WM_COMMAND, IDOK, 0);
        std::printf("done %g %g\n", m_sheet->m_extraParams->smooth_parameter, m_sheet->m_diffractionPage.m_tempFactor);
        std::fflush(stdout);
        PostQuitMessage(0);
    }

    CWnd m_clock;
    std::unique_ptr<CDiff42AdvSheet> m_sheet;
    bool m_shown = false;
};

}  // namespace

int main(int argc, char** argv)
{
    CShowApp app;
    return RunOnScreen(argc, argv);
}
