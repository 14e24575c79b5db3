// The status-bar progress service of the main frame: long operations report their steps here,
// learn of a user break (Ctrl+Break) and leave a result text in the status bar. The service keeps
// the logic; the main frame shows it through a sink (bar, text, message, count panes) and the
// building operations reach the frame's service as the current one, without knowing the frame.
//
// Timing: one time stamp (the start of the progress, then the last visible update) throttles
// the steps to one visible update every 200 ms; a step that is not due costs one clock read and
// touches nothing else, so inner loops may call it for every element. Only the user-interface
// thread calls the service; it takes no lock.
#pragma once

#include "platform/core/cstring.h"

#include <functional>

// String numbers the service itself uses.
constexpr int IDS_PROGRESS_USER_BREAK = 309;  // "Operation incomplete. User break after %d%%"
constexpr int IDS_COUNT_ATOMS = 301;  // "%d atoms"
constexpr int IDS_COUNT_BONDS = 303;  // "%d bonds"
constexpr int IDS_COUNT_POLYHEDRA = 305;  // "%d polyhedra"

// The status bar's side. Headless, every call does nothing and there is no document.
class CProgressSink {
public:
    virtual ~CProgressSink() = default;
    // The bar (range 0..1024) in the right part of the first pane, hidden for a quiet progress;
    // for a visible progress also the text in its left part.
    virtual void CreateProgressControls(bool /*quiet*/) {}
    virtual void DestroyProgressControls() {}
    virtual void ShowProgressBar() {}
    virtual void SetProgressPos(int) {}
    virtual void SetProgressText(const CString&) {}
    // The status bar's message text, redrawn at once.
    virtual void SetStatusMessage(const CString&) {}
    // The active document's total counts; FALSE when there is no active document.
    virtual BOOL GetDocumentCounts(int& /*atoms*/, int& /*bonds*/, int& /*polyhedra*/) { return FALSE; }
    // The atom, bond and polyhedron panes, redrawn at once.
    virtual void SetCountPanes(const CString&, const CString&, const CString&) {}
    // The application's wait cursor: 1 begins one, -1 ends one.
    virtual void DoWaitCursor(int) {}
};

class CProgressService {
public:
    // A service without sink shows nothing. Its clock is the program clock (GetTickCount); its
    // break test takes the first keyboard message from the thread's queue and breaks on a
    // key-down of VK_CANCEL (Ctrl+Break), dropping any other key taken this way.
    explicit CProgressService(CProgressSink* sink = nullptr);

    void SetSink(CProgressSink* sink);
    // Puts another test in place of the queue's: it takes the first pending keyboard input and
    // says whether it was Ctrl+Break.
    void SetBreakKeyTest(std::function<bool()> takeBreakKey);

    // A negative id starts a quiet progress (hidden bar, shown after 1500 ms, no text); otherwise
    // the string with that id becomes the text format (a missing string keeps the old one).
    int BeginProgress(int stringId);
    // Step i of n (n >= 1) with extra values a and b for the text format. Returns -1 after ending
    // the progress on a user break (string 309 with i*100/n), else 0.
    int StepProgress(int i, int n, int a = 0, int b = 0);
    // Returns 1 on a user break without ending the progress (the caller ends it), else 0.
    int StepProgressQuiet(int i, int n);
    // Removes the controls and shows the string formatted with value1 (and value2 when it is not
    // negative); nonzero when a progress was running.
    int EndProgress(int stringId, int value1 = 0, int value2 = -1);
    int ShowStatusMessage(int stringId, int value);
    // Writes the counts of the active document; with the throttle, at most every 200 ms, and then
    // returns 1 when Ctrl+Break is pending.
    int UpdateCountPanes(BOOL throttle);

private:
    bool Due(DWORD interval) const;

    CProgressSink* m_sink;
    std::function<bool()> m_takeBreakKey;
    CString m_format;
    DWORD m_stamp = 0;
    bool m_bar = false;
    bool m_barHidden = false;
    bool m_text = false;
};

// The progress service of the running program's main frame, or a headless one that shows nothing
// and never breaks. The main frame installs its own; nullptr puts the headless one back.
CProgressService& CurrentProgress();
void SetCurrentProgress(CProgressService* service);
