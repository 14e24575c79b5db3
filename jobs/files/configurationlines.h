// Pieces of the engine's configuration text that the script and result readers share.
#pragma once

#include "platform/core/cstring.h"

class CConn;
class CParm;
class CStructure;

// The symmetry takes the code; false, nothing changed, for a code the space-group library does
// not know.
bool TakeSpaceGroupCode(CStructure& structure, int code);
// A bond line begins, after its blanks, with a digit.
bool StartsWithDigit(const CString& line);
// "4e": the leading number as multiplicity, the last character as the letter.
void SetWyckoffFromWord(CParm& entry, const char* word);
// "%d %d %d %d %d %f": the two atom numbers from 1, the second atom's translations and the
// bond value; false for a line that does not give six numbers.
bool ReadBondLine(const CString& line, CConn& conn);
