// The commands that build and destroy the structure picture: the progress texts of the fills and
// the molecule generator, the note on a site made for a polyhedron, and the prompts of the
// context menus' building and destroying commands.
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {308, "Filling super cell. %d (of %d) atoms checked. %d atoms created."},
    {314, "Filling cell range. %d (of %d) atoms checked. %d atoms created."},
    {315, "Filling box. %d (of %d) atoms checked. %d atoms created."},
    {316, "Filling sphere. %d (of %d) atoms checked. %d atoms created."},
    {318, "Filling fixed spheres. %d (of %d) central atoms checked. %d atoms created."},
    {322, "Building molecules. %d (of %d) atoms checked. %d molecules, %d atoms created."},
    {657, "Created by \"Build Polyhedron\""},
    {ID_DELETE_OBJECTS, "Delete selected objects of the active structure\nDelete"},
    {ID_BUILD_ADD_POLYHEDRA_SELECTED, "Add polyhedra around selected atom(s)\nAdd polyhedra"},
    {ID_EDIT_BOND_LABELS, "Edit selected bond label(s)"},
    {ID_EDIT_ATOM_LABELS, "Edit selected atom label(s)"},
    {ID_ADD_ATOM_LABELS, "Add labels to selected atom(s)"},
    {ID_ADD_BOND_LABELS, "Add labels to selected bond(s)"},
    {ID_EDIT_TEXT, "Edit user-defined text"},
    {ID_DESTROY_ATOMS, "Destroy selected atom(s)"},
    {ID_DESTROY_BONDS, "Destroy selected bond(s)"},
    {ID_DESTROY_ATOM_LABELS, "Destroy selected atom label(s)\nDestroy atom labels"},
    {ID_DESTROY_BOND_LABELS, "Destroy selected bond label(s)\nDestroy bond labels"},
    {ID_DESTROY_TEXT, "Destroy selected text\nDestroy text"},
    {ID_BUILD_MOLECULE_CAGE_OFF, "Switches the molecule cage off\nDisable molecule cage"},
};

}  // namespace

std::span<const StringResource> BuildCommandStrings()
{
    return Strings;
}

}  // namespace resources
