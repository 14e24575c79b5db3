// How an engine run ended. The process layer gives the exit code (128 + the signal for a process
// that a signal ended); the job folder tells whether the run left its end files, an error in its
// message log and a restart file. Only a run that exited with 0 and left its end files ended
// soundly; any other is stopped (resumable from its restart file, whatever ended it) or failed,
// with its cause. An engine that stopped on an error it logged is judged as one that exited
// with 0: by its log.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

struct RunEndFacts {
    DWORD exitCode = 0;
    bool finishRequested = false;
    // The first of the run's expected end files that is missing; empty when all are there.
    CString missingEndFile;
    // The message log holds an error line: the engine stopped itself and says why.
    bool errorLogged = false;
    // The first error line's message.
    CString errorText;
    // A whole restart file of the run is there to resume from.
    bool restartPresent = false;
    // The run's own restart file is there, which the engine writes when it ends on a finish
    // request (the intermediate one is written on the way).
    bool finishRestartPresent = false;
    int local = 0;
    // The run's last progress in percent, below 0 before its first progress line.
    float percent = -1.0f;
    int seed = -1;
    int loopCount = -1;
};

struct RunEnd {
    int state = 0;  // RUN_ENDED, RUN_STOPPED or RUN_FAILED
    SHORT jobState = 0;  // the job's state after the run (CDiff42)
    // The run ended as the engine meant to end it: its end files can be taken in.
    bool sound = false;
    // Why an unsound run did not end; empty when the message log says why.
    CString cause;
};

// The exit code of an engine that stopped on an error, which its message log tells (it is also the
// code of an engine that could not write that log).
constexpr DWORD EngineStoppedOnError = 1;

// The signal that ended a process with this exit code; 0 for a process that exited.
int SignalOfExitCode(DWORD exitCode);
RunEnd JudgeRunEnd(const RunEndFacts& facts);
