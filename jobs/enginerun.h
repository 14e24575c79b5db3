// Running the engine: the private folder below which every job folder lies, a run of the engine
// copy in its job folder waited for with Ctrl+Break, and the first error of a protocol shown.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/os/privatefolder.h"

// The engine's program beside ours.
constexpr const char* EngineProgramName = "solvcore";

// The folder ("/" ended) below which job folders are made: "Pelorin-Kernel"/"TempDir" when it
// is a folder of the user's own that nobody else may write, else (and for the system's shared
// temporary folder) a folder of the user's own in it, made with mode 0700. Empty, with the
// reason, when no such folder can be had, so that no engine copy ever runs from a folder another
// user could change.
CString GetJobBaseFolder(CString& error);
// Results of RunEngineAndWait.
constexpr int EngineRunEnded = 1;
constexpr int EngineNotStarted = 0;
constexpr int EngineRunBroken = -1;

// Runs the engine program in the folder with the script as its one argument and waits until it
// ends, asking the current progress service for Ctrl+Break meanwhile: a break kills the engine
// and ends the progress with the user-break text. EngineNotStarted carries the reason.
int RunEngineAndWait(const char* program, const char* folder, const char* script, CString& error);

// Shows the first error of a protocol (its line and the lines after it up to a line of
// asterisks) in message 877 with the protocol's path; 1 when there was one, else 0.
int ReportEngineError(const CStringArray& lines, const char* path);
