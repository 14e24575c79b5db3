// The refinement dialog: the cost balance between its slider and its text, the place of the
// input files shown only while no run is wanted, and the range checks of Start.
#include "setup/refinedlg.h"

#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/ui/slider.h"
#include "platform/ui/tests/headlessdialogs.h"
#include "platform/ui/userinput.h"
#include "resources/programresources.h"

namespace {

using RefineDlgTest = HeadlessDialogTest;

// The handler given to HeadlessDialogs() plays the user while DoModal runs: it reads and changes
// the controls, then presses Start. What it saw is kept in locals captured by reference and is
// checked after DoModal has returned.
TEST_F(RefineDlgTest, TheBalanceFollowsTheSliderAndStartTakesTheFields)
{
    resources::InstallProgramResources();
    CDiff42RefineDlg dialog;
    dialog.m_costBalanceText = "0.35";
    dialog.m_writeStep = 500;
    dialog.m_convergenceSteps = 20;
    dialog.m_convergenceLimit = 0.5f;
    int position = -1;
    CString shown;
    HeadlessDialogs().Add(IDD_REFINE, [&](CDialog& d) {
        auto* slider = dynamic_cast<CSliderCtrl*>(d.GetDlgItem(IDC_REFINE_BALANCE));
        // A failed assertion here leaves only the lambda, so position would keep its -1 and the
        // check after the dialog would fail too.
        ASSERT_NE(slider, nullptr);
        position = slider->GetPos();
        FocusControl(d, IDC_REFINE_BALANCE);
        // End takes the slider from 35, the hundredfold of the text "0.35", to its upper end,
        // where the text reads "1.00". The text is read before Start, so it shows that the slider
        // alone updates it.
        PressKey(*slider, VK_END);
        shown = TextOf(d, IDC_REFINE_BALANCE_TEXT);
        // Zero is an accepted write step and must replace the 500 set above.
        TypeText(d, IDC_REFINE_WRITE_STEP, "0");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(position, 35);
    EXPECT_STREQ(shown, "1.00");
    EXPECT_STREQ(dialog.m_costBalanceText, "1.00");
    EXPECT_EQ(dialog.m_writeStep, 0);
}

TEST_F(RefineDlgTest, TheScriptPlaceShowsOnlyForInputFilesAndRangesAreChecked)
{
    resources::InstallProgramResources();
    struct Case {
        const char* name;
        int inputFilesOnly;
        const char* writeStep;
        bool accepted;
    };
    // The last two write steps that matter stand on either side of the upper limit: 100000 is
    // taken, 100001 is refused.
    const Case cases[] = {
        {"run", 0, "100000", true},
        {"input files only", 1, "100", true},
        {"refresh rate too large", 0, "100001", false},
    };
    for (const Case& c : cases) {
        CDiff42RefineDlg dialog;
        dialog.m_costBalanceText = "0.50";
        dialog.m_inputFilesOnly = c.inputFilesOnly;
        dialog.m_scriptPath = "/home/user/jobs/plr0000/salt.inp";
        bool visible = false, enabled = false, visibleAfter = false;
        INT_PTR result = 0;
        HeadlessDialogs().Add(IDD_REFINE, [&](CDialog& d) {
            visible = d.GetDlgItem(IDC_REFINE_SCRIPT_PATH)->IsWindowVisible();
            enabled = d.GetDlgItem(IDC_REFINE_LOCATION)->IsWindowEnabled();
            // The click reverses the choice the case began with, so the path's visibility must
            // flip, and an accepted Start stores 0 for a case that began with 1.
            ClickButton(d, IDC_REFINE_INPUT_ONLY);
            visibleAfter = d.GetDlgItem(IDC_REFINE_SCRIPT_PATH)->IsWindowVisible();
            TypeText(d, IDC_REFINE_WRITE_STEP, c.writeStep);
            ClickButton(d, IDOK);
            if (!c.accepted) {
                // The range message was answered; the dialog stays open.
                EXPECT_TRUE(d.IsWindowVisible()) << c.name;
                // Start was refused, so Cancel ends the dialog and DoModal returns IDCANCEL.
                ClickButton(d, IDCANCEL);
            }
        });
        result = dialog.DoModal();
        EXPECT_EQ(visible, c.inputFilesOnly != 0) << c.name;
        EXPECT_EQ(enabled, c.inputFilesOnly != 0) << c.name;
        EXPECT_EQ(visibleAfter, c.inputFilesOnly == 0) << c.name;
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.name;
        if (c.accepted)
            EXPECT_EQ(dialog.m_inputFilesOnly, c.inputFilesOnly ? 0 : 1) << c.name;
    }
}

// The settings the dialog starts from are the structure's, chosen for it by its solution run: they
// become the defaults of later structures only when the user chooses them.
TEST_F(RefineDlgTest, TheStructuresBuildSettingsBecomeDefaultsOnlyByTheUsersChoice)
{
    for (const bool chosen : {false, true}) {
        // Each pass starts from the defaults, so that the values expected below, -0.01 and 1, are
        // known when nothing was chosen.
        theConf.SetDefaults();
        CStructure s;
        CDiff42RefineDlg dialog;
        dialog.m_autoBuild = 1;
        dialog.m_autoBuildSettings.fill = 1;
        std::fill_n(dialog.m_autoBuildSettings.cellRange, 3, -1.01f);
        std::fill_n(dialog.m_autoBuildSettings.cellRange + 3, 3, 1.01f);
        dialog.m_autoBuildChosen = chosen;
        dialog.ApplyAutoBuild(s);
        // The structure takes the settings in both passes; only the program's defaults depend on
        // chosen.
        EXPECT_FLOAT_EQ(s.autoBuild.cellRange[0], -1.01f);
        EXPECT_EQ(s.autoBuild.leading, 1);
        EXPECT_FLOAT_EQ(theConf.AutoBuild.CellRange[0], chosen ? -1.01f : -0.01f) << chosen;
        EXPECT_EQ(theConf.AutoBuild.Connect, chosen ? 0 : 1) << chosen;
    }
    // theConf outlives the test, and the last pass has changed it to -1.01; resetting it keeps
    // that from later tests.
    theConf.SetDefaults();
}

}  // namespace
