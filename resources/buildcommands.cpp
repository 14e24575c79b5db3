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
    {32863, "Add polyhedra around selected atom(s)\nAdd polyhedra"},
    {32917, "Edit selected bond label(s)"},
    {32918, "Edit selected atom label(s)"},
    {32920, "Add labels to selected atom(s)"},
    {32921, "Add labels to selected bond(s)"},
    {32922, "Edit user-defined text"},
    {32929, "Destroy selected atom(s)"},
    {32930, "Destroy selected bond(s)"},
    {32931, "Destroy selected atom label(s)\nDestroy atom labels"},
    {32932, "Destroy selected bond label(s)\nDestroy bond labels"},
    {32933, "Destroy selected text\nDestroy text"},
    {ID_BUILD_MOLECULE_CAGE_OFF, "Switches the molecule cage off\nDisable molecule cage"},
};

}  // namespace

std::span<const StringResource> BuildCommandStrings()
{
    return Strings;
}

}  // namespace resources
