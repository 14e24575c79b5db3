// When the commands of the Build menu, the Build toolbar and the picture's context menus can run.
#include "pelorindoc.h"

#include "platform/ui/cmdui.h"
#include "resources/resourceids.h"

// Decides from the current structure alone and changes nothing. The update handler below passes
// each command's id here.
BOOL CPelorinDoc::IsBuildCommandEnabled(UINT id) const
{
    const CStructure& s = m_structure;
    const BOOL hasSites = s.parms.sites.GetSize() > 0;
    CArray<int> atoms;
    // Only the count matters here; the indices are collected as a by-product.
    const int selectedAtoms = s.SelectedIndicesOfType(ObjectAtom, atoms, FALSE);
    switch (id) {
    case ID_BUILD_FILL_UNIT_CELL:
    case ID_BUILD_FILL_SUPER_CELL:
        // A unit or super cell needs a valid cell as well as sites, whereas the fills and
        // additions in the next group need sites only.
        return s.cellValid && hasSites;
    case ID_BUILD_FILL_CELL_RANGE:
    case ID_BUILD_FILL_BOX:
    case ID_BUILD_FILL_SPHERE:
    case ID_BUILD_ADD_ATOMS:
    case ID_BUILD_ADD_ALL_ATOMS:
    case ID_BUILD_MOLECULES:
        return hasSites;
    case ID_BUILD_SPHERES:
    case ID_BUILD_FIXED_SPHERES:
    case ID_BUILD_COORDINATION_SPHERES:
    case ID_BUILD_FILL_COORDINATION_SPHERES:
    case ID_BUILD_COMPLETE_FRAGMENTS:
    case ID_BUILD_CONNECT_ATOMS:
        return s.atoms.HasVisibleAtoms();
    case ID_BUILD_ADD_CELL_EDGES:
        return s.cell.IsComplete();
    case ID_BUILD_ADD_UNIT_CELL_EDGES:
        return s.cellValid != 0;
    case ID_BUILD_FILTER:
        // One kind of entry to filter is enough: a structure without sites but with one symmetry
        // operator can still open the filter.
        return hasSites || s.symmetry.operatorCount > 0 || s.symmetry.centringCount > 0;
    case ID_BUILD_FILTER_OFF:
        return s.symmetry.IsFilterActive() || s.parms.HasFilteredSites();
    case ID_BUILD_MOLECULE_CAGE_OFF:
        return s.build.cageMask != 0;
    case ID_BUILD_CONNECTIVITY:
        return s.bondTypes.bondTypes.GetSize() > 0;
    case ID_BUILD_INSERT_BOND:
    case ID_DESTROY_FRAGMENT:
        // Exactly two atoms, the ends of a bond or of the fragment; one or three selected atoms
        // disable both commands.
        return selectedAtoms == 2;
    case ID_BUILD_ADD_POLYHEDRA_SELECTED:
    case ID_BUILD_ADD_POLYHEDRA_NOW:
    case ID_DESTROY_ATOMS:
    case ID_DESTROY_MOLECULES:
        return selectedAtoms > 0;
    case ID_DESTROY_ALL:
        // Entries below index FirstRealAtom do not count as atoms of the picture, so a list of
        // exactly that size has nothing to destroy.
        return s.atoms.atoms.GetSize() > FirstRealAtom;
    case ID_DESTROY_NON_BONDED_ATOMS:
        return s.atoms.HasUnbondedAtoms();
    case ID_DESTROY_BONDS:
        return s.IsTypeSelected(ObjectBond);
    case ID_DESTROY_ATOM_LABELS:
        return s.IsTypeSelected(ObjectAtomLabel);
    case ID_DESTROY_BOND_LABELS:
        return s.IsTypeSelected(ObjectBondLabel);
    case ID_DESTROY_TEXT:
        return s.IsTypeSelected(ObjectUserText);
    case ID_DESTROY_CELL_EDGES:
        return s.atoms.CountCellPoints() > 0;
    case ID_DESTROY_POLYHEDRA:
        return s.HasSelectedPolyhedronCenters(FALSE);
    case ID_DELETE_OBJECTS:
        return !s.selection.IsEmpty();
    default:
        // An id without a case of its own is enabled.
        return TRUE;
    }
}

void CPelorinDoc::OnUpdateBuildCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsBuildCommandEnabled(pCmdUI->m_nID));
}

void CPelorinDoc::OnUpdateAddPolyhedra(CCmdUI* pCmdUI)
{
    // Visible atoms are enough here, while ID_BUILD_ADD_POLYHEDRA_SELECTED above asks for selected
    // ones.
    pCmdUI->Enable(m_structure.atoms.CountVisibleAtoms() > 0);
}
