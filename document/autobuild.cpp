/*
 * Builds the picture in stages, as the settings in autoBuild ask: the old picture is cleared,
 * atoms are placed, then bonds, coordination spheres with their polyhedra and whole molecules may
 * follow. The order matters, since each stage works on the atoms and bonds left by those before
 * it. Orientation and the update of the structure come last, when the picture is complete. A newly
 * opened document goes through the same run after its settings have been reset and adapted to its
 * kind of data.
 */
#include "pelorindoc.h"

#include "model/base/conf.h"
#include "model/resources.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The atom types whose element is one of the central elements (unused bytes are 0).
std::vector<int> CentralTypes(const CStructure& s)
{
    std::vector<int> types;
    const CArray<CAtomType>& list = s.atomTypes.types;
    for (int i = 0; i < list.GetSize(); ++i) {
        // The positive test keeps out a type with element 0, which would otherwise match the
        // unused bytes of the block. The result holds indices into the type list, not element
        // numbers.
        const int element = list[i].element;
        if (element > 0 && std::find(std::begin(s.autoBuild.block), std::end(s.autoBuild.block), element) !=
                               std::end(s.autoBuild.block))
            types.push_back(i);
    }
    return types;
}

}  // namespace

int CPelorinDoc::RunAutoBuild()
{
    CStructure& s = m_structure;
    // Returns before anything is destroyed, so the present picture and the modified flag stay as
    // they are.
    if (!s.autoBuild.leading || s.parms.sites.GetSize() == 0)
        return 0;
    CProgressService& progress = CurrentProgress();
    s.ClearSelection();
    s.DestroyPicture();
    s.PurgeMarkedObjects();
    s.CompactAtomDesigns();
    s.CompactBondDesigns();
    s.CompactAtomLabels();
    s.CompactBondLabels();

    // Connecting, spheres and polyhedra each replace this count, while molecules add to it. With 8
    // atoms placed, 12 bonds made and 4 atoms then added by the molecules, the method returns 16.
    int count = 0;
    if (s.autoBuild.addAll) {
        progress.ShowStatusMessage(IDS_ADDING_ALL_ATOMS, 0);
        count = s.AddAllAtoms();
        if (theConf.Build.AutoCell) {
            const int unitCell[6] = {0, 0, 0, 1, 1, 1};
            s.AddCellEdges(unitCell, theResources.CellEdgeDesign);
        }
        progress.ShowStatusMessage(IDS_SUCCESS_ATOMS, count);
    } else {
        progress.BeginProgress(IDS_FILLING_UNIT_CELL);
        count = s.FillStructure(1, s.autoBuild.cellRange, 0);
        progress.EndProgress(IDS_SUCCESS_ATOMS, count);
    }
    if (s.autoBuild.connect) {
        progress.BeginProgress(IDS_CONNECTING);
        // The bonds the file names first, so that they keep their rules.
        count = s.ConnectRuleAtoms();
        count += s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
        progress.EndProgress(IDS_SUCCESS_BONDS, count);
    }
    if (s.autoBuild.spheres) {
        std::vector<int> central = CentralTypes(s);
        if (!central.empty()) {
            // Every atom type may be a ligand: three types give the list 0, 1, 2.
            std::vector<int> all(size_t(s.atomTypes.types.GetSize()));
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = int(i);
            BOOL cancelled = FALSE;
            progress.BeginProgress(IDS_FILLING_COORDINATION);
            count = s.FillCoordinationSpheres(int(central.size()), central.data(), int(all.size()), all.data(), 1, 0,
                                              cancelled);
            // A cancelled fill changes only the message; the polyhedra are still added round the
            // atoms that are there.
            progress.EndProgress(cancelled ? IDS_USER_BREAK_ATOMS : IDS_SUCCESS_ATOMS, count);
            if (s.autoBuild.polyhedra) {
                progress.BeginProgress(IDS_ADDING_POLYHEDRA);
                count = s.AddPolyhedraAroundTypes(int(central.size()), central.data(), nullptr,
                                                  theConf.Polyhedra.Epsilon, 1);
                progress.EndProgress(IDS_SUCCESS_POLYHEDRA, count);
            }
        }
    }
    if (s.autoBuild.molecules) {
        int atoms = 0;
        int molecules = 0;
        progress.BeginProgress(IDS_COMPLETING_FRAGMENTS);
        const int result = s.CompleteAllFragments(atoms, molecules);
        // Only -1 means a polymeric structure; any lower result is reported as a break.
        const int text = result >= 0 ? IDS_SUCCESS_MOLECULES : result == -1 ? IDS_POLYMERIC : IDS_MOLECULES_BREAK;
        progress.EndProgress(text, molecules, atoms);
        count += atoms;
    }
    if (s.defaultOrientationRequest != 0) {
        const float noTilt[2] = {0.0f, 0.0f};
        s.SetDefaultOrientation(noTilt);
        // A negative request holds for one run and is then cleared; a positive one also applies to
        // the next run.
        if (s.defaultOrientationRequest < 0)
            s.defaultOrientationRequest = 0;
    }
    s.UpdateAfterChange(s.autoBuild.centering ? 2 : 0);
    SetModifiedFlag(TRUE);
    return count;
}

void CPelorinDoc::BuildOpenedStructure()
{
    CStructure& s = m_structure;
    s.ResetAutoBuildSettings();
    // Without this flag RunAutoBuild would return at once and the document would open with no
    // picture.
    s.autoBuild.leading = 1;
    // A molecule without a cell has no cell to fill: all of its atoms are shown.
    if (!s.cellValid)
        s.autoBuild.addAll = 1;
    // A macromolecular entry holds molecules, never a framework: its filled cell shows them whole.
    if (s.biblio.database == DatabasePDB)
        s.autoBuild.molecules = 1;
    RunAutoBuild();
    // Must follow the build, which sets the flag: a document just opened has no changes to save.
    SetModifiedFlag(FALSE);
}
