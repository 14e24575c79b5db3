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
    {32972, "Settings for the distance and angle list\nSettings"},
    {32975, "Calculate and display standard uncertainties, if enabled\nStandard Uncertainties"},
    {32976, "Collect identical distances and display coordination number\nCoordination Number"},
    {32977, "Repeat symbol of first atom in each line\nRepeat First Symbol"},
    {32978, "Display symmetry matrix for atom #2 (and atom #3)\nSymmetry Matrix"},
    {32979, "Display atom code for atom #2 (and atom #3)\nAtom Code"},
    {32980, "Use Angstroem units for distances\nAngstroems"},
    {32981, "Use picometers for distances\nPicometers"},
    {32982, "Use nanometer units for distances\nNanometers"},
    {32983, "Do not display any symmetry code for atom #2 (and atom #3)\nNo Code"},
    {32984, "Choose the categories of the data sheet\nData Sheet Settings"},
    {ID_LIST_SAVE_AS, "Saves the list or the data sheet as a file\nSave As"},
    {32988, "Add selected distance(s) or angle(s) to list of reported geometric parameters\nAdd"},
    {33073, "Shows the results report as plain text\nPlain Text"},
    {33074, "Shows the results report formatted\nFormatted"},
    {33083, "Shows the results report in a small font\nSmall"},
    {33084, "Shows the results report in a normal font\nNormal"},
    {33101, "Reports the results of the current configuration only\nCurrent Configuration Only"},
    {33102, "Reports the results of all configurations\nAll Configurations"},
};

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD Types = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL;
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST;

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
    static const std::pair<UINT, const char*> Names[] = {
        {32956, "Atomic Parameters"}, {32824, "Created Atoms"}, {32825, "Bonds"},
        {32963, "Atom Types"},        {32964, "Bond Types"},    {32969, "Polyhedra"},
    };
    items.push_back({1, MF_SEPARATOR, 0, nullptr});
    items.push_back({1, MF_POPUP, 0, "List"});
    for (UINT id : lists)
        for (const auto& [command, name] : Names)
            if (command == id)
                items.push_back({2, 0, id, name});
    if (distances)
        items.push_back({1, 0, 32826, "Distances and Angles"});
    if (dataSheet)
        items.push_back({1, 0, 33105, "Data Sheet"});
}

void AppendEditing(std::vector<MenuItemResource>& items)
{
    items.push_back({1, 0, 57635, "Cu&t"});
    items.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    items.push_back({1, 0, 57637, "&Paste"});
    items.push_back({1, MF_SEPARATOR, 0, nullptr});
}

void AppendSaveAndPrint(std::vector<MenuItemResource>& items)
{
    items.push_back({1, 0, 32950, "List &Format..."});
    items.push_back({1, MF_SEPARATOR, 0, nullptr});
    items.push_back({1, 0, ID_LIST_SAVE_AS, "&Save List As..."});
    items.push_back({1, 0, ID_FILE_PRINT, "&Print List..."});
}

// Menu 216: pop-ups 0 to 9 of the list kinds, 10 the distance and angle list, 11 the data
// sheet, 12 the diffraction diagram in the list pane, 13 the results report.
std::vector<MenuItemResource> ListPaneMenus()
{
    std::vector<MenuItemResource> m;
    struct Kind {
        const char* caption;
        std::initializer_list<std::pair<UINT, const char*>> own;
        std::initializer_list<UINT> lists;
    };
    const Kind kinds[] = {
        {"Parm list",
         {{ID_EDIT_ATOM_PARAMETERS, "&Edit..."}, {33012, "&Delete Atom(s)"}, {32958, "Select &Atom(s)"}},
         {32824, 32825, 32963, 32964, 32969}},
        {"Atom list",
         {{32952, "Select &All"}, {32914, "&Edit Atom(s)..."}, {32929, "&Destroy Atom(s)"}},
         {32956, 32825, 32963, 32964, 32969}},
        {"Bond list",
         {{32960, "Select &All"}, {32915, "&Edit Bond(s)..."}, {32930, "&Destroy Bond(s)"}},
         {32956, 32824, 32963, 32964, 32969}},
        {"Atom type list", {{32965, "&Edit..."}, {32966, "Select &Atom(s)"}}, {32956, 32824, 32825, 32964, 32969}},
        {"Bond type list", {{32967, "&Edit..."}, {32968, "Select &Bond(s)"}}, {32956, 32824, 32825, 32963, 32969}},
        {"Polyhedron list",
         {{32971, "Select &All"}, {32925, "&Edit Polyhedra..."}, {32926, "&Destroy Polyhedra"}},
         {32956, 32824, 32825, 32963, 32964}},
    };
    for (const Kind& kind : kinds) {
        m.push_back({0, MF_POPUP, 0, kind.caption});
        AppendEditing(m);
        for (const auto& [id, text] : kind.own)
            m.push_back({1, 0, id, text});
        m.push_back({1, MF_SEPARATOR, 0, nullptr});
        AppendSaveAndPrint(m);
        AppendListEntries(m, kind.lists, true, true);
    }
    m.push_back({0, MF_POPUP, 0, "Reflection parameters"});
    AppendEditing(m);
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, 0, 33056, "Save &Reflection Parameters..."});
    AppendSaveAndPrint(m);
    m.push_back({0, MF_POPUP, 0, "Step-Scan data"});
    AppendEditing(m);
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, 0, 33057, "Save Scan &Data..."});
    AppendSaveAndPrint(m);
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, 33020, "Diffraction &Diagram"});
    m.push_back({1, 0, 33019, "&Reflection Parameters"});
    m.push_back({0, MF_POPUP, 0, "Peak list"});
    AppendEditing(m);
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, 0, 33114, "Save &Peaks..."});
    AppendSaveAndPrint(m);
    m.push_back({0, MF_POPUP, 0, "Configuration list"});
    AppendEditing(m);
    m.push_back({1, 0, 33110, "Edit &Comment..."});
    m.push_back({1, 0, 33100, "A&uto Selection"});
    m.push_back({1, 0, 33082, "Se&lect Configuration"});
    m.push_back({1, 0, 33107, "&Add Configuration"});
    m.push_back({1, 0, 33108, "De&lete Configuration"});
    AppendSaveAndPrint(m);
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});

    m.push_back({0, MF_POPUP, 0, "Distances and angles"});
    m.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    m.push_back({1, 0, 32988, "&Add"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, 32972, "&Settings..."});
    m.push_back({1, 0, 32975, "Standard &Uncertainties"});
    m.push_back({1, 0, 32976, "Coordination &Number"});
    m.push_back({1, 0, 32977, "&Repeat First Symbol"});
    m.push_back({1, MF_POPUP, 0, "U&nit"});
    m.push_back({2, 0, 32980, "&Angstroems"});
    m.push_back({2, 0, 32981, "&Picometers"});
    m.push_back({2, 0, 32982, "&Nanometers"});
    m.push_back({1, MF_POPUP, 0, "S&ymmetry Code"});
    m.push_back({2, 0, 32983, "&No Code"});
    m.push_back({2, 0, 32978, "Symmetry &Matrix"});
    m.push_back({2, 0, 32979, "&Atom Code"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_LIST_SAVE_AS, "Sa&ve List As..."});
    m.push_back({1, 0, ID_FILE_PRINT, "&Print List..."});
    AppendListEntries(m, {32956, 32824, 32825, 32963, 32964, 32969}, false, true);
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});

    m.push_back({0, MF_POPUP, 0, "Data sheet"});
    m.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, 32984, "&Settings..."});
    m.push_back({1, 0, ID_LIST_SAVE_AS, "Sa&ve Data As..."});
    m.push_back({1, 0, ID_FILE_PRINT, "&Print Data..."});
    AppendListEntries(m, {32956, 32824, 32825, 32963, 32964, 32969}, true, false);
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});

    m.push_back({0, MF_POPUP, 0, "Diffraction diagram"});
    m.push_back({1, 0, ID_POWDER_SETTINGS, "&Settings..."});
    m.push_back({1, MF_POPUP, 0, "&Type"});
    m.push_back({2, 0, ID_STICK_PATTERN, "&Stick Pattern"});
    m.push_back({2, 0, ID_PROFILE_PATTERN, "&Profile Pattern"});

    m.push_back({0, MF_POPUP, 0, "Results Report"});
    m.push_back({1, 0, ID_EDIT_COPY, "&Copy"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, MF_POPUP, 0, "C&ontent"});
    m.push_back({2, 0, 33101, "&Current Configuration Only"});
    m.push_back({2, 0, 33102, "&All Configurations"});
    m.push_back({1, MF_POPUP, 0, "&Format"});
    m.push_back({2, 0, 33073, "&Plain Text"});
    m.push_back({2, 0, 33074, "&Formatted"});
    m.push_back({1, MF_POPUP, 0, "Font &Size"});
    m.push_back({2, 0, 33083, "&Small"});
    m.push_back({2, 0, 33084, "&Normal"});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_LIST_SAVE_AS, "Sa&ve Data As..."});
    m.push_back({1, 0, ID_FILE_PRINT, "&Print Data..."});
    m.push_back({1, MF_SEPARATOR, 0, nullptr});
    m.push_back({1, 0, ID_PANE_UPDATE, "&Update"});
    return m;
}

}  // namespace

std::span<const StringResource> GeometryListStrings()
{
    return Strings;
}

std::span<const DialogTemplate> GeometryListDialogs()
{
    return Dialogs;
}

void InstallGeometryListTables()
{
    for (const DialogTemplate& dialog : Dialogs)
        InstallDialogTemplate(dialog);
    InstallMenuResource(216, ListPaneMenus());
}

}  // namespace resources
