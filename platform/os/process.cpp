/*
 * Starts a program with posix_spawn, waits for it with a time limit, and collects its exit code.
 * Start sets m_pid and opens a pidfd, which Wait polls for the end of the process. A child may be
 * reaped only once: GetExitCode, Wait and Terminate do it through Reaped, which sets m_ended and
 * keeps the code for later calls. If the object goes first, a detached thread reaps the child
 * instead.
 */
#include "process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Owns a set of spawn file actions for one start.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    // A copy would destroy the same actions twice.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Owns the spawn attributes for one start, pairing init with destroy on every return path.
class SpawnAttributes {
public:
    SpawnAttributes() { posix_spawnattr_init(&m_attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

// An exit with 3 gives 3; a death by signal follows the shell's convention, so SIGKILL (9) gives
// 137.
DWORD ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return DWORD(WEXITSTATUS(status));
    return WIFSIGNALED(status) ? DWORD(128 + WTERMSIG(status)) : DWORD(1);
}

CString Describe(const char* what, const CString& name, int error)
{
    CString text;
    text.Format("%s %s: %s", what, name.GetString(), std::strerror(error));
    return text;
}

// Where the child finds a file name once it is in its working folder.
CString InFolder(const CString& folder, const CString& name)
{
    // With folder "/work", "in.txt" becomes "/work/in.txt" and "/tmp/in.txt" stays as it is. The
    // parent needs this for its check, since only the child changes folder.
    return folder.IsEmpty() || name.Left(1) == "/" ? name : folder + "/" + name;
}

}  // namespace

CChildProcess::~CChildProcess()
{
    if (m_pid <= 0 || m_ended)
        return;
    // Nobody waits for it any more; someone must reap it when it ends, or it stays a zombie.
    const pid_t pid = m_pid;
    // The thread outlives the object, so it works on copies and takes over closing the pidfd.
    const int pidfd = m_pidfd;
    std::thread([pid, pidfd] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        close(pidfd);
    }).detach();
}

BOOL CChildProcess::Start(const ChildProcessStart& start)
{
    m_error.Empty();
    // m_pid stays set after the process has ended, so an object that ran one process refuses a
    // second.
    if (m_pid > 0) {
        m_error = "A process was started already.";
        return FALSE;
    }
    if (start.arguments.empty() || start.arguments[0].IsEmpty()) {
        m_error = "No program to start.";
        return FALSE;
    }
    // The spawn reports only that something failed; checking first names what.
    struct stat st;
    if (!start.folder.IsEmpty() && (stat(start.folder, &st) != 0 || !S_ISDIR(st.st_mode))) {
        m_error = Describe("Cannot enter the folder", start.folder, ENOENT);
        return FALSE;
    }
    if (!start.inputFile.IsEmpty() && access(InFolder(start.folder, start.inputFile), R_OK) != 0) {
        m_error = Describe("Cannot read the input file", start.inputFile, errno);
        return FALSE;
    }

    // The child carries out these actions in the order they are added.
    FileActions actions;
    if (!start.folder.IsEmpty())
        posix_spawn_file_actions_addchdir_np(actions.get(), start.folder);
    // Files named relative to the working folder are opened there, after the change of folder.
    const CString input = start.inputFile.IsEmpty() ? CString("/dev/null") : start.inputFile;
    // Without an input file the child reads end of file at once rather than sharing our standard
    // input.
    posix_spawn_file_actions_addopen(actions.get(), 0, input, O_RDONLY, 0);
    const int create = O_WRONLY | O_CREAT | O_TRUNC;
    posix_spawn_file_actions_addopen(
        actions.get(), 1, start.outputFile.IsEmpty() ? "/dev/null" : start.outputFile.GetString(), create, 0666);
    // Opening one file twice would give two write positions, and the streams would overwrite each
    // other; the duplicate shares a single position.
    if (!start.errorFile.IsEmpty() && start.errorFile == start.outputFile)
        posix_spawn_file_actions_adddup2(actions.get(), 1, 2);
    else
        posix_spawn_file_actions_addopen(
            actions.get(), 2, start.errorFile.IsEmpty() ? "/dev/null" : start.errorFile.GetString(), create, 0666);
    // Nothing else of ours leaks into the child.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), 3);

    SpawnAttributes attributes;
    sigset_t none;
    sigemptyset(&none);
    // A signal mask survives the start of a program, so signals blocked in the calling thread
    // would stay blocked in the child.
    posix_spawnattr_setsigmask(attributes.get(), &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across the start as well; the reset lets a child that writes
    // to a closed pipe end as usual.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(attributes.get(), &defaults);
    // The mask and the defaults set above take effect only with their flags. POSIX_SPAWN_SETSID
    // gives the child its own session and process group, on which Terminate's kill of the whole
    // group depends.
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const CString& argument : start.arguments)
        argv.push_back(const_cast<char*>(argument.GetString()));
    // The array holds pointers into start.arguments and must end with a null.
    argv.push_back(nullptr);

    const CString& program = start.arguments[0];
    // A bare name such as "curl" is looked up in PATH; one with a slash is taken as a path.
    const bool search = program.Find('/') < 0;
    pid_t pid = -1;
    const int error = search ? posix_spawnp(&pid, program, actions.get(), attributes.get(), argv.data(), environ)
                             : posix_spawn(&pid, program, actions.get(), attributes.get(), argv.data(), environ);
    if (error != 0) {
        m_error = Describe("Cannot start", program, error);
        return FALSE;
    }
    m_pid = pid;
    // Through the system call: the C library's header of this version lacks C linkage.
    m_pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    // The child is already running here, but Wait could not watch it, so it is killed and reaped.
    // errno is saved first because the calls in Terminate may change it, and m_pid goes back to -1
    // so that the other methods report no process.
    if (m_pidfd < 0) {
        const int openError = errno;
        Terminate(1);
        m_error = Describe("Cannot watch", program, openError);
        m_pid = -1;
        return FALSE;
    }
    return TRUE;
}

// Call this only after waitpid has returned the status: from then on the pid may pass to another
// process, and m_ended keeps the other methods from using it again.
void CChildProcess::Reaped(int status)
{
    m_ended = true;
    m_exitCode = ExitCodeOf(status);
    close(m_pidfd);
    m_pidfd = -1;
}

BOOL CChildProcess::GetExitCode(DWORD* exitCode)
{
    if (m_pid <= 0)
        return FALSE;
    if (!m_ended) {
        int status = 0;
        // WNOHANG returns 0 while the process still runs, so this call never blocks.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            Reaped(status);
    }
    *exitCode = m_ended ? m_exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD CChildProcess::Wait(DWORD milliseconds)
{
    if (m_pid <= 0)
        return WAIT_FAILED;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so polls interrupted by signals do not lengthen the wait.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!m_ended) {
        int timeout = -1;
        if (milliseconds != INFINITE) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            // A negative timeout would make poll wait for ever, so a deadline already passed
            // becomes 0, which still checks once; a long wait is capped at INT_MAX and continued
            // from the deadline only if poll is interrupted.
            timeout = int(std::clamp<long long>(left, 0, INT_MAX));
        }
        // A pidfd becomes readable when its process ends.
        pollfd watch{m_pidfd, POLLIN, 0};
        const int ready = poll(&watch, 1, timeout);
        // An interrupted poll falls through both branches below, and the loop works out the time
        // left again.
        if (ready < 0 && errno != EINTR)
            return WAIT_FAILED;
        if (ready > 0) {
            int status = 0;
            // The process has ended by now, so this waitpid collects the status without a real
            // wait.
            if (waitpid(m_pid, &status, 0) == m_pid)
                Reaped(status);
        } else if (ready == 0) {
            return WAIT_TIMEOUT;
        }
    }
    return WAIT_OBJECT_0;
}

BOOL CChildProcess::Terminate(DWORD exitCode)
{
    if (m_pid <= 0 || m_ended)
        return FALSE;
    // The process leads a session of its own, so its group is its pid: what it started goes too.
    // Until it is reaped its pid cannot pass to another process.
    kill(-m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    Reaped(status);
    // Replaces the 137 that Reaped derives from SIGKILL with the code the caller asked for.
    m_exitCode = exitCode;
    return TRUE;
}
