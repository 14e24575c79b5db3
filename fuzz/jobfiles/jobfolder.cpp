// The job folder's files as a damaged folder or a hostile hand may leave them: the input is cut at
// lines of "%%" into a job script, its configuration and a molecule file (an input without such a
// line plays every part). The script is read with its files, the configuration taken as a run's
// results in every mode, the molecule file read on its own; what was read is written back as
// script, configuration and molecule file and read again.
#include "fuzz/inputlines.h"
#include "jobs/files/jobresults.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/jobscriptreader.h"

#include "model/structure.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The parts of the input, each as its lines; an input without "%%" plays every part.
std::vector<CStringArray*> Parts(const uint8_t* data, size_t size, CStringArray (&parts)[3])
{
    const size_t found = SplitInputParts(data, size, parts, 3);
    std::vector<CStringArray*> roles;
    for (size_t k = 0; k < 3; ++k)
        roles.push_back(&parts[found == 1 ? 0 : k]);
    return roles;
}

void WriteLines(const char* path, const CStringArray& lines)
{
    std::ofstream file(path, std::ios::binary);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        file << lines[i].GetString() << '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray parts[3];
    const std::vector<CStringArray*> roles = Parts(data, size, parts);
    const CStringArray& script = *roles[0];
    const CStringArray& configuration = *roles[1];
    const CStringArray& molecule = *roles[2];
    CStringArray none;

    // The molecule file under the names a script and a run's results give it.
    WriteLines("body.pmo", molecule);
    WriteLines("run_mol1.pmo", molecule);

    CStructure read;
    ReadJobScript(read, script, configuration, none, none, none, "");
    for (const int kind : {JobScriptSolution, JobScriptRefinement, JobScriptCost, JobScriptRFactor}) {
        CStringArray writtenScript, writtenConfiguration;
        WriteJobScript(read, "job", writtenScript, kind);
        WriteJobConfig(read, "job", writtenConfiguration, TRUE);
        CStructure again;
        ReadJobScript(again, writtenScript, writtenConfiguration, none, none, none, "");
    }

    for (const int mode : {ResultsFull, ResultsCoordinates, ResultsWithRigidBodies}) {
        CStructure taken;
        ReadJobScript(taken, script, configuration, none, none, none, "");
        ReadJobResults(taken, mode, configuration, molecule, molecule, "run");
        CStringArray written;
        WriteJobConfig(taken, nullptr, written, FALSE);
        ReadJobResults(taken, mode, written, none, none, "run");
    }

    CDiff42Rigid body;
    body.ReadMoleculeText(molecule, "body", 1, -1, nullptr, 0, 0);
    CStringArray writtenMolecule;
    body.FormatMoleculeText(writtenMolecule, body.name);
    CDiff42Rigid again;
    again.ReadMoleculeText(writtenMolecule, "body", 1, -1, nullptr, 0, 0);
    return 0;
}
