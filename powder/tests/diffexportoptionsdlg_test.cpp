/*
 * Plays the user of the export options dialog without a screen and compares the outcome with the
 * option rules and with fixed expectations. Each test queues a callback with HeadlessDialogs
 * before it calls DoModal; the callback inspects or clicks the buttons and ends the dialog. The
 * choice is then read back through TakeChoice and GetOrigin. The queue and the templates outlive a
 * test, so the fixture sets them up and empties them around each one.
 */
#include "powder/diffexportoptionsdlg.h"

#include "platform/core/exceptions.h"
#include "platform/ui/button.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/userinput.h"
#include "resources/resourceareas.h"

#include <gtest/gtest.h>

namespace {

constexpr int Buttons[] = {1608, 1611, 1609, 1612, 1610, 1613};

class DiffExportOptionsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources::InstallPowderTables();
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        InstallDialogTemplates({});
    }
};

TEST_F(DiffExportOptionsDlgTest, TheButtonsShowWhatTheMaskAllows)
{
    // Origin -1 is left for the user to choose, 0 and 1 are fixed. With the 16 masks of four bits
    // this makes 48 dialogs.
    for (const int origin : {-1, 0, 1}) {
        for (int mask = 0; mask < 16; ++mask) {
            DiffExportOptions expected(origin, -1, -1, mask);
            expected.Initialise();
            CDiffExportOptionsDlg dialog(origin, -1, -1, mask);
            HeadlessDialogs().Add(IDD_DIFF_EXPORT_OPTIONS, [&](CDialog& d) {
                for (const int id : Buttons) {
                    const RadioButtonState* state = expected.Button(id);
                    EXPECT_EQ(state->checked, d.IsDlgButtonChecked(id) == BST_CHECKED) << origin << mask << id;
                    EXPECT_EQ(state->enabled, d.GetDlgItem(id)->IsWindowEnabled() != FALSE) << origin << mask << id;
                }
                ClickButton(d, IDOK);
            });
            ASSERT_EQ(IDOK, dialog.DoModal());
            int calculated = -1, relative = -1;
            dialog.TakeChoice(calculated, relative);
            // Calculated wins over experimental whenever its bit is set, and relative likewise
            // over absolute: mask 0xF gives 1 and 1, mask 0 gives 0 and 0.
            EXPECT_EQ((mask & ExportHasCalculated) ? 1 : 0, calculated) << origin << mask;
            EXPECT_EQ((mask & ExportHasRelative) ? 1 : 0, relative) << origin << mask;
        }
    }
}

TEST_F(DiffExportOptionsDlgTest, TheUserChoosesInTheEnabledGroups)
{
    // Both kinds of data and intensities: calculated and relative are proposed; the user takes
    // the experimental data.
    CDiffExportOptionsDlg both(0, -1, -1, 0xF);
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_EQ(IDC_EXPORT_DATA_CALCULATED,
                  d.GetCheckedRadioButton(IDC_EXPORT_DATA_EXPERIMENTAL, IDC_EXPORT_DATA_CALCULATED));
        ClickButton(d, IDC_EXPORT_DATA_EXPERIMENTAL);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, both.DoModal());
    int calculated = -1, relative = -1;
    both.TakeChoice(calculated, relative);
    EXPECT_EQ(0, calculated);
    EXPECT_EQ(1, relative);
    EXPECT_EQ(0, both.GetOrigin());

    // An open origin: the user picks the peak list; the fixed groups cannot be changed.
    CDiffExportOptionsDlg open(-1, -1, -1, ExportHasCalculated | ExportHasAbsolute);
    HeadlessDialogs().Add([](CDialog& d) {
        // The mask offers calculated data alone, so the scripted click on the disabled button
        // throws. EXPECT_THROW catches it and the script goes on.
        EXPECT_THROW(ClickButton(d, IDC_EXPORT_DATA_EXPERIMENTAL), CInvalidArgException);
        ClickButton(d, IDC_EXPORT_ORIGIN_PEAKS);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, open.DoModal());
    // Both variables still hold 0 and 1 from the first dialog, so the expected 1 and 0 show that
    // TakeChoice writes them anew.
    open.TakeChoice(calculated, relative);
    EXPECT_EQ(1, open.GetOrigin());
    EXPECT_EQ(1, calculated);
    EXPECT_EQ(0, relative);

    // Cancel abandons the export.
    CDiffExportOptionsDlg cancelled(0, -1, -1, 0xF);
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
}

}  // namespace
