/*
 * Checks when a long operation's progress reaches the status bar and how Ctrl+Break stops it.
 * CProgressService reports to a StatusBar that just remembers the calls, while the fixture
 * replaces the clock with m_now and the keyboard with the queue m_keys, so time passes there only
 * where a test adds to m_now. A begin creates the controls and a wait cursor, steps show
 * themselves when enough time has passed, and an end removes both and may leave a result text. The
 * last test covers the shared CurrentProgress and its headless fallback.
 */
#include "platform/os/system.h"
#include "platform/ui/progress.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// A status bar that remembers what it was told.
struct StatusBar : CProgressSink {
    // A quiet start creates the bar hidden and without a text; ShowProgressBar reveals it later.
    void CreateProgressControls(bool quiet) override
    {
        barExists = true;
        barVisible = !quiet;
        textExists = !quiet;
    }
    void DestroyProgressControls() override { barExists = barVisible = textExists = false; }
    void ShowProgressBar() override { barVisible = true; }
    void SetProgressPos(int pos) override
    {
        barPos = pos;
        ++updates;
    }
    void SetProgressText(const CString& text) override { progressText = text; }
    void SetStatusMessage(const CString& text) override { message = text; }
    // The counts are filled in even when there is no document, so a service that ignored the
    // result would show them and fail the test.
    BOOL GetDocumentCounts(int& atoms, int& bonds, int& polyhedra) override
    {
        atoms = 12;
        bonds = 30;
        polyhedra = 1;
        return hasDocument;
    }
    void SetCountPanes(const CString& atoms, const CString& bonds, const CString& polyhedra) override
    {
        panes = atoms + "|" + bonds + "|" + polyhedra;
    }
    // Codes are summed, 1 for a begin and -1 for an end, so 0 means that the two are balanced.
    void DoWaitCursor(int code) override { waitCursors += code; }

    bool barExists = false, barVisible = false, textExists = false, hasDocument = true;
    int barPos = -1, updates = 0, waitCursors = 0;
    CString progressText, message, panes;
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable({
            {309, "Operation incomplete. User break after %d%%"},
            {310, "Success. %d atoms created."},
            {319, "Adding atoms. %d (of %d) atoms checked. %d atoms created."},
            {320, "Filling coordination spheres. %d (of %d) cycles run. %d atoms created."},
            {301, "%d atoms"},
            {303, "%d bonds"},
            {305, "%d polyhedra"},
            {900, "%d of %d"},
        });
        m_previousClock = SetTickSource([this] { return m_now; });
        // A test of the keyboard takes one key from the queue: true reports a break, false is
        // another key that is lost. m_keyTests counts the tests, also those that find the queue
        // empty.
        m_service.SetBreakKeyTest([this] {
            ++m_keyTests;
            if (m_keys.empty())
                return false;
            const bool isBreak = m_keys.front();
            m_keys.pop_front();
            return isBreak;
        });
    }

    // The installed clock reads m_now through this fixture, so it must be replaced before the
    // fixture is gone.
    void TearDown() override { SetTickSource(m_previousClock); }

    StatusBar m_bar;
    CProgressService m_service{&m_bar};
    TickSource m_previousClock;
    DWORD m_now = 100000;
    int m_keyTests = 0;
    std::deque<bool> m_keys;  // pending keyboard input: true for Ctrl+Break
};

TEST_F(ProgressTest, StepsShowAtMostOnceEvery200Milliseconds)
{
    EXPECT_EQ(1, m_service.BeginProgress(319));
    EXPECT_TRUE(m_bar.barExists && m_bar.barVisible && m_bar.textExists);
    EXPECT_EQ(1, m_bar.waitCursors);
    // One step per millisecond falls due at 200, 400, 600, 800 and 1000, which makes five updates
    // out of 1000 calls.
    for (int ms = 1; ms <= 1000; ++ms) {
        ++m_now;
        ASSERT_EQ(0, m_service.StepProgress(ms, 1000, ms / 10));
    }
    EXPECT_EQ(5, m_bar.updates);
    EXPECT_EQ(5, m_keyTests);  // a step that is not due reads no keyboard input
    EXPECT_EQ(1024, m_bar.barPos);
    EXPECT_STREQ("Adding atoms. 1000 (of 1000) atoms checked. 100 atoms created.", m_bar.progressText);
    EXPECT_STREQ("12 atoms|30 bonds|1 polyhedra", m_bar.panes);

    m_now += 200;
    m_service.StepProgress(37, 148);
    // The bar runs from 0 to 1024, so 37 of 148 gives 256.
    EXPECT_EQ(37 * 1024 / 148, m_bar.barPos);

    m_now += 200;
    // 3000000 * 1024 is 3072000000, more than a signed 32-bit int can hold, so the product needs a
    // wider type.
    m_service.StepProgress(3000000, 3000000);  // beyond 32-bit products
    EXPECT_EQ(1024, m_bar.barPos);
}

TEST_F(ProgressTest, CtrlBreakEndsTheProgressWithTheBreakText)
{
    m_service.BeginProgress(319);
    m_keys = {false, true};
    // One millisecond short of the 200, so neither the bar nor the keyboard is touched.
    m_now += 199;
    EXPECT_EQ(0, m_service.StepProgress(10, 148));
    EXPECT_EQ(0, m_keyTests);  // the key waits until a step is due
    m_now += 1;
    EXPECT_EQ(0, m_service.StepProgress(20, 148));  // another key is taken and dropped
    m_now += 200;
    // The break ends the progress inside the step: 37 of 148 gives the 25% in the text, and the
    // controls and the wait cursor are gone before -1 is returned.
    EXPECT_EQ(-1, m_service.StepProgress(37, 148));
    EXPECT_STREQ("Operation incomplete. User break after 25%", m_bar.message);
    EXPECT_FALSE(m_bar.barExists || m_bar.textExists);
    EXPECT_EQ(0, m_bar.waitCursors);
    EXPECT_EQ(0, m_service.EndProgress(310, 5, -1));  // already ended
}

TEST_F(ProgressTest, EndShowsTheResultTextOnce)
{
    m_service.BeginProgress(319);
    EXPECT_NE(0, m_service.EndProgress(310, 5, -1));
    EXPECT_STREQ("Success. 5 atoms created.", m_bar.message);
    EXPECT_FALSE(m_bar.barExists);
    EXPECT_EQ(0, m_bar.waitCursors);

    m_bar.message = "untouched";
    EXPECT_EQ(0, m_service.EndProgress(310, 6, -1));
    EXPECT_STREQ("untouched", m_bar.message);
    // The second end has no begin to match it and still takes a wait cursor off, leaving -1;
    // callers have to pair the two.
    EXPECT_EQ(-1, m_bar.waitCursors);  // every end ends one wait cursor

    m_service.BeginProgress(900);
    m_service.EndProgress(900, 3, 4);
    EXPECT_STREQ("3 of 4", m_bar.message);
    EXPECT_EQ(1, m_service.ShowStatusMessage(310, 8));
    EXPECT_STREQ("Success. 8 atoms created.", m_bar.message);
}

TEST_F(ProgressTest, AMissingFormatStringKeepsThePreviousOne)
{
    m_service.BeginProgress(320);
    m_service.EndProgress(0);
    // 4711 is not in the string table, so the format of string 320 stays in use, even though the
    // progress that loaded it has ended.
    m_service.BeginProgress(4711);
    m_now += 200;
    m_service.StepProgress(2, 4, 7);
    EXPECT_STREQ("Filling coordination spheres. 2 (of 4) cycles run. 7 atoms created.", m_bar.progressText);
    m_bar.message = "kept";
    m_service.EndProgress(0);  // string 0 shows nothing
    EXPECT_STREQ("kept", m_bar.message);
}

TEST_F(ProgressTest, AQuietProgressShowsItsBarOnlyAfter1500Milliseconds)
{
    m_service.BeginProgress(-1);
    EXPECT_TRUE(m_bar.barExists);
    EXPECT_FALSE(m_bar.barVisible || m_bar.textExists);
    // The quiet delay counts from the begin: at 1499 ms nothing shows, at 1500 ms the bar appears.
    m_now += 1499;
    EXPECT_EQ(0, m_service.StepProgressQuiet(1, 2));
    EXPECT_FALSE(m_bar.barVisible);
    EXPECT_EQ(0, m_bar.updates);
    m_now += 1;
    EXPECT_EQ(0, m_service.StepProgressQuiet(1, 2));
    EXPECT_TRUE(m_bar.barVisible);
    // 1 of 2 gives 512 on the scale of 1024.
    EXPECT_EQ(512, m_bar.barPos);

    m_keys = {true};
    // Once shown, a quiet progress also waits 200 ms between updates. After 100 ms the key stays
    // queued; after another 100 it is read, and the step returns 1, not the -1 of StepProgress.
    m_now += 100;
    EXPECT_EQ(0, m_service.StepProgressQuiet(2, 2));
    m_now += 100;
    EXPECT_EQ(1, m_service.StepProgressQuiet(2, 2));
    EXPECT_TRUE(m_bar.barExists);  // the caller ends it
    EXPECT_NE(0, m_service.EndProgress(0));
    EXPECT_TRUE(m_bar.progressText.IsEmpty());

    m_service.BeginProgress(-1);
    m_now += 1000;
    m_service.StepProgressQuiet(1, 2);
    m_service.EndProgress(0);
    // The single update dates from the step at 1500 ms; the second progress ended after 1000 ms,
    // before its bar was due.
    EXPECT_EQ(1, m_bar.updates);  // the second one never showed
}

TEST_F(ProgressTest, CountPanesThrottleAndReportABreak)
{
    m_service.BeginProgress(319);
    m_keys = {true, true};
    // FALSE refreshes the panes at once and leaves the queued break keys alone.
    EXPECT_EQ(0, m_service.UpdateCountPanes(FALSE));
    EXPECT_STREQ("12 atoms|30 bonds|1 polyhedra", m_bar.panes);
    EXPECT_EQ(0, m_keyTests);
    m_bar.panes = "";
    // With TRUE the panes wait for 200 ms: 150 changes nothing, and the 50 added below make the
    // refresh and the key test due.
    m_now += 150;
    EXPECT_EQ(0, m_service.UpdateCountPanes(TRUE));
    EXPECT_STREQ("", m_bar.panes);
    m_now += 50;
    EXPECT_EQ(1, m_service.UpdateCountPanes(TRUE));
    EXPECT_STREQ("12 atoms|30 bonds|1 polyhedra", m_bar.panes);

    m_bar.hasDocument = false;
    m_bar.panes = "";
    m_now += 200;
    // Without a document the panes are left as they were, but the second break key is still
    // reported.
    EXPECT_EQ(1, m_service.UpdateCountPanes(TRUE));
    EXPECT_STREQ("", m_bar.panes);
}

TEST(CurrentProgress, IsHeadlessUntilAFrameInstallsItsOwn)
{
    CProgressService& headless = CurrentProgress();
    EXPECT_EQ(1, headless.BeginProgress(319));
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(0, headless.StepProgress(i, 1000));
    EXPECT_EQ(0, headless.UpdateCountPanes(TRUE));
    headless.EndProgress(0);

    CProgressService frames;
    // The service is installed by address and lives on this test's stack, so it has to be taken
    // out again before the test returns.
    SetCurrentProgress(&frames);
    EXPECT_EQ(&frames, &CurrentProgress());
    SetCurrentProgress(nullptr);
    EXPECT_EQ(&headless, &CurrentProgress());
}

}  // namespace
