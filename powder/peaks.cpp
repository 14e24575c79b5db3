/*
 * Stores both peak classes field by field. The order of the transfers is the stored layout, so
 * changing it would misread existing data.
 */
#include "peaks.h"

#include "model/base/recordfields.h"

IMPLEMENT_SERIAL(CPeakObs, CObject, 0)
IMPLEMENT_SERIAL(CPeak, CObject, 0)

void CPeakObs::Serialize(CArchive& ar)
{
    TransferField(ar, twoTheta);
    TransferField(ar, intensity);
}

void CPeak::Serialize(CArchive& ar)
{
    TransferField(ar, twoThetaCalc);
    TransferField(ar, twoThetaObs);
    TransferField(ar, intensityCalc);
    TransferField(ar, intensityObs);
}
