// CAtomType: an element with a charge, or a mixed type standing for a site shared by up to eight
// element/charge components. It carries the bonding radius, the index of its atom design, the
// component colours of a mixed site, its texts, option bits and the X-ray scattering factors of
// each component.
#pragma once

#include "model/base/scattering.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;
class CComboBox;
class CListBox;
class CAtomDesign;
class CAtomDesigns;
class CMixedSite;
class CParms;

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
    // Mixed types only: appends a line per component, its symbol and charge text.
    void FillComponentCombo(CComboBox* combo) const;
    // mode > 0: the part after the element symbol between '^' (or '~' for mode 2) markers.
    CString GetMarkedName(int mode) const;
    bool IsMixed() const { return componentCount > 1; }

    // index 0..7, or -1 for all eight blocks.
    void ResetScatteringFactors(int index);
    // Charges read from a record that no ion could have read as undefined.
    void KeepChargesPlausible();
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

// The structure's atom types, one per distinct kind of parameter-list site, a shared position
// giving one mixed type. Their index is the atom-type index that sites, created atoms and bond
// types hold, valid until the next build or update. The previous generation is kept from an
// update until the structure has matched its bond types against it.
class CAtomTypes : public CObject {
    DECLARE_SERIAL(CAtomTypes)
public:
    CAtomTypes() = default;
    CAtomTypes(const CAtomTypes&) = delete;
    CAtomTypes& operator=(const CAtomTypes&) = delete;

    // Builds an empty list; keeps the types while every site still finds its own, filling what
    // they miss; else updates. Returns the number of types, -1 without a parameter list.
    int Refresh(CParms* parms, CAtomDesigns& designs);
    // Returns the number of types, 0 for an empty parameter list, -1 without one.
    int Build(CParms* parms, CAtomDesigns& designs);
    // Builds anew and carries the settings of the previous types over to the same new ones.
    int Update(CParms* parms, CAtomDesigns& designs);
    int SavePrevious();
    void Clear();
    int FillMissingRadii();
    int AssignMissingDesigns(CAtomDesigns& designs);
    int FillMissingNames();
    void FillMissingScatteringFactors();
    // Returns the number of types whose design was switched to no ellipsoid.
    int SetEllipsoidFlags(const CParms& parms, CAtomDesigns& designs);
    // The first type with the site's component count whose every component occurs among the
    // site's; -1 for no site or no such type.
    int FindMixedTypeIndex(const CMixedSite* site) const;
    // Appends every type's name, in list order.
    void FillNameList(CListBox* list) const;

    // Storing writes one record 304 per type; loading reads one record 304 (from its version
    // word) and appends the type.
    void Serialize(CArchive& ar) override;
    // Record 311.
    void SerializeOptions(CArchive& ar);
    // Record 309 of one type; returns the index, -1 when a read index names no type.
    int SerializeDescription(CArchive& ar, int index);
    // The undo-stream form of both generations.
    void SerializeBackup(CArchive& ar);
    // After loading: a design index outside the design list becomes -1 (the next refresh gives
    // the type a design). Returns the number of indices changed.
    int ValidateIndices(int designCount);

    CArray<CAtomType> types;
    CArray<CAtomType> previousTypes;
};

// Gives every site of the parameter list its atom-type index, -1 for a site no type matches;
// returns the number of sites that got a type.
int AssignAtomTypes(CParms& parms, const CAtomTypes& types);
