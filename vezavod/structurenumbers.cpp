#include "vezavoder.h"

#include "model/base/checkednumber.h"

#include <cmath>
#include <cstddef>

namespace {

// Finite and within the limit, as IsWithin judges: the limit is exact in single precision, and a
// NaN fails the comparison. Every value is tested, without a branch each, so that a site's test
// is a few vector instructions.
bool WithinStructure(float value)
{
    return std::fabs(value) <= float(StructureValueLimit);
}

template <size_t N>
bool AllWithinStructure(const float (&values)[N])
{
    bool within = true;
    for (const float value : values)
        within &= WithinStructure(value);
    return within;
}

bool SiteHoldsNumbers(const tagPARM& p)
{
    const float values[] = {p.x, p.y, p.z, p.sx, p.sy, p.sz, p.occupancy, p.occupancyEsd, p.isotropic, p.isotropicEsd};
    return IsWithin(p.charge, -ChargeLimit, ChargeLimit) && AllWithinStructure(values);
}

bool DisplacementHoldsNumbers(const tagTHERM& t)
{
    return AllWithinStructure(t.values) && AllWithinStructure(t.esds);
}

}  // namespace

bool CVezavoder::HoldsStructureNumbers() const
{
    if (!AllWithinStructure(m_cell))
        return false;
    const tagPARM* const sites = m_aParms.GetData();
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i)
        if (!SiteHoldsNumbers(sites[i]))
            return false;
    const tagTHERM* const displacements = m_aTherms.GetData();
    for (INT_PTR i = 0; i < m_aTherms.GetSize(); ++i)
        if (!DisplacementHoldsNumbers(displacements[i]))
            return false;
    return true;
}
