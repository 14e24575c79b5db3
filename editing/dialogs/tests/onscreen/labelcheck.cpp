// The program of the label dialog's on-screen check: shows "Edit atom label(s)" for two labels of
// rock salt that differ in size and alignment, through the on-screen backend, and tells where it
// stands once the toolkit has placed it; it stays until the file "taken" appears in the working
// folder (platform/wx/tests/onscreencheckapp.h).
//   "shown <x> <y> <width> <height>"  the dialog's client area on the screen
//   "unshown"                         the toolkit did not show it in time
#include "editing/dialogs/labeldlg.h"
#include "model/labels.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "resources/programresources.h"

#include "platform/wx/tests/onscreencheckapp.h"

#include <cstring>

namespace {

class CLabelCheckApp : public COnScreenCheckApp {
public:
    CLabelCheckApp() : COnScreenCheckApp("Pelorin label check") {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        CLabel first;
        first.content = LabelSiteLabel;
        first.format = 1;
        first.size = 0.4f;
        std::strcpy(first.fontName, "Arial");
        CLabel second = first;
        second.size = 0.6f;
        second.alignment = LabelLeft;
        first.Intersect(second);
        RecentTexts().Add("Octahedral site");
        m_dialog.SetLabel(first);
        if (!m_dialog.Create(IDD_EDIT_LABEL, nullptr))
            return FALSE;
        m_dialog.ShowWindow(SW_SHOW);
        return TRUE;
    }

    CWnd& Checked() override { return m_dialog; }

private:
    CStructure m_structure;
    CLabelDlg m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    CLabelCheckApp app;
    return RunOnScreen(argc, argv);
}
