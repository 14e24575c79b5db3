// The program of the assign-peaks dialog's on-screen check: shows "Assign Peaks" on the bundled
// example, its observed peaks against the pattern of its known structure with one chlorine moved,
// the range from 12 to 48 degrees (platform/wx/tests/onscreencheckapp.h).
//   "diagram <x> <y> <width> <height>"  the peak-assignment diagram in the dialog's client area
//   "plot <left> <top> <right> <bottom> <from> <to>"  its plot in the diagram's client area and the
//                                                   whole degrees of its 2Theta window
#include "powder/dialogs/assignpeaksdlg.h"
#include "powder/view/tests/saltpattern.h"

#include "model/base/conf.h"
#include "model/powderpattern.h"
#include "platform/wx/tests/onscreencheckapp.h"
#include "resources/programresources.h"

#include <cstdio>

namespace {

class CAssignPeaksShowApp : public COnScreenCheckApp {
public:
    CAssignPeaksShowApp() : COnScreenCheckApp("Pelorin assign peaks check") {}

protected:
    BOOL ShowChecked() override
    {
        theConf.SetDefaults();
        resources::InstallProgramResources();
        diagramtest::BuildSalt(m_structure, 0.03f);
        if (RecalculatePowderPattern(m_structure) <= 0)
            return FALSE;
        m_dialog.TakePowder(m_structure.powder);
        m_dialog.rangeMin = 12;
        m_dialog.rangeMax = 48;
        m_dialog.limitMin = 5;
        m_dialog.limitMax = 65;
        if (!m_dialog.Create(IDD_ASSIGN_PEAKS, nullptr))
            return FALSE;
        m_dialog.ShowWindow(SW_SHOW);
        return TRUE;
    }
    CWnd& Checked() override { return m_dialog; }
    void ReportPlaces() override
    {
        ReportPlaceOf("diagram", m_dialog.m_pattern);
        const CRect& plot = m_dialog.m_pattern.plotRect;
        const CAssignPeaksWnd& w = m_dialog.m_pattern;
        std::printf("plot %d %d %d %d %d %d\n", int(plot.left), int(plot.top), int(plot.right), int(plot.bottom),
                    int(w.viewMin), int(w.viewMax));
    }

private:
    CStructure m_structure;
    CAssignPeaksDlg m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    CAssignPeaksShowApp app;
    return RunOnScreen(argc, argv);
}
