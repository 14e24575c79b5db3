// CDocInfo: one structure of a file as the multi-structure load list shows it and the folder-wide
// search matches it: where it lies, its dates and database origin, its publication, names and
// formulas, crystal data, cell, space group and descriptive codes. Texts start empty, numbers
// and dates at 0.
#pragma once

#include "model/datestamp.h"
#include "platform/core/cstring.h"

struct CDocInfo {
    CString source;
    int index = 0;
    DateStamp created;
    DateStamp updated;
    CString origin;  // "ICSD", "CRYSTMET", "CSD", "PDB" or "?"
    CString code;
    CString CAAN;
    int year = 0;
    CString journal;
    CString authors;
    CString title;
    CString formulaSum;
    CString structuralFormula;
    CString analyticalFormula;
    CString formulaType;
    CString commonName;
    CString systematicName;
    CString structureType;
    CString mineralName;
    CString compoundSource;
    float formulaWeight = 0;
    float meltingPoint = 0;
    float rAll = 0;
    float cell[6] = {};  // a, b, c, alpha, beta, gamma
    float relativeEdges[3] = {};  // each edge divided by the shortest
    float volume = 0;
    int z = 0;
    float density = 0;
    CString symbol;
    int number = 0;
    CString wyckoffSequence;
    CString pearsonCode;
    DateStamp recorded;
    DateStamp entryUpdated;
    CString comments;
    CString remarks;
};
