// CFindSymmetryInfo: one candidate of the tolerance scan, a set of symmetry elements the search
// reported with the tolerances that found it and the space group the assignment gave it.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"

class CFindSymmetryInfo {
public:
    CFindSymmetryInfo() = default;
    CFindSymmetryInfo(float tolT, float tolS, float tolG, float tolRpsy);
    CFindSymmetryInfo(const CFindSymmetryInfo& other) { *this = other; }
    CFindSymmetryInfo& operator=(const CFindSymmetryInfo& other);

    // 1 when both describe the same result: the same element lines in any order, and neither the
    // numbers, the symbols (without case) nor the scores differ where both are set.
    int IsSameResult(const CFindSymmetryInfo& other) const;

    float m_tolT = 0.3f;
    float m_tolS = 0.5f;
    float m_tolG = 0.1f;
    float m_tolRpsy = 1.0f;
    float m_score = -999.0f;  // set by the automatic space-group search
    CStringArray m_elementLines;
    CString m_reference;
    CString m_symbol;
    CStringArray m_extraLines;
    int m_number = 0;  // 0: not set
};

// The candidate with the highest space-group number, the first of equal ones; -1 for none.
INT_PTR HighestGroupCandidate(const CArray<CFindSymmetryInfo>& candidates);
