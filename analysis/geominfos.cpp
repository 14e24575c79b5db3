/*
 * Keeps the measured distances, angles and torsions in three lists and moves them to and from an
 * archive in two forms. The record form has a tag, length, version and count before compact
 * entries, and leaves out empty lists; the backup form writes every list with fields at full
 * width. Both go through the SerializeFields of each entry, where one sequence of transfers serves
 * storing and loading, so a change in the order of its fields changes both directions and both
 * forms at once. Adding goes through a search for the same atoms, which keeps a list free of
 * repeats.
 */
#include "geominfos.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_SERIAL(CGeomDist, CObject, 0)
IMPLEMENT_SERIAL(CGeomAngle, CObject, 0)
IMPLEMENT_SERIAL(CGeomTorsion, CObject, 0)

namespace {

constexpr LONG DistancesTag = 352;
constexpr LONG AnglesTag = 353;
constexpr LONG TorsionsTag = 354;
constexpr LONG RecordVersion = 1;
constexpr INT_PTR GrowBy = 16;

// An int field that a record holds in one byte, and the full field in the undo form.
void TransferFlag(CArchive& ar, int& v, int whole)
{
    if (whole) {
        TransferField(ar, v);
        return;
    }
    // Only the low eight bits fit into the entry: 300 is stored as 44, and a value read back lies
    // between 0 and 255.
    BYTE b = BYTE(v);
    TransferField(ar, b);
    v = b;
}

// The byte that closes an angle or torsion entry: written 0, read and dropped.
void TransferPadding(CArchive& ar)
{
    BYTE pad = 0;
    TransferField(ar, pad);
}

template <typename T>
void StoreRecord(CArchive& ar, LONG tag, LONG entrySize, CArray<T>& array)
{
    const LONG count = LONG(array.GetSize());
    // An empty list leaves no record at all, so a reader of the file must not count on finding all
    // three tags.
    if (count == 0)
        return;
    // The length counts what follows it: 8 bytes for version and count, then the entries. Three
    // distances give 8 + 3 * 26 = 86.
    ar << tag << LONG(8 + entrySize * count) << RecordVersion << count;
    for (INT_PTR i = 0; i < count; ++i)
        array[i].Serialize(ar);
}

template <typename T>
void LoadRecord(CArchive& ar, CArray<T>& array)
{
    LONG version;
    // The version is read only to get to the count behind it; its value decides nothing here.
    ar >> version;
    LoadArrayElements(ar, array, ReadRecordCount(ar), [](CArchive& a, T& entry) { entry.Serialize(a); });
}

template <typename T>
void SerializeWhole(CArchive& ar, CArray<T>& array)
{
    if (ar.IsStoring()) {
        // The count is written even when it is 0. There are no tags in this form, so the lists are
        // told apart by their order alone.
        ar << LONG(array.GetSize());
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            array[i].SerializeFields(ar, 1);
        return;
    }
    LoadArrayElements(ar, array, ReadRecordCount(ar), [](CArchive& a, T& entry) { entry.SerializeFields(a, 1); });
}

template <typename T>
int AddEntry(CArray<T>& array, const T& entry)
{
    // When the atoms are already listed, the value and esd of the new entry are dropped and the
    // old index is returned. The search runs through the whole list for each new entry.
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i].SameAtoms(entry))
            return int(i);
    return int(array.Add(entry));
}

}  // namespace

// CGeomDist

void CGeomDist::Serialize(CArchive& ar)
{
    SerializeFields(ar, 0);
}

void CGeomDist::SerializeFields(CArchive& ar, int whole)
{
    for (SymmetryCode& code : codes)
        SerializeSymmetryCode(ar, code);
    TransferField(ar, distance);
    TransferField(ar, esd);
    TransferFlag(ar, marker, whole);
    TransferFlag(ar, bondFlag, whole);
}

bool CGeomDist::SameAtoms(const CGeomDist& other) const
{
    return std::equal(std::begin(codes), std::end(codes), std::begin(other.codes));
}

// CGeomAngle

void CGeomAngle::Serialize(CArchive& ar)
{
    SerializeFields(ar, 0);
}

void CGeomAngle::SerializeFields(CArchive& ar, int whole)
{
    for (SymmetryCode& code : codes)
        SerializeSymmetryCode(ar, code);
    TransferField(ar, angle);
    TransferField(ar, esd);
    TransferFlag(ar, marker, whole);
    // The second byte that a distance uses for its bond flag has no field here; the padding fills
    // its place in the record entry.
    if (!whole)
        TransferPadding(ar);
}

bool CGeomAngle::SameAtoms(const CGeomAngle& other) const
{
    return std::equal(std::begin(codes), std::end(codes), std::begin(other.codes));
}

// CGeomTorsion

void CGeomTorsion::Serialize(CArchive& ar)
{
    SerializeFields(ar, 0);
}

void CGeomTorsion::SerializeFields(CArchive& ar, int whole)
{
    for (SymmetryCode& code : codes)
        SerializeSymmetryCode(ar, code);
    TransferField(ar, torsion);
    TransferField(ar, esd);
    TransferFlag(ar, marker, whole);
    if (!whole)
        TransferPadding(ar);
}

bool CGeomTorsion::SameAtoms(const CGeomTorsion& other) const
{
    return std::equal(std::begin(codes), std::end(codes), std::begin(other.codes));
}

// CGeomInfos

CGeomInfos::CGeomInfos()
{
    RemoveAll();
}

int CGeomInfos::AddDistance(const CGeomDist& entry)
{
    return AddEntry(distances, entry);
}

int CGeomInfos::AddAngle(const CGeomAngle& entry)
{
    return AddEntry(angles, entry);
}

int CGeomInfos::AddTorsion(const CGeomTorsion& entry)
{
    return AddEntry(torsions, entry);
}

void CGeomInfos::RemoveAll()
{
    // The constructor comes through here too, which gives the new lists their growth step.
    distances.SetSize(0, GrowBy);
    angles.SetSize(0, GrowBy);
    torsions.SetSize(0, GrowBy);
}

void CGeomInfos::SerializeRecords(CArchive& ar, int kind)
{
    if (ar.IsStoring()) {
        // The sizes must match what SerializeFields writes with whole 0, as the record length is
        // worked out from them: 8 bytes per code, two floats and two single bytes, so 2 * 8 + 8 +
        // 2 = 26.
        StoreRecord(ar, DistancesTag, 26, distances);
        StoreRecord(ar, AnglesTag, 34, angles);
        StoreRecord(ar, TorsionsTag, 42, torsions);
        return;
    }
    switch (kind) {
    case 0:
        LoadRecord(ar, distances);
        break;
    case 1:
        LoadRecord(ar, angles);
        break;
    case 2:
        LoadRecord(ar, torsions);
        break;
    default:
        AfxThrowInvalidArgException();
    }
}

void CGeomInfos::SerializeBackup(CArchive& ar)
{
    // SerializeWhole both stores and loads, so this order is the format.
    SerializeWhole(ar, distances);
    SerializeWhole(ar, angles);
    SerializeWhole(ar, torsions);
}
