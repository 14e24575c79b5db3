#include "runend.h"

#include "progressgraph.h"

#include "jobs/diff42.h"

#include <cmath>
#include <csignal>
#include <cstring>

namespace {

// Where the run was when it ended: " at 54 %" (" of seed 2" for a looping run).
CString Where(const RunEndFacts& facts)
{
    CString where;
    if (facts.percent < 0)
        where = " before its first progress report";
    else
        where.Format(" at %d %%", int(std::floor(double(facts.percent) + 0.5)));
    if (facts.loopCount > 0 && facts.seed > 0)
        where.AppendFormat(" of seed %d", facts.seed);
    return where;
}

CString WhatEnded(const RunEndFacts& facts)
{
    CString text;
    if (facts.errorLogged && facts.exitCode == 0) {
        text = facts.errorText;
        if (!text.IsEmpty() && text[text.GetLength() - 1] != '.')
            text += '.';
        text += " The engine stopped" + Where(facts);
    } else if (const int signal = SignalOfExitCode(facts.exitCode)) {
        const char* name = strsignal(signal);
        text.Format("The engine was ended by signal %d", signal);
        if (name)
            text.AppendFormat(" (%s)", name);
        text += Where(facts);
    } else if (facts.exitCode != 0) {
        text.Format("The engine ended with exit status %u", unsigned(facts.exitCode));
        text += Where(facts);
    } else {
        text = "The engine ended" + Where(facts);
        text.AppendFormat(" without writing \"%s\"", facts.missingEndFile.GetString());
    }
    return text + ".";
}

}  // namespace

int SignalOfExitCode(DWORD exitCode)
{
    return exitCode > 128 && exitCode < 128 + 65 ? int(exitCode - 128) : 0;
}

RunEnd JudgeRunEnd(const RunEndFacts& given)
{
    // An engine that stopped on an error of its own exits with its failure status, and its log
    // says why; it is judged by what the log says, as a run that ended.
    RunEndFacts facts = given;
    if (facts.errorLogged && facts.exitCode == EngineStoppedOnError)
        facts.exitCode = 0;
    RunEnd end;
    end.sound = facts.exitCode == 0 && facts.missingEndFile.IsEmpty();
    const SHORT ended = facts.local ? CDiff42::LocalEnded : CDiff42::GlobalEnded;
    const SHORT stopped = facts.local ? CDiff42::LocalStopped : CDiff42::GlobalStopped;
    if (end.sound) {
        // A request that came as the engine ended its run on its own, or before it started (the
        // engine clears requests at its start), stopped nothing: there is nothing to resume from.
        const bool stoppedOnRequest = facts.finishRequested && facts.finishRestartPresent;
        end.state = stoppedOnRequest ? RUN_STOPPED : RUN_ENDED;
        end.jobState = stoppedOnRequest ? stopped : ended;
        return end;
    }
    // An engine that stopped on an error of its own before its first progress report says why in
    // its log, and resuming would meet the same error; one that stopped on the way (a worker
    // process that died) continues from its restart file like any run that broke off.
    const bool refused = facts.errorLogged && facts.exitCode == 0 && facts.percent < 0;
    if (refused) {
        end.state = RUN_FAILED;
        end.jobState = ended;
        return end;
    }
    const bool resumable = facts.restartPresent;
    end.state = resumable ? RUN_STOPPED : RUN_FAILED;
    end.jobState = resumable ? stopped : ended;
    end.cause = WhatEnded(facts);
    if (facts.loopCount > 0 && facts.seed > 0 && facts.seed < facts.loopCount) {
        if (facts.seed + 1 == facts.loopCount)
            end.cause.AppendFormat(" Seed %d was not run.", facts.loopCount);
        else
            end.cause.AppendFormat(" Seeds %d to %d were not run.", facts.seed + 1, facts.loopCount);
    }
    end.cause += resumable
                     ? " Nothing of it was taken into the document; Resume continues the run from its restart file."
                     : " Nothing of it was taken into the document.";
    return end;
}
