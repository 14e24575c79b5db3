// Tools > Options on the main frame: the settings copied into the three pages and, after OK, back,
// with the actions a changed setting needs at once.
#include "mainframe.h"
#include "optionspages.h"
#include "pelorinapp.h"

#include "model/base/conf.h"
#include "platform/ui/app.h"
#include "platform/ui/propertysheet.h"
#include "resources/resourceids.h"

#include <algorithm>

namespace {

constexpr const char* WizardSection = "Structure Solution Wizard";

}  // namespace

// The pages are locals that live as long as the sheet. Their members are filled before DoModal and
// copied back only after OK, so Cancel leaves theConf as it was.
void CMainFrame::OnOptions()
{
    CPropertySheet sheet(IDS_OPTIONS, this);
    // Without an Apply button there is one moment of copying back, after the sheet has closed.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.m_psh.dwFlags &= ~PSH_HASHELP;
    CDesktopOptionsDlg desktop;
    CTrackingOptionsDialog tracking;
    CSteppingOptionsDialog stepping;
    sheet.AddPage(&desktop);
    sheet.AddPage(&tracking);
    sheet.AddPage(&stepping);

    CWinApp* app = AfxGetApp();
    const auto* pelorin = dynamic_cast<const CPelorinApp*>(app);
    // With another application class the cast gives null and the page keeps the update check
    // available.
    desktop.m_programFileWritable = pelorin ? pelorin->m_programFileWritable : 1;
    desktop.m_doubleBuffering = theConf.Display.DoubleBuffering;
    desktop.m_noScreenSave = theConf.Display.NoScreenSave;
    desktop.m_printBlackOnWhite = theConf.Display.PrinterBlackOnWhite;
    desktop.m_autoSave = theConf.AutoSave.AutoSave;
    desktop.m_autoSaveInterval = theConf.AutoSave.AutoSaveInterval;
    desktop.m_fileNew = theConf.Application.FileNew;
    // The page's field is unsigned, so a negative stored size is raised to 0 rather than turned
    // into a huge number.
    desktop.m_printBufferSize = UINT(std::max(theConf.Display.PrinterMaxDibSize, 0));
    desktop.m_checkForUpdates = theConf.Upwell.Automatic;
    desktop.m_launchWizard = theConf.Application.LaunchStructureSolutionWizard;
    // This switch is not part of theConf: it is read from the profile here, 1 when absent, and
    // written straight back after OK.
    desktop.m_showWelcomePage = app ? int(app->GetProfileInt(WizardSection, "ShowWelcomePage", 1)) : 1;
    // The length comes from the source. A page holds SpeedCount (7) values, so the settings'
    // arrays must have exactly 7 as well: more would overrun the page here, fewer would be overrun
    // on the way back.
    std::copy(std::begin(theConf.Tracking.Speeds), std::end(theConf.Tracking.Speeds), tracking.m_speeds);
    tracking.m_hideCursor = theConf.Tracking.HideCursor;
    std::copy(std::begin(theConf.Stepping.Speeds), std::end(theConf.Stepping.Speeds), stepping.m_speeds);
    // The old values are kept now because the copying after OK overwrites them before they are
    // compared.
    const int doubleBuffering = theConf.Display.DoubleBuffering;
    const int autoSave = theConf.AutoSave.AutoSave;
    const int interval = theConf.AutoSave.AutoSaveInterval;

    if (sheet.DoModal() != IDOK)
        return;
    // A page the user never opened still has the values it was given, so copying it back changes
    // nothing.
    theConf.Display.DoubleBuffering = desktop.m_doubleBuffering;
    theConf.Display.NoScreenSave = desktop.m_noScreenSave;
    theConf.Display.PrinterBlackOnWhite = desktop.m_printBlackOnWhite;
    theConf.AutoSave.AutoSave = desktop.m_autoSave;
    theConf.AutoSave.AutoSaveInterval = desktop.m_autoSaveInterval;
    theConf.Application.FileNew = desktop.m_fileNew;
    theConf.Display.PrinterMaxDibSize = int(desktop.m_printBufferSize);
    theConf.Upwell.Automatic = desktop.m_checkForUpdates;
    theConf.Application.LaunchStructureSolutionWizard = desktop.m_launchWizard;
    if (app)
        app->WriteProfileInt(WizardSection, "ShowWelcomePage", desktop.m_showWelcomePage);
    std::copy(std::begin(tracking.m_speeds), std::end(tracking.m_speeds), theConf.Tracking.Speeds);
    theConf.Tracking.HideCursor = tracking.m_hideCursor;
    std::copy(std::begin(stepping.m_speeds), std::end(stepping.m_speeds), theConf.Stepping.Speeds);

    if (theConf.Display.DoubleBuffering != doubleBuffering)
        SendMessage(WM_COMMAND, ID_REDRAW_PICTURE, 0);
    // The timer runs again from now with the new interval; an interval of 0 leaves it off.
    if (theConf.AutoSave.AutoSave != autoSave || (autoSave && theConf.AutoSave.AutoSaveInterval != interval)) {
        // The running timer goes first, so switching auto-save off stops it too. A new interval
        // counts only while auto-save was on: from 10 to 20 with the switch off before and after,
        // the timer is left alone.
        KillTimer(IDT_AUTOSAVE);
        StartAutoSaveTimer();
    }
}
