/*
 * Holds the result of one symmetry search with the tolerances used for it, decides whether two
 * results are the same, and picks the candidate with the highest group number.
 */
#include "analysis/findsymmetry/findsymmetryinfo.h"

#include <cmath>

CFindSymmetryInfo::CFindSymmetryInfo(float tolT, float tolS, float tolG, float tolRpsy)
    : m_tolT(tolT), m_tolS(tolS), m_tolG(tolG), m_tolRpsy(tolRpsy)
{
}

CFindSymmetryInfo& CFindSymmetryInfo::operator=(const CFindSymmetryInfo& other)
{
    if (this == &other)
        return *this;
    m_tolT = other.m_tolT;
    m_tolS = other.m_tolS;
    m_tolG = other.m_tolG;
    m_tolRpsy = other.m_tolRpsy;
    m_score = other.m_score;
    // The arrays are copied element by element through Copy; a new member has to be added to this
    // list by hand.
    m_elementLines.Copy(other.m_elementLines);
    m_reference = other.m_reference;
    m_symbol = other.m_symbol;
    m_extraLines.Copy(other.m_extraLines);
    m_number = other.m_number;
    return *this;
}

int CFindSymmetryInfo::IsSameResult(const CFindSymmetryInfo& other) const
{
    if (m_elementLines.GetSize() != other.m_elementLines.GetSize())
        return 0;
    // The order of the lines does not matter.
    for (int i = 0; i < m_elementLines.GetSize(); ++i) {
        bool found = false;
        for (int j = 0; j < other.m_elementLines.GetSize() && !found; ++j)
            found = m_elementLines[i] == other.m_elementLines[j];
        if (!found)
            return 0;
    }
    // Number, symbol and score count only when both results have them, so an unset value never
    // makes two results differ.
    if (m_number > 0 && other.m_number > 0 && m_number != other.m_number)
        return 0;
    if (!m_symbol.IsEmpty() && !other.m_symbol.IsEmpty() && m_symbol.CompareNoCase(other.m_symbol) != 0)
        return 0;
    if (m_score > 0 && other.m_score > 0 && std::fabs(m_score - other.m_score) >= 0.1f)
        return 0;
    return 1;
}

INT_PTR HighestGroupCandidate(const CArray<CFindSymmetryInfo>& candidates)
{
    INT_PTR best = -1;
    // Equal numbers keep the earlier candidate; an empty array gives -1.
    for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
        if (best < 0 || candidates[i].m_number > candidates[best].m_number)
            best = i;
    return best;
}
