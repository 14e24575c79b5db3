// The program of the type sheets' on-screen check: shows the atom-type sheet on rock salt, widened
// with its list of types and the preview, on its Design page (with "bond": the bond-type sheet on
// its Definition page), through the on-screen backend, and tells where it stands once the toolkit
// has placed it (platform/wx/tests/onscreencheckapp.h).
//   picturedialogs_typesheetcheck [bond]
//   "preview <x> <y>"                 the preview's top left corner in the sheet's client area
#include "model/resources.h"
#include "model/tests/rocksalt.h"
#include "picture/dialogs/atomtypesheet.h"
#include "picture/dialogs/bondtypesheet.h"
#include "platform/wx/tests/onscreencheckapp.h"
#include "resources/programresources.h"

#include <cstring>

namespace {

constexpr int DesignPage = 1;
constexpr int DefinitionPage = 0;
constexpr COLORREF Background = RGB(0, 0, 60);

class CTypeSheetApp : public COnScreenCheckApp {
public:
    explicit CTypeSheetApp(bool bondTypes) : COnScreenCheckApp("Pelorin type sheet check"), m_bondTypes(bondTypes) {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        // Sodium and chlorine get the program's own designs.
        theResources.InitDefaultAtomTypes();
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        m_atomSheet.LoadStructure(m_structure);
        m_atomSheet.m_updateAtoms = TRUE;
        m_atomSheet.m_rendered = TRUE;
        m_atomSheet.m_preview.m_background = Background;
        m_bondSheet.LoadStructure(m_structure);
        m_bondSheet.m_current = 1;
        m_bondSheet.m_updateBonds = TRUE;
        m_bondSheet.m_rendered = TRUE;
        m_bondSheet.m_preview.m_background = Background;
        if (m_bondTypes)
            return m_bondSheet.Create(nullptr) && m_bondSheet.SetActivePage(DefinitionPage);
        return m_atomSheet.Create(nullptr) && m_atomSheet.SetActivePage(DesignPage);
    }
    CWnd& Checked() override
    {
        if (m_bondTypes)
            return m_bondSheet;
        return m_atomSheet;
    }
    void ReportPlaces() override
    {
        const CPoint corner = CornerOf(m_bondTypes ? static_cast<CWnd&>(m_bondSheet.m_preview) : m_atomSheet.m_preview);
        std::printf("preview %d %d\n", int(corner.x), int(corner.y));
    }

private:
    bool m_bondTypes;
    CStructure m_structure;
    CAtomTypeSheet m_atomSheet;
    CBondTypeSheet m_bondSheet;
};

}  // namespace

int main(int argc, char** argv)
{
    CTypeSheetApp app(argc > 1 && std::strcmp(argv[1], "bond") == 0);
    return RunOnScreen(argc, argv);
}
