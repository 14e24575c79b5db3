// Tools > Options: the three pages filled from the settings, the Desktop page's enabling rules
// and ranges, and what OK changes at once (the wizard's welcome page, the auto-save timer).
#include "appfixture.h"

#include "app/optionspages.h"
#include "platform/ui/button.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

using namespace apptest;

namespace {

// The ids come as UINT while the dialog calls take int, hence the cast. The text is read from the
// control itself, so it shows what the page displays and not what the settings hold.
CString TextOf(const CWnd& window, UINT id)
{
    CString text;
    window.GetDlgItemText(int(id), text);
    return text;
}

class OptionsTest : public AppTest {
protected:
    // The settings are stored before Start so that start-up runs with them, and the writable flag
    // is set after it, so its value no longer depends on what start-up found. The first test sets
    // it back to 0 to see the updates control disabled.
    void SetUp() override
    {
        AppTest::SetUp();
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start({"/nologo"}));
        m_app->m_programFileWritable = 1;
    }
    // Runs Tools > Options with the script on the sheet.
    void Options(const std::function<void(CDialog&)>& script)
    {
        // The script is queued before the command is sent because the sheet is modal: SendMessage
        // returns only after the script has closed it, so checks after Options see the final
        // settings.
        HeadlessDialogs().Add(script);
        Frame()->SendMessage(WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    }
    static bool Enabled(CDialog& sheet, UINT id)
    {
        // Looks on the page now showing, not on the sheet. The id must belong to that page, since
        // the control found is used without a test for null.
        return static_cast<CPropertySheet&>(sheet).GetActivePage()->GetDlgItem(int(id))->IsWindowEnabled() != FALSE;
    }
    // Gives the page active at the moment of the call, so it must be called again after
    // SetActivePage.
    static CWnd& Page(CDialog& sheet) { return *static_cast<CPropertySheet&>(sheet).GetActivePage(); }
};

TEST_F(OptionsTest, TheDesktopPageEnablesWhatItsSwitchesAllow)
{
    // Set before the sheet opens, since the pages are filled from these values.
    theConf.AutoSave.AutoSave = 0;
    theConf.Application.FileNew = 0;
    m_app->m_programFileWritable = 0;
    Options([](CDialog& sheet) {
        CString caption;
        sheet.GetWindowText(caption);
        EXPECT_STREQ("Options", caption);
        EXPECT_EQ(nullptr, sheet.GetDlgItem(ID_APPLY_NOW));
        EXPECT_FALSE(Enabled(sheet, IDC_OPTIONS_INTERVAL));
        EXPECT_FALSE(Enabled(sheet, IDC_OPTIONS_LAUNCH_WIZARD));
        EXPECT_FALSE(Enabled(sheet, IDC_OPTIONS_WELCOME));
        EXPECT_FALSE(Enabled(sheet, IDC_OPTIONS_UPDATES));
        ClickButton(Page(sheet), int(IDC_OPTIONS_AUTOSAVE));
        EXPECT_TRUE(Enabled(sheet, IDC_OPTIONS_INTERVAL));
        ClickButton(Page(sheet), int(IDC_OPTIONS_FILENEW));
        EXPECT_TRUE(Enabled(sheet, IDC_OPTIONS_LAUNCH_WIZARD));
        EXPECT_TRUE(Enabled(sheet, IDC_OPTIONS_WELCOME));
        // The launch switch starts on, so this click turns it off and the welcome switch, which
        // depends on it, is disabled again.
        ClickButton(Page(sheet), int(IDC_OPTIONS_LAUNCH_WIZARD));
        EXPECT_FALSE(Enabled(sheet, IDC_OPTIONS_WELCOME));
        ClickButton(sheet, IDCANCEL);
    });
    // Cancel changes nothing.
    EXPECT_EQ(0, theConf.AutoSave.AutoSave);
    EXPECT_EQ(0, theConf.Application.FileNew);
}

TEST_F(OptionsTest, OkStoresThePagesAndStartsAutoSaveAtOnce)
{
    theConf.AutoSave.AutoSave = 0;
    theConf.AutoSave.AutoSaveInterval = 10;
    theConf.Application.FileNew = 1;
    const float tracking[SpeedCount] = {10, 10, 10, 1, 1, 0.1f, 1};
    std::copy(std::begin(tracking), std::end(tracking), theConf.Tracking.Speeds);
    // KillTimer succeeds only if the timer exists. Removing a timer left from start-up makes the
    // later success proof that OK started one.
    Frame()->KillTimer(IDT_AUTOSAVE);
    Options([](CDialog& sheet) {
        CWnd& desktop = Page(sheet);
        EXPECT_STREQ("10", TextOf(desktop, IDC_OPTIONS_INTERVAL));
        ClickButton(desktop, int(IDC_OPTIONS_AUTOSAVE));
        // Out of range: the page stays with the range message.
        TypeText(desktop, int(IDC_OPTIONS_INTERVAL), "10000");
        ClickButton(sheet, IDOK);
        ASSERT_TRUE(sheet.IsRunningModal());
        // The prompt keeps its messages, so this count covers the first refusal only and is taken
        // before the second.
        EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
        TypeText(desktop, int(IDC_OPTIONS_INTERVAL), "5");
        // The interval is now valid at 5, so only the print buffer can keep the sheet open.
        TypeText(desktop, int(IDC_OPTIONS_PRINT_BUFFER), "1000001");
        ClickButton(sheet, IDOK);
        ASSERT_TRUE(sheet.IsRunningModal());
        TypeText(desktop, int(IDC_OPTIONS_PRINT_BUFFER), "4096");
        // The welcome switch is clicked before the launch switch, because turning launching off
        // disables it.
        ClickButton(desktop, int(IDC_OPTIONS_WELCOME));
        ClickButton(desktop, int(IDC_OPTIONS_LAUNCH_WIZARD));
        ASSERT_TRUE(static_cast<CPropertySheet&>(sheet).SetActivePage(1));
        // The edit ids follow the order of the speeds: first + 5 shows Speeds[5], which is 0.1f
        // and must appear as 0.1 without rounding digits.
        EXPECT_STREQ("0.1", TextOf(Page(sheet), IDC_OPTIONS_TRACKING_FIRST + 5));
        TypeText(Page(sheet), int(IDC_OPTIONS_TRACKING_FIRST), "12.5");
        ASSERT_TRUE(static_cast<CPropertySheet&>(sheet).SetActivePage(2));
        TypeText(Page(sheet), int(IDC_OPTIONS_STEPPING_FIRST + 6), "2");
        ClickButton(sheet, IDOK);
    });
    EXPECT_EQ(1, theConf.AutoSave.AutoSave);
    EXPECT_EQ(5, theConf.AutoSave.AutoSaveInterval);
    EXPECT_EQ(4096, theConf.Display.PrinterMaxDibSize);
    EXPECT_EQ(0, theConf.Application.LaunchStructureSolutionWizard);
    EXPECT_FLOAT_EQ(12.5f, theConf.Tracking.Speeds[0]);
    EXPECT_FLOAT_EQ(2.0f, theConf.Stepping.Speeds[6]);
    // Written to the wizard's section at once, not with the settings at exit.
    EXPECT_EQ(0u, m_app->GetProfileInt("Structure Solution Wizard", "ShowWelcomePage", 1));
    // This also removes the timer, so the last part of the test begins without one.
    EXPECT_TRUE(Frame()->KillTimer(IDT_AUTOSAVE));

    // A new interval while auto-save stays off starts no timer.
    theConf.AutoSave.AutoSave = 0;
    Options([](CDialog& sheet) {
        // Auto-save is switched on only to enable the interval field and off again before OK, so 7
        // is stored while the switch ends at 0.
        ClickButton(Page(sheet), int(IDC_OPTIONS_AUTOSAVE));
        TypeText(Page(sheet), int(IDC_OPTIONS_INTERVAL), "7");
        ClickButton(Page(sheet), int(IDC_OPTIONS_AUTOSAVE));
        ClickButton(sheet, IDOK);
    });
    EXPECT_EQ(7, theConf.AutoSave.AutoSaveInterval);
    EXPECT_FALSE(Frame()->KillTimer(IDT_AUTOSAVE));
}

}  // namespace
