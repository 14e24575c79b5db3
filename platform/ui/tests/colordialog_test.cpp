/*
 * Drives a modal colour dialog by script: a test queues a function with HeadlessDialogs().Add, and
 * DoModal runs it on the open dialog, where it types into fields and clicks buttons. The script
 * must be queued before DoModal and must end the dialog itself. Results are read afterwards from
 * the dialog object and from the array of custom colours.
 */
#include "platform/ui/colordialog.h"
#include "headlessdialogs.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ColorDialogTest : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        // White everywhere makes each box the dialog fills stand out.
        std::fill_n(m_custom, CUSTOM_COLOR_COUNT, RGB(255, 255, 255));
    }

    COLORREF m_custom[CUSTOM_COLOR_COUNT];
};

TEST_F(ColorDialogTest, StartsFromTheInitialColourAndReturnsTheTypedOne)
{
    CColorDialog dialog(RGB(0x12, 0x34, 0x56));
    EXPECT_TRUE(dialog.m_cc.Flags & CC_RGBINIT);
    dialog.m_cc.lpCustColors = m_custom;
    HeadlessDialogs().Add([](CDialog& d) {
        // The fields show decimal numbers: 0x12 is 18.
        EXPECT_STREQ("18", TextOf(d, COLOR_RED));
        EXPECT_EQ(0x56u, d.GetDlgItemInt(COLOR_BLUE, nullptr, FALSE));
        TypeText(d, COLOR_RED, "300");  // more than 255 counts as 255
        TypeText(d, COLOR_GREEN, "");
        TypeText(d, COLOR_BLUE, "7");
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(RGB(255, 0, 7), dialog.GetColor());
}

TEST_F(ColorDialogTest, CustomColoursAreAddedInTurnAndKeptOnlyOnOk)
{
    m_custom[3] = RGB(1, 2, 3);
    // Cancel comes first and must leave the array untouched, so the OK pass starts from the same
    // colours.
    for (const int ending : {IDCANCEL, IDOK}) {
        CColorDialog dialog;
        EXPECT_FALSE(dialog.m_cc.Flags & CC_RGBINIT);
        dialog.m_cc.lpCustColors = m_custom;
        HeadlessDialogs().Add([ending](CDialog& d) {
            EXPECT_EQ(0u, d.GetDlgItemInt(COLOR_RED, nullptr, FALSE));
            TypeText(d, COLOR_GREEN, "200");
            ClickButton(d, COLOR_ADD);
            TypeText(d, COLOR_BLUE, "100");
            ClickButton(d, COLOR_ADD);
            // A custom colour becomes the current one, and its box the next to fill.
            ClickButton(d, COLOR_CUSTOM1 + 3);
            EXPECT_EQ(1u, d.GetDlgItemInt(COLOR_RED, nullptr, FALSE));
            // Only red is retyped, so (1, 2, 3) becomes (9, 2, 3) and goes into box 3.
            TypeText(d, COLOR_RED, "9");
            ClickButton(d, COLOR_ADD);
            ClickButton(d, ending);
        });
        EXPECT_EQ(ending, dialog.DoModal());
        if (ending == IDCANCEL) {
            EXPECT_EQ(RGB(255, 255, 255), m_custom[0]);
            EXPECT_EQ(RGB(1, 2, 3), m_custom[3]);
            EXPECT_EQ(0u, dialog.GetColor());
            continue;
        }
        EXPECT_EQ(RGB(0, 200, 0), m_custom[0]);
        // Blue was added to the green typed before, and the second click filled the next box.
        EXPECT_EQ(RGB(0, 200, 100), m_custom[1]);
        EXPECT_EQ(RGB(255, 255, 255), m_custom[2]);
        EXPECT_EQ(RGB(9, 2, 3), m_custom[3]);
        EXPECT_EQ(RGB(9, 2, 3), dialog.GetColor());
    }
    // By default the dialog works on the process's saved colours.
    CColorDialog dialog;
    EXPECT_EQ(CColorDialog::GetSavedCustomColors(), dialog.m_cc.lpCustColors);
}

}  // namespace
