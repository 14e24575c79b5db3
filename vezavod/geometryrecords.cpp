/*
 * Moves the four kinds of geometry record through an archive in one shared layout: symmetry codes
 * first, then the floats, then two single bytes. Each TransferRecord only lists its fields for
 * TransferGeometry, so that order is the stored format and must not change.
 */
#include "geometryrecords.h"

#include "model/base/recordfields.h"

namespace {

// Every geometry record is its codes, its floats and two bytes.
template <std::size_t Codes, std::size_t Floats>
void TransferGeometry(CArchive& ar, SymmetryCode (&codes)[Codes], float* const (&floats)[Floats], BYTE& publish,
                      BYTE& extra)
{
    for (SymmetryCode& code : codes)
        SerializeSymmetryCode(ar, code);
    for (float* v : floats)
        TransferField(ar, *v);
    TransferField(ar, publish);
    TransferField(ar, extra);
}

}  // namespace

void TransferRecord(CArchive& ar, tagGEOMDIST& record)
{
    // The bond flag takes the place of the last byte, which the other kinds call extra. With two
    // codes of 8 bytes, two floats and two bytes this makes 26.
    TransferGeometry(ar, record.codes, {&record.distance, &record.esd}, record.publish, record.bond);
}

void TransferRecord(CArchive& ar, tagGEOMANGLE& record)
{
    TransferGeometry(ar, record.codes, {&record.angle, &record.esd}, record.publish, record.extra);
}

void TransferRecord(CArchive& ar, tagGEOMTORSION& record)
{
    TransferGeometry(ar, record.codes, {&record.angle, &record.esd}, record.publish, record.extra);
}

void TransferRecord(CArchive& ar, tagGEOMHBOND& record)
{
    float* const values[] = {&record.values[0], &record.values[1], &record.values[2], &record.values[3],
                             &record.values[4], &record.values[5], &record.values[6], &record.values[7]};
    TransferGeometry(ar, record.codes, values, record.publish, record.extra);
}
