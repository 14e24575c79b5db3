// Where each structure of a source begins: from the head of the binary formats, from marker lines
// in the text formats, at 0 for the formats that hold one structure.
#pragma once

#include "platform/core/array.h"
#include "platform/core/types.h"

#include <functional>

class CFile;

// Fills starts with the position of each structure of the file, read from its start. For a text
// source found(count) runs after each structure found and after each mebibyte read without one
// (CSearchReport); its false stops the search with -32. Returns the count (0 for a text source
// whose first 16 MiB hold no structure), -20 for a binary head that is short or points outside
// the file, -1 for a format without structures of its own. The formats of one structure whose
// lines may stand anywhere (SHELX, MOL2, kplot, the engine's molecule file) are searched for a
// line that shows that structure (the line tests of the recognition): the structure is the whole
// source, at 0, once a line shows it or the source ends before 16 MiB without one. The other
// formats of one structure begin it at their first line, which their readers check. An empty
// source holds no structure. For a PDB
// source atomRecords, where given, gets each entry's count of ATOM and HETATM records beside its
// start, so that its reader can make room for its sites without a guess.
int FindStructureStarts(CFile& file, int format, CArray<LONG>& starts, const std::function<bool(int)>& found,
                        CArray<LONG>* atomRecords = nullptr);

// Whether a source of the format always holds exactly one structure, at its start.
bool HoldsOneStructure(int format);
