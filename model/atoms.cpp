/*
 * Holds the atoms of a picture with their symmetry codes, view positions and drawing order. The
 * atom list starts with reserved entries, which most searches and counts skip by starting at
 * FirstRealAtom, while transforming, sorting and saving cover the full list. Hidden atoms stay in
 * the list, so indices held elsewhere remain valid, and adding an atom with the same code revives
 * them. TransformView has to run before SortByDepth, which orders atoms and face centres by the
 * view depth it computes.
 */
#include "atoms.h"

#include "model/base/matrix.h"
#include "parms.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CAtom, CObject, 0)
IMPLEMENT_SERIAL(CAtoms, CObject, 0)

namespace {

constexpr float Undefined = -999.0f;
constexpr LONG AtomsTag = 306;
constexpr LONG AtomsVersion = 1;
constexpr LONG AtomBytes = 20;

// One digit per cell translation, with 5 for none: -5 gives 0, 0 gives 5 and 4 gives 9. What does
// not fit one digit becomes an asterisk.
char TranslationChar(int t)
{
    return t >= -5 && t <= 4 ? char('5' + t) : '*';
}

int Sign(int difference)
{
    return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

// A parmIndex of -1, the constructor's default, marks an entry that stands for no site, such as a
// face centre.
bool IsVisibleSiteAtom(const CAtom& atom)
{
    return atom.code.parmIndex != -1 && !atom.IsHidden();
}

}  // namespace

// ---- CAtom

CAtom::CAtom()
    : position{Undefined, Undefined, Undefined}, viewPosition{Undefined, Undefined, Undefined}, bondCount(0),
      firstBond(-1), typeIndex(-1), designIndex(-1), labelIndex(-1), kind(AtomKindSite),
      flags(0), screenCentre{}, screenHalfSize{}
{
    code.parmIndex = -1;
}

// A face centre has no bonds, so bondCount and firstBond carry the polyhedron and the face
// instead. Code that reads them as a bond chain must check kind first.
CAtom::CAtom(int polyhedron, int face, const float* point) : CAtom()
{
    std::copy_n(point, 3, position);
    bondCount = polyhedron;
    firstBond = face;
    kind = AtomKindFaceCentre;
}

RECT CAtom::GetScreenRect() const
{
    return RECT{screenCentre[0] - screenHalfSize[0], screenCentre[1] - screenHalfSize[1],
                screenCentre[0] + screenHalfSize[0], screenCentre[1] + screenHalfSize[1]};
}

char* CAtom::FormatCode(char* buffer) const
{
    if (buffer == nullptr)
        return nullptr;
    // Indices are written from 1 on: site 0, no translation, operator 0 and centring 0 give
    // 1555011. The buffer must hold AtomCodeTextSize characters; longer text is cut there.
    std::snprintf(buffer, AtomCodeTextSize, "%d%c%c%c%2.2d%1.1d", int(code.parmIndex) + 1,
                  TranslationChar(code.translation[0]), TranslationChar(code.translation[1]),
                  TranslationChar(code.translation[2]), code.Operator() + 1, code.Centring() + 1);
    return buffer;
}

int CAtom::CompareCode(const CAtom& other) const
{
    if (code.parmIndex != other.code.parmIndex)
        return code.parmIndex > other.code.parmIndex ? 1 : -1;
    for (int i = 0; i < 3; ++i)
        if (code.translation[i] != other.code.translation[i])
            return Sign(code.translation[i] - other.code.translation[i]);
    if (code.Operator() != other.code.Operator())
        return Sign(code.Operator() - other.code.Operator());
    return Sign(code.Centring() - other.code.Centring());
}

// Positions, type index, bond chain and screen data are not stored, so they have to be rebuilt
// after loading.
void CAtom::Serialize(CArchive& ar)
{
    SerializeSymmetryCode(ar, code);
    if (ar.IsStoring())
        ar << designIndex << labelIndex << kind << flags;
    else
        ar >> designIndex >> labelIndex >> kind >> flags;
}

// ---- CAtoms

CAtoms::CAtoms() : depthMin(0), depthMax(0)
{
    RemoveAll();
}

void CAtoms::RemoveAll()
{
    atoms.RemoveAll();
    faceCentres.RemoveAll();
    depthOrder.clear();
    depthOrder.shrink_to_fit();
    m_sortedDepths.clear();
    depthMin = 0;
    depthMax = 0;
}

int CAtoms::AddAtom(const CAtom& atom, int* index)
{
    INT_PTR found = -1;
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize() && found < 0; ++i)
        if (atoms[i].code == atom.code)
            found = i;
    // Set before Add, while the size of the list is still the index the new atom will get.
    if (index != nullptr)
        *index = int(found >= 0 ? found : atoms.GetSize());
    if (found < 0)
        return int(atoms.Add(atom));
    CAtom& existing = atoms[found];
    if (!existing.IsHidden())
        return -1;
    // The bonds still linked to the hidden atom stay in its chain.
    const LONG bondCount = existing.bondCount;
    const LONG firstBond = existing.firstBond;
    existing = atom;
    existing.bondCount = bondCount;
    existing.firstBond = firstBond;
    return int(found);
}

// Turns each position about the point c: the offset from c goes through the 3 x 3 part of the
// column-major matrix, then c and the translation in m[12] to m[14] are added. Only viewPosition
// changes, so repeated calls do not accumulate.
int CAtoms::TransformView(const float* m, const float* c)
{
    auto transform = [m, c](CAtom& atom) {
        const float d[3] = {atom.position[0] - c[0], atom.position[1] - c[1], atom.position[2] - c[2]};
        for (int k = 0; k < 3; ++k)
            atom.viewPosition[k] = c[k] + m[k] * d[0] + m[4 + k] * d[1] + m[8 + k] * d[2] + m[12 + k];
    };
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i)
        transform(atoms[i]);
    for (INT_PTR i = 0; i < faceCentres.GetSize(); ++i)
        transform(faceCentres[i]);
    return int(atoms.GetSize() + faceCentres.GetSize());
}

int CAtoms::UpdateFromParameters(const CParms& parms)
{
    constexpr WORD MixedBits = AtomMixedHead | AtomMixedMember;
    int updated = 0;
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i) {
        CAtom& atom = atoms[i];
        if (atom.code.parmIndex < 0 || atom.code.parmIndex >= parms.sites.GetSize() || atom.IsHidden())
            continue;
        const CParm& site = parms.sites[atom.code.parmIndex];
        atom.typeIndex = site.typeIndex;
        // Only the two mixed bits come from the site; the atom's other flags stay as they are.
        atom.flags = WORD((atom.flags & ~MixedBits) | (site.siteFlags & MixedBits));
        ++updated;
    }
    return updated;
}

int CAtoms::SortByDepth(float* range)
{
    const INT_PTR atomCount = atoms.GetSize();
    const INT_PTR faceCount = faceCentres.GetSize();
    // The comparison reads this list only, so sorts of different lists never share state.
    auto depth = [this](DWORD entry) {
        if (entry & DepthOrderFaceCentre)
            return faceCentres[INT_PTR(entry & ~DepthOrderFaceCentre)].viewPosition[2];
        return atoms[INT_PTR(entry)].viewPosition[2];
    };
    // The depths in the entries' order: the same as at the last sort give the same order again
    // (a picture placed and then drawn sorts twice).
    const size_t entries = size_t(atomCount + faceCount);
    m_depths.resize(entries);
    for (INT_PTR i = 0; i < atomCount; ++i)
        m_depths[size_t(i)] = atoms[i].viewPosition[2];
    for (INT_PTR j = 0; j < faceCount; ++j)
        m_depths[size_t(atomCount + j)] = faceCentres[j].viewPosition[2];
    if (depthOrder.size() != entries || m_depths != m_sortedDepths) {
        // Sorted with their depths beside them, so that comparisons read no atom; the sort meets
        // the same comparisons as on the entries alone and leaves equal depths in the same order.
        std::vector<std::pair<float, DWORD>> keyed(entries);
        // Face centres follow the atoms and carry a flag bit in their index: with 3 atoms and 2
        // face centres, k = 4 becomes face centre 1 with the flag set.
        for (size_t k = 0; k < entries; ++k)
            keyed[k] = {m_depths[k],
                        k < size_t(atomCount) ? DWORD(k) : DWORD(k - size_t(atomCount)) | DepthOrderFaceCentre};
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        depthOrder.resize(keyed.size());
        for (size_t k = 0; k < keyed.size(); ++k)
            depthOrder[k] = keyed[k].second;
        // Despite its name the list keeps the entries' own order, not the sorted one; that is what
        // the next call compares with.
        m_sortedDepths.swap(m_depths);
    }

    // With nothing to sort the range stays inverted, minimum 9999 above maximum -9999, so a caller
    // can tell it is empty.
    depthMin = 9999.0f;
    depthMax = -9999.0f;
    if (!depthOrder.empty()) {
        depthMin = depth(depthOrder.front());
        depthMax = depth(depthOrder.back());
    }
    if (range != nullptr) {
        range[0] = depthMin;
        range[1] = depthMax;
    }
    return int(depthOrder.size());
}

int CAtoms::CountVisibleAtoms() const
{
    int count = 0;
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i)
        if (IsVisibleSiteAtom(atoms[i]))
            ++count;
    return count;
}

int CAtoms::CountCellPoints() const
{
    int count = 0;
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i)
        if (atoms[i].kind == AtomKindCellPoint && !atoms[i].IsHidden())
            ++count;
    return count;
}

BOOL CAtoms::HasVisibleAtoms() const
{
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i)
        if (IsVisibleSiteAtom(atoms[i]))
            return TRUE;
    return FALSE;
}

BOOL CAtoms::HasUnbondedAtoms() const
{
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i)
        if (IsVisibleSiteAtom(atoms[i]) && atoms[i].bondCount == 0)
            return TRUE;
    return FALSE;
}

// Hidden atoms are found too, and -1 matches the first atom without a label.
int CAtoms::FindByLabel(int label) const
{
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i)
        if (atoms[i].labelIndex == label)
            return int(i);
    return -1;
}

// Starts at 0, so unlike AddAtom it can return a reserved entry.
int CAtoms::FindByCode(const SymmetryCode& code) const
{
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i)
        if (atoms[i].code == code)
            return int(i);
    return -1;
}

int CAtoms::ClearShellCompleteFlags()
{
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i)
        atoms[i].flags &= WORD(~AtomShellComplete);
    return int(atoms.GetSize());
}

// An index out of range gives -999, which would pass for a very short distance, so test for it
// before comparing.
float CAtoms::GetDistance(int a, int b) const
{
    if (a < 0 || b < 0 || a >= atoms.GetSize() || b >= atoms.GetSize())
        return Undefined;
    const float* p = atoms[a].position;
    const float* q = atoms[b].position;
    const float d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    return float(VecLength(d));
}

void CAtoms::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(atoms.GetSize());
        if (count == 0)
            return;
        // The length counts what follows it: 8 bytes for version and count and 20 per atom, so 3
        // atoms give 68. AtomBytes must match what CAtom::Serialize writes. An empty list leaves
        // no record at all.
        ar << AtomsTag << LONG(8 + AtomBytes * count) << AtomsVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            atoms[i].Serialize(ar);
        return;
    }
    // Reading starts at the version, so the caller must already have taken the tag and the length
    // from the archive.
    LONG version;
    ar >> version;
    const LONG count = ReadRecordCount(ar);
    // Entries are added one by one, so that a damaged count meets the end of the data before it
    // can claim memory.
    for (LONG i = 0; i < count; ++i) {
        // Entries already in the list are overwritten in place and keep the fields the record does
        // not hold.
        if (i < atoms.GetSize()) {
            atoms[i].Serialize(ar);
            continue;
        }
        CAtom atom;
        atom.Serialize(ar);
        atoms.Add(atom);
    }
    if (atoms.GetSize() > count)
        atoms.SetSize(count);
}

// Sets a design or label index that points outside its list to -1, meaning none: with 3 designs,
// index 3 is reset. The result counts indices, so one atom can add 2.
int CAtoms::ValidateIndices(int designCount, int labelCount)
{
    int changed = 0;
    auto check = [&changed](LONG& index, int count) {
        if (index != -1 && (index < 0 || index >= count)) {
            index = -1;
            ++changed;
        }
    };
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
        check(atoms[i].designIndex, designCount);
        check(atoms[i].labelIndex, labelCount);
    }
    return changed;
}
