/*
 * Moves site records between memory, an archive and a byte buffer. For sites, displacements and
 * disorder groups one field walker sets the order, and both the archive transfer and the byte
 * store run through it, so the two keep the same field order. Connections and hydrogen-bond links
 * go through an archive only, field by field. The initialisers set the unset mark that the
 * position test looks for.
 */
#include "siterecords.h"

#include "model/base/recordfields.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

// Every field of a site in record order, given to field(value); for a site or a const one.
template <typename Parm, typename Field>
void EachParmField(Parm& parm, Field field)
{
    // The order of these calls is the record format: 10 bytes up to the label, 36 for nine floats,
    // 4 single bytes and 16 for the last four fields make 66. Alignment can make the structure
    // itself larger, so it is not copied whole.
    field(parm.element);
    field(parm.hydrogens);
    field(parm.label);
    for (auto* v :
         {&parm.charge, &parm.x, &parm.y, &parm.z, &parm.sx, &parm.sy, &parm.sz, &parm.occupancy, &parm.occupancyEsd})
        field(*v);
    field(parm.wyckoff);
    field(parm.multiplicity);
    field(parm.displacementKind);
    field(parm.flags);
    field(parm.isotropic);
    field(parm.isotropicEsd);
    field(parm.attachedTo);
    field(parm.atomType);
}

template <typename Therm, typename Field>
void EachThermField(Therm& therm, Field field)
{
    field(therm.parm);
    field(therm.values);
    field(therm.esds);
}

template <typename Disorder, typename Field>
void EachDisorderField(Disorder& disorder, Field field)
{
    field(disorder.parm);
    field(disorder.assembly);
    field(disorder.group);
}

// Fields into bytes as the archive stores them: little-endian, a float by its bits, an array
// element by element.
class FieldBytes {
public:
    explicit FieldBytes(BYTE* out) : m_at(out) {}

    template <typename T>
    void operator()(const T& value)
    {
        if constexpr (std::is_array_v<T>) {
            for (const auto& v : value)
                (*this)(v);
        } else {
            using Bits = std::conditional_t<sizeof(T) == 1, BYTE, std::conditional_t<sizeof(T) == 2, WORD, DWORD>>;
            // A field wider than four bytes stops the build here instead of being cut short.
            static_assert(sizeof(T) == sizeof(Bits));
            const Bits bits = std::bit_cast<Bits>(value);
            // The lowest byte goes first: 0x1234 is written as 34 12.
            for (size_t i = 0; i < sizeof bits; ++i)
                *m_at++ = BYTE(bits >> (8 * i));
        }
    }

private:
    BYTE* m_at;
};

}  // namespace

void TransferRecord(CArchive& ar, tagPARM& parm)
{
    EachParmField(parm, [&ar](auto& v) { TransferField(ar, v); });
}

void StoreRecord(const tagPARM& parm, BYTE* out)
{
    EachParmField(parm, FieldBytes(out));
}

void StoreRecord(const tagTHERM& therm, BYTE* out)
{
    EachThermField(therm, FieldBytes(out));
}

void InitParm(tagPARM& parm)
{
    std::memset(&parm, 0, sizeof parm);
    // Zero is a valid coordinate or charge, so the floats need the unset mark after the clearing;
    // a float added to the structure has to be listed here too.
    for (float* v : {&parm.charge, &parm.x, &parm.y, &parm.z, &parm.sx, &parm.sy, &parm.sz, &parm.occupancy,
                     &parm.occupancyEsd, &parm.isotropic, &parm.isotropicEsd})
        *v = Unset;
    parm.wyckoff = '?';
    parm.attachedTo = -1;
    parm.atomType = -1;
}

bool HasPosition(const tagPARM& parm)
{
    // Exact comparison works because -999 is exact in a float; one unset coordinate is enough for
    // false.
    return parm.x != Unset && parm.y != Unset && parm.z != Unset;
}

bool HasBValues(const tagPARM& parm)
{
    return parm.displacementKind == 2 || parm.displacementKind == 5;
}

void TransferRecord(CArchive& ar, tagTHERM& therm)
{
    EachThermField(therm, [&ar](auto& v) { TransferField(ar, v); });
}

void TransferRecord(CArchive& ar, tagDISORDER& disorder)
{
    EachDisorderField(disorder, [&ar](auto& v) { TransferField(ar, v); });
}

void StoreRecord(const tagDISORDER& disorder, BYTE* out)
{
    EachDisorderField(disorder, FieldBytes(out));
}

void TransferRecord(CArchive& ar, tagCONN& conn)
{
    SerializeSymmetryCode(ar, conn.first);
    SerializeSymmetryCode(ar, conn.second);
    TransferField(ar, conn.value);
    TransferField(ar, conn.extra);
}

void InitConnEntry(tagCONN& conn)
{
    conn = tagCONN{};
    conn.value = Unset;
}

tagCONN MakeConnEntry(LONG first, LONG second, float value)
{
    tagCONN conn;
    // Clears the translations and flag bytes, which the lines below leave alone.
    InitConnEntry(conn);
    conn.first.parmIndex = first;
    conn.second.parmIndex = second;
    conn.value = value;
    return conn;
}

void TransferRecord(CArchive& ar, tagHBONDLINK& link)
{
    for (SymmetryCode& code : link.codes)
        SerializeSymmetryCode(ar, code);
    TransferField(ar, link.extra);
}
