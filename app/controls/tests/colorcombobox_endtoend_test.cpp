// A dialog with a colour combo box, played by the user: "New color" chosen, a colour answered in
// the colour dialog, the dialog accepted, and the colour kept in the settings.
#include "app/controls/colorcombobox.h"
#include "model/base/conf.h"
#include "platform/gdi/recordingdc.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/colordialog.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"
#include "resources/resourceareas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr UINT IDD_ATOM_COLOR = 500;
constexpr UINT IDC_ATOM_COLOR = 1142;

// Uses the box as a dialog does: filled from the settings when it opens, read and remembered when
// it is accepted. The members are public so that the scripts and checks can reach them.
class CAtomColorDlg : public CDialog {
public:
    CAtomColorDlg() : CDialog(IDD_ATOM_COLOR) {}

    CColorComboBox m_colorBox;
    COLORREF m_color = 0x0000FF;
    // The colour selected at each notification, which shows both how often the dialog was told and
    // what it would have read then.
    std::vector<COLORREF> m_changes;

protected:
    BOOL OnInitDialog() override
    {
        // The box is attached to the template's control, not made with Create, so its notification
        // after "New color" relies on the control's own id. It must be attached before it can be
        // filled, and filled before a colour is selected.
        m_colorBox.SubclassDlgItem(IDC_ATOM_COLOR, this);
        m_colorBox.FillColors(theConf.Colors.CustomColorCount, theConf.Colors.CustomColor);
        m_colorBox.SelectColor(m_color);
        return CDialog::OnInitDialog();
    }
    void OnOK() override
    {
        m_color = m_colorBox.GetSelectedColor();
        // Cancel does not come through here, so a cancelled dialog leaves the settings' list
        // alone.
        m_colorBox.RememberCustomColors();
        CDialog::OnOK();
    }
    void OnColorChange() { m_changes.push_back(m_colorBox.GetSelectedColor()); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAtomColorDlg, CDialog)
ON_CBN_SELCHANGE(IDC_ATOM_COLOR, &CAtomColorDlg::OnColorChange)
END_MESSAGE_MAP()

class ColorComboBoxEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument, 0, keeps a value the environment already has.
        setenv("PELORIN_PROFILE", (std::filesystem::current_path() / "profile.ini").c_str(), 0);
        app.SetRegistryKey("Ostrand");
        // Removes the profile an earlier run left behind, so the values read back later come from
        // this test.
        std::filesystem::remove(app.GetProfileStore().Path());
        InstallStringTable(resources::ShellStrings());
        InstallDialogTemplates({{IDD_ATOM_COLOR,
                                 "Atom color",
                                 WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                                 0,
                                 0,
                                 160,
                                 60,
                                 8,
                                 "MS Shell Dlg",
                                 {
                                     {"COMBOBOX", IDC_ATOM_COLOR, "",
                                      WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 7, 7, 100, 120},
                                     {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 40, 50, 14},
                                     {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 62, 40, 50, 14},
                                 }}});
        theConf.SetDefaults();
        HeadlessDialogs().Clear();
    }
    void TearDown() override { HeadlessDialogs().Clear(); }

    CWinApp app{"Pelorin"};
};

TEST_F(ColorComboBoxEndToEnd, ANewColourIsChosenShownAndRemembered)
{
    CAtomColorDlg dialog;
    // Scripts are added before DoModal because the dialog runs inside that call. This one is tied
    // to the dialog's template; the one for the colour dialog is added without an id.
    HeadlessDialogs().Add(IDD_ATOM_COLOR, [&](CDialog& d) {
        EXPECT_EQ(3, dialog.m_colorBox.GetCurSel()) << "red, the starting colour";
        // Twelve standard colours take the indexes 0 to 11, so "New color" is at 12.
        ChooseItem(d, IDC_ATOM_COLOR, 12);  // "New color"

        // The colour dialog answered 0x123456: a new entry after the standard colours, selected,
        // and the dialog told.
        ASSERT_EQ(14, dialog.m_colorBox.GetCount());
        EXPECT_EQ(12, dialog.m_colorBox.GetCurSel());
        EXPECT_EQ(0x123456u, dialog.m_colorBox.GetSelectedColor());
        // One entry only: the choice of "New color" itself is kept from the dialog, and the
        // accepted colour is announced once.
        EXPECT_EQ(std::vector<COLORREF>{0x123456}, dialog.m_changes);
        CRecordingDC dc;
        dialog.m_colorBox.DrawItems(dc);
        const std::vector<DCCall> texts = dc.CallsNamed("TextOut");
        // One text for the field and one for each of the fourteen items, so item n is at texts[n +
        // 1].
        ASSERT_EQ(15u, texts.size());
        EXPECT_EQ("(86,52,18)", texts[0].text) << "the field";
        EXPECT_EQ("(86,52,18)", texts[1 + 12].text) << "the list's entry 12";
        EXPECT_EQ("New color", texts.back().text);
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([](CDialog& colors) {
        // The decimal values make up 0x123456: 86 is 0x56 in the low byte, 52 is 0x34 and 18 is
        // 0x12.
        TypeText(colors, COLOR_RED, "86");
        TypeText(colors, COLOR_GREEN, "52");
        TypeText(colors, COLOR_BLUE, "18");
        ClickButton(colors, IDOK);
    });

    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(2u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(0x123456u, dialog.m_color);
    // The twelve standard colours and the new one, which takes index 12, the first of the user's
    // places.
    EXPECT_EQ(13, theConf.Colors.CustomColorCount);
    EXPECT_EQ(0x123456u, theConf.Colors.CustomColor[12]);

    theConf.SaveToProfile();
    EXPECT_EQ(13, int(app.GetProfileInt("Colors", "CustomColorCount", 0)));
    // The profile keeps the colour as eight hexadecimal digits.
    EXPECT_STREQ("00123456", app.GetProfileString("Colors", "CustomColor12", ""));

    // The next dialog offers the colour among the user's.
    CAtomColorDlg next;
    next.m_color = 0x123456;
    HeadlessDialogs().Add(IDD_ATOM_COLOR, [&](CDialog&) {
        // Thirteen colours from the settings and "New color". The selected colour is already among
        // them, so selecting it adds nothing.
        EXPECT_EQ(14, next.m_colorBox.GetCount());
        EXPECT_EQ(12, next.m_colorBox.GetCurSel());
    });
    // The script only looks and presses no button, and the dialog ends as cancelled.
    EXPECT_EQ(IDCANCEL, next.DoModal());
}

TEST_F(ColorComboBoxEndToEnd, ACancelledNewColourLeavesNoColourAndNothingRemembered)
{
    CAtomColorDlg dialog;
    HeadlessDialogs().Add(IDD_ATOM_COLOR, [&](CDialog& d) {
        ChooseItem(d, IDC_ATOM_COLOR, 12);
        // "New color" is still selected, but the dialog was not told of any change.
        EXPECT_EQ(12, dialog.m_colorBox.GetCurSel());
        EXPECT_TRUE(dialog.m_changes.empty());
        ClickButton(d, IDOK);
    });
    // No script for the colour dialog: it is cancelled.
    ASSERT_EQ(IDOK, dialog.DoModal());
    // Accepting now replaces the red the dialog began with by "no colour", since that is what the
    // selected item carries.
    EXPECT_EQ(kNoColorChoice, dialog.m_color);
    EXPECT_EQ(12, theConf.Colors.CustomColorCount);
}

}  // namespace
