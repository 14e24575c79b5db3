// The representation sheet of a structure picture with its five pages and the colour-list
// dialogs of its colour differentiation, the auto-format dialog, and the design sheets of atoms,
// bonds and polyhedra with their pages and the polyhedra's global settings. Radio groups run from
// a button with WS_GROUP to the next control with it, so a group's radio buttons come before the
// fields beside them; each field's label comes just before it.
#include "resources/resourceareas.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/slider.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"

namespace resources {

namespace {

// Texts 5970 and 5971 take the number of selected objects through a printf-style %d, unlike the
// shorter titles 692 and 694. An ampersand marks the letter used as the keyboard shortcut.
const StringResource strings[] = {
    {135, "Invisible"},
    {136, "Not unique"},
    {148, "Design for new polyhedra"},
    {156, "&Oxidation numbers:"},
    {157, "&Site occupation ranges:"},
    {158, "&Symmetry operators:"},
    {159, "&Bravais translations:"},
    {683, "Representation"},
    {688, "Warning: No anisotropic displacement parameters defined for this structure!"},
    {689, "Note: Ellipsoids will only be displayed in ball-and-stick model."},
    {690, "&Wyckoff positions:"},
    {692, "Atom Design(s)"},
    {694, "Bond Design(s)"},
    {696, "Polyhedron Design"},
    {5970, "Atom Design(s) of the %d Selected Atom(s)"},
    {5971, "Bond Design(s) of the %d Selected Bond(s)"},
};

// For the templates that stand as windows of their own and therefore bring their own OK and Cancel
// buttons.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// For pages placed inside a sheet: WS_CHILD makes them part of the parent window, and a property
// sheet normally takes the caption as the text of the tab.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// Without WS_GROUP, so a button joins the group of the control before it. Where it has to end a
// radio group, the template adds WS_GROUP itself.
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
// Answers the Enter key. Its WS_GROUP closes the group before it, and a Cancel button that follows
// with the plain style shares the new group.
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
// A static text can't take the focus, so its shortcut letter goes to the next control that can.
// Inserting a control between a label and its field would redirect the shortcut.
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
// Each field opens a group, so one that follows radio buttons ends their group. ES_AUTOHSCROLL
// lets the text grow longer than the visible box.
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
// Has an indeterminate state besides on and off, and a click steps through the three.
constexpr DWORD ThreeStateCheck = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTO3STATE;
// The automatic style clears the other buttons of the same group, so a button in the wrong group
// would switch off an unrelated choice.
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// Opens a radio group and holds its tab stop. On the standard page 1040 starts the model's group,
// which ends where 1043 starts the projection's.
constexpr DWORD FirstRadio = Radio | WS_GROUP | WS_TABSTOP;
// Carries no WS_GROUP itself. The first box after the other controls adds it, which keeps the
// boxes out of the last field's group.
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// The height given for a drop-down list includes its opened part, so 120 units in a template don't
// describe the closed box.
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL;
// The owner draws the entries, here all of one height, while CBS_HASSTRINGS makes the control keep
// their texts so that these can still be looked up.
constexpr DWORD ColorList = List | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr DWORD Slider = WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS;
// Aligns itself to the right edge of its edit and lets the arrow keys change the value.
// UDS_AUTOBUDDY isn't included, so the edit has to be assigned to it by code.
constexpr DWORD Spin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
// Also writes its position into the edit as an integer, which suits only fields that hold whole
// numbers.
constexpr DWORD BuddySpin = Spin | UDS_SETBUDDYINT;
// LBS_NOTIFY makes the list report selection changes and double clicks to its parent.
constexpr DWORD Choices = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY;
// The face that goes with DS_SETFONT; dialog units derive from it, so another font would rescale
// every template here.
constexpr const char* Face = "MS Shell Dlg";

// Three rows "Red", "Green" and "Blue", each an edit and a slider, from the top y of the first.
void AddColourRows(std::vector<DialogItem>& items, short x, short y, short width, const UINT* edits,
                   const UINT* sliders)
{
    // The ids come as bare pointers without a length: edits and sliders must each point at three
    // ids, in the order red, green, blue.
    static const char* const names[3] = {"Red", "Green", "Blue"};
    for (int row = 0; row < 3; ++row) {
        // Rows are 15 units apart for controls 14 high. From y = 58 they start at 58, 73 and 88
        // and end at 102, inside a box that ends at 106.
        const short top = short(y + 15 * row);
        // The casts are needed because arithmetic on short yields int, which a braced list won't
        // narrow silently. The 3 units centre the text beside the edit.
        items.push_back({"STATIC", IDC_STATIC, names[row], Label, x, short(top + 3), 26, 8});
        items.push_back({"EDIT", edits[row], "", Field, short(x + 28), top, 34, 14});
        // The slider takes what the label and the edit leave: with x = 14 and width = 262 it is
        // 196 wide and runs from 80 to 276.
        items.push_back({"msctls_trackbar32", sliders[row], "", Slider, short(x + 66), top, short(width - 66), 14});
    }
}

// The five pages of the representation sheet share the size 290 by 240; a control outside that
// area would be cut off.
DialogTemplate StandardPage()
{
    // The escape \xC5 is the angstrom sign in Windows-1252. A hex escape swallows the hex digits
    // that follow it, so a letter from A to F or a digit right behind it would change the
    // character; here a bracket or parenthesis ends it.
    return {156,
            "Standard",
            PageStyle,
            0,
            0,
            290,
            240,
            8,
            Face,
            {
                {"BUTTON", 1040, "&Wires", FirstRadio, 14, 19, 110, 10},
                {"BUTTON", 1041, "Ball-and-stic&k", Radio, 14, 31, 110, 10},
                {"BUTTON", 1042, "Space-fi&lling", Radio, 14, 43, 110, 10},
                {"BUTTON", 1043, "&parallel", FirstRadio, 14, 74, 54, 10},
                {"BUTTON", 1044, "&central", Radio, 72, 74, 54, 10},
                {"STATIC", IDC_STATIC, "Camera distance (cm):", Label, 14, 92, 78, 8},
                {"EDIT", 1045, "", Field, 94, 90, 38, 14},
                {"STATIC", IDC_STATIC, "Enlargement factor (cm/\xC5):", Label, 7, 122, 94, 8},
                {"EDIT", 1046, "", Field, 103, 120, 36, 14},
                {"STATIC", IDC_STATIC, "Shading &edge (mm):", Label, 7, 142, 94, 8},
                {"EDIT", 1052, "", Field, 103, 140, 36, 14},
                {"STATIC", IDC_STATIC, "&Front emphasizing (mm):", Label, 7, 162, 94, 8},
                {"EDIT", 1053, "", Field, 103, 160, 36, 14},
                {"STATIC", IDC_STATIC, "Bond &tapering factor:", Label, 7, 182, 94, 8},
                {"EDIT", 1054, "", Field, 103, 180, 36, 14},
                {"STATIC", IDC_STATIC, "&Overall radius factor:", Label, 7, 202, 94, 8},
                {"EDIT", 1055, "", Field, 103, 200, 36, 14},
                {"BUTTON", 1047, "enabled", Check, 157, 19, 60, 10},
                {"STATIC", IDC_STATIC, "Pictures' distance (cm):", Label, 157, 35, 84, 8},
                {"EDIT", 1048, "", Field, 243, 33, 34, 14},
                {"STATIC", IDC_STATIC, "Stereo angle (deg):", Label, 157, 53, 84, 8},
                {"EDIT", 1049, "", Field, 243, 51, 34, 14},
                {"BUTTON", 1050, "enabled", Check, 157, 88, 60, 10},
                {"STATIC", IDC_STATIC, "Intensity (RGB units/\xC5):", Label, 157, 106, 84, 8},
                {"EDIT", 1051, "", Field, 243, 104, 34, 14},
                {"BUTTON", 1056, "Black-on-&white mode", Check, 150, 140, 120, 10},
                {"BUTTON", 1057, "&Background color...", Button | WS_GROUP, 150, 156, 90, 14},
                {"BUTTON", IDC_STATIC, "Model", Group | WS_GROUP, 7, 7, 132, 50},
                {"BUTTON", IDC_STATIC, "Projection", Group, 7, 62, 132, 50},
                {"BUTTON", IDC_STATIC, "&Stereo", Group, 150, 7, 133, 64},
                {"BUTTON", IDC_STATIC, "&Depth cueing", Group, 150, 76, 133, 48},
            }};
}

// Holds four radio groups, two of them for resolutions in which a fixed value is typed or stepped
// with a spin button.
DialogTemplate RenderingPage()
{
    // The transparency factor 1067 stands on the line of button 1065 but is listed after 1066.
    // Listed directly after 1065, its WS_GROUP would cut "Opaque" off from the other two choices.
    // Likewise each resolution field follows its "Fixed" button, the last of its group.
    return {168,
            "Rendering",
            PageStyle,
            0,
            0,
            290,
            240,
            8,
            Face,
            {
                {"BUTTON", 1060, "&Rendered representation of structure picture", Check, 7, 7, 220, 10},
                {"BUTTON", 1061, "&Lines", FirstRadio, 14, 36, 60, 10},
                {"BUTTON", 1062, "S&ticks", Radio, 14, 50, 60, 10},
                {"STATIC", IDC_STATIC, "R&adius [\xC5]:", Label, 24, 68, 50, 8},
                {"EDIT", 1063, "", Field, 76, 66, 40, 14},
                {"BUTTON", 1064, "&No superimposing", FirstRadio, 157, 36, 110, 10},
                {"BUTTON", 1065, "Trans&parent; Factor:", Radio, 157, 50, 80, 10},
                {"BUTTON", 1066, "&Opaque", Radio, 157, 66, 80, 10},
                {"EDIT", 1067, "", Field, 239, 48, 36, 14},
                {"BUTTON", 1068, "Automatic, &high", FirstRadio, 14, 102, 100, 10},
                {"BUTTON", 1069, "Automatic, lo&w", Radio, 14, 116, 100, 10},
                {"BUTTON", 1070, "&Fixed:", Radio, 14, 132, 40, 10},
                {"EDIT", 1071, "", Field, 56, 130, 28, 14},
                {"msctls_updown32", 1072, "", BuddySpin, 84, 130, 22, 14},
                {"BUTTON", 1073, "Automatic, hi&gh", FirstRadio, 157, 102, 100, 10},
                {"BUTTON", 1074, "Automatic, l&ow", Radio, 157, 116, 100, 10},
                {"BUTTON", 1075, "F&ixed:", Radio, 157, 132, 40, 10},
                {"EDIT", 1076, "", Field, 199, 130, 28, 14},
                {"msctls_updown32", 1077, "", BuddySpin, 227, 130, 22, 14},
                {"BUTTON", IDC_STATIC, "Wire model", Group | WS_GROUP, 7, 24, 135, 62},
                {"BUTTON", IDC_STATIC, "Superimposing", Group, 150, 24, 133, 62},
                {"BUTTON", IDC_STATIC, "Resolution of atoms", Group, 7, 90, 135, 62},
                {"BUTTON", IDC_STATIC, "Resolution of bonds", Group, 150, 90, 133, 62},
            }};
}

// Builds the page in three steps: the fixed controls, the colour rows of the three light
// components, then the boxes around them. Items keep the order in which they are added, and that
// order is also the tab order.
DialogTemplate LightingPage()
{
    DialogTemplate page{169,
                        "Lighting",
                        PageStyle,
                        0,
                        0,
                        290,
                        240,
                        8,
                        Face,
                        {
                            {"BUTTON", 1160, "&Enable lighting", Check, 7, 7, 100, 10},
                            {"STATIC", IDC_STATIC, "Standard &intensity:", Label, 120, 9, 70, 8},
                            {"EDIT", 1161, "", Field, 192, 7, 40, 14},
                            {"STATIC", IDC_STATIC, "Light source vector;  &X:", Label, 7, 27, 86, 8},
                            {"EDIT", 1162, "", Field, 95, 25, 40, 14},
                            {"STATIC", IDC_STATIC, "&Y:", Label, 142, 27, 10, 8},
                            {"EDIT", 1163, "", Field, 154, 25, 40, 14},
                            {"STATIC", IDC_STATIC, "&Z:", Label, 202, 27, 10, 8},
                            {"EDIT", 1164, "", Field, 214, 25, 40, 14},
                        }};
    // In these tables the first line holds the edits and the second the sliders. The ids don't
    // follow the screen: specular has 1174 to 1179 and diffuse 1180 to 1185, although diffuse is
    // shown above specular.
    static const UINT ambient[2][3] = {{1168, 1169, 1170}, {1171, 1172, 1173}};
    static const UINT diffuse[2][3] = {{1180, 1181, 1182}, {1183, 1184, 1185}};
    static const UINT specular[2][3] = {{1174, 1175, 1176}, {1177, 1178, 1179}};
    // Each block of rows starts 12 units below the top of its box (58 and 46, 122 and 110, 186 and
    // 174), so move a block and its box together.
    AddColourRows(page.items, 14, 58, 262, ambient[0], ambient[1]);
    AddColourRows(page.items, 14, 122, 262, diffuse[0], diffuse[1]);
    AddColourRows(page.items, 14, 186, 262, specular[0], specular[1]);
    // The only one of the three boxes with WS_GROUP: it ends the group opened by the last colour
    // edit.
    page.items.push_back({"BUTTON", IDC_STATIC, "&Ambient light component", Group | WS_GROUP, 7, 46, 276, 60});
    page.items.push_back({"BUTTON", IDC_STATIC, "&Diffuse light component", Group, 7, 110, 276, 60});
    page.items.push_back({"BUTTON", IDC_STATIC, "&Specular light component", Group, 7, 174, 276, 60});
    return page;
}

// The two hatching choices each have a field on their line, and both fields are listed after both
// buttons to keep the pair in one group.
DialogTemplate EllipsoidsPage()
{
    // Label 1425 starts empty; its 30 units of height leave room for about three lines of text.
    return {259,
            "Ellipsoids",
            PageStyle,
            0,
            0,
            290,
            240,
            8,
            Face,
            {
                {"BUTTON", 1400, "&Display thermal ellipsoids", Check, 7, 7, 200, 10},
                {"BUTTON", 1401, "Draw &basic ellipses only", Check, 7, 22, 200, 10},
                {"BUTTON", 1402, "&Solid lines on back side", Check, 7, 37, 200, 10},
                {"BUTTON", 1403, "Draw &lines on back sides, too (octands)", Check, 7, 52, 200, 10},
                {"BUTTON", 1404, "&Number:", FirstRadio, 14, 84, 70, 10},
                {"BUTTON", 1405, "Dis&tance (\xC5):", Radio, 14, 102, 70, 10},
                {"EDIT", 1406, "", Field, 90, 82, 40, 14},
                {"EDIT", 1407, "", Field, 90, 100, 40, 14},
                {"STATIC", IDC_STATIC, "&Probability factor (percent):", Label, 7, 130, 110, 8},
                {"EDIT", 1408, "", Field, 120, 128, 40, 14},
                {"STATIC", 1425, "", Label, 7, 152, 276, 30},
                {"BUTTON", IDC_STATIC, "Hatching", Group | WS_GROUP, 7, 70, 200, 50},
            }};
}

// Two independent radio groups, the criterion (1410 to 1416) and the display of mixed sites (1417
// to 1420), stand beside six buttons that open colour lists.
DialogTemplate ColourDifferentiationPage()
{
    // The buttons follow the order of the criteria after "Standard", but their ids can't be
    // computed by a fixed offset: 1411 to 1414 match 1421 to 1424, while 1415 and 1416 match 1426
    // and 1427. The number left out, 1425, is a label on the ellipsoids page. WS_GROUP on 1421
    // keeps the buttons out of the mixed sites' group.
    return {260,
            "Color differentiation",
            PageStyle,
            0,
            0,
            290,
            240,
            8,
            Face,
            {
                {"BUTTON", 1410, "&Standard", FirstRadio, 14, 19, 126, 10},
                {"BUTTON", 1411, "Char&ges/Oxidation numbers", Radio, 14, 33, 126, 10},
                {"BUTTON", 1412, "Site &occupation factors", Radio, 14, 47, 126, 10},
                {"BUTTON", 1413, "S&ymmetry operations", Radio, 14, 61, 126, 10},
                {"BUTTON", 1414, "Bravais &translations", Radio, 14, 75, 126, 10},
                {"BUTTON", 1415, "&Cell translations", Radio, 14, 89, 126, 10},
                {"BUTTON", 1416, "&Wyckoff positions", Radio, 14, 103, 126, 10},
                {"BUTTON", 1417, "Representative only", FirstRadio, 14, 136, 126, 10},
                {"BUTTON", 1418, "Mix colors", Radio, 14, 150, 126, 10},
                {"BUTTON", 1419, "Sectors", Radio, 14, 164, 126, 10},
                {"BUTTON", 1420, "Concentric disks", Radio, 14, 178, 126, 10},
                {"BUTTON", 1421, "O&xidation numbers...", Button | WS_GROUP, 162, 19, 114, 14},
                {"BUTTON", 1422, "S&ite occupations...", Button, 162, 35, 114, 14},
                {"BUTTON", 1423, "Symmet&ry operations...", Button, 162, 51, 114, 14},
                {"BUTTON", 1424, "Bra&vais translations...", Button, 162, 67, 114, 14},
                {"BUTTON", 1426, "Ce&ll translations...", Button, 162, 83, 114, 14},
                {"BUTTON", 1427, "Wyc&koff positions...", Button, 162, 99, 114, 14},
                {"BUTTON", IDC_STATIC, "Criterion", Group | WS_GROUP, 7, 7, 140, 112},
                {"BUTTON", IDC_STATIC, "Mixed sites", Group, 7, 124, 140, 68},
                {"BUTTON", IDC_STATIC, "Edit colors", Group, 155, 7, 128, 112},
            }};
}

// A general list with a colour chooser. Its heading 1248 is empty in the template, so the same
// dialog can serve different kinds of entries.
DialogTemplate ColourListDialog()
{
    // The colour box reaches from y = 30 to 150, past the dialog's height of 135 and across the
    // buttons. That is the opened list; closed, it leaves them free.
    return {192,
            "Colors",
            DialogStyle,
            0,
            0,
            222,
            135,
            8,
            Face,
            {
                {"STATIC", 1248, "", Label, 7, 7, 150, 8},
                {"LISTBOX", 1138, "", Choices, 7, 18, 100, 110},
                {"STATIC", IDC_STATIC, "Co&lor:", Label, 114, 20, 100, 8},
                {"COMBOBOX", 1142, "", ColorList, 114, 30, 101, 120},
                {"BUTTON", IDOK, "OK", DefaultButton, 111, 114, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 165, 114, 50, 14},
            }};
}

// Uses the same ids for the list (1138) and the colours (1142) as the general colour list, and
// adds a grid of limits for the cells along a, b and c.
DialogTemplate CellColoursDialog()
{
    // The column headings are listed before the grid, at x = 48, 96 and 144, and must keep the
    // 48-unit step of the fields below them.
    DialogTemplate dialog{193,
                          "Cell translations",
                          DialogStyle,
                          0,
                          0,
                          222,
                          146,
                          8,
                          Face,
                          {
                              {"LISTBOX", 1138, "", Choices, 7, 7, 100, 40},
                              {"STATIC", IDC_STATIC, "Co&lor:", Label, 114, 9, 100, 8},
                              {"COMBOBOX", 1142, "", ColorList, 114, 19, 101, 120},
                              {"STATIC", IDC_STATIC, "a", Label, 48, 64, 20, 8},
                              {"STATIC", IDC_STATIC, "b", Label, 96, 64, 20, 8},
                              {"STATIC", IDC_STATIC, "c", Label, 144, 64, 20, 8},
                          }};
    // The shortcut letter of each row leads to its first field, the one for a, because that edit
    // is the next item added.
    static const char* const rows[2] = {"&Min:", "Ma&x:"};
    for (int row = 0; row < 2; ++row) {
        // The rows start at 76 and 96. The second ends at 110, inside the box, which ends at 118.
        const short y = short(76 + 20 * row);
        dialog.items.push_back({"STATIC", IDC_STATIC, rows[row], Label, 14, short(y + 2), 26, 8});
        for (int axis = 0; axis < 3; ++axis) {
            const short x = short(44 + 48 * axis);
            // The ids run along a row and then on to the next: 1091 to 1093 are the minima for a,
            // b and c, 1094 to 1096 the maxima. Row 1 and axis 2 give 1091 + 3 + 2 = 1096.
            dialog.items.push_back({"EDIT", UINT(1091 + 3 * row + axis), "", Field, x, y, 24, 14});
            // Numbered like the edits, 1112 to 1117, so a spin button's id is its edit's id plus
            // 21. It starts where the edit ends, 24 units to the right.
            dialog.items.push_back(
                {"msctls_updown32", UINT(1112 + 3 * row + axis), "", BuddySpin, short(x + 24), y, 22, 14});
        }
    }
    // Added after the grid, so that the Tab key reaches the buttons last.
    dialog.items.push_back({"BUTTON", IDOK, "OK", DefaultButton, 111, 125, 50, 14});
    dialog.items.push_back({"BUTTON", IDCANCEL, "Cancel", Button, 165, 125, 50, 14});
    dialog.items.push_back({"BUTTON", IDC_STATIC, "Highlighted cells", Group | WS_GROUP, 7, 52, 208, 66});
    return dialog;
}

// One choice among six formats, and three independent switches for the designs to be updated along
// with it.
DialogTemplate AutoFormatDialog()
{
    // The ids of the six formats don't follow the order on screen (1357, 1011, 1015, 1016, 1012,
    // 1013). Code that reads the choice has to map each id; subtracting the first one gives no
    // position.
    return {239,
            "Auto format",
            DialogStyle,
            0,
            0,
            290,
            180,
            8,
            Face,
            {
                {"BUTTON", 1357, "&Rendered representation (highest quality)", FirstRadio, 14, 19, 260, 10},
                {"BUTTON", 1011, "&Light bulb representation on dark background", Radio, 14, 31, 260, 10},
                {"BUTTON", 1015, "&Flat colored objects on dark background", Radio, 14, 43, 260, 10},
                {"BUTTON", 1016, "Flat colored objects with black edges on &white background", Radio, 14, 55, 260, 10},
                {"BUTTON", 1012, "&Gray-scaled objects on white background", Radio, 14, 67, 260, 10},
                {"BUTTON", 1013, "&Pure black-and-white representation on white background", Radio, 14, 79, 260, 10},
                {"BUTTON", 1354, "&Update atom type designs", Check, 14, 114, 200, 10},
                {"BUTTON", 1355, "Update &bond type designs", Check, 14, 127, 200, 10},
                {"BUTTON", 1356, "Update sta&ndard polyhedron design", Check, 14, 140, 200, 10},
                {"BUTTON", IDOK, "OK", DefaultButton, 179, 159, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 233, 159, 50, 14},
                {"BUTTON", IDC_STATIC, "Destination", Group | WS_GROUP, 7, 7, 276, 90},
                {"BUTTON", IDC_STATIC, "Update", Group, 7, 102, 276, 52},
            }};
}

// The interior, edge and pattern sections each have a colour list without a label, so the title of
// the surrounding box tells which colour is meant.
DialogTemplate AtomDesignPage()
{
    // Ids 1176 (style), 1173 and 1182 (interior colour and brush), and 1174, 1183 and 1181 (edge
    // colour, pen and thickness) mean the same on the design pages of bonds and polyhedra.
    // Renumbering one page would break code that handles them alike.
    return {171,
            "Design",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "&Style:", Label, 7, 9, 30, 8},
                {"COMBOBOX", 1176, "", List, 40, 7, 90, 120},
                {"BUTTON", 1342, "Unif&y...", Button | WS_GROUP, 173, 7, 50, 14},
                {"COMBOBOX", 1173, "", ColorList, 14, 40, 100, 120},
                {"STATIC", IDC_STATIC, "&Brush:", Label, 120, 42, 26, 8},
                {"COMBOBOX", 1182, "", List, 148, 40, 68, 120},
                {"COMBOBOX", 1174, "", ColorList, 14, 82, 100, 120},
                {"STATIC", IDC_STATIC, "P&en:", Label, 120, 84, 26, 8},
                {"COMBOBOX", 1183, "", List, 148, 82, 68, 100},
                {"STATIC", IDC_STATIC, "Th&ickness (mm):", Label, 14, 104, 64, 8},
                {"EDIT", 1181, "", Field, 80, 102, 36, 14},
                {"COMBOBOX", 1175, "", ColorList, 14, 142, 100, 120},
                {"STATIC", IDC_STATIC, "Thic&kness (mm):", Label, 120, 144, 60, 8},
                {"EDIT", 1180, "", Field, 182, 142, 34, 14},
                {"BUTTON", IDC_STATIC, "Interior", Group | WS_GROUP, 7, 28, 216, 36},
                {"BUTTON", IDC_STATIC, "Edge", Group, 7, 70, 216, 54},
                {"BUTTON", IDC_STATIC, "Pattern", Group, 7, 130, 216, 36},
            }};
}

// The switch 1341 has three states, so besides on and off it can show a value that is neither.
DialogTemplate AtomRadiiPage()
{
    // An id needs to be unique only within its own template: 1013 is an edit here and a radio
    // button in the auto-format dialog.
    return {173,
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
                {"BUTTON", 1341, "&No ellipsoid representation", ThreeStateCheck, 7, 50, 160, 10},
                {"STATIC", IDC_STATIC,
                 "Both radii are further multiplied by radius factors, such as the overall radius factor of the "
                 "representation.",
                 Label, 7, 70, 216, 30},
            }};
}

// Starts from a template without items and adds the colour rows, the two single values and finally
// the boxes.
DialogTemplate MaterialPage()
{
    DialogTemplate page{174, "Material", PageStyle, 0, 0, 230, 172, 8, Face, {}};
    // As on the lighting page, edits come first and sliders second, but the numbers mean something
    // else: 1171 to 1173 are the specular sliders here and the ambient ones there. Code shared by
    // both pages can't go by the id alone.
    static const UINT specular[2][3] = {{1184, 1185, 1186}, {1171, 1172, 1173}};
    static const UINT emissive[2][3] = {{1187, 1188, 1189}, {1177, 1178, 1179}};
    // With a width of 202 the sliders end at x = 216, inside the box that ends at 223. The rows
    // end at y = 63 and the box at 67.
    AddColourRows(page.items, 14, 19, 202, specular[0], specular[1]);
    AddColourRows(page.items, 14, 83, 202, emissive[0], emissive[1]);
    page.items.push_back({"STATIC", IDC_STATIC, "Shi&niness:", Label, 7, 142, 50, 8});
    page.items.push_back({"EDIT", 1190, "", Field, 60, 140, 36, 14});
    page.items.push_back({"STATIC", IDC_STATIC, "Transparenc&y:", Label, 110, 142, 56, 8});
    page.items.push_back({"EDIT", 1191, "", Field, 168, 140, 36, 14});
    // Boxes come last here too, the first with WS_GROUP to end the group of the transparency
    // field.
    page.items.push_back({"BUTTON", IDC_STATIC, "Specular reflectivity", Group | WS_GROUP, 7, 7, 216, 60});
    page.items.push_back({"BUTTON", IDC_STATIC, "Emissive reflectivity", Group, 7, 71, 216, 60});
    return page;
}

// Shares the layout of the atoms' design page, with a radius and a fragmentation count in place of
// the pattern section.
DialogTemplate BondDesignPage()
{
    // The fragmentation's spin button 1112 has the plain spin style without UDS_SETBUDDYINT, so
    // stepping it doesn't put a number into edit 1340 by itself; that is left to the page's code.
    return {175,
            "Design",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "&Style:", Label, 7, 9, 30, 8},
                {"COMBOBOX", 1176, "", List, 40, 7, 90, 100},
                {"BUTTON", 1342, "Unif&y...", Button | WS_GROUP, 173, 7, 50, 14},
                {"STATIC", IDC_STATIC, "&Radius [\xC5]:", Label, 7, 30, 50, 8},
                {"EDIT", 1192, "", Field, 60, 28, 40, 14},
                {"STATIC", IDC_STATIC, "&Fragmentation:", Label, 110, 30, 56, 8},
                {"EDIT", 1340, "", Field, 168, 28, 26, 14},
                {"msctls_updown32", 1112, "", Spin, 194, 28, 22, 14},
                {"COMBOBOX", 1173, "", ColorList, 14, 62, 100, 120},
                {"STATIC", IDC_STATIC, "&Brush:", Label, 120, 64, 26, 8},
                {"COMBOBOX", 1182, "", List, 148, 62, 68, 120},
                {"COMBOBOX", 1174, "", ColorList, 14, 104, 100, 120},
                {"STATIC", IDC_STATIC, "&Pen:", Label, 120, 106, 26, 8},
                {"COMBOBOX", 1183, "", List, 148, 104, 68, 100},
                {"STATIC", IDC_STATIC, "&Thickness (mm):", Label, 14, 126, 64, 8},
                {"EDIT", 1181, "", Field, 80, 124, 36, 14},
                {"BUTTON", IDC_STATIC, "Interior", Group | WS_GROUP, 7, 50, 216, 36},
                {"BUTTON", IDC_STATIC, "Edge", Group, 7, 92, 216, 54},
            }};
}

// Here the colour lists have labels of their own, since each box holds both a colour and a brush
// or pen label.
DialogTemplate PolyhedronDesignPage()
{
    // The switch 1214 concerns only the interior colour 1173; the edge has its own colour in 1174.
    return {180,
            "Design",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"BUTTON", 1214, "&Use central atom's main color as Interior color", Check, 7, 7, 216, 10},
                {"STATIC", IDC_STATIC, "&Style:", Label, 7, 27, 30, 8},
                {"COMBOBOX", 1176, "", List, 40, 25, 80, 100},
                {"STATIC", IDC_STATIC, "&Opening angle:", Label, 128, 27, 56, 8},
                {"EDIT", 1213, "", Field, 186, 25, 36, 14},
                {"STATIC", IDC_STATIC, "&Color:", Label, 14, 62, 26, 8},
                {"COMBOBOX", 1173, "", ColorList, 42, 60, 90, 120},
                {"STATIC", IDC_STATIC, "&Brush:", Label, 138, 62, 26, 8},
                {"COMBOBOX", 1182, "", List, 166, 60, 50, 120},
                {"STATIC", IDC_STATIC, "Co&lor:", Label, 14, 102, 26, 8},
                {"COMBOBOX", 1174, "", ColorList, 42, 100, 90, 120},
                {"STATIC", IDC_STATIC, "&Pen:", Label, 138, 102, 26, 8},
                {"COMBOBOX", 1183, "", List, 166, 100, 50, 100},
                {"STATIC", IDC_STATIC, "&Thickness (mm):", Label, 14, 124, 64, 8},
                {"EDIT", 1181, "", Field, 80, 122, 36, 14},
                {"BUTTON", IDC_STATIC, "Interior", Group | WS_GROUP, 7, 46, 216, 36},
                {"BUTTON", IDC_STATIC, "Edge", Group, 7, 86, 216, 56},
            }};
}

// The hatching lines have their own ids for colour, pen and thickness (1215, 1216, 1217), apart
// from the edge's 1174, 1183 and 1181 on the design page. Only the style list reuses 1176.
DialogTemplate PolyhedronHatchingPage()
{
    // The three fields of the vector have unrelated ids, 1167, 1015 and 1016, so they can't be
    // read in a loop that counts up from the first.
    return {181,
            "Hatching",
            PageStyle,
            0,
            0,
            230,
            172,
            8,
            Face,
            {
                {"STATIC", IDC_STATIC, "&Style:", Label, 7, 9, 30, 8},
                {"COMBOBOX", 1176, "", List, 40, 7, 100, 100},
                {"STATIC", IDC_STATIC, "&Distance [\xC5]:", Label, 7, 30, 56, 8},
                {"EDIT", 1049, "", Field, 66, 28, 40, 14},
                {"STATIC", IDC_STATIC, "Vector;  &X:", Label, 7, 50, 44, 8},
                {"EDIT", 1167, "", Field, 52, 48, 36, 14},
                {"STATIC", IDC_STATIC, "&Y:", Label, 96, 50, 10, 8},
                {"EDIT", 1015, "", Field, 108, 48, 36, 14},
                {"STATIC", IDC_STATIC, "&Z:", Label, 152, 50, 10, 8},
                {"EDIT", 1016, "", Field, 164, 48, 36, 14},
                {"STATIC", IDC_STATIC, "Relative &length for each hatching line:", Label, 7, 70, 140, 8},
                {"EDIT", 1017, "", Field, 150, 68, 36, 14},
                {"STATIC", IDC_STATIC, "&Color:", Label, 14, 102, 26, 8},
                {"COMBOBOX", 1215, "", ColorList, 42, 100, 90, 120},
                {"STATIC", IDC_STATIC, "&Pen:", Label, 138, 102, 26, 8},
                {"COMBOBOX", 1216, "", List, 166, 100, 50, 100},
                {"STATIC", IDC_STATIC, "&Thickness (mm):", Label, 14, 124, 64, 8},
                {"EDIT", 1217, "", Field, 80, 122, 36, 14},
                {"BUTTON", IDC_STATIC, "Line", Group | WS_GROUP, 7, 88, 216, 56},
            }};
}

// A dialog of its own and not a page of the polyhedra's sheet, hence the dialog style and the OK
// and Cancel buttons.
DialogTemplate PolyhedraOptionsDialog()
{
    return {230,
            "Global settings for polyhedra",
            DialogStyle,
            0,
            0,
            170,
            82,
            8,
            Face,
            {
                {"BUTTON", 1320, "&Darken back faces", Check, 7, 7, 150, 10},
                {"BUTTON", 1293, "Show internal &bonds", Check, 7, 21, 150, 10},
                {"STATIC", IDC_STATIC, "&Ligand atoms reducing factor:", Label, 7, 41, 110, 8},
                {"EDIT", 1321, "", Field, 120, 39, 40, 14},
                {"BUTTON", IDOK, "OK", DefaultButton, 56, 61, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 110, 61, 50, 14},
            }};
}

}  // namespace

// The span refers to the file's constant table, so it stays valid as long as the program runs.
std::span<const StringResource> DesignSheetStrings()
{
    return strings;
}

// Builds every template of this file and installs it. A new page or dialog has to be added to this
// list, or it will not be found by its id.
void InstallDesignSheetTables()
{
    // The braced list holds temporary templates that live until the loop ends and are then
    // destroyed with their items. A pointer or reference to one of them must not be kept beyond
    // that.
    for (const DialogTemplate& dialog :
         {StandardPage(), RenderingPage(), LightingPage(), EllipsoidsPage(), ColourDifferentiationPage(),
          ColourListDialog(), CellColoursDialog(), AutoFormatDialog(), AtomDesignPage(), AtomRadiiPage(),
          MaterialPage(), BondDesignPage(), PolyhedronDesignPage(), PolyhedronHatchingPage(), PolyhedraOptionsDialog()})
        InstallDialogTemplate(dialog);
}

}  // namespace resources
