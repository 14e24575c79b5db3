// A site whose coordinates carry uncertainties of three widths, and the texts that show each at
// the decimals its uncertainty calls for: six, five and three.
#pragma once

#include "model/parms.h"

namespace measuredsite {

constexpr const char* Texts[3] = {"0.221998(5)", "0.66108(12)", "0.488(2)"};

inline void GiveCoordinates(CParm& site)
{
    const float xyz[3] = {0.221998f, 0.661077f, 0.487536f};
    const float esd[3] = {0.000005f, 0.00012f, 0.002f};
    for (int axis = 0; axis < 3; ++axis) {
        site.xyz[axis] = xyz[axis];
        site.esd[axis] = esd[axis];
    }
}

}  // namespace measuredsite
