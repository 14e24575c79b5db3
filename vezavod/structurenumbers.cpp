#include "vezavoder.h"

#include "model/base/checkednumber.h"

#include <algorithm>
#include <iterator>

namespace {

// A function object rather than a function, so that the tests of every value are inlined instead
// of called through a pointer.
constexpr auto WithinStructure = [](float value) { return IsWithin(value, -StructureValueLimit, StructureValueLimit); };

bool SiteHoldsNumbers(const tagPARM& p)
{
    const float values[] = {p.x, p.y, p.z, p.sx, p.sy, p.sz, p.occupancy, p.occupancyEsd, p.isotropic, p.isotropicEsd};
    return IsWithin(p.charge, -ChargeLimit, ChargeLimit) &&
           std::all_of(std::begin(values), std::end(values), WithinStructure);
}

bool DisplacementHoldsNumbers(const tagTHERM& t)
{
    return std::all_of(std::begin(t.values), std::end(t.values), WithinStructure) &&
           std::all_of(std::begin(t.esds), std::end(t.esds), WithinStructure);
}

}  // namespace

bool CVezavoder::HoldsStructureNumbers() const
{
    if (!std::all_of(std::begin(m_cell), std::end(m_cell), WithinStructure))
        return false;
    for (INT_PTR i = 0; i < m_aParms.GetSize(); ++i)
        if (!SiteHoldsNumbers(m_aParms[i]))
            return false;
    for (INT_PTR i = 0; i < m_aTherms.GetSize(); ++i)
        if (!DisplacementHoldsNumbers(m_aTherms[i]))
            return false;
    return true;
}
