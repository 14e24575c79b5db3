/*
 * Stores a reflection in three layouts and derives its d, angles and missing amplitudes or
 * intensities from cell and wavelength. The layouts share the leading indices and multiplicity and
 * differ in which values follow and in their precision. Field order is the format, so loading must
 * use the method that stored the data.
 */
#include "refl.h"

#include "angles.h"

#include "model/base/cell.h"
#include "model/base/recordfields.h"

#include <cmath>

IMPLEMENT_SERIAL(CRefl, CObject, 0)

namespace {

// The record keeps single precision.
void TransferAsFloat(CArchive& ar, double& value)
{
    if (ar.IsStoring()) {
        ar << float(value);
        return;
    }
    // The marker -999 is exact in single precision, so tests for unset values still hold after
    // loading.
    float stored;
    ar >> stored;
    value = stored;
}

void TransferIndices(CArchive& ar, CRefl& r)
{
    TransferField(ar, r.h);
    TransferField(ar, r.k);
    TransferField(ar, r.l);
    TransferField(ar, r.multiplicity);
}

}  // namespace

void CRefl::Serialize(CArchive& ar)
{
    TransferIndices(ar, *this);
    for (double* v : {&twoThetaObs, &twoThetaCalc, &sinSqTheta, &d, &fObs, &fCalc, &iObs, &iCalc, &fwhm})
        TransferAsFloat(ar, *v);
}

// Loading leaves the calculated values, d and sinSqTheta as they were.
void CRefl::SerializeShort(CArchive& ar)
{
    TransferIndices(ar, *this);
    for (double* v : {&twoThetaObs, &fObs, &iObs, &fwhm})
        TransferAsFloat(ar, *v);
}

void CRefl::SerializeWhole(CArchive& ar)
{
    TransferIndices(ar, *this);
    for (double* v :
         {&twoThetaObs, &twoThetaCalc, &sinSqTheta, &d, &fObs, &fCalc, &iObs, &iObsRel, &iCalc, &iCalcRel, &fwhm})
        TransferField(ar, *v);
}

int CRefl::CalcGeometry(float wavelength, const CCell* cell, int multiplicity, int lpMode)
{
    if (!cell)
        return 0;
    d = cell->GetDSpacing(h, k, l);
    if (d == -999.0 || wavelength == -999.0f)
        return 0;
    const double s = wavelength / (2 * d);
    // Bragg's law has no angle here: wavelength 1.5 with d 0.5 gives 1.5. With d 1.5 it gives 0.5,
    // hence 2Theta 60.
    if (!(s >= -1 && s <= 1)) {
        twoThetaObs = twoThetaCalc = -999.0;
        return 1;
    }
    const double theta = std::asin(s);
    twoThetaObs = twoThetaCalc = 2 * theta * DegreesPerRadian;
    sinSqTheta = std::sin(theta) * std::sin(theta);
    if (fObs == -999.0 && fCalc == -999.0 && iObs == -999.0 && iCalc == -999.0)
        return 1;
    const double factor = LorentzPolarisation(theta, lpMode) * (multiplicity > 0 ? multiplicity : 2);
    auto convert = [factor](double& f, double& i) {
        // Fills whichever of the pair is missing: with factor 4, F 10 gives I 400 and back. If
        // both are set, neither changes.
        if (f != -999.0 && i == -999.0)
            i = f * f * factor;
        else if (f == -999.0 && i >= 0)
            f = std::sqrt(i / factor);
    };
    convert(fObs, iObs);
    convert(fCalc, iCalc);
    return 2;
}
