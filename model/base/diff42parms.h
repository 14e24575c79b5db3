// The element classes of the engine-job data that the program-wide resources also hold: a pair
// of atom types with its two-body potential parameters, a set of covalent parameters, and a rigid
// body (a molecule in Cartesian coordinates) with its atom and bond records. -999 marks an unset
// charge, distance or parameter.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

constexpr int RigidNameSize = 32;  // at most 31 characters and a terminating zero

class CDiff42AtomTypePair : public CObject {
    DECLARE_SERIAL(CDiff42AtomTypePair)
public:
    CDiff42AtomTypePair();
    CDiff42AtomTypePair(const CDiff42AtomTypePair& other) : CDiff42AtomTypePair() { *this = other; }
    CDiff42AtomTypePair& operator=(const CDiff42AtomTypePair& other);

    // The same two element codes with charges closer than 0.01, in the same or swapped order.
    BOOL IsSamePair(const CDiff42AtomTypePair& other) const;
    // Takes the other pair's distance and parameters where this pair has none; TRUE when any was
    // taken.
    BOOL FillUndefinedFrom(const CDiff42AtomTypePair& other);
    // The element symbol of type 0 or 1 ("Du" for 0), then its charge ("O-2", "Si+4") unless it
    // is unset.
    CString& FormatAtomType(int which, CString& buffer) const;
    // One line of a pair table of the engine protocol: two symbols with their charges, then the
    // repulsion distance (kind 0), the two Lennard-Jones parameters (kind 1) or the four
    // Buckingham parameters (kind 2). FALSE, nothing changed, when the line does not fit the kind
    // or names no element.
    BOOL ParseProtocolLine(const char* text, int kind);

    // 64 bytes: the four bytes, the three floats, the six doubles; values are not stored.
    void Serialize(CArchive& ar) override;

    BYTE element1;
    BYTE element2;
    BYTE ljFitMode;  // 0 fit neither, 1 fit A, 2 fit C
    BYTE spare;
    float charge1;
    float charge2;
    float repulsionDistance;
    double ljA;
    double ljC;
    double buckingham[4];
    CArray<float> values;  // carried along with the pair, never stored
};

class CDiff42CovalentParm : public CObject {
    DECLARE_SERIAL(CDiff42CovalentParm)
public:
    CDiff42CovalentParm();
    CDiff42CovalentParm(const CDiff42CovalentParm&) = default;
    CDiff42CovalentParm& operator=(const CDiff42CovalentParm&) = default;

    SHORT element1;
    SHORT element2;
    float charge1;
    float charge2;
    float covalentValues[3];
};

// One atom of a rigid body, 20 bytes when stored.
struct tagDIFF42RIGIDATOM {
    BYTE element = 0;  // 0 the dummy atom
    BYTE spare = 0;
    SHORT number = 0;  // running number among the atoms of its element; 0 not yet numbered
    float charge = 0;
    float x = 0, y = 0, z = 0;  // Cartesian, Angstrom
};

// One bond of a rigid body, 12 bytes when stored.
struct tagDIFF42RIGIDBOND {
    LONG atom1 = 0;  // indices into the body's atoms
    LONG atom2 = 0;
    float bondValue = 0;  // +1.0 rotatable, -1.0 fixed
};

class CDiff42Rigid : public CObject {
    DECLARE_SERIAL(CDiff42Rigid)
public:
    CDiff42Rigid();
    CDiff42Rigid(const CDiff42Rigid& other) : CDiff42Rigid() { *this = other; }
    CDiff42Rigid& operator=(const CDiff42Rigid& other);

    // No copies, no flags, no anchor atom, position unset, empty name and arrays.
    void Reset();
    // Keeps at most 31 characters; 1 when the text was longer, else 0.
    int SetName(const char* text);

    // Gives every unnumbered atom the next running number of its element; returns the atom count.
    int NumberAtoms();
    // Sorts the atoms by element symbol (bonds follow), renumbers them and moves the reference
    // atom (the anchor atom, else the first) to the origin; returns the atom count. An anchor
    // outside the atoms raises the invalid-argument exception before anything changes.
    int SortAndCentre();
    // Appends the sum formula ("C6H6N1", at most eight elements in order of appearance) and
    // returns the molar mass of what it lists.
    double GetFormula(CString& text) const;
    // Element symbol and running number of the anchor atom; empty without one.
    CString& GetCentreAtomLabel(CString& buffer) const;

    // The molecule file: the title, one line per atom (symbol, charge, x, y, z), one per bond
    // (atom numbers from 1 and the bond value). The lines are emptied first; returns 1.
    int FormatMoleculeText(CStringArray& lines, const char* title) const;
    // Fills the body from a molecule file's lines: an optional title line (a first line that
    // reads as an atom is data, and the body takes defaultName), then atom and bond lines, '#'
    // starting a comment. Then copies, anchor atom, position (null: unset), the fix and rotation
    // flags and the numbering. 0 at the first line that does not read, or when a bond names an
    // atom that was not read, with what was read kept; else 1.
    int ReadMoleculeText(const CStringArray& lines, const char* defaultName, int copiesGiven, int anchor,
                         const float* positionGiven, int fixFlag, int rotateFlag);

    // copies, placeFlags, anchorAtom, position, name, then the counted atoms and bonds.
    void Serialize(CArchive& ar) override;
    // The bytes Serialize stores: 60 + 20 per atom + 12 per bond.
    int GetStoredSize() const;

    CArray<tagDIFF42RIGIDATOM> atoms;
    CArray<tagDIFF42RIGIDBOND> bonds;
    SHORT copies;
    WORD placeFlags;  // bit 0 fixed at position, bit 1 may rotate about it
    LONG anchorAtom;  // -1: no fixed position
    float position[3];
    char name[RigidNameSize];
};
