// The program of the connectivity dialog's on-screen check: shows the connectivity dialog on rock
// salt, with observed Na-Cl distances from a statistics file it writes into the working folder,
// through the on-screen backend and tells where it stands once the toolkit has placed it; it
// stays until the file "taken" appears in the working folder (platform/wx/tests/onscreencheckapp.h).
//   "shown <x> <y> <width> <height>"  the dialog's client area on the screen
//   "unshown"                         the toolkit did not show it in time
#include "editing/dialogs/conndlg.h"

#include "analysis/tests/diststatisticsfile.h"
#include "model/base/conf.h"
#include "model/tests/rocksalt.h"
#include "resources/programresources.h"

#include "platform/wx/tests/onscreencheckapp.h"

#include <utility>

namespace {

// Observed Na-Cl distances around 2.8 Å, as a statistics file would hold them.
bool WriteStatistics(const char* path)
{
    int na = DistanceStatisticsElement("Na"), cl = DistanceStatisticsElement("Cl");
    int classes[2] = {DistanceStatisticsChargeClass(na, 1.0f), DistanceStatisticsChargeClass(cl, -1.0f)};
    if (na > cl)
        std::swap(classes[0], classes[1]);
    DistanceStatisticsFile file;
    file.AddPair("Na", "Cl",
                 {{classes[0], classes[1], {{136, 2}, {138, 5}, {139, 9}, {140, 14}, {141, 11}, {142, 6}, {144, 3}}}});
    return DistanceStatisticsFile::Write(path, file.Bytes());
}

class CConnApp : public COnScreenCheckApp {
public:
    CConnApp() : COnScreenCheckApp("Pelorin connectivity check") {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        if (!WriteStatistics("statistics.dst"))
            return FALSE;
        theConf.DistanceStatistics.DistStatPath = "statistics.dst";
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
        m_dialog.m_structure = &m_structure;
        m_dialog.m_rules.Copy(m_structure.bondTypes.bondTypes);
        m_dialog.m_statistics = 1;
        if (!m_dialog.Create(IDD_CONNECTIVITY, nullptr))
            return FALSE;
        m_dialog.ShowWindow(SW_SHOW);
        return TRUE;
    }

    CWnd& Checked() override { return m_dialog; }

private:
    CStructure m_structure;
    CConnDlg m_dialog;
};

}  // namespace

int main(int argc, char** argv)
{
    CConnApp app;
    return RunOnScreen(argc, argv);
}
