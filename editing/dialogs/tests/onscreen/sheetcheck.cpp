// The program of the parameter sheet's on-screen check: shows the atomic parameter sheet on rock
// salt, widened with its list and buttons, through the on-screen backend and tells where it stands
// once the toolkit has placed it (platform/wx/tests/onscreencheckapp.h).
#include "editing/dialogs/atomparmsheet.h"
#include "model/tests/rocksalt.h"
#include "platform/wx/tests/onscreencheckapp.h"
#include "resources/programresources.h"

namespace {

class CSheetApp : public COnScreenCheckApp {
public:
    CSheetApp() : COnScreenCheckApp("Pelorin sheet check") {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        m_sheet.LoadStructure(&m_structure, 1);
        return m_sheet.Create(nullptr);
    }
    CWnd& Checked() override { return m_sheet; }

private:
    CStructure m_structure;
    CAtomParmSheet m_sheet;
};

}  // namespace

int main(int argc, char** argv)
{
    CSheetApp app;
    return RunOnScreen(argc, argv);
}
