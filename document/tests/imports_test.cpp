// Job scripts, SIF texts and diffraction data imported into a document: the files a script names, read from its
// folder, and the messages of what is missing or wrong in them.
#include "rocksaltdocument.h"

#include "document/files/diffimportsheet.h"
#include "model/base/conf.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace documenttest;

namespace {

namespace fs = std::filesystem;

// Runs a document's imports of job scripts, SIF texts and diffraction data on prepared files or on
// files written on the spot, then compares the structure with expected values and the recorded
// prompts with expected texts. Messages() is a live view of the one headless prompt, shared by the
// documents of a test, so it grows from import to import. A test that expects exactly one message
// after an earlier one therefore calls HeadlessPrompt().Clear() first. The wizard tests further
// down queue a dialog script before they call the import, because the wizard opens and closes
// inside that call.
class Imports : public DocumentTest {
protected:
    // The fixtures of the job folder, copied into the test's folder.
    std::string CopyJobFolder()
    {
        // Call this once per test: fs::copy without options refuses to overwrite, so a second copy
        // into the same folder would throw. The slash at the end of the result lets callers append
        // a bare file name.
        const fs::path folder = m_temp.Path() / "job";
        fs::copy(TestData("job"), folder);
        return folder.string() + "/";
    }
    static const std::vector<CScriptedPrompt::Message>& Messages() { return HeadlessPrompt().Messages(); }
};

TEST_F(Imports, AJobScriptReadsTheFilesItNamesFromItsFolder)
{
    const std::string folder = CopyJobFolder();
    CPelorinDoc doc;
    ASSERT_TRUE(doc.ImportJobScript((folder + "Salt.inp").c_str()));
    EXPECT_TRUE(Messages().empty());

    const CStructure& s = doc.m_structure;
    EXPECT_EQ(22500, s.symmetry.code);
    EXPECT_FLOAT_EQ(5.64f, s.cell.a);
    ASSERT_EQ(2, s.parms.sites.GetSize());
    EXPECT_EQ(11, s.parms.sites[0].element);
    EXPECT_FLOAT_EQ(0.5f, s.parms.sites[1].xyz[2]);
    // The pattern of the data file, whose peaks leave nothing to recalculate.
    ASSERT_EQ(3, s.powder.observedPeaks.GetSize());
    EXPECT_FLOAT_EQ(31.705f, s.powder.observedPeaks[1].twoTheta);
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_FLOAT_EQ(1.0f, s.diff42.cfWeight);
    // Derived from the parameters: four sites of each kind in the cell.
    EXPECT_EQ(8, s.atomSites.sites.GetSize());

    // Written with CR LF line ends.
    {
        // The inner block closes both streams before the import below, so the copy is completely
        // written when it is read. The output is binary so that "\r\n" reaches the file unchanged;
        // a text stream on Windows would turn it into "\r\r\n".
        std::ifstream in(folder + "Salt.inp");
        std::ofstream out(folder + "crlf.inp", std::ios::binary);
        for (std::string line; std::getline(in, line);)
            out << line << "\r\n";
    }
    CPelorinDoc crlf;
    EXPECT_TRUE(crlf.ImportJobScript((folder + "crlf.inp").c_str()));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(2, crlf.m_structure.parms.sites.GetSize());
    EXPECT_EQ(3, crlf.m_structure.powder.observedPeaks.GetSize());

    // A peak list named after the pattern is never looked for.
    std::ofstream(folder + "both.inp") << "loadcfg(Salt.cfg)\nloadpdiffexp(salt.dif)\nloadpksexp(none.pks)\noptimize\n";
    CPelorinDoc both;
    EXPECT_TRUE(both.ImportJobScript((folder + "both.inp").c_str()));
    // none.pks does not exist, so an attempt to read it would show up as a "Cannot open" message.
    // Other messages would pass this check, since the loop looks for that phrase alone.
    for (const auto& message : Messages())
        EXPECT_EQ(nullptr, std::strstr(message.text, "Cannot open"));
}

TEST_F(Imports, AFileTheScriptNamesThatCannotBeOpenedEndsTheImport)
{
    const std::string folder = CopyJobFolder();
    struct Case {
        const char* script;
        const char* missing;
        const char* message;  // %1 the script, %2 the file
    };
    // The first row relies on a file system that tells upper from lower case, because the folder
    // does hold Salt.cfg. In the row with two commands on one line, the file name comes from
    // loadpdiffexp but the wording is that of the HKL list. The space-group row shows that the
    // name p21c is looked up as p21c.sdt.
    const Case cases[] = {
        // File names keep the case the script gives them.
        {"loadcfg(salt.cfg)", "salt.cfg", "Pelorin Script File %1:\nCannot open referenced configuration file %2 !"},
        {"LOADPDIFFEXP(none.dif)", "none.dif", "Pelorin Script File %1:\nCannot open reference peak list file %2 !"},
        {"loadpksexp(none.pks)", "none.pks", "Pelorin Script File %1:\nCannot open reference peak list file %2 !"},
        {"loadfhklexp(none.hkl,1)", "none.hkl", "Pelorin Script File %1:\nCannot open reference HKL list file %2 !"},
        {"loadpdiffexp(x.dif) loadfhklexp", "x.dif",
         "Pelorin Script File %1:\nCannot open reference HKL list file %2 !"},
        {"loadpotdat(pot.pdt)", "pot.pdt", "Pelorin Script File %1:\nCannot open potential parameters file %2 !"},
        {"spacegroup(p21c)", "p21c.sdt", "Pelorin Script File %1:\nCannot open space-group information file %2 !"},
    };
    for (const Case& c : cases) {
        const std::string script = folder + "run.inp";
        // The cell is set ahead of the failing command, so an import that applied lines as it went
        // would leave 5 in cell.a and fail the -999 check below. The unnamed stream closes at the
        // end of the statement, before the script is read.
        std::ofstream(script) << "set(cell,5,5,5,90,90,90)\n" << c.script << "\noptimize\n";
        HeadlessPrompt().Clear();
        CPelorinDoc doc;
        EXPECT_FALSE(doc.ImportJobScript(script.c_str())) << c.script;
        ASSERT_EQ(1u, Messages().size()) << c.script;
        CString expected;
        expected = c.message;
        expected.Replace("%1", script.c_str());
        // The message is expected to give the file with the script's folder in front, not the bare
        // name written in the script.
        expected.Replace("%2", (folder + c.missing).c_str());
        EXPECT_STREQ(expected, Messages()[0].text) << c.script;
        // Nothing of the script was taken.
        EXPECT_EQ(-999.0f, doc.m_structure.cell.a) << c.script;
    }

    HeadlessPrompt().Clear();
    CPelorinDoc doc;
    EXPECT_FALSE(doc.ImportJobScript((folder + "none.inp").c_str()));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Cannot open Pelorin Script File" + folder + "none.inp !", std::string(Messages()[0].text));
}

TEST_F(Imports, ProblemsInsideTheNamedFilesAreToldAndTheImportGoesOn)
{
    const std::string folder = CopyJobFolder();
    CPelorinDoc doc;
    EXPECT_TRUE(doc.ImportJobScript((folder + "broken.inp").c_str()));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Pelorin Script File " + folder + "broken.inp:\nError in referenced configuration file " + folder +
                  "broken.cfg!\nParameters read so far may be incomplete!",
              std::string(Messages()[0].text));
    // MB_ICONMASK drops the button bits of the type, so the comparison concerns the icon alone.
    EXPECT_EQ(MB_ICONEXCLAMATION, Messages()[0].type & MB_ICONMASK);
    // The group of the configuration was taken before its cell line failed.
    EXPECT_EQ(22500, doc.m_structure.symmetry.code);

    // A line the script's reader does not accept; the redundant reflections of a list are only
    // noted.
    HeadlessPrompt().Clear();
    std::ofstream(folder + "bad.inp") << "set(optspeed,11)\noptimize\n";
    CPelorinDoc second;
    // Unlike a file that cannot be opened, a rejected line still lets the import return TRUE; the
    // message is the sole sign of trouble.
    EXPECT_TRUE(second.ImportJobScript((folder + "bad.inp").c_str()));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Error in script file " + folder + "bad.inp!\nParameters may be incomplete.",
              std::string(Messages()[0].text));

    HeadlessPrompt().Clear();
    // Reflection 1 1 1 is listed twice with the same intensity and 2 0 0 once, which is enough to
    // raise the note about redundant data.
    std::ofstream(folder + "twice.hkl") << "1 1 1 10.0\n1 1 1 10.0\n2 0 0 20.0\n";
    std::ofstream(folder + "hkl.inp") << "loadcfg(Salt.cfg)\nloadfhklexp(twice.hkl)\noptimize\n";
    CPelorinDoc third;
    EXPECT_TRUE(third.ImportJobScript((folder + "hkl.inp").c_str()));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("Pelorin Script File " + folder +
                  "hkl.inp:\nRedundant or symmetry-equivalent hkl data encountered in "
                  "referenced hkl file " +
                  folder + "twice.hkl! These hkl data will be treated individually.",
              std::string(Messages()[0].text));
    EXPECT_EQ(MB_ICONINFORMATION, Messages()[0].type & MB_ICONMASK);
}

TEST_F(Imports, ASifTextGivesGroupCellSitesAndPattern)
{
    const std::string sif = TestData("mixed.sif").string();
    CPelorinDoc doc;
    // An MFC document with m_bAutoDelete set deletes itself when its last view is removed, so
    // RemoveView below would call delete on an object on the stack.
    doc.m_bAutoDelete = FALSE;  // the document on the stack outlives its view
    CHintView view;
    doc.AddView(&view);
    // Starts from the other value, so that the 0 checked after the import proves that the import
    // reset it.
    doc.m_structure.diff42.dataKind = 1;
    ASSERT_TRUE(doc.ImportSifFile(sif.c_str()));
    doc.RemoveView(&view);
    // The views hear of the imported data, then rebuild.
    EXPECT_EQ((std::vector<LPARAM>{HINT_DATA_IMPORTED, 0}), view.hints);
    const CStructure& s = doc.m_structure;
    EXPECT_EQ(22701, s.symmetry.code);
    EXPECT_FLOAT_EQ(8.394f, s.cell.b);
    // Two components on each of the first two positions, one on the third.
    ASSERT_EQ(5, s.parms.sites.GetSize());
    EXPECT_FLOAT_EQ(0.4f, s.parms.sites[1].occupancy);
    EXPECT_EQ(24, s.parms.sites[3].element);
    EXPECT_FLOAT_EQ(0.98f, s.parms.sites[3].occupancy);
    EXPECT_EQ(1, s.powderRecalculation);
    EXPECT_EQ(0, s.diff42.dataKind);
    EXPECT_TRUE(Messages().empty());

    // A SIF file that is not there fails silently: the return value tells the caller, whereas a
    // missing job script also raises a message.
    CPelorinDoc missing;
    EXPECT_FALSE(missing.ImportSifFile(Path("none.sif").c_str()));
    EXPECT_TRUE(Messages().empty());
}

}  // namespace

namespace {

// Diffraction data imported into an open document through the wizard, whose pages the script
// walks: Next until the select page, the zero-point step left out, Finish.
class DiffractionImports : public Imports {
protected:
    void SetUp() override
    {
        Imports::SetUp();
        // InstallStringTable is given one list, so the strings of the three areas are joined
        // before the call.
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        strings.insert(strings.end(), resources::DocumentFilesStrings().begin(),
                       resources::DocumentFilesStrings().end());
        strings.insert(strings.end(), resources::PowderStrings().begin(), resources::PowderStrings().end());
        InstallStringTable(strings);
        resources::InstallPowderTables();
    }
    // Runs the wizard through; whether it showed the cell page.
    static void FinishWizard(bool* cellPage)
    {
        // This only queues the script, so FinishWizard has to be called before the import.
        // *cellPage is written when the wizard opens, and the variable behind it must live until
        // then.
        HeadlessDialogs().Add([cellPage](CDialog& d) {
            auto& sheet = dynamic_cast<CDiffImportSheet&>(d);
            *cellPage = sheet.GetPageIndex(&sheet.m_cell) >= 0;
            ClickButton(sheet, ID_WIZNEXT);
            // The first Next leads to the cell page if the sheet has one, otherwise straight to
            // the settings. The extra click makes both routes meet on the settings page, from
            // which the following Next reaches the select page.
            if (sheet.GetActivePage() == &sheet.m_cell)
                ClickButton(sheet, ID_WIZNEXT);
            ClickButton(sheet, ID_WIZNEXT);
            // A click toggles the box, so it is made only when the box is enabled and checked;
            // clicking an unchecked one would switch the zero-point step on.
            if (sheet.m_select.GetDlgItem(IDC_DIFF_ZERO_POINT)->IsWindowEnabled() &&
                sheet.m_select.IsDlgButtonChecked(IDC_DIFF_ZERO_POINT))
                ClickButton(sheet.m_select, IDC_DIFF_ZERO_POINT);
            ClickButton(sheet, ID_WIZFINISH);
        });
    }
    std::string Write(const char* name, const char* text) const
    {
        std::string path = (m_temp.Path() / name).string();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // ready when the path is returned. Writing the same name again replaces the earlier
        // content.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(DiffractionImports, ARealCellIsKeptAndTheKindOfDataDecidesTheIntensityFlag)
{
    CPelorinDoc doc;
    CStructure& s = doc.m_structure;
    s.cell.SetParameters(5.64f, 5.64f, 5.64f, 90, 90, 90);
    s.cell.ComputeMetrics();
    s.symmetry.SetCode(22500);
    // Stands for a result of earlier data; the import has to put it back to -999, because it says
    // nothing about the new reflections.
    s.powder.rFactor = 12.5f;

    // Starts as true so that the false expected below can only come from the wizard script having
    // run.
    bool cellPage = true;
    FinishWizard(&cellPage);
    ASSERT_TRUE(doc.ImportDiffractionData(Write("salt.hkl", "1 1 1 40.0\n2 0 0 100.0\n2 2 0 60.0\n").c_str(), 75));
    EXPECT_FALSE(cellPage);
    EXPECT_FLOAT_EQ(5.64f, s.cell.a);
    EXPECT_EQ(22500, s.symmetry.code);
    EXPECT_EQ(3, s.powder.dataReflections.GetSize());
    EXPECT_EQ(1, s.diff42.dataKind);
    EXPECT_EQ(-999.0f, s.powder.rFactor);
    EXPECT_EQ(1, s.powderRecalculation);

    // A 2Theta pattern afterwards clears the flag; the radiation becomes the program's default.
    FinishWizard(&cellPage);
    ASSERT_TRUE(doc.ImportDiffractionData(Write("salt.xy", "10.5 120\n20.25 500\n").c_str(), 71));
    EXPECT_EQ(0, s.diff42.dataKind);
    EXPECT_EQ(2, s.powder.observedPeaks.GetSize());
    // theConf is read after the import, so the check holds document and configuration to the same
    // radiation without fixing which one it is.
    EXPECT_EQ(s.powder.radiationCode, theConf.PowderPattern.RadiationType);
    EXPECT_FLOAT_EQ(s.powder.lambda1, theConf.PowderPattern.Lambda[0]);
    EXPECT_EQ(s.powder.radiationCode, s.diff42.radiationCode);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DiffractionImports, AMissingFileOrACancelledWizardLeavesTheDocumentAsItWas)
{
    CPelorinDoc doc;
    const float a = doc.m_structure.cell.a;
    const std::string missing = (m_temp.Path() / "none.xy").string();
    // The number of dialogs run so far; it must not change, which shows that a missing file is
    // reported before the wizard opens.
    const size_t runs = HeadlessDialogs().Runs().size();
    EXPECT_FALSE(doc.ImportDiffractionData(missing.c_str(), 64));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(CString(("Cannot open diffraction data file " + missing + " !").c_str()), Messages()[0].text);
    EXPECT_EQ(runs, HeadlessDialogs().Runs().size());

    // Queued only after the missing-file case, which opens no dialog and would have left the
    // script waiting. The file written next is valid, so the empty peak list is due to Cancel.
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDCANCEL); });
    EXPECT_FALSE(doc.ImportDiffractionData(Write("salt.xy", "10.5 120\n20.25 500\n").c_str(), 64));
    EXPECT_EQ(0, doc.m_structure.powder.observedPeaks.GetSize());
    EXPECT_EQ(a, doc.m_structure.cell.a);
}

// For d = 5 the angle follows from sin(theta) = 1.540598 / (2 * 5) = 0.15406, which gives 2Theta =
// 17.7245; the file holds 17.6745. The spacings form the pairs 5 and 2.5, 4 and 2, in which
// sin(theta) doubles exactly once the zero point is right.
TEST_F(DiffractionImports, PeaksTakeTheZeroPointShiftTheWizardShowed)
{
    // Cu-Ka1 peaks of d = 5, 2.5, 4 and 2, each 0.05 degrees too low.
    const std::string path = Write("shifted.xy", "17.6745 100\n35.8419 40\n22.1562 60\n45.2560 20\n");
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CDiffImportSheet&>(d);
        ClickButton(sheet, ID_WIZNEXT);
        ClickButton(sheet.m_settings, IDC_DIFF_XRAY_LAB);
        // The peak positions were calculated for this wavelength, so it is entered before moving
        // on to the page with the zero-point step.
        TypeText(sheet.m_settings, IDC_DIFF_WAVELENGTH, "1.540598");
        ClickButton(sheet, ID_WIZNEXT);
        if (!sheet.m_select.IsDlgButtonChecked(IDC_DIFF_ZERO_POINT))
            ClickButton(sheet.m_select, IDC_DIFF_ZERO_POINT);
        ClickButton(sheet, ID_WIZNEXT);
        ClickButton(sheet, ID_WIZFINISH);
    });
    CPelorinDoc doc;
    ASSERT_TRUE(doc.ImportDiffractionData(path.c_str(), 64));
    ASSERT_EQ(1u, Messages().size());
    float shift = 0;
    // The shift is taken from the message instead of being assumed to be 0.05, so the test ties
    // the stored peaks to what the user was told. A result of 1 means the number was really parsed
    // and shift is not still 0.
    ASSERT_EQ(1, std::sscanf(Messages()[0].text.GetString(), "Zero-point has been shifted by %f", &shift));
    const CArray<CPeakObs>& peaks = doc.m_structure.powder.observedPeaks;
    ASSERT_EQ(4, peaks.GetSize());
    // Entries 0 and 3 are the lowest and highest angles as well as the first and last lines of the
    // file, so the checks hold for peaks in file order or sorted by angle. The tolerance has to
    // cover the rounding of the shift in the message.
    EXPECT_NEAR(17.6745f + shift, peaks[0].twoTheta, 1e-4);
    EXPECT_NEAR(45.2560f + shift, peaks[3].twoTheta, 1e-4);
}

}  // namespace
