// The report panes of a structure window: the distance and angle list with its settings dialog
// (220), the data sheet and results report with the data-sheet settings (222), their texts and
// the context menus of the list panes (216, one pop-up per pane kind).
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commandids.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/resources.h"
#include "platform/ui/static.h"

#include <vector>

namespace resources {

namespace {

// Defines the texts, two settings dialogs and the context menus of the report and list panes.
// Strings and dialogs are constant tables, whereas the menus are assembled by ListPaneMenus as one
// flat vector, in which the first number of an entry is its depth and an MF_POPUP entry owns the
// deeper entries that follow it. Small Append helpers add the blocks that several pop-ups share.
// The order of the calls therefore is the menu structure: a pop-up is identified by its position
// at depth 0, and InstallGeometryListTables hands over the finished vector.
const StringResource Strings[] = {
    {447, " of: "},
    {449, "Data sheet of: "},
    {450, "Page %d"},
    {452, "The file %1 could not be written.\nNothing was saved."},
    {599, "Formatting data sheet..."},
    {600, "Formatting of data sheet completed."},
    {601, "\\par \\b Warning!! Formatting of data sheet interrupted by user!! \\b0 \\par \n"},
    {606, "Calculating distances. %d (of %d) atoms checked. %d distances found."},
    {607, "%d distances calculated. Formatting output..."},
    {608, "%d distances and/or angles calculated."},
    {ID_DISTANG_SETTINGS, "Settings for the distance and angle list\nSettings"},
    {ID_DISTANG_ESD, "Calculate and display standard uncertainties, if enabled\nStandard Uncertainties"},
    {ID_DISTANG_COORDINATION, "Collect identical distances and display coordination number\nCoordination Number"},
    {ID_DISTANG_REPEAT_SYMBOL, "Repeat symbol of first atom in each line\nRepeat First Symbol"},
    {ID_DISTANG_CODE_MATRIX, "Display symmetry matrix for atom #2 (and atom #3)\nSymmetry Matrix"},
    {ID_DISTANG_CODE_ATOM, "Display atom code for atom #2 (and atom #3)\nAtom Code"},
    {ID_DISTANG_UNIT_ANGSTROEM, "Use Angstroem units for distances\nAngstroems"},
    {ID_DISTANG_UNIT_PICOMETRE, "Use picometers for distances\nPicometers"},
    {ID_DISTANG_UNIT_NANOMETRE, "Use nanometer units for distances\nNanometers"},
    {ID_DISTANG_CODE_NONE, "Do not display any symmetry code for atom #2 (and atom #3)\nNo Code"},
    {ID_DATASHEET_SETTINGS, "Choose the categories of the data sheet\nData Sheet Settings"},
    {ID_LIST_SAVE_AS, "Saves the list or the data sheet as a file\nSave As"},
    {ID_DISTANG_ADD, "Add selected distance(s) or angle(s) to list of reported geometric parameters\nAdd"},
    {ID_RESULTS_PLAIN, "Shows the results report as plain text\nPlain Text"},
    {ID_RESULTS_FORMATTED, "Shows the results report formatted\nFormatted"},
    {ID_RESULTS_SMALL, "Shows the results report in a small font\nSmall"},
    {ID_RESULTS_NORMAL, "Shows the results report in a normal font\nNormal"},
    {ID_RESULTS_CURRENT, "Reports the results of the current configuration only\nCurrent Configuration Only"},
    {ID_RESULTS_ALL, "Reports the results of all configurations\nAll Configurations"},
};

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
// WS_GROUP on each field, check box and list makes it a group of its own, so the arrow keys do not
// wander from one control to the next and Tab does the moving.
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
// Button kinds such as BS_GROUPBOX and BS_AUTOCHECKBOX are values of one number in the low bits,
// not flags to combine. Joining 3 for the auto check box with 7 for the group box gives 7, and the
// check box would be lost.
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// LBS_EXTENDEDSEL allows several types to be marked with Shift and Ctrl, so the selection has to
// be read as a list of items and not as one current index. LBS_NOTIFY is what makes the box report
// selection changes to the dialog.
constexpr DWORD Types = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL;
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST;

// Dialog 222 shows by indentation that the Wyckoff and site symmetry boxes belong to the atomic
// parameters: they start at 28 instead of 14 and are 165 wide instead of 179, so both kinds end at
// 193. In 220 the buttons step by 54 units, a width of 50 plus a gap of 4, and the last one ends
// at 243, 7 short of the dialog's 250.
const DialogTemplate Dialogs[] = {
    {220,
     "Settings for distances and angles",
     DialogStyle,
     0,
     0,
     250,
     200,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", IDC_STATIC, "Distances &from atoms of type:", Label, 7, 7, 115, 10},
         {"LISTBOX", 1138, "", Types, 7, 19, 115, 76},
         {"STATIC", IDC_STATIC, "&to atoms of type:", Label, 128, 7, 115, 10},
         {"LISTBOX", 1139, "", Types, 128, 19, 115, 76},
         {"STATIC", IDC_STATIC, "&Display what:", Label, 7, 104, 56, 10},
         {"COMBOBOX", 1088, "", List, 66, 102, 120, 60},
         {"BUTTON", IDC_STATIC, "Distances (\xC5)", Group, 7, 120, 115, 52},
         {"STATIC", IDC_STATIC, "M&inimum:", Label, 14, 135, 44, 10},
         {"EDIT", 1143, "", Field, 62, 133, 52, 14},
         {"STATIC", IDC_STATIC, "M&aximum:", Label, 14, 153, 44, 10},
         {"EDIT", 1144, "", Field, 62, 151, 52, 14},
         {"BUTTON", IDC_STATIC, "Angles (\xB0)", Group, 128, 120, 115, 52},
         {"STATIC", IDC_STATIC, "Mi&nimum:", Label, 135, 135, 44, 10},
         {"EDIT", 1145, "", Field, 183, 133, 52, 14},
         {"STATIC", IDC_STATIC, "Ma&ximum:", Label, 135, 153, 44, 10},
         {"EDIT", 1146, "", Field, 183, 151, 52, 14},
         {"BUTTON", IDOK, "OK", DefaultButton, 85, 179, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", Button, 139, 179, 50, 14},
         {"BUTTON", 1020, "&Apply", Button, 193, 179, 50, 14},
     }},
    {222,
     "Data sheet settings",
     DialogStyle,
     0,
     0,
     200,
     142,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", IDC_STATIC, "Categories to be displayed in data sheet:", Label, 7, 7, 186, 10},
         {"BUTTON", 1312, "&Bibliographic data", Check, 14, 21, 179, 10},
         {"BUTTON", 1313, "&Crystal data", Check, 14, 34, 179, 10},
         {"BUTTON", 1114, "&Atomic parameters", Check, 14, 47, 179, 10},
         {"BUTTON", 1253, "&Wyckoff symbol/Multiplicity", Check, 28, 60, 165, 10},
         {"BUTTON", 1254, "&Site symmetry symbol", Check, 28, 73, 165, 10},
         {"BUTTON", 1315, "A&nisotropic displacement parameters", Check, 14, 86, 179, 10},
         {"BUTTON", 1316, "Selected &geometric parameters", Check, 14, 99, 179, 10},
         {"BUTTON", IDOK, "OK", DefaultButton, 89, 121, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", Button, 143, 121, 50, 14},
     }},
};

// The lists' own entries, which the list panes share.
void AppendListEntries(std::vector<MenuItemResource>& items, std::initializer_list<UINT> lists, bool distances,
                       bool dataSheet)
{
    // Maps a list command to its menu text. A command missing from this table is skipped without
    // notice in the loop below, so a new list kind needs a row here as well as in the callers'
    // lists.
    static const std::pair<UINT, const char*> Names[] = {
        {ID_LIST_ATOMIC_PARAMETERS, "Atomic Parameters"},
        {ID_LIST_CREATED_ATOMS, "Created Atoms"},
        {ID_LIST_BONDS, "Bonds"},
        {ID_LIST_ATOM_TYPES, "Atom Types"},
        {ID_LIST_BOND_TYPES, "Bond Types"},
        {ID_LIST_POLYHEDRA, "Polyhedra"},
    };
    items.push_back({1, MF_SEPARATOR, 0, nullptr});
    // The submenu is opened even if no list follows, so an empty argument would leave an empty
    // List entry.
    items.push_back({1, MF_POPUP, 0, "List"});
    // The caller's order decides the order in the menu, because the outer loop runs over its ids
    // and the table is just searched. The search goes on after a match, so a command entered twice
    // in Names would appear twice.
    for (UINT id : lists)
        for (const auto& [command, name] : Names)
            if (command == id)
                items.push_back({2, 0, id, name});
    // Depth 1 ends the List submenu, and the entry lands beside it. The two flags exist so that
    // the distance pane and the data sheet pane can leave out the entry that leads to themselves.
    if (distances)
        items.push_back({1, 0, ID_DISTANCES_AND_ANGLES, "Distances and Angles"});
    if (dataSheet)
        items.push_back({1, 0, ID_DATA_SHEET, "Data Sheet"});
}

// Adds the editing commands and closes them with a separator, so a caller can append its own
// entries directly and must not start with another separator.
void AppendEditing(std::vector<MenuItemResource>& items)
{
    items.push_back({1, 0, 57635, "Cu&t"});
    items.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    items.push_back({1, 0, 57637, "&Paste"});
    items.push_back({1, MF_SEPARATOR, 0, nullptr});
}

// Unlike AppendEditing this block has no separator at either end. A caller that wants a line
// before or after it adds one, while AppendListEntries already begins with its own.
void AppendSaveAndPrint(std::vector<MenuItemResource>& items)
{
    items.push_back({1, 0, ID_LIST_FORMAT, "List &Format..."});
    items.push_back({1, MF_SEPARATOR, 0, nullptr});
    items.push_back({1, 0, ID_LIST_SAVE_AS, "&Save List As..."});
    items.push_back({1, 0, ID_FILE_PRINT, "&Print List..."});
}

// Menu 216: pop-ups 0 to 9 of the list kinds, 10 the distance and angle list, 11 the data
// sheet, 12 the diffraction diagram in the list pane, 13 the results report.
std::vector<MenuItemResource> ListPaneMenus()
{
    std::vector<MenuItemResource> m;
    // The initializer_list members refer to arrays that live as long as the kinds table in this
    // function. Copying a Kind does not copy those elements, so a copy kept beyond the function
    // would point to storage that is gone.
    struct Kind {
        const char* caption;
        std::initializer_list<std::pair<UINT, const char*>> own;
        std::initializer_list<UINT> lists;
    };
    // The row order gives the pop-up numbers 0 to 5, so a row inserted or moved shifts the pop-ups
    // after it. Each row's last list names five of the six lists and leaves out the one the pane
    // itself shows; the bond list, for example, omits ID_LIST_BONDS.
    const Kind kinds[] = {
        {"Parm list",
         {{ID_EDIT_ATOM_PARAMETERS, "&Edit..."},
          {ID_LIST_DELETE_SITES, "&Delete Atom(s)"},
          {ID_LIST_SELECT_SITE_ATOMS, "Select &Atom(s)"}},
         {ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, ID_LIST_ATOM_TYPES, ID_LIST_BOND_TYPES, ID_LIST_POLYHEDRA}},
        {"Atom list",
         {{32952, "Select &All"}, {ID_EDIT_ATOM_DESIGNS, "&Edit Atom(s)..."}, {ID_DESTROY_ATOMS, "&Destroy Atom(s)"}},
         {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_BONDS, ID_LIST_ATOM_TYPES, ID_LIST_BOND_TYPES, ID_LIST_POLYHEDRA}},
        {"Bond list",
         {{ID_LIST_SELECT_ALL_BONDS, "Select &All"},
          {ID_EDIT_BOND_DESIGNS, "&Edit Bond(s)..."},
          {ID_DESTROY_BONDS, "&Destroy Bond(s)"}},
         {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_CREATED_ATOMS, ID_LIST_ATOM_TYPES, ID_LIST_BOND_TYPES, ID_LIST_POLYHEDRA}},
        {"Atom type list",
         {{ID_LIST_EDIT_ATOM_TYPES, "&Edit..."}, {ID_LIST_SELECT_TYPE_ATOMS, "Select &Atom(s)"}},
         {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, ID_LIST_BOND_TYPES, ID_LIST_POLYHEDRA}},
        {"Bond type list",
         {{ID_LIST_EDIT_BOND_TYPES, "&Edit..."}, {ID_LIST_SELECT_TYPE_BONDS, "Select &Bond(s)"}},
         {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, ID_LIST_ATOM_TYPES, ID_LIST_POLYHEDRA}},
        {"Polyhedron list",
         {{ID_LIST_SELECT_ALL_POLYHEDRA, "Select &All"},
          {ID_EDIT_POLYHEDRON_DESIGNS, "&Edit Polyhedra..."},
          {ID_DESTROY_POLYHEDRA, "&Destroy Polyhedra"}},
         {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, ID_LIST_ATOM_TYPES, ID_LIST_BOND_TYPES}},
    };
    // Builds one pop-up per row from shared blocks around the row's own commands. The atom type
    // list gets 21 entries: its caption, 4 for editing, 2 of its own, a separator, 4 for format,
    // save and print, and 9 from AppendListEntries, namely a separator, the List caption, five
    // lists and the two report panes.
    for (const Kind& kind : kinds) {
        m.push_back({0, MF_POPUP, 0, kind.caption});
        AppendEditing(m);
        for (const auto& [id, text] : kind.own)
            m.push_back({1, 0, id, text});
        m.push_back({1, MF_SEPARATOR, 0, nullptr});
        AppendSaveAndPrint(m);
        AppendListEntries(m, kind.lists, true, true);
    }
    // Pop-up 6 starts here, and from now on the menus are written out because their own commands
    // differ too much for the table. Pop-ups 6 to 9 do without the List submenu.
    m.push_back({0, MF_POPUP, 0, "Reflection parameters"});
    AppendEditing(m);
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, 0, ID_LIST_SAVE_REFLECTIONS, "Save &Reflection Parameters..."});
    AppendSaveAndPrint(m);
    m.push_back({0, MF_POPUP, 0, "Step-Scan data"});
    AppendEditing(m);
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, 0, ID_LIST_SAVE_SCAN_DATA, "Save Scan &Data..."});
    AppendSaveAndPrint(m);
    // AppendSaveAndPrint ends without a line, so this one sets apart the two commands that follow,
    // which appear in the step-scan pop-up alone.
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, 33020, "Diffraction &Diagram"});
    m.push_back({1, 0, 33019, "&Reflection Parameters"});
    m.push_back({0, MF_POPUP, 0, "Peak list"});
    AppendEditing(m);
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, 0, ID_LIST_SAVE_PEAKS, "Save &Peaks..."});
    AppendSaveAndPrint(m);
    m.push_back({0, MF_POPUP, 0, "Configuration list"});
    AppendEditing(m);
    m.push_back({1, 0, ID_CFG_EDIT_COMMENT, "Edit &Comment..."});
    m.push_back({1, 0, ID_CFG_AUTO_SELECTION, "A&uto Selection"});
    m.push_back({1, 0, ID_CFG_SELECT, "Se&lect Configuration"});
    m.push_back({1, 0, ID_CFG_ADD, "&Add Configuration"});
    m.push_back({1, 0, ID_CFG_DELETE, "De&lete Configuration"});
    AppendSaveAndPrint(m);
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});

    // Pop-up 10 offers Copy but neither Cut nor Paste, so AppendEditing does not fit. The save
    // entry is also written out: it uses V as its key, leaving S to Settings, and has no List
    // Format before it.
    m.push_back({0, MF_POPUP, 0, "Distances and angles"});
    m.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    m.push_back({1, 0, ID_DISTANG_ADD, "&Add"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_DISTANG_SETTINGS, "&Settings..."});
    m.push_back({1, 0, ID_DISTANG_ESD, "Standard &Uncertainties"});
    m.push_back({1, 0, ID_DISTANG_COORDINATION, "Coordination &Number"});
    m.push_back({1, 0, ID_DISTANG_REPEAT_SYMBOL, "&Repeat First Symbol"});
    // The submenu spans the three entries of depth 2, and the next entry of depth 1, Symmetry
    // Code, ends it. Giving one of the units depth 1 by mistake would close the submenu early and
    // move that unit into the parent menu.
    m.push_back({1, MF_POPUP, 0, "U&nit"});
    m.push_back({2, 0, ID_DISTANG_UNIT_ANGSTROEM, "&Angstroems"});
    m.push_back({2, 0, ID_DISTANG_UNIT_PICOMETRE, "&Picometers"});
    m.push_back({2, 0, ID_DISTANG_UNIT_NANOMETRE, "&Nanometers"});
    m.push_back({1, MF_POPUP, 0, "S&ymmetry Code"});
    m.push_back({2, 0, ID_DISTANG_CODE_NONE, "&No Code"});
    m.push_back({2, 0, ID_DISTANG_CODE_MATRIX, "Symmetry &Matrix"});
    m.push_back({2, 0, ID_DISTANG_CODE_ATOM, "&Atom Code"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_LIST_SAVE_AS, "Sa&ve List As..."});
    m.push_back({1, 0, ID_FILE_PRINT, "&Print List..."});
    // This pane is none of the six lists, so it names them all, and false drops the link to the
    // distance list itself. Update then follows at depth 1, directly below Data Sheet.
    AppendListEntries(m,
                      {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, ID_LIST_ATOM_TYPES,
                       ID_LIST_BOND_TYPES, ID_LIST_POLYHEDRA},
                      false, true);
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});

    m.push_back({0, MF_POPUP, 0, "Data sheet"});
    m.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_DATASHEET_SETTINGS, "&Settings..."});
    m.push_back({1, 0, ID_LIST_SAVE_AS, "Sa&ve Data As..."});
    m.push_back({1, 0, ID_FILE_PRINT, "&Print Data..."});
    // Here the flags are the other way round from the distance pop-up: the distance list is
    // offered, and the data sheet leaves itself out.
    AppendListEntries(m,
                      {ID_LIST_ATOMIC_PARAMETERS, ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, ID_LIST_ATOM_TYPES,
                       ID_LIST_BOND_TYPES, ID_LIST_POLYHEDRA},
                      true, false);
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});

    // Pop-up 12 has to stay in place between the data sheet and the results report even though it
    // is short, because the position is its number.
    m.push_back({0, MF_POPUP, 0, "Diffraction diagram"});
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, MF_POPUP, 0, "&Type"});
    m.push_back({2, 0, ID_STICK_PATTERN, "&Stick Pattern"});
    m.push_back({2, 0, ID_PROFILE_PATTERN, "&Profile Pattern"});

    // The result commands below also have rows in Strings, so a renamed command needs its menu
    // text and its description changed together.
    m.push_back({0, MF_POPUP, 0, "Results Report"});
    m.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, MF_POPUP, 0, "C&ontent"});
    m.push_back({2, 0, ID_RESULTS_CURRENT, "&Current Configuration Only"});
    m.push_back({2, 0, ID_RESULTS_ALL, "&All Configurations"});
    m.push_back({1, MF_POPUP, 0, "&Format"});
    m.push_back({2, 0, ID_RESULTS_PLAIN, "&Plain Text"});
    m.push_back({2, 0, ID_RESULTS_FORMATTED, "&Formatted"});
    m.push_back({1, MF_POPUP, 0, "Font &Size"});
    m.push_back({2, 0, ID_RESULTS_SMALL, "&Small"});
    m.push_back({2, 0, ID_RESULTS_NORMAL, "&Normal"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_LIST_SAVE_AS, "Sa&ve Data As..."});
    m.push_back({1, 0, ID_FILE_PRINT, "&Print Data..."});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});
    // The texts put into the entries are string literals, so they remain valid after the local
    // tables of this function are gone.
    return m;
}

}  // namespace

// The rows keyed by command ids hold two texts split at the newline, a description and a short
// name, as MFC does for status bar and tooltip. In the other rows a newline is an ordinary line
// break. Text 601 is RTF source: its doubled backslashes yield control words such as \par and \b,
// so it belongs in a formatted stream and would show them as plain text elsewhere.
std::span<const StringResource> GeometryListStrings()
{
    return Strings;
}

// Offers the same templates that the install function below passes on, as a view into the static
// array and not a copy.
std::span<const DialogTemplate> GeometryListDialogs()
{
    return Dialogs;
}

void InstallGeometryListTables()
{
    // Walking the array means that a dialog added to Dialogs is installed without a further line
    // here.
    for (const DialogTemplate& dialog : Dialogs)
        InstallDialogTemplate(dialog);
    // The vector is built afresh on each call and passed as a temporary, so nothing in this file
    // keeps the menus afterwards.
    InstallMenuResource(IDR_LIST_PANE_MENUS, ListPaneMenus());
}

}  // namespace resources
