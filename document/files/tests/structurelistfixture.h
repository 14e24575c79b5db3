// Structures as a file of several holds them, each with its own code, formula, cell, dates and
// space group, for the list of structures and its entries.
#pragma once

#include "model/structure.h"

#include <cstring>

struct ListedStructure {
    const char* code;
    const char* formula;
    float a, b, c;
    const char* year;
    DateStamp created;
    int spaceGroupCode;  // 0: undefined
};

inline void FillListedStructure(CStructure& s, const ListedStructure& listed)
{
    s.firstDate = listed.created;
    s.secondDate = DateStamp{2024, 11, 2};
    s.biblio.database = DatabaseICSD;
    std::strncpy(s.biblio.referenceCode, listed.code, sizeof s.biblio.referenceCode - 1);
    std::strncpy(s.biblio.year, listed.year, sizeof s.biblio.year - 1);
    std::strcpy(s.biblio.journalCode, "ACTA");
    std::strcpy(s.biblio.volume, "12");
    std::strcpy(s.biblio.firstPage, "100");
    std::strcpy(s.biblio.lastPage, "110");
    s.biblio.structuralFormula = listed.formula;
    s.biblio.recorded = DateStamp{1999, 1, 2};
    s.biblio.updated = DateStamp{2001, 3, 0};
    s.crystalData.volume = listed.a * listed.b * listed.c;
    s.crystalData.z = 4;
    s.cell.SetParameters(listed.a, listed.b, listed.c, 90.0f, 90.0f, 90.0f);
    if (listed.spaceGroupCode != 0)
        s.symmetry.SetCode(listed.spaceGroupCode);
}
