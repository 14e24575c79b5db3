// The windowed program with a solution started at once: the wizard of the document opened from the
// command line is finished through its own members (no automatic settings, seeds 1 to 2, or to the
// seed that PELORIN_SHOW_LAST_SEED names), so that the on-screen check sees the engine run in the
// progress pane without driving the wizard's pages.
#include "app/mainframe.h"
#include "app/pelorinapp.h"
#include "setup/diff42wizsheet.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/propertysheet.h"
#include "platform/wx/onscreen.h"

#include <algorithm>
#include <cstdlib>

namespace {

class WizardFinisher : public CDialogService {
public:
    void RunModal(CDialog& dialog) override
    {
        if (auto* sheet = dynamic_cast<CDiff42WizSheet*>(&dialog)) {
            sheet->m_automaticPage.m_automatic = 0;
            sheet->m_optimisationPage.m_seedFrom = 1;
            const char* last = std::getenv("PELORIN_SHOW_LAST_SEED");
            sheet->m_optimisationPage.m_seedTo = last ? std::max(1, std::atoi(last)) : 2;
            sheet->m_optimisationPage.m_method = 0;
            sheet->m_environmentPage.m_inputFilesOnly = 0;
            sheet->EndDialog(ID_WIZFINISH);
            return;
        }
        m_screen->RunModal(dialog);
    }
    CDialogService* m_screen = nullptr;
};

class SolvingShowApp : public CPelorinApp {
public:
    BOOL InitInstance() override
    {
        if (!CPelorinApp::InitInstance())
            return FALSE;
        m_finisher.m_screen = SetDialogService(&m_finisher);
        m_pMainWnd->PostMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
        return TRUE;
    }
    int ExitInstance() override
    {
        SetDialogService(m_finisher.m_screen);
        return CPelorinApp::ExitInstance();
    }

private:
    WizardFinisher m_finisher;
};

SolvingShowApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return RunOnScreen(argc, argv);
}
