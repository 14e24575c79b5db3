/*
 * Passes the date and crystal data blocks through an archive one field at a time, so the order of
 * the calls fixes the stored layout.
 */
#include "structureblocks.h"

#include "model/base/recordfields.h"

void TransferRecord(CArchive& ar, VezavodDate& date)
{
    TransferField(ar, date.year);
    TransferField(ar, date.month);
    TransferField(ar, date.day);
}

void TransferRecord(CArchive& ar, tagCRYSTALDATA& data)
{
    // Reordering this list would shift values between fields in records already stored.
    for (float* v : {&data.volume, &data.volumeEsd, &data.density, &data.measuredDensity, &data.formulaWeight,
                     &data.measuredFormulaWeight, &data.meltingPoint})
        TransferField(ar, *v);
    TransferField(ar, data.Z);
    TransferField(ar, data.rAll);
    TransferField(ar, data.rObserved);
}
