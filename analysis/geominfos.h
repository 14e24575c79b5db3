// The reported geometry of a structure: distances, angles and torsion angles that the user
// measured or an imported file reported, each naming its atoms by symmetry code. Two entries of a
// kind are the same when their codes are equal in the same order (A-B is not B-A).
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

class CGeomDist : public CObject {
    DECLARE_SERIAL(CGeomDist)
public:
    CGeomDist() = default;
    CGeomDist(const CGeomDist&) = default;
    CGeomDist& operator=(const CGeomDist&) = default;

    // The 26-byte entry of record 352; marker and bond flag travel as one byte each.
    void Serialize(CArchive& ar) override;
    // whole 0: the record entry; whole 1: every field at full width.
    void SerializeFields(CArchive& ar, int whole);
    bool SameAtoms(const CGeomDist& other) const;

    SymmetryCode codes[2];
    float distance = -999.0f;  // Å
    float esd = -999.0f;
    int marker = 0;
    int bondFlag = 0;  // 1 when a created bond joined the two atoms when the entry was made
};

class CGeomAngle : public CObject {
    DECLARE_SERIAL(CGeomAngle)
public:
    CGeomAngle() = default;
    CGeomAngle(const CGeomAngle&) = default;
    CGeomAngle& operator=(const CGeomAngle&) = default;

    // The 34-byte entry of record 353; its last byte is written 0 and dropped on reading.
    void Serialize(CArchive& ar) override;
    void SerializeFields(CArchive& ar, int whole);
    bool SameAtoms(const CGeomAngle& other) const;

    SymmetryCode codes[3];  // the vertex in the middle
    float angle = -999.0f;  // degrees
    float esd = -999.0f;
    int marker = 0;
};

class CGeomTorsion : public CObject {
    DECLARE_SERIAL(CGeomTorsion)
public:
    CGeomTorsion() = default;
    CGeomTorsion(const CGeomTorsion&) = default;
    CGeomTorsion& operator=(const CGeomTorsion&) = default;

    // The 42-byte entry of record 354; its last byte is written 0 and dropped on reading.
    void Serialize(CArchive& ar) override;
    void SerializeFields(CArchive& ar, int whole);
    bool SameAtoms(const CGeomTorsion& other) const;

    SymmetryCode codes[4];
    float torsion = -999.0f;  // degrees
    float esd = -999.0f;
    int marker = 0;
};

class CGeomInfos : public CObject {
public:
    CGeomInfos();

    // The index of the entry with the same atoms, left as it is, or of the appended copy.
    int AddDistance(const CGeomDist& entry);
    int AddAngle(const CGeomAngle& entry);
    int AddTorsion(const CGeomTorsion& entry);
    void RemoveAll();
    // Storing: records 352, 353 and 354 for the lists that are not empty (kind is not used).
    // Loading: one record of kind 0 (352), 1 (353) or 2 (354), after its tag and length, which
    // replaces that list.
    void SerializeRecords(CArchive& ar, int kind);
    // The undo-snapshot form: the three lists with every field.
    void SerializeBackup(CArchive& ar);

    CArray<CGeomDist> distances;
    CArray<CGeomAngle> angles;
    CArray<CGeomTorsion> torsions;
};
