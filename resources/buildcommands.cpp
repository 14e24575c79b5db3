// The commands that build and destroy the structure picture: the progress texts of the fills and
// the molecule generator, the note on a site made for a polyhedron, and the prompts of the
// context menus' building and destroying commands.
#include "resources/resourceareas.h"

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
    {32785, "Deletes the selected objects\nDelete"},
    {32863, "Adds polyhedra around the selected atoms\nAdd polyhedra"},
    {32931, "Destroys the selected atom labels\nDestroy atom labels"},
    {32932, "Destroys the selected bond labels\nDestroy bond labels"},
    {32933, "Destroys the selected texts\nDestroy text"},
    {32940, "Switches the molecule cage off\nDisable molecule cage"},
};

}  // namespace

std::span<const StringResource> BuildCommandStrings()
{
    return Strings;
}

}  // namespace resources
