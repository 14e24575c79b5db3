// The program of the wizard's on-screen walk: shows the structure-solution wizard on rock salt
// through the on-screen backend and walks it page by page with Next, from the welcome to the
// summary (choosing the automatic settings' way through the manual pages), where it presses
// "Start". Rock salt brings its own peaks, which the diffraction page takes and checks against
// the cell, and its pairs' repulsion distances, which the potential page finds. It tells the check on standard output:
//   "picture <index> <x> <y> <width> <height>"  the page's own picture stands there in the
//                                            sheet's client area; told just before the page
//   "page <index> <x> <y> <width> <height>"  the page stands there on the screen (the sheet's
//                                            client area); the program goes on once the file
//                                            "taken-<index>" appears
//   "finished <result> <code> <sites>"       the wizard ended with that result, and the structure
//                                            it was applied to has that space-group code and
//                                            number of sites
//   "stuck <index>"                          Next did not lead on from that page
// Then, as after the run that Start began has ended, the wizard opens a second time on the same
// structure and the program goes on with Next to the automatic settings' page, where it tells:
//   "second <x> <y> <width> <height> <automatic> <manual>"  the page stands there, its box ticked
//                                            or not (1, 0) and the way through the manual pages
//                                            chosen or not; it goes on at "taken-second"
//   "second-next <index>"                    Next led to the page of that index; the wizard is
//                                            cancelled and the program ends
#include "setup/diff42wizsheet.h"

#include "model/tests/rocksalt.h"
#include "powder/reflectionlist.h"
#include "resources/programresources.h"

#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/userinput.h"
#include "platform/wx/onscreen.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr UINT kStepTimer = 1;
constexpr UINT kStepMilliseconds = 50;
// The toolkit shows a page in well under a second; a busy machine may take longer.
constexpr DWORD kShowLimit = 30000;

class CWalkApp : public CWinApp {
public:
    CWalkApp() : CWinApp("Pelorin Wizard Walk") {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        if (!m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(kStepTimer, kStepMilliseconds);

        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        TakeRockSaltPeaks();
        m_structure.diff42.zValue = 4;
        return OpenWizard();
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
    // The wizard on the structure, shown at the same place each time.
    bool OpenWizard()
    {
        m_sheet = std::make_unique<CDiff42WizSheet>();
        m_sheet->InitFromStructure(m_structure);
        m_sheet->m_jobName = "rocksalt";
        m_sheet->SetWizardMode();
        if (!m_sheet->Create(nullptr))
            return false;
        CRect placed;
        m_sheet->GetWindowRect(&placed);
        m_sheet->MoveWindow(100, 60, placed.Width(), placed.Height());
        m_started = GetTickCount();
        return true;
    }

    // The document's data are rock salt's own peaks up to 90 degrees, so that the diffraction
    // page uses them and its check of the peaks against the cell finds them in place.
    void TakeRockSaltPeaks()
    {
        CPowder& pattern = m_structure.powder;
        pattern.lambda1 = 1.540598f;
        pattern.radiationCode = 0;
        pattern.twoThetaMin = 20.0f;
        pattern.twoThetaMax = 90.0f;
        const float window[2] = {20.0f, 90.0f};
        CArray<CPeak> peaks;
        BuildReflectionList(window, RockSaltCell, m_structure.symmetry.code, pattern.lambda1, peaks);
        for (INT_PTR i = 0; i < peaks.GetSize(); ++i) {
            CPeakObs peak;
            peak.twoTheta = peaks[i].twoThetaCalc;
            peak.intensity = 1000.0f / float(i + 1);
            pattern.observedPeaks.Add(peak);
        }
        m_structure.diff42.energyOnly = 0;
    }

    void Step()
    {
        CDiff42WizSheet& sheet = *m_sheet;
        if (m_second) {
            StepSecond();
            return;
        }
        if (sheet.GetModalResult() != -1) {
            Finish();
            return;
        }
        const int index = sheet.GetActiveIndex();
        if (index != m_reported) {
            RECT room;
            int x = 0, y = 0;
            CPropertyPage* page = sheet.GetActivePage();
            // The automatic settings are made, and the walk goes on through the manual pages.
            if (page == &sheet.m_automaticPage && page->IsDlgButtonChecked(IDC_AUTO_MANUAL) != BST_CHECKED)
                ClickButton(*page, IDC_AUTO_MANUAL);
            // The page's own picture, where it has one, stands in the room the toolkit gave it.
            CWnd* picture = page ? page->GetDlgItem(IDC_WIZ_PICTURE) : nullptr;
            RECT pictured{};
            const bool pictureShown =
                !picture || (ShownRectOf(picture, pictured) && pictured.right > pictured.left + 1);
            if (page && pictureShown && ShownRectOf(page, room) && ShownRectOf(&sheet, room) &&
                ScreenOriginOf(&sheet, x, y)) {
                if (picture)
                    std::printf("picture %d %d %d %d %d\n", index, int(pictured.left), int(pictured.top),
                                int(pictured.right - pictured.left), int(pictured.bottom - pictured.top));
                std::printf("page %d %d %d %d %d\n", index, x, y, int(room.right - room.left),
                            int(room.bottom - room.top));
                std::fflush(stdout);
                m_reported = index;
            } else if (GetTickCount() - m_started > kShowLimit) {
                std::printf("stuck %d\n", index);
                std::fflush(stdout);
                PostQuitMessage(1);
            }
            return;
        }
        if (m_pressed == index) {
            if (GetTickCount() - m_started > kShowLimit) {
                std::printf("stuck %d\n", index);
                std::fflush(stdout);
                PostQuitMessage(1);
            }
            return;
        }
        if (!std::filesystem::exists("taken-" + std::to_string(index)))
            return;
        m_started = GetTickCount();
        m_pressed = index;
        // The user's press of Next, or of "Start" on the summary. The sheet that ends is hidden at
        // once, and the toolkit ends its loop with its last window: the result is told here.
        ClickButton(sheet, index == sheet.GetPageCount() - 1 ? ID_WIZFINISH : ID_WIZNEXT);
        if (sheet.GetModalResult() != -1)
            Finish();
    }

    void Finish()
    {
        const int result = m_sheet->GetModalResult();
        if (result == ID_WIZFINISH)
            m_sheet->ApplyToStructure(m_structure);
        std::printf("finished %d %d %d\n", result, m_structure.symmetry.code, int(m_structure.parms.sites.GetSize()));
        std::fflush(stdout);
        // The toolkit ends its loop with its last window: the second wizard stands first.
        const std::unique_ptr<CDiff42WizSheet> first = std::move(m_sheet);
        const bool again = result == ID_WIZFINISH && OpenSecondPass();
        first->DestroyWindow();
        if (!again) {
            m_clock.KillTimer(kStepTimer);
            PostQuitMessage(0);
        }
    }

    // The run has ended as the run list leaves a job: its state, and its result among the job's.
    bool OpenSecondPass()
    {
        m_structure.diff42.jobState = CDiff42::GlobalEnded;
        m_structure.diff42.results.SetSize(1);
        m_second = OpenWizard();
        return m_second;
    }

    // Next up to the automatic settings' page, told once it shows; Next once more when the check
    // has photographed it.
    void StepSecond()
    {
        CDiff42WizSheet& sheet = *m_sheet;
        CPropertyPage* page = sheet.GetActivePage();
        if (GetTickCount() - m_started > kShowLimit) {
            std::printf("stuck second %d\n", sheet.GetActiveIndex());
            std::fflush(stdout);
            m_clock.KillTimer(kStepTimer);
            PostQuitMessage(1);
            return;
        }
        if (page != &sheet.m_automaticPage) {
            m_started = GetTickCount();
            ClickButton(sheet, ID_WIZNEXT);
            return;
        }
        if (!m_secondTold) {
            RECT room;
            int x = 0, y = 0;
            if (!ShownRectOf(page, room) || !ShownRectOf(&sheet, room) || !ScreenOriginOf(&sheet, x, y))
                return;
            std::printf("second %d %d %d %d %d %d\n", x, y, int(room.right - room.left), int(room.bottom - room.top),
                        page->IsDlgButtonChecked(IDC_AUTO_AUTOMATIC) == BST_CHECKED ? 1 : 0,
                        page->IsDlgButtonChecked(IDC_AUTO_MANUAL) == BST_CHECKED ? 1 : 0);
            std::fflush(stdout);
            m_secondTold = true;
            return;
        }
        m_started = GetTickCount();
        if (!std::filesystem::exists("taken-second"))
            return;
        ClickButton(sheet, ID_WIZNEXT);
        std::printf("second-next %d\n", sheet.GetActiveIndex());
        std::fflush(stdout);
        ClickButton(sheet, IDCANCEL);
        m_sheet->DestroyWindow();
        m_clock.KillTimer(kStepTimer);
        PostQuitMessage(0);
    }

    CWnd m_clock;
    CStructure m_structure;
    std::unique_ptr<CDiff42WizSheet> m_sheet;
    int m_reported = -1;
    int m_pressed = -1;  // the page whose Next was pressed
    DWORD m_started = 0;
    bool m_second = false;  // the wizard's second pass
    bool m_secondTold = false;
};

}  // namespace

int main(int argc, char** argv)
{
    CWalkApp app;
    return RunOnScreen(argc, argv);
}
