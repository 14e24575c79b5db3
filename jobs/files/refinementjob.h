// The job folder of a refinement: the structure as it stands is refined once by local
// optimisation, starting from its own positions. A structure the engine cannot be given that way
// (no cell, nothing to compare with, a site without a position the engine knows, a position
// shared by several elements) is refused with the reason before anything is written.
#pragma once

#include "jobinputfiles.h"

#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CStructure;

// What the refinement dialog lets the user choose for the run.
struct RefinementChoices {
    float costWeight = 1.0f;
    LONG writeStep = 0;
    LONG convergenceSteps = 0;
    float convergenceLimit = 0;
};

// The data the run compares with: the job's data kind from the pattern and, for peaks, the
// engine's peak list when the structure has none yet (BuildEnginePeakList). Its result.
int PrepareRefinementData(CStructure& structure);
// Why the structure cannot be refined, as the user is told; empty when it can. The data are
// judged as PrepareRefinementData left them.
CString GetRefinementRefusal(const CStructure& structure);

// Results of WriteRefinementJob.
constexpr int RefinementWritten = 1;
constexpr int RefinementRefused = 0;
constexpr int RefinementFileFailed = -1;

// Prepares the data, takes the choices into the job and writes the refinement's files into folder (which exists
// and ends with a separator) under the job name: script, observed data, configuration, space
// group, potential parameters and molecule files. Refused (the reason in refusal), the folder and
// the job's choices stay as they were; a file that cannot be written ends the writing with the
// failure.
int WriteRefinementJob(CStructure& structure, const RefinementChoices& choices, const CString& folder,
                       const CString& jobName, CString& refusal, JobFileFailure& failure);
