// Connectivity rules: the structure's named bonds as the engine sees them, each joining two
// parameter-list sites given by their symmetry codes, with the rotatable mark the engine uses for
// flexible molecules. A created bond refers to its rule by index; rules are only appended, never
// removed, between the times the structure is replaced.
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;

// Flag byte 1: the bond may rotate.
constexpr BYTE ConnRotatable = 0x10;

class CConn : public CObject {
    DECLARE_SERIAL(CConn)
public:
    CConn();
    CConn(const CConn&) = default;
    CConn& operator=(const CConn&) = default;

    bool IsRotatable() const { return (flags[1] & ConnRotatable) != 0; }
    // The 24-byte rule of record 292.
    void Serialize(CArchive& ar) override;

    SymmetryCode first;
    SymmetryCode second;
    float value;  // read by the engine's bond lines; -999 when not set
    BYTE flags[4];
};

class CConns : public CObject {
    DECLARE_SERIAL(CConns)
public:
    CConns();
    CConns(const CConns&) = delete;
    CConns& operator=(const CConns&) = delete;

    void RemoveAll();
    // The first rule joining the two codes' sites, in either order; translations and operators
    // are not compared. -1 when none does.
    int FindRule(const SymmetryCode& a, const SymmetryCode& b) const;
    // Record 292. Storing writes the whole record, nothing without rules; loading starts at the
    // version word, the caller having taken tag and length.
    void Serialize(CArchive& ar) override;

    CArray<CConn> conns;
};
