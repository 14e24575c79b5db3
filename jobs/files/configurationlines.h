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
// bond value; false for a line that does not give six numbers or gives one out of its field's
// range.
bool ReadBondLine(const CString& line, CConn& conn);

// The cell line: up to seven numbers (a, b, c, alpha, beta, gamma, then the engine's temperature
// factor); the count read, which ends at the first field that is no finite number of a
// structure's range.
int ReadCellLine(const CString& line, float* values);

// An atom line, "%s %f %s %f %f %f [%f [%d [%d]]]".
struct ConfigurationAtom {
    char symbol[64];
    char wyckoff[64];
    float charge = 0;
    float xyz[3] = {};
    float occupancy = 1.0f;
    int fix = 0;
    int rigid = 0;  // the rigid body's number from 1; 0 for none
    int fields = 0;  // how many fields the line gave
};
// False for a line that gives fewer than six fields or a number out of its field's range: the
// charge within ChargeLimit, position and occupancy within StructureValueLimit, the fix flags 0 to
// 15 and the rigid body's number 0 to 32767 (it becomes a 16-bit index).
bool ReadConfigurationAtom(const CString& line, ConfigurationAtom& atom);
