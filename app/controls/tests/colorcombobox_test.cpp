/*
 * Checks the colour box inside a plain parent window, from the names of colours to the choices the
 * parent hears of. Before each fixture test the string table and the default settings are
 * installed and an empty box is created, so a test fills the box before using it. The settings'
 * list is shared by the whole program, and tests that change it rely on the next set-up to restore
 * it. Choices go through the simulated user input, with scripts answering the colour dialog, and
 * drawing is read back from a recording device context.
 */
#include "app/controls/colorcombobox.h"
#include "model/base/conf.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/colordialog.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"
#include "resources/resourceareas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr UINT IDC_COLOR = 1142;

// A window holding the box, noting the sender of each selection change of IDC_COLOR it is told of.
class ColorParent : public CWnd {
public:
    std::vector<CWnd*> changes;

    // The handler for the selection change gets no arguments, so the sender is noted here, before
    // the base class dispatches the message.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_sender = reinterpret_cast<CWnd*>(lParam);
        return CWnd::OnCommand(wParam, lParam);
    }
    void OnColorChange() { changes.push_back(m_sender); }

private:
    CWnd* m_sender = nullptr;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColorParent, CWnd)
ON_CBN_SELCHANGE(IDC_COLOR, &ColorParent::OnColorChange)
END_MESSAGE_MAP()

class ColorComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable(resources::ShellStrings());
        theConf.SetDefaults();
        // Scripts and recorded runs are held outside the fixture; clearing them keeps one test's
        // from reaching the next.
        HeadlessDialogs().Clear();
        parent.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(10, 10, 160, 200),
                                 &parent, IDC_COLOR));
    }
    void TearDown() override { HeadlessDialogs().Clear(); }

    void FillFromSettings() { combo.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor); }

    // Declared before the box, so the box is destroyed first, while its parent still exists.
    ColorParent parent;
    CColorComboBox combo;
};

CString NameOf(COLORREF colour)
{
    CString text = "unchanged";
    const int made = ColorName(text, colour);
    return made ? text : CString(text.IsEmpty() ? "<none>" : "<kept text>");
}

TEST(ColorName, NamesTheStandardColoursAndSpellsOutTheOthers)
{
    InstallStringTable(resources::ShellStrings());
    // The last rows lie around the limits: 0x1000000 is the first value above the colours, and
    // 0xFFFFFFFE is just below "Auto", which alone among the values above 0xFFFFFF has a name.
    const struct {
        COLORREF colour;
        const char* text;
    } cases[] = {
        {0xFFFFFFFF, "Auto"},     {0x000000, "Black"},     {0xFFFFFF, "White"},       {0x0000FF, "Red"},
        {0xFF0000, "Blue"},       {0x00FF00, "Green"},     {0x00FFFF, "Yellow"},      {0xFFFF00, "Cyan"},
        {0xFF00FF, "Purple"},     {0x404040, "Dark grey"}, {0x808080, "Medium grey"}, {0xC0C0C0, "Light grey"},
        {0x123456, "(86,52,18)"}, {0x000001, "(1,0,0)"},   {0x1000000, "<none>"},     {0x80000000, "<none>"},
        {0xFFFFFFFE, "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, NameOf(c.colour)) << std::hex << c.colour;
}

TEST_F(ColorComboBoxTest, FillsTheStandardColoursWithNewColorLast)
{
    FillFromSettings();
    ASSERT_EQ(13, combo.GetCount());
    // The box's index equals the list's index, which RememberCustomColors relies on when it skips
    // the first twelve items.
    for (int i = 0; i < kStandardColors; ++i)
        EXPECT_EQ(theConf.Colors.CustomColor[i], COLORREF(combo.GetItemData(i))) << i;
    EXPECT_EQ(kNoColorChoice, COLORREF(combo.GetItemData(12)));
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(kNoColorChoice, combo.GetSelectedColor());

    // Each colour once; the unset entries (no colour) add nothing; refilling starts afresh.
    const COLORREF colours[] = {0x0000FF, 0x123456, 0x0000FF, kNoColorChoice, 0x654321};
    // Of the five values the second red and the kNoColorChoice are passed over, leaving three
    // colours and "New color". 0x654321 therefore lands at 2.
    combo.FillColors(5, colours);
    ASSERT_EQ(4, combo.GetCount());
    EXPECT_EQ(0x654321u, COLORREF(combo.GetItemData(2)));
    EXPECT_EQ(kNoColorChoice, COLORREF(combo.GetItemData(3)));
    // A negative count is taken as 0, and only "New color" remains.
    combo.FillColors(-3, colours);
    EXPECT_EQ(1, combo.GetCount());
}

TEST_F(ColorComboBoxTest, SelectsColoursAndInsertsNewOnesAfterTheStandardColours)
{
    FillFromSettings();
    // Index 12 is where "New color" stood; it moves to 13.
    EXPECT_EQ(12, combo.SelectColor(0x123456));
    EXPECT_EQ(14, combo.GetCount());
    EXPECT_EQ(12, combo.GetCurSel());
    EXPECT_EQ(0x123456u, combo.GetSelectedColor());
    EXPECT_EQ(kNoColorChoice, COLORREF(combo.GetItemData(13)));

    // A second new colour comes before the first; a known one is found.
    EXPECT_EQ(12, combo.SelectColor(0x000102));
    // 0x123456 was pushed from 12 to 13 by the colour inserted before it, and is found there
    // without a third insertion.
    EXPECT_EQ(13, combo.SelectColor(0x123456));
    EXPECT_EQ(15, combo.GetCount());
    EXPECT_EQ(0, combo.SelectColor(kAutoColor));
    EXPECT_EQ(kAutoColor, combo.GetSelectedColor());
    EXPECT_EQ(3, combo.SelectColor(0x0000FF));

    // Clears the selection without adding an item, so the count stays at 15.
    EXPECT_EQ(CB_ERR, combo.SelectColor(kNoColorChoice));
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(15, combo.GetCount());
    // The last of the fifteen items is "New color". Here it is really selected, unlike above, yet
    // the answer is the same.
    combo.SetCurSel(14);
    EXPECT_EQ(kNoColorChoice, combo.GetSelectedColor()) << "New color is no colour";

    // A short list takes the colour before New color.
    const COLORREF two[] = {0x000000, 0xFFFFFF};
    combo.FillColors(2, two);
    // The box holds three items, so the usual place 12 is cut down to 2, the index of "New color".
    EXPECT_EQ(2, combo.SelectColor(0x123456));
    EXPECT_EQ(kNoColorChoice, COLORREF(combo.GetItemData(3)));
}

// A box that keeps strings names its items, so that a display showing only texts shows them.
TEST_F(ColorComboBoxTest, ABoxWithStringsKeepsTheColoursNames)
{
    CColorComboBox named;
    // The id differs from the fixture's box, which is a child of the same parent.
    ASSERT_TRUE(named.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(10, 10, 160, 200), &parent, IDC_COLOR + 1));
    named.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
    named.SelectColor(0x123456);
    const char* expected[] = {"Auto", "Black",  "White",     "Red",         "Blue",       "Green",      "Yellow",
                              "Cyan", "Purple", "Dark grey", "Medium grey", "Light grey", "(86,52,18)", "New color"};
    ASSERT_EQ(14, named.GetCount());
    for (int i = 0; i < 14; ++i) {
        CString text;
        named.GetLBText(i, text);
        EXPECT_STREQ(expected[i], text) << i;
    }
}

TEST_F(ColorComboBoxTest, RemembersTheUsersNewColoursNewestFirst)
{
    FillFromSettings();
    combo.SelectColor(0x000001);
    // Inserted at 12, it pushes 0x000001 to 13. Remembering starts at the end of the box, so
    // 0x000001 enters the list first and is then pushed to 13 by 0x000002.
    combo.SelectColor(0x000002);  // newest, at 12
    EXPECT_EQ(2, combo.RememberCustomColors());
    EXPECT_EQ(14, theConf.Colors.CustomColorCount);
    EXPECT_EQ(0x000002u, theConf.Colors.CustomColor[12]);
    EXPECT_EQ(0x000001u, theConf.Colors.CustomColor[13]);
    EXPECT_EQ(0, combo.RememberCustomColors()) << "known colours are not added twice";

    // A full list drops its oldest colour.
    theConf.Colors.CustomColorCount = CConf::kCustomColors;
    // Fills the user's eight places with 0x0C00 at 12 up to 0x1300 at 19, the last being the
    // oldest.
    for (int i = 12; i < CConf::kCustomColors; ++i)
        theConf.Colors.CustomColor[i] = COLORREF(0x100 * i);
    FillFromSettings();
    combo.SelectColor(0x123456);
    // The other eight are already in the list, so only 0x123456 is added; the count stays at its
    // limit of 20.
    EXPECT_EQ(1, combo.RememberCustomColors());
    EXPECT_EQ(20, theConf.Colors.CustomColorCount);
    EXPECT_EQ(0x123456u, theConf.Colors.CustomColor[12]);
    EXPECT_EQ(0x0C00u, theConf.Colors.CustomColor[13]);
    // Each colour moved up one place: 0x1200 went from 18 to 19, over 0x1300.
    EXPECT_EQ(0x1200u, theConf.Colors.CustomColor[19]) << "0x1300, the oldest, is gone";

    // A list without its standard colours takes nothing.
    theConf.Colors.CustomColorCount = 11;
    combo.SelectColor(0x777777);
    // The new colour stays in the box, but the list is one short of its twelve standard colours
    // and is left as it is.
    EXPECT_EQ(0, combo.RememberCustomColors());
    EXPECT_EQ(11, theConf.Colors.CustomColorCount);
}

TEST_F(ColorComboBoxTest, DrawsAColourBoxAndTheNameOfEachItem)
{
    FillFromSettings();
    combo.SelectColor(0x123456);
    EXPECT_EQ(12, combo.GetItemHeight(0));
    // Index -1 asks for the height of the field, not of a list item.
    EXPECT_EQ(12, combo.GetItemHeight(-1));

    CRecordingDC dc;
    // The field, then the list's fourteen rows.
    ASSERT_EQ(15, combo.DrawItems(dc));
    const std::vector<DCCall> fills = dc.CallsNamed("FillSolidRect");
    const std::vector<DCCall> texts = dc.CallsNamed("TextOut");
    const std::vector<DCCall> boxes = dc.CallsNamed("Rectangle");
    ASSERT_EQ(15u, fills.size());
    ASSERT_EQ(15u, texts.size());
    // Fifteen drawings, of which only the one for "New color" lacks a box.
    ASSERT_EQ(14u, boxes.size()) << "New color has no box";

    // The list's selected row: the colour's values in white on navy, its box outlined in black.
    const DCCall& fill = fills[13];
    // The fill's arguments are left, top, width, height and colour, so the bottom is the top plus
    // args[3]. Index 13 is item 12, as the field is drawn first.
    const LONG left = fill.args[0];
    const LONG top = fill.args[1];
    const LONG bottom = top + fill.args[3];
    EXPECT_EQ(LONG(0x800000), fill.args[4]);
    EXPECT_EQ("(86,52,18)", texts[13].text);
    EXPECT_EQ((std::vector<LONG>{left + 20, top + 2}), texts[13].args);
    EXPECT_EQ(RGB(255, 255, 255), texts[13].state.textColor);
    EXPECT_EQ(TRANSPARENT, texts[13].state.bkMode);
    EXPECT_EQ((std::vector<LONG>{left + 2, top + 2, left + 18, bottom - 2}), boxes[13].args);
    EXPECT_EQ(0x123456u, boxes[13].state.logBrush.lbColor);
    EXPECT_EQ(RGB(0, 0, 0), boxes[13].state.logPen.lopnColor);

    // The field shows the selected colour too; an ordinary row is black on white.
    EXPECT_EQ("(86,52,18)", texts[0].text);
    // Index 4 is item 3, red, which is not selected.
    EXPECT_EQ(LONG(0xFFFFFF), fills[4].args[4]);
    EXPECT_EQ("Red", texts[4].text);
    EXPECT_EQ(RGB(0, 0, 0), texts[4].state.textColor);
    EXPECT_EQ(0x0000FFu, boxes[4].state.logBrush.lbColor);
    EXPECT_EQ("New color", texts[14].text);
    // The drawing leaves the context as it found it.
    EXPECT_EQ(RGB(0, 0, 0), dc.State().textColor);
    EXPECT_EQ(OPAQUE, dc.State().bkMode);

    // Disabled: grey on light grey.
    combo.EnableWindow(FALSE);
    dc.ClearCalls();
    // With nothing selected no row is drawn in the selected colours, which would otherwise win
    // over the disabled ones.
    combo.SetCurSel(-1);
    combo.DrawItems(dc);
    const std::vector<DCCall> greyFills = dc.CallsNamed("FillSolidRect");
    const std::vector<DCCall> greyTexts = dc.CallsNamed("TextOut");
    // Fill 0 is the field's, so fill 1 is the first row's. The empty field writes no text, so
    // among the texts the first row is at 0.
    EXPECT_EQ(LONG(0xC0C0C0), greyFills[1].args[4]);
    EXPECT_EQ(RGB(128, 128, 128), greyTexts[0].state.textColor);
    EXPECT_EQ("Auto", greyTexts[0].text);
    EXPECT_EQ(14u, greyTexts.size()) << "an empty field has no text";
}

TEST_F(ColorComboBoxTest, OrdinaryChoicesReachTheParent)
{
    FillFromSettings();
    ChooseItem(parent, IDC_COLOR, 3);
    // The parent is told once, with the box as the sender.
    EXPECT_EQ((std::vector<CWnd*>{&combo}), parent.changes);
    EXPECT_EQ(0x0000FFu, combo.GetSelectedColor());
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
}

TEST_F(ColorComboBoxTest, NewColorCancelledLeavesNoColour)
{
    FillFromSettings();
    HeadlessDialogs().Add([](CDialog& dialog) {
        // A value typed before cancelling must not reach the box.
        TypeText(dialog, COLOR_RED, "86");
        ClickButton(dialog, IDCANCEL);
    });
    ChooseItem(parent, IDC_COLOR, 12);
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(IDCANCEL, HeadlessDialogs().Runs()[0].result);
    // "New color" remains selected, no item is added and the parent hears nothing.
    EXPECT_EQ(12, combo.GetCurSel());
    EXPECT_EQ(13, combo.GetCount());
    EXPECT_EQ(kNoColorChoice, combo.GetSelectedColor());
    EXPECT_TRUE(parent.changes.empty());
}

TEST_F(ColorComboBoxTest, NewColorInABoxAttachedToADialogControlTellsTheParentItsControlId)
{
    // A box that takes over an existing control records no id of its own.
    combo.DestroyWindow();
    // A plain combo box stands in for the control a dialog template would create, with the id the
    // parent listens for.
    CComboBox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, CRect(10, 10, 160, 200),
                             &parent, IDC_COLOR));
    CColorComboBox attached;
    // Create is not called on this box, so its recorded id stays 0 and the notification has to
    // take the control's id.
    ASSERT_TRUE(attached.SubclassDlgItem(IDC_COLOR, &parent));
    attached.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
    HeadlessDialogs().Add([](CDialog& dialog) {
        // Only blue is typed; the colour dialog opens on 0, so red and green stay 0 and the answer
        // is 0xFF0000.
        TypeText(dialog, COLOR_BLUE, "255");
        ClickButton(dialog, IDOK);
    });
    ChooseItem(parent, IDC_COLOR, 12);
    EXPECT_EQ(0xFF0000u, attached.GetSelectedColor()) << "blue is found, not added";
    EXPECT_EQ(4, attached.GetCurSel());
    // The parent's handler is bound to IDC_COLOR, so this entry shows that the message carried the
    // control's id.
    EXPECT_EQ((std::vector<CWnd*>{&attached}), parent.changes);
}

}  // namespace
