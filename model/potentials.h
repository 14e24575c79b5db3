// The profile form of a pair's potential parameters ("PotParm#%3.3d"): both atom types as symbol
// and charge, the repulsion distance, the two Lennard-Jones and the four Buckingham parameters.
#pragma once

#include "model/base/diff42parms.h"

#include "platform/core/cstring.h"

CString FormatPotentialParameterValue(const CDiff42AtomTypePair& pair);
// Needs at least the two atom types and the repulsion distance; what is not read stays as the
// pair had it. FALSE, pair untouched, when the value does not parse.
BOOL ParsePotentialParameterValue(const char* text, CDiff42AtomTypePair& pair);
