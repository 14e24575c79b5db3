// The files between the Lennard-Jones page and the fit program, and a fit against a stand-in
// program that writes the program's three files and honours the stop request.
#include "setup/fitfiles.h"
#include "setup/potparmsljsheet.h"
#include "setup/tests/wizardfixture.h"

#include "fit/fitinput.h"
#include "fit/fitoutput.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/userinput.h"
#include "platform/core/tests/testdata.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <sys/stat.h>

using namespace wizardtest;

// The fit program's pair, beside this file's maker of the page's pairs.
using ProgramPair = FitPair;

namespace {

// In this namespace the name FitPair means this function and hides the program's type of that
// name, hence the alias above. Element and mode are narrowed to BYTE, so they must lie in 0 to
// 255. The value -999 is passed through as it is, and stands for unset.
CDiff42AtomTypePair FitPair(int element1, float charge1, int element2, float charge2, double a, double c, int mode)
{
    CDiff42AtomTypePair pair;
    pair.element1 = BYTE(element1);
    pair.charge1 = charge1;
    pair.element2 = BYTE(element2);
    pair.charge2 = charge2;
    pair.ljA = a;
    pair.ljC = c;
    pair.ljFitMode = BYTE(mode);
    return pair;
}

// Takes any window that holds the control, so it serves the sheet's pages as well as dialogs.
CString TextOf(CWnd& parent, int id)
{
    CString text;
    parent.GetDlgItemText(id, text);
    return text;
}

// Empties the array first, so that one array can serve several cases without lines left from the
// last.
void FillLines(CStringArray& lines, const std::vector<const char*>& texts)
{
    lines.RemoveAll();
    for (const char* text : texts)
        lines.Add(text);
}

// Each pair line ends in two flags, for A and for C, where 1 means fixed. Mode 1 frees A and gives
// "0 1", mode 2 frees C and gives "1 0", mode 0 fixes both and gives "1 1".
TEST(FitFiles, TheCommandFileNamesTheReferencesAndFlagsWhatIsFixed)
{
    CArray<CDiff42AtomTypePair> pairs;
    pairs.Add(FitPair(8, -2, 14, 4, 1000, 20, 1));
    pairs.Add(FitPair(8, -2, 14, 4, 1000, 20, 0));
    pairs.Add(FitPair(8, -2, 14, 4, 1000, 20, 2));
    // Unset values must not reach the program as -999: the charge is written as 0.00 and A as
    // 0.000000, while the C of 3.5 beside them is kept.
    pairs.Add(FitPair(11, -999.0f, 17, -1, -999.0, 3.5, 0));
    CStringArray lines;
    FormatFitCommand(lines, 2, pairs);
    const char* expected[] = {"<files>",
                              "fit1.cfg",
                              "fit2.cfg",
                              "<parameters>",
                              "O  -2.00 Si  4.00    1000.000000      20.000000 0 1",
                              "O  -2.00 Si  4.00    1000.000000      20.000000 1 1",
                              "O  -2.00 Si  4.00    1000.000000      20.000000 1 0",
                              "Na  0.00 Cl -1.00       0.000000       3.500000 1 1"};
    // An ASSERT, because the loop below indexes the lines by the expected count and would run past
    // the end of a shorter list.
    ASSERT_EQ(INT_PTR(std::size(expected)), lines.GetSize());
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(CString(expected[i]), lines[INT_PTR(i)]) << i;
}

TEST(FitFiles, TheProgressLineAndTheIntermediateParametersAreReadWhereTheyFit)
{
    // A refused line must leave the step at its starting 0, even where a number could be read from
    // it: "stepnumber = 3" with a cost of nan gives 0, not 3. A missing percentage refuses the
    // line too.
    const struct {
        const char* line;
        bool read;
        int step;
    } progress[] = {{"stepnumber = 12 costfunction = 3.25 40", true, 12},
                    {"stepnumber = 12 costfunction = 3.25", false, 0},
                    {"stepnumber = x costfunction = 3.25 40", false, 0},
                    {"stepnumber = 3 costfunction = nan 40", false, 0},
                    {"", false, 0}};
    for (const auto& p : progress) {
        // Set anew for each line, so that a value read from an earlier line cannot pass for this
        // one's.
        int step = 0, percent = 0;
        float cost = 0;
        EXPECT_EQ(p.read, ParseFitProgress(p.line, step, cost, percent)) << p.line;
        EXPECT_EQ(p.step, step) << p.line;
    }

    CArray<CDiff42AtomTypePair> pairs;
    // The three pairs meet the lines below in turn: the first with its types swapped, the second
    // through its unset charges, the third not at all, as 4.02 is too far from its charge of 4.
    pairs.Add(FitPair(11, 1, 17, -1, 0, 0, 1));
    pairs.Add(FitPair(8, -999.0f, 8, -999.0f, 5, 5, 1));
    pairs.Add(FitPair(14, 4, 8, -2, 7, 7, 1));
    std::vector<int> rows;
    // Swapped order, an unset charge as 0, a charge 0.02 away, a symbol that is none, a short line.
    CStringArray lines;
    FillLines(lines, {"Cl -1.00 Na 1.00 2500.5 12.25", "O 0.00 O 0.00 99 1", "Si 4.02 O -2.00 1 1", "Xx 1 Yy 1 1 1",
                      "Na 1 Cl -1 3"});
    const int set = ApplyIntermediateParameters(lines, pairs, &rows);
    // The result counts values, not rows: two rows matched, and each took an A and a C.
    EXPECT_EQ(4, set);
    EXPECT_EQ(std::vector<int>({0, 1}), rows);
    EXPECT_DOUBLE_EQ(2500.5, pairs[0].ljA);
    EXPECT_DOUBLE_EQ(12.25, pairs[0].ljC);
    EXPECT_DOUBLE_EQ(99, pairs[1].ljA);
    // Still the starting value, which shows that the Si line with the wrong charge was passed over
    // and not given to the nearest pair.
    EXPECT_DOUBLE_EQ(7, pairs[2].ljA);
}

// A block starts at its "!!!" line and ends before a line of asterisks or with the last line. The
// first block wins: in the first case the later error is not reported, although it is the graver
// one.
TEST(FitFiles, TheProtocolShowsItsFirstBlock)
{
    const struct {
        std::vector<const char*> lines;
        bool found;
        const char* message;
    } cases[] = {
        {{"start", "!!! Warning: slow", "step 3", "*******", "!!! Error: late", "more"},
         true,
         "Warning:\n!!! Warning: slow\nstep 3"},
        {{"start", "!!! Error: broken", "detail", "end of file"},
         true,
         "Error in fit process:\n!!! Error: broken\ndetail\nend of file"},
        {{"start", "******", "done"}, false, ""},
    };
    for (const auto& c : cases) {
        CString message;
        CStringArray lines;
        FillLines(lines, c.lines);
        // The two texts are the headings for an error and for a warning; the kind of the block
        // found picks which one stands above its lines.
        EXPECT_EQ(c.found, FindFitProtocolMessage(lines, "Error in fit process:", "Warning:", message));
        EXPECT_EQ(CString(c.message), message);
    }
}

// What the fit program reads of the page's command file, and what the page reads of the
// program's progress, parameters and protocol.
TEST(FitFiles, TheFitProgramAndThePageReadEachOthersFiles)
{
    // Each row holds a pair as the page has it, then what the program must read. Mode 3 comes out
    // with both values fixed, like mode 0. The last row tries a large A and a tiny C against the
    // six decimals of the file.
    const struct {
        CDiff42AtomTypePair pair;
        const char* symbol1;
        double charge1;
        double a, c;
        bool aFixed, cFixed;
    } pairs[] = {
        {FitPair(8, -2, 14, 4, 1000, 20, 1), "O", -2, 1000, 20, false, true},
        {FitPair(8, -2, 14, 4, 1000, 20, 0), "O", -2, 1000, 20, true, true},
        {FitPair(8, -2, 14, 4, 1000, 20, 2), "O", -2, 1000, 20, true, false},
        {FitPair(11, -999.0f, 17, -1, -999.0, 3.5, 3), "Na", 0, 0, 3.5, true, true},
        {FitPair(26, 2.5f, 26, 2.5f, 123456.789012, 0.000001, 1), "Fe", 2.5, 123456.789012, 0.000001, false, true},
    };
    CArray<CDiff42AtomTypePair> pagePairs;
    for (const auto& p : pairs)
        pagePairs.Add(p.pair);
    CStringArray lines;
    FormatFitCommand(lines, 2, pagePairs);
    std::string text;
    // A string stream does not translate line ends, so the carriage returns reach the reader. If
    // it kept them, the first reference would read as "fit1.cfg" with a carriage return behind it
    // and fail the comparison below.
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += std::string(lines[i].GetString()) + "\r\n";
    std::istringstream in(text);
    FitCommand command;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadFitCommand(in, command, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ((std::vector<std::string>{"fit1.cfg", "fit2.cfg"}), command.references);
    ASSERT_EQ(std::size(pairs), command.pairs.size());
    // The pairs must come back in the order in which they were written, since they are compared by
    // index.
    for (size_t i = 0; i < std::size(pairs); ++i) {
        const ProgramPair& read = command.pairs[i];
        EXPECT_EQ(pairs[i].symbol1, read.symbol1) << i;
        EXPECT_DOUBLE_EQ(pairs[i].charge1, read.charge1) << i;
        EXPECT_NEAR(pairs[i].a, read.a, 1e-6) << i;
        EXPECT_NEAR(pairs[i].c, read.c, 1e-6) << i;
        EXPECT_EQ(pairs[i].aFixed, read.aFixed) << i;
        EXPECT_EQ(pairs[i].cFixed, read.cFixed) << i;
    }

    // The parameters come back into the pairs they were sent for, in either order of the types.
    std::vector<ProgramPair> fitted = command.pairs;
    // Gives each line its own values, so that a result tells which line it came from: index 3 gets
    // A 1003.5 and C 1.0.
    for (size_t i = 0; i < fitted.size(); ++i) {
        fitted[i].a = 1000.5 + double(i);
        fitted[i].c = 0.25 * double(i + 1);
    }
    // Symbol and charge have to be swapped together, or the line would name an Na with chlorine's
    // charge and match no pair.
    std::swap(fitted[3].symbol1, fitted[3].symbol2);
    std::swap(fitted[3].charge1, fitted[3].charge2);
    CStringArray parameterLines;
    for (const std::string& line : FormatParameterLines(fitted))
        parameterLines.Add(line.c_str());
    std::vector<int> rows;
    // The three O/Si pairs take each line of theirs: the last one written wins.
    EXPECT_EQ(2 * (3 * 3 + 2), ApplyIntermediateParameters(parameterLines, pagePairs, &rows));
    // The count of 22 is of writes, repeated ones included: three O/Si pairs times three lines,
    // plus one match for each of the other two pairs, times two values. The value left here is
    // from the third line, 1000.5 + 2.
    EXPECT_DOUBLE_EQ(1002.5, pagePairs[0].ljA);
    // Found although this line had its types swapped.
    EXPECT_DOUBLE_EQ(1003.5, pagePairs[3].ljA);
    EXPECT_DOUBLE_EQ(1.0, pagePairs[3].ljC);
    EXPECT_DOUBLE_EQ(1004.5, pagePairs[4].ljA);

    // The cost goes from double through text to float, so the text has to carry enough digits for
    // a float, for small and large values alike. A cost of 0 and the percentages 0 and 100 are
    // valid.
    const struct {
        int step;
        double cost;
        int percent;
    } progress[] = {{1, 72.4463, 0}, {13, 6.523983e-04, 100}, {200, 1.5e12, 50}, {7, 0, 3}};
    for (const auto& p : progress) {
        int step = 0, percent = 0;
        float cost = 0;
        ASSERT_TRUE(ParseFitProgress(FormatProgressLine(p.step, p.cost, p.percent).c_str(), step, cost, percent));
        EXPECT_EQ(p.step, step);
        EXPECT_FLOAT_EQ(float(p.cost), cost);
        EXPECT_EQ(p.percent, percent);
    }

    const struct {
        bool error;
        std::vector<std::string> lines;
        const char* message;
    } blocks[] = {
        {false, {"No parameters for Na / Na.", "second"}, "Warning:\n!!! Warning: No parameters for Na / Na.\nsecond"},
        {true, {"Cannot open fit1.cfg"}, "Error in fit process:\n!!! Error: Cannot open fit1.cfg"},
    };
    for (const auto& b : blocks) {
        CStringArray protocol;
        protocol.Add("Lennard-Jones parameter fit");
        for (const std::string& line : FormatMessageBlock(b.error, b.lines))
            protocol.Add(line.c_str());
        // Would turn up at the end of the message if the formatted block did not bring its own
        // closing line.
        protocol.Add("Step 1: after the block");
        CString message;
        ASSERT_TRUE(FindFitProtocolMessage(protocol, "Error in fit process:", "Warning:", message));
        EXPECT_EQ(CString(b.message), message);
    }
}

// Gives each test a work folder with two parts: "program", where a test puts the fit program, and
// "base", the temporary folder under which the page makes the folder of its run. The tests drive
// the page by calling PollFit themselves.
class FitRunTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The process number keeps test programs that run at the same time out of each other's
        // folders.
        m_work = std::filesystem::temp_directory_path() / ("fitrun-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_work / "program");
        std::filesystem::create_directories(m_work / "base");
        ::chmod((m_work / "base").c_str(), 0700);
        theConf.PelorinKernel.TempDir = (m_work / "base").c_str();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_work);
        WizardTest::TearDown();
    }
    // The stand-in: its progress, parameters and protocol at once, a second step after the stop
    // request.
    void WriteStandIn() const
    {
        // The script exits with 2 unless it is started in the run's folder with the command file
        // as its argument and the first reference beside it. It writes the parameters before the
        // progress, so that a step seen by the page has its values on disk already. Then it waits
        // for the file "fitstop" without a limit, so a test has to request the stop.
        const auto path = m_work / "program" / FitProgram;
        std::ofstream(path) << "#!/bin/sh\n"
                               "[ \"$1\" = fit.fdt ] && [ -f fit.fdt ] && [ -f fit1.cfg ] || exit 2\n"
                               "echo 'Na 1.00 Cl -1.00 2500.5 12.25' > inter.par\n"
                               "echo 'stepnumber = 1 costfunction = 5.5 50' > inter.dat\n"
                               "printf 'fit\\n!!! Warning: slow\\nstep\\n******\\n' > fit.pro\n"
                               "while [ ! -f fitstop ]; do sleep 0.05; done\n"
                               "echo 'stepnumber = 2 costfunction = 4.5 100' > inter.dat\n";
        // A file written through a stream is not executable. The unnamed stream above is closed at
        // the end of its statement, so the script is complete by now.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Polls as the page's timer would, until the condition holds (60 s at most).
    static bool PollUntil(CPotParmsLJDlg& page, const std::function<bool()>& done)
    {
        // Polls before it tests the condition, so the condition sees what that poll brought in.
        // Running out of time gives false and no failure of its own, so callers have to assert the
        // result.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            page.PollFit();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::filesystem::path m_work;
};

TEST_F(FitRunTest, AFitAgainstTheStandInReachesTheRowsAndAfterOkTheCaller)
{
    WriteStandIn();
    CPotParmsLJSheet sheet;
    sheet.m_pairs.Add(FitPair(11, 1, 17, -1, 0, 0, 1));
    sheet.m_parametersPage.m_programFolder = (m_work / "program").c_str() + CString("/");
    CString folder;
    // The handler is queued here and runs inside DoModal below. An ASSERT that fails in it leaves
    // the handler, not the test.
    HeadlessDialogs().Add([&](CDialog& d) {
        CPotParmsLJDlg& page = sheet.m_parametersPage;
        // Copied to a variable outside the handler, because the check that the folder is gone
        // comes after the sheet has closed.
        folder = page.m_fitFolder;
        ASSERT_EQ(0, folder.Find((m_work / "base").c_str()));
        EXPECT_GE(folder.Find("/fit0000/"), 0);
        // Without references nothing starts.
        HeadlessPrompt().Answer({IDOK});
        ClickButton(page, IDC_LJ_FIT);
        EXPECT_FALSE(page.IsFitting());
        EXPECT_EQ(0, HeadlessPrompt().Messages().back().text.Find("At least one reference structure"));

        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_referencesPage));
        EXPECT_EQ(1, sheet.m_referencesPage.AddReferenceFile(CString(TestData("halite.cif").c_str())));
        ASSERT_EQ(1, sheet.m_references.GetSize());
        ASSERT_TRUE(sheet.SetActivePage(&page));

        ClickButton(page, IDC_LJ_FIT);
        ASSERT_TRUE(page.IsFitting());
        EXPECT_EQ("Stop Parameter &Fit", TextOf(page, IDC_LJ_FIT));
        EXPECT_FALSE(page.GetDlgItem(IDC_POT_LOAD)->IsWindowEnabled());
        CStringArray command;
        ReadLines(std::string(folder) + "fit.fdt", command);
        // The reference brought Na+1/Na+1 and Cl-1/Cl-1 beside the caller's pair.
        ASSERT_EQ(6, command.GetSize());
        // The six lines are the "<files>" heading, one reference, the "<parameters>" heading and
        // three pairs. The caller's pair stays first, at index 3, with A free; the Cl/Cl pair that
        // the reference added has both values fixed.
        EXPECT_EQ("fit1.cfg", command[1]);
        EXPECT_EQ("Cl -1.00 Cl -1.00  100000.000000       0.000000 1 1", command[5]);
        EXPECT_EQ("Na  1.00 Cl -1.00       0.000000       0.000000 0 1", command[3]);

        // One charted step means that the first progress line was read; the row must then show the
        // intermediate A and C, with five decimals.
        ASSERT_TRUE(PollUntil(page, [&] { return page.m_chart.m_steps.GetSize() == 1; }));
        EXPECT_EQ("2500.50000", page.m_list.GetItemText(0, 2));
        EXPECT_EQ("12.25000", page.m_list.GetItemText(0, 3));
        // The stop request shows until the program has ended; the next poll takes the end.
        HeadlessPrompt().Answer({IDOK});
        // The same button now requests the stop, and the answer queued above confirms it. The
        // script then writes its second step and ends.
        ClickButton(page, IDC_LJ_FIT);
        EXPECT_EQ("Terminating...", TextOf(page, IDC_LJ_FIT));
        ASSERT_TRUE(PollUntil(page, [&] { return !page.IsFitting(); }));
        // The second step is written just before the program ends, so the page must still read the
        // progress when it finds the program gone.
        EXPECT_EQ(2, page.m_chart.m_steps.GetSize());
        EXPECT_EQ("&Fit parameters", TextOf(page, IDC_LJ_FIT));
        EXPECT_TRUE(page.GetDlgItem(IDC_POT_LOAD)->IsWindowEnabled());
        // The protocol's message appears when the fit ends, without the line before the warning
        // and without the asterisks.
        EXPECT_EQ(CString("Warning:\n!!! Warning: slow\nstep"), HeadlessPrompt().Messages().back().text);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_DOUBLE_EQ(2500.5, sheet.m_pairs[0].ljA);
    EXPECT_DOUBLE_EQ(12.25, sheet.m_pairs[0].ljC);
    // The folder goes with the sheet.
    EXPECT_FALSE(std::filesystem::exists(folder.GetString()));
}

// A reference's pairs join the sheet unless the fit's files would name them as a listed pair: its
// answer for the one would be taken by both. Rock salt without charges adds no second Na-Cl to a
// pair of charges 0, halite's ions do.
TEST_F(FitRunTest, AReferenceAddsOnlyPairsTheFitCanTellApart)
{
    // The sheet starts with one pair. Uncharged rock salt adds Na/Na and Cl/Cl, which makes 3.
    // With halite's charges of +1 and -1 the Na/Cl pair differs from the listed one as well, which
    // makes 4.
    const struct {
        const char* file;
        INT_PTR pairs;
    } cases[] = {{"rocksalt.cif", 3}, {"halite.cif", 4}};
    for (const auto& c : cases) {
        CPotParmsLJSheet sheet;
        sheet.m_pairs.Add(FitPair(11, 0, 17, 0, 3000, 20, 1));
        HeadlessDialogs().Add([&](CDialog& d) {
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_referencesPage));
            EXPECT_EQ(1, sheet.m_referencesPage.AddReferenceFile(CString(TestData(c.file).c_str())));
            // Read while the dialog is open, from the sheet's working list and not from the
            // caller's m_pairs.
            EXPECT_EQ(c.pairs, sheet.m_workPairs.GetSize()) << c.file;
            ClickButton(d, IDCANCEL);
        });
        sheet.DoModal();
    }
}

// The page runs the fit program of this tree on rock salt: the reference's configuration reads
// in the program, the fitted pair's parameters come back into its row, and the protocol holds
// no message.
TEST_F(FitRunTest, TheFitProgramFitsRockSaltAndItsParametersComeBack)
{
    // The copy takes the name under which the page starts its program, and keeps the permissions
    // of the original, so it can be run as it is.
    std::filesystem::copy_file(FIT_PROGRAM, m_work / "program" / FitProgram);
    CPotParmsLJSheet sheet;
    sheet.m_pairs.Add(FitPair(11, 1, 17, -1, 3000, 20, 1));
    sheet.m_parametersPage.m_programFolder = (m_work / "program").c_str() + CString("/");
    HeadlessDialogs().Add([&](CDialog& d) {
        CPotParmsLJDlg& page = sheet.m_parametersPage;
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_referencesPage));
        EXPECT_EQ(1, sheet.m_referencesPage.AddReferenceFile(CString(TestData("halite.cif").c_str())));
        ASSERT_TRUE(sheet.SetActivePage(&page));
        ClickButton(page, IDC_LJ_FIT);
        ASSERT_TRUE(page.IsFitting());
        ASSERT_TRUE(PollUntil(page, [&] { return !page.IsFitting(); }));
        // The streamed text is evaluated only if the check fails, that is, when there is a last
        // message to show.
        ASSERT_TRUE(HeadlessPrompt().Messages().empty()) << HeadlessPrompt().Messages().back().text.GetString();
        ASSERT_GE(page.m_chart.m_steps.GetSize(), 1);
        // The last step at 100 percent tells a fit that ran to its end from one that broke off.
        EXPECT_EQ(100.0f, page.m_chart.m_steps[page.m_chart.m_steps.GetSize() - 1].percentFinished);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    // A is fitted, C stays.
    EXPECT_GT(std::fabs(sheet.m_pairs[0].ljA - 3000), 1);
    // A must have moved by more than 1, far beyond what rounding in the files could do, and still
    // be positive. C must be exactly 20, as mode 1 sends it as fixed.
    EXPECT_GT(sheet.m_pairs[0].ljA, 0);
    EXPECT_DOUBLE_EQ(20, sheet.m_pairs[0].ljC);
}

}  // namespace
