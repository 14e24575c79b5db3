// The program of the wizard's on-screen refusal check: shows the structure-solution wizard on
// rock salt through the on-screen backend, types a = 0 on the cell page and presses Next, which
// must keep the page with a message; then a = 5.64 again and a space group typed into its field,
// which the page takes and shows with its number; then the group's number typed there and Next to
// the molecules page, where a count of 2 is typed and what it means per asymmetric unit and per
// cell shows beside it, and a molecule is added under a typed name. It tells the check on standard
// output, and waits for the file "taken-<name>" before it goes on:
//   "cell <x> <y> <width> <height>"       the cell page with a = 0 stands there on the screen
//   "kept <index>"                        after Next the wizard shows the page of that index
//   "group <x> <y> <width> <height>"      the cell page with the typed group stands there
//   "group-text <text>"                   what the group's field says
//   "molecules <x> <y> <width> <height>"  the molecules page with the count stands there
//   "total-text <text>"                   what that text says
//   "added <x> <y> <width> <height>"      the molecules page after Add molecule(s) stands there
//   "added-text <count> <text>"           what the count field and the text beside it say
//   "diffraction <x> <y> <width> <height>" the diffraction page, with a peak measured at each
//                                         reflection and two more that cannot be used, stands there
//   "left <index> <page>"                 after Next and its message the wizard shows the page of
//                                         that index, the diffraction page's being page
//   "finished cancelled"                  the wizard was cancelled and the program ends
//   "stuck <step>"                        a page did not show in time
#include "setup/diff42wizsheet.h"

#include "model/tests/rocksalt.h"
#include "powder/reflectionlist.h"
#include "resources/programresources.h"

#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/userinput.h"
#include "platform/wx/onscreen.h"
#include "resources/resourceids.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr UINT kStepTimer = 1;
constexpr UINT kStepMilliseconds = 50;
constexpr DWORD kShowLimit = 30000;

class CRefusalApp : public CWinApp {
public:
    CRefusalApp() : CWinApp("Pelorin Wizard Refusal") {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 0);
        if (!m_clock.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        m_pMainWnd = &m_clock;
        m_clock.SetTimer(kStepTimer, kStepMilliseconds);
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        MeasurePeaks(m_structure.powder);
        m_sheet = std::make_unique<CDiff42WizSheet>();
        m_sheet->InitFromStructure(m_structure);
        m_sheet->m_jobName = "rocksalt";
        m_sheet->SetWizardMode();
        if (!m_sheet->Create(nullptr))
            return FALSE;
        CRect placed;
        m_sheet->GetWindowRect(&placed);
        m_sheet->MoveWindow(100, 60, placed.Width(), placed.Height());
        m_started = GetTickCount();
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == kStepTimer && pMsg->hwnd == &m_clock) {
            // The message box's own loop serves the timer too: one step at a time.
            if (!m_stepping) {
                m_stepping = true;
                Step();
                m_stepping = false;
            }
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    // A peak measured at each of the salt's reflections from 5 to 90 degrees, one below the range
    // and one beside the first, which the first peak beats to its reflection.
    void MeasurePeaks(CPowder& pattern)
    {
        const float window[2] = {5, 90};
        const CCell& c = m_structure.cell;
        const float cell[6] = {c.a, c.b, c.c, c.alpha, c.beta, c.gamma};
        CArray<CPeak> positions;
        BuildReflectionList(window, cell, m_structure.symmetry.code, pattern.lambda1, positions);
        pattern.twoThetaMin = window[0], pattern.twoThetaMax = window[1];
        CPeakObs peak;
        peak.intensity = 100;
        for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
            peak.twoTheta = positions[i].twoThetaCalc;
            pattern.observedPeaks.Add(peak);
        }
        for (const float beside : {3.0f, positions.GetSize() > 0 ? positions[0].twoThetaCalc + 0.05f : 3.0f}) {
            peak.twoTheta = beside;
            pattern.observedPeaks.Add(peak);
        }
    }

    static void Tell(const char* line)
    {
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    // Tells where the sheet's client area stands on the screen under the name; false while it is
    // not shown.
    bool TellPlace(const char* name, const CWnd& sheet)
    {
        RECT room;
        int x = 0, y = 0;
        if (!ShownRectOf(&sheet, room) || !ScreenOriginOf(&sheet, x, y))
            return false;
        std::printf("%s %d %d %d %d\n", name, x, y, int(room.right - room.left), int(room.bottom - room.top));
        std::fflush(stdout);
        return true;
    }
    static bool Taken(const char* name) { return std::filesystem::exists(std::string("taken-") + name); }

    void Step()
    {
        CDiff42WizSheet& sheet = *m_sheet;
        CPropertyPage* page = sheet.GetActivePage();
        switch (m_stage) {
        case 0:  // a = 0 typed on the cell page
            if (page != &sheet.m_cellPage)
                break;
            TypeText(sheet.m_cellPage, IDC_WIZ_CELL_A, "0");
            ++m_stage;
            break;
        case 1:  // and shown
            if (TellPlace("cell", sheet))
                ++m_stage;
            break;
        case 2:  // Next refused with a message, which the check answers
            if (!Taken("cell"))
                break;
            ClickButton(sheet, ID_WIZNEXT);
            std::printf("kept %d\n", sheet.GetActiveIndex());
            std::fflush(stdout);
            TypeText(sheet.m_cellPage, IDC_WIZ_CELL_A, "5.64");
            // The group typed into its field is taken as the field loses the keyboard.
            TypeText(sheet.m_cellPage, IDC_CELL_SPACEGROUP, "P 1 21/n 1");
            FocusControl(sheet.m_cellPage, IDC_WIZ_CELL_A);
            m_started = GetTickCount();
            ++m_stage;
            break;
        case 3:  // shown with its number
            if (!TellPlace("group", sheet))
                break;
            {
                CString text;
                sheet.m_cellPage.GetDlgItemText(IDC_CELL_SPACEGROUP, text);
                std::printf("group-text %s\n", text.GetString());
                std::fflush(stdout);
            }
            ++m_stage;
            break;
        case 4:  // rock salt's group again by its number, and on
            if (!Taken("group"))
                break;
            TypeText(sheet.m_cellPage, IDC_CELL_SPACEGROUP, "225");
            ClickButton(sheet, ID_WIZNEXT);
            m_started = GetTickCount();
            ++m_stage;
            break;
        case 5:  // the count typed on the molecules page, shown with its meaning beside it
            if (page != &sheet.m_moleculePage)
                break;
            page->GetDlgItem(IDC_WIZ_COUNT)->EnableWindow(TRUE);
            TypeText(*page, IDC_WIZ_COUNT, "2");
            ++m_stage;
            break;
        case 6:
            if (!TellPlace("molecules", sheet))
                break;
            {
                CString text;
                page->GetDlgItemText(IDC_MOL_TOTAL, text);
                std::printf("total-text %s\n", text.GetString());
                std::fflush(stdout);
            }
            ++m_stage;
            break;
        case 7:  // a molecule added under a typed name, with the count of 2
            if (!Taken("molecules"))
                break;
            TypeText(*page, IDC_MOL_IDENTIFIER, "ring");
            ClickButton(*page, IDC_WIZ_ADD);
            m_started = GetTickCount();
            ++m_stage;
            break;
        case 8:
            if (!TellPlace("added", sheet))
                break;
            {
                CString count;
                CString text;
                page->GetDlgItemText(IDC_WIZ_COUNT, count);
                page->GetDlgItemText(IDC_MOL_TOTAL, text);
                std::printf("added-text %s %s\n", count.GetString(), text.GetString());
                std::fflush(stdout);
            }
            ++m_stage;
            break;
        case 9:  // on to the diffraction page
            if (!Taken("added"))
                break;
            sheet.SetActivePage(&sheet.m_diffractionPage);
            m_started = GetTickCount();
            ++m_stage;
            break;
        case 10:
            if (page != &sheet.m_diffractionPage || !TellPlace("diffraction", sheet))
                break;
            ++m_stage;
            break;
        case 11:  // Next names the peaks left out, in a message the check answers with Yes
            if (!Taken("diffraction"))
                break;
            ClickButton(sheet, ID_WIZNEXT);
            std::printf("left %d %d\n", sheet.GetActiveIndex(), sheet.GetPageIndex(&sheet.m_diffractionPage));
            std::fflush(stdout);
            m_clock.KillTimer(kStepTimer);
            ClickButton(sheet, IDCANCEL);
            sheet.DestroyWindow();
            Tell("finished cancelled");
            PostQuitMessage(0);
            return;
        }
        if (m_stage != 2 && m_stage != 4 && m_stage != 7 && m_stage != 9 && m_stage != 11 &&
            GetTickCount() - m_started > kShowLimit) {
            std::printf("stuck %d\n", m_stage);
            std::fflush(stdout);
            PostQuitMessage(1);
        }
    }

    CWnd m_clock;
    CStructure m_structure;
    std::unique_ptr<CDiff42WizSheet> m_sheet;
    int m_stage = 0;
    bool m_stepping = false;
    DWORD m_started = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    CRefusalApp app;
    return RunOnScreen(argc, argv);
}
