// The structure picture's context menus.
#include "resourceareas.h"

#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "resources/resourceids.h"

#include <iterator>
#include <span>
#include <vector>

namespace resources {

namespace {

// On the status icons: the building restrictions.
const MenuItemResource RestrictionsPopup[] = {
    {0, MF_POPUP, 0, "Restrictions"},
    {1, 0, ID_BUILD_FILTER, "F&ilter..."},
    {1, 0, ID_BUILD_FILTER_OFF, "&Disable Filter"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_BUILD_MOLECULE_CAGE, "Molecule Ca&ge..."},
    {1, 0, ID_BUILD_MOLECULE_CAGE_OFF, "Disable &Molecule Cage"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_REDRAW_PICTURE, "&Redraw"},
};

// Nothing selected: building the picture, with a cell and without.
const MenuItemResource PicturePopups[] = {
    {0, MF_POPUP, 0, "Picture"},
    {1, 0, ID_BUILD_FILL_UNIT_CELL, "Fill &Unit Cell\tShift+Ctrl+U"},
    {1, 0, ID_BUILD_ADD_ALL_ATOMS, "Add A&ll Atoms\tShift+Ctrl+A"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_BUILD_FILL_COORDINATION_SPHERES, "Coordination &Spheres\tShift+Ctrl+S"},
    {1, 0, ID_BUILD_MOLECULES, "&Molecules\tShift+Ctrl+M"},
    {1, 0, ID_BUILD_COMPLETE_FRAGMENTS, "C&omplete Fragments\tShift+Ctrl+F"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_BUILD_ADD_UNIT_CELL_EDGES, "Add Unit Cell &Edges\tShift+Ctrl+E"},
    {0, MF_POPUP, 0, "Picture without cell"},
    {1, 0, ID_BUILD_ADD_ALL_ATOMS, "Add A&ll Atoms\tShift+Ctrl+A"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_BUILD_MOLECULES, "&Molecules\tShift+Ctrl+M"},
    {1, 0, ID_BUILD_COMPLETE_FRAGMENTS, "C&omplete Fragments\tShift+Ctrl+F"},
};

// Objects selected: their editors, additions and destruction, with a cell and without (where
// bonds may be made rotatable and no coordination sphere is grown). The two pop-ups share their
// first and last parts.
const MenuItemResource SelectionEditAndAdd[] = {
    {1, MF_POPUP, 0, "&Edit"},
    {2, 0, ID_EDIT_ATOM_DESIGNS, "&Atom Design(s)..."},
    {2, 0, ID_EDIT_BOND_DESIGNS, "&Bond Design(s)..."},
    {2, 0, ID_EDIT_POLYHEDRON_DESIGNS, "&Polyhedron Design(s)..."},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, ID_EDIT_ATOM_LABELS, "A&tom Label(s)..."},
    {2, 0, ID_EDIT_BOND_LABELS, "B&ond Label(s)..."},
    {2, 0, ID_EDIT_TEXT, "Te&xt..."},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, ID_CHANGE_ATOM_TYPE, "Change Atom T&ype..."},
    {2, 0, ID_CHANGE_BOND_LENGTH, "Change Bond &Length..."},
    {1, MF_POPUP, 0, "&Add"},
    {2, 0, ID_ADD_ATOM_LABELS, "&Atom Label(s)"},
    {2, 0, ID_ADD_BOND_LABELS, "&Bond Label(s)"},
    {2, 0, ID_ADD_TEXT, "&Text\tShift+Ctrl+T"},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, ID_BUILD_ADD_POLYHEDRA_SELECTED, "&Polyhedra"},
    {1, MF_SEPARATOR, 0, nullptr},
};
// The first row must be the pop-up's head at depth 0, since SelectionPopup puts the shared Edit
// and Add parts directly after it and the other rows after those. The closing separator divides
// them from Destroy.
const MenuItemResource SelectionWithCell[] = {
    {0, MF_POPUP, 0, "Selection"},
    {1, 0, ID_BUILD_FILL_COORDINATION_SPHERES, "Coordination &Spheres\tShift+Ctrl+S"},
    {1, 0, ID_BUILD_COMPLETE_FRAGMENTS, "C&omplete Fragments\tShift+Ctrl+F"},
    {1, MF_SEPARATOR, 0, nullptr},
};
// Keeps the layout of SelectionWithCell, head first and separator last, because SelectionPopup
// treats both tables alike.
const MenuItemResource SelectionWithoutCell[] = {
    {0, MF_POPUP, 0, "Selection without cell"},
    {1, 0, ID_BUILD_COMPLETE_FRAGMENTS, "C&omplete Fragments\tShift+Ctrl+F"},
    {1, 0, ID_ROTATABLE_BOND, "&Rotatable Bond"},
    {1, MF_SEPARATOR, 0, nullptr},
};
// The first number of a row is its depth: the rows at 2 belong to the Destroy sub-menu, and Delete
// at 1 closes it and returns to the pop-up itself. As the last part of the pop-up, the table ends
// without a separator.
const MenuItemResource SelectionDestroyAndStyle[] = {
    {1, MF_POPUP, 0, "&Destroy"},
    {2, 0, ID_DESTROY_ATOMS, "&Atom(s)"},
    {2, 0, ID_DESTROY_BONDS, "&Bond(s)"},
    {2, 0, ID_DESTROY_ATOM_LABELS, "Atom &Label(s)"},
    {2, 0, ID_DESTROY_BOND_LABELS, "Bond La&bel(s)"},
    {2, 0, ID_DESTROY_TEXT, "&Text"},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, ID_DESTROY_MOLECULES, "&Molecules"},
    {2, 0, ID_DESTROY_FRAGMENT, "&Fragment"},
    {2, 0, ID_DESTROY_POLYHEDRA, "&Polyhedra"},
    {1, 0, ID_DELETE_OBJECTS, "De&lete"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_COPY_STYLE, "&Copy Style"},
    {1, 0, ID_PASTE_STYLE, "&Paste Style"},
};

// The pop-up's head, then the shared parts around its own.
std::vector<MenuItemResource> SelectionPopup(std::span<const MenuItemResource> own)
{
    // The caller's table must have at least one row, because the first is taken without a check.
    // It goes in alone so that the shared rows at depth 1 fall under this head.
    std::vector<MenuItemResource> items(own.begin(), own.begin() + 1);
    items.insert(items.end(), std::begin(SelectionEditAndAdd), std::end(SelectionEditAndAdd));
    // The rest of the caller's rows are at depth 1, which ends the Add sub-menu opened by the
    // shared part.
    items.insert(items.end(), own.begin() + 1, own.end());
    // With SelectionWithCell the parts add up to 1 + 18 + 3 + 14 = 36 rows.
    items.insert(items.end(), std::begin(SelectionDestroyAndStyle), std::end(SelectionDestroyAndStyle));
    return items;
}

// On the coordinate system: its settings and the picture's orientation.
const MenuItemResource CoordSystemPopup[] = {
    {0, MF_POPUP, 0, "Coordinate System"},
    {1, 0, ID_COORDINATE_SYSTEM, "Coordinate Syste&m..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_ORIENTATION, "&Orientation..."},
    {1, 0, ID_RESET_ORIENTATION, "Reset Or&ientation\tCtrl+F9"},
    {1, 0, ID_ROTATE_STRUCTURE, "&Rotate..."},
    {1, 0, ID_SHIFT_STRUCTURE, "S&hift..."},
};

// On the legend: its settings and the atom types it lists.
const MenuItemResource LegendPopup[] = {
    {0, MF_POPUP, 0, "Legend"},
    {1, 0, ID_LEGEND, "Legen&d..."},
    {1, 0, ID_EDIT_ATOM_TYPES, "Edit Atom &Types..."},
};

}  // namespace

// Each table is a flat list of rows whose depths give the tree. The restrictions, coordinate
// system and legend tables have one row at depth 0; the picture and the selection have two, so
// those resources hold two pop-ups that differ by position.
void InstallPictureMenus()
{
    InstallMenuResource(IDR_POPUP_RESTRICTIONS, RestrictionsPopup);
    // Position 0 is the pop-up with a cell, position 1 the one without.
    InstallMenuResource(IDR_POPUP_PICTURE, PicturePopups);
    std::vector<MenuItemResource> selection = SelectionPopup(SelectionWithCell);
    const std::vector<MenuItemResource> withoutCell = SelectionPopup(SelectionWithoutCell);
    // Keeps the order of PicturePopups, with a cell first. Each half has 36 rows, so the head
    // "Selection without cell" is row 36 of 72, counted from 0, and opens the pop-up at position
    // 1. Appending the halves the other way round would exchange the two positions.
    selection.insert(selection.end(), withoutCell.begin(), withoutCell.end());
    InstallMenuResource(IDR_POPUP_SELECTION, selection);
    InstallMenuResource(IDR_POPUP_COORDSYSTEM, CoordSystemPopup);
    InstallMenuResource(IDR_POPUP_LEGEND, LegendPopup);
}

}  // namespace resources
