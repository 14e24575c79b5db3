// Structure editing: the space-group dialog (198) with its description texts and messages, and the
// fill range (158).
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "platform/ui/treectrl.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

// Two placeholder styles meet here. 172 and 189 are printf formats, so arguments must match in
// order and type: 172 takes one int and then nine strings, 189 a character, an int and a string.
// 586 and 1064 take a numbered %1. The description texts end their lines with CR LF, which a
// multi-line edit control needs to break a line. The crystal systems run from 173 to 178, but
// Trigonal is 190, so an index added to 173 does not cover it; the centerings are unbroken from
// 181 to 188.
const StringResource Strings[] = {
    {171, "No info available for this space group"},
    {172,
     "Internal Space Group Number:\t%d\r\nInt.Tables or Equivalent No.:\t%s\r\nHermann-Mauguin Symbol:\t%s\r\nHall "
     "Symbol:\t%s\r\nSchoenflies Symbol:\t%s\r\nPoint Group:\t%s\r\nLaue Group:\t%s\r\nCrystal "
     "System:\t%s\r\nCentrosymmetric:\t%s\r\nCentering:\t%s\r\n"},
    {173, "Triclinic"},
    {174, "Monoclinic"},
    {175, "Orthorhombic"},
    {176, "Tetragonal"},
    {177, "Hexagonal"},
    {178, "Cubic"},
    {179, "Symmetry Matrices:\r\n"},
    {180, "Positions:\r\n"},
    {181, "Primitive (P)"},
    {182, "All-face-centered (F)"},
    {183, "Face-centered (A)"},
    {184, "Face-centered (B)"},
    {185, "Face-centered (C)"},
    {186, "Body-centered (I)"},
    {187, "Hexagonal obverse (R)"},
    {188, "Hexagonal reverse (R)"},
    {189, "Monoclinic axis:\t%c\r\nMonoclinic Cell Choice:\t%d\r\nMonoclinic Setting:\t%s\r\n"},
    {190, "Trigonal"},
    {586, "%1:\nInvalid space group!"},
    {1064,
     "Please note: There are no special site informations (Wyckoff positions, multiplicities)\navailable for space "
     "group setting %1!\nA structure solution may fail due to missing Wyckoff positions.\nContinue with this space "
     "group setting?"},
};

// The symbol or code of the space group, the tree of every setting and the chosen group's
// description.
const DialogTemplate Symmetry = {
    198,
    "Symmetry",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    420,
    222,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Space-group s&ymbol (Hermann-Mauguin) or code:", WS_VISIBLE, 7, 7, 170, 8},
        {"EDIT", 1260, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 7, 18, 170, 14},
        {"STATIC", IDC_STATIC, "Space &groups and settings:", WS_VISIBLE, 7, 38, 170, 8},
        {"SysTreeView32", 1291, "",
         WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
             TVS_DISABLEDRAGDROP,
         7, 49, 170, 146},
        {"BUTTON", 1292, "&Sort alphabetically", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 201, 110, 12},
        {"STATIC", IDC_STATIC, "&Description:", WS_VISIBLE, 186, 7, 227, 8},
        {"EDIT", 1276, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 186, 18, 227, 177},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 308, 201, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 363, 201, 50, 14},
    },
};

// The range of a fill: the coordinates it is given in, its limits, and the cell edges.
const DialogTemplate FillRange = {
    158,
    "Fill cell range",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    230,
    162,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", IDC_STATIC, "Coordinates", WS_VISIBLE | BS_GROUPBOX, 7, 7, 216, 52},
        {"BUTTON", 1097, "&Crystal coordinates", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 14, 18, 200,
         12},
        {"BUTTON", 1011, "&Reference coordinates (\xc5)", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 31, 200, 12},
        {"BUTTON", 1015, "&View coordinates (\xc5)", WS_VISIBLE | BS_AUTORADIOBUTTON, 14, 44, 200, 12},
        {"STATIC", IDC_STATIC, "Minimum", WS_VISIBLE | WS_GROUP, 40, 66, 60, 8},
        {"STATIC", IDC_STATIC, "Maximum", WS_VISIBLE, 110, 66, 60, 8},
        {"STATIC", IDC_STATIC, "&X:", WS_VISIBLE, 14, 80, 20, 8},
        {"EDIT", 1091, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 40, 78, 60, 12},
        {"EDIT", 1094, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 110, 78, 60, 12},
        {"STATIC", IDC_STATIC, "&Y:", WS_VISIBLE, 14, 96, 20, 8},
        {"EDIT", 1092, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 40, 94, 60, 12},
        {"EDIT", 1095, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 110, 94, 60, 12},
        {"STATIC", IDC_STATIC, "&Z:", WS_VISIBLE, 14, 112, 20, 8},
        {"EDIT", 1093, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 40, 110, 60, 12},
        {"EDIT", 1096, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 110, 110, 60, 12},
        {"BUTTON", 1098, "Create cell &edges automatically", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 14, 126, 150,
         12},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 118, 142, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 173, 142, 50, 14},
    },
};

}  // namespace

// The span points at static storage and stays valid until the program ends. Its texts are raw:
// 172, 189, 586 and 1064 still hold their placeholders.
std::span<const StringResource> EditingStrings()
{
    return Strings;
}

void InstallEditingTables()
{
    // In the tree of dialog 198, TVS_SHOWSELALWAYS keeps the chosen setting marked while the focus
    // is in another control. The description, 1276, is read-only but has WS_TABSTOP, so the
    // keyboard can reach and scroll it. Labels stand just before their controls because a static's
    // mnemonic moves the focus on to the next control: Alt+G leads to the tree.
    InstallDialogTemplate(Symmetry);
    // The six limits of dialog 158 are listed by row, so Tab goes from the minimum to the maximum
    // of one axis, but they are numbered by column: id = 1091 + 3 * column + axis, which makes the
    // maximum of Y 1091 + 3 + 1 = 1095. WS_GROUP on the Minimum heading ends the set of three
    // coordinate radio buttons, whose ids 1097, 1011 and 1015 form no range.
    InstallDialogTemplate(FillRange);
}

}  // namespace resources
