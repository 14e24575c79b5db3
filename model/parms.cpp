/*
 * Keeps the atom sites of a structure with their displacement parameters, compares sites, and
 * moves them through the archive. Saved data is split into tagged records, where an empty list
 * writes nothing and loading begins after tag and length. Descriptions, disorder labels and
 * rigid-body indices refer to sites by index, so the site record must be loaded before them. The
 * undo snapshot instead writes sites in their long form in one untagged block. Throughout, -999
 * means an unknown value and -1 an index that points nowhere.
 */
#include "parms.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(CParm, CObject, 0)
IMPLEMENT_SERIAL(CTherm, CObject, 0)
IMPLEMENT_SERIAL(CMixedSite, CObject, 0)
IMPLEMENT_SERIAL(CAetInfo, CObject, 0)
IMPLEMENT_SERIAL(CParms, CObject, 0)

namespace {

// A float holds -999 exactly, so comparing with == and != is reliable, also after storing and
// loading.
constexpr float Undefined = -999.0f;
constexpr LONG SitesTag = 288;
constexpr LONG ThermsTag = 289;
constexpr LONG DescriptionTag = 290;
constexpr LONG AetInfosTag = 291;
constexpr LONG RigidBodiesTag = 293;
constexpr LONG DisordersTag = 296;
// Four bytes for the site index and eight each for assembly and group.
constexpr LONG DisorderEntrySize = 20;
constexpr LONG RecordVersion = 1;

// An int field that travels as one unsigned byte.
void TransferByte(CArchive& ar, int& v)
{
    // Only the low eight bits travel, so the field must lie between 0 and 255; -1 would come back
    // as 255.
    if (ar.IsStoring()) {
        ar << BYTE(v);
    } else {
        BYTE b;
        ar >> b;
        v = b;
    }
}

// Beyond this many elements a load reserves no more room in advance than this.
constexpr int MaxReservedElements = 1 << 16;

// Reads count elements into the array, growing it element by element, so that a count larger than
// the stream ends in the archive's error before memory is spent on it; the array ends with exactly
// count elements. Room for up to a bounded number of them is reserved at once (reserved room is
// address space, not memory, until the elements are read into it), so that the elements are not
// copied again and again as the array grows.
template <typename T, typename Read>
void LoadElements(CArray<T>& array, int count, Read read)
{
    if (count > array.GetSize())
        array.Reserve(std::min(count, MaxReservedElements));
    for (int i = 0; i < count; ++i) {
        // Elements already present are read into in place, so fields that the stream does not
        // carry keep their earlier values. New ones start from a default-constructed element.
        if (i >= array.GetSize())
            array.Add(T());
        read(array[i]);
    }
    if (array.GetSize() > count)
        array.SetSize(count);
}

bool SameFloats(const float* a, const float* b, int n)
{
    // Compares by value, not by bytes: 0 and -0 are equal, while a NaN differs even from itself.
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

// CParm

void CParm::Init()
{
    // The index fields start at -1 because 0 is a valid index, and the measured values at
    // Undefined because 0 is a valid measurement.
    previousIndex = -1;
    element = 0;
    hydrogens = 0;
    std::memset(label, 0, sizeof label);
    charge = Undefined;
    std::fill(std::begin(xyz), std::end(xyz), Undefined);
    std::fill(std::begin(esd), std::end(esd), Undefined);
    occupancy = occupancyEsd = Undefined;
    std::memset(siteSymmetry, 0, sizeof siteSymmetry);
    std::memset(disorderAssembly, 0, sizeof disorderAssembly);
    std::memset(disorderGroup, 0, sizeof disorderGroup);
    wyckoffLetter = '?';
    multiplicity = 0;
    displacementKind = 0;
    engineFlags = 0;
    isoDisplacement = isoDisplacementEsd = Undefined;
    carriedIndex = typeIndex = mixedSiteIndex = mixedSiteHead = duplicateOf = -1;
    rigidBodyIndex = -1;
    siteFlags = 0;
    ellipsoidValid = 0;
    std::fill(std::begin(ellipsoid), std::end(ellipsoid), 0.0f);
    filterExcluded = 0;
    specialPosition = 0;
}

void CParm::Copy(const CParm& other)
{
    // The assignment below overwrites every member, so the two flags belonging to this site are
    // saved first and put back afterwards. Plain assignment between sites takes them over as well.
    const int filter = filterExcluded;
    const int special = specialPosition;
    *this = other;
    filterExcluded = filter;
    specialPosition = special;
}

float PlausibleCharge(float charge)
{
    // A charge of 16 passes, while 16.5, a NaN or an infinity becomes -999. The undefined value
    // fails the range test too and comes back unchanged.
    return std::isfinite(charge) && std::fabs(charge) <= 16.0f ? charge : Undefined;
}

bool CParm::HasCoordinates() const
{
    // One missing coordinate is enough to make the position unusable.
    return xyz[0] != Undefined && xyz[1] != Undefined && xyz[2] != Undefined;
}

// The order of the transfers is the storage format, for reading and writing alike. The fields
// before the longForm test are the 66 bytes per site counted by SerializeSites, so changing them
// means changing that number too.
void CParm::SerializeFields(CArchive& ar, int longForm)
{
    TransferField(ar, element);
    TransferField(ar, hydrogens);
    TransferTextField(ar, label);
    TransferField(ar, charge);
    // Checked on loading only, so that a damaged value cannot reach code that merely compares the
    // charge with Undefined.
    if (ar.IsLoading())
        charge = PlausibleCharge(charge);
    for (float& v : xyz)
        TransferField(ar, v);
    for (float& v : esd)
        TransferField(ar, v);
    TransferField(ar, occupancy);
    TransferField(ar, occupancyEsd);
    TransferField(ar, wyckoffLetter);
    TransferField(ar, multiplicity);
    TransferField(ar, displacementKind);
    TransferField(ar, engineFlags);
    TransferField(ar, isoDisplacement);
    TransferField(ar, isoDisplacementEsd);
    TransferField(ar, carriedIndex);
    TransferField(ar, typeIndex);
    // The short form ends here. Descriptions, disorder labels and rigid-body indices then travel
    // in records of their own, whereas the snapshot needs them in line.
    if (!longForm)
        return;
    TransferField(ar, previousIndex);
    TransferField(ar, mixedSiteIndex);
    TransferField(ar, mixedSiteHead);
    TransferField(ar, siteFlags);
    TransferByte(ar, ellipsoidValid);
    for (float& v : ellipsoid)
        TransferField(ar, v);
    TransferField(ar, description);
    TransferByte(ar, filterExcluded);
    TransferByte(ar, specialPosition);
    TransferTextField(ar, siteSymmetry);
    TransferField(ar, rigidBodyIndex);
    TransferField(ar, duplicateOf);
    TransferTextField(ar, disorderAssembly);
    TransferTextField(ar, disorderGroup);
}

// Two sites are alternatives when both name a group, the groups differ and the assembly is the
// same. Groups 1 and 2 of assembly A qualify, but group 1 of A and group 2 of B do not. Two empty
// assemblies count as the same one.
bool CParm::IsAlternativeOf(const CParm& other) const
{
    return disorderGroup[0] != 0 && other.disorderGroup[0] != 0 &&
           std::strncmp(disorderGroup, other.disorderGroup, sizeof disorderGroup) != 0 &&
           std::strncmp(disorderAssembly, other.disorderAssembly, sizeof disorderAssembly) == 0;
}

// Several bits can be set at once, and 0 means that none of the compared fields differs. Fields
// not tested here, such as typeIndex, siteFlags and rigidBodyIndex, raise no flag.
int CParm::GetChangeFlags(const CParm& other) const
{
    int flags = 0;
    // A new charge is reported as a change of element.
    if (element != other.element || charge != other.charge)
        flags |= ParmChangedElement;
    if (!SameFloats(xyz, other.xyz, 3))
        flags |= ParmChangedPosition;
    if (occupancy != other.occupancy)
        flags |= ParmChangedOccupancy;
    if (isoDisplacement != other.isoDisplacement)
        flags |= ParmChangedDisplacement;
    if (!SameFloats(esd, other.esd, 3) || occupancyEsd != other.occupancyEsd ||
        isoDisplacementEsd != other.isoDisplacementEsd)
        flags |= ParmChangedEsd;
    // At most seven characters of the label take part in the comparison.
    if (std::strncmp(label, other.label, 7) != 0 || hydrogens != other.hydrogens ||
        carriedIndex != other.carriedIndex || description != other.description ||
        std::strncmp(disorderAssembly, other.disorderAssembly, sizeof disorderAssembly) != 0 ||
        std::strncmp(disorderGroup, other.disorderGroup, sizeof disorderGroup) != 0)
        flags |= ParmChangedOther;
    return flags;
}

// CTherm

CTherm::CTherm() : siteIndex(-1)
{
    // With siteIndex at -1 the new entry belongs to no site yet.
    std::fill(std::begin(values), std::end(values), Undefined);
    std::fill(std::begin(esds), std::end(esds), Undefined);
}

void CTherm::Copy(const CTherm& other)
{
    *this = other;
}

// These fields make up the 52 bytes per entry that SerializeTherms puts into its record length.
void CTherm::Serialize(CArchive& ar)
{
    TransferField(ar, siteIndex);
    for (float& v : values)
        TransferField(ar, v);
    for (float& v : esds)
        TransferField(ar, v);
}

// CMixedSite

CMixedSite::CMixedSite() : count(0), elements{}, charges{}, occupancies{} {}

// Default construction comes first because the assignment fills just the components in use; the
// rest would otherwise be uninitialised.
CMixedSite::CMixedSite(const CMixedSite& other) : CMixedSite()
{
    *this = other;
}

CMixedSite& CMixedSite::operator=(const CMixedSite& other)
{
    // Copying an array onto itself is not allowed for copy_n, so self-assignment leaves early.
    if (this == &other)
        return *this;
    count = other.count;
    // The limit keeps the copy inside the arrays when count exceeds MaxComponents; count itself is
    // taken over unchanged. Components beyond n keep their previous values.
    const int n = std::min<int>(count, MaxComponents);
    std::copy_n(other.elements, n, elements);
    std::copy_n(other.charges, n, charges);
    std::copy_n(other.occupancies, n, occupancies);
    return *this;
}

// CAetInfo

void CAetInfo::Serialize(CArchive& ar)
{
    // Pair and triple together are five values of four bytes, the 20 bytes per entry used by
    // SerializeAetInfos.
    for (DWORD& v : pair)
        TransferField(ar, v);
    for (DWORD& v : triple)
        TransferField(ar, v);
}

// CParms

CParms::CParms() : hasDisplacement(0), spread{} {}

void CParms::RemoveAll()
{
    sites.RemoveAll();
    therms.RemoveAll();
    aetInfos.RemoveAll();
    hasDisplacement = 0;
    std::fill(std::begin(spread), std::end(spread), 0.0f);
}

void CParms::SerializeSites(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG n = LONG(sites.GetSize());
        if (n == 0)
            return;
        // The length leaves out the tag and itself: 8 bytes for version and count, then 66 per
        // site. Three sites give 8 + 198 = 206.
        ar << SitesTag << LONG(8 + 66 * n) << RecordVersion << n;
        for (INT_PTR i = 0; i < n; ++i)
            sites[i].SerializeFields(ar, 0);
        return;
    }
    LONG version;
    ar >> version;
    // Replaces the list with exactly the stored number of sites, each read in short form.
    LoadElements(sites, ReadRecordCount(ar), [&](CParm& site) { site.SerializeFields(ar, 0); });
}

void CParms::SerializeTherms(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG m = LONG(therms.GetSize());
        if (m == 0)
            return;
        // Two entries give a length of 8 + 104 = 112.
        ar << ThermsTag << LONG(8 + 52 * m) << RecordVersion << m;
        for (INT_PTR i = 0; i < m; ++i)
            therms[i].Serialize(ar);
        return;
    }
    LONG version;
    ar >> version;
    LoadElements(therms, ReadRecordCount(ar), [&](CTherm& therm) { therm.Serialize(ar); });
}

// Handles one description per call and returns its site index. When storing, -1 means nothing was
// written, because the index is out of range or the text is empty; when loading, it means the text
// was dropped.
int CParms::SerializeSiteDescription(CArchive& ar, int index)
{
    if (ar.IsStoring()) {
        if (index < 0 || index >= sites.GetSize() || sites[index].description.IsEmpty())
            return -1;
        const CString& text = sites[index].description;
        // The count includes the terminating zero. For "Fe" it is 3, and the record length is 8 +
        // 3 = 11, with the 8 covering index and count; this record has no version.
        const LONG k = text.GetLength() + 1;
        ar << DescriptionTag << LONG(8 + k) << LONG(index) << k;
        ar.Write(text.GetString(), UINT(k));
        return index;
    }
    LONG stored;
    ar >> stored;
    // The text is read before the index is judged, so the archive stands at the end of the record
    // even when the site does not exist.
    const CString text = ReadCountedText(ar);
    if (stored < 0 || stored >= sites.GetSize())
        return -1;
    sites[stored].description = text;
    return stored;
}

void CParms::SerializeDisorders(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Sites with an assembly or a group are collected first because their number goes into the
        // record header ahead of the entries. Two such sites among five give a length of 8 + 40 =
        // 48.
        std::vector<LONG> kept;
        for (INT_PTR i = 0; i < sites.GetSize(); ++i)
            if (sites[i].disorderAssembly[0] != 0 || sites[i].disorderGroup[0] != 0)
                kept.push_back(LONG(i));
        if (kept.empty())
            return;
        const LONG n = LONG(kept.size());
        ar << DisordersTag << LONG(8 + DisorderEntrySize * n) << RecordVersion << n;
        for (const LONG i : kept) {
            ar << i;
            TransferTextField(ar, sites[i].disorderAssembly);
            TransferTextField(ar, sites[i].disorderGroup);
        }
        return;
    }
    LONG version;
    ar >> version;
    const int n = ReadRecordCount(ar);
    for (int k = 0; k < n; ++k) {
        LONG index;
        char assembly[8];
        char group[8];
        ar >> index;
        TransferTextField(ar, assembly);
        TransferTextField(ar, group);
        // An entry for a site that does not exist is skipped after all its fields have been read,
        // which keeps the next entry aligned. Sites without an entry keep their labels.
        if (index < 0 || index >= sites.GetSize())
            continue;
        std::memcpy(sites[index].disorderAssembly, assembly, sizeof assembly);
        std::memcpy(sites[index].disorderGroup, group, sizeof group);
    }
}

void CParms::SerializeAetInfos(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG p = LONG(aetInfos.GetSize());
        if (p == 0)
            return;
        ar << AetInfosTag << LONG(8 + 20 * p) << RecordVersion << p;
        for (INT_PTR i = 0; i < p; ++i)
            aetInfos[i].Serialize(ar);
        return;
    }
    LONG version;
    ar >> version;
    LoadElements(aetInfos, ReadRecordCount(ar), [&](CAetInfo& info) { info.Serialize(ar); });
}

void CParms::SerializeRigidBodyIndices(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG n = LONG(sites.GetSize());
        bool any = false;
        // One site in a rigid body is enough to write the record, which then holds an index for
        // every site, -1 included, since position alone links index and site.
        for (INT_PTR i = 0; i < n && !any; ++i)
            any = sites[i].rigidBodyIndex >= 0;
        if (!any)
            return;
        // Each index takes two bytes, so three sites give 8 + 6 = 14.
        ar << RigidBodiesTag << LONG(8 + 2 * n) << RecordVersion << n;
        for (INT_PTR i = 0; i < n; ++i)
            ar << sites[i].rigidBodyIndex;
        return;
    }
    LONG version;
    ar >> version;
    const int n = ReadRecordCount(ar);
    // More indices than sites would write past the end of the array, so loading stops with an
    // exception. Fewer are accepted, and the remaining sites keep their index.
    if (n > sites.GetSize())
        AfxThrowInvalidArgException();
    for (int i = 0; i < n; ++i)
        ar >> sites[i].rigidBodyIndex;
}

// Unlike the records, a snapshot writes counts of zero too, so that restoring it can empty the
// lists. The aetInfos are not part of it and stay untouched on loading.
void CParms::SerializeBackup(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(sites.GetSize()) << LONG(therms.GetSize()) << BYTE(hasDisplacement);
        for (float v : spread)
            ar << v;
        for (INT_PTR i = 0; i < sites.GetSize(); ++i)
            sites[i].SerializeFields(ar, 1);
        for (INT_PTR i = 0; i < therms.GetSize(); ++i)
            therms[i].Serialize(ar);
        return;
    }
    const int n = ReadRecordCount(ar);
    const int m = ReadRecordCount(ar);
    BYTE flag;
    ar >> flag;
    hasDisplacement = flag;
    for (float& v : spread)
        ar >> v;
    // Clearing first makes LoadElements build new elements rather than read over old ones, so
    // nothing of the previous sites survives in a field the snapshot lacks.
    sites.RemoveAll();
    therms.RemoveAll();
    LoadElements(sites, n, [&](CParm& site) { site.SerializeFields(ar, 1); });
    LoadElements(therms, m, [&](CTherm& therm) { therm.Serialize(ar); });
}

// Kinds 4 and 5 count as isotropic. The first site with either decides for the whole list, and 0
// means there is none.
int CParms::GetIsotropicDisplacementKind() const
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].displacementKind == 4 || sites[i].displacementKind == 5)
            return sites[i].displacementKind;
    return 0;
}

// Works the same way for kinds 1 to 3, the anisotropic ones.
int CParms::GetAnisotropicDisplacementKind() const
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].displacementKind >= 1 && sites[i].displacementKind <= 3)
            return sites[i].displacementKind;
    return 0;
}

// Searches from the start and returns the first match, or -1 when the site has no entry.
int CParms::FindThermForSite(int site) const
{
    for (INT_PTR i = 0; i < therms.GetSize(); ++i)
        if (therms[i].siteIndex == site)
            return int(i);
    return -1;
}

int CParms::HasCharges() const
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].charge != Undefined)
            return 1;
    return 0;
}

int CParms::HasPartialOccupancies() const
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].occupancy != 1.0f && sites[i].occupancy != Undefined)
            return 1;
    return 0;
}

int CParms::HasDefinedCoordinates() const
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].HasCoordinates())
            return 1;
    return 0;
}

int CParms::HasFilteredSites() const
{
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].filterExcluded)
            return 1;
    return 0;
}

// The array must hold one value per site in index order. A null pointer leaves the flags
// unchanged. The snapshot stores each flag in a byte, so values should stay between 0 and 255.
void CParms::SetFilterFlags(const int* values)
{
    if (!values)
        return;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        sites[i].filterExcluded = values[i];
}
