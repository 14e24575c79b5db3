// Peaks of a powder pattern: an observed peak, a peak of a peak list with its observed and
// calculated sides, and the peak-assignment window's working copy of such a peak. -999 marks an
// unset value.
#pragma once

#include "platform/core/object.h"
#include "platform/core/types.h"

class CPeakObs : public CObject {
    DECLARE_SERIAL(CPeakObs)
public:
    CPeakObs() = default;
    CPeakObs(const CPeakObs&) = default;
    CPeakObs& operator=(const CPeakObs&) = default;

    // twoTheta, intensity: 8 bytes.
    void Serialize(CArchive& ar) override;

    float twoTheta = -999.0f;
    float intensity = -999.0f;
};

class CPeak : public CObject {
    DECLARE_SERIAL(CPeak)
public:
    CPeak() = default;
    CPeak(const CPeak&) = default;
    CPeak& operator=(const CPeak&) = default;

    // 16 bytes, calculated before observed: twoThetaCalc, twoThetaObs, intensityCalc,
    // intensityObs.
    void Serialize(CArchive& ar) override;

    // A 2Theta block: twoThetaObs in [-180, 0).
    bool IsBlock() const { return twoThetaObs >= -180.0f && twoThetaObs < 0.0f; }

    // In a peak list a negative value is the negated upper end of a 2Theta block.
    float twoThetaObs = -999.0f;
    float intensityObs = -999.0f;
    // In a peak list the position, or the lower end of a block.
    float twoThetaCalc = -999.0f;
    float intensityCalc = -999.0f;
};

// Shares CPeak's run-time class and stored form; the rest is screen state of the assignment
// window.
class CAssignPeak : public CPeak {
public:
    CAssignPeak() = default;
    explicit CAssignPeak(const CPeak& peak) : CPeak(peak) {}
    CAssignPeak(const CAssignPeak&) = default;
    CAssignPeak& operator=(const CAssignPeak&) = default;
    ~CAssignPeak() override = default;

    RECT blockRect;  // the box of a 2Theta block
    RECT pairRect;  // the handle at the calculated end of an assigned pair
    RECT freeCalcRect;  // the handle of an unassigned calculated peak
    RECT freeObsRect;  // the handle of an unassigned observed peak
    POINT lineStart{-999, -999};  // the assignment line, observed end
    POINT lineEnd{-999, -999};  // and calculated end
};
