/*
 * Holds the connectivity rules and moves them to and from record 292. A rule is found by the
 * parameter-list sites of its two codes, through a scan of the list that returns the index by
 * which others refer to it. Loading replaces the whole list.
 */
#include "conns.h"

#include "atoms.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

IMPLEMENT_SERIAL(CConn, CObject, 0)
IMPLEMENT_SERIAL(CConns, CObject, 0)

namespace {

constexpr LONG ConnsTag = 292;
constexpr LONG ConnsVersion = 1;
// The value and the four flag bytes take 8 bytes, which leaves 8 for each of the two symmetry
// codes.
constexpr LONG ConnBytes = 24;

}  // namespace

CConn::CConn() : value(-999.0f), flags{}
{
    first.parmIndex = -1;
    second.parmIndex = -1;
}

void CConn::Serialize(CArchive& ar)
{
    SerializeSymmetryCode(ar, first);
    SerializeSymmetryCode(ar, second);
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
    for (BYTE& flag : flags) {
        if (ar.IsStoring())
            ar << flag;
        else
            ar >> flag;
    }
}

CConns::CConns()
{
    RemoveAll();
}

void CConns::RemoveAll()
{
    conns.RemoveAll();
}

// With several rules between the same sites the lowest index wins, whatever their symmetry codes
// say beyond parmIndex.
int CConns::FindRule(const SymmetryCode& a, const SymmetryCode& b) const
{
    for (INT_PTR i = 0; i < conns.GetSize(); ++i) {
        const LONG p = conns[i].first.parmIndex;
        const LONG q = conns[i].second.parmIndex;
        if ((p == a.parmIndex && q == b.parmIndex) || (p == b.parmIndex && q == a.parmIndex))
            return int(i);
    }
    return -1;
}

void CConns::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(conns.GetSize());
        if (count == 0)
            return;
        // Three rules, for example, give a length of 8 + 72 = 80.
        ar << ConnsTag << LONG(8 + ConnBytes * count) << ConnsVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            conns[i].Serialize(ar);
        return;
    }
    LONG version;
    ar >> version;
    const LONG count = ReadRecordCount(ar);
    // Rule by rule, so that a damaged count meets the end of the data before it can claim memory.
    RemoveAll();
    for (LONG i = 0; i < count; ++i) {
        CConn rule;
        rule.Serialize(ar);
        conns.Add(rule);
    }
}
