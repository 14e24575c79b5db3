// The program of the diagram's on-screen checks: the bundled example's observed peaks against the
// pattern calculated from its structure with one chlorine moved, in the diagram's window of its
// own ("Diffraction Diagram"), as sticks or as profiles; or the example's structure alone, into
// which the import wizard then takes a diffraction-data file, as Diffraction > Insert does after
// its chooser. After the import it writes on standard output
//   "imported <peaks> <lowest 2Theta> <highest 2Theta>"  (or "not imported")
//   diagramshow sticks|profile
//   diagramshow import <file>
#include "powder/view/diffview.h"
#include "powder/view/tests/saltpattern.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "resources/programresources.h"

#include "platform/ui/app.h"
#include "platform/ui/frame.h"
#include "platform/wx/onscreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

class CDiagramShowApp : public CWinApp {
public:
    CDiagramShowApp() : CWinApp("Pelorin") {}

    bool profile = false;
    const char* importFile = nullptr;

    BOOL InitInstance() override
    {
        theConf.SetDefaults();
        resources::InstallProgramResources();
        SetRegistryKey("Ostrand");
        auto* doc = new CPelorinDoc;
        CStructure& s = doc->m_structure;
        diagramtest::BuildSalt(s, 0.03f);
        if (profile) {
            s.powder.profileType = 1;
            s.powder.twoThetaStep = 0.02f;
            s.powder.fwhm = 0.15f;
        }
        if (importFile) {
            s.powder.observedPeaks.RemoveAll();
            s.powder.assignedPeaks.RemoveAll();
        }
        CFrameWnd* frame = OpenDiagramWindow(doc, CRect(40, 30, 1040, 650));
        if (!frame)
            return FALSE;
        m_pMainWnd = frame;
        m_doc = doc;
        // The import starts from the message loop, as the menu's command does.
        if (importFile)
            frame->SetTimer(ImportTimer, 100);
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == ImportTimer && importFile) {
            m_pMainWnd->KillTimer(ImportTimer);
            Import();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    static constexpr UINT_PTR ImportTimer = 1;
    CPelorinDoc* m_doc = nullptr;

    void Import()
    {
        const char* file = importFile;
        importFile = nullptr;
        if (!m_doc->ImportDiffractionData(file, -1)) {
            std::printf("not imported\n");
        } else {
            const CPowder& p = m_doc->m_structure.powder;
            float low = 999, high = -999;
            for (INT_PTR i = 0; i < p.observedPeaks.GetSize(); ++i) {
                low = std::min(low, p.observedPeaks[i].twoTheta);
                high = std::max(high, p.observedPeaks[i].twoTheta);
            }
            std::printf("imported %d %g %g\n", int(p.observedPeaks.GetSize()), double(low), double(high));
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const bool import = argc == 3 && std::strcmp(argv[1], "import") == 0;
    if (!import && (argc != 2 || (std::strcmp(argv[1], "sticks") != 0 && std::strcmp(argv[1], "profile") != 0))) {
        std::fprintf(stderr, "usage: diagramshow sticks|profile|import <file>\n");
        return 2;
    }
    CDiagramShowApp app;
    app.profile = std::strcmp(argv[1], "profile") == 0;
    app.importFile = import ? argv[2] : nullptr;
    return RunOnScreen(argc, argv);
}
