// CDocInfo: one structure of a file as the list of structures shows it and the folder-wide search
// matches it: where it came from, its bibliographic and chemical texts, its crystal data, cell
// and space group. Each of the list's 34 columns has its cell text and its sort order here.
#pragma once

#include "model/datestamp.h"

#include "platform/core/cstring.h"

class CStructure;

class CDocInfo {
public:
    // The entry of the structure at that place of the file.
    void FillFromStructure(const CStructure& structure, const char* source, int index);

    // The text of the list column (structurelistcolumns.h); empty for an unset value and for a
    // column that does not exist.
    CString GetColumnText(int column) const;
    // The order of sort key key (column + 1): negative, zero or positive as this entry comes
    // before, with or after the other.
    int Compare(const CDocInfo& other, int key) const;

    CString source;
    int index = 0;
    DateStamp created;
    DateStamp updated;
    CString origin;  // "ICSD", "CRYSTMET", "CSD", "PDB" or "?"
    CString code;
    CString caan;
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
    float a = 0, b = 0, c = 0, alpha = 0, beta = 0, gamma = 0;
    float relativeA = 0, relativeB = 0, relativeC = 0;  // each edge over the shortest
    float volume = 0;
    int z = 0;
    float density = 0;
    CString symbol;  // empty when the space group is undefined
    int number = 0;
    CString wyckoffSequence;
    CString pearsonCode;
    DateStamp recorded;
    DateStamp entryUpdated;
    CString comments;
    CString remarks;

private:
    // The text of columns 3..5, 7..18, 27, 29, 30, 32 and 33; null for the others.
    const CString* TextOfColumn(int column) const;
};
