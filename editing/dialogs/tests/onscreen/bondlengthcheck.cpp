// The program of the bond-length dialog's on-screen check: shows "Change Bond Length" for rock
// salt's Na-Cl bond, with the distance histogram painted by itself from a statistics file of a few
// Na-Cl distances written into the working folder (platform/wx/tests/onscreencheckapp.h).
//   "histogram <x> <y> <width> <height>"  the histogram in the dialog's client area
#include "analysis/tests/diststatisticsfile.h"
#include "editing/dialogs/changebondlengthdlg.h"
#include "model/base/conf.h"
#include "platform/wx/tests/onscreencheckapp.h"
#include "resources/programresources.h"

#include <utility>

namespace {

class CBondLengthApp : public COnScreenCheckApp {
public:
    CBondLengthApp() : COnScreenCheckApp("Pelorin bond length check") {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        // Na+ and Cl- observed mostly near 2.8 Å (bins of 0.02 Å).
        DistanceStatisticsFile statistics;
        const int na = DistanceStatisticsElement("Na"), cl = DistanceStatisticsElement("Cl");
        int classes[2] = {DistanceStatisticsChargeClass(na, 1.0f), DistanceStatisticsChargeClass(cl, -1.0f)};
        // A record names its classes in the order of the file's element table.
        if (cl < na)
            std::swap(classes[0], classes[1]);
        statistics.AddPair("Na", "Cl", {{classes[0], classes[1], {{136, 2}, {138, 5}, {140, 9}, {142, 4}, {150, 1}}}});
        if (!DistanceStatisticsFile::Write("stats.dst", statistics.Bytes()))
            return FALSE;
        theConf.DistanceStatistics.DistStatPath = "stats.dst";
        m_dialog.m_length = 2.82f;
        m_dialog.m_symbols[0] = "Na";
        m_dialog.m_symbols[1] = "Cl";
        m_dialog.m_charges[0] = 1.0f;
        m_dialog.m_charges[1] = -1.0f;
        if (!m_dialog.Create(IDD_CHANGE_BOND_LENGTH, nullptr))
            return FALSE;
        m_dialog.ShowWindow(SW_SHOW);
        return TRUE;
    }
    CWnd& Checked() override { return m_dialog; }
    void ReportPlaces() override { ReportPlaceOf("histogram", m_dialog.m_histogram); }

private:
    CChangeBondlengthDlg m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    CBondLengthApp app;
    return RunOnScreen(argc, argv);
}
