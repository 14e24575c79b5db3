#include "siterecords.h"

#include "model/base/recordfields.h"

#include <cstring>

void TransferRecord(CArchive& ar, tagPARM& parm)
{
    TransferField(ar, parm.element);
    TransferField(ar, parm.hydrogens);
    TransferField(ar, parm.label);
    for (float* v :
         {&parm.charge, &parm.x, &parm.y, &parm.z, &parm.sx, &parm.sy, &parm.sz, &parm.occupancy, &parm.occupancyEsd})
        TransferField(ar, *v);
    TransferField(ar, parm.wyckoff);
    TransferField(ar, parm.multiplicity);
    TransferField(ar, parm.displacementKind);
    TransferField(ar, parm.flags);
    TransferField(ar, parm.isotropic);
    TransferField(ar, parm.isotropicEsd);
    TransferField(ar, parm.attachedTo);
    TransferField(ar, parm.atomType);
}

void InitParm(tagPARM& parm)
{
    std::memset(&parm, 0, sizeof parm);
    for (float* v : {&parm.charge, &parm.x, &parm.y, &parm.z, &parm.sx, &parm.sy, &parm.sz, &parm.occupancy,
                     &parm.occupancyEsd, &parm.isotropic, &parm.isotropicEsd})
        *v = Unset;
    parm.wyckoff = '?';
    parm.attachedTo = -1;
    parm.atomType = -1;
}

bool HasPosition(const tagPARM& parm)
{
    return parm.x != Unset && parm.y != Unset && parm.z != Unset;
}

void TransferRecord(CArchive& ar, tagTHERM& therm)
{
    TransferField(ar, therm.parm);
    TransferField(ar, therm.values);
    TransferField(ar, therm.esds);
}

void TransferRecord(CArchive& ar, tagDISORDER& disorder)
{
    TransferField(ar, disorder.parm);
    TransferField(ar, disorder.assembly);
    TransferField(ar, disorder.group);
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
