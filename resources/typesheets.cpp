// The editors of a structure's atom and bond types: the pages of the atom-type and bond-type
// sheets beside the shared design pages, their unify and assignment dialogs, the plain Atom Types
// dialog; and the two edits started from the picture, changing the atom type of selected atoms and
// the length of a selected bond, with the prompts of their commands.
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"

namespace resources {

namespace {

// The questions break their lines with \r, and %1 in string 166 is the slot for the atom types, so
// it has to stay in the text. The three command strings at the end have two parts divided by \n:
// the long description first, then the short title. An id used here must not be used by another
// area's strings.
const StringResource Strings[] = {
    {150, "(Oxidation number not defined)"},
    {151, "Mixed site"},
    {153,
     "This will save the current bond design as default\rbond design for new or imported structures.\rBonding "
     "spheres will not be affected.\rContinue?"},
    {154,
     "This will reset the designs of all bond types to the\rdefault bond design for new or imported "
     "structures.\rBonding spheres will not be affected.\rContinue?"},
    {155,
     "This will reset the designs of all atom types to the\rdefault atom designs defined in the registry "
     "file.\rContinue?"},
    {163, "[Not unique...]"},
    {164, "[Not assigned...]"},
    {166,
     "The atom type(s) %1\rare not (more) referenced by any atom from parameter list.\rRemove this/these atom "
     "type(s) ?"},
    {691, "Atom Type Designs"},
    {693, "Bond Type Designs"},
    {697,
     "This will reset the effective radii of all atom types to the\rdefault effective radii defined in the registry "
     "file.\rContinue?"},
    {ID_CHANGE_ATOM_TYPE, "Change element and/or oxidation number of selected atom(s)\nChange Atom Type"},
    {ID_CHANGE_BOND_LENGTH, "Change length of the selected bond\nChange Bond Length"},
    {ID_ROTATABLE_BOND, "Makes the selected bonds rotatable, or fixed again\nRotatable Bond"},
};

// DS_SETFONT goes with the point size and face that each template gives. Positions and sizes are
// in dialog units, which follow that font, so another font rescales the whole layout.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// A page is a child window inside its sheet, where a dialog is a popup of its own. Its caption
// serves as the text of its tab, and the pages here have no OK or Cancel.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// Has no WS_GROUP, so a button stays in the group of the control before it. Cancel thereby joins
// the group that OK opens, and the arrow keys move between the two. A button that starts a group
// adds the flag itself.
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
// A label takes no focus: its & key passes to the next control in the item order that can. Each
// label with such a key therefore has to stand directly before its field.
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
// The button kinds are values, not separate bits, so another kind cannot be added to this one:
// BS_AUTOCHECKBOX (3) | BS_AUTO3STATE (6) gives 7, which is BS_GROUPBOX. The three-state box of
// the Radii page spells out its whole style for that reason.
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// The height of a combo box item includes its opened list, so the 100 or 120 units given below
// reach over the controls underneath only while the list is open.
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL;
// The owner paints the entries, while CBS_HASSTRINGS lets the box keep their texts, so they can
// still be read and searched as strings.
constexpr DWORD ColorList = List | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// LBS_NOTIFY makes the list tell its dialog about selection changes and double clicks; without it
// the dialog would not hear of them.
constexpr DWORD Choices = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY;
constexpr const char* Face = "MS Shell Dlg";

// The atom-type sheet's Definition page: the type's symbol and description, the assignment of
// sites, and the colours of a mixed site's components.
DialogTemplate AtomTypeDefinitionPage()
{
    // Labels 1241 and 1242 have ids of their own, unlike the IDC_STATIC ones, so code can address
    // them together with their lists. The frame spans y 68 to 122 and encloses both rows, the
    // lower of which starts at 102. Ids such as 1236, 1237 and 1266 return in other templates
    // here; they need to be unique only within one dialog.
    return {187,
            "Definition",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"STATIC", 1235, "", Label, 7, 7, 216, 8},
                {"STATIC", IDC_STATIC, "&Symbol:", Label, 7, 24, 50, 8},
                {"EDIT", 1236, "", Field, 60, 22, 60, 14},
                {"BUTTON", 1266, "Assig&n to...", Button | WS_GROUP, 163, 22, 60, 14},
                {"STATIC", IDC_STATIC, "&Description:", Label, 7, 44, 50, 8},
                {"EDIT", 1237, "", Field, 60, 42, 163, 14},
                {"STATIC", 1241, "&Component:", Label, 14, 84, 44, 8},
                {"COMBOBOX", 1239, "", List, 60, 82, 80, 100},
                {"STATIC", 1242, "C&olor:", Label, 14, 104, 44, 8},
                {"COMBOBOX", 1205, "", ColorList, 60, 102, 100, 120},
                {"BUTTON", 1240, "Colors for mixed site representation", Group | WS_GROUP, 7, 68, 216, 54},
            }};
}

// The atom-type sheet's Radii page: the design's drawing radii and the type's bonding radius.
DialogTemplate AtomTypeRadiiPage()
{
    // \xC5 is the Å of the Windows Latin code page. A hex escape takes in every hex digit that
    // follows, so the character after it must not be 0-9 or a-f; here it is a bracket, elsewhere a
    // blank or a colon.
    return {186,
            "Radii",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "&Ball-and-stick radius [\xC5]:", Label, 7, 9, 100, 8},
                {"EDIT", 1013, "", Field, 110, 7, 40, 14},
                {"STATIC", IDC_STATIC, "&Space-filling radius [\xC5]:", Label, 7, 29, 100, 8},
                {"EDIT", 1014, "", Field, 110, 27, 40, 14},
                {"BUTTON", 1341, "&No ellipsoid representation", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTO3STATE, 7,
                 50, 160, 10},
                {"STATIC", IDC_STATIC, "&Effective radius [\xC5] (for bonding spheres):", Label, 7, 72, 150, 8},
                {"EDIT", 1015, "", Field, 160, 70, 40, 14},
                {"STATIC", IDC_STATIC,
                 "Both drawing radii are further multiplied by radius factors, such as the overall radius factor of "
                 "the representation.",
                 Label, 7, 94, 216, 30},
            }};
}

// The bond-type sheet's Definition page: the pair, its description and its bonding sphere.
DialogTemplate BondTypeDefinitionPage()
{
    // The check box stands before the two bounds it governs, in the tab order as on the page. The
    // frame runs from y 44 to 94 and holds all three; the note below it starts at 102.
    return {188,
            "Definition",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"STATIC", 1243, "", Label, 7, 7, 216, 8},
                {"STATIC", IDC_STATIC, "&Description:", Label, 7, 24, 50, 8},
                {"EDIT", 1237, "", Field, 60, 22, 163, 14},
                {"BUTTON", 1244, "Enable &bonding within the given range (in \xC5):", Check, 14, 56, 200, 10},
                {"STATIC", IDC_STATIC, "&Lower bound:", Label, 14, 74, 50, 8},
                {"EDIT", 1143, "", Field, 66, 72, 40, 14},
                {"STATIC", IDC_STATIC, "U&pper bound:", Label, 116, 74, 50, 8},
                {"EDIT", 1144, "", Field, 168, 72, 40, 14},
                {"BUTTON", IDC_STATIC, "Bonding sphere", Group | WS_GROUP, 7, 44, 216, 50},
                {"STATIC", 1425,
                 "Please note: There is a more sophisticated way to edit bonding spheres. Use "
                 "\"Connectivity\" in the \"Structure\" menu.",
                 Label, 7, 102, 216, 24},
            }};
}

// The eight settings a unify dialog copies into every design, one check box each.
DialogTemplate UnifyDialog(UINT id, const char* caption, const char* text, const char* seventh, const char* eighth)
{
    DialogTemplate dialog{id, caption, DialogStyle, 0, 0, 230, 150, 8, Face, {}};
    dialog.items.push_back({"STATIC", IDC_STATIC, text, Label, 7, 7, 216, 24});
    // The position in this array fixes the id: the first name gets 1005, the eighth 1012.
    // Reordering the names would put a label on another setting's box. The first six use the keys
    // S, C, B, O, N and I, so the seventh and eighth texts need other ones, as L and K for atoms
    // or R and F for bonds.
    const char* const names[8] = {
        "&Style", "Interior, &Color", "Interior, &Brush", "Edge, C&olor", "Edge, P&en", "Edge, Th&ickness", seventh,
        eighth};
    // Two columns of four, filled downwards. For i = 5 the box has id 1010, x = 120 and y = 38 +
    // 16 * 1 = 54; the last row starts at 86 and ends at 96, clear of the buttons at 129.
    for (int i = 0; i < 8; ++i) {
        const short x = short(i < 4 ? 14 : 120);
        const short y = short(38 + 16 * (i % 4));
        dialog.items.push_back({"BUTTON", UINT(1005 + i), names[i], Check, x, y, 100, 10});
    }
    dialog.items.push_back({"BUTTON", IDOK, "OK", DefaultButton, 119, 129, 50, 14});
    dialog.items.push_back({"BUTTON", IDCANCEL, "Cancel", Button, 173, 129, 50, 14});
    return dialog;
}

// Assigning sites of the parameter list to a type.
DialogTemplate AssignDialog()
{
    // With LBS_MULTIPLESEL each click switches one entry on or off, so several sites can be picked
    // without holding a key. Assign is a button apart from OK, with an id of its own.
    return {199,
            "Assign atom type",
            DialogStyle,
            0,
            0,
            250,
            180,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "&Assign atom type...", Label, 7, 9, 80, 8},
                {"COMBOBOX", 1270, "", List, 90, 7, 90, 120},
                {"STATIC", IDC_STATIC, "... to atom(s) from &parameter list:", Label, 7, 28, 160, 8},
                {"LISTBOX", 1269, "", Choices | LBS_MULTIPLESEL, 7, 40, 236, 100},
                {"STATIC", 1271, "", Label, 7, 146, 120, 8},
                {"BUTTON", 1266, "Assig&n", Button | WS_GROUP, 7, 159, 50, 14},
                {"BUTTON", IDOK, "OK", DefaultButton, 139, 159, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 193, 159, 50, 14},
            }};
}

// The plain editor of the types' symbols, descriptions and effective radii.
DialogTemplate AtomTypesDialog()
{
    // The frame covers x 85 to 273 and y 7 to 109, so the list with its two buttons and the update
    // box lie outside it. The radius label is too wide for the label column, ending at 242 where
    // the fields start at 144, so its field sits on the next line.
    return {261,
            "Atom Types",
            DialogStyle,
            0,
            0,
            280,
            150,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "Atom &types:", Label, 7, 7, 70, 8},
                {"LISTBOX", 1305, "", Choices, 7, 18, 70, 82},
                {"BUTTON", 1428, "&New", Button | WS_GROUP, 7, 104, 70, 14},
                {"BUTTON", 1029, "&Reset radii", Button, 7, 122, 70, 14},
                {"STATIC", 1276, "", Label, 92, 19, 174, 8},
                {"STATIC", IDC_STATIC, "&Symbol:", Label, 92, 36, 50, 8},
                {"EDIT", 1236, "", Field, 144, 34, 60, 14},
                {"BUTTON", 1266, "&Assign to...", Button | WS_GROUP, 208, 34, 60, 14},
                {"STATIC", IDC_STATIC, "&Description:", Label, 92, 56, 50, 8},
                {"EDIT", 1237, "", Field, 144, 54, 124, 14},
                {"STATIC", IDC_STATIC, "&Effective radius (for bonding spheres) [\xC5]", Label, 92, 76, 150, 8},
                {"EDIT", 1429, "", Field, 144, 88, 50, 14},
                {"BUTTON", IDC_STATIC, "Definition", Group | WS_GROUP, 85, 7, 188, 102},
                {"BUTTON", 1210, "&Update resources", Check, 92, 114, 100, 10},
                {"BUTTON", IDOK, "OK", DefaultButton, 169, 129, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 223, 129, 50, 14},
            }};
}

// The element box spells out its style because List cannot be turned into CBS_DROPDOWN:
// CBS_DROPDOWNLIST (3) already contains that value (2). This kind also accepts typed text, so the
// entry need not be one from the list. CBS_SORT orders the entries by text, so their positions do
// not follow the order of adding. The oxidation number is a plain edit without ES_NUMBER, which
// lets a sign be typed.
DialogTemplate ChangeAtomTypeDialog()
{
    return {346,
            "Change Atom Type",
            DialogStyle,
            0,
            0,
            180,
            70,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "&Element:", Label, 7, 9, 70, 8},
                {"COMBOBOX", 1488, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 80, 7,
                 50, 120},
                {"STATIC", IDC_STATIC, "&Oxidation number:", Label, 7, 29, 70, 8},
                {"EDIT", 1238, "", Field, 80, 27, 50, 14},
                {"BUTTON", IDOK, "OK", DefaultButton, 69, 49, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 123, 49, 50, 14},
            }};
}

// The histogram's plot is 500 pixels wide (5 Å at 50 pixels per Å use its left half), with room
// for its count axes beside it.
DialogTemplate ChangeBondLengthDialog()
{
    // The empty static 1148 keeps the place for the plot, from y 42 to 132, 7 units above the
    // buttons.
    return {347,
            "Change Bond Length",
            DialogStyle,
            0,
            0,
            330,
            160,
            8,
            Face,
            {
                {"STATIC", 1525, "", Label, 7, 7, 316, 8},
                {"STATIC", IDC_STATIC, "&DMin (\xC5) :", Label, 7, 24, 50, 8},
                {"EDIT", 1396, "", Field, 60, 22, 50, 14},
                {"STATIC", 1148, "", WS_VISIBLE, 7, 42, 316, 90},
                {"BUTTON", IDOK, "OK", DefaultButton, 219, 139, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 273, 139, 50, 14},
            }};
}

}  // namespace

// Returns a view of the static array, not a copy, so it stays valid for the whole run.
std::span<const StringResource> TypeSheetStrings()
{
    return Strings;
}

// A template built above can be found by its id only once it has been installed here, so a new
// dialog needs an entry in this list too.
void InstallTypeSheetTables()
{
    // The templates are temporaries that live until the loop ends, so no reference to one may be
    // kept beyond it. UnifyDialog runs twice, under ids 189 and 190, with the two last settings
    // that differ between atoms and bonds.
    for (const DialogTemplate& dialog :
         {AtomTypeDefinitionPage(), AtomTypeRadiiPage(), BondTypeDefinitionPage(),
          UnifyDialog(189, "Unify atom designs",
                      "Choose which settings of ALL atom designs shall be overwritten by the corresponding settings "
                      "of the actual atom design:",
                      "Pattern, Co&lor", "Pattern, Thic&kness"),
          UnifyDialog(190, "Unify bond designs",
                      "Choose which settings of ALL bond designs shall be overwritten by the corresponding settings "
                      "of the actual bond design:",
                      "&Radius", "&Fragmentation"),
          AssignDialog(), AtomTypesDialog(), ChangeAtomTypeDialog(), ChangeBondLengthDialog()})
        InstallDialogTemplate(dialog);
}

}  // namespace resources
