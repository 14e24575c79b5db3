// Child processes: a program started with an argument vector and a working folder, never through
// a command shell, so no text of the caller's is ever read as shell syntax. Its standard input is
// read from a file and its output written to files when asked, else they are empty and
// discarded; it runs in a session of its own, without a terminal. The caller polls it, waits for
// it with a time limit and may end it. Ending reaches only the processes this object started (the
// program and whatever it started in its session).
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"
#include "system.h"

#include <sys/types.h>

#include <vector>

// The exit code of a process that still runs.
constexpr DWORD STILL_ACTIVE = 259;

struct ChildProcessStart {
    // The program first. A program name without '/' is searched along PATH; a relative path is
    // taken from the working folder.
    std::vector<CString> arguments;
    CString folder;  // the working folder; empty: the caller's
    CString inputFile;  // standard input; empty: an empty input
    CString outputFile;  // standard output, created or emptied; empty: discarded
    CString errorFile;  // standard error likewise; the output file's name shares that file
};

class CChildProcess {
public:
    CChildProcess() = default;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    // A process that still runs is left running; it is reaped when it ends.
    ~CChildProcess();

    // FALSE, with the reason in GetError, when the folder or the input file is missing, an
    // output file cannot be made or the program cannot be run; also when this object has
    // started a process already.
    BOOL Start(const ChildProcessStart& start);
    const CString& GetError() const { return m_error; }
    BOOL IsStarted() const { return m_pid > 0; }

    // STILL_ACTIVE while the process runs, then its exit code (128 + the signal for one that a
    // signal ended, the given code for one that Terminate ended). FALSE, code untouched, when no
    // process was started.
    BOOL GetExitCode(DWORD* exitCode);
    // WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT when it still runs after that many
    // milliseconds of real time (INFINITE: no limit), WAIT_FAILED when none was started.
    DWORD Wait(DWORD milliseconds);
    // Kills the process and everything in its session, then reaps it; the exit code becomes
    // exitCode. FALSE when it is not running.
    BOOL Terminate(DWORD exitCode);

private:
    void Reaped(int status);

    pid_t m_pid = -1;
    int m_pidfd = -1;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
    CString m_error;
};
