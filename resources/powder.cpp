// Powder diffraction: the messages of reading diffraction data, the dialog that chooses what a
// diffraction-data export writes (327), and the four pages of the diffraction-data import
// (336 to 339).
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

// Two kinds of placeholder are in use. %1 and %1!d! are FormatMessage inserts, numbered by
// argument; %g is printf-style, as FormatMessage has no floating-point inserts. So 987 and 1145
// need a printf-type call with a double, while 1141 needs an int for %1!d! and a text for %2.
// Strings 1136 and 1137 report the same trouble, as do 1147 and 1148; the second of each pair adds
// that the peaks or reflections were skipped, so it fits only when they were.
const StringResource Strings[] = {
    {745, "Cannot open diffraction data file %1 !"},
    {IDS_WIZARD_BACK, "< Back"},
    {IDS_WIZARD_NEXT, "Next >"},
    {IDS_WIZARD_CANCEL, "Cancel"},
    {IDS_WIZARD_FINISH, "Finish"},
    {987, "Zero-point has been shifted by %g [deg]."},
    {988, "Zero-point has not been modified."},
    {1105, "An error occurred when trying to load diffraction data (and determine format) from the file %1!"},
    {1106, "The format of the file %1 is unknown or not supported, so no diffraction data can be imported!"},
    {1107,
     "The format of the file %1 is ambiguous! Choose one of the suggested formats in the list below or a different "
     "format below the separating line."},
    {1108,
     "The following format has been determined for the file %1. You can choose a different format, if that does not "
     "match your expectation."},
    {1109,
     "You have selected the following format for the file %1. You have the choice to choose a different format, if "
     "that does not match your expectation."},
    {IDS_DIFF_EQUIVALENTS_FOUND, "Symmetry equivalent reflections and/or Friedel pairs found."},
    {IDS_DIFF_NO_EQUIVALENTS, "No symmetry equivalent reflections or Friedel pairs found."},
    {746, "Cannot read diffraction data from file %1 !\n(Probably because of a syntax error.)"},
    {958,
     "The hkl input file %1\ncontains redundant and/or symmetry-equivalent hkl data, which will be treated "
     "individually."},
    {1120,
     "Symmetry-equivalent hkl reflections have been found in the diffraction file\n%1\nand have been merged to one "
     "hkl reflection each."},
    {1121, "No diffraction data found in file %1 !"},
    {1136,
     "At least one d-spacing could not be converted to 2theta when reading from\nfile \"%1\".\n(Most probable "
     "reason: a wrong wavelength.)"},
    {1137,
     "At least one d-spacing could not be converted to 2theta when reading from\nfile \"%1\".\n(Most probable "
     "reason: A wrong wavelength.)\nThe corresponding peaks or reflections have been skipped."},
    {IDS_PEAKS_INVALID, "%1!d! peaks read. Note: %2!d! peak(s) is/are invalid!"},
    {1139, "%1!d! peaks read. Note: %2!d! peak(s) have wrong 2theta or d-spacing! (Wrong wavelength?)"},
    {1141, "%1!d! peaks read from file \"%2\":"},
    {IDS_PEAKS_INVALID_COUNT, "[%1!d! invalid peak(s)]"},
    {1143, "[%1!d! invalid 2theta/d-spacings]"},
    {1145, "[2theta shift: %g deg.]"},
    {1146, "[no zero point shift]"},
    {1147, "At least one peak or reflection encountered with zero intensity when reading from\nfile \"%1\"."},
    {1148,
     "At least one peak or reflection encountered with zero intensity when reading from\nfile \"%1\".\nThe "
     "corresponding peaks or reflections have been skipped."},
    {1149, "%1!d! reflections read. Note: %2!d! reflection(s) is/are invalid (wrong d-spacing or h,k,l)!"},
    {IDS_REFLECTIONS_READ, "%1!d! reflections read from file \"%2\":"},
    {1151, "%1!d! reflections read. Note: %2!d! reflection(s) have wrong 2theta or d-spacing! (Wrong wavelength?)"},
    {1152, "[%1!d! invalid reflection(s)]"},
};

// Checking an automatic radio button clears the others of its group. A group runs in template
// order from a control with WS_GROUP to the next one that has it, so a button that continues a
// group must not have WS_GROUP itself.
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// Opens a radio group and gives it a tab stop; the arrow keys move on from there. The index of a
// choice counts from this button in template order, not by control number: the radiation buttons
// 1615, 1616, 1589 and 1590 are 0 to 3, so Neutron is 2. Reordering the rows would change which
// choice an index means.
constexpr DWORD FirstRadio = Radio | WS_GROUP | WS_TABSTOP;

// Three radio groups, each exchanged as the index of its checked button: origin (1608, 1611),
// data (1609, 1612) and intensities (1610, 1613). The group boxes come last so that each radio
// group runs from its first button to the next.
const DialogTemplate ExportOptions = {
    327,
    "Export Diffraction Data",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    200,
    156,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", 1608, "&Reflection parameter list", FirstRadio, 14, 18, 170, 10},
        {"BUTTON", 1611, "&Peak list", Radio, 14, 30, 170, 10},
        {"BUTTON", 1609, "&Experimental/published", FirstRadio, 14, 60, 170, 10},
        {"BUTTON", 1612, "&Calculated", Radio, 14, 72, 170, 10},
        {"BUTTON", 1610, "&Absolute (\"counts\")", FirstRadio, 14, 102, 170, 10},
        {"BUTTON", 1613, "Relati&ve", Radio, 14, 114, 170, 10},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 88, 135, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 143, 135, 50, 14},
        {"BUTTON", IDC_STATIC, "Origin", WS_VISIBLE | WS_GROUP | BS_GROUPBOX, 7, 7, 186, 38},
        {"BUTTON", IDC_STATIC, "Data", WS_VISIBLE | BS_GROUPBOX, 7, 49, 186, 38},
        {"BUTTON", IDC_STATIC, "Intensities", WS_VISIBLE | BS_GROUPBOX, 7, 91, 186, 38},
    },
};

// The import pages are child windows placed in a sheet, in contrast to the export options, which
// are a pop-up dialog of their own.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// No alignment is given because SS_LEFT is 0: the texts are left-aligned and wrap within their
// box, which lets the note 1276 use its 26 units of height.
constexpr DWORD Label = WS_VISIBLE;
// ES_AUTOHSCROLL lets a text longer than the field be typed; without it input stops at the right
// edge. Each field opens a group, so the arrow keys do not carry the focus from one to another.
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;

// The layout of the file: the note on how it was found, the layouts, the file's lines.
const DialogTemplate ImportFormat = {
    336,
    "Import Diffraction Data: Format",
    PageStyle,
    0,
    0,
    320,
    190,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", 1276, "", Label, 7, 7, 306, 26},
        {"LISTBOX", 1642, "", WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 7, 38, 120, 145},
        {"EDIT", 1643, "", WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY, 133, 38, 180, 145},
    },
};

// The cell of a reflection list: six constants and the space group.
const DialogTemplate ImportCell = {
    337,
    "Import Diffraction Data: Cell Parameters",
    PageStyle,
    0,
    0,
    320,
    190,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Enter the cell parameters and the space group of the reflection list:", Label, 7, 7,
         306, 10},
        {"STATIC", IDC_STATIC, "&a [\xC5]:", Label, 14, 30, 40, 8},
        {"EDIT", 1445, "", Field, 56, 28, 60, 14},
        {"STATIC", IDC_STATIC, "&b [\xC5]:", Label, 14, 50, 40, 8},
        {"EDIT", 1446, "", Field, 56, 48, 60, 14},
        {"STATIC", IDC_STATIC, "&c [\xC5]:", Label, 14, 70, 40, 8},
        {"EDIT", 1447, "", Field, 56, 68, 60, 14},
        {"STATIC", IDC_STATIC, "al&pha [\xB0]:", Label, 140, 30, 50, 8},
        {"EDIT", 1448, "", Field, 192, 28, 60, 14},
        {"STATIC", IDC_STATIC, "b&eta [\xB0]:", Label, 140, 50, 50, 8},
        {"EDIT", 1449, "", Field, 192, 48, 60, 14},
        {"STATIC", IDC_STATIC, "&gamma [\xB0]:", Label, 140, 70, 50, 8},
        {"EDIT", 1450, "", Field, 192, 68, 60, 14},
        {"STATIC", IDC_STATIC, "Space group:", Label, 14, 100, 50, 8},
        {"STATIC", 1369, "", Label, 66, 100, 120, 8},
        {"BUTTON", 1644, "Cha&nge...", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 192, 97, 60, 14},
    },
};

// Radiation (four buttons, exchanged as one index), wavelength and unit, the Lorentz and
// polarisation factors, and the merging of equivalent reflections (two buttons). The group
// boxes come last so that each radio group runs from its first button to the next group.
const DialogTemplate ImportSettings = {
    338,
    "Import Diffraction Data: Powder Pattern Settings",
    PageStyle,
    0,
    0,
    320,
    190,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", 1615, "&X-Ray (laboratory)", FirstRadio, 14, 18, 130, 10},
        {"BUTTON", 1616, "X-Ray (s&ynchroton)", Radio, 14, 30, 130, 10},
        {"BUTTON", 1589, "&Neutron", Radio, 14, 42, 130, 10},
        {"BUTTON", 1590, "&Electron", Radio, 14, 54, 130, 10},
        {"STATIC", IDC_STATIC, "&Wavelength:", Label, 160, 18, 60, 8},
        {"COMBOBOX", 1586, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | ES_AUTOHSCROLL, 160, 28, 86, 14},
        {"COMBOBOX", 1587, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST, 250, 28, 56, 14},
        {"STATIC", 1621, "", Label, 160, 46, 150, 8},
        {"BUTTON", 1584, "&Lorentz factor", Check, 14, 86, 130, 10},
        {"BUTTON", 1585, "&Polarisation factor", Check, 160, 86, 130, 10},
        {"BUTTON", 1645,
         "Use individual reflections (cf. \"Start Structure Solution\" wizard -> \"Advanced settings\" -> "
         "\"Diffraction\" page -> \"Merge...reflections\")",
         FirstRadio | BS_MULTILINE, 14, 124, 292, 18},
        {"BUTTON", 1646, "Merge symmetry equivalent reflections and Friedel pairs", Radio, 14, 146, 292, 10},
        {"BUTTON", IDC_STATIC, "Radiation", WS_VISIBLE | WS_GROUP | BS_GROUPBOX, 7, 7, 306, 62},
        {"BUTTON", IDC_STATIC, "Lorentz-polarisation correction", WS_VISIBLE | BS_GROUPBOX, 7, 74, 306, 28},
        {"BUTTON", 1647, "", WS_VISIBLE | BS_GROUPBOX, 7, 108, 306, 56},
    },
};

// What will be read: a summary, the list, the notes beside it and the choices for the import.
const DialogTemplate ImportSelect = {
    339,
    "Import Diffraction Data: Select Reflections",
    PageStyle,
    0,
    0,
    320,
    190,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", 1648, "", Label, 7, 7, 290, 10},
        {"STATIC", 1655, "!", WS_VISIBLE | SS_CENTER, 301, 5, 12, 12},
        {"SysListView32", 1305, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 7, 20,
         306, 96},
        {"STATIC", 1656, "", Label, 7, 119, 306, 16},
        {"STATIC", 1652, "", Label, 7, 136, 150, 8},
        {"STATIC", 1653, "", Label, 160, 136, 70, 8},
        {"STATIC", 1654, "", Label, 233, 136, 80, 8},
        {"BUTTON", 1649, "&Skip invalid reflections or peaks", Check, 7, 150, 200, 10},
        {"BUTTON", 1650, "Skip reflections or peaks with &zero intensity", Check, 7, 162, 200, 10},
        {"BUTTON", 1651, "&Zero-point correction", Check, 7, 174, 200, 10},
    },
};

}  // namespace

// Besides the messages, the span covers the captions Back, Next, Cancel and Finish, so the
// wizard's button texts are looked after here too.
std::span<const StringResource> PowderStrings()
{
    return Strings;
}

// Each template has its own number, 327 for the export and 336 to 339 for the import pages, so
// none of these calls replaces the template of another.
void InstallPowderTables()
{
    // In each pair the upper button is index 0 and the lower one index 1, so Peak list is origin
    // 1. The WS_GROUP on OK ends the intensities group before it.
    InstallDialogTemplate(ExportOptions);
    // List box 1642 has no LBS_SORT, so the formats can stay in the order in which they are added.
    // Message 1107 depends on such an order, as it speaks of suggested formats and of others below
    // a separating line.
    InstallDialogTemplate(ImportFormat);
    // The codes \xC5 and \xB0 are the angstrom letter and the degree sign in Windows-1252, so
    // these captions are single-byte text and not UTF-8. The bracket after each code also ends the
    // escape; a hexadecimal digit in its place would be read as part of the code.
    InstallDialogTemplate(ImportCell);
    // The wavelength can be typed, while its unit comes from a fixed list. The box round the
    // merging choice has the number 1647 and an empty caption, so code can reach it to set a
    // title; the other two boxes share IDC_STATIC and carry fixed titles.
    InstallDialogTemplate(ImportSettings);
    // LVS_NOSORTHEADER makes the header ignore clicks, so the user cannot re-sort the rows from
    // there. Check boxes 1649 and 1650 offer the kind of skipping that messages 1137 and 1148
    // report.
    InstallDialogTemplate(ImportSelect);
}

}  // namespace resources
