// The coordinate-system and legend dialogs and the legend's choice of atom types.
#include "picture/dialogs/coordsystemdlg.h"
#include "picture/dialogs/legenddlg.h"
#include "picture/dialogs/legendselectdlg.h"
#include "picturedialogfixture.h"

#include "picture/coordsystem.h"
#include "picture/legend.h"
#include "platform/ui/checklistbox.h"
#include "platform/ui/commondialog.h"
#include "platform/ui/button.h"
#include "platform/ui/userinput.h"

#include <cstring>

namespace {

using picturedialogtest::PictureDialogTest;
using OverlayDialogTest = PictureDialogTest;

// Compared with the message as a whole, so the line breaks and the spaces at the joints of the
// literals count too.
constexpr const char* PointSizeNote =
    "The point size given in the Choose Font dialog box will be ignored!\nInstead, the font will be scaled "
    "automatically from the size\ngiven in Centimeters in the Text Size field.";

bool IsEnabled(const CDialog& d, int id)
{
    return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

TEST_F(OverlayDialogTest, TheLabelsAndArrowheadsMakeTheCoordinateSystemsType)
{
    // The type is a sum of two bits: 1 for labels and 128 for arrowheads, so both together make
    // 129.
    const struct {
        int labels, arrowheads;
        WORD type;
    } cases[] = {{1, 1, 129}, {0, 0, 0}, {1, 0, 1}, {0, 1, 128}};
    for (const auto& c : cases) {
        CCoordSystem coordSystem;
        // Starts with both bits opposite to what the case wants. For {1, 1} the type begins as 0,
        // for {0, 0} as 129. This guarantees that the dialog has to change both of them.
        coordSystem.type = WORD(1 - c.labels) | WORD(c.arrowheads ? 0 : 128);
        CCoordSystemDlg dialog;
        dialog.SetCoordSystem(coordSystem, TRUE);
        EXPECT_EQ(1 - c.labels, dialog.m_labels);
        EXPECT_EQ(1 - c.arrowheads, dialog.m_arrowheads);
        HeadlessDialogs().Add(IDD_COORD_SYSTEM, [&](CDialog& d) {
            ChooseItem(d, IDC_COORD_LABELS, c.labels);
            // A click only toggles the box. It reaches the wanted state because the starting type
            // was built as the opposite one.
            ClickButton(d, IDC_COORD_ARROWHEADS);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        // Preset to the opposite of the expected result, so the check below proves that
        // GetCoordSystem writes it.
        BOOL show = FALSE;
        dialog.GetCoordSystem(coordSystem, show);
        EXPECT_EQ(c.type, coordSystem.type);
        EXPECT_EQ(short(c.type), theConf.CoordSystem.Type);
        EXPECT_TRUE(show);
    }
}

// Unchecking "Display coordinate system" makes every field unavailable, but OK still takes the
// fields, so that the hidden overlay keeps them; they become the defaults of new pictures.
TEST_F(OverlayDialogTest, AHiddenCoordinateSystemKeepsItsFields)
{
    CCoordSystem coordSystem;
    coordSystem.alignment = 1;
    coordSystem.colour = RGB(255, 0, 0);
    CCoordSystemDlg dialog;
    dialog.SetCoordSystem(coordSystem, TRUE);
    HeadlessDialogs().Add(IDD_COORD_SYSTEM, [](CDialog& d) {
        // Alignment 1 appears as the text "top left". The value is the index in the box, so
        // choosing item 4 further down comes back as alignment 4.
        EXPECT_STREQ("top left", TextOf(d, IDC_OVERLAY_ALIGNMENT));
        EXPECT_EQ(COLORREF(RGB(255, 0, 0)),
                  static_cast<CColorComboBox*>(d.GetDlgItem(IDC_OVERLAY_COLOR))->GetSelectedColor());
        // All fields are filled before the overlay is switched off, because that click makes them
        // unavailable.
        TypeText(d, IDC_OVERLAY_X, "-2.5");
        TypeText(d, IDC_OVERLAY_Y, "3");
        ChooseItem(d, IDC_OVERLAY_ALIGNMENT, 4);
        TypeText(d, IDC_COORD_AXES_LENGTH, "50");
        TypeText(d, IDC_COORD_THICKNESS, "0.5");
        TypeText(d, IDC_OVERLAY_FONT_SIZE, "10");
        ChooseItem(d, IDC_OVERLAY_COLOR, 4);
        ClickButton(d, IDC_OVERLAY_SHOW);
        // Goes through every child of the dialog instead of a list of ids, so a newly added
        // control is covered as well. Apart from the switch itself only OK, Cancel and Apply may
        // stay available.
        for (const CWnd* control : d.Children()) {
            const int id = control->GetDlgCtrlID();
            const bool stays =
                id == int(IDC_OVERLAY_SHOW) || id == IDOK || id == IDCANCEL || id == int(IDC_OVERLAY_APPLY);
            EXPECT_EQ(stays, control->IsWindowEnabled() != FALSE) << id;
        }
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    BOOL show = TRUE;
    dialog.GetCoordSystem(coordSystem, show);
    EXPECT_FALSE(show);
    EXPECT_FLOAT_EQ(-2.5f, coordSystem.position[0]);
    EXPECT_FLOAT_EQ(3.0f, coordSystem.position[1]);
    EXPECT_EQ(4, coordSystem.alignment);
    // The size array holds two unrelated fields: the axes' length first and the text size second.
    // The defaults in theConf are laid out the same way.
    EXPECT_FLOAT_EQ(50.0f, coordSystem.size[0]);
    EXPECT_FLOAT_EQ(10.0f, coordSystem.size[1]);
    EXPECT_FLOAT_EQ(0.5f, coordSystem.thickness);
    // A COLORREF has red in its lowest byte and blue in the third, so 0xFF0000 is blue and not
    // red.
    EXPECT_EQ(COLORREF(0xFF0000), coordSystem.colour) << "blue";
    const CoordSystemSettings& defaults = theConf.CoordSystem;
    EXPECT_EQ(0, defaults.Show);
    EXPECT_EQ(4, defaults.Align);
    EXPECT_FLOAT_EQ(-2.5f, defaults.Position[0]);
    EXPECT_FLOAT_EQ(50.0f, defaults.Size[0]);
    EXPECT_FLOAT_EQ(10.0f, defaults.Size[1]);
    EXPECT_FLOAT_EQ(0.5f, defaults.Thickness);
    EXPECT_EQ(COLORREF(0xFF0000), defaults.Color);
}

TEST_F(OverlayDialogTest, TheCoordinateSystemsRangesAreTheirOwn)
{
    // Each value lies just outside its field's range, and the message names the limits, so a field
    // checked against another field's range would show up here.
    const struct {
        int field;
        const char* refused;
        const char* message;
    } cases[] = {
        {IDC_COORD_AXES_LENGTH, "50.5", "Enter a number between 0 and 50."},
        {IDC_COORD_THICKNESS, "5.5", "Enter a number between 0 and 5."},
        {IDC_OVERLAY_FONT_SIZE, "11", "Enter a number between 0 and 10."},
        {IDC_OVERLAY_X, "-100", "Enter a number between -99 and 99."},
    };
    for (const auto& c : cases) {
        // Messages stay in the prompt from one case to the next. The comparison at the end expects
        // this case's message alone.
        HeadlessPrompt().Clear();
        CCoordSystemDlg dialog;
        dialog.SetCoordSystem(CCoordSystem(), TRUE);
        HeadlessDialogs().Add(IDD_COORD_SYSTEM, [&](CDialog& d) {
            TypeText(d, c.field, c.refused);
            ClickButton(d, IDOK);
            // A refused OK must not end the modal loop. The handler then returns with the dialog
            // still open, and DoModal reports IDCANCEL.
            EXPECT_TRUE(d.IsRunningModal());
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts()) << c.field;
    }
}

// Apply hands the values to the opener once they are taken and waits for the next change.
TEST_F(OverlayDialogTest, ApplyTakesTheValuesAndWaitsForTheNextChange)
{
    CCoordSystemDlg dialog;
    dialog.SetCoordSystem(CCoordSystem(), TRUE);
    std::vector<float> applied;
    // Reads the dialog in the same way an opener would. The list receives one axes' length per
    // successful Apply, so it shows both how often the callback ran and whether it already saw the
    // new values.
    dialog.m_apply = [&] {
        CCoordSystem taken;
        BOOL show = FALSE;
        dialog.GetCoordSystem(taken, show);
        applied.push_back(taken.size[0]);
    };
    HeadlessDialogs().Add(IDD_COORD_SYSTEM, [&](CDialog& d) {
        EXPECT_FALSE(IsEnabled(d, IDC_OVERLAY_APPLY)) << "nothing changed yet";
        TypeText(d, IDC_COORD_AXES_LENGTH, "2");
        // ASSERT returns from the handler only; the rest of the test still runs after DoModal.
        ASSERT_TRUE(IsEnabled(d, IDC_OVERLAY_APPLY));
        ClickButton(d, IDC_OVERLAY_APPLY);
        EXPECT_FALSE(IsEnabled(d, IDC_OVERLAY_APPLY));
        ClickButton(d, IDC_COORD_ARROWHEADS);
        ASSERT_TRUE(IsEnabled(d, IDC_OVERLAY_APPLY));
        // The arrowhead click before this is a valid change, but the bad number refuses the
        // exchange as a whole. The callback is not run and Apply stays available.
        TypeText(d, IDC_COORD_AXES_LENGTH, "two");
        ClickButton(d, IDC_OVERLAY_APPLY);
        EXPECT_TRUE(IsEnabled(d, IDC_OVERLAY_APPLY)) << "refused: nothing applied";
        TypeText(d, IDC_COORD_AXES_LENGTH, "3");
        ChooseItem(d, IDC_COORD_LABELS, 1);
        ClickButton(d, IDC_OVERLAY_APPLY);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // Two entries for three clicks on Apply: the refused one added nothing, and neither did
    // Cancel.
    EXPECT_EQ((std::vector<float>{2, 3}), applied);
    // Still 1 after two successful applies, so this is a flag and not a counter. It tells that
    // values were applied even though DoModal returned IDCANCEL.
    EXPECT_EQ(1, dialog.m_applied);
    // The mask removes the arrowhead bit 128, which the click on the arrowheads has changed, and
    // leaves the label bit.
    EXPECT_EQ(1, theConf.CoordSystem.Type & 127) << "applied values are the defaults too";
}

// The font dialog starts from the face and attributes; a size other than 10 points is noted as
// ignored; the face keeps at most 31 characters in the overlay.
TEST_F(OverlayDialogTest, TheFontGivesFaceAndAttributes)
{
    // The style's index in the box is not the attribute value. Bold is bit 1 and italic bit 2, so
    // italic at index 1 gives 2, bold at index 2 gives 1, and bold italic gives 3 in both.
    const struct {
        const char* face;
        int style;  // 0 regular, 1 italic, 2 bold, 3 bold italic
        const char* size;
        LONG attributes;
        bool note;
    } cases[] = {
        {"Times New Roman", 3, "12", 3, true},
        {"Arial", 0, "10", 0, false},
        {"Courier New", 1, "10", 2, false},
        {"Symbol", 2, "8", 1, true},
    };
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        CCoordSystem coordSystem;
        std::strcpy(coordSystem.fontFace, "Arial");
        // Bit 1 is bold, which is why the font dialog is expected to open with "Bold".
        coordSystem.fontAttributes = 1;
        CCoordSystemDlg dialog;
        dialog.SetCoordSystem(coordSystem, TRUE);
        // The font dialog opens inside the click on the font button, while this handler is still
        // running. Its own handler therefore has to be added before DoModal, and the check of
        // Apply sees the state after the font dialog has closed.
        HeadlessDialogs().Add(IDD_COORD_SYSTEM, [](CDialog& d) {
            ClickButton(d, IDC_OVERLAY_FONT);
            EXPECT_TRUE(IsEnabled(d, IDC_OVERLAY_APPLY));
            ClickButton(d, IDOK);
        });
        HeadlessDialogs().Add([&](CDialog& font) {
            EXPECT_STREQ("Arial", TextOf(font, cmb1));
            EXPECT_STREQ("Bold", TextOf(font, cmb2));
            // The dialog begins at 10 points, not at the overlay's text size. Leaving 10 gives no
            // note, while 12 and 8 do.
            EXPECT_STREQ("10", TextOf(font, cmb3));
            TypeText(font, cmb1, c.face);
            ChooseItem(font, cmb2, c.style);
            TypeText(font, cmb3, c.size);
            ClickButton(font, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(c.attributes, dialog.m_fontAttributes) << c.face;
        // Compares the complete list, so the cases without a note also prove that no other message
        // appeared.
        EXPECT_EQ(c.note ? std::vector<CString>{PointSizeNote} : std::vector<CString>{}, MessageTexts()) << c.face;
        BOOL show = FALSE;
        dialog.GetCoordSystem(coordSystem, show);
        EXPECT_STREQ(c.face, coordSystem.fontFace);
        EXPECT_EQ(c.attributes, coordSystem.fontAttributes);
        EXPECT_EQ(CString(c.face), theConf.CoordSystem.FontName);
    }
}

// The overlay keeps at most 31 characters of a face and its terminator.
TEST_F(OverlayDialogTest, TheFaceIsCutToItsField)
{
    CCoordSystemDlg dialog;
    // Longer than the field. The first 31 characters end with the space after "Of", which is why
    // the expected text has a trailing space. No dialog is opened: GetCoordSystem works from the
    // members alone.
    dialog.m_fontName = "An Unusually Long Face Name Of Forty Chars";
    CCoordSystem coordSystem;
    BOOL show = FALSE;
    dialog.GetCoordSystem(coordSystem, show);
    EXPECT_STREQ("An Unusually Long Face Name Of ", coordSystem.fontFace);
    EXPECT_EQ('\0', coordSystem.fontFace[31]);
    // The default in theConf gets the shortened name too, so overlay and default agree.
    EXPECT_STREQ("An Unusually Long Face Name Of ", theConf.CoordSystem.FontName);
}

TEST_F(OverlayDialogTest, ACancelledFontChangesNothing)
{
    CCoordSystemDlg dialog;
    // Needed because the font button is unavailable while the coordinate system is hidden.
    dialog.m_show = 1;
    dialog.m_fontName = "Arial";
    dialog.m_fontAttributes = 2;
    HeadlessDialogs().Add(IDD_COORD_SYSTEM, [](CDialog& d) {
        ClickButton(d, IDC_OVERLAY_FONT);
        // Text typed into a cancelled font dialog does not count as a change, so there is nothing
        // to apply.
        EXPECT_FALSE(IsEnabled(d, IDC_OVERLAY_APPLY));
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([](CDialog& font) {
        TypeText(font, cmb1, "Symbol");
        ClickButton(font, IDCANCEL);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Arial", dialog.m_fontName);
    EXPECT_EQ(2, dialog.m_fontAttributes);
}

// A colour of the user's is offered in the box and remembered by OK.
TEST_F(OverlayDialogTest, TheUsersColourIsRememberedOnOk)
{
    CCoordSystem coordSystem;
    coordSystem.colour = 0x123456;
    CCoordSystemDlg dialog;
    dialog.SetCoordSystem(coordSystem, TRUE);
    HeadlessDialogs().Add(IDD_COORD_SYSTEM, [](CDialog& d) {
        const auto* box = static_cast<CColorComboBox*>(d.GetDlgItem(IDC_OVERLAY_COLOR));
        // Two of the 14 entries are the user's colour and "New color", which leaves 12 standard
        // colours.
        EXPECT_EQ(14, box->GetCount()) << "the standard colours, the user's and New color";
        EXPECT_EQ(0x123456u, box->GetSelectedColor());
        ClickButton(d, IDOK);
    });
    // The handler above has only been added, not run, so this is still the count before OK
    // remembers the colour.
    const int before = theConf.Colors.CustomColorCount;
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(before + 1, theConf.Colors.CustomColorCount);
    EXPECT_EQ(0x123456u, theConf.Colors.CustomColor[12]);
    EXPECT_EQ(0x123456u, dialog.m_colour);
}

// The legend's type: atom-type radii 2, leaving out the types not drawn 1, superscript 16 or
// subscript 32; a type with both symbol bits formats no symbol.
TEST_F(OverlayDialogTest, TheLegendsTypeBits)
{
    // 35 is 32 + 2 + 1: subscript, atom-type radii and hidden types together. 48 has both symbol
    // bits and 80 adds a further bit to superscript; both read as no symbol, and writing them back
    // gives 0 instead of the old bits.
    const struct {
        WORD type;
        int radii, hide, symbols;
        WORD written;
    } cases[] = {
        {0, 0, 0, 0, 0},           {1, 0, 1, 0, 1},  {2, 1, 0, 0, 2},       {16, 0, 0, 1, 16},
        {32 | 2 | 1, 1, 1, 2, 35}, {48, 0, 0, 0, 0}, {64 | 16, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CLegend legend;
        legend.type = c.type;
        CLegendDlg dialog;
        dialog.SetLegend(legend, FALSE);
        EXPECT_EQ(c.radii, dialog.m_radii) << c.type;
        EXPECT_EQ(c.hide, dialog.m_hideNotDrawn) << c.type;
        EXPECT_EQ(c.symbols, dialog.m_symbols) << c.type;
        // Starts as TRUE because SetLegend was given FALSE; the check would otherwise pass even if
        // GetLegend left it alone.
        BOOL show = TRUE;
        dialog.GetLegend(legend, show);
        EXPECT_EQ(c.written, legend.type) << c.type;
        EXPECT_FALSE(show);
        EXPECT_EQ(short(c.written), theConf.Legend.Type);
    }
}

TEST_F(OverlayDialogTest, TheLegendsFieldsFollowShowColourDifferentiationAndRadii)
{
    // These fields depend only on whether the legend is shown. Those in the next list also need
    // colour differentiation to be off, and the radius field has a condition of its own: a shown
    // legend with fixed radii.
    const int always[] = {IDC_OVERLAY_X,     IDC_OVERLAY_Y,     IDC_OVERLAY_ALIGNMENT, IDC_OVERLAY_FONT_SIZE,
                          IDC_LEGEND_BORDER, IDC_OVERLAY_COLOR, IDC_OVERLAY_FONT};
    const int byType[] = {IDC_LEGEND_RADII, IDC_LEGEND_SYMBOLS, IDC_LEGEND_SELECT};
    for (const int differentiation : {0, 1}) {
        CLegendDlg dialog;
        dialog.SetLegend(CLegend(), TRUE);
        // Set before DoModal, so the dialog opens with the fields already in the state being
        // tested.
        dialog.m_colorDifferentiation = differentiation;
        HeadlessDialogs().Add(IDD_LEGEND, [&](CDialog& d) {
            for (const int id : always)
                EXPECT_TRUE(IsEnabled(d, id)) << id;
            // The id and the mode are both written out on failure, since the same loop runs once
            // for each mode.
            for (const int id : byType)
                EXPECT_EQ(!differentiation, IsEnabled(d, id)) << differentiation << " " << id;
            EXPECT_TRUE(IsEnabled(d, IDC_LEGEND_RADIUS)) << "fixed radii";
            if (!differentiation) {
                // Item 1 takes the radii from the atom types, so the single radius has no use and
                // is switched off. Going back to item 0 must make it available again.
                ChooseItem(d, IDC_LEGEND_RADII, 1);
                EXPECT_FALSE(IsEnabled(d, IDC_LEGEND_RADIUS));
                ChooseItem(d, IDC_LEGEND_RADII, 0);
                EXPECT_TRUE(IsEnabled(d, IDC_LEGEND_RADIUS));
            }
            // Hiding the legend overrides the other conditions: even the radius field, available a
            // moment ago, is switched off. Apply becomes available because the switch itself is a
            // change.
            ClickButton(d, IDC_OVERLAY_SHOW);
            for (const int id : always)
                EXPECT_FALSE(IsEnabled(d, id)) << id;
            for (const int id : byType)
                EXPECT_FALSE(IsEnabled(d, id)) << id;
            EXPECT_FALSE(IsEnabled(d, IDC_LEGEND_RADIUS));
            EXPECT_TRUE(IsEnabled(d, IDC_OVERLAY_APPLY));
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(0, dialog.m_show);
    }
}

TEST_F(OverlayDialogTest, TheLegendsRangesAreTheirOwn)
{
    // The text size ends at 5 here, while the coordinate system's dialog accepts 10 in the field
    // with the same id. The 6 would pass if the two shared their limits.
    const struct {
        int field;
        const char* refused;
        const char* message;
    } cases[] = {
        {IDC_LEGEND_RADIUS, "5.1", "Enter a number between 0 and 5."},
        {IDC_OVERLAY_FONT_SIZE, "6", "Enter a number between 0 and 5."},
        {IDC_LEGEND_BORDER, "-1", "Enter a number between 0 and 10."},
        {IDC_OVERLAY_Y, "99.5", "Enter a number between -99 and 99."},
    };
    for (const auto& c : cases) {
        HeadlessPrompt().Clear();
        CLegendDlg dialog;
        dialog.SetLegend(CLegend(), TRUE);
        HeadlessDialogs().Add(IDD_LEGEND, [&](CDialog& d) {
            TypeText(d, c.field, c.refused);
            ClickButton(d, IDOK);
            EXPECT_TRUE(d.IsRunningModal());
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts()) << c.field;
    }
}

// "Select..." checks the types the legend lists; its OK changes the legend dialog's copy and
// the hide-not-drawn switch, its Cancel nothing.
TEST_F(OverlayDialogTest, TheLegendsAtomTypesAreChosenInTheirOwnDialog)
{
    CLegendDlg dialog;
    dialog.SetLegend(CLegend(), TRUE);
    dialog.m_atomTypes.Add(CAtomType(11, 1));
    dialog.m_atomTypes.Add(CAtomType(17, -1));
    dialog.m_atomTypes.Add(CAtomType(8, -2));
    // Marks the third type as left out of the legend, so its row must start unchecked while the
    // first two are checked.
    dialog.m_atomTypes[2].options = AtomTypeNotInLegend;
    // Opens the selection twice. The two handlers added for it below are used in the order they
    // were added: the first cancels, the second accepts.
    HeadlessDialogs().Add(IDD_LEGEND, [](CDialog& d) {
        ClickButton(d, IDC_LEGEND_SELECT);
        EXPECT_FALSE(IsEnabled(d, IDC_OVERLAY_APPLY)) << "cancelled";
        ClickButton(d, IDC_LEGEND_SELECT);
        EXPECT_TRUE(IsEnabled(d, IDC_OVERLAY_APPLY));
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add(IDD_LEGEND_SELECT, [&](CDialog& select) {
        auto* list = static_cast<CCheckListBox*>(select.GetDlgItem(IDC_LEGEND_SELECT_TYPES));
        // Changes both a row and the switch before cancelling. The second handler finds the first
        // row checked and the switch off again, which shows that the changes were dropped.
        list->SetCheck(0, BST_UNCHECKED);
        ClickButton(select, IDC_LEGEND_SELECT_HIDE_UNUSED);
        ClickButton(select, IDCANCEL);
    });
    HeadlessDialogs().Add(IDD_LEGEND_SELECT, [&](CDialog& select) {
        auto* list = static_cast<CCheckListBox*>(select.GetDlgItem(IDC_LEGEND_SELECT_TYPES));
        ASSERT_EQ(3, list->GetCount());
        for (int row = 0; row < 3; ++row) {
            CString name;
            list->GetText(row, name);
            // Row and atom type have the same index, and the checks after DoModal rely on that
            // order as well.
            EXPECT_EQ(dialog.m_atomTypes[row].name, name);
            EXPECT_EQ(row < 2 ? BST_CHECKED : BST_UNCHECKED, list->GetCheck(row)) << row;
        }
        EXPECT_EQ(UINT(BST_UNCHECKED), select.IsDlgButtonChecked(IDC_LEGEND_SELECT_HIDE_UNUSED));
        // The user clicks the first row's check box and checks the third row.
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
        // Clears the option bit that was set at the start. The click above did the reverse for the
        // first row, and the second row is left alone, so all three outcomes are covered.
        list->SetCheck(2, BST_CHECKED);
        ClickButton(select, IDC_LEGEND_SELECT_HIDE_UNUSED);
        ClickButton(select, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // Only the one bit is compared, so other options of the type do not affect the result.
    EXPECT_EQ(AtomTypeNotInLegend, dialog.m_atomTypes[0].options & AtomTypeNotInLegend);
    EXPECT_EQ(0, dialog.m_atomTypes[1].options & AtomTypeNotInLegend);
    EXPECT_EQ(0, dialog.m_atomTypes[2].options & AtomTypeNotInLegend);
    EXPECT_EQ(1, dialog.m_hideNotDrawn);
    CLegend legend;
    BOOL show = FALSE;
    dialog.GetLegend(legend, show);
    // The switch chosen in the inner dialog reaches the legend as bit 1 of its type, by way of
    // m_hideNotDrawn.
    EXPECT_EQ(1, legend.type & 1);
}

}  // namespace
