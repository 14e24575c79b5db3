/*
 * Derives the table of bond types from the atom types, carries the user's settings over when those
 * change, and lists and stores the result. Build gives each pair its default sphere, design and
 * switch; Update and ValidateIndices both clear the table, call Build and then copy settings back
 * from the old entries. ResetDistances applies the same defaults for sphere and switch to an
 * existing table. Atom type indices are mostly used without a range test, so a loaded table has to
 * pass ValidateIndices before it is formatted or reset.
 */
#include "bondtypes.h"

#include "atomtypes.h"
#include "model/base/conf.h"
#include "designs.h"
#include "model/base/recordfields.h"
#include "resources.h"

#include "platform/core/archive.h"
#include "platform/ui/listbox.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CBondType, CObject, 0)
IMPLEMENT_SERIAL(CBondTypes, CObject, 0)

namespace {

constexpr float Undefined = -999.0f;
constexpr LONG BondTypeTag = 305;
constexpr LONG DescriptionTag = 310;
constexpr LONG RecordVersion = 1;
constexpr int Hydrogen = 1;
constexpr int Deuterium = 108;
constexpr int Tritium = 109;

// Deuterium and tritium share hydrogen's entries in the list of standard lengths, so a pair of
// deuterium and oxygen is looked up as hydrogen and oxygen.
int BondElement(int element)
{
    return element == Deuterium || element == Tritium ? Hydrogen : element;
}

// Rounds to the nearest whole charge first, so 0.4 counts as neutral, 0.5 as positive and -0.6 as
// negative. An undefined charge is neutral; without that test its -999 would pass for an anion.
int ChargeSign(float charge)
{
    const int rounded = charge == Undefined ? 0 : int(std::floor(charge + 0.5f));
    return rounded > 0 ? 1 : rounded < 0 ? -1 : 0;
}

// The standard bond length of the pair, else the sum of the two radii.
float StandardLength(const CAtomType& a, const CAtomType& b)
{
    const int index = theResources.FindBondLength(BondElement(a.element), BondElement(b.element));
    // A listed length of 0 is used as it stands; only a negative one falls through to the radii.
    if (index >= 0 && theResources.BondLengths[index].length >= 0)
        return theResources.BondLengths[index].length;
    return a.radius + b.radius;
}

// The two factors scale one length into the sphere: factors of 0.5 and 1.25, for example, turn a
// length of 2.0 into 1.0 to 2.5.
void SetSphere(CBondType& bondType, const CAtomType& a, const CAtomType& b)
{
    const float length = StandardLength(a, b);
    bondType.minDistance = theConf.Build.BondSphereFactors[0] * length;
    bondType.maxDistance = theConf.Build.BondSphereFactors[1] * length;
}

bool NamesTypes(const CBondType& bondType, INT_PTR typeCount)
{
    return bondType.atomType1 >= 0 && bondType.atomType1 < typeCount && bondType.atomType2 >= 0 &&
           bondType.atomType2 < typeCount;
}

void SerializeList(CArchive& ar, CArray<CBondType>& list)
{
    TransferArray(ar, list, [](CArchive& a, CBondType& bondType) { bondType.SerializeBackup(a); });
}

}  // namespace

// ---- CBondType

CBondType::CBondType()
    : atomType1(-1), atomType2(-1), minDistance(Undefined), maxDistance(Undefined), designIndex(-1), enabled(0)
{
}

// The product is positive just for like signs: 1 * 1 and -1 * -1 give 1, opposite signs give -1
// and a neutral partner gives 0. A charged type paired with itself therefore starts disabled.
LONG CBondType::SetDefaultEnabled(const CAtomType& type1, const CAtomType& type2)
{
    const int product = ChargeSign(type1.charge) * ChargeSign(type2.charge);
    enabled = product > 0 ? 0 : 1;
    return enabled;
}

void CBondType::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The stored name counts its terminating zero, but an empty name counts nothing. Version
        // through designIndex take 26 of the 30 bytes, the rest belongs to the counted text; a
        // name of 5 characters gives 36.
        const LONG n = name.IsEmpty() ? 0 : name.GetLength() + 1;
        ar << BondTypeTag << LONG(30 + n) << RecordVersion;
        ar << atomType1 << atomType2 << minDistance << maxDistance << SHORT(enabled) << designIndex;
        WriteCountedText(ar, name);
        return;
    }
    LONG version;
    // The switch is a LONG in memory but a SHORT in the record, so it is read through a variable
    // of the stored width to keep the following fields aligned.
    SHORT storedEnabled;
    ar >> version >> atomType1 >> atomType2 >> minDistance >> maxDistance >> storedEnabled >> designIndex;
    enabled = storedEnabled;
    name = ReadCountedText(ar);
}

// Unlike record 305 this form carries the description too, and it has its own field order and a
// one-byte switch.
void CBondType::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << atomType1 << atomType2 << minDistance << maxDistance << designIndex << BYTE(enabled) << name
           << description;
        return;
    }
    BYTE storedEnabled;
    ar >> atomType1 >> atomType2 >> minDistance >> maxDistance >> designIndex >> storedEnabled >> name >> description;
    enabled = storedEnabled;
}

// ---- CBondTypes

int CBondTypes::Build(const CAtomTypes& types, CBondDesigns& designs)
{
    // Appends without clearing, so callers that want a fresh table empty it first. Three atom
    // types give six pairs: 0-0, 0-1, 0-2, 1-1, 1-2 and 2-2.
    const CArray<CAtomType>& atoms = types.types;
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
        for (INT_PTR j = i; j < atoms.GetSize(); ++j) {
            CBondType bondType;
            bondType.atomType1 = LONG(i);
            bondType.atomType2 = LONG(j);
            SetSphere(bondType, atoms[i], atoms[j]);
            bondType.designIndex = designs.Add(theResources.StandardBondDesign);
            bondType.SetDefaultEnabled(atoms[i], atoms[j]);
            bondTypes.Add(bondType);
        }
    }
    return int(bondTypes.GetSize());
}

int CBondTypes::Update(const CAtomTypes& types, CBondDesigns& designs)
{
    // Saved before the rebuild because the settings are taken from this copy. Its indices refer to
    // types.previousTypes, which must already hold the atom types the old table was built from.
    previousBondTypes.Copy(bondTypes);
    bondTypes.RemoveAll();
    Build(types, designs);
    const CArray<CAtomType>& previous = types.previousTypes;
    for (INT_PTR b = 0; b < bondTypes.GetSize(); ++b) {
        CBondType& bondType = bondTypes[b];
        const CAtomType& first = types.types[bondType.atomType1];
        const CAtomType& second = types.types[bondType.atomType2];
        // Mixed types all carry the same element value, so element and charge cannot tell which
        // old type one of them was. Such pairs keep the defaults.
        if (first.element == MixedElement || second.element == MixedElement)
            continue;
        int old1 = -1;
        int old2 = -1;
        // Finds the old index of both types by element and exact charge. If the types were Na, Cl
        // and are now O, Na, Cl, the new pair 1-2 finds old indices 0 and 1 and takes over that
        // pair's settings, while pairs with O stay at the defaults.
        for (INT_PTR p = 0; p < previous.GetSize() && (old1 < 0 || old2 < 0); ++p) {
            if (old1 < 0 && previous[p].element == first.element && previous[p].charge == first.charge)
                old1 = int(p);
            if (old2 < 0 && previous[p].element == second.element && previous[p].charge == second.charge)
                old2 = int(p);
        }
        if (old1 < 0 || old2 < 0)
            continue;
        if (const CBondType* old = FindBondType(old1, old2, &previousBondTypes)) {
            bondType.minDistance = old->minDistance;
            bondType.maxDistance = old->maxDistance;
            bondType.enabled = old->enabled;
            bondType.designIndex = old->designIndex;
        }
    }
    return int(bondTypes.GetSize());
}

void CBondTypes::RemoveAll()
{
    bondTypes.RemoveAll();
    previousBondTypes.RemoveAll();
}

// The entries of list must index the current types of atomTypes. Switches the user has changed go
// back to their defaults as well.
void CBondTypes::ResetDistances(CArray<CBondType>* list)
{
    if (atomTypes == nullptr)
        return;
    CArray<CBondType>& target = list != nullptr ? *list : bondTypes;
    const CArray<CAtomType>& types = atomTypes->types;
    for (INT_PTR i = 0; i < target.GetSize(); ++i) {
        CBondType& bondType = target[i];
        SetSphere(bondType, types[bondType.atomType1], types[bondType.atomType2]);
        bondType.SetDefaultEnabled(types[bondType.atomType1], types[bondType.atomType2]);
    }
}

BOOL CBondTypes::GetEnabledRange(float& minDistance, float& maxDistance) const
{
    // Starting values that the first enabled entry normally replaces; any keeps them from being
    // returned when there is none. Enabled spheres 1.2 to 2.0 and 1.8 to 3.1 give 1.2 and 3.1.
    float low = 999.0f;
    float high = 0.0f;
    bool any = false;
    for (INT_PTR i = 0; i < bondTypes.GetSize(); ++i) {
        if (!bondTypes[i].enabled)
            continue;
        low = std::min(low, bondTypes[i].minDistance);
        high = std::max(high, bondTypes[i].maxDistance);
        any = true;
    }
    minDistance = any ? low : 0.0f;
    maxDistance = any ? high : 0.0f;
    return any ? TRUE : FALSE;
}

CBondType* CBondTypes::FindBondType(int t1, int t2, CArray<CBondType>* list, int* index)
{
    CArray<CBondType>& target = list != nullptr ? *list : bondTypes;
    for (INT_PTR i = 0; i < target.GetSize(); ++i) {
        if (target[i].Joins(t1, t2)) {
            if (index != nullptr)
                *index = int(i);
            return &target[i];
        }
    }
    if (index != nullptr)
        *index = -1;
    return nullptr;
}

BOOL CBondTypes::IsAtomTypeBonded(int atomType, const CArray<CBondType>* list) const
{
    const CArray<CBondType>& target = list != nullptr ? *list : bondTypes;
    for (INT_PTR i = 0; i < target.GetSize(); ++i)
        if (target[i].enabled && (target[i].atomType1 == atomType || target[i].atomType2 == atomType))
            return TRUE;
    return FALSE;
}

void CBondTypes::FormatBondType(const CBondType& bondType, const CArray<CAtomType>* types, CString& text,
                                BOOL longForm) const
{
    if (types == nullptr)
        types = atomTypes != nullptr ? &atomTypes->types : nullptr;
    text.Empty();
    if (types == nullptr)
        return;
    const CString& first = (*types)[bondType.atomType1].name;
    const CString& second = (*types)[bondType.atomType2].name;
    if (longForm)
        text.Format("%s\t%s\t%5.3f\t%5.3f", first, second, bondType.minDistance, bondType.maxDistance);
    else
        text.Format("%s - %s", first, second);
}

int CBondTypes::FillList(CListBox* listBox, const CArray<CBondType>* list, const CArray<CAtomType>* types,
                         BOOL longForm) const
{
    const CArray<CBondType>& source = list != nullptr ? *list : bondTypes;
    if (types == nullptr)
        types = atomTypes != nullptr ? &atomTypes->types : nullptr;
    if (types == nullptr || listBox == nullptr)
        return 0;
    // Lines are added in table order, so in an unsorted list box that was empty before, line i
    // shows bond type i.
    for (INT_PTR i = 0; i < source.GetSize(); ++i) {
        const CBondType& bondType = source[i];
        const CString& first = (*types)[bondType.atomType1].name;
        const CString& second = (*types)[bondType.atomType2].name;
        CString line;
        if (longForm)
            line.Format("%s\t%s\t%5.3f\t%5.3f", first, second, bondType.minDistance, bondType.maxDistance);
        else
            line.Format("%s\t%s", first, second);
        listBox->AddString(line);
    }
    return int(source.GetSize());
}

void CBondTypes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (INT_PTR i = 0; i < bondTypes.GetSize(); ++i)
            bondTypes[i].Serialize(ar);
        return;
    }
    // Starts from a fresh entry, so the description, which record 305 lacks, stays empty until
    // SerializeDescription loads it. The bond types must therefore be loaded before their
    // descriptions.
    CBondType bondType;
    bondType.Serialize(ar);
    bondTypes.Add(bondType);
}

int CBondTypes::SerializeDescription(CArchive& ar, int index)
{
    if (ar.IsStoring()) {
        const CString& text = bondTypes[index].description;
        ar << DescriptionTag << LONG(8 + text.GetLength() + 1) << LONG(index);
        WriteCountedText(ar, text);
        return index;
    }
    LONG stored;
    ar >> stored;
    // Read before the index is tested, so that the archive stands behind the text even when it is
    // dropped.
    const CString text = ReadCountedText(ar);
    if (stored < 0 || stored >= bondTypes.GetSize())
        return -1;
    bondTypes[stored].description = text;
    return stored;
}

// Both lists pass in this order when storing and when loading; changing it would swap the
// generations.
void CBondTypes::SerializeBackup(CArchive& ar)
{
    SerializeList(ar, bondTypes);
    SerializeList(ar, previousBondTypes);
}

int CBondTypes::ValidateIndices(const CAtomTypes& types, CBondDesigns& designs)
{
    const INT_PTR typeCount = types.types.GetSize();
    const int designCount = int(designs.bondDesigns.GetSize());
    int unsound = 0;
    bool rebuild = false;
    for (INT_PTR i = 0; i < bondTypes.GetSize(); ++i) {
        CBondType& bondType = bondTypes[i];
        const bool badDesign = bondType.designIndex < -1 || bondType.designIndex >= designCount;
        if (badDesign)
            bondType.designIndex = -1;
        const bool badTypes = !NamesTypes(bondType, typeCount);
        rebuild = rebuild || badTypes;
        if (badDesign || badTypes)
            ++unsound;
    }
    // A bad design index has been mended in place above; only a bad atom type calls for the
    // rebuild.
    if (!rebuild)
        return unsound;
    CArray<CBondType> stored;
    stored.Copy(bondTypes);
    bondTypes.RemoveAll();
    Build(types, designs);
    for (INT_PTR i = 0; i < bondTypes.GetSize(); ++i) {
        CBondType& bondType = bondTypes[i];
        // An entry with a bad atom type matches no pair here, since Build names only types of the
        // list. Pairs without a match keep Build's defaults.
        const CBondType* kept = FindBondType(bondType.atomType1, bondType.atomType2, &stored);
        if (kept == nullptr)
            continue;
        // The kept entry may name the pair the other way round, say 2-0 for 0-2, so the order
        // given by Build is put back after the copy.
        const LONG first = bondType.atomType1;
        const LONG second = bondType.atomType2;
        bondType = *kept;
        bondType.atomType1 = first;
        bondType.atomType2 = second;
    }
    return unsound;
}
