// The program of the parameter-fit check: shows the Lennard-Jones sheet through the on-screen
// backend with the reference structure of the command line on its references page and every
// pair's A to be fitted (a pair without values of the program's starting from A 20000 and C 20),
// its parameters page in front, and tells the check on standard output:
//   "shown <x> <y> <width> <height>"   the sheet stands there, its pairs listed
//   "button <x> <y> <width> <height>"  where "Fit parameters" (later "Stop Parameter Fit") stands
//   "start <A of the first row>"       the first row's A as the list shows it before the fit
//   "fitting"                          the fit program runs
//   "ended <steps> <A of the first row>"  the fit has ended after so many charted steps; the A
//                                      the first row now shows; the sheet stays until the file
//                                      "taken" appears, then closes with Cancel
//   fitshow <folder of the fit program> <reference structure file>
#include "setup/potparmsljsheet.h"

#include "platform/ui/app.h"
#include "platform/wx/onscreen.h"
#include "resources/programresources.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr UINT kStepTimer = 1;
constexpr UINT kStepMilliseconds = 100;
// The command line's folder of the fit program and reference file.
const char* g_programFolder = nullptr;
const char* g_reference = nullptr;

class CShowApp : public CWinApp {
public:
    CShowApp() : CWinApp("Pelorin Parameter Fit") {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        if (!g_reference || !m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(kStepTimer, kStepMilliseconds);
        m_sheet = std::make_unique<CPotParmsLJSheet>();
        m_sheet->m_parametersPage.m_programFolder = CString(g_programFolder) + "/";
        if (!m_sheet->Create(nullptr))
            return FALSE;
        CRect placed;
        m_sheet->GetWindowRect(&placed);
        m_sheet->MoveWindow(100, 80, placed.Width(), placed.Height());
        m_sheet->SetActivePage(&m_sheet->m_referencesPage);
        if (m_sheet->m_referencesPage.AddReferenceFile(g_reference) < 1)
            return FALSE;
        for (INT_PTR i = 0; i < m_sheet->m_workPairs.GetSize(); ++i) {
            CDiff42AtomTypePair& pair = m_sheet->m_workPairs[i];
            FillUnsetLennardJones(pair);
            // Pairs the program knows no values for start with their minimum near 3.5 Å.
            if (pair.ljA <= 0 && pair.ljC <= 0) {
                pair.ljA = 20000;
                pair.ljC = 20;
            }
            pair.ljFitMode = 1;
        }
        m_sheet->SetActivePage(&m_sheet->m_parametersPage);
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
    void Report(const char* what, const CWnd* window)
    {
        int x = 0, y = 0;
        RECT room;
        ScreenOriginOf(window, x, y);
        ShownRectOf(window, room);
        std::printf("%s %d %d %d %d\n", what, x, y, int(room.right - room.left), int(room.bottom - room.top));
    }
    CString FirstA() { return m_sheet->m_parametersPage.m_list.GetItemText(0, 2); }

    void Step()
    {
        CPotParmsLJDlg& page = m_sheet->m_parametersPage;
        RECT room;
        if (!m_shown) {
            if (page.m_list.GetItemCount() == 0 || !ShownRectOf(m_sheet.get(), room))
                return;
            Report("shown", m_sheet.get());
            Report("button", page.GetDlgItem(IDC_LJ_FIT));
            std::printf("start %s\n", FirstA().GetString());
            std::fflush(stdout);
            m_shown = true;
        } else if (!m_fitting && page.IsFitting()) {
            std::printf("fitting\n");
            std::fflush(stdout);
            m_fitting = true;
        } else if (m_fitting && !page.IsFitting() && !m_ended) {
            std::printf("ended %d %s\n", int(page.m_chart.m_steps.GetSize()), FirstA().GetString());
            std::fflush(stdout);
            m_ended = true;
        } else if (m_ended && std::filesystem::exists("taken")) {
            m_clock.KillTimer(kStepTimer);
            m_sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
            PostQuitMessage(0);
        }
    }

    CWnd m_clock;
    std::unique_ptr<CPotParmsLJSheet> m_sheet;
    bool m_shown = false;
    bool m_fitting = false;
    bool m_ended = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    g_programFolder = argv[1];
    g_reference = argv[2];
    CShowApp app;
    // The toolkit takes no arguments of ours.
    return RunOnScreen(1, argv);
}
