// The files passed between the Lennard-Jones page and the outside fit program: the command file it
// reads (fit.fdt) and the three it writes, its progress line (inter.dat), the parameters so far
// (inter.par) and its protocol (fit.pro). The readers take the program's bytes as they come and
// never trust them.
#pragma once

#include "model/base/diff42parms.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"

#include <vector>

// fit.fdt: "<files>", one "fit%d.cfg" per reference from 1, "<parameters>", then one line per
// pair with symbols, charges (unset as 0), A and C (unset as 0) and whether A and C are fixed.
void FormatFitCommand(CStringArray& lines, int references, const CArray<CDiff42AtomTypePair>& pairs);
// The first line of inter.dat: "stepnumber = %d costfunction = %f %d"; false unless all three
// fields read.
bool ParseFitProgress(const char* line, int& step, float& cost, int& percent);
// Whether the fit's files name the two pairs alike: the same elements with charges within 0.01, in
// either order, an unset charge counting as 0. The sheet keeps no two such pairs, as the fit's
// answer for one would be taken by both.
bool IsSameFitPair(const CDiff42AtomTypePair& a, const CDiff42AtomTypePair& b);
// The lines of inter.par ("%s %f %s %f %lf %lf": symbols, charges, A, C) into every pair of the
// same elements with charges within 0.01, in either order (an unset charge counts as 0); rows
// receives each changed pair's index. Returns the number of values set.
int ApplyIntermediateParameters(const CStringArray& lines, CArray<CDiff42AtomTypePair>& pairs, std::vector<int>* rows);
// The first error or warning block of fit.pro: from its "!!! Error" or "!!! Warning" line up to a
// "******" line (or the end), each line after a "\n", under the header of the state its first
// line found. False when the protocol holds none.
bool FindFitProtocolMessage(const CStringArray& lines, const char* errorHeader, const char* warningHeader,
                            CString& message);
