// Structure editing by hand: the pages of the atomic parameter sheet (Definition, Displacement)
// with its caption, and the cell parameter dialog with its questions.
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

// 581 and 582 report the same mismatch but ask for opposite remedies: a yes to 581 changes the
// cell, a yes to 582 the space group. They must not be swapped, as the first half of the text
// would not reveal it. In both, %1 is the space group.
const StringResource Strings[] = {
    {162, "Atomic parameters"},
    {581, "The actual cell parameters do not fit with space group %1.\rChange cell parameters now?"},
    {582, "The actual cell parameters do not fit with space group %1.\rChange space group now?"},
};

constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// SS_LEFT is zero, so plain WS_VISIBLE already gives a left-aligned label.
constexpr DWORD Label = WS_VISIBLE;
// Has no WS_GROUP, unlike the field style of the annotation dialogs, so a run of fields forms one
// group until an item sets that flag, as OK does in the cell dialog. There is no ES_NUMBER either:
// decimal points, signs and brackets can be typed, and checking the text is left to the code that
// reads it.
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
// The user may type a text that is not in the list. The element box adds CBS_SORT; the position
// box does not, so its entries keep the order in which they are added.
constexpr DWORD DropDown = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;

// One site: element, label, charge, occupancy, attached hydrogens, Wyckoff position,
// coordinates, kind and description.
const DialogTemplate Definition = {
    194,
    "Definition",
    PageStyle,
    0,
    0,
    244,
    128,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Ele&ment:", Label, 7, 9, 52, 8},
        {"COMBOBOX", 1250, "", DropDown | CBS_SORT, 60, 7, 56, 120},
        {"STATIC", IDC_STATIC, "Sym&bol:", Label, 7, 27, 52, 8},
        {"EDIT", 1236, "", Field, 60, 25, 56, 14},
        {"STATIC", IDC_STATIC, "&Oxidation no.", Label, 7, 45, 52, 8},
        {"EDIT", 1238, "", Field, 60, 43, 56, 14},
        {"STATIC", IDC_STATIC, "S.O.&F.:", Label, 7, 63, 52, 8},
        {"EDIT", 1231, "", Field, 60, 61, 56, 14},
        {"STATIC", IDC_STATIC, "Attached &H/D's:", Label, 7, 81, 52, 8},
        {"EDIT", 1254, "", Field, 60, 79, 26, 14},
        {"msctls_updown32", 1112, "", WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS, 88, 76, 30, 21},
        {"STATIC", IDC_STATIC, "Positio&n:", Label, 126, 9, 50, 8},
        {"COMBOBOX", 1253, "", DropDown, 178, 7, 59, 100},
        {"STATIC", IDC_STATIC, "&X:", Label, 126, 27, 50, 8},
        {"EDIT", 1228, "", Field, 178, 25, 59, 14},
        {"STATIC", IDC_STATIC, "&Y:", Label, 126, 45, 50, 8},
        {"EDIT", 1229, "", Field, 178, 43, 59, 14},
        {"STATIC", IDC_STATIC, "&Z:", Label, 126, 63, 50, 8},
        {"EDIT", 1230, "", Field, 178, 61, 59, 14},
        {"STATIC", IDC_STATIC, "&Site:", Label, 126, 81, 50, 8},
        {"COMBOBOX", 1256, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 178, 79, 59, 60},
        {"STATIC", IDC_STATIC, "D&escription:", Label, 7, 103, 52, 8},
        {"EDIT", 1237, "", Field, 60, 101, 177, 14},
    },
};

// The displacement parameters of one site: their kind, the isotropic value and the six
// anisotropic ones.
const DialogTemplate Displacement = {
    195,
    "Displacement",
    PageStyle,
    0,
    0,
    244,
    128,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "&Type:", Label, 7, 9, 40, 8},
        {"COMBOBOX", 1088, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 7, 187, 110},
        {"STATIC", IDC_STATIC, "Is&otropic or equivalent parameter:", Label, 7, 29, 140, 8},
        {"EDIT", 1255, "", Field, 160, 27, 77, 14},
        {"BUTTON", IDC_STATIC, "Anisotropic parameters", WS_VISIBLE | BS_GROUPBOX, 7, 48, 230, 70},
        {"STATIC", IDC_STATIC, "(1,1)", Label, 14, 64, 20, 8},
        {"EDIT", 1256, "", Field, 36, 62, 50, 14},
        {"STATIC", IDC_STATIC, "(2,2)", Label, 92, 64, 20, 8},
        {"EDIT", 1259, "", Field, 114, 62, 50, 14},
        {"STATIC", IDC_STATIC, "(3,3)", Label, 170, 64, 20, 8},
        {"EDIT", 1261, "", Field, 192, 62, 40, 14},
        {"STATIC", IDC_STATIC, "(1,2)", Label, 14, 92, 20, 8},
        {"EDIT", 1258, "", Field, 36, 90, 50, 14},
        {"STATIC", IDC_STATIC, "(1,3)", Label, 92, 92, 20, 8},
        {"EDIT", 1260, "", Field, 114, 90, 50, 14},
        {"STATIC", IDC_STATIC, "(2,3)", Label, 170, 92, 20, 8},
        {"EDIT", 1262, "", Field, 192, 90, 40, 14},
    },
};

// The six cell constants with their uncertainties.
const DialogTemplate Cell = {
    197,
    "Cell parameters",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    236,
    118,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "a [\xC5]:", Label, 7, 9, 36, 8},
        {"EDIT", 1259, "", Field, 46, 7, 64, 14},
        {"STATIC", IDC_STATIC, "b [\xC5]:", Label, 7, 29, 36, 8},
        {"EDIT", 1260, "", Field, 46, 27, 64, 14},
        {"STATIC", IDC_STATIC, "c [\xC5]:", Label, 7, 49, 36, 8},
        {"EDIT", 1262, "", Field, 46, 47, 64, 14},
        {"STATIC", IDC_STATIC, "alpha [\xB0]:", Label, 122, 9, 44, 8},
        {"EDIT", 1263, "", Field, 166, 7, 63, 14},
        {"STATIC", IDC_STATIC, "beta [\xB0]:", Label, 122, 29, 44, 8},
        {"EDIT", 1264, "", Field, 166, 27, 63, 14},
        {"STATIC", IDC_STATIC, "gamma [\xB0]:", Label, 122, 49, 44, 8},
        {"EDIT", 1265, "", Field, 166, 47, 63, 14},
        {"BUTTON", 1005, "&Restrict cell parameters to crystal system", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7,
         70, 222, 12},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 124, 97, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 179, 97, 50, 14},
    },
};

}  // namespace

// The result refers to the array itself, so it can be kept for the whole run without owning
// anything.
std::span<const StringResource> EditingSitesStrings()
{
    return Strings;
}

void InstallEditingSitesTables()
{
    // The spin button 1112 belongs beside the hydrogen field 1254, but lacks UDS_AUTOBUDDY, so the
    // two have to be joined by code. Id 1256 is the site list on this page and the (1,1) value on
    // the next one, so the page's own window must be used to look it up.
    InstallDialogTemplate(Definition);
    // The six anisotropic fields are listed with the diagonal first, yet their ids follow another
    // order: (1,1) is 1256, (1,2) 1258, (2,2) 1259, (1,3) 1260, (3,3) 1261 and (2,3) 1262. 1257 is
    // not used. Counting up from 1256 in the order of the screen would mix up the values, so a
    // component needs an explicit table of ids.
    InstallDialogTemplate(Displacement);
    // Here too the ids have a gap: a and b are 1259 and 1260, but c is 1262, followed by the
    // angles 1263 to 1265. A loop over six ids from 1259 would miss gamma and ask for 1261, which
    // this dialog does not have.
    InstallDialogTemplate(Cell);
}

}  // namespace resources
