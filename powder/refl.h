// One reflection of a powder pattern: Miller indices, multiplicity and the observed and
// calculated positions, amplitudes and intensities. -999 marks an unset value.
#pragma once

#include "platform/core/object.h"
#include "platform/core/types.h"

class CCell;

class CRefl : public CObject {
    DECLARE_SERIAL(CRefl)
public:
    CRefl() = default;
    CRefl(const CRefl&) = default;
    CRefl& operator=(const CRefl&) = default;

    // 44 bytes: the four indices, then the stored values as floats. The relative intensities are
    // not stored; reading leaves them as they are.
    void Serialize(CArchive& ar) override;
    // 24 bytes: the four indices, twoThetaObs, fObs, iObs and fwhm as floats; reading leaves the
    // other values as they are.
    void SerializeShort(CArchive& ar);
    // Every field at full precision, for undo snapshots.
    void SerializeWhole(CArchive& ar);

    // d, both positions and sin^2(Theta) from the cell and wavelength, then the missing one of
    // |F| and intensity on each side through the Lorentz-polarisation factor and the multiplicity
    // (2 when it is not above 0). Returns 0 when nothing could be computed, 1 when only the
    // geometry was set, 2 when the intensities were converted too.
    int CalcGeometry(float wavelength, const CCell* cell, int multiplicity, int lpMode);

    SHORT h = -999;
    SHORT k = -999;
    SHORT l = -999;
    // -n (-48..-1): merged into an equivalent reflection of multiplicity n.
    SHORT multiplicity = -999;
    double twoThetaObs = -999.0;
    double twoThetaCalc = -999.0;
    double sinSqTheta = -999.0;
    double d = -999.0;
    double fObs = -999.0;
    double fCalc = -999.0;
    double iObs = -999.0;
    double iObsRel = -999.0;  // scaled so that the largest is 1000
    double iCalc = -999.0;
    double iCalcRel = -999.0;
    double fwhm = -999.0;
};
