#include "refl.h"

#include "model/base/recordfields.h"

IMPLEMENT_SERIAL(CRefl, CObject, 0)

namespace {

// The record keeps single precision.
void TransferAsFloat(CArchive& ar, double& value)
{
    if (ar.IsStoring()) {
        ar << float(value);
        return;
    }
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

void CRefl::SerializeShort(CArchive& ar)
{
    TransferIndices(ar, *this);
    for (double* v : {&twoThetaObs, &fObs, &iObs, &fwhm})
        TransferAsFloat(ar, *v);
}

void CRefl::SerializeWhole(CArchive& ar)
{
    TransferIndices(ar, *this);
    for (double* v : {&twoThetaObs, &twoThetaCalc, &sinSqTheta, &d, &fObs, &fCalc, &iObs, &iObsRel, &iCalc, &iCalcRel,
                      &fwhm})
        TransferField(ar, *v);
}
