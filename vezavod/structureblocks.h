// The structure's fixed blocks beside the texts: its dates and its crystal data.
#pragma once

#include "platform/core/types.h"

class CArchive;

// A date as the record stores it; year 0 is no date.
struct VezavodDate {
    WORD year;
    BYTE month;
    BYTE day;
    friend bool operator==(const VezavodDate&, const VezavodDate&) = default;
};

// Record 257.
struct tagCRYSTALDATA {
    float volume;
    float volumeEsd;
    float density;  // calculated
    float measuredDensity;
    float formulaWeight;
    float measuredFormulaWeight;
    float meltingPoint;
    LONG Z;  // -1 unset
    float rAll;
    float rObserved;
    friend bool operator==(const tagCRYSTALDATA&, const tagCRYSTALDATA&) = default;
};
void TransferRecord(CArchive& ar, VezavodDate& date);
void TransferRecord(CArchive& ar, tagCRYSTALDATA& data);
