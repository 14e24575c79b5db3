// The created atoms of the structure picture: symmetry images of parameter-list sites, named by
// their SymmetryCode, and points that belong to no site (the four reserved markers, cell corners,
// polyhedron face centres). Everything drawn, picked or measured names an atom by its index here,
// so entries are never removed while editing: a removed atom is hidden and revived in place.
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <vector>

class CArchive;
class CParms;

// Atom kinds.
constexpr SHORT AtomKindSite = 0;
constexpr SHORT AtomKindMarker = 128;
constexpr SHORT AtomKindCellPoint = 129;
constexpr SHORT AtomKindFaceCentre = 130;

// Atom flags.
constexpr WORD AtomPolyhedronCentre = 0x01;
constexpr WORD AtomFaceVertex = 0x02;
constexpr WORD AtomHasEllipsoid = 0x04;
constexpr WORD AtomMixedHead = 0x08;
constexpr WORD AtomMixedMember = 0x10;
constexpr WORD AtomHidden = 0x80;
constexpr WORD AtomShellComplete = 0x100;

// Atoms 0 to 3 are the markers at fractional (0,0,0), (1,0,0), (0,1,0), (0,0,1).
constexpr int FirstRealAtom = 4;

// An entry of the depth order with this bit names a face centre, else an atom.
constexpr DWORD DepthOrderFaceCentre = 0x80000000u;

// Room FormatCode needs: the widest site number, three translations, operator, centring, zero.
constexpr int AtomCodeTextSize = 20;

class CAtom : public CObject {
    DECLARE_SERIAL(CAtom)
public:
    CAtom();
    // A face centre: bondCount holds the polyhedron, firstBond the face within it.
    CAtom(int polyhedron, int face, const float* point);
    CAtom(const CAtom&) = default;
    CAtom& operator=(const CAtom&) = default;

    RECT GetScreenRect() const;
    // buffer holds at least AtomCodeTextSize bytes; returns it, or null for no buffer.
    char* FormatCode(char* buffer) const;
    // 1, -1 or 0 by site, translations x, y, z, operator, centring.
    int CompareCode(const CAtom& other) const;
    bool IsHidden() const { return (flags & AtomHidden) != 0; }
    // The 20-byte element of record 306.
    void Serialize(CArchive& ar) override;

    SymmetryCode code;
    float position[3];
    float viewPosition[3];
    LONG bondCount;
    LONG firstBond;
    LONG typeIndex;
    LONG designIndex;
    LONG labelIndex;
    SHORT kind;
    WORD flags;
    LONG screenCentre[2];
    LONG screenHalfSize[2];
};

class CAtoms : public CObject {
    DECLARE_SERIAL(CAtoms)
public:
    CAtoms();
    CAtoms(const CAtoms&) = delete;
    CAtoms& operator=(const CAtoms&) = delete;

    void RemoveAll();
    // The index of the appended or revived atom, -1 when a visible atom has its code already.
    // index receives the index of the atom with that code, or the list size when there is none.
    int AddAtom(const CAtom& atom, int* index = nullptr);
    // Sets viewPosition of every atom and face centre: m turns position about centre.
    int TransformView(const float* m, const float* centre);
    int UpdateFromParameters(const CParms& parms);
    // Fills depthOrder with atoms and face centres sorted by increasing depth; range receives
    // depthMin and depthMax. Returns the number of entries.
    int SortByDepth(float* range = nullptr);
    int CountVisibleAtoms() const;
    int CountCellPoints() const;
    BOOL HasVisibleAtoms() const;
    BOOL HasUnbondedAtoms() const;
    int FindByLabel(int label) const;
    int FindByCode(const SymmetryCode& code) const;
    int ClearShellCompleteFlags();
    // -999 when either index lies outside the list.
    float GetDistance(int a, int b) const;
    // Record 306. Storing writes the whole record, nothing for an empty list; loading starts at
    // the version word, the caller having taken tag and length.
    void Serialize(CArchive& ar) override;
    // After loading: a design or label index outside its list becomes -1. Returns the number of
    // indices changed.
    int ValidateIndices(int designCount, int labelCount);

    float depthMin;
    float depthMax;
    CArray<CAtom> atoms;
    CArray<CAtom> faceCentres;
    // Empty until the first depth sort.
    std::vector<DWORD> depthOrder;

private:
    // The depths depthOrder was sorted by, in the entries' order, and the list's depths now.
    std::vector<float> m_sortedDepths;
    std::vector<float> m_depths;
};
