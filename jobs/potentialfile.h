// The potential-parameter file (".pdt"): sections "<buckingham>", "<lennard-jones>" and
// "<repulsion>" of atom-type pair lines, through which pair parameters pass between the program
// and the engine, and in which the program keeps its own defaults.
#pragma once

#include "model/base/diff42parms.h"

#include "platform/core/array.h"

// Section kinds.
constexpr int PotentialRepulsion = 0;
constexpr int PotentialLennardJones = 1;
constexpr int PotentialBuckingham = 2;

// Appends the section of kind: its header, then one line per pair whose parameters of the
// section are all set (an unset charge written as 0). Returns the array's line count; another
// kind appends nothing.
int FormatPotentialParameters(CStringArray& lines, int kind, const CArray<CDiff42AtomTypePair>& pairs);
// Reads the section of kind from the file into the pairs that IsSamePair matches (no pair is
// added). Returns the number of pair updates; -1, with a message, when the file cannot be read
// or lacks the section (-1 without a message for another kind); a bad line is reported and ends
// the reading with the count so far.
int LoadPotentialParameters(const char* path, int kind, CArray<CDiff42AtomTypePair>& pairs);
