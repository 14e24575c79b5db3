// The Diffraction commands of a document and the export of its diffraction data: the file types
// of the insert and save dialogs with their formats, the export options asked only when the
// pattern offers a choice, the notes of block intensities, and the profile type switched back and
// forth.
#include "rocksaltdocument.h"

#include "document/files/diffimportsheet.h"
#include "resources/resourceids.h"
#include "powder/diffexportoptions.h"
#include "powder/dialogs/powdersettingsdlg.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/userinput.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace documenttest;

namespace {

// Fixture on top of the rock salt document: it installs the texts and tables the diffraction
// dialogs draw on, and its helpers put peaks straight into the pattern, past the undo list. That
// is why a test can demand an undo count of exactly 0 or 1 afterwards.
class DiffractionCommands : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        std::vector<StringResource> strings;
        // The areas are joined first because the table is installed in a single call, and the
        // tests compare message texts that come from it.
        for (auto area : {resources::DocumentStrings(), resources::ShellStrings(), resources::DocumentFilesStrings(),
                          resources::PowderStrings(), resources::DocumentExportStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallPowderTables();
        resources::InstallPowderDiagramTables();
        // These settings are global and outlive a test. Starting both at type 1 is what lets a
        // test expect "salt.dif" as the first proposed name.
        theConf.Files.OpenDiffFormat = 1;
        theConf.Files.SaveDiffFormat = 1;
    }
    // A reference into the live document, so a change made through it is seen by the next command
    // without any store step.
    CPowder& Pattern() const { return m_doc->m_structure.powder; }
    static const std::vector<CScriptedPrompt::Message>& Messages() { return HeadlessPrompt().Messages(); }
    // Reads the whole file as text. A file that cannot be opened gives an empty string, so a
    // comparison with expected lines fails instead of crashing.
    static std::string Text(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void AddObservedPeaks(std::initializer_list<std::pair<float, float>> peaks) const
    {
        for (const auto& [twoTheta, intensity] : peaks) {
            CPeakObs peak;
            peak.twoTheta = twoTheta;
            peak.intensity = intensity;
            Pattern().observedPeaks.Add(peak);
        }
    }
    // An assigned peak; a negative observed position from -180 on marks a 2Theta block ending there.
    void AddAssignedPeak(float twoThetaObs, float intensityObs, float twoThetaCalc, float intensityCalc) const
    {
        CPeak peak;
        peak.twoThetaObs = twoThetaObs;
        peak.intensityObs = intensityObs;
        peak.twoThetaCalc = twoThetaCalc;
        peak.intensityCalc = intensityCalc;
        Pattern().assignedPeaks.Add(peak);
    }
    // Save Diffraction Data with the type (1-based) and the name typed; the name the dialog
    // proposed goes to proposed.
    void SaveAs(int type, const std::string& name, CString* proposed = nullptr)
    {
        // The script is queued before the command because the dialog is modal and plays it inside
        // the call. The proposed name is read before the type is chosen and the name typed over
        // it. Type 6 becomes list index 5.
        HeadlessDialogs().Add([type, name, proposed](CDialog& d) {
            if (proposed)
                d.GetDlgItemText(edt1, *proposed);
            ChooseItem(d, cmb1, type - 1);
            TypeText(d, edt1, name.c_str());
            ClickButton(d, IDOK);
        });
        m_doc->SaveDiffractionData();
    }
    // FALSE keeps the framework from disabling a command that has no handler, so a disabled result
    // can only come from a handler that says so.
    RecordedCmdUI Update(UINT id)
    {
        RecordedCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(m_doc, FALSE);
        return ui;
    }
};

// With observed peaks alone there is nothing to choose, so the number of dialogs run must be the
// same before and after the export.
TEST_F(DiffractionCommands, PeaksWithoutAChoiceAreWrittenAtOnceAndAFileThatCannotBeMadeIsNamed)
{
    AddObservedPeaks({{12.5f, 100.0f}, {31.75f, 1000.0f}});
    const size_t runs = HeadlessDialogs().Runs().size();
    ASSERT_TRUE(m_doc->ExportDiffractionData(TRUE, 64, Path("peaks.dif").c_str()));
    EXPECT_EQ(runs, HeadlessDialogs().Runs().size());
    EXPECT_EQ(
        "  12.500          100.0\n"
        "  31.750         1000.0\n",
        Text(Path("peaks.dif")));

    // A format that writes nothing of the peaks makes no file.
    EXPECT_FALSE(m_doc->ExportDiffractionData(TRUE, 'H', Path("none.hkl").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("none.hkl")));
    // Returning FALSE for a format with no output is silent; only the failure to create a file,
    // tried next, brings a message.
    EXPECT_TRUE(Messages().empty());

    // The folder "missing" does not exist, so creating the file in it fails and the message must
    // give the full path.
    const std::string missing = Path("missing/peaks.dif");
    EXPECT_FALSE(m_doc->ExportDiffractionData(TRUE, 64, missing.c_str()));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Cannot export diffraction data to file\n" + missing + "\n(Unable to create file.)",
              Messages()[0].text.GetString());
    // The type also holds the button flags, so the icon bits are masked out before comparing.
    EXPECT_EQ(UINT(MB_ICONEXCLAMATION), Messages()[0].type & MB_ICONMASK);
}

// The two kinds differ in number and values, one observed peak against two assigned ones, so the
// written lines show which kind was taken.
TEST_F(DiffractionCommands, BothKindsOfDataAskWhichAndCancelWritesNothing)
{
    AddObservedPeaks({{12.5f, 100.0f}});
    AddAssignedPeak(12.5f, 100.0f, 12.52f, 90.0f);
    AddAssignedPeak(20.0f, 40.0f, 20.01f, 50.0f);
    HeadlessDialogs().Add(IDD_DIFF_EXPORT_OPTIONS, [](CDialog& d) {
        // Calculated is preset where both exist; the choice of the list is the caller's.
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_EXPORT_DATA_CALCULATED));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_EXPORT_ORIGIN_PEAKS));
        ClickButton(d, IDOK);
    });
    ASSERT_TRUE(m_doc->ExportDiffractionData(TRUE, 64, Path("calc.dif").c_str()));
    EXPECT_EQ(
        "  12.520           90.0\n"
        "  20.010           50.0\n",
        Text(Path("calc.dif")));

    // Experimental means the observed peak list: one line comes out, although both assigned peaks
    // carry an observed position and intensity too.
    HeadlessDialogs().Add(IDD_DIFF_EXPORT_OPTIONS, [](CDialog& d) {
        ClickButton(d, IDC_EXPORT_DATA_EXPERIMENTAL);
        ClickButton(d, IDOK);
    });
    ASSERT_TRUE(m_doc->ExportDiffractionData(TRUE, 64, Path("obs.dif").c_str()));
    EXPECT_EQ("  12.500          100.0\n", Text(Path("obs.dif")));

    // Cancel returns FALSE like a failure, but leaves neither a file nor a message.
    HeadlessDialogs().Add(IDD_DIFF_EXPORT_OPTIONS, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_FALSE(m_doc->ExportDiffractionData(TRUE, 64, Path("cancelled.dif").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("cancelled.dif")));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DiffractionCommands, BlocksWrittenAtTheirMeanAreToldFiveAtMost)
{
    const std::string head =
        "Please note:\nAt least one block intensity has been encountered in the peak list.\nThe corresponding 2theta "
        "ranges will be replaced by mean values of 2theta when exporting:\n";
    // One block, exactly the limit of five, and one beyond it, where the list is cut short.
    for (const int blocks : {1, 5, 6}) {
        // The blocks of the round before must go, or their number would add up and the notes would
        // not match.
        Pattern().assignedPeaks.RemoveAll();
        // A block runs from the calculated position to the negated observed one. For i = 0 that is
        // 10 to 11, written at the mean 10.5; for i = 5 it is 20 to 21.
        for (int i = 0; i < blocks; ++i)
            AddAssignedPeak(-(11.0f + 2 * i), -999.0f, 10.0f + 2 * i, 100.0f);
        // Cleared in each round so that the count of exactly one message holds for this export
        // alone.
        HeadlessPrompt().Clear();
        ASSERT_TRUE(m_doc->ExportDiffractionData(TRUE, 64, Path("blocks.dif").c_str())) << blocks;
        ASSERT_EQ(1u, Messages().size()) << blocks;
        std::string expected = head;
        for (int i = 0; i < blocks && i < 5; ++i) {
            CString note;
            // Three decimals each: the first block reads "10.000 .. 11.000  ===>  10.500".
            note.Format("\n%5.3f .. %5.3f  ===>  %5.3f", 10.0f + 2 * i, 11.0f + 2 * i, 10.5f + 2 * i);
            expected += note.GetString();
        }
        // Five blocks are listed in full without this line; with six, the sixth is replaced by it.
        if (blocks > 5)
            expected += "\n(More...)";
        EXPECT_EQ(expected, Messages()[0].text.GetString()) << blocks;
        EXPECT_EQ(UINT(MB_ICONINFORMATION), Messages()[0].type & MB_ICONMASK);
    }
}

// Reflections and peaks are both present, so the chosen type decides which of them is written:
// type 6 takes the reflections, type 2 the peaks.
TEST_F(DiffractionCommands, SaveDiffractionDataPassesTheTypesFormatAndAppendsItsExtension)
{
    // The command stays disabled until the pattern holds some data to save.
    EXPECT_FALSE(Update(ID_SAVE_DIFFRACTION_DATA).enabled);
    CRefl r;
    r.h = 2;
    r.k = 0;
    r.l = 0;
    // The amplitude 3.0 appears squared as 9.00 in the file; the last column, 0.00, comes from a
    // field left at its default.
    r.fObs = 3.0;
    Pattern().calcReflections.Add(r);
    AddObservedPeaks({{31.75f, 1000.0f}});
    EXPECT_TRUE(Update(ID_SAVE_DIFFRACTION_DATA).enabled);

    // ShelX HKLF 4: the squared amplitudes of the reflections, the name given the type's extension.
    CString proposed;
    SaveAs(6, Path("shelx"), &proposed);
    // Compared as paths, so that on Windows a slash and a backslash count as the same separator.
    // The extension still belongs to type 1, remembered from the set-up.
    EXPECT_EQ(std::filesystem::path(Path("salt.dif")), std::filesystem::path(proposed.GetString()));
    EXPECT_EQ("   2   0   0    9.00    0.00\n", Text(Path("shelx.hkl")));
    EXPECT_EQ(6, theConf.Files.SaveDiffFormat);

    // The remembered type's extension is proposed next time; the peak lists write the peaks.
    SaveAs(2, Path("dspacing"), &proposed);
    EXPECT_EQ(std::filesystem::path(Path("salt.hkl")), std::filesystem::path(proposed.GetString()));
    CString d;
    // Bragg's law gives the spacing: half the wavelength over the sine of half of 2Theta, here
    // 15.875 degrees turned into radians. The wavelength is read from the pattern, so the expected
    // line follows it.
    d.Format("%8.5f %14.1f\n", (Pattern().lambda1 / 2.0) / std::sin(31.75 / 2.0 * M_PI / 180.0), 1000.0);
    EXPECT_EQ(d.GetString(), Text(Path("dspacing.dif")));

    // Cancel keeps the remembered type.
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_FALSE(m_doc->SaveDiffractionData());
    EXPECT_EQ(2, theConf.Files.SaveDiffFormat);
    // Saving data leaves the document as it was: no modified flag and no undo step, even after two
    // exports.
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(0, m_doc->GetUndoCount());
}

// The two types start out different, 3 in use and 1 as the default, so finding 3 as the default
// after the switch proves that the type in use was stored.
TEST_F(DiffractionCommands, StickThenProfileBringsThePreviousProfileTypeBack)
{
    CPowder& p = Pattern();
    p.profileType = 3;
    p.defaultProfile = 1;
    AddAssignedPeak(20.0f, 100.0f, 20.0f, 80.0f);
    // The points have to exist beforehand, or the later check that the stick pattern drops them
    // would prove nothing.
    p.InitProfileGrid();
    ASSERT_GT(p.profilePoints.GetSize(), 0);
    EXPECT_EQ(1, Update(ID_PROFILE_PATTERN).checked);
    EXPECT_EQ(0, Update(ID_STICK_PATTERN).checked);

    // Going to sticks sets type 0, keeps the old type as the default in both the pattern and the
    // global settings, and empties the profile points.
    m_doc->OnStickPattern();
    EXPECT_EQ(0, p.profileType);
    EXPECT_EQ(3, p.defaultProfile);
    EXPECT_EQ(3, theConf.PowderPattern.DefaultProfile);
    EXPECT_EQ(0, theConf.PowderPattern.CurrentProfile);
    EXPECT_EQ(0, p.profilePoints.GetSize());
    EXPECT_EQ(130, m_doc->LastUndoCode());
    EXPECT_EQ(1, Update(ID_STICK_PATTERN).checked);
    EXPECT_EQ(0, Update(ID_PROFILE_PATTERN).checked);

    m_doc->OnProfilePattern();
    EXPECT_EQ(3, p.profileType);
    EXPECT_EQ(3, theConf.PowderPattern.CurrentProfile);
    ASSERT_GT(p.profilePoints.GetSize(), 0);
    // A grid of zeros would also have points. A largest value above 0 shows that the calculated
    // profile was filled in again from the assigned peak.
    float largest = 0;
    for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i)
        largest = std::max(largest, p.profilePoints[i].iCalc);
    EXPECT_GT(largest, 0.0f);
    EXPECT_EQ(131, m_doc->LastUndoCode());
    EXPECT_TRUE(m_doc->IsModified());
    // One undo step for each of the two switches.
    EXPECT_EQ(2, m_doc->GetUndoCount());
}

TEST_F(DiffractionCommands, InsertTakesTheTypesFormatAndACancelledImportLeavesNoStep)
{
    const std::string path = Path("salt.hkl");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // an import reads it.
    std::ofstream(path) << "1 1 1 40.0\n2 0 0 100.0\n2 2 0 60.0\n";
    // All files leaves the format to the wizard, which finds it in the lines as for an import
    // that names none.
    int found = -2;
    HeadlessDialogs().Add([&found](CDialog& d) {
        found = dynamic_cast<CDiffImportSheet&>(d).m_format.m_format;
        ClickButton(d, IDCANCEL);
    });
    // The trial runs on a document of its own, so it cannot touch the undo count or modified flag
    // checked on the main one.
    CPelorinDoc other;
    EXPECT_FALSE(other.ImportDiffractionData(path.c_str(), -1));
    // If the wizard's own finding were 74 or 67, the cases below could not tell it from a format
    // passed on by the type.
    ASSERT_NE(74, found);
    ASSERT_NE(67, found);
    const struct {
        int type;  // 1-based
        int format;  // the format the wizard starts from
    } cases[] = {{5, 74}, {10, found}, {3, 67}};
    for (const auto& c : cases) {
        HeadlessDialogs().Add([&](CDialog& d) {
            ChooseItem(d, cmb1, c.type - 1);
            TypeText(d, edt1, path.c_str());
            ClickButton(d, IDOK);
        });
        // Reset to a value that no case expects, so a wizard that does not open fails the
        // comparison instead of passing with the last result.
        int started = -2;
        HeadlessDialogs().Add([&started](CDialog& d) {
            started = dynamic_cast<CDiffImportSheet&>(d).m_format.m_format;
            ClickButton(d, IDCANCEL);
        });
        EXPECT_FALSE(m_doc->InsertDiffractionData());
        EXPECT_EQ(c.format, started) << c.type;
        // The type is remembered as soon as the file dialog is accepted, even though the wizard is
        // then cancelled.
        EXPECT_EQ(c.type, theConf.Files.OpenDiffFormat);
        EXPECT_EQ(0, m_doc->GetUndoCount());
        EXPECT_FALSE(m_doc->IsModified());
    }

    // Cancelling the file dialog keeps the remembered type.
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_FALSE(m_doc->InsertDiffractionData());
    EXPECT_EQ(3, theConf.Files.OpenDiffFormat);

    // A finished import is one undo step and marks the document.
    HeadlessDialogs().Add([&path](CDialog& d) {
        ChooseItem(d, cmb1, 4);
        TypeText(d, edt1, path.c_str());
        ClickButton(d, IDOK);
    });
    // Second script in the queue, played by the wizard after the file dialog has closed. It steps
    // to the last page before pressing Finish.
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CDiffImportSheet&>(d);
        while (sheet.GetActiveIndex() < sheet.GetPageCount() - 1)
            ClickButton(sheet, ID_WIZNEXT);
        ClickButton(sheet, ID_WIZFINISH);
    });
    ASSERT_TRUE(m_doc->InsertDiffractionData());
    // One reflection for each of the three lines in the file.
    EXPECT_EQ(3, Pattern().dataReflections.GetSize());
    EXPECT_EQ(1, m_doc->m_structure.diff42.dataKind);
    EXPECT_EQ(128, m_doc->LastUndoCode());
    EXPECT_EQ(1, m_doc->GetUndoCount());
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(DiffractionCommands, PowderSettingsEmptyTheCalculatedPeaksOnlyWhenTheWindowMovesBeyondATenThousandth)
{
    // The window starts at 10 to 60. A new width leaves it alone, 60.00005 moves it by only
    // 0.00005, and 60.001 and 9.999 move it by 0.001, beyond the limit.
    const struct {
        UINT control;
        const char* typed;
        bool kept;
    } cases[] = {
        {IDC_POWDER_FWHM, "0.3", true},
        {IDC_POWDER_MAX, "60.00005", true},
        {IDC_POWDER_MAX, "60.001", false},
        {IDC_POWDER_MIN, "9.999", false},
    };
    CPowder& p = Pattern();
    p.profileType = 3;  // the profile's fields are open
    for (const auto& c : cases) {
        // Every round changes the pattern, so window, R factor and the one witness peak are set
        // afresh before the dialog opens.
        p.twoThetaMin = 10.0f;
        p.twoThetaMax = 60.0f;
        p.rFactor = 7.5f;
        p.peakList.RemoveAll();
        p.peakList.Add(CPeak());
        HeadlessDialogs().Add(IDD_POWDER_SETTINGS, [&c](CDialog& d) {
            TypeText(d, int(c.control), c.typed);
            ClickButton(d, IDC_POWDER_SYNCHROTRON);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(1, m_doc->EditPowderSettings()) << c.typed;
        EXPECT_EQ(c.kept ? 1 : 0, p.peakList.GetSize()) << c.typed;
        // The R factor is given up in every round, also where the calculated peaks are kept.
        EXPECT_EQ(-999.0f, p.rFactor);
        // The synchrotron is an X-ray source with the Lorentz factor alone.
        EXPECT_EQ(10, p.radiationCode);
        // The radiation has to agree in three places: the pattern, the diffraction data and the
        // global settings.
        EXPECT_EQ(10, m_doc->m_structure.diff42.radiationCode);
        EXPECT_EQ(10, theConf.PowderPattern.RadiationType);
        EXPECT_EQ(1, m_doc->m_structure.powderRecalculation);
        EXPECT_EQ(129, m_doc->LastUndoCode());
    }
    // The width typed in the first round is still the setting after three rounds that left its
    // field alone.
    EXPECT_FLOAT_EQ(0.3f, theConf.PowderPattern.HWB);
}

}  // namespace
