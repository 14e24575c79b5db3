// The files between the Lennard-Jones page and the fit program, and a fit against a stand-in
// program that writes the program's three files and honours the stop request.
#include "setup/fitfiles.h"
#include "setup/potparmsljsheet.h"
#include "setup/tests/wizardfixture.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/userinput.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace wizardtest;

namespace {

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

CString TextOf(CWnd& parent, int id)
{
    CString text;
    parent.GetDlgItemText(id, text);
    return text;
}

void FillLines(CStringArray& lines, const std::vector<const char*>& texts)
{
    lines.RemoveAll();
    for (const char* text : texts)
        lines.Add(text);
}

TEST(FitFiles, TheCommandFileNamesTheReferencesAndFlagsWhatIsFixed)
{
    CArray<CDiff42AtomTypePair> pairs;
    pairs.Add(FitPair(8, -2, 14, 4, 1000, 20, 1));
    pairs.Add(FitPair(8, -2, 14, 4, 1000, 20, 0));
    pairs.Add(FitPair(8, -2, 14, 4, 1000, 20, 2));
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
    ASSERT_EQ(INT_PTR(std::size(expected)), lines.GetSize());
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(CString(expected[i]), lines[INT_PTR(i)]) << i;
}

TEST(FitFiles, TheProgressLineAndTheIntermediateParametersAreReadWhereTheyFit)
{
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
        int step = 0, percent = 0;
        float cost = 0;
        EXPECT_EQ(p.read, ParseFitProgress(p.line, step, cost, percent)) << p.line;
        EXPECT_EQ(p.step, step) << p.line;
    }

    CArray<CDiff42AtomTypePair> pairs;
    pairs.Add(FitPair(11, 1, 17, -1, 0, 0, 1));
    pairs.Add(FitPair(8, -999.0f, 8, -999.0f, 5, 5, 1));
    pairs.Add(FitPair(14, 4, 8, -2, 7, 7, 1));
    std::vector<int> rows;
    // Swapped order, an unset charge as 0, a charge 0.02 away, a symbol that is none, a short line.
    CStringArray lines;
    FillLines(lines, {"Cl -1.00 Na 1.00 2500.5 12.25", "O 0.00 O 0.00 99 1", "Si 4.02 O -2.00 1 1", "Xx 1 Yy 1 1 1",
                      "Na 1 Cl -1 3"});
    const int set = ApplyIntermediateParameters(lines, pairs, &rows);
    EXPECT_EQ(4, set);
    EXPECT_EQ(std::vector<int>({0, 1}), rows);
    EXPECT_DOUBLE_EQ(2500.5, pairs[0].ljA);
    EXPECT_DOUBLE_EQ(12.25, pairs[0].ljC);
    EXPECT_DOUBLE_EQ(99, pairs[1].ljA);
    EXPECT_DOUBLE_EQ(7, pairs[2].ljA);
}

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
        EXPECT_EQ(c.found, FindFitProtocolMessage(lines, "Error in fit process:", "Warning:", message));
        EXPECT_EQ(CString(c.message), message);
    }
}

class FitRunTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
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
        const auto path = m_work / "program" / FitProgram;
        std::ofstream(path) << "#!/bin/sh\n"
                               "[ \"$1\" = fit.fdt ] && [ -f fit.fdt ] && [ -f fit1.cfg ] || exit 2\n"
                               "echo 'stepnumber = 1 costfunction = 5.5 50' > inter.dat\n"
                               "echo 'Na 1.00 Cl -1.00 2500.5 12.25' > inter.par\n"
                               "printf 'fit\\n!!! Warning: slow\\nstep\\n******\\n' > fit.pro\n"
                               "while [ ! -f fitstop ]; do sleep 0.05; done\n"
                               "echo 'stepnumber = 2 costfunction = 4.5 100' > inter.dat\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Polls as the page's timer would, until the condition holds (60 s at most).
    static bool PollUntil(CPotParmsLJDlg& page, const std::function<bool()>& done)
    {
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
    HeadlessDialogs().Add([&](CDialog& d) {
        CPotParmsLJDlg& page = sheet.m_parametersPage;
        folder = page.m_fitFolder;
        ASSERT_EQ(0, folder.Find((m_work / "base").c_str()));
        EXPECT_GE(folder.Find("/fit0000/"), 0);
        // Without references nothing starts.
        HeadlessPrompt().Answer({IDOK});
        ClickButton(page, IDC_LJ_FIT);
        EXPECT_FALSE(page.IsFitting());
        EXPECT_EQ(0, HeadlessPrompt().Messages().back().text.Find("At least one reference structure"));

        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_referencesPage));
        EXPECT_EQ(1, sheet.m_referencesPage.AddReferenceFile(CString(std::getenv("TESTDATA")) + "/halite.cif"));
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
        EXPECT_EQ("fit1.cfg", command[1]);
        EXPECT_EQ("Cl -1.00 Cl -1.00  100000.000000       0.000000 1 1", command[5]);
        EXPECT_EQ("Na  1.00 Cl -1.00       0.000000       0.000000 0 1", command[3]);

        ASSERT_TRUE(PollUntil(page, [&] { return page.m_chart.m_steps.GetSize() == 1; }));
        EXPECT_EQ("2500.50000", page.m_list.GetItemText(0, 2));
        EXPECT_EQ("12.25000", page.m_list.GetItemText(0, 3));
        // The stop request shows until the program has ended; the next poll takes the end.
        HeadlessPrompt().Answer({IDOK});
        ClickButton(page, IDC_LJ_FIT);
        EXPECT_EQ("Terminating...", TextOf(page, IDC_LJ_FIT));
        ASSERT_TRUE(PollUntil(page, [&] { return !page.IsFitting(); }));
        EXPECT_EQ(2, page.m_chart.m_steps.GetSize());
        EXPECT_EQ("&Fit parameters", TextOf(page, IDC_LJ_FIT));
        EXPECT_TRUE(page.GetDlgItem(IDC_POT_LOAD)->IsWindowEnabled());
        EXPECT_EQ(CString("Warning:\n!!! Warning: slow\nstep"), HeadlessPrompt().Messages().back().text);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_DOUBLE_EQ(2500.5, sheet.m_pairs[0].ljA);
    EXPECT_DOUBLE_EQ(12.25, sheet.m_pairs[0].ljC);
    // The folder goes with the sheet.
    EXPECT_FALSE(std::filesystem::exists(folder.GetString()));
}

}  // namespace
