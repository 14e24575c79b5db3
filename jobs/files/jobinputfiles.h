// The input files a run reads beside its script, written into its job folder from a structure:
// potential parameters (".pdt"), the space group (".sdt"), the observed data (".dif" or ".hkl")
// and the rigid bodies' molecule files (".pmo"). Each file replaces any older one whole.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

class CStructure;
class CSymmetry;

// A file of the job folder that could not be written: the number of its message and its path.
struct JobFileFailure {
    UINT message = 0;
    CString path;
};

// The lines, each followed by a line feed, as the file's whole content; FALSE with the failure
// filled when the file cannot be written.
BOOL WriteJobTextFile(const CString& path, const CStringArray& lines, UINT message, JobFileFailure& failure);
// The space-group file's lines, appended: the group's report (CSymmetry::GetSymmetryReport).
void AppendSymmetryLines(const CSymmetry& symmetry, CStringArray& lines);
// ".pdt" when the job's potential takes a parameter file, ".sdt" when the job names its space
// group; stem is the folder and the job name.
BOOL WritePotentialAndSymmetry(const CStructure& structure, const CString& stem, JobFileFailure& failure);
// ".hkl" for a reflection list, else ".dif"; lines receives what was written.
BOOL WriteObservedData(const CStructure& structure, const CString& stem, JobFileFailure& failure,
                       CStringArray* lines = nullptr);
// One molecule file per rigid body into the folder; their texts are kept in the job, so that a
// resume can write them again.
BOOL WriteMoleculeFiles(CStructure& structure, const CString& folder, JobFileFailure& failure);

// Results of BuildEnginePeakList.
constexpr int PeakListBroken = -8;  // the user broke the enumeration off
constexpr int PeakListNoReflections = -7;
constexpr int PeakListNoneAssigned = -6;

// The reflection positions of the structure's cell and group inside the pattern's window become
// the peak list the engine is given: with the observed peaks assigned to them when the job compares
// peaks, as they are for a reflection list. 0, else one of the results above.
int BuildEnginePeakList(CStructure& structure);
