/*
 * Derives the list of atom types from the parameter sites and supplies radii, designs, names and
 * scattering coefficients. Refresh builds an empty list, rebuilds it through Update when some site
 * finds no type, and otherwise only fills gaps. Update first copies the list to previousTypes, so
 * that types which still exist get their old values back after Build. Sites refer to types by
 * index, which is why Build ends by assigning the indices again. In the document a type is spread
 * over separate records for its main data, options and description, while the undo snapshot holds
 * it whole.
 */
#include "atomtypes.h"

#include "designs.h"
#include "model/base/elements.h"
#include "parms.h"
#include "model/base/recordfields.h"
#include "resources.h"

#include "platform/core/archive.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CAtomType, CObject, 0)
IMPLEMENT_SERIAL(CAtomTypes, CObject, 0)

namespace {

// Tested with == and !=, and also stored in a SHORT by ResetScatteringFactors, so it has to stay a
// whole number within that range.
constexpr float Undefined = -999.0f;
constexpr LONG AtomTypeTag = 304;
constexpr LONG DescriptionTag = 309;
constexpr LONG OptionsTag = 311;
constexpr LONG RecordVersion = 1;
// The bonding radius of a type the default types do not know.
constexpr float FallbackRadius = 1.2f;

// Loops over components stay inside the arrays whatever count a damaged stream brought.
int UsedComponents(const CAtomType& t)
{
    return std::clamp<int>(t.componentCount, 0, MaxComponents);
}

// Charges are kept within an ion's range when read; the clamp keeps any other value defined.
int RoundedCharge(float charge)
{
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. An undefined charge of -999 ends at
    // -128, and infinity or NaN gives 0.
    return std::isfinite(charge) ? int(std::clamp(std::floor(charge + 0.5f), -128.0f, 127.0f)) : 0;
}

CString SymbolWithCharge(int element, float charge)
{
    CString text = ElementSymbolText(element);
    if (charge != Undefined)
        text += FormatChargeText(charge);
    return text;
}

void WriteZeroTerminated(CArchive& ar, const CString& text)
{
    // The extra byte is the closing zero. The lengths stored by the callers count it too, and the
    // two have to agree or the next record is read from the wrong place.
    ar.Write(text.GetString(), UINT(text.GetLength() + 1));
}

void SerializeBlock(CArchive& ar, ScatteringFactorBlock& block)
{
    TransferField(ar, block.element);
    TransferField(ar, block.charge);
    TransferField(ar, block.coefficients);
}

}  // namespace

CString FormatChargeText(float charge)
{
    CString text;
    // A fraction of up to 0.01 counts as whole: 2 and 2.005 both give +2, while 2.67 gives +2.67.
    // The fraction is taken towards zero, so 2.995 has 0.995 and gets the form with two decimals.
    const float fraction = charge - std::trunc(charge);
    if (std::fabs(fraction) > 0.01f)
        text.Format("%+4.2f", charge);
    else
        text.Format("%+.0f", std::floor(charge + 0.5f));
    return text;
}

CString ElementSymbolText(int element)
{
    char symbol[3];
    return CString(ElementNumberToSymbol(symbol, element));
}

// ---- CAtomType

CAtomType::CAtomType()
    : element(-1), componentCount(0), componentElements{}, charge(Undefined), radius(Undefined), designIndex(-1),
      options(0)
{
    std::fill_n(componentCharges, MaxComponents, Undefined);
    std::fill_n(componentColours, MaxComponents, -1);
    ResetScatteringFactors(-1);
}

// Radius and design stay undefined here; TypeOfSite sets them afterwards.
CAtomType::CAtomType(int element_, float charge_) : CAtomType()
{
    element = SHORT(element_);
    charge = charge_;
    BuildName();
    ResetScatteringFactors(-1);
}

CAtomType& CAtomType::operator=(const CAtomType& other)
{
    if (this == &other)
        return *this;
    element = other.element;
    charge = other.charge;
    radius = other.radius;
    designIndex = other.designIndex;
    name = other.name;
    description = other.description;
    componentCount = other.componentCount;
    // Slots past the source's component count keep what this object held before, so nothing may be
    // read from them.
    for (int i = 0; i < UsedComponents(other); ++i) {
        componentElements[i] = other.componentElements[i];
        componentCharges[i] = other.componentCharges[i];
        componentColours[i] = other.componentColours[i];
    }
    options = other.options;
    std::copy_n(other.scatteringFactors, MaxComponents, scatteringFactors);
    return *this;
}

// The components of a mixture are compared slot by slot, so the same components in another order
// make a different type here. CopyComponentColours and FindMixedTypeIndex accept them in either
// order.
BOOL CAtomType::IsSameType(const CAtomType& other) const
{
    if (element != MixedElement)
        return element == other.element && charge == other.charge;
    if (componentCount != other.componentCount)
        return FALSE;
    for (int i = 0; i < UsedComponents(*this); ++i)
        if (componentElements[i] != other.componentElements[i] || componentCharges[i] != other.componentCharges[i])
            return FALSE;
    return TRUE;
}

int CAtomType::CopyComponentColours(const CAtomType& other)
{
    if (element != MixedElement || other.element != MixedElement)
        return 0;
    // Colours are gathered here first, so that a component without a match leaves the present ones
    // untouched. The other mixture may hold further components; it only has to contain those of
    // this type.
    LONG colours[MaxComponents];
    for (int i = 0; i < UsedComponents(*this); ++i) {
        int match = -1;
        for (int j = 0; j < UsedComponents(other) && match < 0; ++j)
            if (other.componentElements[j] == componentElements[i] && other.componentCharges[j] == componentCharges[i])
                match = j;
        if (match < 0)
            return 0;
        colours[i] = other.componentColours[match];
    }
    std::copy_n(colours, UsedComponents(*this), componentColours);
    return componentCount;
}

void CAtomType::BuildName()
{
    // A mixture joins the bare symbols, so Ca and Sr give CaSr whatever their charges; a simple
    // type carries its charge, as in Fe+3.
    if (componentCount > 1) {
        name.Empty();
        for (int i = 0; i < UsedComponents(*this); ++i)
            name += ElementSymbolText(componentElements[i]);
        return;
    }
    name = SymbolWithCharge(element, charge);
}

// Composed afresh from elements and charges; the description member, which has its own record,
// plays no part.
CString CAtomType::GetDescription() const
{
    CString text;
    if (element == MixedElement) {
        CString mixed;
        mixed.LoadString(IDS_MIXED_SITE);
        text = mixed + ": ";
        for (int i = 0; i < UsedComponents(*this); ++i) {
            if (i > 0)
                text += ", ";
            text += SymbolWithCharge(componentElements[i], componentCharges[i]);
        }
        return text;
    }
    text = ElementSymbolText(element) + " ";
    if (charge == Undefined) {
        CString undefined;
        undefined.LoadString(IDS_OXIDATION_NOT_DEFINED);
        text += undefined;
    } else {
        text += FormatChargeText(charge);
    }
    return text;
}

void CAtomType::FillComponentCombo(CComboBox* combo) const
{
    if (!combo || element != MixedElement)
        return;
    for (int i = 0; i < UsedComponents(*this); ++i)
        combo->AddString(SymbolWithCharge(componentElements[i], componentCharges[i]));
}

CString CAtomType::GetMarkedName(int mode) const
{
    if (mode <= 0 || element == MixedElement)
        return name;
    const CString symbol = ElementSymbolText(element);
    // A name that does not start with the symbol has no known place for the markers and is
    // returned as it is. Otherwise Fe+3 becomes Fe~+3~ for mode 2 and Fe^+3^ for other positive
    // modes.
    if (name.Left(symbol.GetLength()) != symbol)
        return name;
    const char marker = mode == 2 ? '~' : '^';
    return symbol + marker + name.Mid(symbol.GetLength()) + marker;
}

// An index of -1 resets all the blocks, any other only the block with that number.
void CAtomType::ResetScatteringFactors(int index)
{
    for (int i = 0; i < MaxComponents; ++i) {
        if (index != -1 && index != i)
            continue;
        ScatteringFactorBlock& block = scatteringFactors[i];
        // Element 0 marks an empty block; FillMissingScatteringFactors looks for it to decide
        // whether a type still needs its coefficients.
        block.element = 0;
        block.charge = SHORT(Undefined);
        std::fill_n(block.coefficients, 9, double(Undefined));
    }
}

// Returns how many lookups succeeded: up to the component count for a mixture, 0 or 1 for a simple
// type, which uses block 0 alone.
int CAtomType::FillScatteringFactors()
{
    if (componentCount > 1) {
        ResetScatteringFactors(-1);
        int found = 0;
        for (int i = 0; i < UsedComponents(*this); ++i)
            if (FindScatteringCoefficients(componentElements[i], RoundedCharge(componentCharges[i]),
                                           scatteringFactors[i]))
                ++found;
        return found;
    }
    if (FindScatteringCoefficients(element, RoundedCharge(charge), scatteringFactors[0]))
        return 1;
    // Puts the empty mark back after a failed lookup, so the type is tried again at the next fill.
    ResetScatteringFactors(0);
    return 0;
}

void CAtomType::KeepChargesPlausible()
{
    charge = PlausibleCharge(charge);
    for (float& c : componentCharges)
        c = PlausibleCharge(c);
}

void CAtomType::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG n = name.IsEmpty() ? 0 : name.GetLength() + 1;
        // The length counts the bytes after itself: 24 for the single fields, 9 for each component
        // slot (element, charge, colour) and n for the name. The constant 96 is 24 + 72, which
        // fits eight slots, so it has to follow any change of MaxComponents or of the fields. The
        // name Fe+3 has n = 5 and gives 101.
        ar << AtomTypeTag << LONG(96 + n) << RecordVersion;
        ar << element << componentCount;
        ar.Write(componentElements, MaxComponents);
        TransferField(ar, componentCharges);
        TransferField(ar, componentColours);
        ar << charge << radius << designIndex << n;
        if (n > 0)
            WriteZeroTerminated(ar, name);
        return;
    }
    // Loading begins at the version word, so tag and length must have been consumed before the
    // call.
    LONG version, n;
    ar >> version >> element >> componentCount;
    if (ar.Read(componentElements, MaxComponents) != MaxComponents)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    TransferField(ar, componentCharges);
    TransferField(ar, componentColours);
    ar >> charge >> radius >> designIndex >> n;
    KeepChargesPlausible();
    name = ReadTextBytes(ar, n);
    // The record carries none of these three, so they are cleared here. Options and description
    // come from their own records, which therefore have to be read later, and the coefficients
    // from FillMissingScatteringFactors.
    description.Empty();
    options = 0;
    ResetScatteringFactors(-1);
}

// Holds the full type with description, options and coefficients, but no tag, length or version.
// Nothing in the stream marks a field, so the storing and loading branches must keep the same
// order.
void CAtomType::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << element << componentCount;
        ar.Write(componentElements, MaxComponents);
    } else {
        ar >> element >> componentCount;
        if (ar.Read(componentElements, MaxComponents) != MaxComponents)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    TransferField(ar, componentCharges);
    TransferField(ar, componentColours);
    if (ar.IsStoring())
        ar << charge << radius << designIndex << name << description << options;
    else {
        ar >> charge >> radius >> designIndex >> name >> description >> options;
        KeepChargesPlausible();
    }
    for (ScatteringFactorBlock& block : scatteringFactors)
        SerializeBlock(ar, block);
}

// ---- free functions over a list of types

int FindAtomTypeIndex(const CArray<CAtomType>& types, int element, float charge)
{
    // Charges have to be equal exactly: 2.0 does not find 2.01. Two undefined charges match, since
    // both hold -999. Of several equal types the first is returned.
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        if (types[i].element == element && types[i].charge == charge)
            return int(i);
    return -1;
}

void SerializeAtomTypeOptions(CArchive& ar, CArray<CAtomType>& types)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(types.GetSize());
        // Version and count take 8 bytes and each type's options 4, so three types give a length
        // of 20.
        ar << OptionsTag << LONG(8 + 4 * count) << RecordVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            ar << types[i].options;
        return;
    }
    LONG version;
    ar >> version;
    const LONG count = ReadRecordCount(ar);
    // Options belong to types by position alone, so the type records must be loaded before this
    // one. A larger count would write past the list and is refused; a smaller one leaves the later
    // types as they are.
    if (count > types.GetSize())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i)
        ar >> types[i].options;
}

// The index argument matters only when storing, where it must lie inside the list. Loading takes
// the index from the record and returns it, or -1 when no type has it.
int SerializeAtomTypeDescription(CArchive& ar, CArray<CAtomType>& types, int index)
{
    if (ar.IsStoring()) {
        const CString& text = types[index].description;
        const LONG n = text.GetLength() + 1;
        // The 8 bytes are the index and the text length; unlike the other two records this one has
        // no version word. An empty description still stores its closing zero, with n = 1.
        ar << DescriptionTag << LONG(8 + n) << LONG(index) << n;
        WriteZeroTerminated(ar, text);
        return index;
    }
    LONG stored, n;
    ar >> stored >> n;
    // The text is read before the index is checked, so the archive stands behind the record even
    // when the index is refused.
    const CString text = ReadTextBytes(ar, n);
    if (stored < 0 || stored >= types.GetSize())
        return -1;
    if (n > 0)
        types[stored].description = text;
    return stored;
}

// ---- the structure's list of types

namespace {

const CMixedSite* MixedSiteOf(const CParms& parms, const CParm& site)
{
    // The null for an index outside the list is handled by both users: TypeOfSite then makes a
    // simple type, and FindMixedTypeIndex returns -1.
    if (site.mixedSiteIndex < 0 || site.mixedSiteIndex >= parms.mixedSites.GetSize())
        return nullptr;
    return &parms.mixedSites[site.mixedSiteIndex];
}

// The resources' design for the element and charge, else a fresh visible one.
CAtomDesign DefaultDesign(int element, float charge)
{
    if (const CAtomDesign* design = theResources.FindAtomDesign(element, charge))
        return *design;
    CAtomDesign design;
    design.SetDefault(FALSE);
    return design;
}

// A mixed type takes the design of its first component.
int AddDefaultDesign(const CAtomType& type, CAtomDesigns& designs)
{
    if (type.element == MixedElement)
        return designs.Add(DefaultDesign(type.componentElements[0], type.componentCharges[0]));
    return designs.Add(DefaultDesign(type.element, type.charge));
}

CAtomType TypeOfSite(const CParms& parms, const CParm& site, CAtomDesigns& designs)
{
    CAtomType type(site.element, site.charge);
    const CMixedSite* mixed = (site.siteFlags & SiteMixedHead) ? MixedSiteOf(parms, site) : nullptr;
    // A head whose mixture is absent or has fewer than two components becomes a simple type of the
    // site's own element and charge. The component colours stay at -1 here; Update is what fills
    // them.
    if (mixed != nullptr && mixed->count > 1) {
        const int count = std::min<int>(mixed->count, MaxComponents);
        type.componentCount = SHORT(count);
        std::copy_n(mixed->elements, count, type.componentElements);
        std::copy_n(mixed->charges, count, type.componentCharges);
        type.element = MixedElement;
        type.charge = Undefined;
        type.radius = theResources.GetMeanRadius(count, type.componentElements, type.componentCharges);
    } else {
        const int index = FindAtomTypeIndex(theResources.AtomTypes, type.element, type.charge);
        type.radius = index >= 0 ? theResources.AtomTypes[index].radius : FallbackRadius;
    }
    type.designIndex = AddDefaultDesign(type, designs);
    // The constructor named the type after the site's own element, which is wrong for a mixture,
    // so the name is built again now that the components are in place.
    type.BuildName();
    return type;
}

bool HasEllipsoidKind(int displacementKind)
{
    return (displacementKind >= 1 && displacementKind <= 3) || displacementKind == 10;
}

void SerializeTypeArray(CArchive& ar, CArray<CAtomType>& list)
{
    TransferArray(ar, list, [](CArchive& a, CAtomType& type) { type.SerializeBackup(a); });
}

}  // namespace

int AssignAtomTypes(CParms& parms, const CAtomTypes& types)
{
    int assigned = 0;
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i) {
        CParm& site = parms.sites[i];
        // A member gets the same type as the head of its mixture, although Build makes none for
        // it. That lets the count returned reach the number of sites, which Refresh relies on to
        // tell that nothing has changed.
        if (site.siteFlags & (SiteMixedHead | SiteMixedMember))
            site.typeIndex = types.FindMixedTypeIndex(MixedSiteOf(parms, site));
        else
            site.typeIndex = FindAtomTypeIndex(types.types, site.element, site.charge);
        if (site.typeIndex >= 0)
            ++assigned;
    }
    return assigned;
}

int CAtomTypes::Refresh(CParms* parms, CAtomDesigns& designs)
{
    int result;
    if (types.GetSize() == 0) {
        // An empty list is tested for first, so missing parameters reach Build too, which answers
        // them with -1.
        result = Build(parms, designs);
    } else if (parms == nullptr) {
        result = -1;
    } else if (AssignAtomTypes(*parms, *this) < parms->sites.GetSize()) {
        // At least one site has no type, for instance after its element or charge was changed. The
        // indices just assigned are provisional, as the rebuild sets them again.
        result = Update(parms, designs);
    } else {
        // Every site has its type, so the list keeps its order and its indices. A type that no
        // site uses any more also stays until the next rebuild.
        FillMissingRadii();
        AssignMissingDesigns(designs);
        FillMissingNames();
        result = int(types.GetSize());
    }
    FillMissingScatteringFactors();
    return result;
}

int CAtomTypes::Build(CParms* parms, CAtomDesigns& designs)
{
    types.RemoveAll();
    if (parms == nullptr)
        return -1;
    const CArray<CParm>& sites = parms->sites;
    if (sites.GetSize() == 0)
        return 0;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        // The head stands for the whole mixture, so its members add no types of their own.
        if (sites[i].siteFlags & SiteMixedMember)
            continue;
        bool seen = false;
        // Each site is compared with the earlier sites, not with the types, so the types follow
        // the order in which they first occur: sites Ca, O, Ca give the types Ca, O.
        for (INT_PTR j = 0; j < i && !seen; ++j)
            seen = !(sites[j].siteFlags & SiteMixedMember) && parms->IsSameAtomType(sites[j], sites[i]);
        if (!seen)
            types.Add(TypeOfSite(*parms, sites[i], designs));
    }
    // Has to come last, since the indices are positions in the finished list.
    AssignAtomTypes(*parms, *this);
    return int(types.GetSize());
}

int CAtomTypes::Update(CParms* parms, CAtomDesigns& designs)
{
    // Build empties the list, so the copy must be made before it. When Build returns -1 the old
    // types are then found only in previousTypes.
    previousTypes.Copy(types);
    const int built = Build(parms, designs);
    if (built < 0)
        return built;

    // A component's colour when no previous mixed type offers one: the interior colour of the
    // design of the previous simple type of that element and charge, else the default design's.
    auto componentColour = [&](int element, float charge) {
        for (INT_PTR p = 0; p < previousTypes.GetSize(); ++p) {
            const CAtomType& old = previousTypes[p];
            if (old.element == element && old.charge == charge && old.designIndex >= 0 &&
                old.designIndex < designs.atomDesigns.GetSize())
                return designs.atomDesigns[old.designIndex].interiorColour;
        }
        return DefaultDesign(element, charge).GetMainColor();
    };

    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        CAtomType& type = types[i];
        INT_PTR same = -1;
        for (INT_PTR p = 0; p < previousTypes.GetSize() && same < 0; ++p)
            if (type.IsSameType(previousTypes[p]))
                same = p;
        // The old type replaces the new one as a whole, which brings back its radius, options,
        // description, coefficients and design index. The entries of designs must therefore not
        // have been renumbered since that index was set.
        if (same >= 0)
            type = previousTypes[same];
        if (type.element == MixedElement) {
            bool coloured = false;
            // Even a new mixture finds colours here if an old one held all its components, as when
            // one of three is taken out. Only a new mixture without such a predecessor asks
            // componentColour for them.
            for (INT_PTR p = 0; p < previousTypes.GetSize() && !coloured; ++p)
                coloured = type.CopyComponentColours(previousTypes[p]) != 0;
            if (same < 0 && !coloured)
                for (int c = 0; c < UsedComponents(type); ++c)
                    type.componentColours[c] = componentColour(type.componentElements[c], type.componentCharges[c]);
        } else if (same >= 0 && type.designIndex < 0) {
            // Needed only for a type taken over without a design; a new one already got its design
            // in TypeOfSite.
            type.designIndex = AddDefaultDesign(type, designs);
        }
        type.BuildName();
    }
    FillMissingRadii();
    FillMissingNames();
    FillMissingScatteringFactors();
    return int(types.GetSize());
}

int CAtomTypes::SavePrevious()
{
    previousTypes.Copy(types);
    return int(previousTypes.GetSize());
}

void CAtomTypes::Clear()
{
    types.RemoveAll();
    previousTypes.RemoveAll();
}

int CAtomTypes::FillMissingRadii()
{
    int changed = 0;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        CAtomType& type = types[i];
        if (type.radius != Undefined)
            continue;
        const int index = FindAtomTypeIndex(theResources.AtomTypes, type.element, type.charge);
        const float radius = index < 0 ? FallbackRadius : theResources.AtomTypes[index].radius;
        // A default type may itself lack a radius; the gap then stays and is not counted as a
        // change.
        if (radius == Undefined)
            continue;
        type.radius = radius;
        ++changed;
    }
    return changed;
}

int CAtomTypes::AssignMissingDesigns(CAtomDesigns& designs)
{
    int assigned = 0;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        // Only a negative index counts as missing. One beyond the end of the designs is turned
        // into -1 by ValidateIndices, which has to run first for such a type to get a design here.
        if (types[i].designIndex >= 0)
            continue;
        types[i].designIndex = AddDefaultDesign(types[i], designs);
        ++assigned;
    }
    return assigned;
}

int CAtomTypes::FillMissingNames()
{
    int built = 0;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        if (!types[i].name.IsEmpty())
            continue;
        types[i].BuildName();
        ++built;
    }
    return built;
}

void CAtomTypes::FillMissingScatteringFactors()
{
    // The first block speaks for the whole type, so a mixture is judged by its first component
    // alone.
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        if (types[i].scatteringFactors[0].element == 0)
            types[i].FillScatteringFactors();
}

int CAtomTypes::SetEllipsoidFlags(const CParms& parms, CAtomDesigns& designs)
{
    const bool anisotropic = parms.GetAnisotropicDisplacementKind() != 0;
    int switched = 0;
    for (INT_PTR t = 0; t < types.GetSize(); ++t) {
        const LONG design = types[t].designIndex;
        if (design < 0 || design >= designs.atomDesigns.GetSize())
            continue;
        bool ellipsoid = false;
        // Goes by the typeIndex of the sites, so AssignAtomTypes must have run since the list or
        // the sites last changed.
        for (INT_PTR i = 0; i < parms.sites.GetSize() && !ellipsoid; ++i)
            ellipsoid = parms.sites[i].typeIndex == t && HasEllipsoidKind(parms.sites[i].displacementKind);
        // With anisotropic data, a type without an ellipsoid site is switched off; if one of three
        // types has such a site, the other two are switched and the result is 2. Without
        // anisotropic data the flag is cleared for the types' designs and the result is 0.
        const BYTE noEllipsoid = anisotropic && !ellipsoid ? 1 : 0;
        designs.atomDesigns[design].noEllipsoid = noEllipsoid;
        switched += noEllipsoid;
    }
    return switched;
}

int CAtomTypes::FindMixedTypeIndex(const CMixedSite* site) const
{
    if (site == nullptr)
        return -1;
    const int siteCount = std::min<int>(site->count, CMixedSite::MaxComponents);
    for (INT_PTR t = 0; t < types.GetSize(); ++t) {
        const CAtomType& type = types[t];
        if (type.componentCount != site->count)
            continue;
        bool all = true;
        // The counts are equal by now, so it is enough that each component of the type occurs in
        // the site, in whatever order: a site with O and F finds a type with F and O. Charges have
        // to match exactly.
        for (int c = 0; c < UsedComponents(type) && all; ++c) {
            bool found = false;
            for (int k = 0; k < siteCount && !found; ++k)
                found = site->elements[k] == type.componentElements[c] && site->charges[k] == type.componentCharges[c];
            all = found;
        }
        if (all)
            return int(t);
    }
    return -1;
}

void CAtomTypes::FillNameList(CListBox* list) const
{
    for (INT_PTR i = 0; list && i < types.GetSize(); ++i)
        list->AddString(types[i].name);
}

void CAtomTypes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (INT_PTR i = 0; i < types.GetSize(); ++i)
            types[i].Serialize(ar);
        return;
    }
    // Storing writes a record for each type, but loading takes just one and appends it. The caller
    // repeats the call for each record and must start with an empty list.
    CAtomType type;
    type.Serialize(ar);
    types.Add(type);
}

void CAtomTypes::SerializeOptions(CArchive& ar)
{
    SerializeAtomTypeOptions(ar, types);
}

int CAtomTypes::SerializeDescription(CArchive& ar, int index)
{
    return SerializeAtomTypeDescription(ar, types, index);
}

void CAtomTypes::SerializeBackup(CArchive& ar)
{
    SerializeTypeArray(ar, types);
    // The previous types belong to the snapshot because componentColour and the matching in Update
    // draw on them.
    SerializeTypeArray(ar, previousTypes);
}

int CAtomTypes::ValidateIndices(int designCount)
{
    int changed = 0;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        LONG& design = types[i].designIndex;
        // The value -1 means no design and is neither changed nor counted. With a designCount of
        // 5, index 4 stays and 5 becomes -1, which AssignMissingDesigns can then fill.
        if (design < -1 || design >= designCount) {
            design = -1;
            ++changed;
        }
    }
    return changed;
}
