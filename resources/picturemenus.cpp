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
    {1, 0, 32786, "F&ilter..."},
    {1, 0, ID_BUILD_FILTER_OFF, "&Disable Filter"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 32938, "Molecule Ca&ge..."},
    {1, 0, ID_BUILD_MOLECULE_CAGE_OFF, "Disable &Molecule Cage"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_REDRAW_PICTURE, "&Redraw"},
};

// Nothing selected: building the picture, with a cell and without.
const MenuItemResource PicturePopups[] = {
    {0, MF_POPUP, 0, "Picture"},
    {1, 0, 32792, "Fill &Unit Cell\tShift+Ctrl+U"},
    {1, 0, 32939, "Add A&ll Atoms\tShift+Ctrl+A"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 32912, "Coordination &Spheres\tShift+Ctrl+S"},
    {1, 0, 32800, "&Molecules\tShift+Ctrl+M"},
    {1, 0, 32801, "C&omplete Fragments\tShift+Ctrl+F"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 32862, "Add Unit Cell &Edges\tShift+Ctrl+E"},
    {0, MF_POPUP, 0, "Picture without cell"},
    {1, 0, 32939, "Add A&ll Atoms\tShift+Ctrl+A"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 32800, "&Molecules\tShift+Ctrl+M"},
    {1, 0, 32801, "C&omplete Fragments\tShift+Ctrl+F"},
};

// Objects selected: their editors, additions and destruction, with a cell and without (where
// bonds may be made rotatable and no coordination sphere is grown). The two pop-ups share their
// first and last parts.
const MenuItemResource SelectionEditAndAdd[] = {
    {1, MF_POPUP, 0, "&Edit"},
    {2, 0, 32914, "&Atom Design(s)..."},
    {2, 0, 32915, "&Bond Design(s)..."},
    {2, 0, 32925, "&Polyhedron Design(s)..."},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, 32918, "A&tom Label(s)..."},
    {2, 0, 32917, "B&ond Label(s)..."},
    {2, 0, 32922, "Te&xt..."},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, 33080, "Change Atom T&ype..."},
    {2, 0, 33081, "Change Bond &Length..."},
    {1, MF_POPUP, 0, "&Add"},
    {2, 0, 32920, "&Atom Label(s)"},
    {2, 0, 32921, "&Bond Label(s)"},
    {2, 0, 32860, "&Text\tShift+Ctrl+T"},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, 32863, "&Polyhedra"},
    {1, MF_SEPARATOR, 0, nullptr},
};
const MenuItemResource SelectionWithCell[] = {
    {0, MF_POPUP, 0, "Selection"},
    {1, 0, 32912, "Coordination &Spheres\tShift+Ctrl+S"},
    {1, 0, 32801, "C&omplete Fragments\tShift+Ctrl+F"},
    {1, MF_SEPARATOR, 0, nullptr},
};
const MenuItemResource SelectionWithoutCell[] = {
    {0, MF_POPUP, 0, "Selection without cell"},
    {1, 0, 32801, "C&omplete Fragments\tShift+Ctrl+F"},
    {1, 0, 33113, "&Rotatable Bond"},
    {1, MF_SEPARATOR, 0, nullptr},
};
const MenuItemResource SelectionDestroyAndStyle[] = {
    {1, MF_POPUP, 0, "&Destroy"},
    {2, 0, 32929, "&Atom(s)"},
    {2, 0, 32930, "&Bond(s)"},
    {2, 0, 32931, "Atom &Label(s)"},
    {2, 0, 32932, "Bond La&bel(s)"},
    {2, 0, 32933, "&Text"},
    {2, MF_SEPARATOR, 0, nullptr},
    {2, 0, 32852, "&Molecules"},
    {2, 0, 32928, "&Fragment"},
    {2, 0, 32926, "&Polyhedra"},
    {1, 0, ID_DELETE_OBJECTS, "De&lete"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 32923, "&Copy Style"},
    {1, 0, 32924, "&Paste Style"},
};

// The pop-up's head, then the shared parts around its own.
std::vector<MenuItemResource> SelectionPopup(std::span<const MenuItemResource> own)
{
    std::vector<MenuItemResource> items(own.begin(), own.begin() + 1);
    items.insert(items.end(), std::begin(SelectionEditAndAdd), std::end(SelectionEditAndAdd));
    items.insert(items.end(), own.begin() + 1, own.end());
    items.insert(items.end(), std::begin(SelectionDestroyAndStyle), std::end(SelectionDestroyAndStyle));
    return items;
}

// On the coordinate system: its settings and the picture's orientation.
const MenuItemResource CoordSystemPopup[] = {
    {0, MF_POPUP, 0, "Coordinate System"},
    {1, 0, ID_COORDINATE_SYSTEM, "Coordinate Syste&m..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, 32814, "&Orientation..."},
    {1, 0, 32903, "Reset Or&ientation\tCtrl+F9"},
    {1, 0, 32816, "&Rotate..."},
    {1, 0, 32817, "S&hift..."},
};

// On the legend: its settings and the atom types it lists.
const MenuItemResource LegendPopup[] = {
    {0, MF_POPUP, 0, "Legend"},
    {1, 0, ID_LEGEND, "Legen&d..."},
    {1, 0, ID_EDIT_ATOM_TYPES, "Edit Atom &Types..."},
};

}  // namespace

void InstallPictureMenus()
{
    InstallMenuResource(211, RestrictionsPopup);
    InstallMenuResource(238, PicturePopups);
    std::vector<MenuItemResource> selection = SelectionPopup(SelectionWithCell);
    const std::vector<MenuItemResource> withoutCell = SelectionPopup(SelectionWithoutCell);
    selection.insert(selection.end(), withoutCell.begin(), withoutCell.end());
    InstallMenuResource(995, selection);
    InstallMenuResource(996, CoordSystemPopup);
    InstallMenuResource(997, LegendPopup);
}

}  // namespace resources
