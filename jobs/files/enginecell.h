// The cell the engine is given, and what follows from it: its numbers in the job's files, and the
// ranges of the observed peaks it is given, worked out from that cell.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"

class CCell;
class CStructure;

// The cell's six numbers as the engine's files write them: lengths to at least four decimals and
// angles to at least three, each with as many more as it takes to read back as the very value
// held, so that the engine computes the reflections where the program does. Separated by commas
// for the script's cell command, in the configuration's columns for a separator ' '.
CString FormatEngineCell(const CCell& cell, char separator);
// The engine's peak file (".dif") of the structure's peak list: each measured peak at a calculated
// position written over the reflections that position stands for in the structure's cell
// (CPowder::FormatPeakLines). Returns the line count.
int FormatEnginePeakLines(const CStructure& structure, CStringArray& lines);
