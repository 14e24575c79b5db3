// The wizard's diffraction-data and potential pages and the two parameter sheets, driven as a user
// would: data from a file through the import wizard, the powder settings, the dummy atoms, the
// correlation check, the potential's status, DMin beside its histogram, A and C with their fit
// modes; and the whole wizard from the welcome to "Start" on the salt example.
#include "setup/potparmsljsheet.h"
#include "setup/tests/wizardfixture.h"

#include "document/files/diffimportsheet.h"
#include "jobs/files/jobscript.h"
#include "jobs/potentialfile.h"
#include "powder/diffractiondata.h"
#include "powder/dialogs/powderdumscatterdlg.h"
#include "powder/dialogs/powdersettingsdlg.h"
#include "powder/peakassignment.h"
#include "resources/resourceareas.h"

#include "platform/ui/commondialog.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <filesystem>
#include <fstream>
#include <functional>

using namespace wizardtest;

namespace {

// Drives the diffraction and potential pages, the two parameter sheets and finally the whole
// wizard through headless dialogs, and compares the controls, the pages' members and the stored
// results. Run opens a sheet modally and executes a script in it; dialogs that the script opens
// are answered by handlers queued beforehand, so a handler has to be added before the click that
// needs it, in the order the dialogs appear. Prompts work the same way through queued answers. The
// tests share the program's configuration and stored potential parameters, while files go to a
// working folder that is made and removed around each test.
bool Enabled(CWnd& parent, int id)
{
    CWnd* control = parent.GetDlgItem(id);
    // A control that the parent does not have counts as disabled.
    return control && control->IsWindowEnabled();
}

bool Checked(CWnd& parent, int id)
{
    return parent.IsDlgButtonChecked(id) == BST_CHECKED;
}

CString TextOf(CWnd& parent, int id)
{
    CString text;
    parent.GetDlgItemText(id, text);
    return text;
}

// The distance, A, C and the fit mode stay as the class sets them. A pair made here has no
// repulsion distance yet, which the repulsion sheet shows as "?".
CDiff42AtomTypePair Pair(int element1, float charge1, int element2, float charge2)
{
    CDiff42AtomTypePair pair;
    pair.element1 = BYTE(element1);
    pair.charge1 = charge1;
    pair.element2 = BYTE(element2);
    pair.charge2 = charge2;
    return pair;
}

class WizardDataTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 0);
        theConf.Files.OpenDiffFormat = 1;
        // The process number in the name keeps test programs running side by side out of each
        // other's files.
        m_work = std::filesystem::temp_directory_path() / ("wizarddata-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_work);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_work);
        WizardTest::TearDown();
    }
    std::string Write(const char* name, const std::string& text) const
    {
        const std::string path = (m_work / name).string();
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Takes the base class so that it serves the wizard and both parameter sheets. Wizard mode is
    // left to the caller, since the parameter sheets run as ordinary property sheets. DoModal
    // blocks until the script has closed the sheet, which keeps the captured references valid.
    INT_PTR Run(CPropertySheet& sheet, const std::function<void(CPropertySheet&)>& script)
    {
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        return sheet.DoModal();
    }
    // The open dialog answered with the path.
    static void ChooseFile(const std::string& path)
    {
        // The path is captured by value: the handler runs only when a later click opens the file
        // dialog, long after ChooseFile has returned.
        HeadlessDialogs().Add([path](CDialog& d) {
            TypeText(d, edt1, path.c_str());
            ClickButton(d, IDOK);
        });
    }
    // The import wizard walked to Finish with its proposals.
    static void FinishImport()
    {
        // Presses Finish as soon as it is enabled and Next until then. The limit of six steps ends
        // the loop if the import never gets to Finish, and the last check then reports it. The
        // handler casts the dialog to the import sheet, so it must be the next one in the queue
        // when that sheet opens.
        HeadlessDialogs().Add([](CDialog& d) {
            auto& sheet = static_cast<CDiffImportSheet&>(d);
            ASSERT_FALSE(sheet.HasCellPage());
            // The select page may first show the zero-point shift behind Next.
            for (int step = 0; step < 6 && sheet.GetModalResult() == -1; ++step)
                ClickButton(d, Enabled(d, ID_WIZFINISH) ? ID_WIZFINISH : ID_WIZNEXT);
            EXPECT_EQ(ID_WIZFINISH, sheet.GetModalResult());
        });
    }
    // The salt example without its peaks, on the diffraction page.
    void OnDiffractionPage(CStructure& s, CDiff42WizSheet& sheet,
                           const std::function<void(CDiff42WizSheet&, CDiff42WizDiffDlg&)>& script)
    {
        // The sheet copies its data from the structure before it opens, so a test has to change
        // the structure before it calls this.
        sheet.InitFromStructure(s);
        sheet.SetWizardMode();
        Run(sheet, [&](CPropertySheet&) {
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_diffractionPage));
            script(sheet, sheet.m_diffractionPage);
        });
    }

    std::filesystem::path m_work;
};

TEST_F(WizardDataTest, AFileReadThroughTheImportWizardBecomesTheRunsData)
{
    CStructure s;
    ReadSaltExample(s);
    // Counted before the peaks are removed: this is what the import of the same data file has to
    // bring back.
    const INT_PTR scriptPeaks = s.powder.observedPeaks.GetSize();
    // An empty document disables the choice of its own data and makes the external file the
    // preset.
    s.powder.observedPeaks.RemoveAll();
    s.diff42.energyOnly = 0;
    CDiff42WizSheet sheet;
    OnDiffractionPage(s, sheet, [&](CDiff42WizSheet& d, CDiff42WizDiffDlg& page) {
        // Without peaks in the document the page asks for a file first.
        EXPECT_FALSE(Enabled(page, IDC_DIFF_DOCUMENT));
        EXPECT_TRUE(Checked(page, IDC_DIFF_EXTERNAL));
        EXPECT_FALSE(Enabled(d, ID_WIZNEXT));
        EXPECT_TRUE(Enabled(d, ID_WIZBACK));
        EXPECT_EQ("(No external file defined)", TextOf(page, IDC_DIFF_PATH));
        EXPECT_FALSE(Enabled(page, IDC_DIFF_POWDER_SETTINGS));
        EXPECT_FALSE(Enabled(page, IDC_DIFF_EDIT_PEAKS));

        // Opening a file takes two dialogs in turn, the file dialog and then the import wizard,
        // and their handlers are queued in that order before the click.
        ChooseFile(Example + "salt.dif");
        FinishImport();
        ClickButton(page, IDC_DIFF_OPEN);
        EXPECT_EQ(CString((Example + "salt.dif").c_str()), page.m_filePath);
        EXPECT_EQ("&Change...", TextOf(page, IDC_DIFF_OPEN));
        EXPECT_TRUE(Enabled(d, ID_WIZNEXT));
        EXPECT_TRUE(Enabled(page, IDC_DIFF_EDIT_PEAKS));
        EXPECT_FALSE(IsReflectionFormat(page.m_dataFormat));
        EXPECT_EQ(0, page.m_reflectionData);
        // The peaks the job script's reader takes from the file.
        EXPECT_EQ(scriptPeaks, page.m_observedPeaks.GetSize());
        // The range reaches from below the cell's longest axis to beyond the last peak, rounded.
        float lower = 0, upper = 0;
        // Only the upper bound is compared with the page's range. For the lower one it is enough
        // that it lies below 10 deg.; the cell's longest axis, 9.34 Angstroms, corresponds to
        // about 9.5 deg.
        RoundTwoThetaRange(lower, upper, 9.7f, page.m_observedPeaks[page.m_observedPeaks.GetSize() - 1].twoTheta);
        EXPECT_LT(page.m_patternRange[0], 10.0f);
        EXPECT_FLOAT_EQ(upper, page.m_patternRange[1]);
        EXPECT_EQ(0, TextOf(page, IDC_WIZ_CONTENTS).Find("2Theta range (deg.): "));
        EXPECT_GE(TextOf(page, IDC_WIZ_CONTENTS).Find("X-ray radiation with 1.540598 Angstroems\n"), 0);

        // Choosing no data switches the data's tools off and lets the run go on without them.
        ClickButton(page, IDC_DIFF_NONE);
        // The data stay on the page while they are out of use, so only the tools are disabled;
        // Next is open because a run without data is allowed.
        EXPECT_FALSE(Enabled(page, IDC_DIFF_POWDER_SETTINGS));
        EXPECT_FALSE(Enabled(page, IDC_DIFF_EDIT_PEAKS));
        EXPECT_FALSE(Enabled(page, IDC_DIFF_CHECK_CORRELATION));
        EXPECT_TRUE(Enabled(d, ID_WIZNEXT));
        ClickButton(page, IDC_DIFF_EXTERNAL);
        ClickButton(d, IDCANCEL);
    });
}

TEST_F(WizardDataTest, AnUnreadableFileStopsBeforeTheImportAndPowderChangesForgetStalePeaks)
{
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    OnDiffractionPage(s, sheet, [&](CDiff42WizSheet& d, CDiff42WizDiffDlg& page) {
        EXPECT_TRUE(Checked(page, IDC_DIFF_DOCUMENT));
        ClickButton(page, IDC_DIFF_EXTERNAL);
        EXPECT_FALSE(Enabled(d, ID_WIZNEXT));
        // The file vanishes between its choice and its reading.
        const std::string missing = Write("gone.dif", "10.0 100\n");
        // The file must exist when the dialog is accepted and be gone when the page reads it, so
        // it is removed after OK within the same handler. This way the page's own reading fails,
        // not the file dialog.
        HeadlessDialogs().Add([missing](CDialog& open) {
            TypeText(open, edt1, missing.c_str());
            ClickButton(open, IDOK);
            std::filesystem::remove(missing);
        });
        HeadlessPrompt().Answer({IDOK});
        // Counting the dialogs run shows how far the page went: one more is the file dialog alone,
        // two more would include the import wizard.
        const size_t runs = HeadlessDialogs().Runs().size();
        ClickButton(page, IDC_DIFF_OPEN);
        // Message 724 alone: no import wizard was opened on a file that cannot be read.
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(FormatMessageText("Cannot load diffraction data from input file %1!", missing.c_str()),
                  HeadlessPrompt().Messages()[0].text);
        EXPECT_EQ(runs + 1, HeadlessDialogs().Runs().size());
        // A failed reading leaves no path behind, so the external choice still has no data and
        // Next remains blocked until the document's own peaks are chosen again.
        EXPECT_TRUE(page.m_filePath.IsEmpty());
        EXPECT_FALSE(Enabled(d, ID_WIZNEXT));
        ClickButton(page, IDC_DIFF_DOCUMENT);
        EXPECT_TRUE(Enabled(d, ID_WIZNEXT));

        // A wavelength moved by 0.00005 keeps the peaks; by 0.001 it empties them.
        const struct {
            const char* wavelength;
            bool kept;
        } changes[] = {{"1.540648", true}, {"1.541648", false}};
        // The steps follow one another: the first change is accepted and shown in the settings
        // text although the peaks stay, so the second one starts from 1.540648 and moves the
        // wavelength by 0.001.
        for (const auto& change : changes) {
            SCOPED_TRACE(change.wavelength);
            // One made-up peak in both lists is enough to see whether they are emptied. The lists
            // are cleared at the end of the round so that the next one again starts with a single
            // peak.
            CPeak peak;
            peak.twoThetaCalc = 20;
            page.m_calcPeaks.Add(peak);
            page.m_assignedPeaks.Add(peak);
            HeadlessDialogs().Add(IDD_POWDER_SETTINGS, [&](CDialog& dialog) {
                TypeText(dialog, IDC_POWDER_WAVELENGTH, change.wavelength);
                ClickButton(dialog, IDOK);
            });
            ClickButton(page, IDC_DIFF_POWDER_SETTINGS);
            EXPECT_EQ(change.kept, page.m_calcPeaks.GetSize() > 0);
            EXPECT_EQ(change.kept, page.m_assignedPeaks.GetSize() > 0);
            EXPECT_GE(TextOf(page, IDC_WIZ_CONTENTS).Find(CString(change.wavelength) + " Angstroems"), 0);
            page.m_calcPeaks.RemoveAll();
            page.m_assignedPeaks.RemoveAll();
        }
        ClickButton(d, IDCANCEL);
    });
}

// A bound of -999 is not set and is written as <auto>. The radiation code carries the radiation
// and the correction together: 11 gives neutrons with the Lorentz correction, 22 electrons with
// the polarisation correction. Codes without a name of their own still give a text: 35 reads as
// X-rays without LP correction, and profile 7 as "?".
TEST_F(WizardDataTest, TheSettingsTextNamesRangeRadiationCorrectionAndProfile)
{
    const struct {
        float range[2];
        int radiation;
        int profile;
        const char* text;
    } cases[] = {
        {{-999.0f, 60.0f},
         0,
         0,
         "2Theta range (deg.): <auto> .. 60.00\nX-ray radiation with 1.540598 Angstroems\nLorentz- and Polarisation "
         "correction\nNo profile"},
        {{5.0f, -999.0f},
         11,
         1,
         "2Theta range (deg.): 5.00 .. <auto>\nNeutron radiation with 1.540598 Angstroems\nLorentz "
         "correction\nProfile: Gaussian, 2theta step (deg.): 0.1, FWHM: 0.2"},
        {{5.0f, 50.0f},
         22,
         4,
         "2Theta range (deg.): 5.00 .. 50.00\nElectron radiation with 1.540598 Angstroems\nPolarisation "
         "correction\nProfile: Intermediate Lorentzian, 2theta step (deg.): 0.1, FWHM: 0.2"},
        {{5.0f, 50.0f},
         35,
         7,
         "2Theta range (deg.): 5.00 .. 50.00\nX-ray radiation with 1.540598 Angstroems\nNo LP correction\nProfile: "
         "?, 2theta step (deg.): 0.1, FWHM: 0.2"},
    };
    for (const auto& c : cases) {
        // The page is never opened. The text comes from its members alone, and the step of 0.1 and
        // the FWHM of 0.2 are the values a new page starts with.
        CDiff42WizDiffDlg page;
        page.m_patternRange[0] = c.range[0];
        page.m_patternRange[1] = c.range[1];
        page.m_radiationCode = c.radiation;
        page.m_wavelength = 1.540598;
        page.m_profileType = c.profile;
        EXPECT_EQ(CString(c.text), page.FormatSettingsText());
    }
}

TEST_F(WizardDataTest, LeavingAsksForDummyScatteringOnceAndChecksThePeaksAgainstTheCell)
{
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    OnDiffractionPage(s, sheet, [&](CDiff42WizSheet& d, CDiff42WizDiffDlg& page) {
        d.m_hasDummyAtoms = 1;
        // Member and check box are cleared together, so they agree whichever of them the page
        // reads when it is left. Without the correlation check, the question about the dummy atoms
        // is the one message to expect.
        page.m_checkCorrelation = 0;
        page.CheckDlgButton(IDC_DIFF_CHECK_CORRELATION, BST_UNCHECKED);
        HeadlessPrompt().Answer({IDOK});
        HeadlessDialogs().Add(IDD_POWDER_DUMSCATTER, [](CDialog& dialog) { ClickButton(dialog, IDOK); });
        ClickButton(d, ID_WIZNEXT);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("Since at least one dummy atom has been defined"));
        EXPECT_EQ(&sheet.m_automaticPage, d.GetActivePage());
        // The pending flag is what makes the question come once: it is cleared when the scattering
        // dialog is accepted, so going back and pressing Next again adds no message.
        EXPECT_EQ(0, page.m_dumScatterPending);
        ClickButton(d, ID_WIZBACK);
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(&sheet.m_automaticPage, d.GetActivePage());

        // A cell stretched by a tenth moves every calculated peak away from the observed ones.
        d.m_hasDummyAtoms = 0;
        ClickButton(d, ID_WIZBACK);
        for (int i = 0; i < 3; ++i)
            d.m_cellPage.m_cell[i] *= 1.1f;
        // The lengths were written straight into the cell page's array, so the change has to be
        // flagged by hand for the peaks to be calculated again. A spacing of 8.06 Angstroms, for
        // example, grows to 8.87 and moves from about 11.0 to 10.0 deg.
        d.m_cellChanged = 1;
        if (!Checked(page, IDC_DIFF_CHECK_CORRELATION))
            ClickButton(page, IDC_DIFF_CHECK_CORRELATION);
        EXPECT_EQ(1, page.m_checkCorrelation);
        // No to the deviation question keeps the page, and the assignment just made remains there
        // to be looked at.
        HeadlessPrompt().Answer({IDNO});
        ClickButton(d, ID_WIZNEXT);
        ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
        const CString question = HeadlessPrompt().Messages()[1].text;
        EXPECT_EQ(0, question.Find("Strong deviation between experimental and calculated peak positions!"));
        EXPECT_EQ(&page, d.GetActivePage());
        EXPECT_GT(page.m_assignedPeaks.GetSize(), 0);
        // Back to the example's own cell the peaks fit and nothing is asked.
        for (int i = 0; i < 3; ++i)
            d.m_cellPage.m_cell[i] /= 1.1f;
        d.m_cellChanged = 1;
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(2u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(&sheet.m_automaticPage, d.GetActivePage());
        // Leaving the page with a cell that fits clears the flag: the calculated peaks now belong
        // to the current cell.
        EXPECT_EQ(0, d.m_cellChanged);
        ClickButton(d, IDCANCEL);
    });
}

// The peaks the wizard counts are the same each time it runs on the structure a run left, and no
// more than were read: the summary's experimental peaks and the peaks the deviation check
// evaluated. A run's comparison, which groups the reflections (touching peaks as one block, a
// reflection no peak stands for as a peak of its own), once replaced the measured peaks (146
// read, then 145, then 144; 79 read, then 76, then 84); and the calculated peaks assigned to were
// the last assignment's rows, whose observed peaks came back beside the new ones.
TEST_F(WizardDataTest, ThePeaksCountedStayTheSameFromRunToRun)
{
    CStructure s;
    ReadSaltExample(s);
    // A cell three hundredths too long: every peak a little off, so that the check speaks.
    s.cell.a *= 1.03f;
    // The axis was changed directly, so what the cell derives from its lengths and angles must be
    // worked out again before the structure is used.
    s.cell.ComputeMetrics();
    const INT_PTR read = s.powder.observedPeaks.GetSize();
    std::vector<int> evaluated;
    std::vector<INT_PTR> rows;  // of the assignment
    for (int run = 0; run < 3; ++run) {
        // Each round opens a new sheet on the same structure, so whatever one round stores in s is
        // what the next one reads. That carry-over is under test, and s is therefore not read
        // again.
        CDiff42WizSheet sheet;
        OnDiffractionPage(s, sheet, [&](CDiff42WizSheet& d, CDiff42WizDiffDlg& page) {
            CString summary, expected;
            d.GetSummaryText(summary, 0);
            expected.Format("Diffraction data: %d exp. peak(s);", int(read));
            EXPECT_GE(summary.Find(expected), 0) << summary.GetString();
            if (!Checked(page, IDC_DIFF_CHECK_CORRELATION))
                ClickButton(page, IDC_DIFF_CHECK_CORRELATION);
            // The messages of the earlier rounds are dropped, since exactly two are expected in
            // each one. Both get Yes, the answer that lets Next go on.
            HeadlessPrompt().Clear();
            HeadlessPrompt().Answer({IDYES, IDYES});
            ClickButton(d, ID_WIZNEXT);
            // The deviation, then the peaks left out: every peak read is evaluated or named.
            ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
            const CString text = HeadlessPrompt().Messages()[0].text;
            int count = 0;
            // Reads the number behind the opening bracket. If the text has no bracket, Find
            // returns -1 and max starts the scan at the beginning, where it fails to match and the
            // assertion shows the text.
            ASSERT_EQ(1, std::sscanf(text.GetString() + std::max(text.Find('('), 0), "(%d peaks evaluated", &count))
                << text.GetString();
            CString leftOut;
            // Ties the two messages together: with 100 peaks read and 97 evaluated, the second
            // would have to begin with "3 of 100".
            leftOut.Format("%d of %d experimental peaks are not used", int(read) - count, int(read));
            EXPECT_EQ(0, HeadlessPrompt().Messages()[1].text.Find(leftOut)) << HeadlessPrompt().Messages()[1].text;
            evaluated.push_back(count);
            rows.push_back(page.m_assignedPeaks.GetSize());
            ClickButton(d, IDCANCEL);
        });
        // The structure keeps the assignment, as a finished wizard leaves it, and takes a run's
        // comparison: the first two peaks as one block, and a reflection no peak stands for.
        sheet.ApplyToStructure(s);
        // Peaks 0 and 1 go into the block and the loop goes on from 2, so more than two are
        // needed.
        const CArray<CPeak>& given = s.powder.peakList;
        ASSERT_GT(given.GetSize(), 2);
        CArray<CRefl> comparison;
        CRefl block;
        // The block spans two peaks with one entry, its observed angle from the second and its
        // calculated angle from the first. The comparison thus has one entry fewer than the peaks
        // here, and the reflection added at the end makes up the number again.
        block.twoThetaObs = given[1].twoThetaCalc, block.twoThetaCalc = given[0].twoThetaCalc;
        block.iObs = block.iCalc = 100;
        comparison.Add(block);
        for (INT_PTR i = 2; i < given.GetSize(); ++i) {
            CRefl entry;
            entry.twoThetaObs = entry.twoThetaCalc = given[i].twoThetaCalc;
            // An intensity that is not positive is entered as 0, so that no marker for a missing
            // value gets in as a measurement.
            entry.iObs = given[i].intensityObs > 0 ? given[i].intensityObs : 0;
            entry.iCalc = 10;
            comparison.Add(entry);
        }
        CRefl unobserved;
        unobserved.twoThetaObs = unobserved.twoThetaCalc = 59.5, unobserved.iObs = 0, unobserved.iCalc = 5;
        comparison.Add(unobserved);
        // Must come last in the round. The next round's summary then has to report the number read
        // at the start, which fails if the comparison's entries have taken the place of the
        // measured peaks.
        s.powder.TakeResultData(comparison, 0);
    }
    ASSERT_EQ(3u, evaluated.size());
    EXPECT_GT(evaluated[0], 0);
    EXPECT_LE(evaluated[0], read);
    EXPECT_EQ(evaluated[0], evaluated[1]);
    EXPECT_EQ(evaluated[0], evaluated[2]);
    // Nor does the assignment gather the earlier one's rows.
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0], rows[2]);
}

// The engine is given only the peaks that have a calculated peak of their own: Next names the
// others with their reasons, and No keeps the page.
TEST_F(WizardDataTest, NextNamesThePeaksLeftOutAndWhy)
{
    CStructure s;
    ReadSaltExample(s);
    CArray<CPeakObs>& observed = s.powder.observedPeaks;
    const INT_PTR read = observed.GetSize();
    ASSERT_GT(read, 2);
    // Both start as copies of the first peak, so they differ from it only in the angle set below.
    CPeakObs below = observed[0], beside = observed[0];
    below.twoTheta = 2.0f;
    // The first peak lies closer to its calculated position, so the copy 0.05 deg. beside it loses
    // that calculated peak and is the one left out as not the closest.
    beside.twoTheta += 0.05f;
    observed.Add(below);
    observed.Add(beside);
    // Puts the lower bound at 4 deg., above the added peak at 2 deg., which makes that peak the
    // one outside the range.
    s.powder.twoThetaMin = 4.0f;
    CDiff42WizSheet sheet;
    OnDiffractionPage(s, sheet, [&](CDiff42WizSheet& d, CDiff42WizDiffDlg& page) {
        page.m_checkCorrelation = 0;
        page.CheckDlgButton(IDC_DIFF_CHECK_CORRELATION, BST_UNCHECKED);
        HeadlessPrompt().Clear();
        // The answers are used in order: No to the first Next keeps the page, Yes to the second
        // moves on. The question is asked again because No settles nothing.
        HeadlessPrompt().Answer({IDNO, IDYES});
        ClickButton(d, ID_WIZNEXT);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        CString expected;
        // Two peaks were added to those read, hence read + 2 in the total. The upper bound is
        // taken from the page, which may have chosen it itself.
        expected.Format(
            "2 of %d experimental peaks are not used for the structure solution:\n\n"
            "- 1 peak(s) outside the 2theta range (4 .. %g deg.)\n"
            "- 1 peak(s) whose calculated peak is assigned to a closer experimental peak\n\n"
            "Continue (yes/no)?",
            int(read) + 2, double(page.m_patternRange[1]));
        EXPECT_EQ(expected, HeadlessPrompt().Messages()[0].text);
        EXPECT_EQ(&page, d.GetActivePage());
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(2u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(&sheet.m_automaticPage, d.GetActivePage());
        ClickButton(d, IDCANCEL);
    });
}

TEST_F(WizardDataTest, ThePotentialStatusListsThePairsWithoutParameters)
{
    CDiff42AtomTypePair sodiumChloride = Pair(11, 1, 17, -1);
    // With A = 0 nothing keeps two ions of opposite charge apart, so for Lennard-Jones this pair
    // counts as missing although C is given. The same values with charges of -999, not set, are
    // accepted, and so are two O-2, which repel each other.
    sodiumChloride.ljA = 0;
    sodiumChloride.ljC = 5;
    sodiumChloride.repulsionDistance = 2.4f;
    CDiff42AtomTypePair uncharged = sodiumChloride;
    uncharged.charge1 = uncharged.charge2 = -999.0f;
    CDiff42AtomTypePair oxygens = Pair(8, -2, 8, -2);
    oxygens.ljA = 0;
    oxygens.ljC = 0;
    // Used for the Hofmann potential, whose status goes by elements: it names the pair Np-Pu
    // without charges, and says that parameters cannot be added. With potential 3 the same pair is
    // not looked at.
    const CDiff42AtomTypePair actinides = Pair(93, 0, 94, 0);
    const struct {
        std::vector<CDiff42AtomTypePair> pairs;
        int potential;
        int missing;
        const char* text;
    } cases[] = {
        {{}, 0, 0, "Simple Repulsion Potential Parameters are present for all 0 atom type pairs."},
        {{sodiumChloride, oxygens},
         0,
         1,
         "Simple Repulsion Potential Parameters not available for the following 1 atom type pair(s):\nO-2-O-2"},
        {{sodiumChloride},
         1,
         1,
         "Lennard-Jones Potential Parameters not available for the following 1 atom type pair(s):\nNa+1-Cl-1"},
        {{uncharged, oxygens}, 1, 0, "Lennard-Jones Potential Parameters are present for all 2 atom type pairs."},
        {{actinides, oxygens},
         2,
         2,
         "Hofmann potential parameters not available (and cannot be added) for 2 element pair(s): Np-Pu; O-O"},
        {{actinides}, 3, 0, "No potential parameters in use."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CArray<CDiff42AtomTypePair> pairs;
        for (const CDiff42AtomTypePair& pair : c.pairs)
            pairs.Add(pair);
        CString text;
        // Called without a page: the function returns the number of missing pairs and writes the
        // matching text, so both are checked against the case.
        EXPECT_EQ(c.missing, CDiff42WizPotDlg::FormatParameterStatus(pairs, c.potential, text));
        EXPECT_EQ(CString(c.text), text);
    }
}

TEST_F(WizardDataTest, MissingPairsBlockNextUntilTheRepulsionSheetSuppliesThem)
{
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    // Replaces the example's pairs by a single one without a distance, so that exactly one value
    // stands between the user and Next.
    sheet.m_atomTypePairs.RemoveAll();
    sheet.m_atomTypePairs.Add(Pair(11, 1, 17, -1));
    sheet.m_noDiffraction = 1;
    // Sets a known start: the sheet's check box has to open cleared, and the 1 found after the run
    // must come from the click on it.
    theConf.ParameterFit.SaveRepReg = 0;
    sheet.SetWizardMode();
    Run(sheet, [&](CPropertySheet&) {
        CDiff42WizPotDlg& page = sheet.m_potentialPage;
        ASSERT_TRUE(sheet.SetActivePage(&page));
        EXPECT_TRUE(Checked(page, IDC_POT_REPULSION));
        EXPECT_FALSE(Enabled(page, IDC_POT_NONE));
        EXPECT_FALSE(Enabled(sheet, ID_WIZNEXT));
        EXPECT_EQ(resources::IDB_POTENTIAL_MISSING, page.m_picture.GetIcon());
        EXPECT_GE(TextOf(page, IDC_POT_STATUS).Find("Na+1-Cl-1"), 0);
        // Hofmann parameters cannot be entered by hand, so the edit button goes off and Next stays
        // blocked; going back to the repulsion potential brings the controls back.
        ClickButton(page, IDC_POT_HOFMANN);
        EXPECT_FALSE(Enabled(page, IDC_POT_EDIT));
        EXPECT_FALSE(Enabled(page, IDC_POT_USE_CHARGES));
        EXPECT_FALSE(Enabled(sheet, ID_WIZNEXT));
        ClickButton(page, IDC_POT_REPULSION);
        EXPECT_TRUE(Enabled(page, IDC_POT_USE_CHARGES));

        // Queued here and run by the click on the edit button further down. The new distance
        // reaches the wizard's pair list when this sheet is accepted with OK.
        HeadlessDialogs().Add([](CDialog& d) {
            auto& parameters = static_cast<CPotParmsRepSheet&>(d);
            CPotParmsRepDlg& rep = parameters.m_parametersPage;
            EXPECT_EQ("?", rep.m_list.GetItemText(0, 2));
            rep.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            EXPECT_EQ("Na+1 .. Cl-1", TextOf(rep, IDC_POT_PAIR_NAME));
            EXPECT_EQ("", TextOf(rep, IDC_POT_DMIN));
            EXPECT_EQ("Double-click in the histogram to initialize the DMin value.", TextOf(rep, IDC_POT_HINT));
            // The histogram's lower marker set by the user becomes DMin.
            rep.m_histogram.m_range[0] = 2.4f;
            // Writing the histogram's range tells nobody about it. The test therefore sends the
            // page the notification that the control itself would send after the user has moved
            // the marker.
            NMHDR header{rep.m_histogram.GetSafeHwnd(), IDC_HISTOGRAM, HISTOGRAM_MINIMUM_CHANGED};
            rep.SendMessage(WM_NOTIFY, IDC_HISTOGRAM, reinterpret_cast<LPARAM>(&header));
            EXPECT_EQ("2.400", rep.m_list.GetItemText(0, 2));
            EXPECT_EQ("", TextOf(rep, IDC_POT_HINT));
            // Changes up to 0.001 are not taken.
            const struct {
                const char* typed;
                float taken;
            } edits[] = {{"2.4004", 2.4f}, {"2.402", 2.402f}, {"abc", -999.0f}, {"2.5", 2.5f}};
            // The edits build on each other: 2.4004 is 0.0004 away from 2.4 and is dropped, 2.402
            // is 0.002 away and is taken. Letters give -999, the value for not set, and 2.5 then
            // replaces it.
            for (const auto& edit : edits) {
                TypeText(rep, IDC_POT_DMIN, edit.typed);
                // The field is read when it loses the focus, so the focus is moved to another
                // control before the pair is checked.
                rep.GetDlgItem(IDC_POT_DISPLAY)->SetFocus();
                EXPECT_FLOAT_EQ(edit.taken, parameters.m_pairs[0].repulsionDistance) << edit.typed;
            }
            EXPECT_FALSE(Checked(rep, IDC_POT_TO_REGISTRY));
            ClickButton(rep, IDC_POT_TO_REGISTRY);
            ClickButton(d, IDOK);
        });
        ClickButton(page, IDC_POT_EDIT);
        EXPECT_FLOAT_EQ(2.5f, sheet.m_atomTypePairs[0].repulsionDistance);
        EXPECT_TRUE(Enabled(sheet, ID_WIZNEXT));
        EXPECT_EQ(resources::IDB_POTENTIAL_COMPLETE, page.m_picture.GetIcon());
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(1, theConf.ParameterFit.SaveRepReg);
    CDiff42AtomTypePair stored = Pair(11, 1, 17, -1);
    // Looks the pair up by elements and charges in the stored parameters. stored starts without a
    // distance, so the 2.5 can only come from what the sheet saved.
    ASSERT_TRUE(theResources.GetPotentialParameters(stored));
    EXPECT_FLOAT_EQ(2.5f, stored.repulsionDistance);
}

TEST_F(WizardDataTest, TheRepulsionSheetSavesAndLoadsParameterFiles)
{
    const std::string path = (m_work / "pairs.pdt").string();
    CPotParmsRepSheet parameters;
    parameters.m_pairs.Add(Pair(11, 1, 17, -1));
    parameters.m_pairs.Add(Pair(8, -2, 8, -2));
    parameters.m_pairs[0].repulsionDistance = 2.75f;
    Run(parameters, [&](CPropertySheet& d) {
        HeadlessDialogs().Add([&](CDialog& save) {
            TypeText(save, edt1, path.c_str());
            ClickButton(save, IDOK);
        });
        ClickButton(parameters.m_parametersPage, IDC_POT_SAVE);
        // Clears the distance in memory after saving, so that the 2.750 shown next must have been
        // read from the file.
        parameters.m_pairs[0].repulsionDistance = -999.0f;
        ChooseFile(path);
        ClickButton(parameters.m_parametersPage, IDC_POT_LOAD);
        EXPECT_EQ("2.750", parameters.m_parametersPage.m_list.GetItemText(0, 2));
        // A pair saved without a distance is still without one after loading.
        EXPECT_EQ("?", parameters.m_parametersPage.m_list.GetItemText(1, 2));
        ClickButton(d, IDCANCEL);
    });
    CStringArray lines;
    ReadLines(path, lines);
    CStringArray expected;
    CArray<CDiff42AtomTypePair> written;
    // The expected text is built from new pairs, not from the sheet's, whose values were changed
    // by the test itself. The file must hold both pairs in the sheet's order, including the one
    // without a distance.
    written.Add(Pair(11, 1, 17, -1));
    written[0].repulsionDistance = 2.75f;
    written.Add(Pair(8, -2, 8, -2));
    FormatPotentialParameters(expected, PotentialRepulsion, written);
    ASSERT_EQ(expected.GetSize(), lines.GetSize());
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        EXPECT_EQ(expected[i], lines[i]);
}

// Add takes several files at once; a file the list holds already is not added again.
TEST_F(WizardDataTest, TheReferencePagesAddSeveralFilesAtOnce)
{
    const std::filesystem::path halite = TestData("halite.cif");
    // Two copies of one structure under different names: both are added, so a file counts as
    // already listed by its path and not by its contents.
    for (const char* name : {"rock.cif", "Salt.cif"})
        std::filesystem::copy_file(halite, m_work / name);
    // The way a file dialog takes several names at once: each in quotation marks, with a space
    // between them.
    const std::string both = "\"" + (m_work / "rock.cif").string() + "\" \"" + (m_work / "Salt.cif").string() + "\"";

    CPotParmsRepSheet repulsion;
    repulsion.m_pairs.Add(Pair(11, 1, 17, -1));
    Run(repulsion, [&](CPropertySheet& d) {
        CPotParmsRefDlg& page = repulsion.m_referencesPage;
        ASSERT_TRUE(d.SetActivePage(&page));
        // The second round chooses the same two files again, and the count must remain 2.
        for (int round = 0; round < 2; ++round) {
            ChooseFile(both);
            ClickButton(page, IDC_REF_ADD);
            ASSERT_EQ(2, page.m_list.GetItemCount());
        }
        EXPECT_EQ((m_work / "rock.cif").string(), page.m_list.GetItemText(0, 0).GetString());
        EXPECT_EQ((m_work / "Salt.cif").string(), page.m_list.GetItemText(1, 0).GetString());
        EXPECT_EQ("1", page.m_list.GetItemText(1, 1));
        ClickButton(d, IDCANCEL);
    });

    CPotParmsLJSheet lennardJones;
    lennardJones.m_pairs.Add(Pair(11, 1, 17, -1));
    Run(lennardJones, [&](CPropertySheet& d) {
        ASSERT_TRUE(d.SetActivePage(&lennardJones.m_referencesPage));
        ChooseFile(both);
        ClickButton(lennardJones.m_referencesPage, IDC_REF_ADD);
        EXPECT_EQ(2, lennardJones.m_references.GetSize());
        ClickButton(d, IDCANCEL);
    });
    // Files already in the list are passed over silently, without a message.
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

// No statistics file ships: without one the histogram shows the reference distances alone, and
// says so; a statistics file the user set shows both.
TEST_F(WizardDataTest, TheRepulsionHistogramShowsStatisticsOnlyFromAFileTheUserSet)
{
    const std::filesystem::path halite = TestData("halite.cif");
    const struct {
        const char* statistics;  // the file's first bytes, null for no file set
        const char* shown;
    } cases[] = {{nullptr, "Reference structures only"}, {"DIST", "Statistics and reference structures"}};
    for (const auto& c : cases) {
        // The string returned by Write lives until the end of this statement, long enough for its
        // characters to be copied into the path.
        theConf.DistanceStatistics.DistStatPath = c.statistics ? Write("user.dst", c.statistics).c_str() : "";
        CPotParmsRepSheet repulsion;
        repulsion.m_pairs.Add(Pair(11, 1, 17, -1));
        Run(repulsion, [&](CPropertySheet& d) {
            CPotParmsRepDlg& page = repulsion.m_parametersPage;
            // The caption depends on the statistics file alone: it is checked before a reference
            // structure has been added.
            EXPECT_EQ(c.shown, TextOf(page, IDC_POT_DISPLAY)) << c.shown;
            ASSERT_TRUE(d.SetActivePage(&repulsion.m_referencesPage));
            repulsion.m_referencesPage.AddReference(halite.c_str());
            ASSERT_TRUE(d.SetActivePage(&page));
            // Selecting the pair is what gives the histogram something to show. The distances must
            // come from the halite reference in both cases, with or without statistics.
            page.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            EXPECT_GT(page.m_calcDistances.GetSize(), 0) << c.shown;
            ClickButton(d, IDCANCEL);
        });
    }
}

TEST_F(WizardDataTest, TheLennardJonesSheetEditsValuesAndFitModesAndRefusesUnboundIons)
{
    CPotParmsLJSheet parameters;
    parameters.m_pairs.Add(Pair(11, 1, 17, -1));
    parameters.m_pairs.Add(Pair(8, -2, 8, -2));
    parameters.m_pairs.Add(Pair(14, 4, 8, -2));
    // Every pair starts complete, and the lines below then change one thing at a time: O-2 - O-2
    // loses its A, and the second and third pair get different fit modes.
    for (INT_PTR i = 0; i < 3; ++i) {
        parameters.m_pairs[i].ljA = 1000;
        parameters.m_pairs[i].ljC = 20;
    }
    parameters.m_pairs[1].ljA = 0;
    parameters.m_pairs[1].ljFitMode = 1;
    parameters.m_pairs[2].ljFitMode = 2;
    const INT_PTR result = Run(parameters, [&](CPropertySheet& d) {
        CPotParmsLJDlg& page = parameters.m_parametersPage;
        CListCtrl& list = page.m_list;
        EXPECT_EQ("1000.00000", list.GetItemText(0, 2));
        EXPECT_EQ("no", list.GetItemText(0, 4));
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ("Parameters for Na+1 .. Cl-1", TextOf(page, IDC_POT_PAIR_NAME));
        EXPECT_EQ("1000", TextOf(page, IDC_LJ_A));
        EXPECT_TRUE(Checked(page, IDC_LJ_FIT_NONE));
        // Letters leave A unset; the next selection takes the fields.
        TypeText(page, IDC_LJ_A, "abc");
        // Deselecting the row makes the page take over the typed text, and letters turn A into a
        // value that is not set.
        list.SetItemState(0, 0, LVIS_SELECTED);
        EXPECT_EQ("?", list.GetItemText(0, 2));
        // Two rows of other fit modes clear the three buttons; a click sets both.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ("Multiple...", TextOf(page, IDC_POT_PAIR_NAME));
        // With several rows selected there is no single A to edit, so the field is disabled, while
        // the fit mode can still be set for all selected rows together.
        EXPECT_FALSE(Enabled(page, IDC_LJ_A));
        EXPECT_FALSE(Checked(page, IDC_LJ_FIT_NONE) || Checked(page, IDC_LJ_FIT_A) || Checked(page, IDC_LJ_FIT_C));
        ClickButton(page, IDC_LJ_FIT_C);
        EXPECT_EQ("C", list.GetItemText(1, 4));
        EXPECT_EQ("C", list.GetItemText(2, 4));
        // Na+1 - Cl-1 without A cannot be accepted; O-2 - O-2 with A = 0 can.
        HeadlessPrompt().Answer({IDOK});
        ClickButton(d, IDOK);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("Cannot accept the current set of Lennard-Jones"));
        EXPECT_TRUE(HeadlessPrompt().Messages()[0].text.Find("pair(s)") > 0);
        EXPECT_GT(HeadlessPrompt().Messages()[0].text.Find("\nNa+1 - Cl-1\n"), 0);
        EXPECT_LT(HeadlessPrompt().Messages()[0].text.Find("O-2 - O-2"), 0);
        // -1 means that the sheet is still open: the refused OK has not ended it, and the values
        // can be corrected.
        EXPECT_EQ(-1, d.GetModalResult());
        // The two other rows have to be deselected first, because A can be edited only while a
        // single row is selected.
        list.SetItemState(1, 0, LVIS_SELECTED);
        list.SetItemState(2, 0, LVIS_SELECTED);
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        TypeText(page, IDC_LJ_A, "2500.5");
        // No selection change comes before this OK, so OK itself has to take over the typed
        // 2500.5; otherwise the pair would be refused again.
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_DOUBLE_EQ(2500.5, parameters.m_pairs[0].ljA);
    // Mode 2 is the fit of C, set for both rows by the one click. The second pair had mode 1
    // before.
    EXPECT_EQ(2, parameters.m_pairs[1].ljFitMode);
    EXPECT_EQ(2, parameters.m_pairs[2].ljFitMode);
    // Stored as the program's defaults, as the check box stood.
    CDiff42AtomTypePair stored = Pair(11, 1, 17, -1);
    // The sheet stores the values only if its check box was set, and the test leaves the box as it
    // found it. The lookup must therefore succeed exactly when the setting is on; != 0 brings both
    // sides to true or false.
    EXPECT_EQ(theConf.ParameterFit.SaveLJReg != 0, theResources.GetPotentialParameters(stored) != 0);
}

TEST_F(WizardDataTest, TheWholeWizardRunsFromTheWelcomeToStartWithAFilesData)
{
    // Turns the welcome page, which SetUp has switched off, on again, since the walk is to begin
    // there.
    m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 1);
    CStructure s;
    ReadSaltExample(s);
    // The document holds no peaks: they come from the file through the import wizard.
    s.powder.observedPeaks.RemoveAll();
    s.powder.peakList.RemoveAll();
    s.diff42.energyOnly = 0;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_jobName = "salt";
    sheet.m_environmentPage.m_inputFilesOnly = 1;
    sheet.SetWizardMode();
    std::vector<CPropertyPage*> shown;
    const INT_PTR result = Run(sheet, [&](CPropertySheet&) {
        // Ten pages are expected. The limit of twelve steps ends the loop if a page refuses to be
        // left, and the list of pages shown then holds that page more than once.
        for (int step = 0; step < 12 && sheet.GetModalResult() == -1; ++step) {
            CPropertyPage* page = sheet.GetActivePage();
            shown.push_back(page);
            if (page == &sheet.m_diffractionPage) {
                // The handlers are queued only now that the page is reached, directly before the
                // click that opens the two dialogs.
                ChooseFile(Example + "salt.dif");
                FinishImport();
                ClickButton(*page, IDC_DIFF_OPEN);
                ASSERT_TRUE(Enabled(sheet, ID_WIZNEXT));
            } else if (page == &sheet.m_automaticPage) {
                // Choosing the manual way leads through the potential, optimisation and
                // environment pages, which the expected walk contains.
                ClickButton(*page, IDC_AUTO_MANUAL);
            } else if (page == &sheet.m_potentialPage) {
                // The default distances of the composition's pairs.
                ASSERT_TRUE(Checked(*page, IDC_POT_REPULSION));
                ASSERT_TRUE(Enabled(sheet, ID_WIZNEXT)) << TextOf(*page, IDC_POT_STATUS);
                EXPECT_EQ(resources::IDB_POTENTIAL_COMPLETE, sheet.m_potentialPage.m_picture.GetIcon());
            }
            ClickButton(sheet, page == &sheet.m_summaryPage ? ID_WIZFINISH : ID_WIZNEXT);
        }
    });
    ASSERT_EQ(ID_WIZFINISH, result);
    const std::vector<CPropertyPage*> walk = {
        &sheet.m_welcomePage,     &sheet.m_cellPage,      &sheet.m_moleculePage,  &sheet.m_atomsPage,
        &sheet.m_diffractionPage, &sheet.m_automaticPage, &sheet.m_potentialPage, &sheet.m_optimisationPage,
        &sheet.m_environmentPage, &sheet.m_summaryPage};
    EXPECT_EQ(walk, shown);

    sheet.ApplyToStructure(s);
    // The document's peaks were removed, so these can only have come from the file.
    EXPECT_GT(s.powder.observedPeaks.GetSize(), 100);
    for (INT_PTR i = 0; i < s.diff42.typePairs.GetSize(); ++i)
        EXPECT_GT(s.diff42.typePairs[i].repulsionDistance, 0) << i;
    CStringArray lines;
    WriteJobScript(s, "salt", lines, JobScriptSolution);
    CString script;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        script += lines[i] + "\n";
    // What the pages chose, in the script's order: the example's cell and composition, the
    // repulsion potential without charges, the file's radiation and its peaks.
    const char* expected[] = {"set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)\n",
                              "newatoms(Sn,0.00,2)\nnewatoms(K,0.00,2)\nnewatoms(Cl,0.00,4)\nnewatoms(O,0.00,8)\n",
                              "set(pottype,3)\nset(simpreppot_uses_charges,0)\nloadpotdat(salt.pdt)\n",
                              "set(radiation,0)\nset(lambda,1.540598)\n", "loadpdiffexp(salt.dif)\n"};
    int at = 0;
    for (const char* part : expected) {
        // Each part is searched for from the place where the one before began, so the order counts
        // as well as the presence. If a part is missing, Find returns -1 and max keeps the old
        // position, so the remaining parts are still checked from a valid place.
        const int found = script.Find(part, at);
        EXPECT_GE(found, at) << part << "\n" << script;
        at = std::max(at, found);
    }
}

}  // namespace
