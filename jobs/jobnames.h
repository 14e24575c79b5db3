// Names that reach the engine: job names and molecule-file names. The engine splits its commands
// at commas and parentheses, reads a resumed job's name as one word, and finds its files in the
// job folder, so such names keep to letters, digits, '_' and '-'.
#pragma once

#include "model/base/diff42parms.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"

constexpr int MaxJobNameLength = 40;

// The text with every character outside [A-Za-z0-9_-] replaced by '_', cut to maxLength
// characters; fallback when nothing is left.
CString MakeEngineName(const char* text, int maxLength, const char* fallback);
// The job name of a document title, bounded; "job" for an empty title.
CString MakeJobName(const char* title);
// The job name of a short calculation for a document title: the title up to its last '.' unless
// that is its first character, made safe and bounded; "untitled" for an empty title.
CString MakeCalculationJobName(const CString& title);
// The molecule-file names of the rigid bodies in order: "name.pmo" from each body's name made
// safe, or "name_n.pmo" (n the body's index + 1) for all of them when two names coincide
// without regard to case. Returns the count.
int GetMoleculeFileNames(const CArray<CDiff42Rigid>& bodies, CStringArray& names);
