// The powder settings, the dummy atoms' coefficients and the diagram settings sheet, run headless
// through the dialog service as a user would fill them in.
#include "powder/dialogs/diagramsettingssheet.h"
#include "powder/dialogs/powderdumscatterdlg.h"
#include "powder/dialogs/powdersettingsdlg.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"
#include "powder/peakassignment.h"
#include "powder/powder.h"
#include "resources/programresources.h"

#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The main window, which counts the diagram's redraw requests.
class CRedrawFrame : public CFrameWnd {
public:
    // Starts at 0 with each test's new frame; a test reads it while its dialog is still open to
    // tell an Apply from the closing.
    int redraws = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_REDRAWDIAGRAM)
            ++redraws;
        // Counted messages go on to the base class like the others, so the frame behaves as an
        // ordinary one.
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A test queues a script with HeadlessDialogs().Add before it calls DoModal; the script then acts
// on the open dialog and must close it itself. It captures locals by reference, which is sound
// because DoModal returns before they go out of scope. Message boxes are collected by
// HeadlessPrompt and read back through Messages().
class PowderDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        resources::InstallProgramResources();
        m_app = std::make_unique<CWinApp>("Pelorin");
        // Held by a plain pointer without a delete: a frame window is freed along with the
        // destruction of its window, which TearDown brings about.
        m_frame = new CRedrawFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin"));
        // Dialogs that look for the application's main window find the counting frame.
        m_app->m_pMainWnd = m_frame;
        // Scripts or messages left over from an earlier test would otherwise be taken for this
        // one's.
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
    void TearDown() override
    {
        // The frame goes before the application object; the check covers a frame that was not
        // created or is already gone.
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
        m_app.reset();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        InstallStringTable({});
        theConf.SetDefaults();
    }
    static CString TextOf(CWnd& dialog, UINT id)
    {
        CString text;
        dialog.GetDlgItem(int(id))->GetWindowText(text);
        return text;
    }
    static bool Checked(CWnd& dialog, UINT id)
    {
        // The id must belong to a button, since the result of the cast is used without a test for
        // null.
        return dynamic_cast<CButton*>(dialog.GetDlgItem(int(id)))->GetCheck() == BST_CHECKED;
    }
    std::vector<CString> Messages() const
    {
        std::vector<CString> texts;
        for (const auto& m : HeadlessPrompt().Messages())
            texts.push_back(m.text);
        return texts;
    }

    TempFolder m_temp;
    // Declared after m_temp because it takes its path from there, and destroyed before it, so the
    // variable does not outlast the folder. It points the profile to a file of this test alone.
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    std::unique_ptr<CWinApp> m_app;
    CRedrawFrame* m_frame = nullptr;
};

TEST_F(PowderDialogsTest, AutoLimitsShowAsAutoAndAnyCaseStoresThemAgain)
{
    CPowder p;
    // -999 is the stored form of an automatic limit; the dialog shows it as "auto".
    p.twoThetaMin = -999.0f;
    p.twoThetaMax = 80;
    CPowderSettingsDlg dialog;
    LoadPowderSettings(dialog, p);
    CString shownMin, shownMax;
    // One limit is shown as auto and the other as 80; typing "AuTo" over the 80 must then store
    // -999 for both, whatever the case of the letters.
    HeadlessDialogs().Add([&](CDialog& d) {
        shownMin = TextOf(d, IDC_POWDER_MIN);
        shownMax = TextOf(d, IDC_POWDER_MAX);
        TypeText(d, IDC_POWDER_MAX, "AuTo");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("auto", shownMin.GetString());
    EXPECT_STREQ("80", shownMax.GetString());
    // The powder changes only here: the dialog works on its own members between Load and Store.
    StorePowderSettings(dialog, p);
    EXPECT_FLOAT_EQ(-999.0f, p.twoThetaMin);
    EXPECT_FLOAT_EQ(-999.0f, p.twoThetaMax);
}

TEST_F(PowderDialogsTest, WavelengthsInNanometresAndKilovoltsBecomeAngstroms)
{
    struct Case {
        const char* typed;
        int unit;
        double stored;
    };
    // Unit 0 is ångström, 1 nanometre and 2 kiloelectronvolt. 0.15406 nm times 10 is 1.5406, and
    // 8.04 keV is about 12.398 / 8.04 = 1.542. The last case is text in the form of a list entry,
    // of which only the leading number counts.
    const Case cases[] = {
        {"0.15406", 1, 1.5406},
        {"8.04", 2, WavelengthFromEnergy(8.04)},
        {"0.7093187 = Mo-Ka1", 0, 0.7093187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CPowderSettingsDlg dialog;
        CString energy;
        HeadlessDialogs().Add([&](CDialog& d) {
            // The unit is chosen before the number is typed, so that the number is read in the new
            // unit and not converted from the old one.
            ChooseItem(d, IDC_POWDER_UNIT, c.unit);
            TypeText(d, IDC_POWDER_WAVELENGTH, c.typed);
            energy = TextOf(d, IDC_POWDER_ENERGY);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_NEAR(c.stored, dialog.m_wavelength, 1e-9);
        // The energy's wavelength is shown beside the field.
        EXPECT_EQ(c.unit == 2, !energy.IsEmpty()) << energy.GetString();
    }
    // The wavelength list offers every anode's two lines.
    CPowderSettingsDlg dialog;
    int entries = 0;
    CString first;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(int(IDC_POWDER_WAVELENGTH)));
        entries = list->GetCount();
        list->GetLBText(0, first);
        ClickButton(d, IDCANCEL);
    });
    dialog.DoModal();
    // Nine anodes with two lines each.
    EXPECT_EQ(18, entries);
    EXPECT_STREQ("2.289760 = Cr-Ka1", first.GetString());
}

TEST_F(PowderDialogsTest, BadNumbersKeepTheDialogOpenWithTheFrameworksMessages)
{
    CPowderSettingsDlg dialog;
    // With profile 0 the width field is disabled, and the bad width below could not be tried.
    dialog.m_profile = 1;
    INT_PTR ended = 0;
    // A single script presses OK three times. The first two are refused, so the dialog stays open
    // and the script can correct the field and go on; the third closes it.
    HeadlessDialogs().Add([&](CDialog& d) {
        TypeText(d, IDC_POWDER_WAVELENGTH, "copper");
        ClickButton(d, IDOK);
        TypeText(d, IDC_POWDER_WAVELENGTH, "1.54");
        TypeText(d, IDC_POWDER_FWHM, "20");
        ClickButton(d, IDOK);
        TypeText(d, IDC_POWDER_FWHM, "0.1");
        ClickButton(d, IDOK);
    });
    ended = dialog.DoModal();
    EXPECT_EQ(IDOK, ended);
    const auto texts = Messages();
    // One message for each refused OK and none for the third: "copper" is no number, and 20 is
    // above the limit of 10.
    ASSERT_EQ(2u, texts.size());
    EXPECT_STREQ("Enter a number.", texts[0].GetString());
    EXPECT_NE(-1, texts[1].Find("Enter a number between 0.001 and 10"));
    EXPECT_FLOAT_EQ(0.1f, dialog.m_fwhm);
}

TEST_F(PowderDialogsTest, RadiationButtonsSetTheFactorsAndTheCodesComeBack)
{
    struct Case {
        UINT button;
        bool lorentz, polarisation;
        int code;
    };
    // Electrons take neither factor, neutrons and synchrotron radiation only the Lorentz factor,
    // X-rays both.
    const Case cases[] = {
        {IDC_POWDER_NEUTRON, true, false, 11},
        {IDC_POWDER_SYNCHROTRON, true, false, 10},
        {IDC_POWDER_ELECTRON, false, false, 32},
        {IDC_POWDER_XRAY, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CPowder p;
        // A code that none of the cases expects, so the stored value has to come from the button
        // pressed.
        p.radiationCode = 22;
        CPowderSettingsDlg dialog;
        LoadPowderSettings(dialog, p);
        bool lorentz = false, polarisation = false;
        HeadlessDialogs().Add([&](CDialog& d) {
            ClickButton(d, int(c.button));
            // Read straight after the click, while the dialog is open: the button itself must set
            // the boxes, not the OK.
            lorentz = Checked(d, IDC_POWDER_LORENTZ);
            polarisation = Checked(d, IDC_POWDER_POLARISATION);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(c.lorentz, lorentz);
        EXPECT_EQ(c.polarisation, polarisation);
        StorePowderSettings(dialog, p);
        EXPECT_EQ(c.code, p.radiationCode);
        // Opened again, the same button is chosen.
        CPowderSettingsDlg again;
        // The way back: a second dialog loaded from the stored code has to choose the button that
        // produced it.
        LoadPowderSettings(again, p);
        bool chosen = false;
        HeadlessDialogs().Add([&](CDialog& d) {
            chosen = Checked(d, c.button);
            ClickButton(d, IDCANCEL);
        });
        again.DoModal();
        EXPECT_TRUE(chosen);
    }
}

TEST_F(PowderDialogsTest, TheProfileFieldsFollowTheProfileAndTheLocks)
{
    CPowderSettingsDlg dialog;
    dialog.m_profile = 0;
    // The lock takes away the range fields independently of the profile, which governs eta and the
    // width.
    dialog.m_rangeLocked = TRUE;
    std::vector<BOOL> states;
    HeadlessDialogs().Add([&](CDialog& d) {
        const auto enabled = [&](UINT id) { return d.GetDlgItem(int(id))->IsWindowEnabled(); };
        // The first three states belong to profile 0 with the range locked, all disabled. Profile
        // 3 then enables both eta and the width, and profile 1 disables eta again.
        states = {enabled(IDC_POWDER_MIN), enabled(IDC_POWDER_ETA), enabled(IDC_POWDER_FWHM)};
        ChooseItem(d, IDC_POWDER_PROFILE, 3);
        states.push_back(enabled(IDC_POWDER_ETA));
        states.push_back(enabled(IDC_POWDER_FWHM));
        ChooseItem(d, IDC_POWDER_PROFILE, 1);
        states.push_back(enabled(IDC_POWDER_ETA));
        ClickButton(d, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ((std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE, TRUE, FALSE}), states);
}

TEST_F(PowderDialogsTest, DummyAtomSetsSurviveSwitchingTheRadiation)
{
    CPowderDumscatterDlg dialog;
    dialog.m_radiation = 0;
    // Set before the dialog opens, so the script can tell a stored neutron value from an empty
    // field.
    dialog.m_neutron = 5.8;
    CString label;
    bool secondHidden = false;
    HeadlessDialogs().Add([&](CDialog& d) {
        TypeText(d, IDC_DUMSCATTER_FIRST, "2.31");
        TypeText(d, IDC_DUMSCATTER_C, "0.2");
        // Switching has to keep what was typed for X-rays before the same field shows the neutron
        // value; the way back below shows the 2.31 again.
        ChooseItem(d, IDC_DUMSCATTER_RADIATION, 1);
        label = TextOf(d, IDC_DUMSCATTER_FIRST_LABEL);
        // Neutrons need the single number b, so the second coefficient's field disappears.
        secondHidden = !d.GetDlgItem(1605)->IsWindowVisible();
        EXPECT_STREQ("5.8", TextOf(d, IDC_DUMSCATTER_FIRST).GetString());
        TypeText(d, IDC_DUMSCATTER_FIRST, "6.1");
        ChooseItem(d, IDC_DUMSCATTER_RADIATION, 0);
        EXPECT_STREQ("2.31", TextOf(d, IDC_DUMSCATTER_FIRST).GetString());
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("b:", label.GetString());
    EXPECT_TRUE(secondHidden);
    EXPECT_DOUBLE_EQ(2.31, dialog.m_xray[0]);
    // C has index 8 in the set, behind the coefficients that start at index 0.
    EXPECT_DOUBLE_EQ(0.2, dialog.m_xray[8]);
    EXPECT_DOUBLE_EQ(6.1, dialog.m_neutron);
}

TEST_F(PowderDialogsTest, TheDiagramSheetStoresWidthsColoursAndAppliesThroughTheMainWindow)
{
    CStructure s;
    CPowder& p = s.powder;
    // Thicknesses are stored in tenths of the unit shown: 4 appears as 0.4.
    p.borderThickness = 4;
    p.iObsColor = RGB(255, 0, 0);
    p.peakColor = RGB(0, 128, 0);
    CDiagramSettingsSheet sheet(&s);
    sheet.LoadFromStructure();
    EXPECT_FLOAT_EQ(0.4f, sheet.m_styles.m_widths[0]);
    CString cancelAfterApply;
    int redrawsAtApply = -1;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& shown = dynamic_cast<CPropertySheet&>(d);
        // The styles page has to be the active one before its controls can be fetched.
        shown.SetActivePage(1);
        CPropertyPage* styles = shown.GetActivePage();
        // 0.26 is 2.6 tenths and is stored rounded, as 3.
        TypeText(*styles, IDC_STYLES_FIRST_WIDTH + 3, "0.26");
        // "New color" answered by no colour keeps the peaks' green.
        auto* peaks = dynamic_cast<CComboBox*>(styles->GetDlgItem(int(IDC_STYLES_FIRST_COLOR) + 5));
        peaks->SetCurSel(-1);
        // The observed colour becomes the standard blue.
        auto* observed = dynamic_cast<CColorComboBox*>(styles->GetDlgItem(int(IDC_STYLES_FIRST_COLOR) + 3));
        observed->SelectColor(RGB(0, 0, 255));
        ClickButton(d, ID_APPLY_NOW);
        // Noted before the sheet closes, so the one redraw can only come from Apply.
        redrawsAtApply = m_frame->redraws;
        cancelAfterApply = TextOf(d, IDCANCEL);
        // Closing by Cancel after Apply must not take back what was applied, as the checks below
        // confirm.
        ClickButton(d, IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(1, redrawsAtApply);
    EXPECT_STREQ("Close", cancelAfterApply.GetString());
    // Applied: the structure and the defaults of new structures.
    EXPECT_EQ(3, p.diffThickness);
    EXPECT_EQ(3, theConf.PowderPattern.DiffThickness);
    // A width that was not edited comes through the conversion to 0.4 and back unchanged.
    EXPECT_EQ(4, p.borderThickness);
    EXPECT_EQ(RGB(0, 0, 255), p.iObsColor);
    EXPECT_EQ(RGB(0, 0, 255), theConf.PowderPattern.IObsColor);
    EXPECT_EQ(RGB(0, 128, 0), p.peakColor);
}

TEST_F(PowderDialogsTest, TheDiagramPageMovesEveryChoice)
{
    CStructure s;
    // Starts with the grid on, so that the click on its box has to switch it off.
    s.powder.xUnit = 1;
    s.powder.drawGrid = 1;
    CDiagramSettingsSheet sheet(&s);
    sheet.LoadFromStructure();
    HeadlessDialogs().Add([](CDialog& d) {
        CPropertyPage* page = dynamic_cast<CPropertySheet&>(d).GetActivePage();
        ChooseItem(*page, IDC_DIAGRAM_X_UNIT, 3);
        ChooseItem(*page, IDC_DIAGRAM_Y_SCALING, 2);
        ChooseItem(*page, IDC_DIAGRAM_OBSERVED, 1);
        ChooseItem(*page, IDC_DIAGRAM_PEAKS, 2);
        ClickButton(*page, IDC_DIAGRAM_GRID);
        ClickButton(*page, IDC_DIAGRAM_CROSSHAIR);
        TypeText(*page, IDC_DIAGRAM_DIFF_HEIGHT, "1.5");
        // 1.5 is out of range, so this OK only brings up a message and the sheet stays open; the
        // 0.25 typed next lets the second OK close it.
        ClickButton(d, IDOK);
        TypeText(*page, IDC_DIAGRAM_DIFF_HEIGHT, "0.25");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    // The choices are in the sheet's pages after OK; this call writes them to the structure.
    sheet.StoreToStructure();
    const CPowder& p = s.powder;
    EXPECT_EQ(3, p.xUnit);
    EXPECT_EQ(2, p.yScaling);
    EXPECT_EQ(1, p.iObsStyle);
    EXPECT_EQ(2, p.peakStyle);
    EXPECT_EQ(0, p.drawGrid);
    EXPECT_EQ(1, p.crosshair);
    EXPECT_FLOAT_EQ(0.25f, p.diffHeight);
    EXPECT_EQ(1, theConf.PowderPattern.Crosshair);
    // Exactly one message: the refused 1.5, and nothing for the accepted 0.25.
    ASSERT_EQ(1u, Messages().size());
    EXPECT_NE(-1, Messages()[0].Find("between 0"));
}

}  // namespace
