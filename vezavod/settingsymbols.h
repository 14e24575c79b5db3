// The Hermann-Mauguin symbols that name a structure's space-group setting in the files other
// programs read. A PDB file's CRYST1 record holds 11 characters of symbol,
// and PDB readers take a symbol for the first setting of the tables that it names: origin choice 1
// for a bare symbol, hexagonal axes for H and for R with a hexagonal cell, rhombohedral axes for R
// with any other cell. A structure in a setting no such symbol names is moved to one that has a
// symbol, by an origin shift, or else written in P 1 with every atom of the cell.
#pragma once

#include <string>

struct PdbSetting {
    // The CRYST1 symbol; empty when only P 1 with every atom of the cell keeps the structure.
    std::string symbol;
    // The origin of the written setting in the structure's fractional coordinates: a position x
    // is written as x - origin.
    float origin[3] = {0, 0, 0};
};

// The setting a structure of space-group code and cell (a, b, c, alpha, beta, gamma) is written
// in: its own when a symbol of at most 11 characters names it, else the first setting of the same
// group that one names and that an origin shift on the grid of eighths reaches with the same
// operators.
PdbSetting PdbSettingOfCode(int code, const float* cell);

// The symbol a CIF gives for the setting of code: the short symbol with blanks (the full one for
// a monoclinic setting), with the setting's choice of origin or axes (":2", ":H") where readers
// would otherwise take another setting; empty when no such symbol names it.
std::string CifSettingSymbol(int code, const float* cell);

// The code a reader takes a symbol for with that cell: a choice after ':' names its setting, else
// the first setting the symbol names; 0 for a symbol that names none.
int SymbolReaderCode(const std::string& symbol, const float* cell);
