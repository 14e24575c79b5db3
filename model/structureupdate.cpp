/*
 * Rebuilds what follows from the cell, symmetry and site parameters, and resets the picture to its
 * bare cell axes. UpdateFromParameters drives it: metrics and symmetry come first, then the site
 * analysis, the generated sites and the types, and last the atoms, bonds and geometry that read
 * them. A cell with an undefined constant clears cellValid, and that flag later decides whether
 * all atoms are added for a picture without visible ones. UpdateAfterChange ends such changes by
 * choosing the rotation centre and transforming the view.
 */
#include "structure.h"

#include "model/base/conf.h"
#include "resources.h"

#include <algorithm>

// Mode 2 recentres in any case, mode 1 only when AutoCenter is set, and another value keeps the
// present centre. The view is transformed last because it uses that centre.
int CStructure::UpdateAfterChange(int centringMode)
{
    const bool anyRotatable = std::any_of(conns.conns.GetData(), conns.conns.GetData() + conns.conns.GetSize(),
                                          [](const CConn& rule) { return rule.IsRotatable(); });
    if (anyRotatable)
        MarkRotatableBonds();
    if (centringMode == 2 || (centringMode == 1 && theConf.Build.AutoCenter)) {
        // Without an atom to average the centre stays where it was.
        float centre[3];
        if (GetCenterOfGravity(centre, theConf.Build.RotCenterWithCell))
            std::copy_n(centre, 3, displayData.rotationCentre);
    }
    return atoms.TransformView(displayData.orientation, displayData.rotationCentre);
}

int CStructure::DestroyPicture()
{
    atoms.RemoveAll();
    atomLabels.RemoveAll();
    polyhedra.RemoveAll();

    CAtomDesign invisible;
    invisible.SetDefault(TRUE);
    const LONG markerDesign = atomDesigns.Add(invisible);
    // The order fixes the marker indices: 0 is the origin, 1 to 3 are the ends of the cell axes.
    // The axis bonds below rely on it, so the atom list must be empty before the markers are
    // added.
    const signed char corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& corner : corners) {
        SymmetryCode code;
        code.parmIndex = -1;
        std::copy_n(corner, 3, code.translation);
        CAtom marker;
        InitAtomFromCode(marker, code);
        marker.kind = AtomKindMarker;
        marker.designIndex = markerDesign;
        atoms.atoms.Add(marker);
    }

    bonds.RemoveAll();
    bondLabels.RemoveAll();
    const LONG axisDesign = bondDesigns.Add(theResources.StandardBondDesign);
    for (int marker = 1; marker <= 3; ++marker) {
        CBond axis(0, marker);
        axis.kind = BondKindAxis;
        // No connectivity rule made this bond; -1 also passes the index check at the end of
        // UpdateFromParameters unchanged.
        axis.ruleIndex = -1;
        axis.designIndex = axisDesign;
        bonds.InsertBond(axis, atoms);
    }

    std::fill_n(displayData.rotationCentre, 3, 0.0f);
    return 1;
}

int CStructure::ResetBuildSettings()
{
    const auto& store = theConf.Build;
    build.fillEpsilon = store.FillEpsilon;
    build.centralTypes.RemoveAll();
    build.ligandTypes.RemoveAll();
    std::fill_n(build.bondSearchExtents, 3, 0.0f);
    build.maxRecursionDepth = store.MolCycles;
    build.cageMask = store.MolBoundMask;
    std::copy_n(store.MolBoundaries, 17, build.cages);
    std::copy_n(store.FillAreaZ, 2, build.fillAreaZ);
    return 1;
}

void CStructure::RefreshAtomsFromSites()
{
    UpdateAtomCoordinates();
    UpdateAtomEllipsoidFlags();
    RecalculateAtomPositions();
    RebuildBondLinks();
    ResetBuildSettings();
}

int CStructure::UpdateFromParameters()
{
    if (cell.a == -999.0f || cell.b == -999.0f || cell.c == -999.0f || cell.alpha == -999.0f || cell.beta == -999.0f ||
        cell.gamma == -999.0f) {
        cellValid = 0;
    } else {
        cell.ComputeMetrics();
        // A volume already present is kept; only the undefined value -999 is replaced by the
        // computed one.
        if (crystalData.volume == -999.0f)
            crystalData.volume = cell.ComputeVolume();
        if (crystalData.volumeEsd == -999.0f)
            crystalData.volumeEsd = cell.ComputeVolumeEsd();
        cellValid = 1;
    }

    // The stream's operators may be stale: the library is the reference for the code.
    symmetry.SetSpaceGroup();

    parms.MarkSymmetryDuplicates(symmetry, cell);
    parms.FindMixedSites(cell);
    parms.AssignWyckoffPositions(symmetry, &cell);
    parms.ComputeCoordinateSpread();
    atomSites.Generate(&parms, &symmetry, &cell);
    atomTypes.Refresh(&parms, atomDesigns);

    UpdateBondTypesFromAtomTypes();

    // An empty list lacks even the four markers, so they are made before atoms are updated.
    if (atoms.atoms.GetSize() == 0) {
        DestroyPicture();
        atomTypes.SetEllipsoidFlags(parms, atomDesigns);
    }
    atoms.UpdateFromParameters(parms);
    parms.ComputeDisplacementEllipsoids(cell);

    RefreshAtomsFromSites();
    UpdateGeometryInfos();

    distanceListRefresh = 1;
    dataSheetRefresh = 1;
    if (atoms.CountVisibleAtoms() > 0 && parms.hasDisplacement == 0)
        displayData.ellipsoidsShown = 0;
    powderRecalculation = 1;
    if (cellValid && powder.observedPeaks.GetSize() == 0 && powder.peakList.GetSize() == 0 &&
        powder.assignedPeaks.GetSize() == 0 && powder.dataReflections.GetSize() == 0 &&
        powder.calcReflections.GetSize() == 0)
        powder.twoThetaMin = -999.0f;
    powder.rFactor = diff42.rFactor;

    if (!cellValid && atoms.CountVisibleAtoms() == 0) {
        AddAllAtoms();
        // The atoms made now carry their sites' mixed-site marks, as those updated above do.
        atoms.UpdateFromParameters(parms);
        UpdateAfterChange(2);
    }
    // Bonds can outlast their rules: with three rules left, index 3 becomes -1 while 0 to 2 stay.
    for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i)
        if (bonds.bonds[i].ruleIndex >= conns.conns.GetSize())
            bonds.bonds[i].ruleIndex = -1;
    return 1;
}
