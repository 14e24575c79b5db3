// The job script (".inp") and configuration (".cfg") that a structure-solution run reads, as a
// structure and its job data produce them, and the rigid bodies' atoms as parameter-list entries.
#pragma once

#include "platform/core/array.h"

class CStructure;

// Script kinds. A solution and the wizard's local optimisation run over the job's seeds; the Refine
// command refines the structure as it stands once, without the seed loop, so that the engine ends
// on the one configuration the run's row waits for.
constexpr int JobScriptSolution = 0;
constexpr int JobScriptRefinement = 1;
constexpr int JobScriptCost = 2;
constexpr int JobScriptCostOnly = 3;
constexpr int JobScriptRFactor = 4;
constexpr int JobScriptRefinementOnce = 5;

// |count| of a "newatoms" line: what stays a 32-bit number when z multiplies it.
constexpr int FreeAtomCountLimit = 65535;

// Appends the script lines of the kind for the job name (the base name of the job's files, made
// safe by the caller); returns 1.
int WriteJobScript(const CStructure& structure, const char* jobName, CStringArray& lines, int kind);
// Appends the configuration lines: with a name, the space group's file name, the cell and one
// line per parameter-list entry with a position; without, "p1" and one line per created atom.
// Then one bond line per connectivity entry. Returns 2 when a written occupancy lies in
// [0, 0.999), else 1.
int WriteJobConfig(const CStructure& structure, const char* name, CStringArray& lines, BOOL withOccupancy);
// Appends one parameter-list entry per atom of every rigid body of the job, placed through the
// cell for a body with an anchor atom, unplaced otherwise; returns the entries appended.
int AddRigidBodyParms(CStructure& structure);
