// CDist: one atom found by a neighbour search: the centre it was found around, the atom's code,
// its distance and the distance's uncertainty. The distance list, the polyhedron builder and the
// distance histograms collect them in arrays held by value.
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/object.h"
#include "platform/core/types.h"

class CDist : public CObject {
public:
    CDist() = default;
    CDist(LONG centre, const SymmetryCode& code, float distance, float esd)
        : centre(centre), code(code), distance(distance), esd(esd)
    {
    }
    CDist(const CDist&) = default;
    CDist& operator=(const CDist&) = default;

    LONG centre = -1;  // parameter index of the centre atom; -1 for a search around a point
    SymmetryCode code;
    float distance = -999.0f;  // Å
    float esd = -999.0f;  // -999 when it was not computed
};
