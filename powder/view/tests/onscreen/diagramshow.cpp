// The program of the diagram's on-screen check: the bundled example's observed peaks against the
// pattern calculated from its structure with one chlorine moved, in the diagram's window of its
// own ("Diffraction Diagram"), as sticks or as profiles.
//   diagramshow sticks|profile
#include "powder/view/diffview.h"
#include "powder/view/tests/saltpattern.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "resources/programresources.h"

#include "platform/ui/app.h"
#include "platform/ui/frame.h"
#include "platform/wx/onscreen.h"

#include <cstdio>
#include <cstring>

namespace {

class CDiagramShowApp : public CWinApp {
public:
    CDiagramShowApp() : CWinApp("Pelorin") {}

    bool profile = false;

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
        CFrameWnd* frame = OpenDiagramWindow(doc, CRect(40, 30, 1040, 650));
        if (!frame)
            return FALSE;
        m_pMainWnd = frame;
        return TRUE;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "sticks") != 0 && std::strcmp(argv[1], "profile") != 0)) {
        std::fprintf(stderr, "usage: diagramshow sticks|profile\n");
        return 2;
    }
    CDiagramShowApp app;
    app.profile = std::strcmp(argv[1], "profile") == 0;
    return RunOnScreen(argc, argv);
}
