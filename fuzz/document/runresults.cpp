// A run's result files as the engine leaves them, or as a damaged job folder gives them back,
// taken into a document as the main window takes them: the input is cut at lines of "%%" into the
// job script the run started from, its configuration, the diffraction comparison, the protocol
// and a molecule file (an input with fewer parts gives its last part to the rest). The
// configuration is taken in as intermediate and as final result, the protocol becomes a stored
// result that the structure takes over, and the document is saved, opened again and saved once
// more: the two saves must be the same bytes.
#include "savereopen.h"

#include "fuzz/inputlines.h"
#include "jobs/files/jobresults.h"
#include "jobs/files/jobscriptreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>

namespace {

constexpr size_t Roles = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray parts[Roles];
    const size_t count = SplitInputParts(data, size, parts, Roles);
    const auto role = [&](size_t k) -> const CStringArray& { return parts[std::min(k, count - 1)]; };
    const CStringArray& script = role(0);
    const CStringArray& configuration = role(1);
    const CStringArray& comparison = role(2);
    const CStringArray& protocol = role(3);
    // The molecule file under the names a script and the run's end configuration give it.
    for (const char* name : {"body.pmo", "endrun_mol1.pmo"}) {
        std::ofstream molecule(name, std::ios::binary);
        const CStringArray& lines = role(4);
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            molecule << lines[i].GetString() << '\n';
    }

    CPelorinDoc doc;
    CStructure& s = doc.m_structure;
    CStringArray none;
    try {
        // Opening a script brings its structure up to date before any result comes in.
        ReadJobScript(s, script, configuration, none, none, none, "");
        s.UpdateFromParameters();
        ReadJobResults(s, ResultsFull, configuration, comparison, comparison, "inter");
        ReadJobResults(s, ResultsCoordinates, configuration, comparison, comparison, "inter");
        ReadJobResults(s, ResultsWithRigidBodies, configuration, comparison, comparison, "endrun");
        for (const int local : {0, 1}) {
            const int k = s.diff42.ReadProtocol(protocol, local);
            if (k < 0)
                continue;
            StoreResultConfiguration(s, k);
            ApplyResult(s, s.diff42.FindLowestCostResult(0, k));
            NameAfterResult(s);
            s.diff42.RankResults();
        }
    } catch (const CException&) {
        // A refusal the framework raises; what was read so far is still saved below.
    }

    RequireSameAfterReopen(doc);
    return 0;
}
