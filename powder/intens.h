// One point of a powder profile. -999 marks an unset value.
#pragma once

#include "platform/core/object.h"

class CIntens : public CObject {
    DECLARE_SERIAL(CIntens)
public:
    CIntens() = default;
    CIntens(const CIntens&) = default;
    CIntens& operator=(const CIntens&) = default;

    float twoTheta = -999.0f;
    float iObs = -999.0f;
    float iCalc = -999.0f;
    float iObsRel = -999.0f;  // scaled so that the largest point is 1000
    float iCalcRel = -999.0f;
};
