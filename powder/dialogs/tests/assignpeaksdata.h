// A small assignment the tests of the assign-peaks dialog and its diagram share: calculated peaks
// at 10, 12, 14, 20, 21 and 30 degrees; observed peaks near all but 14 and 30, and one at 40
// without a partner, at half the diagram's scale of 1000.
#pragma once

#include "powder/peaks.h"

#include "platform/core/array.h"

#include <utility>

namespace assigntest {

constexpr float Unset = -999.0f;

inline CPeak Record(float calc, float obs, float intensityObs = Unset, float intensityCalc = Unset)
{
    CPeak p;
    p.twoThetaCalc = calc;
    p.twoThetaObs = obs;
    p.intensityObs = intensityObs;
    p.intensityCalc = intensityCalc;
    return p;
}

inline void Calculated(CArray<CPeak>& peaks)
{
    for (const float t : {10.0f, 12.0f, 14.0f, 20.0f, 21.0f, 30.0f})
        peaks.Add(Record(t, Unset, Unset, 100));
}

inline void Observed(CArray<CPeakObs>& peaks)
{
    for (const auto& [t, i] :
         {std::pair{10.05f, 500.0f}, {12.1f, 200.0f}, {20.2f, 100.0f}, {20.9f, 300.0f}, {40.0f, 50.0f}}) {
        CPeakObs p;
        p.twoTheta = t;
        p.intensity = i;
        peaks.Add(p);
    }
}

inline void Assignment(CArray<CPeak>& records)
{
    for (const CPeak& p : {Record(10, 10.05f, 500), Record(12, 12.1f, 200), Record(14, Unset), Record(20, 20.2f, 100),
                           Record(21, 20.9f, 300), Record(30, Unset), Record(Unset, 40, 50)})
        records.Add(p);
}

}  // namespace assigntest
