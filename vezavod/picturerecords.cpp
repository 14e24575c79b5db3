/*
 * Moves the picture's fixed-size records between memory and an archive, with one function for both
 * directions: the archive's mode decides whether a field is read or written. The order of the
 * calls is the byte layout of the record, so a field moved, added or resized changes the stored
 * format and has to agree with the record size constants in the header.
 */
#include "picturerecords.h"

#include "model/base/recordfields.h"

// Data that ends early raises an exception, so a caller that gets control back after loading has
// all count bytes.
void TransferBytes(CArchive& ar, BYTE* bytes, UINT count)
{
    if (ar.IsStoring())
        ar.Write(bytes, count);
    else if (ar.Read(bytes, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void InitAtomTypeRecord(tagATOMTYPE& type)
{
    type = tagATOMTYPE{};
    type.Charge = -999.0f;
    type.EffectiveRadius = -999.0f;
    // ReadTypeRecord refuses a negative length and WriteRecordStream stores 0 in its place, so
    // this -1 stays in memory.
    type.ExtraLength = -1;
}

void TransferRecord(CArchive& ar, tagATOMTYPE& type)
{
    TransferField(ar, type.Element);
    TransferField(ar, type.ComponentCount);
    TransferField(ar, type.ComponentElements);
    TransferField(ar, type.ComponentCharges);
    TransferField(ar, type.ComponentColors);
    TransferField(ar, type.Charge);
    TransferField(ar, type.EffectiveRadius);
    TransferField(ar, type.DesignIndex);
    TransferField(ar, type.ExtraLength);
}

void TransferRecord(CArchive& ar, tagBONDTYPE& type)
{
    // Moved field by field: the 26 stored bytes have no gap after the 16-bit flag, where the
    // structure in memory may have one.
    TransferField(ar, type.first);
    TransferField(ar, type.second);
    TransferField(ar, type.minimum);
    TransferField(ar, type.maximum);
    TransferField(ar, type.flag);
    TransferField(ar, type.DesignIndex);
    TransferField(ar, type.ExtraLength);
}

void TransferRecord(CArchive& ar, tagATOM& atom)
{
    SerializeSymmetryCode(ar, atom.code);
    TransferField(ar, atom.DesignIndex);
    TransferField(ar, atom.LabelIndex);
    TransferField(ar, atom.displayFlag);
    TransferField(ar, atom.flags);
    TransferField(ar, atom.extra);
}

void TransferRecord(CArchive& ar, tagBOND& bond)
{
    TransferField(ar, bond.first);
    TransferField(ar, bond.second);
    TransferField(ar, bond.links);
    TransferField(ar, bond.value);
    TransferField(ar, bond.extra);
    TransferField(ar, bond.DesignIndex);
    TransferField(ar, bond.LabelIndex);
    TransferField(ar, bond.displayFlag);
    TransferField(ar, bond.last);
}
