// The run list and its poller, driven by files in a job folder as the engine writes them: rows
// without a process count as ended once their end configuration exists, so that every case is
// set up by writing the progress line, the message log and the end files.
#include "jobs/progress/runlist.h"

#include "jobs/diff42.h"
#include "jobs/progress/progressgraph.h"
#include "model/base/programmessages.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/combobox.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/userinput.h"
#include "platform/ui/wnd.h"
#include "resources/programresources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window the run list reports to: it records what was sent while the pass ran and lets a
// test act inside a sent message, as a handler would.
class RecordingWindow : public CWnd {
public:
    struct Sent {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Sent> sent;
    std::function<void(UINT, WPARAM, LPARAM)> onSent;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER) {
            sent.push_back({message, wParam, lParam});
            if (onSent)
                onSent(message, wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int EventOf(LPARAM lParam)
{
    return int((DWORD(lParam) >> 16) & 0xFFFF);
}

class RunListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources::InstallProgramResources();
        ASSERT_TRUE(m_window.Create("", "", 0, CRect(0, 0, 10, 10), nullptr, 0));
        m_list.SetMessageWindow(&m_window);
        HeadlessPrompt().Clear();
        Drain();
    }
    void TearDown() override
    {
        Drain();
        m_window.DestroyWindow();
    }
    // A watched row of a run "salt" in a folder of its own, without a process.
    int AddRow(const char* name, int seed, int loopCount, int local = 0)
    {
        const std::filesystem::path folder = m_folder.Path() / name;
        std::filesystem::create_directories(folder);
        CDiff42ProcessInfo row;
        row.m_detached = TRUE;
        row.m_document = &m_document;
        row.m_job = &m_job;
        row.m_folder = (folder.string() + "/").c_str();
        row.m_jobName = "salt";
        row.m_title = "salt (global opt.)";
        row.m_state = RUN_RUNNING;
        row.m_seed = seed;
        row.m_loopCount = loopCount;
        row.m_local = local;
        row.m_jobNumber = m_list.GetCount();
        return m_list.AddProcess(row);
    }
    void Write(int row, const std::string& name, const std::string& text)
    {
        std::ofstream(std::string(m_list.GetRow(row).m_folder.GetString()) + name) << text;
    }
    void Progress(int row, int seed, int step, float percent)
    {
        char line[160];
        std::snprintf(line, sizeof line,
                      "seed = %d  stepnumber = %d   R-factor =  42.5 %%  Cost Function = 1.250000  %g%% finished\n",
                      seed, step, double(percent));
        Write(row, "inter.dat", line);
    }
    // The end files of a run (or of seed number): its end configuration and its protocol.
    void End(int row, const std::string& number)
    {
        Write(row, "endsalt" + number + ".cfg", "cfg\n");
        Write(row, "salt" + number + ".pro", "protocol\n");
    }
    bool Exists(int row, const std::string& name)
    {
        return std::filesystem::exists(std::string(m_list.GetRow(row).m_folder.GetString()) + name);
    }
    std::vector<MSG> Drain()
    {
        std::vector<MSG> posted;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.hwnd == m_window.GetSafeHwnd() && msg.message >= WM_USER)
                posted.push_back(msg);
        return posted;
    }
    std::vector<int> Events()
    {
        std::vector<int> events;
        for (const auto& s : m_window.sent)
            if (s.message == WM_JOBPROGRESS)
                events.push_back(EventOf(s.lParam));
        return events;
    }

    CWinApp m_app;
    TempFolder m_folder;
    RecordingWindow m_window;
    CDocument m_document;
    CDiff42 m_job;
    CDiff42ProgressDlg m_list;
};

TEST_F(RunListTest, StepRecordsAdvanceOnlyWithTheStepNumber)
{
    const int row = AddRow("a", 1, -1);
    m_job.jobState = CDiff42::GlobalRunning;
    // Nothing written yet: the row stays as it is.
    EXPECT_EQ(m_list.PollProcesses(), 1);
    EXPECT_EQ(m_list.GetRow(row).m_steps.GetSize(), 0);

    struct Case {
        int step;
        float percent;
        INT_PTR records;
        bool intermediate;
    };
    const Case cases[] = {
        {100, 5, 1, true},  // the first record
        {100, 6, 1, false},  // the same step again
        {50, 7, 1, false},  // an older step
        {200, 5, 2, false},  // a new step without progress: no intermediate result
        {300, 9, 3, true},
    };
    for (const Case& c : cases) {
        m_window.sent.clear();
        Progress(row, 1, c.step, c.percent);
        m_list.PollProcesses();
        const CDiff42ProcessInfo& r = m_list.GetRow(row);
        EXPECT_EQ(r.m_steps.GetSize(), c.records) << c.step;
        const std::vector<MSG> posted = Drain();
        EXPECT_EQ(posted.size(), c.intermediate ? 1u : 0u) << c.step;
        if (c.intermediate) {
            EXPECT_EQ(posted[0].message, WM_LOADINTERMEDIATERESULT);
            EXPECT_EQ(posted[0].lParam, 1);
        }
    }
    const tagDIFF42STEPINFO& last = m_list.GetRow(row).m_steps[2];
    EXPECT_EQ(last.stepNumber, 300);
    EXPECT_FLOAT_EQ(last.rFactor, 42.5f);
    EXPECT_FLOAT_EQ(last.cost, 1.25f);
    EXPECT_FLOAT_EQ(last.controlParameter, -999.0f);

    // The end: a final record at 100 %, event 4, the job ended and the result asked for.
    End(row, "");
    m_window.sent.clear();
    m_list.PollProcesses();
    const CDiff42ProcessInfo& r = m_list.GetRow(row);
    EXPECT_FALSE(r.IsWatched());
    EXPECT_EQ(r.m_state, RUN_ENDED);
    ASSERT_EQ(r.m_steps.GetSize(), 4);
    EXPECT_EQ(r.m_steps[3].stepNumber, 300);
    EXPECT_EQ(Events(), std::vector<int>({JOBEVENT_ENDED}));
    EXPECT_EQ(m_job.jobState, CDiff42::GlobalEnded);
    ASSERT_EQ(r.m_endedSeeds.size(), 1u);
    EXPECT_EQ(r.m_endedSeeds[0].steps.size(), 4u);
    const std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_LOADRUNRESULT);
    EXPECT_EQ(posted[0].lParam, 0);
    // An ended row is no longer polled.
    m_window.sent.clear();
    m_list.PollProcesses();
    EXPECT_TRUE(m_window.sent.empty());
}

TEST_F(RunListTest, SeedChangeTakesTheEndedSeedInsideThePass)
{
    const int row = AddRow("b", 1, 2);
    Progress(row, 1, 100, 40);
    m_list.PollProcesses();
    Drain();
    int stateDuringResult = -1;
    m_window.onSent = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_LOADRUNRESULT)
            stateDuringResult = m_list.GetRow(int(wParam)).m_state;
    };
    m_window.sent.clear();
    // The new seed's first record is compared with the old seed's last one.
    Progress(row, 2, 10, 30);
    m_list.PollProcesses();
    ASSERT_GE(m_window.sent.size(), 3u);
    EXPECT_EQ(m_window.sent[0].message, WM_LOADRUNRESULT);
    EXPECT_EQ(m_window.sent[0].lParam, 1);
    EXPECT_EQ(stateDuringResult, RUN_ENDED);
    EXPECT_EQ(Events(), std::vector<int>({JOBEVENT_NEW_SEED, JOBEVENT_NEW_STEP}));
    EXPECT_EQ(m_window.sent[1].lParam & 0xFFFF, 2);
    const CDiff42ProcessInfo& r = m_list.GetRow(row);
    EXPECT_EQ(r.m_seed, 2);
    EXPECT_EQ(r.m_state, RUN_RUNNING);
    EXPECT_EQ(r.m_steps.GetSize(), 1);
    ASSERT_EQ(r.m_endedSeeds.size(), 1u);
    EXPECT_EQ(r.m_endedSeeds[0].seed, 1);
    EXPECT_TRUE(Drain().empty());
    // The second record of the seed is compared with the first.
    Progress(row, 2, 20, 35);
    m_list.PollProcesses();
    EXPECT_EQ(Drain().size(), 1u);

    // The last seed ends: its result names the seed.
    End(row, "2");
    m_list.PollProcesses();
    const std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_LOADRUNRESULT);
    EXPECT_EQ(posted[0].lParam, 2);
}

TEST_F(RunListTest, FinishRequestSurvivesASeedChangeAndEndsStopped)
{
    const int row = AddRow("c", 1, 3);
    m_job.jobState = CDiff42::GlobalRunning;
    Progress(row, 1, 100, 40);
    m_list.PollProcesses();
    EXPECT_EQ(m_list.RequestFinish(row), 1);
    EXPECT_EQ(m_list.GetSelection(), row);
    EXPECT_EQ(m_list.GetRow(row).m_state, RUN_FINISH_REQUESTED);
    EXPECT_TRUE(Exists(row, "plfinish"));
    // The engine had taken the request for the ended seed and removed it.
    std::filesystem::remove(std::string(m_list.GetRow(row).m_folder.GetString()) + "plfinish");
    Progress(row, 2, 10, 5);
    m_list.PollProcesses();
    EXPECT_EQ(m_list.GetRow(row).m_state, RUN_FINISH_REQUESTED);
    EXPECT_TRUE(Exists(row, "plfinish"));

    // The engine met the request in seed 2: its restart file, then its end files.
    Write(row, "salt2.rst", "restart\n");
    End(row, "2");
    m_window.sent.clear();
    m_list.PollProcesses();
    EXPECT_EQ(m_list.GetRow(row).m_state, RUN_STOPPED);
    EXPECT_EQ(m_job.jobState, CDiff42::GlobalStopped);
    EXPECT_EQ(Events(), std::vector<int>({JOBEVENT_STOPPED}));
    // Out of range, and a row that no longer runs: no request.
    EXPECT_EQ(m_list.RequestFinish(5), 0);
    std::filesystem::remove(std::string(m_list.GetRow(row).m_folder.GetString()) + "plfinish");
    EXPECT_EQ(m_list.RequestFinish(row), 1);
    EXPECT_FALSE(Exists(row, "plfinish"));
}

TEST_F(RunListTest, WarningsAreShownOnceAfterThePassAndErrorsMarkTheRunFailed)
{
    const int row = AddRow("d", 1, -1);
    Write(row, "salt.err", "line one\nline two\n!!! Warning: few peaks\ndetail\nlast\n");
    int boxesDuringPass = -1;
    m_window.onSent = [&](UINT, WPARAM, LPARAM) { boxesDuringPass = int(HeadlessPrompt().Messages().size()); };
    Progress(row, 1, 100, 5);
    m_list.PollProcesses();
    EXPECT_EQ(boxesDuringPass, 0);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, "!!! Warning: few peaks\ndetail\nlast\n");
    EXPECT_EQ(m_list.GetRow(row).m_state, RUN_WARNED);
    EXPECT_FALSE(Exists(row, "salt.err"));
    m_list.PollProcesses();
    EXPECT_EQ(HeadlessPrompt().Messages().size(), 1u);

    Write(row, "salt.err", "!!! ERROR one\nplain\n!!! ERROR two\n");
    End(row, "");
    m_window.sent.clear();
    m_list.PollProcesses();
    EXPECT_EQ(m_list.GetRow(row).m_state, RUN_FAILED);
    EXPECT_EQ(Events(), std::vector<int>({JOBEVENT_ENDED, JOBEVENT_ERROR, JOBEVENT_ERROR}));
}

TEST_F(RunListTest, ASoundRunWithoutAnyProgressLineEndsWithoutARecord)
{
    const int row = AddRow("e", 1, -1);
    End(row, "");
    m_list.PollProcesses();
    const CDiff42ProcessInfo& r = m_list.GetRow(row);
    EXPECT_EQ(r.m_state, RUN_ENDED);
    EXPECT_EQ(r.m_steps.GetSize(), 0);
    EXPECT_TRUE(r.m_endedSeeds.empty());
    EXPECT_FALSE(r.IsWatched());
}

TEST_F(RunListTest, AHandlerThatRemovesRowsDoesNotDerailThePass)
{
    const int first = AddRow("f", 1, -1);
    const int second = AddRow("g", 1, -1);
    Progress(first, 1, 100, 5);
    Progress(second, 1, 100, 5);
    // The first row's event removes it, as closing its document would.
    m_window.onSent = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_JOBPROGRESS && wParam == WPARAM(first) && m_list.GetCount() == 2)
            m_list.RemoveProcess(first);
    };
    m_list.PollProcesses();
    ASSERT_EQ(m_list.GetCount(), 1);
    EXPECT_EQ(m_list.GetRow(0).m_steps.GetSize(), 1);
    EXPECT_STREQ(m_list.GetRow(0).m_folder.Right(2), "g/");
}

TEST_F(RunListTest, RowsJobNumbersAndRemoval)
{
    EXPECT_EQ(AddRow("h", 1, -1), 0);
    EXPECT_EQ(AddRow("i", 1, -1), 1);
    EXPECT_EQ(AddRow("j", 1, -1), 2);
    EXPECT_EQ(m_list.GetRow(2).m_jobNumber, 2);
    m_job.jobState = CDiff42::GlobalRunning;
    // Removing a running row asks its engine to finish; its job can be resumed.
    m_list.SelectProcess(1);
    EXPECT_EQ(m_list.RemoveProcess(1), 1);
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "i" / "plfinish"));
    EXPECT_EQ(m_job.jobState, CDiff42::GlobalStopped);
    EXPECT_EQ(m_list.GetSelection(), 0);
    EXPECT_EQ(m_list.RemoveProcess(7), 0);
    EXPECT_EQ(m_list.FindProcess(&m_document), 0);
    CDocument other;
    EXPECT_EQ(m_list.FindProcess(&other), -1);
    // Replacing a row keeps its ended seeds.
    m_list.GetRow(0).m_endedSeeds.push_back({3, {}});
    CDiff42ProcessInfo fresh;
    fresh.m_title = "fresh (local opt.)";
    fresh.m_jobName = "fresh";
    EXPECT_EQ(m_list.ReplaceProcess(0, fresh), 0);
    EXPECT_STREQ(m_list.GetRow(0).GetJobName(), "fresh");
    EXPECT_EQ(m_list.GetRow(0).m_endedSeeds.size(), 1u);
}

TEST_F(RunListTest, FinalLineIsAppendedOnlyWhenItAdvances)
{
    const int row = AddRow("k", 1, -1);
    const char* line = "seed = 7  stepnumber = 900   R-factor =  12.5 %  Cost Function = 0.500000  100% finished";
    EXPECT_TRUE(m_list.AppendStepFromLine(row, line));
    EXPECT_FALSE(m_list.AppendStepFromLine(row, line));
    EXPECT_FALSE(m_list.AppendStepFromLine(row, "seed = 7  stepnumber = x"));
    EXPECT_FALSE(m_list.AppendStepFromLine(4, line));
    const tagDIFF42STEPINFO& step = m_list.GetRow(row).m_steps[0];
    EXPECT_EQ(step.stepNumber, 900);
    EXPECT_FLOAT_EQ(step.rFactor, 12.5f);
    EXPECT_FLOAT_EQ(step.percentFinished, 100.0f);
}

TEST_F(RunListTest, TheViewerShowsTheChosenRunAndItsButtons)
{
    const int row = AddRow("m", 1, -1);
    m_job.jobState = CDiff42::GlobalRunning;
    Progress(row, 1, 100, 20);
    m_list.PollProcesses();
    m_app.WriteProfileString("Pelorin-Kernel", "ProgressDlgPosition", "5000,-4000");
    m_list.ShowViewer(&m_window);
    ASSERT_NE(m_list.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_list.IsWindowVisible());
    // A stored place far off the screen is pulled back until half the window shows.
    CRect rect;
    m_list.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) - rect.Width() / 2);
    EXPECT_EQ(rect.top, -rect.Height() / 2);
    auto* choice = dynamic_cast<CComboBox*>(m_list.GetDlgItem(IDC_VIEWER_RUNS));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetCount(), 1);
    CWnd* stop = m_list.GetDlgItem(IDC_VIEWER_STOP);
    CWnd* remove = m_list.GetDlgItem(IDC_VIEWER_REMOVE);
    EXPECT_FALSE(stop->IsWindowEnabled());

    ChooseItem(m_list, IDC_VIEWER_RUNS, 0);
    EXPECT_EQ(m_list.GetSelection(), 0);
    CString text;
    stop->GetWindowText(text);
    EXPECT_STREQ(text, "&Stop");
    EXPECT_TRUE(stop->IsWindowEnabled());
    EXPECT_FALSE(remove->IsWindowEnabled());
    // Remove, greyed, does nothing for a running row even when its command comes; Stop asks the
    // engine to finish.
    m_list.SendMessage(WM_COMMAND, IDC_VIEWER_REMOVE);
    EXPECT_EQ(m_list.GetCount(), 1);
    ClickButton(m_list, IDC_VIEWER_STOP);
    EXPECT_TRUE(Exists(row, "plfinish"));
    EXPECT_EQ(m_list.GetRow(row).m_state, RUN_FINISH_REQUESTED);
    EXPECT_FALSE(stop->IsWindowEnabled());

    End(row, "");
    m_list.PollProcesses();
    Drain();
    stop->GetWindowText(text);
    EXPECT_STREQ(text, "&Resume...");
    EXPECT_TRUE(stop->IsWindowEnabled());
    EXPECT_TRUE(remove->IsWindowEnabled());
    ClickButton(m_list, IDC_VIEWER_STOP);
    const std::vector<MSG> posted = Drain();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_RESUMEJOB);
    EXPECT_EQ(posted[0].wParam, 0u);

    // Close only hides the viewer while it lists runs.
    ClickButton(m_list, IDCANCEL);
    ASSERT_NE(m_list.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(m_list.IsWindowVisible());
    m_list.ShowViewer(&m_window);
    EXPECT_TRUE(m_list.IsWindowVisible());
    ClickButton(m_list, IDC_VIEWER_REMOVE);
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(choice->GetCount(), 0);
    EXPECT_FALSE(remove->IsWindowEnabled());
    m_list.DestroyWindow();
    EXPECT_STREQ(m_app.GetProfileString("Pelorin-Kernel", "ProgressDlgPosition"),
                 (std::to_string(rect.left) + "," + std::to_string(rect.top)).c_str());
}

}  // namespace

// How a run ended, from the exit status the process layer reports and the files its folder holds,
// decides its row: only an engine that exited with 0 and left its end files ended soundly; any
// other broke off and says why, is resumable when a restart file is there, gets no final 100 %
// record, and its result is asked for so that the handler can report it.
TEST_F(RunListTest, ExitStatusAndEndFilesDecideTheRowState)
{
    struct Case {
        const char* name;
        const char* command;  // how the engine process ends
        bool finishRequested;
        bool endFiles;
        const char* restartFile;  // the restart file the folder holds, null for none
        const char* log;  // the message log, null for none
        int state;
        SHORT jobState;
        int event;
        const char* cause;  // a part of the cause, null for none
        bool reported = true;  // the engine wrote a progress line before it ended
    };
    const Case cases[] = {
        {"sound end", "exit 0", false, true, "inter.rst", nullptr, RUN_ENDED, CDiff42::GlobalEnded, JOBEVENT_ENDED,
         nullptr},
        {"sound stop", "exit 0", true, true, "salt1.rst", nullptr, RUN_STOPPED, CDiff42::GlobalStopped,
         JOBEVENT_STOPPED, nullptr},
        // A request that came as the engine ended its run on its own, or before it started (the engine
        // clears requests at its start), stops nothing: no restart file of the run's own is written.
        {"finish requested of a run that ended", "exit 0", true, true, "inter.rst", nullptr, RUN_ENDED,
         CDiff42::GlobalEnded, JOBEVENT_ENDED, nullptr},
        {"killed, resumable", "kill -KILL $$", false, false, "inter.rst", nullptr, RUN_STOPPED, CDiff42::GlobalStopped,
         JOBEVENT_STOPPED, "The engine was ended by signal 9"},
        {"killed, no restart file", "kill -KILL $$", false, false, nullptr, nullptr, RUN_FAILED, CDiff42::GlobalEnded,
         JOBEVENT_ERROR, "signal 9"},
        {"killed after its end files", "kill -TERM $$", false, true, "inter.rst", nullptr, RUN_STOPPED,
         CDiff42::GlobalStopped, JOBEVENT_STOPPED, "signal 15"},
        {"killed while finishing", "kill -KILL $$", true, false, "inter.rst", nullptr, RUN_STOPPED,
         CDiff42::GlobalStopped, JOBEVENT_STOPPED, "signal 9"},
        {"non-zero exit", "exit 3", false, true, nullptr, nullptr, RUN_FAILED, CDiff42::GlobalEnded, JOBEVENT_ERROR,
         "The engine ended with exit status 3 at 54 % of seed 1."},
        {"end files missing", "exit 0", false, false, "inter.rst", nullptr, RUN_STOPPED, CDiff42::GlobalStopped,
         JOBEVENT_STOPPED, "without writing \"endsalt1.cfg\""},
        {"engine's own error on the way", "exit 0", false, false, "inter.rst",
         "\n!!! ERROR: A worker process of the optimization ended unexpectedly.\n\nKernel calculation stopped.\n",
         RUN_STOPPED, CDiff42::GlobalStopped, JOBEVENT_STOPPED,
         "A worker process of the optimization ended unexpectedly. The engine stopped at 54 % of seed 1. Seeds 2 to "
         "3 were not run. Nothing of it was taken into the document; Resume continues the run from its restart "
         "file."},
        {"engine's own error at the start", "exit 0", false, false, "inter.rst", "!!! ERROR: Illegal file format\n",
         RUN_FAILED, CDiff42::GlobalEnded, JOBEVENT_ERROR, nullptr, false},
        // The engine exits with its failure status after an error of its own: the log says the same.
        {"engine's own error on the way, failure status", "exit 1", false, false, "inter.rst",
         "\n!!! ERROR: A worker process of the optimization ended unexpectedly.\n\nKernel calculation stopped.\n",
         RUN_STOPPED, CDiff42::GlobalStopped, JOBEVENT_STOPPED,
         "A worker process of the optimization ended unexpectedly. The engine stopped at 54 % of seed 1. Seeds 2 to "
         "3 were not run."},
        {"engine's own error at the start, failure status", "exit 1", false, false, "inter.rst",
         "!!! ERROR: Illegal file format\n", RUN_FAILED, CDiff42::GlobalEnded, JOBEVENT_ERROR, nullptr, false},
        {"failure status without a logged error", "exit 1", false, true, "inter.rst", nullptr, RUN_STOPPED,
         CDiff42::GlobalStopped, JOBEVENT_STOPPED, "The engine ended with exit status 1 at 54 % of seed 1."},
        {"sound end before its first line was read", "exit 0", false, true, "inter.rst", nullptr, RUN_ENDED,
         CDiff42::GlobalEnded, JOBEVENT_ENDED, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = AddRow(c.name, 1, 3);
        m_job.jobState = CDiff42::GlobalRunning;
        if (c.reported)
            Progress(row, 1, 100, 54);
        m_list.PollProcesses();
        Drain();
        if (c.finishRequested)
            ASSERT_EQ(m_list.RequestFinish(row), 1);
        if (c.endFiles) {
            // The engine's last line, which only a sound end's final record takes.
            Progress(row, 1, 200, 100);
            End(row, "1");
        }
        if (c.restartFile)
            Write(row, c.restartFile, "restart\n");
        if (c.log)
            Write(row, "salt.err", c.log);
        auto process = std::make_shared<CChildProcess>();
        ChildProcessStart start;
        start.arguments = {"/bin/sh", "-c", c.command};
        ASSERT_TRUE(process->Start(start));
        ASSERT_EQ(process->Wait(INFINITE), WAIT_OBJECT_0);
        CDiff42ProcessInfo& watched = m_list.GetRow(row);
        watched.m_detached = FALSE;
        watched.m_process = process;

        m_window.sent.clear();
        m_list.PollProcesses();
        const CDiff42ProcessInfo& r = m_list.GetRow(row);
        EXPECT_FALSE(r.IsWatched());
        EXPECT_EQ(r.m_state, c.state);
        EXPECT_EQ(m_job.jobState, c.jobState);
        EXPECT_EQ(Events(), std::vector<int>({c.event}));
        if (c.cause)
            EXPECT_NE(r.m_cause.Find(c.cause), -1) << r.m_cause.GetString();
        else
            EXPECT_TRUE(r.m_cause.IsEmpty()) << r.m_cause.GetString();
        // Only a sound end reaches 100 %, with the engine's last line; a run that broke off stays
        // where the engine was.
        const bool final = c.cause == nullptr && c.log == nullptr && c.state == RUN_ENDED;
        ASSERT_EQ(r.m_steps.GetSize(), int(c.reported) + int(final));
        if (!r.m_steps.IsEmpty()) {
            const tagDIFF42STEPINFO& last = r.m_steps[r.m_steps.GetSize() - 1];
            EXPECT_FLOAT_EQ(last.percentFinished, final ? 100 : 54);
            EXPECT_EQ(last.stepNumber, final ? 200 : 100);
        }
        const std::vector<MSG> posted = Drain();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, WM_LOADRUNRESULT);
        EXPECT_EQ(posted[0].lParam, 1);
        m_list.RemoveProcess(row);
    }
}

TEST_F(RunListTest, TheCauseOfABrokenRunSaysWhereItWasAndWhatIsLeft)
{
    RunEndFacts facts;
    facts.exitCode = 128 + 9;
    facts.restartPresent = true;
    facts.percent = 54.4f;
    facts.seed = 1;
    facts.loopCount = 3;
    EXPECT_STREQ(JudgeRunEnd(facts).cause,
                 "The engine was ended by signal 9 (Killed) at 54 % of seed 1. Seeds 2 to 3 were not run. Nothing of "
                 "it was taken into the document; Resume continues the run from its restart file.");
    // The last but one seed leaves one; the last leaves none; a run without a loop names no seed.
    facts.seed = 2;
    EXPECT_NE(JudgeRunEnd(facts).cause.Find("of seed 2. Seed 3 was not run."), -1);
    facts.seed = 3;
    EXPECT_EQ(JudgeRunEnd(facts).cause.Find("not run"), -1);
    facts.loopCount = -1;
    facts.seed = -1;
    facts.percent = -1;
    facts.restartPresent = false;
    facts.local = 1;
    const RunEnd end = JudgeRunEnd(facts);
    EXPECT_STREQ(end.cause,
                 "The engine was ended by signal 9 (Killed) before its first progress report. Nothing of "
                 "it was taken into the document.");
    EXPECT_EQ(end.state, RUN_FAILED);
    EXPECT_EQ(end.jobState, CDiff42::LocalEnded);
    facts.restartPresent = true;
    EXPECT_EQ(JudgeRunEnd(facts).jobState, CDiff42::LocalStopped);
    // Exit codes that no signal gives.
    EXPECT_EQ(SignalOfExitCode(0), 0);
    EXPECT_EQ(SignalOfExitCode(128), 0);
    EXPECT_EQ(SignalOfExitCode(137), 9);
    EXPECT_EQ(SignalOfExitCode(255), 0);
}
