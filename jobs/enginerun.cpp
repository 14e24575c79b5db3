/*
 * Provides what a run of the engine needs around it: a private base folder, a wait that can be
 * broken off, and a message for the first error in the protocol. The run itself reports only that
 * the engine ended, not whether it succeeded, so errors have to be looked for in the protocol
 * afterwards.
 */
#include "enginerun.h"

#include "model/base/conf.h"

#include "platform/os/process.h"
#include "platform/os/system.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"
#include "platform/ui/stringtable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT IDS_ENGINE_ERROR = 877;
constexpr DWORD BreakPollInterval = 50;  // ms between looks for Ctrl+Break

CString WithSeparator(CString folder)
{
    // An empty folder becomes "/", the root.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return folder;
}

std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string();
}

CString SystemTempFolder()
{
    char buffer[MAX_PATH];
    const DWORD length = GetTempPath(MAX_PATH, buffer);
    return length > 0 && length < MAX_PATH ? CString(buffer) : CString("/tmp/");
}

}  // namespace

CString GetJobBaseFolder(CString& error)
{
    const CString systemTemp = SystemTempFolder();
    CString chosen = theConf.PelorinKernel.TempDir;
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it needs its own
    // test below.
    const DWORD attributes = chosen.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(chosen);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        chosen = systemTemp;
    chosen = WithSeparator(chosen);
    const std::string real = RealPath(chosen);
    // Resolved paths are compared, so that a link to the shared temporary folder or another
    // spelling of it is still recognised.
    if (!real.empty() && real != RealPath(systemTemp) && IsPrivateFolder(real.c_str()))
        return chosen;

    // A shared folder: a private one of the user's own inside it.
    CString own;
    own.Format("%spelorin-%u/", chosen.GetString(), unsigned(geteuid()));
    // User 1000 gets "/tmp/pelorin-1000/" below "/tmp/". An existing name is accepted here because
    // an earlier run may have made it, but its owner and mode are then unknown, hence the check
    // that follows.
    if (mkdir(own.GetString(), 0700) != 0 && errno != EEXIST) {
        error.Format("%s: %s", own.GetString(), std::strerror(errno));
        return CString();
    }
    if (!IsPrivateFolder(own.Left(own.GetLength() - 1))) {
        error.Format("%s is not a private folder of this user.", own.GetString());
        return CString();
    }
    return own;
}

int RunEngineAndWait(const char* program, const char* folder, const char* script, CString& error)
{
    CChildProcess engine;
    ChildProcessStart start;
    start.arguments = {program, script};
    start.folder = folder;
    if (!engine.Start(start)) {
        error = engine.GetError();
        return EngineNotStarted;
    }
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(-1);
    // Each wait lasts at most 50 ms, which bounds how long a break goes unnoticed.
    while (engine.Wait(BreakPollInterval) == WAIT_TIMEOUT) {
        if (progress.StepProgress(0, 1) < 0) {
            engine.Terminate(1);
            return EngineRunBroken;
        }
    }
    progress.EndProgress(0);
    return EngineRunEnded;
}

int ReportEngineError(const CStringArray& lines, const char* path)
{
    INT_PTR first = 0;
    while (first < lines.GetSize() && lines[first].Find("!!! ERROR") < 0)
        ++first;
    if (first == lines.GetSize())
        return 0;
    CString text = lines[first];
    // Without a line of asterisks the text runs to the end of the protocol.
    for (INT_PTR i = first + 1; i < lines.GetSize() && lines[i].Find("******") < 0; ++i)
        text += "\n" + lines[i];
    AfxMessageBox(FormatMessageText(IDS_ENGINE_ERROR, path, text.GetString()), MB_ICONEXCLAMATION);
    return 1;
}
