/*
 * Carries edits of sites, atom types, cell and space group through to the data that depends on
 * them. Site edits are matched by previousIndex: DeleteParameterAtoms prepares an edited list and
 * ApplyAtomParameters renumbers references, replaces the sites and rebuilds types, atoms and
 * geometry. AddParameterAtom appends instead, so existing site indices hold and nothing is
 * renumbered. Derived data has to be rebuilt after its source, which fixes the order of the calls.
 * The value -999 marks an undefined number throughout.
 */
#include "structure.h"

#include "model/base/crystalsystem.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One of these changes puts the result of ApplyAtomParameters at level 3; a change from the minor
// set alone gives level 1.
constexpr int MajorChanges = ParmChangedElement | ParmChangedPosition | ParmChangedOccupancy;
constexpr int MinorChanges = ParmChangedDisplacement | ParmChangedEsd | ParmChangedOther;

// The new index of the code's site; -1 deleted, or the code's own index for a code that names
// no site of the old list.
int NewSiteIndex(const SymmetryCode& code, const std::vector<int>& newIndexOf)
{
    // An index outside the old list comes back unchanged, even a negative one. A negative result
    // therefore means a deleted site only if the old index was not negative, which
    // RemapSiteReferences tests as well.
    if (code.parmIndex < 0 || code.parmIndex >= LONG(newIndexOf.size()))
        return code.parmIndex;
    return newIndexOf[size_t(code.parmIndex)];
}

// Removes, from the last entry to the first, every entry one of whose codes names a deleted site,
// and renumbers the codes of the others.
template <class Entry, size_t N>
void RemapCodeList(CArray<Entry>& list, SymmetryCode (Entry::*codes)[N], const std::vector<int>& newIndexOf)
{
    // Going backwards, a removal shifts only entries that have already been handled.
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        SymmetryCode* own = (list[i].*codes);
        if (std::any_of(own, own + N, [&](const SymmetryCode& c) { return NewSiteIndex(c, newIndexOf) < 0; })) {
            list.RemoveAt(i);
            continue;
        }
        for (size_t k = 0; k < N; ++k)
            own[k].parmIndex = NewSiteIndex(own[k], newIndexOf);
    }
}

bool AllDefined(const float* values)
{
    // The mark is stored by plain assignment and never calculated here, so an exact comparison
    // finds it.
    return std::none_of(values, values + 6, [](float v) { return v == -999.0f; });
}

// The trigonal groups that come in a rhombohedral setting.
bool IsRhombohedralCapable(int number)
{
    static const int groups[] = {146, 148, 155, 160, 161, 166, 167};
    return std::find(std::begin(groups), std::end(groups), number) != std::end(groups);
}

}  // namespace

// Builds the bond types when there are none. Otherwise they are updated only if a snapshot of the
// previous atom types exists, and both snapshots are then emptied so that the next call does not
// apply the same change twice.
void CStructure::UpdateBondTypesFromAtomTypes()
{
    bondTypes.atomTypes = &atomTypes;
    if (bondTypes.bondTypes.GetSize() == 0) {
        bondTypes.Build(atomTypes, bondDesigns);
    } else if (atomTypes.previousTypes.GetSize() != 0) {
        bondTypes.Update(atomTypes, bondDesigns);
        atomTypes.previousTypes.RemoveAll();
        bondTypes.previousBondTypes.RemoveAll();
    }
}

// Bond types are made from atom types, so they have to come last.
void CStructure::RebuildFromSites()
{
    atomSites.Generate(&parms, &symmetry);
    atomTypes.Update(&parms, atomDesigns);
    UpdateBondTypesFromAtomTypes();
}

// Raises the refresh flags and drops the powder peaks and R factor, which belong to the parameters
// before the change.
void CStructure::MarkParametersChanged()
{
    distanceListRefresh = 1;
    dataSheetRefresh = 1;
    powderRecalculation = 1;
    powder.peakList.RemoveAll();
    powder.rFactor = -999.0f;
}

// Returns the index of the new site, which is the last one. Label and description may be null and
// then become empty, but position must point to three values.
int CStructure::AddParameterAtom(const char* label, const char* description, const float* position)
{
    CParm site;
    std::memset(site.label, 0, sizeof site.label);
    // Copying at most one character less than the array holds keeps the last zero byte from
    // memset, so a label that is too long is cut but still terminated.
    std::strncpy(site.label, label != nullptr ? label : "", sizeof site.label - 1);
    std::copy_n(position, 3, site.xyz);
    site.description = description != nullptr ? description : "";
    const int index = int(parms.sites.Add(site));
    parms.AssignWyckoffPositions(symmetry);
    RebuildFromSites();
    ResetBuildSettings();
    return index;
}

// Returns 0 only when there are no sites. Indices out of range are ignored, and a repeated index
// does no harm because sites are marked first and removed afterwards.
int CStructure::DeleteParameterAtoms(int count, const int* indices)
{
    const INT_PTR siteCount = parms.sites.GetSize();
    if (siteCount == 0)
        return 0;
    CArray<CParm> edited;
    CArray<CTherm> displacements;
    edited.SetSize(siteCount);
    displacements.SetSize(siteCount);
    for (INT_PTR i = 0; i < siteCount; ++i) {
        edited[i] = parms.sites[i];
        // The link back to the old list survives the removals below. Deleting sites 1 and 3 of
        // four leaves entries with previousIndex 0 and 2, from which ApplyAtomParameters works out
        // what is gone.
        edited[i].previousIndex = int(i);
        std::fill_n(displacements[i].values, 6, -999.0f);
        std::fill_n(displacements[i].esds, 6, -999.0f);
    }
    // The stored list names its sites by index and may skip some; here it is spread out to one
    // entry per site, and those without data keep -999.
    for (INT_PTR t = 0; t < parms.therms.GetSize(); ++t) {
        const int site = parms.therms[t].siteIndex;
        if (site >= 0 && site < siteCount)
            displacements[site] = parms.therms[t];
    }
    std::vector<bool> marked(size_t(siteCount), false);
    for (int n = 0; n < count; ++n)
        if (indices[n] >= 0 && indices[n] < siteCount)
            marked[size_t(indices[n])] = true;
    // Backwards, so that the marks still fit the positions not yet visited.
    for (INT_PTR i = siteCount - 1; i >= 0; --i) {
        if (!marked[size_t(i)])
            continue;
        edited.RemoveAt(i);
        displacements.RemoveAt(i);
    }
    ApplyAtomParameters(edited, displacements);
    return 1;
}

void CStructure::RemapSiteReferences(const std::vector<int>& newIndexOf)
{
    // The index runs forward without correction, so DestroyAtom must leave the other atoms in
    // their places; ApplyAtomParameters calls PurgeMarkedObjects afterwards.
    for (INT_PTR a = FirstRealAtom; a < atoms.atoms.GetSize(); ++a) {
        const SymmetryCode& code = atoms.atoms[a].code;
        const int site = NewSiteIndex(code, newIndexOf);
        if (site < 0 && code.parmIndex >= 0)
            DestroyAtom(int(a));
        else
            atoms.atoms[a].code.parmIndex = site;
    }
    for (INT_PTR r = conns.conns.GetSize() - 1; r >= 0; --r) {
        CConn& rule = conns.conns[r];
        const int first = NewSiteIndex(rule.first, newIndexOf);
        const int second = NewSiteIndex(rule.second, newIndexOf);
        // An end that was negative from the start names no site and does not cost the rule its
        // place; only an end whose site has been deleted does.
        if ((first < 0 && rule.first.parmIndex >= 0) || (second < 0 && rule.second.parmIndex >= 0)) {
            conns.conns.RemoveAt(r);
            continue;
        }
        rule.first.parmIndex = first;
        rule.second.parmIndex = second;
    }
    RemapCodeList(geomInfos.distances, &CGeomDist::codes, newIndexOf);
    RemapCodeList(geomInfos.angles, &CGeomAngle::codes, newIndexOf);
    RemapCodeList(geomInfos.torsions, &CGeomTorsion::codes, newIndexOf);
}

// Each edited entry carries the index of its old site in previousIndex, or -1 if it is new.
// Returns 3 when sites were added, deleted or changed in a major way, 2 for a new order, 1 for
// minor changes and 0 for none; the rebuilding below runs at every level.
int CStructure::ApplyAtomParameters(const CArray<CParm>& edited, const CArray<CTherm>& displacements)
{
    const INT_PTR oldCount = parms.sites.GetSize();
    const INT_PTR newCount = edited.GetSize();
    // Checked before anything is changed, so the exception leaves the structure as it was.
    for (INT_PTR i = 0; i < newCount; ++i)
        if (edited[i].previousIndex < -1 || edited[i].previousIndex >= oldCount)
            AfxThrowInvalidArgException();

    // Maps old site indices to new ones. Dropping site 1 of three gives {0, -1, 1}; an entry still
    // at -1 after the loop has no successor and counts as deleted.
    std::vector<int> newIndexOf(size_t(oldCount), -1);
    bool added = false, orderChanged = false, major = false, minor = false;
    for (INT_PTR i = 0; i < newCount; ++i) {
        const int previous = edited[i].previousIndex;
        if (previous < 0) {
            added = true;
            continue;
        }
        newIndexOf[size_t(previous)] = int(i);
        orderChanged |= previous != i;
        const int changes = parms.sites[previous].GetChangeFlags(edited[i]);
        major |= (changes & MajorChanges) != 0;
        minor |= (changes & MinorChanges) != 0;
    }
    const bool deleted = std::find(newIndexOf.begin(), newIndexOf.end(), -1) != newIndexOf.end();

    if (deleted || orderChanged)
        RemapSiteReferences(newIndexOf);
    const int level = (added || deleted || major) ? 3 : orderChanged ? 2 : minor ? 1 : 0;
    PurgeMarkedObjects();

    if (parms.aetInfos.GetSize() > 0) {
        // The entries run parallel to the sites, so they are put in the new order in a separate
        // array, where no entry is overwritten before it is read. New sites get a default entry.
        CArray<CAetInfo> infos;
        infos.SetSize(newCount);
        for (INT_PTR i = 0; i < newCount; ++i) {
            const int previous = edited[i].previousIndex;
            if (previous >= 0 && previous < parms.aetInfos.GetSize())
                infos[i] = parms.aetInfos[previous];
        }
        parms.aetInfos.Copy(infos);
    }

    parms.sites.RemoveAll();
    parms.therms.RemoveAll();
    for (INT_PTR i = 0; i < newCount; ++i) {
        CParm site = edited[i];
        // The link has served its purpose and would point into a list that is gone.
        site.previousIndex = -1;
        parms.sites.Add(site);
        // Only a complete set of six values becomes a stored entry, filed under the site's new
        // index; displacements may be shorter than the site list.
        if (i < displacements.GetSize() && AllDefined(displacements[i].values)) {
            CTherm therm;
            therm.siteIndex = int(i);
            std::copy_n(displacements[i].values, 6, therm.values);
            std::copy_n(displacements[i].esds, 6, therm.esds);
            parms.therms.Add(therm);
        }
    }

    // These steps work on the new site list, so they follow the loop, and they come before atoms
    // and geometry are refreshed from it.
    parms.MarkSymmetryDuplicates(symmetry, cell);
    parms.FindMixedSites(cell);
    parms.AssignWyckoffPositions(symmetry);
    parms.ComputeDisplacementEllipsoids(cell);
    RebuildFromSites();

    atoms.UpdateFromParameters(parms);
    atoms.ClearShellCompleteFlags();

    RefreshAtomsFromSites();
    UpdateCrystalData();
    UpdateGeometryInfos();
    MarkParametersChanged();
    return level;
}

// Needs one design for each type at the same index. The types argument must not be the structure's
// own list, which is emptied before it is read.
int CStructure::ApplyAtomTypes(const CArray<CAtomType>& types, const CArray<CAtomDesign>& designs,
                               const CArray<CParm>& sites, BOOL updateAtoms)
{
    // Compared while the old types are still there. A different number of types, or one radius off
    // by more than 0.0001, makes the stored shell flags invalid.
    bool sameRadii = types.GetSize() == atomTypes.types.GetSize();
    for (INT_PTR i = 0; sameRadii && i < types.GetSize(); ++i)
        sameRadii = std::fabs(types[i].radius - atomTypes.types[i].radius) <= 1e-4f;
    if (!sameRadii)
        atoms.ClearShellCompleteFlags();

    // Takes the snapshot before the next line empties the list.
    atomTypes.SavePrevious();
    atomTypes.types.RemoveAll();
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        CAtomType type;
        type.ResetScatteringFactors(-1);
        type = types[i];
        // The design is appended and the type records its position, so indices held elsewhere into
        // the design table stay valid.
        type.designIndex = LONG(atomDesigns.atomDesigns.Add(designs[i]));
        atomTypes.types.Add(type);
    }
    bondTypes.Update(atomTypes, bondDesigns);

    // Only the type index is taken over, and only for positions that both lists have; other site
    // data stays as it is.
    const INT_PTR shared = std::min(parms.sites.GetSize(), sites.GetSize());
    for (INT_PTR i = 0; i < shared; ++i)
        parms.sites[i].typeIndex = sites[i].typeIndex;
    if (updateAtoms) {
        atoms.UpdateFromParameters(parms);
        ResetAtomDesignsToTypes();
    }
    return 1;
}

int CStructure::UpdateAfterCellChange()
{
    cell.ComputeMetrics();
    constexpr double radians = 0.017453292;
    const double ca = std::cos(cell.alpha * radians);
    const double cb = std::cos(cell.beta * radians);
    const double cg = std::cos(cell.gamma * radians);
    // The general formula for a cell of any shape. With a = b = 5, c = 10 and angles 90, 90 and
    // 120 the root is 0.866 and the volume 216.5. The angles must form a real cell, or the value
    // under the root turns negative.
    const double volume =
        double(cell.a) * cell.b * cell.c * std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg);
    cell.volume = float(volume);
    crystalData.volume = float(volume);
    crystalData.volumeEsd = cell.ComputeVolumeEsd();

    parms.ComputeDisplacementEllipsoids(cell);
    UpdateAtomCoordinates();
    RecalculateAtomPositions();
    atoms.ClearShellCompleteFlags();
    UpdateGeometryInfos();
    // The density follows the new volume.
    UpdateCrystalData();
    MarkParametersChanged();
    return 1;
}

int CStructure::UpdateAfterSpaceGroupChange()
{
    // Selection entries hold object indices, so the selection goes before the objects are removed
    // and their arrays compacted.
    ClearSelection();
    DestroyPicture();
    PurgeAndCompact();

    parms.AssignWyckoffPositions(symmetry);
    atomSites.Generate(&parms, &symmetry);
    UpdateGeometryInfos();
    // The sites' new multiplicities make the cell's contents, density and descriptors.
    UpdateCrystalData();
    MarkParametersChanged();
    return 1;
}

// Returns a bit mask of the cell parameters the symmetry leaves free: 1, 2 and 4 for a, b and c,
// then 8, 16 and 32 for alpha, beta and gamma. A monoclinic cell with unique axis b gives 7 + 16 =
// 23.
int CStructure::GetFreeCellParameters() const
{
    switch (SpaceGroupToCrystalSystem(symmetry.number)) {
    case 2:
        switch (symmetry.uniqueAxis) {
        case 1:
            return 15;
        case 2:
            return 23;
        case 3:
            return 39;
        // With no unique axis recorded, the angle that differs from 90 decides; if all three are
        // 90, beta is taken as the free one.
        default:
            if (cell.alpha != 90.0f)
                return 15;
            return cell.gamma == 90.0f ? 23 : 39;
        }
    case 3:
        return 7;
    case 5:
        // Rhombohedral axes leave a and alpha free, 1 + 8; on hexagonal axes it is a and c, 1 + 4.
        if (IsRhombohedralCapable(symmetry.number) && symmetry.latticeType == 1)
            return 9;
        return 5;
    case 4:
    case 6:
        return 5;
    case 7:
        return 1;
    // Triclinic cells, and any system number without a case above, leave all six free.
    default:
        return 63;
    }
}
