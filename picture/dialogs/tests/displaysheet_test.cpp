// The representation sheet, its colour-list dialogs and the auto-format dialog.
#include "picture/dialogs/colordiffdialogs.h"
#include "picture/dialogs/displaystructuresheet.h"
#include "picturedialogfixture.h"

#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "picture/displaydata.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/slider.h"
#include "platform/ui/userinput.h"

#include <algorithm>

namespace {

// Common ground for the sheet and dialog tests below. A test adds a handler to HeadlessDialogs()
// before DoModal, and the handler plays the user while the modal dialog runs; values are checked
// inside the handler or after DoModal has returned.
class DisplaySheetTest : public picturedialogtest::DesignSheetDialogTest {
protected:
    // Counts over everything recorded in m_frame->sent, so the result is cumulative. A test that
    // opens several sheets has to clear the list between them to get a count for each.
    int AppliedCount() const
    {
        return int(std::count_if(m_frame->sent.begin(), m_frame->sent.end(),
                                 [](const auto& m) { return m.message == WM_APPLYDISPLAYSETTINGS; }));
    }
};

// The control must exist in the given window: the pointer from GetDlgItem is used unchecked. For a
// control on a page, pass the page and not the sheet.
CString TextOf(CWnd& parent, int id)
{
    CString text;
    parent.GetDlgItem(id)->GetWindowText(text);
    return text;
}

bool Enabled(CWnd& parent, int id)
{
    return parent.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

TEST_F(DisplaySheetTest, ValuesGoToThePagesAndBackWithTheirConversions)
{
    // Models 1 to 3 are radio buttons 0 to 2, one less than the stored value. Model 0 has no
    // button of its own: it is shown as button 1 and therefore comes back as 2, the one value that
    // does not survive the round trip.
    const struct {
        SHORT model;
        int radio;
        SHORT backModel;
    } models[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {0, 1, 2}};
    for (const auto& m : models) {
        CDisplayData d;
        d.model = m.model;
        // The flags add up to 13, with bit 2 left out. That is why m_solidBack is expected to be 0
        // while the other three switches are 1, and why writing the pages back must give 13 again.
        d.ellipsoidFlags = 1 | 4 | 8;
        d.cellRange[3] = -5;
        d.cellRange[5] = 7;
        d.centralProjection = 1;
        CDisplayStructureSheet sheet;
        sheet.SetDisplayData(d, nullptr, TRUE);
        EXPECT_EQ(m.radio, sheet.m_standard.m_model);
        EXPECT_EQ(1, sheet.m_ellipsoids.m_basicOnly);
        EXPECT_EQ(0, sheet.m_ellipsoids.m_solidBack);
        EXPECT_EQ(1, sheet.m_ellipsoids.m_backLines);
        EXPECT_EQ(1, sheet.m_ellipsoids.m_byDistance);
        EXPECT_EQ(-5, sheet.m_colours.m_cellRange[3]);
        // Changed on the page after loading, so that the value read back can only come from the
        // page and not from the original data.
        sheet.m_colours.m_cellRange[0] = 300;  // cut to a byte on the way back
        CDisplayData back;
        sheet.GetDisplayData(back);
        EXPECT_EQ(m.backModel, back.model);
        EXPECT_EQ(13, back.ellipsoidFlags);
        EXPECT_EQ(1, back.centralProjection);
        // The byte wraps and is not limited to its largest value: 300 - 256 = 44, where a clamp
        // would have given 127.
        EXPECT_EQ(static_cast<signed char>(300), back.cellRange[0]);
        EXPECT_EQ(7, back.cellRange[5]);
    }
}

// Apply twice and OK: three requests to apply, each after a valid exchange; Cancel reads "Close"
// after the first.
TEST_F(DisplaySheetTest, ApplyAndOkAskTheMainWindowEachTime)
{
    CDisplayStructureSheet sheet;
    sheet.SetDisplayData(CDisplayData(), nullptr, FALSE);
    // Runs inside DoModal below. The references it captures stay valid because the sheet and the
    // test outlive that call.
    HeadlessDialogs().Add([&](CDialog& d) {
        // Fetched before the page is switched further down; GetActivePage() answers for the page
        // shown at the time of the call.
        CPropertyPage& standard = *sheet.GetActivePage();
        EXPECT_EQ(CString("Cancel"), TextOf(d, IDCANCEL));
        TypeText(standard, IDC_DISPLAY_ENLARGEMENT, "2");
        ClickButton(d, ID_APPLY_NOW);
        EXPECT_EQ(1, AppliedCount());
        EXPECT_EQ(CString("Close"), TextOf(d, IDCANCEL));
        // Changing the page between the two requests shows that Apply also works from a page other
        // than the first. A failed ASSERT here leaves only the handler, not the test.
        ASSERT_TRUE(sheet.SetActivePage(2));
        ClickButton(*sheet.GetActivePage(), IDC_LIGHT_ENABLED);
        ClickButton(d, ID_APPLY_NOW);
        EXPECT_EQ(2, AppliedCount());
        // OK sends the third request itself, although the second Apply came immediately before it.
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(3, AppliedCount());
    // The text typed before the first Apply is still in the page's member after two more
    // exchanges, the last ones made with another page in front.
    EXPECT_FLOAT_EQ(2.0f, sheet.m_standard.m_enlargement);
}

TEST_F(DisplaySheetTest, RangesAreCheckedBeforeAnythingIsSent)
{
    // A null message marks input that must be accepted. The limits themselves belong to the range:
    // 0.005 and 10 pass while 0.004 is refused. Text that is no number at all gets a message
    // without a range.
    const struct {
        int id;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_DISPLAY_ENLARGEMENT, "0.004", "Enter a number between 0.005 and 10."},
        {IDC_DISPLAY_ENLARGEMENT, "0.005", nullptr},
        {IDC_DISPLAY_ENLARGEMENT, "10", nullptr},
        {IDC_DISPLAY_CAMERA, "0", "Enter a number between 0.1 and 100000."},
        {IDC_DISPLAY_CAMERA, "-3", "Enter a number between 0.1 and 100000."},
        {IDC_DISPLAY_STEREO_ANGLE, "181", "Enter a number between -180 and 180."},
        {IDC_DISPLAY_BOND_TAPERING, "x", "Enter a number."},
    };
    for (const auto& c : cases) {
        // The frame's list and the prompt's messages outlast one pass of the loop. Without
        // clearing both, a message or request from an earlier case would be counted in this one.
        m_frame->sent.clear();
        HeadlessPrompt().Clear();
        CDisplayData d;
        // The camera distance is unavailable without central projection, as the next test shows,
        // so the cases typing into it need the switch on. Stereo is turned on likewise for the
        // angle case.
        d.centralProjection = 1;
        d.stereo = 1;
        CDisplayStructureSheet sheet;
        sheet.SetDisplayData(d, nullptr, FALSE);
        HeadlessDialogs().Add([&](CDialog& dialog) {
            TypeText(*sheet.GetActivePage(), c.id, c.text);
            ClickButton(dialog, ID_APPLY_NOW);
            // Ends the sheet in both kinds of case. Cancel adds no request of its own, so an
            // accepted value still counts exactly one.
            ClickButton(dialog, IDCANCEL);
        });
        sheet.DoModal();
        if (c.message) {
            EXPECT_EQ(0, AppliedCount()) << c.text;
            // Must stop the test on a wrong count, because the next line reads the first message.
            ASSERT_EQ(1u, MessageTexts().size()) << c.text;
            EXPECT_EQ(CString(c.message), MessageTexts()[0]);
        } else {
            EXPECT_EQ(1, AppliedCount()) << c.text;
            EXPECT_TRUE(MessageTexts().empty()) << c.text;
        }
    }
}

TEST_F(DisplaySheetTest, ControlsFollowTheSwitchesTheyDependOn)
{
    CDisplayData d;
    // Each switch starts in the state that the handler will reverse, so both the initial state of
    // the dependent fields and their reaction to a click are seen.
    d.centralProjection = 0;
    d.blackOnWhite = 1;
    d.rendered = 0;
    d.lighting = 1;
    d.ambientLight[1] = 0.3f;
    CDisplayStructureSheet sheet;
    sheet.SetDisplayData(d, nullptr, FALSE);
    HeadlessDialogs().Add([&](CDialog& dialog) {
        CPropertyPage& standard = *sheet.GetActivePage();
        EXPECT_FALSE(Enabled(standard, IDC_DISPLAY_BACKGROUND));
        EXPECT_FALSE(Enabled(standard, IDC_DISPLAY_CAMERA));
        ClickButton(standard, IDC_DISPLAY_PROJECTION + 1);
        EXPECT_TRUE(Enabled(standard, IDC_DISPLAY_CAMERA));
        ClickButton(standard, IDC_DISPLAY_BLACK_ON_WHITE);
        EXPECT_TRUE(Enabled(standard, IDC_DISPLAY_BACKGROUND));

        ASSERT_TRUE(sheet.SetActivePage(1));
        CPropertyPage& rendering = *sheet.GetActivePage();
        EXPECT_FALSE(Enabled(rendering, IDC_RENDER_WIRES));
        ClickButton(rendering, IDC_RENDER_RENDERED);
        EXPECT_TRUE(Enabled(rendering, IDC_RENDER_WIRES));
        EXPECT_FALSE(Enabled(rendering, IDC_RENDER_ATOM_RESOLUTION));
        // The third radio button of the group. It makes the resolution field available, and its
        // index 2 is what resolutions[0] holds at the end.
        ClickButton(rendering, IDC_RENDER_ATOM_MODE + 2);
        EXPECT_TRUE(Enabled(rendering, IDC_RENDER_ATOM_RESOLUTION));
        TypeText(rendering, IDC_RENDER_ATOM_RESOLUTION, "200");

        // Leaving a page validates it first. The refusal keeps the rendering page active, so the
        // same page reference can be used to correct the number.
        ASSERT_FALSE(sheet.SetActivePage(2));  // 200 is no resolution
        TypeText(rendering, IDC_RENDER_ATOM_RESOLUTION, "64");
        ASSERT_TRUE(sheet.SetActivePage(2));
        CPropertyPage& lighting = *sheet.GetActivePage();
        // The slider at offset 4 belongs to the edit field at offset 1, and both show
        // ambientLight[1]. Positions are hundredths: 0.3 stands at 30 and 0.8 at 80.
        auto* slider = dynamic_cast<CSliderCtrl*>(lighting.GetDlgItem(IDC_LIGHT_AMBIENT + 4));
        ASSERT_NE(nullptr, slider);
        EXPECT_EQ(30, slider->GetPos());
        TypeText(lighting, IDC_LIGHT_AMBIENT + 1, "0.8");
        EXPECT_EQ(80, slider->GetPos());
        // Text that is no number sends the slider to 0. That also sets the starting point for the
        // key press below: one step right gives position 1, written into the field as 0.01 in
        // place of the bad text.
        TypeText(lighting, IDC_LIGHT_AMBIENT + 1, "bright");
        EXPECT_EQ(0, slider->GetPos());
        FocusControl(lighting, IDC_LIGHT_AMBIENT + 4);
        PressKey(*slider, VK_RIGHT);
        EXPECT_EQ(CString("0.01"), TextOf(lighting, IDC_LIGHT_AMBIENT + 1));
        // Lighting was on in the data, so this click turns it off and the fields under it become
        // unavailable.
        ClickButton(lighting, IDC_LIGHT_ENABLED);
        EXPECT_FALSE(Enabled(lighting, IDC_LIGHT_INTENSITY));
        EXPECT_FALSE(Enabled(lighting, IDC_LIGHT_AMBIENT + 4));
        ClickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    CDisplayData back;
    sheet.GetDisplayData(back);
    // The two elements have different meanings: the first is the index of the chosen atom mode,
    // the second the number typed as resolution.
    EXPECT_EQ(2, back.resolutions[0]);
    EXPECT_EQ(64, back.resolutions[1]);
    EXPECT_EQ(0, back.lighting);
    EXPECT_FLOAT_EQ(0.01f, back.ambientLight[1]);  // taken although lighting is off
    EXPECT_EQ(1, back.rendered);
}

TEST_F(DisplaySheetTest, TheEllipsoidsPageWarnsWithoutAnisotropicParameters)
{
    // The flag is passed as the last argument of SetDisplayData and alone decides which of the two
    // notes the fourth page shows.
    for (const BOOL anisotropic : {FALSE, TRUE}) {
        CDisplayStructureSheet sheet;
        sheet.SetDisplayData(CDisplayData(), nullptr, anisotropic);
        // Copied out of the handler because the page's controls can be read only while the sheet
        // is open.
        CString note;
        HeadlessDialogs().Add([&](CDialog& dialog) {
            ASSERT_TRUE(sheet.SetActivePage(3));
            note = TextOf(*sheet.GetActivePage(), IDC_ELLIPSOIDS_NOTE);
            ClickButton(dialog, IDCANCEL);
        });
        sheet.DoModal();
        EXPECT_EQ(CString(anisotropic ? "Note: Ellipsoids will only be displayed in ball-and-stick model."
                                      : "Warning: No anisotropic displacement parameters defined for this structure!"),
                  note);
    }
}

// The lines of each colour list, read from the list box when the dialog opens.
TEST_F(DisplaySheetTest, ColourListsNameTheirEntries)
{
    CStructure salt;
    DefineRockSalt(salt);
    // The counts follow from the lists: 13 charges from -4 to +8; ten ranges of a tenth and the
    // full occupation 1; 26 letters and alpha. Centrings and operators depend on the structure:
    // face-centred rock salt has 4 centrings and 48 operators. Null texts leave those two lists
    // checked by count only.
    const struct {
        int kind;
        int count;
        const char* second;
        const char* last;
    } cases[] = {{ColorListOxidation, 13, "-3", "+8"},
                 {ColorListOccupation, 11, "0.1 .. 0.2", "1"},
                 {ColorListWyckoff, 27, "b", "alpha"},
                 {ColorListCentrings, 4, nullptr, nullptr},
                 {ColorListOperators, 48, nullptr, nullptr}};
    for (const auto& c : cases) {
        CColorDiffColorsDlg dialog;
        dialog.m_kind = c.kind;
        dialog.m_structure = &salt;
        dialog.m_caption = "&Entries:";
        int count = 0;
        CString second, last, caption;
        HeadlessDialogs().Add(IDD_COLOR_DIFF_COLORS, [&](CDialog& d) {
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_COLOR_DIFF_LIST));
            count = list->GetCount();
            // Index 1 is the second line. The texts are fetched for every kind, but compared only
            // where the table gives them.
            list->GetText(1, second);
            list->GetText(count - 1, last);
            caption = TextOf(d, IDC_COLOR_DIFF_CAPTION);
            ClickButton(d, IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(c.count, count) << c.kind;
        EXPECT_EQ(CString("&Entries:"), caption);
        if (c.second) {
            EXPECT_EQ(CString(c.second), second);
            EXPECT_EQ(CString(c.last), last);
        }
    }
}

// Choosing an entry stores the box's colour for the entry left; "New color" without a new colour
// keeps the entry's colour rather than storing the no-colour marker.
TEST_F(DisplaySheetTest, ColourListsStoreTheChosenColoursOnly)
{
    CColorDiffColorsDlg dialog;
    dialog.m_kind = ColorListOxidation;
    // One known colour everywhere makes an entry that was wrongly overwritten stand out from one
    // that was kept.
    std::fill(std::begin(dialog.m_colours), std::end(dialog.m_colours), RGB(0, 0, 255));
    HeadlessDialogs().Add(IDD_COLOR_DIFF_COLORS, [&](CDialog& d) {
        auto* box = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_COLOR_DIFF_COLOR));
        // No entry has been chosen yet, so this colour goes to the entry selected on opening, the
        // first. It is stored when the next line moves the selection to entry 1.
        ChooseItem(d, IDC_COLOR_DIFF_COLOR, box->FindStringExact(-1, "Red"));
        ChooseItem(d, IDC_COLOR_DIFF_LIST, 1);
        ChooseItem(d, IDC_COLOR_DIFF_COLOR, box->GetCount() - 1);  // "New color", then cancelled
        ChooseItem(d, IDC_COLOR_DIFF_LIST, 2);
        ChooseItem(d, IDC_COLOR_DIFF_COLOR, box->FindStringExact(-1, "Green"));
        // The third entry is never left through the list, so OK itself has to store the green
        // shown in the box.
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(RGB(255, 0, 0), dialog.m_colours[0]);
    EXPECT_EQ(RGB(0, 0, 255), dialog.m_colours[1]);
    EXPECT_EQ(RGB(0, 255, 0), dialog.m_colours[2]);
}

TEST_F(DisplaySheetTest, TheCellDialogKeepsItsColourAndChecksItsRange)
{
    CColorDiffCellDlg dialog;
    dialog.m_colours[0] = dialog.m_colours[1] = RGB(0, 0, 255);
    HeadlessDialogs().Add(IDD_COLOR_DIFF_CELL, [&](CDialog& d) {
        auto* box = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_COLOR_DIFF_COLOR));
        ChooseItem(d, IDC_COLOR_DIFF_LIST, 1);
        ChooseItem(d, IDC_COLOR_DIFF_COLOR, box->FindStringExact(-1, "Red"));
        // One past the limit, so the OK that follows is refused and the dialog stays open for the
        // corrected value. The control at offset 3 fills m_range[3].
        TypeText(d, IDC_COLOR_DIFF_RANGE + 3, "100");
        ClickButton(d, IDOK);
        EXPECT_EQ(CString("Enter an integer between -99 and 99."), MessageTexts().back());
        TypeText(d, IDC_COLOR_DIFF_RANGE + 3, "99");
        TypeText(d, IDC_COLOR_DIFF_RANGE, "-2");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(RGB(0, 0, 255), dialog.m_colours[0]);
    EXPECT_EQ(RGB(255, 0, 0), dialog.m_colours[1]);
    EXPECT_EQ(99, dialog.m_range[3]);
    EXPECT_EQ(-2, dialog.m_range[0]);
}

TEST_F(DisplaySheetTest, AutoFormatKeepsItsChoiceAsIndexAndBitMask)
{
    // Destination is an index and Update a mask: 5 is bits 1 and 4, the first and third check
    // boxes. The clicks below clear the first and set the second, which leaves 2 + 4 = 6.
    theConf.AutoFormat.Destination = 4;
    theConf.AutoFormat.Update = 5;
    CAutoFormatDlg dialog;
    dialog.LoadSettings();
    EXPECT_EQ(4, dialog.m_destination);
    HeadlessDialogs().Add(IDD_AUTO_FORMAT, [&](CDialog& d) {
        EXPECT_EQ(BST_CHECKED, dynamic_cast<CButton*>(d.GetDlgItem(IDC_AUTO_FORMAT_GREY))->GetCheck());
        ClickButton(d, IDC_AUTO_FORMAT_BLACK_AND_WHITE);  // the sixth choice
        ClickButton(d, IDC_AUTO_FORMAT_ATOM_TYPES);
        ClickButton(d, IDC_AUTO_FORMAT_ATOM_TYPES + 1);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // Both settings are compared in theConf after this call, since LoadSettings and StoreSettings
    // carry the values between the configuration and the dialog's members.
    dialog.StoreSettings();
    EXPECT_EQ(5, theConf.AutoFormat.Destination);
    EXPECT_EQ(6, theConf.AutoFormat.Update);
}

}  // namespace
