// The document's commands on its powder pattern: the settings of the calculated pattern, and the
// diagram's settings when no diagram pane takes the command first.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "model/base/conf.h"
#include "powder/dialogs/diagramsettingssheet.h"
#include "powder/dialogs/powdersettingsdlg.h"

#include <cmath>

namespace {

constexpr int UndoPowderSettings = 129;

// A change of the window or the wavelength beyond this makes the observed peak list invalid.
constexpr float SettingChange = 1e-4f;

}  // namespace

int CPelorinDoc::EditPowderSettings()
{
    CPowder& p = m_structure.powder;
    CPowderSettingsDlg dialog;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_POWDER_SETTINGS;
    command.dialog = [&] {
        LoadPowderSettings(dialog, p);
        return dialog.DoModal() == IDOK;
    };
    command.undoCode = UndoPowderSettings;
    command.store = [&] {
        const float before[3] = {p.twoThetaMin, p.twoThetaMax, p.lambda1};
        StorePowderSettings(dialog, p);
        auto& conf = theConf.PowderPattern;
        conf.RadiationType = p.radiationCode;
        conf.RadiationElement = p.radiationElement;
        conf.Lambda[0] = p.lambda1;
        conf.TwoThetaRange[0] = p.twoThetaMin;
        conf.TwoThetaRange[1] = p.twoThetaMax;
        conf.Imax1000 = p.imax1000;
        conf.CurrentProfile = p.profileType;
        conf.PVWeight = p.pvWeight;
        conf.TwoThetaStep = p.twoThetaStep;
        conf.HWB = p.fwhm;
        conf.BaseWidth = p.baseWidth;
        m_structure.diff42.radiationCode = p.radiationCode;
        m_structure.powderRecalculation = 1;
        p.rFactor = -999.0f;
        const float after[3] = {p.twoThetaMin, p.twoThetaMax, p.lambda1};
        for (int i = 0; i < 3; ++i)
            if (std::fabs(after[i] - before[i]) > SettingChange) {
                p.peakList.RemoveAll();
                break;
            }
    };
    return RunCommand(command);
}

void CPelorinDoc::OnPowderSettings()
{
    EditPowderSettings();
}

void CPelorinDoc::OnDiagramSettings()
{
    CDiagramSettingsSheet sheet(&m_structure);
    DocumentCommand command;
    command.dialog = [&] {
        sheet.LoadFromStructure();
        return sheet.DoModal() == IDOK;
    };
    command.store = [&] { sheet.StoreToStructure(); };
    RunCommand(command);
}
