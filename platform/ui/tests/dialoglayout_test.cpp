// Dialog layout from dialog units: the base units from a font's measured letters, the rectangles
// of the controls (a drop-down combo box closed to one line) and a measure installed in place of
// the headless one, as the on-screen backend installs the toolkit's.
#include "platform/gdi/cairodc.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "headlessdialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDD_LAYOUT = 310;
constexpr UINT IDC_LAYOUT_FIELD = 1201;
constexpr UINT IDC_LAYOUT_LIST = 1202;
constexpr UINT IDC_LAYOUT_TYPED = 1203;
constexpr UINT IDC_LAYOUT_SIMPLE = 1204;

// Builds the dialog that the fixture test creates twice. Position and sizes are in dialog units,
// so the pixels follow from the base units measured for 9-point Arial. The heights of the two
// drop-down combo boxes, 80 and 50, cover the dropped-down list and not the closed box.
DialogTemplate LayoutTemplate()
{
    return {IDD_LAYOUT,
            "Layout",
            WS_POPUP | WS_CAPTION | DS_SETFONT,
            10,
            20,
            160,
            100,
            9,
            "Arial",
            {
                {"EDIT", IDC_LAYOUT_FIELD, "", WS_VISIBLE | WS_TABSTOP, 7, 7, 60, 14},
                {"COMBOBOX", IDC_LAYOUT_LIST, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 7, 25, 60, 80},
                {"ComboBox", IDC_LAYOUT_TYPED, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 70, 25, 60, 50},
                {"COMBOBOX", IDC_LAYOUT_SIMPLE, "", WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE, 7, 45, 60, 40},
            }};
}

// Gives a control's rectangle relative to the dialog's client area, where template coordinates
// start. GetWindowRect answers in screen coordinates, so the screen position of the client corner
// is taken off. The id must belong to a control of the dialog.
CRect PlaceIn(const CWnd& dialog, int id)
{
    CPoint origin(0, 0);
    dialog.ClientToScreen(&origin);
    CRect rect;
    dialog.GetDlgItem(id)->GetWindowRect(&rect);
    rect.OffsetRect(-origin.x, -origin.y);
    return rect;
}

}  // namespace

// 337 and 338 sit on either side of the rounding step: 337 / 26 / 2 is 6.48 and gives 6, while 338
// / 26 / 2 is exactly 6.5 and gives 7. The height passes through unchanged.
TEST(DialogLayout, BaseUnitsRoundTheAverageLetterWidthAsTheSystemDoes)
{
    struct Case {
        int lettersWidth, height;
        CSize units;
    };
    // Half the width of 26 letters, rounded half up: 5.9 becomes 6, 6.4 stays 6, 6.5 becomes 7.
    const Case cases[] = {
        {312, 13, CSize(6, 13)}, {306, 13, CSize(6, 13)}, {337, 14, CSize(6, 14)},
        {338, 14, CSize(7, 14)}, {358, 14, CSize(7, 14)}, {415, 17, CSize(8, 17)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.units, DialogBaseUnitsOf(c.lettersWidth, c.height)) << c.lettersWidth << " wide";
}

// Horizontal units scale by 7 / 4 and vertical ones by 14 / 8, rounded to whole pixels. For the
// EDIT, 7 becomes 12.25 and so 12, and the width of 60 becomes 105, which puts the right edge at
// 117. The combo box of 8 units would be 14 pixels high but gets the line's 22. The LISTBOX
// carries the same style bits and keeps its 70 pixels, so the class decides, in whatever letter
// case it is written.
TEST(DialogLayout, ItemsMapTheirDialogUnitsAndDropDownCombosCloseToOneLine)
{
    const DialogFontMetrics metrics{CSize(7, 14), 22};
    struct Case {
        DialogItem item;
        CRect rect;
    };
    const Case cases[] = {
        {{"EDIT", 1, "", 0, 7, 7, 60, 14}, CRect(12, 12, 117, 37)},
        {{"STATIC", 2, "", 0, 0, 0, 4, 8}, CRect(0, 0, 7, 14)},
        // The template's height is the dropped-down list's: the closed box is one line high.
        {{"COMBOBOX", 3, "", CBS_DROPDOWNLIST, 80, 32, 80, 80}, CRect(140, 56, 280, 78)},
        {{"combobox", 4, "", CBS_DROPDOWN, 80, 50, 80, 60}, CRect(140, 88, 280, 110)},
        {{"COMBOBOX", 5, "", CBS_DROPDOWNLIST, 0, 0, 40, 8}, CRect(0, 0, 70, 22)},
        // A simple combo box shows its list all the time.
        {{"COMBOBOX", 6, "", CBS_SIMPLE, 0, 0, 40, 40}, CRect(0, 0, 70, 70)},
        {{"LISTBOX", 7, "", CBS_DROPDOWNLIST, 0, 0, 40, 40}, CRect(0, 0, 70, 70)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rect, DialogItemRect(c.item, metrics)) << c.item.id;
}

TEST(DialogLayout, TheHeadlessMeasureClosesCombosToTheFontHeightAndEightPixels)
{
    DialogTemplate layout = LayoutTemplate();
    const LOGFONTA font = DialogFont(layout);
    const DialogFontMetrics metrics = MeasureDialogFont(font);
    EXPECT_EQ(CairoTextMetrics(font).tmHeight, metrics.baseUnits.cy);
    EXPECT_EQ(metrics.baseUnits.cy + 8, metrics.comboHeight);
    layout.pointSize = 14;
    const DialogFontMetrics bigger = MeasureDialogFont(DialogFont(layout));
    EXPECT_GT(bigger.baseUnits.cx, metrics.baseUnits.cx);
    EXPECT_GT(bigger.comboHeight, metrics.comboHeight);
}

class DialogLayoutTest : public HeadlessDialogTest {};

TEST_F(DialogLayoutTest, AnInstalledMeasureLaysTheDialogOutForItsFont)
{
    std::vector<std::string> measured;
    // The call returns the measure in use before, which goes back at the end. The lambda holds
    // measured by reference, so it must be replaced before this test returns.
    const DialogFontMeasure headless = SetDialogFontMeasure([&](const LOGFONTA& font) {
        measured.push_back(std::string(font.lfFaceName) + " " + std::to_string(font.lfHeight));
        return DialogFontMetrics{CSize(8, 16), 25};
    });
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(LayoutTemplate(), nullptr));
    // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels; the minus sign marks a character
    // height. One entry means that the creation measured the font once.
    EXPECT_EQ(std::vector<std::string>{"Arial -12"}, measured);
    EXPECT_EQ(CSize(8, 16), dialog.GetBaseUnits());
    CRect window;
    dialog.GetWindowRect(&window);
    // With base units of 8 by 16 a dialog unit is 2 pixels both ways: 10, 20 becomes 20, 40, and
    // 160 by 100 becomes 320 by 200.
    EXPECT_EQ(CRect(20, 40, 340, 240), window);
    CRect mapped(7, 7, 67, 21);
    dialog.MapDialogRect(&mapped);
    EXPECT_EQ(CRect(14, 14, 134, 42), mapped);
    EXPECT_EQ(mapped, PlaceIn(dialog, IDC_LAYOUT_FIELD));
    // The closed box takes the measure's 25 pixels and ends at 50 + 25 = 75; its 80 units would
    // have reached down to 210.
    EXPECT_EQ(CRect(14, 50, 134, 75), PlaceIn(dialog, IDC_LAYOUT_LIST));
    EXPECT_EQ(CRect(140, 50, 260, 75), PlaceIn(dialog, IDC_LAYOUT_TYPED));
    EXPECT_EQ(CRect(14, 90, 134, 170), PlaceIn(dialog, IDC_LAYOUT_SIMPLE));
    dialog.DestroyWindow();

    // An empty measure puts the headless one back.
    SetDialogFontMeasure({});
    ASSERT_TRUE(dialog.CreateIndirect(LayoutTemplate(), nullptr));
    // Still one entry: the second creation did not call the lambda.
    EXPECT_EQ(1u, measured.size());
    EXPECT_EQ(MeasureDialogFont(DialogFont(LayoutTemplate())).baseUnits, dialog.GetBaseUnits());
    SetDialogFontMeasure(headless);
}
