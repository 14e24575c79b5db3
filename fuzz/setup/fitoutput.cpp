// Fuzzes the readers of the fit program's output: the input's lines are read as the progress line
// of inter.dat, as inter.par against a few pairs, and as the protocol fit.pro.

#include "setup/fitfiles.h"
#include "fuzz/inputlines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray lines;
    SplitInputLines(data, size, lines);
    int step = 0, percent = 0;
    float cost = 0;
    ParseFitProgress(lines[0], step, cost, percent);
    CArray<CDiff42AtomTypePair> pairs;
    for (const auto& [e1, q1, e2, q2] :
         {std::tuple{11, 1.0f, 17, -1.0f}, {8, -2.0f, 8, -2.0f}, {14, -999.0f, 8, 0.0f}}) {
        CDiff42AtomTypePair pair;
        pair.element1 = BYTE(e1), pair.charge1 = q1, pair.element2 = BYTE(e2), pair.charge2 = q2;
        pairs.Add(pair);
    }
    std::vector<int> rows;
    ApplyIntermediateParameters(lines, pairs, &rows);
    CString message;
    FindFitProtocolMessage(lines, "Error in fit process:", "Warning:", message);
    CStringArray command;
    FormatFitCommand(command, 2, pairs);
    return 0;
}
