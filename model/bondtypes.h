// Bond types: for every unordered pair of the structure's atom types (a type with itself
// included), whether atoms of the two types are bonded and within which distances, and the bond
// design that draws them. Built from standard bond lengths and the two bond-sphere factors, and
// updated so the user's settings survive a change of the atom types. They refer to atom types by
// index and are valid only with the atom-type list they were built from.
#pragma once

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

class CArchive;
class CAtomType;
class CAtomTypes;
class CBondDesigns;
class CListBox;

class CBondType : public CObject {
    DECLARE_SERIAL(CBondType)
public:
    CBondType();
    CBondType(const CBondType&) = default;
    CBondType& operator=(const CBondType&) = default;

    bool Joins(int t1, int t2) const
    {
        return (atomType1 == t1 && atomType2 == t2) || (atomType1 == t2 && atomType2 == t1);
    }
    // Cations with anions, and any pair with a neutral partner, are bonded; two ions of the same
    // sign are not. Returns the new enabled.
    LONG SetDefaultEnabled(const CAtomType& type1, const CAtomType& type2);
    // One record 305. Storing writes tag and length too; loading starts at the version word.
    void Serialize(CArchive& ar) override;
    void SerializeBackup(CArchive& ar);

    LONG atomType1;
    LONG atomType2;
    float minDistance;
    float maxDistance;
    LONG designIndex;
    LONG enabled;
    CString name;
    CString description;
};

class CBondTypes : public CObject {
    DECLARE_SERIAL(CBondTypes)
public:
    CBondTypes() = default;
    CBondTypes(const CBondTypes&) = delete;
    CBondTypes& operator=(const CBondTypes&) = delete;

    // Appends a bond type for each pair (i, j), j >= i, of the atom types, in that order.
    int Build(const CAtomTypes& types, CBondDesigns& designs);
    // Builds anew; a pair of simple types whose previous types had a bond type keeps its sphere,
    // switch and design.
    int Update(const CAtomTypes& types, CBondDesigns& designs);
    void RemoveAll();
    // Spheres and switches from the standard lengths again; designs stay. Null: bondTypes.
    void ResetDistances(CArray<CBondType>* list = nullptr);
    // The lowest minimum and highest maximum of the enabled bond types; FALSE and 0, 0 when none
    // is enabled.
    BOOL GetEnabledRange(float& minDistance, float& maxDistance) const;
    // The first bond type joining the two atom types in either order; index receives its index,
    // -1 when there is none. Null list: bondTypes.
    CBondType* FindBondType(int t1, int t2, CArray<CBondType>* list = nullptr, int* index = nullptr);
    BOOL IsAtomTypeBonded(int atomType, const CArray<CBondType>* list = nullptr) const;
    // "%s\t%s\t%5.3f\t%5.3f" with both names and the sphere, or "%s - %s". Null types: the
    // current types of atomTypes.
    void FormatBondType(const CBondType& bondType, const CArray<CAtomType>* types, CString& text, BOOL longForm) const;
    // Appends a line per bond type, "%s\t%s\t%5.3f\t%5.3f" with both names and the sphere or
    // "%s\t%s"; returns the number of lines. Null list: bondTypes; null types as above.
    int FillList(CListBox* listBox, const CArray<CBondType>* list = nullptr, const CArray<CAtomType>* types = nullptr,
                 BOOL longForm = TRUE) const;

    // Storing writes one record 305 per bond type; loading reads one (from its version word) and
    // appends it.
    void Serialize(CArchive& ar) override;
    // Record 310 of one bond type. Storing writes the whole record; loading starts at the index
    // word and returns the index read, -1 (text dropped) when it names no bond type.
    int SerializeDescription(CArchive& ar, int index);
    // The undo-stream form of both generations.
    void SerializeBackup(CArchive& ar);
    // After loading: a design index outside the design list becomes -1, and when a bond type
    // names an atom type outside the list, the list is built again from the atom types, keeping
    // the settings, names and descriptions of the sound bond types. Returns the number of bond
    // types found unsound.
    int ValidateIndices(const CAtomTypes& types, CBondDesigns& designs);

    // Set by the structure to its own atom-type list.
    const CAtomTypes* atomTypes = nullptr;
    CArray<CBondType> bondTypes;
    CArray<CBondType> previousBondTypes;
};
