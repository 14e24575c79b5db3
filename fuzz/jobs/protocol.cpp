// Fuzzes the engine protocol reader: the input's lines are read as the protocol of a run for
// each kind of data and radiation, the results ranked and written as rich text both ways.

#include "jobs/diff42.h"
#include "fuzz/inputlines.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray lines;
    SplitInputLines(data, size, lines);
    CDiff42 job;
    job.jobState = CDiff42::GlobalRunning;
    static const SHORT dataKinds[] = {-1, 0, 1};
    static const SHORT radiations[] = {0, 11, 22, -999};
    for (int i = 0; i < 4; ++i) {
        job.dataKind = dataKinds[i % 3];
        job.radiationCode = radiations[i];
        job.ReadProtocol(lines, i);
    }
    job.RankResults();
    job.FindLowestCostResult(0, int(job.results.GetSize()) - 1);
    CString text;
    job.AppendResultsRtf(text, -1, TRUE);
    job.AppendResultsRtf(text, job.shownConfiguration, FALSE);
    return 0;
}
