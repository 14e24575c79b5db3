// Find Symmetry with stand-ins for the two outside programs: scripts written here that keep the
// command file they were given and answer with the prepared output files of tests/data. The
// command files, the work folder of each sheet, the wizard's pages and steps, a user break, the
// programs missing, and the tolerance scan.
#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "analysis/findsymmetry/tests/standinprograms.h"

#include "model/base/conf.h"
#include "model/tests/rocksalt.h"
#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that does not exist gives an empty string, not an error. The user-break test relies on
// this while it waits for the program's pid file.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A newline at the end of the text adds no empty last line, so the line counts in the tests are
// the lines really written.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Gives each test a fresh folder tree with a programs and a temp folder, the string tables, empty
// dialog and message queues and a rock salt structure. A test that wants the programs present
// calls WritePrograms itself; without that the programs folder stays empty.
class FindSymmetry : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<StringResource> strings(resources::FindSymmetryStrings().begin(),
                                            resources::FindSymmetryStrings().end());
        // The wizard's button texts are not taken from the Find Symmetry strings, so they are
        // added here; a later test reads "Next >" back from its button.
        strings.insert(strings.end(), {{859, "< Back"}, {860, "Next >"}, {861, "Cancel"}, {862, "Finish"}});
        InstallStringTable(strings);
        resources::InstallFindSymmetryTables();
        // The scripted dialogs and the recorded messages are shared by the whole process, so what
        // an earlier test left must go before this one counts its messages.
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
        // Clears what a run that never reached TearDown may have left behind.
        fs::remove_all(m_top);
        fs::create_directories(m_programs);
        fs::create_directories(m_temp);
        // Sends the sheets' work folders below the test's own tree, where TearDown removes them.
        theConf.FindSymmetry.TempDir = m_temp.c_str();
        DefineRockSalt(m_structure);
        m_structure.UpdateFromParameters();
    }
    void TearDown() override { fs::remove_all(m_top); }

    void WritePrograms(const std::string& kplotExtra = "")
    {
        findsymmetrytest::WriteStandInPrograms(m_programs, TestData().string(), kplotExtra);
    }
    // Replaces or adds a single program, so a test can let one of them misbehave while the other
    // keeps its normal answer.
    void WriteProgram(const char* name, const std::string& body) const
    {
        findsymmetrytest::WriteStandInProgram(m_programs, name, body);
    }
    // Serves the sheets built without a structure. The folder gets its closing slash here because
    // path::string() gives none.
    void Prepare(CFindSymmetrySheet& sheet)
    {
        sheet.m_structure = &m_structure;
        sheet.m_programFolder = (m_programs.string() + "/").c_str();
    }
    // Reads a file of the sheet's work folder, which must have been prepared and must still exist.
    static std::string Work(const CFindSymmetrySheet& sheet, const char* name)
    {
        return ReadAll(fs::path(sheet.m_workFolder.GetString()) / name);
    }

    // Must be declared before the two folders below: members are initialised in the order of
    // declaration, and both are built from this one.
    const fs::path m_top = fs::current_path() / "findsymmetry";
    const fs::path m_programs = m_top / "programs";
    const fs::path m_temp = m_top / "temp";
    CStructure m_structure;
};

// Runs the steps in the order in which they depend on each other: the search yields the elements,
// the assignment the space group, which the cell transformation writes into its command file, and
// the last step reads the new structure. After each program run the kept command file is compared
// with the expected text.
TEST_F(FindSymmetry, TheStepsWriteTheirCommandFilesAndReadTheAnswers)
{
    WritePrograms();
    CFindSymmetrySheet sheet(&m_structure);
    sheet.m_programFolder = (m_programs.string() + "/").c_str();
    ASSERT_EQ(1, sheet.PrepareWorkFolder());
    // The folder's name ends with a slash, so the first parent_path only drops the slash and the
    // second gives the folder above.
    EXPECT_EQ(m_temp.string(), fs::path(sheet.m_workFolder.GetString()).parent_path().parent_path().string());

    ASSERT_EQ(1, sheet.RunSymmetrySearch());
    const std::vector<std::string> kp = SplitLines(Work(sheet, "kplot.0"));
    const int sites = int(m_structure.atomSites.sites.GetSize());
    ASSERT_GT(sites, 2);
    // Four lines of head, one line per site and the nine closing lines compared below.
    ASSERT_EQ(size_t(4 + sites + 9), kp.size());
    EXPECT_EQ("NDLG", kp[0]);
    EXPECT_EQ("Z    5.6400    5.6400    5.6400     90.00     90.00     90.00", kp[1]);
    EXPECT_EQ("SE 1", kp[2]);
    EXPECT_EQ("AE 2", kp[3]);
    for (int i = 0; i < sites; ++i) {
        const CAtomSite& site = m_structure.atomSites.sites[i];
        CString line;
        // Type indexes count from 0 but the names in the command file from 1, so type index 0 is
        // written as A1. ReadTransformedStructure undoes the same shift when it reads names back.
        line.Format("ATOM A%d 1 %9.5f %9.5f %9.5f", m_structure.parms.sites[site.parmIndex].typeIndex + 1, site.xyz[0],
                    site.xyz[1], site.xyz[2]);
        EXPECT_EQ(line.GetString(), kp[size_t(4 + i)]);
    }
    EXPECT_EQ("ATOM A1 1   0.00000   0.00000   0.00000", kp[4]);
    const std::vector<std::string> tail(kp.end() - 9, kp.end());
    EXPECT_EQ((std::vector<std::string>{"OPEN 8 kp.out", "OPEN 7 rgs.in", "EAE * 8", "CNCL * * 1",
                                        "SSI 0.500 0.300 0.100 *", "DLG", "EAE * 6", "CLSE 8", "END"}),
              tail);
    ASSERT_EQ(13, sheet.m_kpOut.GetSize());
    // The basis of kp.out, by columns.
    EXPECT_EQ(0.0f, sheet.m_matrix[0]);
    EXPECT_EQ(0.5f, sheet.m_matrix[1]);
    // Elements 1 and 4 lie on either side of the diagonal: row 2 of column 1 and row 1 of column
    // 2.
    EXPECT_EQ(0.5f, sheet.m_matrix[4]);
    EXPECT_EQ(1.0f, sheet.m_matrix[15]);

    ASSERT_EQ(1, sheet.RunSpaceGroupAssignment());
    // Compared as one whole text, so the final blank line and the lone comma count too.
    EXPECT_EQ("RGS input of the symmetry elements\nSYMM 48\nELEM 4 556\nRGS,\nRTF\n,\nEND\n\n", Work(sheet, "rgs.0"));
    EXPECT_EQ(CString("Fm-3m (no. 225)"), sheet.m_trafoPage.m_spaceGroup);

    // Changed between the steps to show that the transformation takes the current value: it
    // appears as 1.50 in the RPSY line below.
    sheet.TolRpsy() = 1.5f;
    ASSERT_EQ(1, sheet.RunCellTransformation());
    const std::vector<std::string> trafo = SplitLines(Work(sheet, "kplot.1"));
    // The same head and sites as in the search, then twelve more lines, checked together as rest.
    ASSERT_EQ(size_t(4 + sites + 1 + 3 + 8), trafo.size());
    EXPECT_EQ(kp[1], trafo[1]);
    const std::vector<std::string> rest(trafo.begin() + 4 + sites, trafo.end());
    EXPECT_EQ((std::vector<std::string>{"SSI 0.500 0.300 0.100 *", "RPSY * * 1.50 -1; NPZ * *", " NORM 1",
                                        "RG 225 ( HMS: Fm-3m )", "OPEN 8 OTM.OUT", "EAE * 8", "OTM,", "EAE * 6",
                                        "CLSE 8", "PUT TRAFO.OUT", "DLG", "END"}),
              rest);
    EXPECT_EQ(0.25f, sheet.m_trafoPage.m_originShift[0]);
    // Row by row as the page keeps them. The matrix holds the same numbers by columns: rows[7] =
    // -1 is found at matrix[4 * 1 + 2] = matrix[6].
    const float rows[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(rows[i], sheet.m_trafoPage.m_trafo[i]) << i;
        EXPECT_EQ(rows[i], sheet.m_matrix[4 * (i % 3) + i / 3]) << i;
    }

    ASSERT_EQ(1, sheet.ReadTransformedStructure());
    // The symbol comes back in upper case with the bar behind its digit, hence "3-".
    EXPECT_EQ(CString("F M 3- M"), sheet.m_newSymbol);
    EXPECT_EQ(5.64f, sheet.m_newCell[0]);
    EXPECT_EQ(90.0f, sheet.m_newCell[5]);
    // The labels join the element symbol of the atom type with the part from the ATOM line, as in
    // "Na" and "1".
    ASSERT_EQ(2, sheet.m_newParms.GetSize());
    EXPECT_STREQ("Na1", sheet.m_newParms[0].label);
    EXPECT_STREQ("Cl1", sheet.m_newParms[1].label);
    EXPECT_EQ(0.5f, sheet.m_newParms[1].xyz[2]);
}

// Covers the life of the work folder: separate for two sheets alive at once, emptied but kept when
// prepared again, removed with its sheet, and a failure when no place for it can be found.
TEST_F(FindSymmetry, EachSheetWorksInAFolderOfItsOwnThatGoesWithIt)
{
    WritePrograms();
    std::string first, second;
    {
        // The inner block ends the life of both sheets, so that the checks after it can look for
        // the removed folders.
        CFindSymmetrySheet a(&m_structure), b(&m_structure);
        ASSERT_EQ(1, a.PrepareWorkFolder());
        ASSERT_EQ(1, b.PrepareWorkFolder());
        first = a.m_workFolder.GetString();
        second = b.m_workFolder.GetString();
        EXPECT_NE(first, second);
        // The program's own folder holds no programs here: the copies are missing and the run fails
        // as not started.
        EXPECT_EQ(-2, a.RunSymmetrySearch());
        std::ofstream(first + "old.txt") << "left over";
        // Preparing a second time must keep the folder's name and throw out the old file.
        a.PrepareWorkFolder();
        EXPECT_EQ(first, a.m_workFolder.GetString());
        EXPECT_FALSE(fs::exists(first + "old.txt"));
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));

    // Neither the setting nor the temporary folder can take the work folder: the first run fails.
    theConf.FindSymmetry.TempDir = (m_top / "missing").c_str();
    const char* tmpdir = std::getenv("TMPDIR");
    // Copies the value because setenv may invalidate the pointer from getenv; afterwards tmpdir
    // serves only to tell whether the variable was set.
    const std::string kept = tmpdir ? tmpdir : "";
    setenv("TMPDIR", (m_top / "missing" / "too").c_str(), 1);
    CFindSymmetrySheet sheet(&m_structure);
    Prepare(sheet);
    EXPECT_EQ(-1, sheet.PrepareWorkFolder());
    // The steps are called although the folder failed: each must return its own error code and not
    // run in some other folder.
    EXPECT_EQ(-1, sheet.RunSymmetrySearch());
    EXPECT_EQ(-1, sheet.RunSpaceGroupAssignment());
    EXPECT_EQ(-1, sheet.RunCellTransformation());
    EXPECT_EQ(-3, sheet.ReadTransformedStructure());
    // The environment belongs to the whole process, so later tests need TMPDIR as it was, which
    // includes not being set at all.
    if (tmpdir)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Both steps that list the sites must refuse such a structure.
TEST_F(FindSymmetry, ASiteWithoutAtomTypeStopsTheSearchBeforeAnythingRuns)
{
    WritePrograms();
    CFindSymmetrySheet sheet;
    Prepare(sheet);
    ASSERT_EQ(1, sheet.PrepareWorkFolder());
    // An index of -1 would be written as type 0, which names no atom type.
    m_structure.parms.sites[1].typeIndex = -1;
    EXPECT_EQ(-1, sheet.RunSymmetrySearch());
    EXPECT_EQ(-1, sheet.RunCellTransformation());
    EXPECT_FALSE(fs::exists(fs::path(sheet.m_workFolder.GetString()) / "kplot.0"));
    EXPECT_FALSE(fs::exists(fs::path(sheet.m_workFolder.GetString()) / "kp.in"));
}

// Runs each step that starts a program against one that never ends by itself. Without a working
// break the test would hang and not merely fail.
TEST_F(FindSymmetry, AUserBreakEndsTheProgramAndFailsItsStep)
{
    // One step, the program it starts and the code it must return after a break. The step is a
    // pointer to member so that one loop serves all three.
    struct Case {
        const char* program;
        int (CFindSymmetrySheet::*step)();
        int result;
    };
    // The assignment reports a break as -3, the two kplot steps as -2.
    const Case cases[] = {{"kplot", &CFindSymmetrySheet::RunSymmetrySearch, -2},
                          {"rgs", &CFindSymmetrySheet::RunSpaceGroupAssignment, -3},
                          {"kplot", &CFindSymmetrySheet::RunCellTransformation, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        HeadlessPrompt().Clear();
        // The stand-in tells its process number and then waits for ever.
        WriteProgram(c.program, "echo $$ > pid\nexec tail -f /dev/null\n");
        CFindSymmetrySheet sheet(&m_structure);
        sheet.m_programFolder = (m_programs.string() + "/").c_str();
        ASSERT_EQ(1, sheet.PrepareWorkFolder());
        const fs::path work = sheet.m_workFolder.GetString();
        // The search normally leaves this input for the assignment; it is written by hand because
        // each case runs its step alone.
        std::ofstream(work / "rgs.in") << "RGS input\n";
        CProgressService breaking;
        // The break comes once the program is known to run.
        breaking.SetBreakKeyTest([&] { return !ReadAll(work / "pid").empty(); });
        // From here on the step asks this object for the break key. The pointer must be taken back
        // before breaking goes out of scope at the end of the loop body.
        SetCurrentProgress(&breaking);
        const int result = (sheet.*c.step)();
        SetCurrentProgress(nullptr);
        EXPECT_EQ(c.result, result);
        // The script's exec keeps the shell's process number, so this is the number of the waiting
        // program itself.
        const int pid = std::atoi(ReadAll(work / "pid").c_str());
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and only asks whether the process exists. A child that has ended
        // but was not waited for would still be found.
        EXPECT_NE(0, kill(pid, 0));  // ended and reaped
        // A program broken off by the user is no program that cannot be run.
        EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    }
}

// Pressing Finish on the first page must run all the remaining steps in one go and leave the same
// results as the single calls.
TEST_F(FindSymmetry, TheWizardFinishesFromItsFirstPageWithTheNewStructure)
{
    WritePrograms();
    CFindSymmetrySheet sheet;
    sheet.SetWizardMode();
    Prepare(sheet);
    // The script is queued before DoModal, which runs it while the wizard is open.
    HeadlessDialogs().Add([&](CDialog&) {
        EXPECT_EQ(&sheet.m_startPage, sheet.GetActivePage());
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
        EXPECT_FALSE(sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
        CString text;
        sheet.GetDlgItemText(ID_WIZNEXT, text);
        EXPECT_EQ(CString("Next >"), text);
        // Position 6 is the slider's default; the Defaults button returns to it in a later test.
        EXPECT_EQ(6, sheet.m_startPage.m_slider.GetPos());
        ClickButton(sheet, ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(CString("F M 3- M"), sheet.m_newSymbol);
    EXPECT_EQ(5.64f, sheet.m_newCell[2]);
    ASSERT_EQ(2, sheet.m_newParms.GetSize());
    EXPECT_EQ(11, sheet.m_newParms[0].element);
    EXPECT_EQ(-1.0f, sheet.m_newParms[1].charge);
    // These two are the elements off the diagonal: matrix[9] is row 2 of column 3, since 4 * 2 + 1
    // = 9. Swapping rows and columns would exchange their signs.
    EXPECT_EQ(-1.0f, sheet.m_matrix[6]);  // row 3, column 2 of the transformation
    EXPECT_EQ(1.0f, sheet.m_matrix[9]);
    EXPECT_EQ(CString("Fm-3m (no. 225)"), sheet.m_trafoPage.m_spaceGroup);
}

// Steps forward through the three pages, back to the first and out by Finish, checking on the way
// how the slider and the tolerance fields follow each other.
TEST_F(FindSymmetry, TheWizardWalksItsPagesAndShowsTheSymmetryElementsFound)
{
    WritePrograms();
    CFindSymmetrySheet sheet;
    sheet.SetWizardMode();
    Prepare(sheet);
    HeadlessDialogs().Add([&](CDialog&) {
        CWnd& start = sheet.m_startPage;
        ClickButton(sheet, ID_WIZNEXT);
        ASSERT_EQ(&sheet.m_listPage, sheet.GetActivePage());
        EXPECT_TRUE(sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
        // Five "A:" lines of kp.out fill the first list, and the lines for centres the second one
        // below.
        EXPECT_EQ(5, sheet.m_listPage.m_elements.GetItemCount());
        EXPECT_EQ(CString("4-fold rot. axis"), sheet.m_listPage.m_elements.GetItemText(1, 0));
        // Column 1 is the direction, decoded from three digits that each carry an offset of 5.
        EXPECT_EQ(CString("0,0,1"), sheet.m_listPage.m_elements.GetItemText(1, 1));
        EXPECT_EQ(CString("4-fold inv. axis"), sheet.m_listPage.m_elements.GetItemText(4, 0));
        EXPECT_EQ(2, sheet.m_listPage.m_centres.GetItemCount());
        // The output marks this centre with Z; the list shows it as C.
        EXPECT_EQ(CString("C 1"), sheet.m_listPage.m_centres.GetItemText(0, 0));
        ClickButton(sheet, ID_WIZNEXT);
        ASSERT_EQ(&sheet.m_trafoPage, sheet.GetActivePage());
        EXPECT_FALSE(sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
        CString text;
        sheet.m_trafoPage.GetDlgItemText(IDC_FINDSYMMETRY_SPACEGROUP, text);
        EXPECT_EQ(CString("Fm-3m (no. 225)"), text);
        // The fields of a row have consecutive ids, so + 2 is the third column of row 3. Comparing
        // numbers leaves the number of decimals open.
        sheet.m_trafoPage.GetDlgItemText(IDC_FINDSYMMETRY_TRAFO_ROW3 + 2, text);
        EXPECT_EQ(0.0f, float(std::atof(text)));
        sheet.m_trafoPage.GetDlgItemText(IDC_FINDSYMMETRY_TRAFO_ROW3 + 1, text);
        EXPECT_EQ(-1.0f, float(std::atof(text)));
        // Back twice and the tolerances from the slider's high end.
        ClickButton(sheet, ID_WIZBACK);
        ClickButton(sheet, ID_WIZBACK);
        ASSERT_EQ(&sheet.m_startPage, sheet.GetActivePage());
        FocusControl(start, IDC_FINDSYMMETRY_SLIDER);
        // Home leads to the loosest tolerances and End, further down, to the tightest.
        PressKey(start, VK_HOME);
        sheet.m_startPage.m_slider.SendMessage(WM_KEYUP, VK_HOME, 1);
        const std::pair<int, const char*> high[] = {{IDC_FINDSYMMETRY_TOLG, "0.20"},
                                                    {IDC_FINDSYMMETRY_TOLS, "1.00"},
                                                    {IDC_FINDSYMMETRY_TOLT, "0.60"},
                                                    {IDC_FINDSYMMETRY_TOLRPSY, "2.00"}};
        for (const auto& [id, expected] : high) {
            start.GetDlgItemText(id, text);
            EXPECT_EQ(CString(expected), text);
        }
        PressKey(start, VK_END);
        sheet.m_startPage.m_slider.SendMessage(WM_KEYUP, VK_END, 1);
        start.GetDlgItemText(IDC_FINDSYMMETRY_TOLS, text);
        EXPECT_EQ(CString("0.10"), text);
        start.GetDlgItemText(IDC_FINDSYMMETRY_TOLG, text);
        EXPECT_EQ(CString("0.02"), text);
        // A typed factor moves the slider; the other fields keep their texts.
        TypeText(start, IDC_FINDSYMMETRY_TOLG, "0.12");
        // Taking the focus away from the field makes the typed value count. The default 0.10
        // belongs to position 6, so 0.12 moves the slider to 5.
        FocusControl(start, IDC_FINDSYMMETRY_TOLS);
        EXPECT_EQ(5, sheet.m_startPage.m_slider.GetPos());
        start.GetDlgItemText(IDC_FINDSYMMETRY_TOLS, text);
        EXPECT_EQ(CString("0.10"), text);
        ClickButton(start, IDC_FINDSYMMETRY_DEFAULTS);
        EXPECT_EQ(6, sheet.m_startPage.m_slider.GetPos());
        // An out-of-range tolerance keeps the wizard on the page and runs nothing.
        TypeText(start, IDC_FINDSYMMETRY_TOLS, "1.5");
        ClickButton(sheet, ID_WIZNEXT);
        EXPECT_EQ(&sheet.m_startPage, sheet.GetActivePage());
        TypeText(start, IDC_FINDSYMMETRY_TOLS, "0.4");
        ClickButton(sheet, ID_WIZFINISH);
    });
    ASSERT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ(0.4f, sheet.TolS());
    EXPECT_EQ(0.1f, sheet.TolG());
    // This search is the third run of kplot: going forward took kplot.0 and kplot.1, and the
    // refused 1.5 started none. find returns npos on failure, which equals -1 converted to its
    // unsigned type.
    EXPECT_NE(-1, ReadAll(fs::path(sheet.m_workFolder.GetString()) / "kplot.2").find("SSI 0.400 0.300 0.100 *"));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());  // the range message
    EXPECT_EQ(2, sheet.m_newParms.GetSize());
}

// WritePrograms is left out on purpose. Finish and Next must both fail at the search, each with
// one message, and leave the wizard open on its first page.
TEST_F(FindSymmetry, WithTheProgramsMissingTheWizardStaysOnItsPageWithTheStepsNumber)
{
    CFindSymmetrySheet sheet;
    sheet.SetWizardMode();
    Prepare(sheet);
    HeadlessDialogs().Add([&](CDialog&) {
        ClickButton(sheet, ID_WIZFINISH);
        EXPECT_TRUE(sheet.IsRunningModal());
        EXPECT_EQ(&sheet.m_startPage, sheet.GetActivePage());
        ClickButton(sheet, ID_WIZNEXT);
        EXPECT_EQ(&sheet.m_startPage, sheet.GetActivePage());
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    for (const auto& message : HeadlessPrompt().Messages()) {
        // A position of 0 means that the message begins with this sentence; the number of the
        // failed step may stand anywhere behind it.
        EXPECT_EQ(0, message.text.Find("Cannot run the location of symmetry elements!"));
        EXPECT_NE(-1, message.text.Find("(Error number -2)"));
    }
}

TEST_F(FindSymmetry, AnAssignmentWithoutGroupKeepsTheWizardOnItsPage)
{
    WritePrograms();
    // The assignment program answers without any assignment line.
    WriteProgram("rgs", "cat > /dev/null\nprintf ' Assignment\\n no group fits\\n END\\n' > rgs.out\n");
    CFindSymmetrySheet sheet;
    sheet.SetWizardMode();
    Prepare(sheet);
    HeadlessDialogs().Add([&](CDialog&) {
        ClickButton(sheet, ID_WIZNEXT);
        ASSERT_EQ(&sheet.m_listPage, sheet.GetActivePage());
        // The search has succeeded by now, so Next and then Finish both fail at the assignment,
        // which makes the two messages counted below.
        ClickButton(sheet, ID_WIZNEXT);
        EXPECT_EQ(&sheet.m_listPage, sheet.GetActivePage());
        ClickButton(sheet, ID_WIZFINISH);
        EXPECT_TRUE(sheet.IsRunningModal());
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
    for (const auto& message : HeadlessPrompt().Messages()) {
        EXPECT_EQ(0, message.text.Find("Cannot assign space-group to the previously found symmetry elements!"));
        EXPECT_NE(-1, message.text.Find("(Error number -6)")) << message.text.GetString();
    }
    // A failed assignment must not leave any sites of a new structure behind.
    EXPECT_EQ(0, sheet.m_newParms.GetSize());
}

// The scan runs the search once per set of tolerances and keeps a candidate only when its element
// lines are new, so many runs end in two candidates.
TEST_F(FindSymmetry, TheScanKeepsEachDistinctSetOfElementsWithItsGroup)
{
    // The stand-in finds the elements of kp.out from a symmetry-check tolerance of 0.5 on, and
    // nothing below it.
    WritePrograms(
        "if grep -q '^SSI 0.[0-4]' kplot.$n; then printf 'Tolg: 0 Tols: 0 Tolt: 0 Ref: none\\n' > kp.out; "
        "printf 'RGS nothing\\n' > rgs.in; exit 0; fi\n");
    CFindSymmetrySheet sheet(&m_structure);
    sheet.m_programFolder = (m_programs.string() + "/").c_str();
    ASSERT_EQ(1, sheet.PrepareWorkFolder());
    CArray<CFindSymmetryInfo> candidates;
    ASSERT_EQ(2, sheet.ScanTolerances(candidates));
    const fs::path work = sheet.m_workFolder.GetString();
    int kplotRuns = 0, rgsRuns = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        kplotRuns += name.rfind("kplot.", 0) == 0;
        rgsRuns += name.rfind("rgs.", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[4]));
    }
    EXPECT_EQ(10, kplotRuns);
    // Only the two distinct sets of elements reach the assignment program, although kplot ran for
    // all ten sets of tolerances.
    EXPECT_EQ(2, rgsRuns);
    // The first set finds nothing; the fifth finds the elements.
    EXPECT_EQ(0, candidates[0].m_elementLines.GetSize());
    EXPECT_EQ(CString("none"), candidates[0].m_reference);
    // The first candidate carries the tightest tolerances, the same 0.1 and 0.02 that the slider
    // gives at its End position.
    EXPECT_FLOAT_EQ(0.06f, candidates[0].m_tolT);
    EXPECT_FLOAT_EQ(0.1f, candidates[0].m_tolS);
    EXPECT_FLOAT_EQ(0.02f, candidates[0].m_tolG);
    EXPECT_FLOAT_EQ(0.2f, candidates[0].m_tolRpsy);
    EXPECT_EQ(CString("Fm-3m"), candidates[1].m_symbol);
    EXPECT_EQ(225, candidates[1].m_number);
    EXPECT_EQ(CString("NaCl cubic"), candidates[1].m_reference);
    // Five lines for elements and two for centres, the same numbers the wizard's lists show.
    EXPECT_EQ(7, candidates[1].m_elementLines.GetSize());
    // The tolerances of the first run that found the set are kept; later runs with the same lines
    // do not replace them.
    EXPECT_FLOAT_EQ(0.5f, candidates[1].m_tolS);
    EXPECT_FLOAT_EQ(1.0f, candidates[1].m_tolRpsy);
    EXPECT_EQ(-999.0f, candidates[1].m_score);
}

}  // namespace
