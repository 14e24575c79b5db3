// The value the model stores for a charge, radius or length that is not given, and a point
// compared coordinate by coordinate.
#pragma once

#include <gtest/gtest.h>

namespace modelchecks {

constexpr float Undefined = -999.0f;

inline void ExpectPoint(const float* p, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(p[0], x, tolerance);
    EXPECT_NEAR(p[1], y, tolerance);
    EXPECT_NEAR(p[2], z, tolerance);
}

}  // namespace modelchecks
