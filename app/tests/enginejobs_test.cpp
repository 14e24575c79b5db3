// Engine runs while the program works, with the engine built beside the tests: the salt example
// opened from its job script, solved through the wizard over two seeds with the poll timer driven
// until the end, the found atoms compared with the known ones; a run stopped and resumed; a
// refinement of the result; a launch whose engine cannot start; and the space-group search at the
// end of a run.
#include "appfixture.h"

#include "analysis/findsymmetry/tests/standinprograms.h"
#include "document/tests/rocksalt.h"
#include "jobs/enginerun.h"
#include "jobs/files/jobresults.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/tests/jobfixture.h"
#include "jobs/progress/progressgraph.h"
#include "model/base/elements.h"
#include "model/base/profilefields.h"
#include "model/base/programmessages.h"
#include "setup/diff42wizsheet.h"
#include "setup/potparmsljsheet.h"
#include "setup/refinedlg.h"

#include "platform/ui/propertysheet.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Lines of a stand-in engine: the job's name from its script, and the end of the run's one
// progress line.
constexpr const char* StandInJobName = "j=$(basename \"$1\" .inp)\n";
constexpr const char* StandInProgressLine =
    "echo 'seed = 1  stepnumber = 10   R-factor =  12.5 %  Cost Function = 2.0  100% finished' > end$j.dat\n";

struct KnownAtom {
    int element;
    float xyz[3];
};

class EngineJobs : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directories(m_temp.Path() / "tmp");
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start());
    }
    CPelorinDoc* OpenSalt()
    {
        const fs::path example = fs::path(PELORIN_SOURCE_DIR) / "examples" / "salt";
        const fs::path folder = m_temp.Path() / "salt";
        fs::create_directories(folder);
        for (const char* name : {"salt.inp", "salt.dif", "p21c.sdt"})
            fs::copy_file(example / name, folder / name, fs::copy_options::overwrite_existing);
        return dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile((folder / "salt.inp").c_str()));
    }
    // A finished run of the document's structure as the engine leaves it, added to the run list:
    // the job folder with the configuration the run ended on and its protocol. The index of its
    // row; -1 when anything failed.
    int AddFinishedRun(CPelorinDoc* doc, const fs::path& folder, const char* jobName)
    {
        CStructure& s = doc->m_structure;
        fs::create_directories(folder);
        CStringArray lines;
        if (WriteJobConfig(s, jobName, lines, FALSE) < 0)
            return -1;
        std::ofstream cfg(folder / ("end" + std::string(jobName) + ".cfg"));
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            cfg << lines[i].GetString() << "\n";
        cfg.close();
        fs::copy_file(fs::path(PELORIN_SOURCE_DIR) / "engine/tests/data/golden/job.pro",
                      folder / (std::string(jobName) + ".pro"));
        if (doc->SaveUndoStep(145) < 1)
            return -1;
        CDiff42ProcessInfo row;
        row.m_document = doc;
        row.m_job = &s.diff42;
        row.m_folder = (folder.string() + "/").c_str();
        row.m_jobName = jobName;
        row.m_title = CString(jobName) + " (global opt.)";
        row.m_state = RUN_ENDED;
        row.m_exitCode = 0;
        return Frame()->m_runList.AddProcess(row);
    }
    // The rock salt document, its job weighing the configuration alone (the configuration alone
    // comes back from a run), with a finished solution taken in for each run named.
    CPelorinDoc* OpenSolvedRockSalt(const char* name, std::initializer_list<const char*> runs)
    {
        const fs::path document = m_temp.Path() / (std::string(name) + ".pld");
        rocksalt::WriteDocument(document.string());
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(document.c_str()));
        if (!doc)
            return nullptr;
        CDiff42& job = doc->m_structure.diff42;
        job.energyOnly = 1;
        job.findSpaceGroup = 0;
        for (const char* run : runs) {
            const int index = AddFinishedRun(doc, m_temp.Path() / name / run, "salt");
            if (index < 0 || Frame()->SendMessage(WM_LOADRUNRESULT, WPARAM(index), 0) < 0)
                return nullptr;
            Frame()->m_runList.RemoveProcess(index);
        }
        return doc;
    }
    // A stand-in engine, the shell script's lines, that the runs copy into their job folders from
    // now on.
    void UseStandInEngine(const std::string& script)
    {
        const fs::path engine = m_temp.Path() / "engine";
        fs::create_directories(engine);
        std::ofstream(engine / EngineProgramName) << "#!/bin/sh\n" << script;
        fs::permissions(engine / EngineProgramName, fs::perms::owner_all);
        Frame()->m_engineFolder = (engine.string() + "/").c_str();
    }
    // The wizard's next run, through its own members: no automatic settings, the seeds, Finish.
    void ScriptWizard(int seedFrom, int seedTo, int inputFilesOnly = 0)
    {
        HeadlessDialogs().Add([seedFrom, seedTo, inputFilesOnly](CDialog& d) {
            auto& sheet = dynamic_cast<CDiff42WizSheet&>(d);
            sheet.m_automaticPage.m_automatic = 0;
            sheet.m_optimisationPage.m_seedFrom = seedFrom;
            sheet.m_optimisationPage.m_seedTo = seedTo;
            sheet.m_optimisationPage.m_method = 0;
            sheet.m_environmentPage.m_inputFilesOnly = inputFilesOnly;
            sheet.EndDialog(ID_WIZFINISH);
        });
    }
    // The posted messages handled and the poll timer's work done, as the message loop would,
    // until the condition holds or the time is up.
    bool DriveUntil(const std::function<bool()>& done, int seconds = 600)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            if (done())
                return true;
            if (Frame()->m_pollTimer)
                Frame()->SendMessage(WM_TIMER, IDT_POLLJOBS);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool RunsEnded()
    {
        MSG msg;
        return Frame()->m_pollTimer == 0 && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : HeadlessPrompt().Messages())
            texts.emplace_back(message.text.GetString());
        return texts;
    }
    // The known atoms of the example's configuration.
    static std::vector<KnownAtom> KnownSalt()
    {
        std::ifstream file(fs::path(PELORIN_SOURCE_DIR) / "examples" / "salt" / "salt.cfg");
        std::vector<KnownAtom> atoms;
        std::string line;
        for (int i = 0; std::getline(file, line); ++i) {
            if (i < 3)
                continue;
            std::istringstream words(line);
            std::string symbol, charge, wyckoff;
            KnownAtom atom{};
            if (words >> symbol >> charge >> wyckoff >> atom.xyz[0] >> atom.xyz[1] >> atom.xyz[2]) {
                atom.element = ElementSymbolToNumber(symbol.c_str());
                atoms.push_back(atom);
            }
        }
        return atoms;
    }
    // The sites' positions, one after the other.
    static std::vector<float> Positions(const CStructure& s)
    {
        std::vector<float> xyz;
        for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
            xyz.insert(xyz.end(), s.parms.sites[i].xyz, s.parms.sites[i].xyz + 3);
        return xyz;
    }
    // The largest distance (fractional) of a found atom from the nearest symmetry image of a
    // known atom of its element, for the best of the group's inversion centres as origin.
    static float WorstDistance(const CStructure& s, const std::vector<KnownAtom>& known)
    {
        float best = 1e9f;
        for (int shift = 0; shift < 8; ++shift) {
            const float origin[3] = {0.5f * float(shift & 1), 0.5f * float((shift >> 1) & 1),
                                     0.5f * float((shift >> 2) & 1)};
            float worst = 0;
            for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
                const CParm& p = s.parms.sites[i];
                float nearest = 1e9f;
                for (int op = 0; op < s.symmetry.operatorCount; ++op) {
                    float image[3];
                    s.symmetry.ApplyOperator(op, p.xyz, image);
                    for (const KnownAtom& k : known) {
                        if (k.element != p.element)
                            continue;
                        float sum = 0;
                        for (int c = 0; c < 3; ++c) {
                            float d = image[c] + origin[c] - k.xyz[c];
                            d -= std::round(d);
                            sum += d * d;
                        }
                        nearest = std::min(nearest, std::sqrt(sum));
                    }
                }
                worst = std::max(worst, nearest);
            }
            best = std::min(best, worst);
        }
        return best;
    }

    ScopedEnv m_tmpdir{"TMPDIR", (m_temp.Path() / "tmp").c_str()};
};

TEST_F(EngineJobs, SolvedOverTwoSeedsStoppedResumedAndRefined)
{
    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(doc, nullptr);
    CStructure& s = doc->m_structure;
    CDiff42& job = s.diff42;
    CMainFrame* frame = Frame();
    const int undoSteps = doc->GetUndoCount();

    ScriptWizard(1, 2);
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    ASSERT_EQ(frame->m_runList.GetCount(), 1) << testing::PrintToString(MessageTexts());
    const CDiff42ProcessInfo& row = frame->m_runList.GetRow(0);
    EXPECT_EQ(job.jobState, CDiff42::GlobalRunning);
    EXPECT_STREQ(row.m_title, "salt (global opt.)");
    EXPECT_EQ(row.m_seed, 1);
    EXPECT_EQ(row.m_loopCount, 2);
    EXPECT_NE(frame->m_pollTimer, 0u);
    EXPECT_TRUE(doc->IsUndoGroupOpen());
    EXPECT_EQ(doc->GetUndoCount(), undoSteps + 1);
    EXPECT_EQ(doc->LastUndoCode(), 145);
    // The job folder holds the input files and the engine copy it runs from.
    const std::string folderText = row.m_folder.GetString();
    const fs::path folder = folderText;
    for (const char* name : {"salt.inp", "salt.dif", "salt.sdt", EngineProgramName})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(folder.parent_path().filename(), "plk0000");
    // Solve while the run goes asks it to finish; no wizard opens.
    EXPECT_EQ(HeadlessDialogs().Runs().size(), 1u);

    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); })) << testing::PrintToString(MessageTexts());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << testing::PrintToString(MessageTexts());
    EXPECT_EQ(job.jobState, CDiff42::GlobalEnded);
    EXPECT_EQ(frame->m_runList.GetRow(0).m_state, RUN_ENDED);
    ASSERT_EQ(job.results.GetSize(), 2);
    EXPECT_EQ(job.results[0].seed + job.results[1].seed, 3);
    int ranks = 0;
    for (INT_PTR i = 0; i < 2; ++i)
        ranks += job.results[i].rank;
    EXPECT_EQ(ranks, 1);  // 0 and 1
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    const CString status = frame->m_wndStatusBar.GetPaneText(0);
    EXPECT_EQ(status.Find("Structure solution calculation finished. (Best) seed value:"), 0) << status.GetString();
    EXPECT_EQ(status.Find("%%"), -1) << status.GetString();
    // The lowest-cost seed's configuration is the structure.
    const int best = job.FindLowestCostResult(0, 1);
    EXPECT_EQ(job.shownConfiguration, job.results[best].runNumber);
    EXPECT_LT(WorstDistance(s, KnownSalt()), 0.05f);
    // Two pane entries, both ended.
    const auto& graphs = frame->m_wndProgressPane.m_list.m_graphs;
    ASSERT_EQ(graphs.size(), 2u);
    for (const CDiff42ProgressGraph& graph : graphs) {
        EXPECT_EQ(graph.m_document, doc);
        EXPECT_EQ(graph.m_state, RUN_ENDED);
        EXPECT_GT(graph.GetSize(), 0);
    }
    EXPECT_EQ(graphs.back().m_seed, job.results[best].seed);

    // A new solution of one seed, seed 3 to 3, stopped after its first progress line. It runs in a
    // folder of its own: the first run's end and restart files stay. It starts from the
    // configuration the structure took.
    const SHORT secondStart = job.shownConfiguration;
    ScriptWizard(3, 3);
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    ASSERT_EQ(frame->m_runList.GetCount(), 1);
    const fs::path second = frame->m_runList.GetRow(0).m_folder.GetString();
    EXPECT_EQ(second.parent_path().filename(), "plk0001");
    for (const char* name : {"endsalt1.cfg", "endsalt2.cfg", "salt1.pro", "salt2.pro", "inter.rst"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    ASSERT_TRUE(DriveUntil([&] { return frame->m_runList.GetRow(0).m_steps.GetSize() > 0 || RunsEnded(); }));
    ASSERT_FALSE(RunsEnded()) << "the run ended before it could be stopped";
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    EXPECT_EQ(HeadlessDialogs().Runs().size(), 2u);
    EXPECT_EQ(frame->m_runList.GetRow(0).m_state, RUN_FINISH_REQUESTED);
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
    EXPECT_EQ(job.jobState, CDiff42::GlobalStopped);
    EXPECT_EQ(frame->m_runList.GetRow(0).m_state, RUN_STOPPED);
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    EXPECT_EQ(frame->m_wndProgressPane.m_list.FindGraph(doc, 3, 0)->m_state, RUN_STOPPED);
    ASSERT_FALSE(job.restartText.IsEmpty());

    // Resumed from the stored restart text, it runs to its end.
    const INT_PTR results = job.results.GetSize();
    ASSERT_EQ(frame->SendMessage(WM_RESUMEJOB, WPARAM(-1), reinterpret_cast<LPARAM>(doc)), 1)
        << testing::PrintToString(MessageTexts());
    EXPECT_EQ(job.jobState, CDiff42::GlobalRunning);
    EXPECT_TRUE(fs::exists(second / "salt.rst"));
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
    EXPECT_EQ(job.jobState, CDiff42::GlobalEnded);
    // The stopped seed and its continuation are one result, the continued one, which started where
    // the stopped one did.
    ASSERT_EQ(job.results.GetSize(), results);
    const CDiff42ResultsInfo& continued = job.results[results - 1];
    EXPECT_EQ(continued.seed, 3);
    EXPECT_EQ(continued.startRun, secondStart);
    // The structure is the lowest-cost result of all, which the three seeds' solutions of nearly
    // equal cost make any one of them.
    EXPECT_EQ(job.shownConfiguration, job.results[job.FindLowestCostResult(0, int(results) - 1)].runNumber);
    int seedThree = 0;
    for (INT_PTR i = 0; i < job.results.GetSize(); ++i)
        seedThree += job.results[i].seed == 3 ? 1 : 0;
    EXPECT_EQ(seedThree, 1);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << testing::PrintToString(MessageTexts());

    // Refine of the result, a chlorine moved off its place first and the job naming no space group
    // (as a job read from a file may): one local run in a folder of its own in the structure's
    // group, whatever seeds the solution ran over. It puts the chlorine back, its result is shown
    // with its R-factor, and Undo brings the moved structure back.
    ASSERT_GT(job.runCount, 0);
    INT_PTR chlorine = 0;
    while (chlorine < s.parms.sites.GetSize() && s.parms.sites[chlorine].element != 17)
        ++chlorine;
    ASSERT_LT(chlorine, s.parms.sites.GetSize());
    s.parms.sites[chlorine].xyz[0] += 0.02f;
    job.useSpaceGroup = 0;
    const std::vector<float> solved = Positions(s);
    const SHORT refinedFrom = job.shownConfiguration;
    const int undoCount = doc->GetUndoCount();
    HeadlessDialogs().Add(IDD_REFINE, [](CDialog& d) { d.EndDialog(IDOK); });
    frame->SendMessage(WM_COMMAND, ID_REFINE_STRUCTURE);
    ASSERT_EQ(job.jobState, CDiff42::LocalRunning) << testing::PrintToString(MessageTexts());
    EXPECT_STREQ(frame->m_runList.GetRow(0).m_title, "salt (local opt.)");
    EXPECT_EQ(fs::path(frame->m_runList.GetRow(0).m_folder.GetString()).parent_path().filename(), "plr0000");
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
    EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << testing::PrintToString(MessageTexts());
    EXPECT_EQ(job.jobState, CDiff42::LocalEnded);
    EXPECT_EQ(job.results.GetSize(), results + 1);
    const CDiff42ResultsInfo* refined = job.FindShownResult();
    ASSERT_NE(refined, nullptr);
    EXPECT_EQ(refined->kind, 1);
    EXPECT_EQ(refined->startRun, refinedFrom);
    EXPECT_NE(Positions(s), solved);
    EXPECT_LT(WorstDistance(s, KnownSalt()), 0.05f);
    CString rFactor;
    rFactor.Format("R-factor=%3.1f%%", double(s.powder.rFactor));
    EXPECT_GE(s.powder.rFactor, 0.0f);
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(1), rFactor);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0).Find("Structure solution calculation finished."), 0)
        << frame->m_wndStatusBar.GetPaneText(0).GetString();
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    EXPECT_EQ(doc->GetUndoCount(), undoCount + 1);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(job.results.GetSize(), results);
    EXPECT_EQ(Positions(s), solved);
}

TEST_F(EngineJobs, InputFilesOnlyAndAFailedRun)
{
    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(doc, nullptr);
    CMainFrame* frame = Frame();
    CDiff42& job = doc->m_structure.diff42;
    // A stand-in engine that writes one progress line and an error, then ends.
    const fs::path standin = m_temp.Path() / "standin";
    fs::create_directories(standin);
    std::ofstream(standin / EngineProgramName)
        << "#!/bin/sh\n"
           "echo 'seed = 1  stepnumber = 10   R-factor =  50.0 %  Cost Function = 2.0  10% finished' > inter.dat\n"
           "echo '!!! ERROR: the peak list cannot be read' > salt.err\n";
    fs::permissions(standin / EngineProgramName, fs::perms::owner_all);
    frame->m_engineFolder = (standin.string() + "/").c_str();

    // Input files only: every file written, the engine copied, nothing started.
    const SHORT state = job.jobState;
    doc->SetModifiedFlag(FALSE);
    ScriptWizard(1, 0, 1);
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    EXPECT_EQ(frame->m_runList.GetCount(), 0);
    EXPECT_EQ(frame->m_pollTimer, 0u);
    EXPECT_EQ(job.jobState, state);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->LastUndoCode(), 147);
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    const fs::path folder = fs::path(m_temp.Path()) / "tmp" / ("pelorin-" + std::to_string(getuid())) / "plk0000";
    for (const char* name : {"salt.inp", "salt.dif", "salt.sdt", EngineProgramName})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(AfxGetApp()->GetProfileInt("Pelorin-Kernel", "RunType", 1), 0);

    // The run's error line makes it fail; its message names the run and the cause.
    ScriptWizard(1, 0);
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    ASSERT_EQ(frame->m_runList.GetCount(), 1) << testing::PrintToString(MessageTexts());
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }, 120));
    EXPECT_EQ(frame->m_runList.GetRow(0).m_state, RUN_FAILED);
    EXPECT_EQ(job.jobState, CDiff42::GlobalEnded);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_EQ(
        MessageTexts()[0],
        "Cannot start or continue optimization for salt (global opt.). Cause:\n!!! ERROR: the peak list cannot be "
        "read\n");
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    EXPECT_EQ(frame->m_wndProgressPane.m_list.FindGraph(doc, 1, 0)->m_state, RUN_FAILED);
}

// An engine killed in the middle of its run: the row says so and why, nothing of the run stays in
// the document (its intermediate configuration goes), no result is added, and Resume continues
// the run from its restart file to a result.
// Placed atoms taken off in the wizard leave no picture of them behind, the state a run that breaks
// off returns to; the R-factor is calculated for the sites as they now are (none placed: 100 %).
TEST_F(EngineJobs, TheWizardsCompositionLeavesNoPictureOrRFactorOfTheSitesBefore)
{
    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(doc, nullptr);
    CStructure& s = doc->m_structure;
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            s.parms.sites[i].xyz[axis] = 0.1f * float(i + axis + 1);
    s.UpdateFromParameters();
    ASSERT_GT(s.AddAllAtoms(), 0);
    s.powder.rFactor = 0.0f;
    const auto pictured = [&s] {
        int count = 0;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            count += s.atoms.atoms[i].code.parmIndex >= 0 ? 1 : 0;
        return count;
    };
    ASSERT_GT(pictured(), 0);

    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CDiff42WizSheet&>(d);
        sheet.m_automaticPage.m_automatic = 0;
        sheet.m_atomsPage.m_placedAtoms.RemoveAll();
        sheet.m_environmentPage.m_inputFilesOnly = 1;
        sheet.EndDialog(ID_WIZFINISH);
    });
    Frame()->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    EXPECT_EQ(doc->LastUndoCode(), 147);
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        EXPECT_FALSE(s.parms.sites[i].HasCoordinates()) << i;
    EXPECT_EQ(pictured(), 0);
    EXPECT_EQ(s.powder.rFactor, 100.0f);
}

TEST_F(EngineJobs, AKilledRunSaysWhyKeepsNothingAndResumes)
{
    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(doc, nullptr);
    CStructure& s = doc->m_structure;
    CDiff42& job = s.diff42;
    CMainFrame* frame = Frame();
    ScriptWizard(1, 0);
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    ASSERT_EQ(frame->m_runList.GetCount(), 1) << testing::PrintToString(MessageTexts());
    const auto sites = [&s] {
        std::vector<float> xyz;
        for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
            xyz.insert(xyz.end(), s.parms.sites[i].xyz, s.parms.sites[i].xyz + 3);
        return xyz;
    };
    const std::vector<float> before = sites();
    const INT_PTR results = job.results.GetSize();
    CDiff42ProcessInfo& row = frame->m_runList.GetRow(0);
    // An intermediate configuration is in the document and the engine's restart file written
    // (it follows the progress line), then the engine is killed.
    const fs::path restart = fs::path(row.m_folder.GetString()) / "inter.rst";
    ASSERT_TRUE(DriveUntil([&] { return (row.m_firstResult == 0 && fs::exists(restart)) || RunsEnded(); }));
    ASSERT_FALSE(RunsEnded()) << "the run ended before it could be killed";
    EXPECT_NE(sites(), before);
    ASSERT_TRUE(row.m_process->Terminate(128 + 9));
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));

    EXPECT_EQ(row.m_state, RUN_STOPPED);
    EXPECT_EQ(row.m_cause.Find("The engine was ended by signal 9"), 0) << row.m_cause.GetString();
    EXPECT_NE(row.m_cause.Find("Resume continues the run"), -1) << row.m_cause.GetString();
    EXPECT_EQ(job.jobState, CDiff42::GlobalStopped);
    EXPECT_EQ(sites(), before);
    EXPECT_EQ(job.results.GetSize(), results);
    EXPECT_FALSE(job.restartText.IsEmpty());
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << testing::PrintToString(MessageTexts());
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), row.m_cause);
    const CDiff42ProgressGraph* graph = frame->m_wndProgressPane.m_list.FindGraph(doc, 1, 0);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->m_state, RUN_STOPPED);
    EXPECT_STREQ(graph->m_cause, row.m_cause);
    EXPECT_LT(graph->GetAt(graph->GetSize() - 1).percentFinished, 100.0f);

    // The document's own command resumes its row, not a new one beside it.
    ASSERT_EQ(frame->SendMessage(WM_RESUMEJOB, WPARAM(-1), 0), 1) << testing::PrintToString(MessageTexts());
    EXPECT_EQ(frame->m_runList.GetCount(), 1);
    EXPECT_TRUE(frame->m_runList.GetRow(0).m_cause.IsEmpty());
    EXPECT_TRUE(graph->m_cause.IsEmpty());
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
    EXPECT_EQ(frame->m_runList.GetRow(0).m_state, RUN_ENDED);
    EXPECT_EQ(job.jobState, CDiff42::GlobalEnded);
    EXPECT_EQ(job.results.GetSize(), results + 1);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << testing::PrintToString(MessageTexts());
}

// A run over three seeds stopped in its second resumes in its own folder: the first seed's end
// files and protocol stay; what the second seed, the run's progress and its log left goes, so that
// nothing of the stopped seed is taken for the resumed one's.
TEST_F(EngineJobs, ResumeKeepsTheFilesOfTheSeedsTheRunFinished)
{
    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(doc, nullptr);
    CMainFrame* frame = Frame();
    CDiff42& job = doc->m_structure.diff42;
    const fs::path folder = m_temp.Path() / "stopped";
    const int index = AddFinishedRun(doc, folder, "salt1");
    ASSERT_GE(index, 0);
    CDiff42ProcessInfo& row = frame->m_runList.GetRow(index);
    row.m_jobName = "salt";
    row.m_seed = 2;
    row.m_loopCount = 3;
    row.m_state = RUN_STOPPED;
    const std::vector<std::string> kept = {"endsalt1.cfg", "endsalt1.dat", "salt1.pro", "endsalt10.cfg"};
    const std::vector<std::string> gone = {"endsalt2.cfg", "endsalt2.dat", "salt2.pro", "salt.err",
                                           "inter.dat",    "inter.cfg",    "plfinish",  "salt.pmo"};
    for (const std::vector<std::string>* names : {&kept, &gone})
        for (const std::string& name : *names)
            if (!fs::exists(folder / name))
                std::ofstream(folder / name) << name << "\n";
    job.restartText = "1\n8\n \n385\nsalt\n1\n";
    job.restartRunNumber = 2;
    job.jobState = CDiff42::GlobalStopped;
    // The stand-in lists the folder as the resumed engine finds it.
    UseStandInEngine("ls > listing.txt\n");
    ASSERT_EQ(frame->SendMessage(WM_RESUMEJOB, WPARAM(index), 0), 1) << testing::PrintToString(MessageTexts());
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
    std::ifstream listing(folder / "listing.txt");
    std::set<std::string> found;
    for (std::string name; std::getline(listing, name);)
        found.insert(name);
    for (const std::string& name : kept)
        EXPECT_EQ(found.count(name), 1u) << name << " was removed";
    for (const std::string& name : gone)
        EXPECT_EQ(found.count(name), 0u) << name << " was kept";
    for (const char* name : {"salt.inp", "salt.rst", EngineProgramName})
        EXPECT_EQ(found.count(name), 1u) << name << " was not written";
}

TEST_F(EngineJobs, AnEngineThatCannotStartLeavesNoRun)
{
    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(doc, nullptr);
    CMainFrame* frame = Frame();
    const fs::path folder = m_temp.Path() / "noengine";
    fs::create_directories(folder);
    // Not a program: the copy cannot be run.
    std::ofstream(folder / EngineProgramName) << "not a program\n";
    frame->m_engineFolder = (folder.string() + "/").c_str();
    const SHORT state = doc->m_structure.diff42.jobState;
    ScriptWizard(1, 0);
    frame->SendMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
    EXPECT_EQ(frame->m_runList.GetCount(), 0);
    EXPECT_EQ(doc->m_structure.diff42.jobState, state);
    EXPECT_FALSE(doc->IsUndoGroupOpen());
    EXPECT_EQ(frame->m_pollTimer, 0u);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find(EngineProgramName), std::string::npos) << MessageTexts()[0];

    // Resume without a restart text says so and writes nothing.
    doc->m_structure.diff42.restartText.Empty();
    EXPECT_EQ(frame->SendMessage(WM_RESUMEJOB, WPARAM(-1), reinterpret_cast<LPARAM>(doc)), -2);
    EXPECT_EQ(frame->m_runList.GetCount(), 0);
}

// A complete run whose job asks for the space-group search looks for a higher group once its result
// is in, and the status names the group it was transformed to. The run's result is rock salt in
// P 1; stand-ins answer for the symmetry programs (F m -3 m) and for the engine's scoring runs.
TEST_F(EngineJobs, ACompleteRunLooksForAHigherSpaceGroupWhenTheJobAsks)
{
    const fs::path programs = m_temp.Path() / "symmetry-programs";
    const fs::path marker = m_temp.Path() / "symmetry-asked";
    fs::create_directories(programs);
    fs::create_directories(m_temp.Path() / "symmetry");
    theConf.FindSymmetry.TempDir = (m_temp.Path() / "symmetry").c_str();
    const fs::path source = PELORIN_SOURCE_DIR;
    findsymmetrytest::WriteStandInPrograms(programs, (source / "analysis/findsymmetry/tests/data").string(),
                                           "touch '" + marker.string() + "'\n");
    const fs::path protocol = source / "engine/tests/data/golden/job.pro";
    UseStandInEngine(std::string(StandInJobName) + StandInProgressLine + "cp '" + protocol.string() + "' $j.pro\n");
    CMainFrame* frame = Frame();

    for (const LONG search : {0, 1}) {
        SCOPED_TRACE(search);
        fs::remove(marker);
        const fs::path document = m_temp.Path() / ("salt" + std::to_string(search) + ".pld");
        rocksalt::WriteDocument(document.string());
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(document.c_str()));
        ASSERT_NE(doc, nullptr);
        CStructure& s = doc->m_structure;
        ASSERT_TRUE(rocksalt::DefineInP1(s, 5.64f));
        doc->m_symmetryProgramFolder = (programs.string() + "/").c_str();
        s.diff42.findSpaceGroup = search;
        s.diff42.energyOnly = 1;  // the configuration alone comes back

        const fs::path second = m_temp.Path() / ("other" + std::to_string(search) + ".pld");
        rocksalt::WriteDocument(second.string());
        auto* other = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(second.c_str()));
        ASSERT_NE(other, nullptr);

        const int index = AddFinishedRun(doc, m_temp.Path() / ("run" + std::to_string(search)), "salt");
        ASSERT_GE(index, 0);
        // The run's messages show while its document is the active one.
        doc->GetStructureView()->GetParentFrame()->ActivateFrame();
        ASSERT_GE(frame->SendMessage(WM_LOADRUNRESULT, WPARAM(index), 0), 0) << testing::PrintToString(MessageTexts());

        // The transformed structure's cost is asked for; without data or potentials the engine's
        // configuration cannot join the list, which the user is told.
        EXPECT_EQ(size_t(search), HeadlessPrompt().Messages().size()) << testing::PrintToString(MessageTexts());
        HeadlessPrompt().Clear();
        EXPECT_EQ(search == 1, fs::exists(marker));
        EXPECT_EQ(search ? 225 : 1, s.symmetry.number);
        EXPECT_FALSE(doc->IsUndoGroupOpen());
        const std::string status = frame->m_wndStatusBar.GetPaneText(0).GetString();
        const char* expected = search ? "Structure solution calculation finished, transformed to F 4/m -3 2/m."
                                      : "Structure solution calculation finished. (Best) seed value:";
        EXPECT_EQ(0u, status.find(expected)) << status;
        // Undo brings the structure of before the run back, in P 1 either way.
        doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(1, s.symmetry.number);
        frame->m_runList.RemoveProcess(index);
        // The last message about the document goes with it, not staying over the other document.
        EXPECT_STRNE("Ready", frame->m_wndStatusBar.GetPaneText(0));
        doc->OnCloseDocument();
        EXPECT_STREQ("Ready", frame->m_wndStatusBar.GetPaneText(0));
        other->OnCloseDocument();
    }
}

// A refinement from the wizard (a local run over one seed) that ends no lower in cost than the
// solution before it leaves the structure at the solution's result, and the pane puts that
// result's run last, where it shows open, rather than the refinement or any other entry.
TEST_F(EngineJobs, ThePaneShowsTheRunWhoseResultTheStructureTakes)
{
    const fs::path document = m_temp.Path() / "salt.pld";
    rocksalt::WriteDocument(document.string());
    auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(document.c_str()));
    ASSERT_NE(doc, nullptr);
    CDiff42& job = doc->m_structure.diff42;
    job.energyOnly = 1;  // the configuration alone comes back
    job.findSpaceGroup = 0;
    CMainFrame* frame = Frame();
    CProgressDockWnd& pane = frame->m_wndProgressPane;
    // The solution's last seed, then the refinement's: the protocol of both gives seed 5 and the
    // same cost.
    for (const int local : {0, 1}) {
        SCOPED_TRACE(local);
        const fs::path folder = m_temp.Path() / ("run" + std::to_string(local));
        const int index = AddFinishedRun(doc, folder, "salt");
        ASSERT_GE(index, 0);
        fs::rename(folder / "endsalt.cfg", folder / "endsalt5.cfg");
        fs::rename(folder / "salt.pro", folder / "salt5.pro");
        CDiff42ProcessInfo& row = frame->m_runList.GetRow(index);
        row.m_local = local;
        row.m_seed = 5;
        row.m_loopCount = 5;
        pane.StartGraph(doc, 5, local, RUN_RUNNING);
        ASSERT_GE(frame->SendMessage(WM_LOADRUNRESULT, WPARAM(index), 5), 0) << testing::PrintToString(MessageTexts());
        frame->m_runList.RemoveProcess(index);
    }
    ASSERT_EQ(job.results.GetSize(), 2);
    EXPECT_EQ(job.shownConfiguration, job.results[0].runNumber);
    ASSERT_EQ(pane.m_list.m_graphs.size(), 2u);
    EXPECT_EQ(pane.m_list.m_graphs.back().m_local, 0);
    EXPECT_EQ(pane.m_list.m_graphs.back().m_seed, 5);
}

// A refinement's configuration names as the one it started from ("P-ID" in the list) the
// configuration the structure held when it started: one chosen in the list, then the refinement's
// own, never the configuration that the chosen one had started from. The stand-in engine ends on
// the configuration it was given.
TEST_F(EngineJobs, ARefinementStartsFromTheConfigurationTheStructureHolds)
{
    // Two solutions from the composition: configurations 1 and 2, both started from none (0).
    CPelorinDoc* doc = OpenSolvedRockSalt("salt", {"first", "second"});
    ASSERT_NE(doc, nullptr) << testing::PrintToString(MessageTexts());
    CStructure& s = doc->m_structure;
    CDiff42& job = s.diff42;
    CMainFrame* frame = Frame();
    ASSERT_EQ(job.results.GetSize(), 2);
    ApplyResult(s, 0);

    const fs::path protocol = fs::path(PELORIN_SOURCE_DIR) / "engine/tests/data/golden/job.pro";
    UseStandInEngine(std::string(StandInJobName) + StandInProgressLine + "cp $j.cfg end$j.cfg\ncp '" +
                     protocol.string() + "' $j.pro\n");
    // The second refinement starts from the first one's configuration, 3.
    for (const int from : {1, 3}) {
        SCOPED_TRACE(from);
        ASSERT_EQ(job.shownConfiguration, from);
        HeadlessDialogs().Add(IDD_REFINE, [](CDialog& d) { d.EndDialog(IDOK); });
        frame->SendMessage(WM_COMMAND, ID_REFINE_STRUCTURE);
        ASSERT_EQ(job.jobState, CDiff42::LocalRunning) << testing::PrintToString(MessageTexts());
        ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
        EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << testing::PrintToString(MessageTexts());
        const CDiff42ResultsInfo* refined = job.FindShownResult();
        ASSERT_NE(refined, nullptr);
        EXPECT_EQ(refined->kind, 1);
        EXPECT_EQ(refined->startRun, from);
    }
}

// Refine on a structure the engine cannot start from its own positions says why when the dialog's
// Start is pressed, before anything starts: no run, no undo step, the structure untouched.
TEST_F(EngineJobs, RefineRefusesAStructureItCannotStartFromItsOwnPositions)
{
    enum class Opened { Composition, Known, CentredTriclinic };
    struct Case {
        const char* name;
        Opened opened;  // the example's composition without positions, the known structure, a CIF in A -1
        std::function<void(CStructure&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"composition only", Opened::Composition, [](CStructure&) {}, "has no position"},
        {"mixed site", Opened::Known, [](CStructure& s) { jobtest::AddMixedSite(s, 1); }, "share one position"},
        {"no data", Opened::Known,
         [](CStructure& s) {
             s.powder.peakList.RemoveAll();
             s.powder.observedPeaks.RemoveAll();
         },
         "no diffraction data"},
        {"centred triclinic", Opened::CentredTriclinic, [](CStructure& s) { ASSERT_EQ(s.symmetry.code, 0); },
         "given by its operators only"},
    };
    const fs::path triclinic = fs::path(PELORIN_SOURCE_DIR) / "vezavod/tests/data/acentred.cif";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPelorinDoc* doc = c.opened == Opened::Known ? OpenKnownSalt()
                           : c.opened == Opened::Composition
                               ? OpenSalt()
                               : dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(triclinic.c_str()));
        ASSERT_NE(doc, nullptr);
        CStructure& s = doc->m_structure;
        c.change(s);
        const std::vector<float> before = Positions(s);
        const int undoSteps = doc->GetUndoCount();
        const size_t messages = HeadlessPrompt().Messages().size();
        HeadlessDialogs().Add(IDD_REFINE, [](CDialog& d) { d.EndDialog(IDOK); });
        Frame()->SendMessage(WM_COMMAND, ID_REFINE_STRUCTURE);
        ASSERT_EQ(HeadlessPrompt().Messages().size(), messages + 1);
        EXPECT_NE(MessageTexts().back().find(c.reason), std::string::npos) << MessageTexts().back();
        EXPECT_EQ(Frame()->m_runList.GetCount(), 0);
        EXPECT_EQ(Frame()->m_pollTimer, 0u);
        EXPECT_EQ(doc->GetUndoCount(), undoSteps);
        EXPECT_EQ(Positions(s), before);
        doc->OnCloseDocument();
    }
}

// A refinement's end configuration that is damaged (cut short after its cell line, or an atom
// line that does not read) is no result: the document keeps its sites and results and says why,
// and one Undo takes back the refinement's step alone, the solution before it staying.
TEST_F(EngineJobs, ARefinementsDamagedEndIsNoResultAndUndoKeepsTheSolution)
{
    const fs::path protocol = fs::path(PELORIN_SOURCE_DIR) / "engine/tests/data/golden/job.pro";
    const std::pair<const char*, const char*> damages[] = {
        {"cut short", "head -3 $j.cfg > end$j.cfg\n"},
        {"does not fit", "head -3 $j.cfg > end$j.cfg\necho 'Na 1.0 1a x y z' >> end$j.cfg\n"},
    };
    int number = 0;
    for (const auto& [why, damage] : damages) {
        SCOPED_TRACE(why);
        CPelorinDoc* doc = OpenSolvedRockSalt(("salt" + std::to_string(++number)).c_str(), {"solved"});
        ASSERT_NE(doc, nullptr) << testing::PrintToString(MessageTexts());
        CStructure& s = doc->m_structure;
        CDiff42& job = s.diff42;
        CMainFrame* frame = Frame();
        ASSERT_EQ(job.results.GetSize(), 1);
        const std::vector<float> solved = Positions(s);
        ASSERT_FALSE(solved.empty());
        const int undoSteps = doc->GetUndoCount();

        UseStandInEngine(std::string(StandInJobName) + StandInProgressLine + damage + "cp '" + protocol.string() +
                         "' $j.pro\n");
        HeadlessDialogs().Add(IDD_REFINE, [](CDialog& d) { d.EndDialog(IDOK); });
        const size_t messages = HeadlessPrompt().Messages().size();
        frame->SendMessage(WM_COMMAND, ID_REFINE_STRUCTURE);
        ASSERT_EQ(job.jobState, CDiff42::LocalRunning) << testing::PrintToString(MessageTexts());
        ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
        EXPECT_EQ(HeadlessPrompt().Messages().size(), messages + 1);
        const std::string said = MessageTexts().size() > messages ? MessageTexts().back() : "";
        EXPECT_NE(said.find("could not be taken into the document"), std::string::npos) << said;
        EXPECT_EQ(job.results.GetSize(), 1);
        EXPECT_EQ(Positions(s), solved);
        EXPECT_FALSE(doc->IsUndoGroupOpen());

        // The refinement's step goes; the solution stays until the next Undo.
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(job.results.GetSize(), 1);
        EXPECT_EQ(Positions(s), solved);
        EXPECT_EQ(doc->GetUndoCount(), undoSteps);
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        EXPECT_EQ(job.results.GetSize(), 0);
        doc->OnCloseDocument();
    }
}

// F7 on a refinement the user stopped asks, as for a stopped solution, whether to resume it; Yes
// resumes it in its own folder.
TEST_F(EngineJobs, F7OnAStoppedRefinementOffersResume)
{
    CPelorinDoc* doc = OpenSolvedRockSalt("salt", {"solved"});
    ASSERT_NE(doc, nullptr) << testing::PrintToString(MessageTexts());
    CDiff42& job = doc->m_structure.diff42;
    CMainFrame* frame = Frame();
    const fs::path protocol = fs::path(PELORIN_SOURCE_DIR) / "engine/tests/data/golden/job.pro";
    // A refinement that reports progress and ends on the finish request with its configuration,
    // protocol and restart file.
    UseStandInEngine(std::string(StandInJobName) +
                     "echo 'seed = 1  stepnumber = 10   R-factor =  50.0 %  Cost Function = 2.0  10% finished' > "
                     "inter.dat\n"
                     "while [ ! -e plfinish ]; do sleep 0.05; done\n"
                     "cp $j.cfg end$j.cfg\ncp '" +
                     protocol.string() + "' $j.pro\nprintf 'r\\n1\\n2\\n3\\n'$j'.rst\\n' > $j.rst\n");
    HeadlessDialogs().Add(IDD_REFINE, [](CDialog& d) { d.EndDialog(IDOK); });
    frame->SendMessage(WM_COMMAND, ID_REFINE_STRUCTURE);
    ASSERT_EQ(job.jobState, CDiff42::LocalRunning) << testing::PrintToString(MessageTexts());
    ASSERT_TRUE(DriveUntil([&] { return frame->m_runList.GetRow(0).m_steps.GetSize() > 0 || RunsEnded(); }));
    ASSERT_EQ(frame->m_runList.RequestFinish(0), 1);
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
    ASSERT_EQ(job.jobState, CDiff42::LocalStopped) << testing::PrintToString(MessageTexts());

    const size_t messages = HeadlessPrompt().Messages().size();
    HeadlessPrompt().Answer({IDYES});
    // The keys through the program's own message pump, which translates accelerators.
    ::PostMessage(frame, WM_KEYDOWN, VK_F7, 0);
    ::PostMessage(frame, WM_KEYUP, VK_F7, 0);
    MSG msg;
    for (int i = 0; i < 20 && PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
        m_app->PumpMessage();
    ASSERT_TRUE(DriveUntil([&] { return job.jobState != CDiff42::LocalStopped; }, 30))
        << testing::PrintToString(MessageTexts());
    ASSERT_EQ(HeadlessPrompt().Messages().size(), messages + 1);
    EXPECT_EQ(MessageTexts().back().find("Resume previously interrupted optimization?"), 0u) << MessageTexts().back();
    EXPECT_EQ(job.jobState, CDiff42::LocalRunning);
    EXPECT_EQ(frame->m_runList.GetCount(), 1);
    frame->m_runList.RequestFinish(0);
    ASSERT_TRUE(DriveUntil([&] { return RunsEnded(); }));
}

// The same search with the symmetry programs and the engine built beside the tests, after a
// solution of the salt example in P 1: the known structure with every site of its cell a site of
// its own, as such a solution gives it. The programs find P 1 21/c 1, the engine scores the
// candidate against the example's peaks, and the structure goes back into its group with its five
// sites. The same sites solved as one molecule stay that molecule in P 1: taken into the group,
// they would come back as single atoms, which the next run would move apart.
TEST_F(EngineJobs, TheSearchAfterASolutionInP1FindsTheSaltsSpaceGroupUnlessItsSitesAreAMolecule)
{
    for (const bool molecule : {false, true}) {
        SCOPED_TRACE(molecule);
        CPelorinDoc* doc = OpenKnownSalt();
        ASSERT_NE(doc, nullptr);
        CStructure& s = doc->m_structure;
        ASSERT_EQ(s.symmetry.number, 14);
        ASSERT_EQ(s.parms.sites.GetSize(), 5);
        CArray<CParm> sites;
        CStringArray moleculeText;
        moleculeText.Add("salt");
        for (INT_PTR i = 0; i < s.atomSites.sites.GetSize(); ++i) {
            const CAtomSite& site = s.atomSites.sites[i];
            CParm parm = s.parms.sites[site.parmIndex];
            std::snprintf(parm.label, sizeof parm.label, "X%d", int(i) + 1);
            std::copy_n(site.xyz, 3, parm.xyz);
            parm.rigidBodyIndex = SHORT(molecule ? 0 : -1);
            sites.Add(parm);
            float cartesian[3];
            s.cell.VezavodCoordinates(site.xyz, cartesian, 1);
            CString line;
            line.Format("%s 0.0 %f %f %f", ProfileSymbol(parm.element).GetString(), cartesian[0], cartesian[1],
                        cartesian[2]);
            moleculeText.Add(line);
        }
        const float cell[6] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
        ASSERT_TRUE(s.DefineStructure("P 1", cell, sites));
        s.UpdateFromParameters();
        ASSERT_EQ(s.parms.sites.GetSize(), 16);
        s.diff42.findSpaceGroup = 1;
        s.diff42.energyOnly = 1;  // the configuration alone comes back

        CMainFrame* frame = Frame();
        const fs::path folder = m_temp.Path() / (molecule ? "solved-molecule" : "solved");
        const int index = AddFinishedRun(doc, folder, "known");
        ASSERT_GE(index, 0);
        std::ofstream text(folder / "endknown_mol1.pmo");
        for (INT_PTR i = 0; molecule && i < moleculeText.GetSize(); ++i)
            text << moleculeText[i].GetString() << "\n";
        text.close();
        if (!molecule)
            fs::remove(folder / "endknown_mol1.pmo");
        ASSERT_GE(frame->SendMessage(WM_LOADRUNRESULT, WPARAM(index), 0), 0) << testing::PrintToString(MessageTexts());

        const std::string status = frame->m_wndStatusBar.GetPaneText(0).GetString();
        if (molecule) {
            EXPECT_EQ(s.symmetry.code, 100);
            ASSERT_EQ(s.parms.sites.GetSize(), 16);
            EXPECT_EQ(s.parms.sites[15].rigidBodyIndex, 0);
            ASSERT_EQ(s.diff42.rigidBodies.GetSize(), 1);
            EXPECT_EQ(s.diff42.rigidBodies[0].atoms.GetSize(), 16);
            EXPECT_EQ(0u, status.find("Structure solution calculation finished. (Best) seed value:")) << status;
        } else {
            EXPECT_EQ(s.symmetry.code, 1400);
            EXPECT_EQ(s.symmetry.hermannMauguin, "P 1 21/c 1");
            EXPECT_EQ(s.parms.sites.GetSize(), 5);
            EXPECT_EQ(s.atomSites.sites.GetSize(), 16);
            EXPECT_EQ(0u, status.find("Structure solution calculation finished, transformed to P 1 21/c 1.")) << status;
        }
        frame->m_runList.RemoveProcess(index);
        doc->OnCloseDocument();
    }
}

}  // namespace

// Potential Parameters on a document whose job has no pairs yet: the structure's pairs with the
// program's values; OK gives the job those pairs as one undoable change of the document, Cancel
// changes nothing, and without a document the sheet edits only the program's values.
TEST_F(EngineJobs, PotentialParametersGiveTheJobItsPairsAsAnUndoableChange)
{
    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CPotParmsLJSheet&>(d);
        EXPECT_EQ(0, sheet.m_parametersPage.m_list.GetItemCount());
        EXPECT_FALSE(sheet.m_parametersPage.GetDlgItem(IDC_POT_TO_REGISTRY)->IsWindowEnabled());
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_POTENTIAL_PARAMETERS);

    CPelorinDoc* doc = OpenSalt();
    ASSERT_NE(nullptr, doc);
    ASSERT_EQ(0, doc->m_structure.diff42.typePairs.GetSize());
    const int undoSteps = doc->GetUndoCount();
    INT_PTR listed = 0;
    HeadlessDialogs().Add([&](CDialog& d) {
        listed = dynamic_cast<CPotParmsLJSheet&>(d).m_parametersPage.m_list.GetItemCount();
        ClickButton(d, IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, ID_POTENTIAL_PARAMETERS);
    // K, Sn, Cl and O: ten pairs.
    EXPECT_EQ(10, listed);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(undoSteps, doc->GetUndoCount());

    HeadlessDialogs().Add([](CDialog& d) {
        auto& sheet = dynamic_cast<CPotParmsLJSheet&>(d);
        // Unset values became usable ones: A 100000 between two anions, else 0.
        for (INT_PTR i = 0; i < sheet.m_workPairs.GetSize(); ++i) {
            const CDiff42AtomTypePair& pair = sheet.m_workPairs[i];
            EXPECT_EQ(pair.charge1 < 0 && pair.charge2 < 0 ? 100000.0 : 0.0, pair.ljA) << i;
        }
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_POTENTIAL_PARAMETERS);
    EXPECT_EQ(10, doc->m_structure.diff42.typePairs.GetSize());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(undoSteps + 1, doc->GetUndoCount());
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(0, doc->m_structure.diff42.typePairs.GetSize());
}

// The status bar shows the active document's figures: a run of another document takes its
// results into that document without writing its R-factor or its seed's message over the active
// one's; the same results, with the run's document active, show there.
TEST_F(EngineJobs, TheStatusBarShowsTheActiveDocumentsRunOnly)
{
    CMainFrame* frame = Frame();
    const auto open = [&](const char* name) {
        const fs::path document = m_temp.Path() / name;
        rocksalt::WriteDocument(document.string());
        return dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(document.c_str()));
    };
    CPelorinDoc* watched = open("watched.pld");
    CPelorinDoc* running = open("running.pld");
    ASSERT_NE(watched, nullptr);
    ASSERT_NE(running, nullptr);
    CDiff42& job = running->m_structure.diff42;
    job.energyOnly = 1;  // the configuration alone comes back
    job.findSpaceGroup = 0;
    const auto rFactorPane = [&] {
        return frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_RFACTOR));
    };
    const auto messagePane = [&] { return frame->m_wndStatusBar.GetPaneText(0); };
    for (CPelorinDoc* active : {watched, running}) {
        SCOPED_TRACE(active == watched ? "another document active" : "the run's document active");
        active->GetStructureView()->GetParentFrame()->ActivateFrame();
        ASSERT_EQ(frame->GetActivePelorinDoc(), active);
        running->m_structure.powder.rFactor = -999.0f;
        m_app->OnIdle(0);
        ASSERT_STREQ("No R-factor", rFactorPane());
        frame->SetMessageText("Ready");
        const fs::path folder = m_temp.Path() / (active == watched ? "other" : "own");
        const int index = AddFinishedRun(running, folder, "running");
        ASSERT_GE(index, 0);
        fs::copy_file(folder / "endrunning.cfg", folder / "inter.cfg");
        CDiff42ProcessInfo& row = frame->m_runList.GetRow(index);
        row.m_firstResult = 1;
        tagDIFF42STEPINFO step;
        step.rFactor = 12.5f;
        row.m_steps.Add(step);
        const CString shown = active == watched ? CString("No R-factor") : CString("R-factor=12.5%");

        ASSERT_GE(frame->SendMessage(WM_LOADINTERMEDIATERESULT, WPARAM(index), 0), 0);
        EXPECT_STREQ(shown, rFactorPane());
        ASSERT_GE(frame->SendMessage(WM_LOADRUNRESULT, WPARAM(index), 0), 0) << testing::PrintToString(MessageTexts());
        EXPECT_STREQ(shown, rFactorPane());
        EXPECT_FLOAT_EQ(running->m_structure.powder.rFactor, 12.5f);
        if (active == watched)
            EXPECT_STREQ("Ready", messagePane());
        else
            EXPECT_EQ(messagePane().Find("Structure solution calculation finished"), 0) << messagePane().GetString();
        frame->m_runList.RemoveProcess(index);
    }
}

// A document saved while a seed's intermediate results stand in it (File > Exit during a run,
// Ctrl+S, an auto-save) holds the structure its figures belong to, the one taken in before the
// seed, with the run as stopped and the seed's newest restart state, so that reopened it shows
// matching figures and resumes; the document on screen keeps showing the run.
TEST_F(EngineJobs, ASaveDuringARunKeepsTheResultTakenInAndTheRunAsStopped)
{
    CPelorinDoc* doc = OpenKnownSalt();
    ASSERT_NE(doc, nullptr);
    CStructure& s = doc->m_structure;
    s.diff42.energyOnly = 1;  // the configuration alone comes back
    s.diff42.findSpaceGroup = 0;
    s.powder.rFactor = s.diff42.rFactor = 7.5f;
    const std::vector<float> before = Positions(s);
    ASSERT_FALSE(before.empty());
    const fs::path folder = m_temp.Path() / "running";
    const int index = AddFinishedRun(doc, folder, "salt");
    ASSERT_GE(index, 0);
    // The seed's best state so far: the first site moved, and its restart point.
    s.parms.sites[0].xyz[0] += 0.125f;
    CStringArray lines;
    ASSERT_GE(WriteJobConfig(s, "salt", lines, FALSE), 0);
    s.parms.sites[0].xyz[0] -= 0.125f;
    {
        std::ofstream cfg(folder / "inter.cfg");
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            cfg << lines[i].GetString() << "\n";
        std::ofstream(folder / "inter.rst") << "restart point of seed 2\n";
    }
    CMainFrame* frame = Frame();
    CDiff42ProcessInfo& row = frame->m_runList.GetRow(index);
    row.m_state = RUN_RUNNING;
    row.m_exitCode = 259;
    row.m_firstResult = 1;
    tagDIFF42STEPINFO step;
    step.rFactor = 40.0f;
    row.m_steps.Add(step);
    s.diff42.jobState = CDiff42::GlobalRunning;
    ASSERT_GE(frame->SendMessage(WM_LOADINTERMEDIATERESULT, WPARAM(index), 2), 0);
    ASSERT_NE(Positions(s), before) << "the intermediate result was not taken in";
    ASSERT_FLOAT_EQ(s.powder.rFactor, 40.0f);

    const fs::path saved = m_temp.Path() / "saved.pld";
    ASSERT_TRUE(doc->OnSaveDocument(saved.c_str()));
    EXPECT_FLOAT_EQ(s.powder.rFactor, 40.0f) << "the document on screen left the run";
    EXPECT_EQ(s.diff42.jobState, CDiff42::GlobalRunning);
    auto* reopened = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(saved.c_str()));
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened, doc);
    const CStructure& r = reopened->m_structure;
    EXPECT_EQ(Positions(r), before);
    EXPECT_FLOAT_EQ(r.powder.rFactor, 7.5f);
    EXPECT_EQ(r.diff42.jobState, CDiff42::GlobalStopped);
    EXPECT_STREQ(r.diff42.restartText, "restart point of seed 2\n");
    EXPECT_EQ(r.diff42.restartRunNumber, 2);

    // Once the seed's result is taken in, a save holds the structure as it stands.
    ASSERT_GE(frame->SendMessage(WM_LOADRUNRESULT, WPARAM(index), 0), 0) << testing::PrintToString(MessageTexts());
    const fs::path after = m_temp.Path() / "after.pld";
    ASSERT_TRUE(doc->OnSaveDocument(after.c_str()));
    auto* ended = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(after.c_str()));
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(Positions(ended->m_structure), Positions(s));
    EXPECT_FLOAT_EQ(ended->m_structure.powder.rFactor, s.diff42.rFactor);
}
