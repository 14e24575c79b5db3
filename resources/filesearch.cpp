// The folder-wide structure search: its modeless dialog (235) with the path, the result list and
// the status line, the criteria dialog (240) and the texts of the walk and its result.
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

// Holds the wording and layout of the file search as constant data: a string table, a few shared
// control styles and two dialog templates built from them. FileSearchStrings exposes the texts,
// and InstallFileSearchTables hands both templates to InstallDialogTemplate. The texts use two
// insert notations, %s and %d in printf manner for 578, 579 and 591 but numbered inserts for 580,
// so each must go to the matching formatter with its arguments in the order shown. Text 576
// repeats the caption of button 1332, and the two have to be changed together.
const StringResource Strings[] = {
    {575, "Browse"},
    {576, "&Start search"},
    {577, "&Stop search"},
    {578, "Scanning %s"},
    {579, "Searching %s [file %d of %d]"},
    {580, "Search Error in file\r%1\r(structure no. %2) !"},
    {590, "Matching files"},
    {591, "&Result: %d file(s) scanned. %d match(es)."},
};

constexpr DWORD button = WS_VISIBLE | WS_TABSTOP;
// An auto check box flips its own mark when clicked, so a handler needs to read the state but not
// set it.
constexpr DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// ES_AUTOHSCROLL lets the text grow past the visible box. Without it typing would stop at the
// right edge, which matters in fields as narrow as the 24 units of 1374.
constexpr DWORD edit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD label = WS_VISIBLE | SS_LEFT;

// The thick frame and the maximize box make this window resizable, so 314 by 190 is just its
// starting size and the positions below describe that size alone. The path box is CBS_DROPDOWN,
// which accepts typed masks as well as list entries, and CBS_SORT orders its list by text, so an
// entry's index does not tell when it was added.
const DialogTemplate Search{
    235,
    "Search files",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT,
    0,
    0,
    314,
    190,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "&Path and file mask:", label, 7, 9, 70, 8},
        {"COMBOBOX", 1338, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 80, 7, 170, 100},
        {"BUTTON", 1327, "B&rowse...", button, 257, 7, 50, 14},
        {"BUTTON", 1329, "&Include sub-directories", check, 7, 25, 110, 10},
        {"BUTTON", 1330, "&Foreign formats (VSF 1, CIF etc.), too", check, 120, 25, 150, 10},
        {"BUTTON", 1331, "&What to search for...", button, 7, 40, 90, 14},
        {"BUTTON", 1332, "&Start search", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 103, 40, 70, 14},
        {"STATIC", 1333, "", label | SS_ENDELLIPSIS, 7, 60, 300, 8},
        {"SysListView32", 1305, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 7, 72, 300, 90},
        {"BUTTON", 1334, "&Open", button, 7, 169, 50, 14},
        {"BUTTON", IDCANCEL, "Done", button, 61, 169, 50, 14},
        {"BUTTON", 1195, "&List format...", button, 115, 169, 50, 14},
        {"BUTTON", 1313, "&Copy", button, 169, 169, 50, 14},
        {"BUTTON", 1324, "&Print...", button, 223, 169, 50, 14},
    },
};

// The two space group choices exclude each other through WS_GROUP: it opens the radio group at
// 1376, is absent on 1387, and appears again on edit 1377 to close the group. A control inserted
// between them with WS_GROUP would split the pair and let both be marked. In the cell volume
// label, \xC5\xB3 are two characters of the Windows Western code page; read as UTF-8 they would
// merge into one different letter.
const DialogTemplate What{
    240,
    "What to search for",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    340,
    250,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", 1358, "&Text:", check, 7, 8, 60, 10},
        {"EDIT", 1364, "", edit, 72, 6, 170, 12},
        {"BUTTON", 1359, "as &word", check, 250, 7, 80, 10},
        {"BUTTON", 1360, "case sens&itive", check, 250, 19, 80, 10},
        {"BUTTON", 1361, "Author(s)", check, 72, 24, 84, 10},
        {"BUTTON", 1284, "Title", check, 72, 35, 84, 10},
        {"BUTTON", 1363, "Journal coden", check, 72, 46, 84, 10},
        {"BUTTON", 1277, "Common name", check, 72, 57, 84, 10},
        {"BUTTON", 1278, "Systematic name", check, 160, 24, 84, 10},
        {"BUTTON", 1366, "Mineral name", check, 160, 35, 84, 10},
        {"BUTTON", 1279, "Structure type", check, 160, 46, 84, 10},
        {"BUTTON", 1280, "Structural formula", check, 160, 57, 84, 10},
        {"BUTTON", 1283, "Compound source", check, 250, 35, 84, 10},
        {"BUTTON", 1370, "Comment", check, 250, 46, 84, 10},
        {"BUTTON", 1371, "Origin", check, 250, 57, 84, 10},
        {"BUTTON", 1372, "DB remarks", check, 250, 68, 84, 10},
        {"BUTTON", 1365, "&Chemical composition:", check, 7, 88, 95, 10},
        {"EDIT", 1367, "", edit, 105, 86, 137, 12},
        {"BUTTON", 1368, "O&R connection", check, 250, 87, 80, 10},
        {"STATIC", IDC_STATIC, "Formula type:", label, 20, 104, 80, 8},
        {"EDIT", 1373, "", edit, 105, 102, 60, 12},
        {"STATIC", IDC_STATIC, "Elements from", label, 175, 104, 48, 8},
        {"EDIT", 1374, "", edit, 225, 102, 24, 12},
        {"STATIC", IDC_STATIC, "to", label, 254, 104, 10, 8},
        {"EDIT", 1375, "", edit, 266, 102, 24, 12},
        {"BUTTON", 1369, "&Space group:", check, 7, 124, 95, 10},
        {"BUTTON", 1376, "&Number acc. to International Tables:",
         WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 20, 138, 140, 10},
        {"BUTTON", 1387, "Hermann-Mauguin symbol:", WS_VISIBLE | BS_AUTORADIOBUTTON, 20, 153, 140, 10},
        {"EDIT", 1377, "", edit | WS_GROUP, 165, 136, 30, 12},
        {"STATIC", IDC_STATIC, "to", label, 200, 138, 10, 8},
        {"EDIT", 1378, "", edit, 212, 136, 30, 12},
        {"EDIT", 1260, "", edit, 165, 151, 77, 12},
        {"BUTTON", 1379, "Cell &volume  [\xC5\xB3] :", check, 7, 173, 95, 10},
        {"EDIT", 1380, "", edit, 105, 171, 55, 12},
        {"STATIC", IDC_STATIC, "to", label, 165, 173, 10, 8},
        {"EDIT", 1381, "", edit, 177, 171, 55, 12},
        {"BUTTON", 1382, "C&ode(s):", check, 7, 191, 95, 10},
        {"EDIT", 1132, "", edit, 105, 189, 137, 12},
        {"BUTTON", 1383, "&Date:", check, 7, 209, 95, 10},
        {"EDIT", 1384, "", edit, 105, 207, 55, 12},
        {"STATIC", IDC_STATIC, "to", label, 165, 209, 10, 8},
        {"EDIT", 1385, "", edit, 177, 207, 55, 12},
        {"COMBOBOX", 1386, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 240, 207, 90, 50},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 226, 229, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", button, 283, 229, 50, 14},
    },
};

}  // namespace

std::span<const StringResource> FileSearchStrings()
{
    return Strings;
}

void InstallFileSearchTables()
{
    InstallDialogTemplate(Search);
    // Control ids need to be unique within one dialog only, so each template can be numbered
    // without regard to the other.
    InstallDialogTemplate(What);
}

}  // namespace resources
