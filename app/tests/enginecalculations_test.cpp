// The short engine runs of the main frame with the engine built beside the tests: the salt
// example's known structure against the peaks computed from it, a perovskite against the pattern
// the program calculated and exported for it, its cost function as a ranked
// result, the engine's version line; and, with stand-in engines written here, a missing engine,
// an engine error and Ctrl+Break while an engine hangs.
#include "appfixture.h"

#include "document/files/diffimportsheet.h"
#include "jobs/enginerun.h"
#include "model/base/programmessages.h"
#include "model/powderpattern.h"
#include "platform/core/tests/testdata.h"
#include "platform/ui/progress.h"
#include "platform/ui/userinput.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <utility>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class EngineCalculations : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directories(m_temp.Path() / "tmp");
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        CurrentProgress().SetBreakKeyTest(nullptr);
        AppTest::TearDown();
    }
    // A folder whose "solvcore" is the shell script given.
    CString StandInEngine(const std::string& body)
    {
        const fs::path folder = m_temp.Path() / "standin";
        fs::create_directories(folder);
        const fs::path program = folder / EngineProgramName;
        std::ofstream(program) << "#!/bin/sh\n" << body;
        fs::permissions(program, fs::perms::owner_all);
        return (folder.string() + "/").c_str();
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : HeadlessPrompt().Messages())
            texts.emplace_back(message.text.GetString());
        return texts;
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return Frame()->SendMessage(message, wParam, lParam);
    }

    ScopedEnv m_tmpdir{"TMPDIR", (m_temp.Path() / "tmp").c_str()};
};

TEST_F(EngineCalculations, TheKnownStructureMatchesItsPeaksAndAMovedAtomDoesNot)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    CStructure& s = doc->m_structure;
    ASSERT_EQ(s.diff42.dataKind, 0);
    ASSERT_GT(s.powder.observedPeaks.GetSize(), 40);

    ASSERT_EQ(Send(WM_CALCRFACTOR), 1) << testing::PrintToString(MessageTexts());
    EXPECT_GE(s.powder.rFactor, 0.0f);
    EXPECT_LT(s.powder.rFactor, 2.0f);
    EXPECT_FLOAT_EQ(s.diff42.rFactor, s.powder.rFactor);
    // A known R-factor is not asked for again.
    EXPECT_EQ(Send(WM_CALCRFACTOR), 0);

    // The chlorine moved by a tenth of the cell along a.
    ASSERT_GE(s.parms.sites.GetSize(), 3);
    s.parms.sites[2].xyz[0] += 0.1f;
    s.powder.rFactor = -999.0f;
    ASSERT_EQ(Send(WM_CALCRFACTOR, 0, reinterpret_cast<LPARAM>(doc)), 1);
    EXPECT_GT(s.powder.rFactor, 10.0f);
    EXPECT_TRUE(MessageTexts().empty()) << testing::PrintToString(MessageTexts());

    // The calculation's folder is the user's own, below the private base in the temporary one.
    const fs::path base = m_temp.Path() / "tmp" / ("pelorin-" + std::to_string(geteuid()));
    EXPECT_TRUE(IsPrivateFolder(base.c_str()));
    EXPECT_TRUE(fs::exists(base / "plkcc" / "known.pro"));
}

// An orthorhombic perovskite (P b n m), opened from its CIF, whose calculated pattern is exported
// and imported again with the import's defaults, as peaks or as reflections: its own R-factor
// against it is 0. Pseudo-cubic cells put reflections within a thousandth of a degree of each
// other (2 0 0 beside 1 1 2) and absent ones beside allowed ones (4 0 3 beside 2 2 5); the peak of
// such a place holds them all, where the engine, given one of them, set the others against
// nothing (R 18 %).
TEST_F(EngineCalculations, APerovskiteScoresNothingAgainstItsOwnExportedPattern)
{
    const std::string cif = (m_temp.Path() / "perovskite.cif").string();
    fs::copy_file(TestData("perovskite.cif"), cif);
    for (const BOOL peakList : {TRUE, FALSE}) {
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(cif.c_str()));
        ASSERT_NE(doc, nullptr);
        CStructure& s = doc->m_structure;
        ASSERT_EQ(s.parms.sites.GetSize(), 4);
        ASSERT_EQ(RecalculatePowderPattern(s), 1);
        const std::string exported = (m_temp.Path() / "own.dif").string();
        ASSERT_TRUE(doc->ExportDiffractionData(peakList, '@', exported.c_str()));
        // The format, the radiation and the selection pages as they open.
        HeadlessDialogs().Add([](CDialog& d) {
            for (int page = 0; page < 3; ++page)
                ClickButton(d, ID_WIZNEXT);
            ClickButton(d, ID_WIZFINISH);
        });
        ASSERT_TRUE(doc->ImportDiffractionData(exported.c_str(), '@'));
        ASSERT_GT(s.powder.observedPeaks.GetSize(), 100);

        // The diagram asked the engine for the R-factor the pane shows.
        EXPECT_GE(s.powder.rFactor, 0.0f) << peakList;
        EXPECT_LT(s.powder.rFactor, 0.05f) << peakList;
        doc->OnCloseDocument();
    }
    // The import's note on the zero point, once for each import, and nothing else.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(2, "Zero-point has not been modified."));
}

TEST_F(EngineCalculations, TheCostFunctionAddsARankedResultWithItsReport)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    CDiff42& job = doc->m_structure.diff42;
    job.shownConfiguration = 0;
    ASSERT_EQ(Send(WM_CALCCOSTFUNCTION, 2), 1) << testing::PrintToString(MessageTexts());
    ASSERT_EQ(job.results.GetSize(), 1);
    const CDiff42ResultsInfo& result = job.results[0];
    EXPECT_EQ(result.kind, 2);
    EXPECT_EQ(result.rank, 0);
    EXPECT_EQ(result.runNumber, job.shownConfiguration);
    EXPECT_LT(result.rFactor, 2.0f);
    EXPECT_EQ(result.atoms.GetSize(), doc->m_structure.parms.sites.GetSize());
    EXPECT_GT(result.reflections.GetSize(), 40);

    CString report, protocol;
    EXPECT_EQ(job.AppendResultsRtf(report, -1, TRUE), 1);
    EXPECT_GE(report.Find("\\b \\ul Calculation number 1\\ul0"), 0);
    EXPECT_GE(report.Find("Space-group:\\tab P 1 21/c 1"), 0);
    EXPECT_GE(report.Find("\\par\\pard\\tx2880 Total costfunction\\tab"), 0);
    job.AppendResultsRtf(protocol, job.shownConfiguration, FALSE);
    EXPECT_GE(protocol.Find("PELORIN Kernel Version"), 0);
    EXPECT_GE(protocol.Find("Final configuration:\\par"), 0);

    // A second run ranks both; a partly occupied site is noted and taken as whole.
    doc->m_structure.parms.sites[0].occupancy = 0.5f;
    ASSERT_EQ(Send(WM_CALCCOSTFUNCTION, 2), 1);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("Warning!\nAt least one atom in the parameter list has site occupation", 0), 0u);
    EXPECT_EQ(HeadlessPrompt().Messages()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    ASSERT_EQ(job.results.GetSize(), 2);
    EXPECT_EQ(job.results[1].startRun, job.results[0].runNumber);
    EXPECT_EQ(job.results[0].rank + job.results[1].rank, 1);
}

TEST_F(EngineCalculations, ACandidateIsComparedWithTheDocumentsCalculatedPeaks)
{
    CPelorinDoc* doc = OpenKnownSalt();
    CPelorinDoc* other = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(other, nullptr);
    CStructure& s = doc->m_structure;
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    ASSERT_GT(s.powder.BuildPeakAssignment(), 40);
    CStructure& candidate = other->m_structure;
    const auto candidateRFactor = [&] {
        return Send(WM_CALCCANDIDATERFACTOR, reinterpret_cast<WPARAM>(&candidate), reinterpret_cast<LPARAM>(doc));
    };

    ASSERT_EQ(candidateRFactor(), 1) << testing::PrintToString(MessageTexts());
    EXPECT_GE(candidate.powder.rFactor, 0.0f);
    EXPECT_LT(candidate.powder.rFactor, 2.0f);
    EXPECT_FLOAT_EQ(candidate.diff42.rFactor, candidate.powder.rFactor);
    candidate.parms.sites[2].xyz[0] += 0.1f;
    ASSERT_EQ(candidateRFactor(), 1);
    EXPECT_GT(candidate.powder.rFactor, 10.0f);
    // The document's own values stay as they were.
    EXPECT_FLOAT_EQ(s.powder.rFactor, -999.0f);
    EXPECT_EQ(Send(WM_CALCCANDIDATERFACTOR, 0, reinterpret_cast<LPARAM>(doc)), -1);

    // With reflections as data the file written holds |F|, and the script says so.
    s.diff42.dataKind = 1;
    candidateRFactor();
    std::ifstream script(m_temp.Path() / "tmp" / ("pelorin-" + std::to_string(geteuid())) / "plkcc" / "known.inp");
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "loadcfg(known.cfg)");
    EXPECT_EQ(lines[2], "loadfhklexp(known.hkl,0)");
    EXPECT_EQ(lines[4], "calccost");
}

// A structure with bonds (a CIF's bond loop) whose sites the wizard took off their places: the
// configuration the engine scores holds no atom and so none of the bonds, and the R-factor of
// nothing placed comes back (100 %) without an engine error; so does the R-factor of the other
// sites when a bond's site is left without a place.
TEST_F(EngineCalculations, BondsOfSitesWithoutAPlaceStayOutOfTheShortRuns)
{
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "no site placed" : "the first site not placed");
        HeadlessPrompt().Clear();
        CPelorinDoc* doc = OpenKnownSalt();
        ASSERT_NE(doc, nullptr);
        CStructure& s = doc->m_structure;
        ASSERT_GE(s.parms.sites.GetSize(), 3);
        for (const auto& [first, second] : {std::pair{0, 1}, {1, 2}}) {
            CConn conn;
            conn.first.parmIndex = first;
            conn.second.parmIndex = second;
            s.conns.conns.Add(conn);
        }
        for (INT_PTR i = 0; i < (all ? s.parms.sites.GetSize() : 1); ++i)
            for (float& v : s.parms.sites[i].xyz)
                v = -999.0f;
        s.powder.rFactor = -999.0f;
        EXPECT_EQ(Send(WM_CALCRFACTOR, 0, reinterpret_cast<LPARAM>(doc)), 1) << testing::PrintToString(MessageTexts());
        EXPECT_TRUE(MessageTexts().empty()) << testing::PrintToString(MessageTexts());
        if (all)
            EXPECT_FLOAT_EQ(s.powder.rFactor, 100.0f);
        else
            EXPECT_GT(s.powder.rFactor, 0.0f);
        doc->OnCloseDocument();
    }
}

TEST_F(EngineCalculations, EachMissingInputHasItsResultAndMessage)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM kind;
        void (*change)(CStructure&);
        LRESULT result;
        const char* text;  // the start of the one message, or none
    };
    const Case cases[] = {
        {"neither pairs nor data", WM_CALCCOSTFUNCTION, 2, [](CStructure& s) { s.diff42.dataKind = -1; }, -5,
         "Please note:\nThe resulting configuration will not be added"},
        {"no atom site", WM_CALCCOSTFUNCTION, 2, [](CStructure& s) { s.parms.sites.RemoveAll(); }, 0, nullptr},
        {"no atom site for the R-factor", WM_CALCRFACTOR, 0, [](CStructure& s) { s.parms.sites.RemoveAll(); }, 0,
         nullptr},
        {"no observed peak", WM_CALCRFACTOR, 0, [](CStructure& s) { s.powder.observedPeaks.RemoveAll(); }, 0, nullptr},
        {"no reflection in the window", WM_CALCRFACTOR, 0,
         [](CStructure& s) {
             s.powder.twoThetaMin = 1.0f;
             s.powder.twoThetaMax = 2.0f;
         },
         -7, "The R-factor cannot be calculated: there are no reflections"},
        {"no reflection for the cost", WM_CALCCOSTFUNCTION, 2, [](CStructure& s) { s.powder.twoThetaMax = -999.0f; },
         -7, "The cost function cannot be calculated: there are no reflections"},
        {"no peak assigned", WM_CALCRFACTOR, 0,
         [](CStructure& s) {
             // All below the first reflection, at 12.6 degrees.
             for (INT_PTR i = 0; i < s.powder.observedPeaks.GetSize(); ++i)
                 s.powder.observedPeaks[i].twoTheta = 3.0f + 0.01f * float(i);
         },
         -6, "The R-factor cannot be calculated: no observed peak could be assigned"},
    };
    for (const Case& c : cases) {
        HeadlessPrompt().Clear();
        CPelorinDoc* doc = OpenKnownSalt();
        ASSERT_NE(doc, nullptr) << c.name;
        c.change(doc->m_structure);
        EXPECT_EQ(Send(c.message, c.kind, reinterpret_cast<LPARAM>(doc)), c.result) << c.name;
        ASSERT_EQ(MessageTexts().size(), c.text ? 1u : 0u) << c.name << testing::PrintToString(MessageTexts());
        if (c.text) {
            EXPECT_EQ(MessageTexts()[0].rfind(c.text, 0), 0u) << c.name << ": " << MessageTexts()[0];
        }
        EXPECT_TRUE(doc->m_structure.diff42.results.IsEmpty()) << c.name;
        doc->OnCloseDocument();
        theConf.SetDefaults();
    }

    // An engine that leaves no progress line.
    HeadlessPrompt().Clear();
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    Frame()->m_engineFolder = StandInEngine("echo 'no error' > \"${1%.inp}.pro\"\n");
    EXPECT_EQ(Send(WM_CALCCOSTFUNCTION, 2), -1);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("Cannot read R-factor result from calculation with Pelorin Kernel", 0), 0u);
    EXPECT_TRUE(doc->m_structure.diff42.results.IsEmpty());
}

TEST_F(EngineCalculations, TheVersionLineComesFromTheEngineAndNothingStaysBehind)
{
    char* line = nullptr;
    ASSERT_EQ(Send(WM_GETENGINEVERSION, 0, reinterpret_cast<LPARAM>(&line)), 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line).rfind("PELORIN Kernel Version ", 0), 0u) << line;
    std::free(line);
    const fs::path base = m_temp.Path() / "tmp" / ("pelorin-" + std::to_string(geteuid()));
    EXPECT_TRUE(fs::is_empty(base));

    // A protocol of two lines gives no version and leaves the caller's pointer alone.
    Frame()->m_engineFolder = StandInEngine("printf 'one\\ntwo\\n' > rqxt4385.pro\n");
    char* untouched = reinterpret_cast<char*>(&line);
    char* target = untouched;
    EXPECT_EQ(Send(WM_GETENGINEVERSION, 0, reinterpret_cast<LPARAM>(&target)), 0);
    EXPECT_EQ(target, untouched);
    EXPECT_TRUE(fs::is_empty(base));
}

TEST_F(EngineCalculations, WithoutAnEngineTheRunsSayTheyCannotStartIt)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    const fs::path empty = m_temp.Path() / "noengine";
    fs::create_directories(empty);
    Frame()->m_engineFolder = (empty.string() + "/").c_str();
    EXPECT_EQ(Send(WM_CALCRFACTOR), -1);
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("Cannot execute Pelorin Kernel (SOLVCORE.EXE) to run R-factor calculation\n", 0),
              0u)
        << MessageTexts()[0];
    EXPECT_FLOAT_EQ(doc->m_structure.powder.rFactor, -999.0f);

    // The cost run says so too and then finds no protocol.
    HeadlessPrompt().Clear();
    EXPECT_EQ(Send(WM_CALCCOSTFUNCTION, 2), -3);
    ASSERT_EQ(MessageTexts().size(), 2u);
    EXPECT_EQ(MessageTexts()[0].rfind("Cannot execute Pelorin Kernel (SOLVCORE.EXE) to run Cost Function", 0), 0u);
    EXPECT_EQ(MessageTexts()[1].rfind("Cannot open Results Report file ", 0), 0u);
    EXPECT_TRUE(doc->m_structure.diff42.results.IsEmpty());

    char* line = nullptr;
    EXPECT_EQ(Send(WM_GETENGINEVERSION, 0, reinterpret_cast<LPARAM>(&line)), 0);
    EXPECT_EQ(line, nullptr);
}

TEST_F(EngineCalculations, AnEngineErrorIsShownUpToTheAsterisksAndAddsNoResult)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    Frame()->m_engineFolder = StandInEngine(
        "printf 'start\\n\\n!!! ERROR: No atoms loaded.\\nfirst\\nsecond\\n"
        "********\\nafter\\n' > \"${1%.inp}.pro\"\n");
    EXPECT_EQ(Send(WM_CALCCOSTFUNCTION, 3), -4);
    ASSERT_EQ(MessageTexts().size(), 1u);
    const std::string protocol =
        (m_temp.Path() / "tmp" / ("pelorin-" + std::to_string(geteuid())) / "plkcc" / "known.pro").string();
    EXPECT_EQ(MessageTexts()[0],
              "Error in Results Report " + protocol + ":\n\n!!! ERROR: No atoms loaded.\nfirst\nsecond");
    EXPECT_EQ(HeadlessPrompt().Messages()[0].type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_TRUE(doc->m_structure.diff42.results.IsEmpty());
}

TEST_F(EngineCalculations, CtrlBreakEndsTheWaitAndTheEngine)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    const fs::path pidFile = m_temp.Path() / "engine.pid";
    Frame()->m_engineFolder = StandInEngine("echo $$ > '" + pidFile.string() + "'\nexec sleep 600\n");
    // The user presses Ctrl+Break once the engine runs.
    CurrentProgress().SetBreakKeyTest([&] { return fs::exists(pidFile) && fs::file_size(pidFile) > 0; });
    EXPECT_EQ(Send(WM_CALCRFACTOR), -1);
    ASSERT_TRUE(fs::exists(pidFile));
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_STREQ(Frame()->m_wndStatusBar.GetPaneText(0).GetString(), "Operation incomplete. User break after 0%");
}

}  // namespace
