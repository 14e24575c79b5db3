/*
 * Checks printer names and hands a finished file to lp, waiting for its result. The error output
 * of lp goes to a temporary file, whose first line becomes the error text when lp fails.
 */
#include "printspooler.h"

#include "platform/os/process.h"
#include "platform/os/system.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

// How long lp may take to queue a job, in milliseconds.
constexpr DWORD SpoolTimeLimit = 60000;

// The first line of the file, for a message; empty when there is none.
CString FirstLine(const CString& path)
{
    std::ifstream in(path.GetString());
    std::string line;
    std::getline(in, line);
    return line.c_str();
}

}  // namespace

BOOL IsValidPrinterName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > 127 || name[0] == '-')
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        // Where char is signed, bytes above 127 would be negative; as unsigned they fail the upper
        // limit.
        const unsigned char ch = static_cast<unsigned char>(name[i]);
        if (ch <= ' ' || ch >= 127 || std::strchr("/\\#'\"", ch))
            return FALSE;
    }
    return TRUE;
}

BOOL SpoolToPrinter(const CString& printer, const CString& file, const CString& title, CString& error)
{
    if (!IsValidPrinterName(printer)) {
        error = "The printer name is not valid.";
        return FALSE;
    }
    char folder[MAX_PATH];
    char messages[MAX_PATH];
    // GetTempFileName with 0 creates the file as well, so each path from here on has to reach the
    // DeleteFile below.
    if (!GetTempPath(sizeof folder, folder) || !GetTempFileName(folder, "lp", 0, messages)) {
        error = "No temporary file for the spooler's messages.";
        return FALSE;
    }
    ChildProcessStart start;
    start.arguments = {"lp", "-d", printer, "-t", title, "--", file};
    start.errorFile = messages;
    CChildProcess lp;
    // Starts as a failure, so a start that fails or a wait that runs out returns FALSE without
    // further tests.
    DWORD code = 1;
    if (!lp.Start(start)) {
        error = lp.GetError();
    } else if (lp.Wait(SpoolTimeLimit) != WAIT_OBJECT_0) {
        lp.Terminate(1);
        error = "The spooler did not answer.";
    } else if (lp.GetExitCode(&code) && code != 0) {
        // Read before the file is deleted.
        error = FirstLine(messages);
        if (error.IsEmpty())
            error.Format("The spooler ended with code %u.", unsigned(code));
    }
    DeleteFile(messages);
    return code == 0;
}
