// CObjectInfo: one object of a structure picture named by kind and index, with the screen
// rectangle where it was last drawn; the element of a structure's selection list.
#pragma once

#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/core/types.h"

enum ObjectKind : LONG {
    ObjectAtom = 1,
    ObjectBond = 2,
    ObjectAtomLabel = 3,
    ObjectBondLabel = 4,
    ObjectUserText = 5,
    ObjectLegend = 6,
    ObjectCoordinateSystem = 7,
};

class CObjectInfo : public CObject {
public:
    // The legend and the coordinate-system symbol are one per picture: their index is always 0.
    CObjectInfo(LONG kind = 0, LONG index = 0, const RECT& rect = RECT())
        : kind(kind), index(IsSingleton(kind) ? 0 : index), rect(rect)
    {
    }
    ~CObjectInfo() override = default;
    CObjectInfo(const CObjectInfo&) = default;
    CObjectInfo& operator=(const CObjectInfo&) = default;

    // Same kind and index; where it was drawn plays no part.
    BOOL IsSameObject(const CObjectInfo& other) const { return kind == other.kind && index == other.index; }
    friend bool operator==(const CObjectInfo& a, const CObjectInfo& b) { return a.IsSameObject(b); }

    static bool IsSingleton(LONG kind) { return kind == ObjectLegend || kind == ObjectCoordinateSystem; }

    LONG kind;
    LONG index;  // into the atoms, bonds, atom labels, bond labels or user texts
    CRect rect;  // device pixels
};
