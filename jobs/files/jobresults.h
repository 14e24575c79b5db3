// A run's results taken into the structure: the configuration the engine wrote (with its
// molecule files and diffraction comparison), and the job's stored results kept and applied.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"

#include <vector>

class CStructure;

// Result modes.
constexpr int ResultsFull = 0;
constexpr int ResultsCoordinates = 1;
constexpr int ResultsWithRigidBodies = 2;

// Takes the configuration lines (mode 1: coordinates into the entries as they are, or a new
// list outside P 1; modes 0 and 2: cell, atoms and bonds anew; mode 2 also the rigid bodies
// from "<moleculeBase>_mol<n>.pmo") and the diffraction comparison (".dff", ".epr"). The lines
// are checked first: 0 when taken, -1 with the structure as it was when they do not fit it.
int ReadJobResults(CStructure& structure, int mode, const CStringArray& configuration, const CStringArray& comparison,
                   const CStringArray& profile, const char* moleculeBase);
// Copies the structure's configuration into results entry index; returns index. An index
// outside the results raises the invalid-argument exception.
int StoreResultConfiguration(CStructure& structure, int index);
// Makes results entry index the structure's configuration, names the structure after it and
// updates it; returns 1. An index outside the results raises the invalid-argument exception.
int ApplyResult(CStructure& structure, int index);
// "formula_cfg-run_seed-seed_symbol" without blanks from the shown result, which becomes the
// structure's title; the title unchanged without a shown result.
CString NameAfterResult(CStructure& structure);
// The element numbers of the configuration's atom lines, in ascending order; a line that does
// not read counts as element -1.
std::vector<int> GetConfigurationElements(const CStringArray& configuration);
