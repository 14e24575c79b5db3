// CAtomType: an element with a charge, or a mixed type standing for a site shared by up to eight
// element/charge components. It carries the bonding radius, the index of its atom design, the
// component colours of a mixed site, its texts, option bits and the X-ray scattering factors of
// each component.
#pragma once

#include "scattering.h"

#include "platform/array.h"
#include "platform/cstring.h"
#include "platform/object.h"
#include "platform/types.h"

class CArchive;

constexpr int MixedElement = 256;
constexpr int MaxComponents = 8;
// Option bit: the type is left out of the picture's legend.
constexpr LONG AtomTypeNotInLegend = 1;

// The string-table texts the descriptions use.
constexpr UINT IDS_OXIDATION_NOT_DEFINED = 150;
constexpr UINT IDS_MIXED_SITE = 151;

class CAtomType : public CObject {
    DECLARE_SERIAL(CAtomType)
public:
    // An empty type: element -1, every value undefined.
    CAtomType();
    // A simple type with its built name.
    CAtomType(int element, float charge);
    CAtomType(const CAtomType& other) : CAtomType() { *this = other; }
    // Copies the used components only; the rest of the component arrays is left alone.
    CAtomType& operator=(const CAtomType& other);

    // Same element and exactly the same charge; for mixed types the same components in the same
    // order.
    BOOL IsSameType(const CAtomType& other) const;
    // Mixed types only: takes the colours of matching components when every component finds
    // one; returns componentCount then, else 0 with nothing changed.
    int CopyComponentColours(const CAtomType& other);
    void BuildName();
    CString GetDescription() const;
    // mode > 0: the part after the element symbol between '^' (or '~' for mode 2) markers.
    CString GetMarkedName(int mode) const;
    bool IsMixed() const { return componentCount > 1; }

    // index 0..7, or -1 for all eight blocks.
    void ResetScatteringFactors(int index);
    // The number of blocks filled from the built-in table.
    int FillScatteringFactors();

    // Record 304. Storing writes tag, length and payload; loading starts at the version word,
    // the caller having taken tag and length, and leaves description, options and scattering
    // factors unset.
    void Serialize(CArchive& ar) override;
    // The undo-stream form: every field as held.
    void SerializeBackup(CArchive& ar);

    SHORT element;
    SHORT componentCount;
    BYTE componentElements[MaxComponents];
    float componentCharges[MaxComponents];
    LONG componentColours[MaxComponents];
    float charge;
    float radius;
    LONG designIndex;
    CString name;
    CString description;
    LONG options;
    ScatteringFactorBlock scatteringFactors[MaxComponents];
};

// "+2", "-1", "+0", "+0.50": the charge as type names and descriptions show it.
CString FormatChargeText(float charge);
// The symbol of an element code without its trailing blank; empty outside the element table.
CString ElementSymbolText(int element);

// Index of the first type of that element with exactly that charge, or -1.
int FindAtomTypeIndex(const CArray<CAtomType>& types, int element, float charge);

// Record 311: the options of every type. Storing writes the whole record; loading starts at the
// version word and raises the archive's bad-index error when the stream holds more values than
// types.
void SerializeAtomTypeOptions(CArchive& ar, CArray<CAtomType>& types);
// Record 309: the description of type index. Storing writes the whole record; loading starts at
// the index word and returns the index read, -1 (text dropped) when it names no type.
int SerializeAtomTypeDescription(CArchive& ar, CArray<CAtomType>& types, int index);
