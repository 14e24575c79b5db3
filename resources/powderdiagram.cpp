// The diffraction diagram: its context menu (243), cursors (246, 247 and the split cursor), its
// texts and command prompts, the diagram settings' two pages (257, 258), the powder pattern
// settings (311) and the dummy atoms' scattering coefficients (314).
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commandids.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/resources.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

// Entries under a command id hold two parts split by \n, a full sentence and then a short name, as
// in "Restore previous zoom" and "Previous Zoom"; both parts have to stay in that order. The other
// entries are plain messages, where \r breaks the line. The ids share one number space with the
// other areas, because ProgramStrings joins the tables without looking for duplicates.
const StringResource Strings[] = {
    {165,
     "Cannot copy contents of the structure window,\rbecause the Windows Clipboard is still in use by another "
     "application.\rTry again later..."},
    {IDS_SUCCESS, "Success."},
    {IDS_WRITING_METAFILE, "Writing structure picture to Windows Metafile file..."},
    {IDS_METAFILE_FAILED, "An error occurred while writing structure picture to Windows Metafile file."},
    {675, "Diffraction diagram successfully copied to clipboard (bitmap, metafile)"},
    {676, "An error occured when copying the diffraction diagram to the clipboard"},
    {695, "Calculating the powder pattern..."},
    {734, "Diffraction Diagram Settings"},
    {IDS_PATTERN_CANCELLED, "Calculation of powder pattern has been cancelled."},
    {ID_PANE_UPDATE, "Update contents of active view\nUpdate"},
    {ID_DIAGRAM_ZOOM_OUT, "Display entire 2Theta range of diffraction diagram\nZoom Out"},
    {ID_DIAGRAM_PREVIOUS_ZOOM, "Restore previous zoom\nPrevious Zoom"},
    {ID_DIAGRAM_SCALE_ABSOLUTE,
     "Scales intensities to the maximum of all calculated/observed intensities\nAbsolute Maximum"},
    {ID_DIAGRAM_SCALE_RELATIVE,
     "Scales intensities to the maximum of the calculated/observed intensities within the current 2Theta "
     "window\nRelative Maximum"},
    {ID_DIAGRAM_SCALE_NONE, "Keeps the previous intensity scaling\nNo Scaling"},
    {ID_DIAGRAM_MODE_ZOOMING, "Switches to zooming mode\nZooming"},
    {ID_DIAGRAM_MODE_TRACKING, "Switches to tracking mode (shifting or resizing 2Theta window)\nTracking"},
    {ID_STICK_PATTERN, "Display peaks as sticks in the diffraction diagram rather than profile\nStick Pattern"},
    {ID_PROFILE_PATTERN, "Display profile pattern rather than peak sticks only\nProfile Pattern"},
};

// The first column is the nesting depth, so the order of the rows builds the tree: a row with
// MF_POPUP opens a submenu, the deeper rows after it fill it, and the next shallower row closes
// it. "&Type" at depth 1, for example, takes the two pattern rows at depth 2 and ends at "&Mode",
// again at depth 1. Popups and separators send no command and carry id 0; separators have no text
// either.
const MenuItemResource DiagramPopup[] = {
    {0, MF_POPUP, 0, "Diffraction Diagram"},
    {1, 0, ID_EDIT_COPY, "&Copy"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_DIAGRAM_ZOOM_OUT, "Zoom &Out"},
    {1, 0, ID_DIAGRAM_PREVIOUS_ZOOM, "&Previous Zoom"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, MF_POPUP, 0, "&Type"},
    {2, 0, ID_STICK_PATTERN, "&Stick Pattern"},
    {2, 0, ID_PROFILE_PATTERN, "&Profile Pattern"},
    {1, MF_POPUP, 0, "&Mode"},
    {2, 0, ID_DIAGRAM_MODE_ZOOMING, "&Zooming"},
    {2, 0, ID_DIAGRAM_MODE_TRACKING, "&Tracking"},
    {1, MF_POPUP, 0, "&Intensity Scaling"},
    {2, 0, ID_DIAGRAM_SCALE_ABSOLUTE, "To &Absolute Maximum"},
    {2, 0, ID_DIAGRAM_SCALE_RELATIVE, "To &Relative Maximum"},
    {2, 0, ID_DIAGRAM_SCALE_NONE, "(&No Scaling)"},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_POWDER_SETTINGS, "Powder Pattern &Settings..."},
    {1, 0, ID_DIAGRAM_SETTINGS, "&Diagram Settings..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_SAVE_DIFFRACTION_DATA, "Save Diffraction &Data As..."},
    {1, 0, ID_FILE_SAVE_GRAPHICS, "Save &Graphics As..."},
    {1, MF_SEPARATOR, 0, nullptr},
    {1, 0, ID_PANE_UPDATE, "&Update"},
};

// DS_SETFONT makes the size and face given in the template count; without it Win32 falls back to
// the system font and the dialog changes its size, as positions are in units of the font.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// A property page lives inside its sheet, hence WS_CHILD in place of WS_POPUP. The caption is not
// drawn as a title bar there: Win32 takes its text for the page's tab unless the page sets
// another.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// A label takes no focus. Its & letter moves the focus to the next control that can take it, so
// each label must stand directly before its field or list in the template.
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
// ES_AUTOHSCROLL lets the user type more than fits in the box. WS_GROUP makes each field a group
// of its own.
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
// The box toggles itself when clicked, so no handler is needed for that. WS_GROUP keeps it apart
// from a radio group that may stand before it.
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
// Has no WS_GROUP on purpose: the button belongs to the group opened before it, and Windows clears
// the other buttons of that group when this one is chosen. With WS_GROUP it would stand alone and
// could be on beside another.
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// Opens a radio group that lasts until the next control with WS_GROUP. In the powder settings it
// starts at 1615, takes in 1616, 1589 and 1590, and ends at the wavelength box 1586. The ids are
// not consecutive, so an index into the group follows the order of the rows and changes if they
// are swapped.
constexpr DWORD FirstRadio = Radio | WS_GROUP | WS_TABSTOP;
// Only a frame with a title; it takes no focus and does not contain the controls drawn inside it,
// which remain children of the dialog.
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// The user can pick an entry but not type one. The height given in a template is that of the
// opened list, so 80 is room for the entries and not the height of the closed box. The wavelength
// box spells out its own flags because it needs CBS_DROPDOWN for typing: that value is 2,
// CBS_DROPDOWNLIST is 3, and or-ing them would still give 3.
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL;
// The owner paints the entries, all of one height, while CBS_HASSTRINGS lets the list keep their
// texts, so that they can still be read back by index.
constexpr DWORD ColorList = List | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// Without WS_GROUP the button joins the group of the one before it, so the arrow keys move between
// OK and Cancel.
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
// Enter presses this button while no other push button has the focus. WS_GROUP starts the group of
// the closing buttons.
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
// A logical name that Windows maps to an installed font. All four templates use it at size 8, so
// another face or size would rescale each of their layouts.
constexpr const char* Face = "MS Shell Dlg";

// Seven lists in a column, the strip's height and four switches.
const DialogTemplate DiagramPage = {
    257,
    "Diagram",
    PageStyle,
    0,
    0,
    250,
    200,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "&X-axis units:", Label, 7, 9, 110, 8},
        {"COMBOBOX", 1416, "", List, 120, 7, 120, 80},
        {"STATIC", IDC_STATIC, "&Y-axis units:", Label, 7, 27, 110, 8},
        {"COMBOBOX", 1423, "", List, 120, 25, 120, 60},
        {"STATIC", IDC_STATIC, "Y-&axis scaling:", Label, 7, 45, 110, 8},
        {"COMBOBOX", 1417, "", List, 120, 43, 120, 60},
        {"STATIC", IDC_STATIC, "&Intensity scaling:", Label, 7, 63, 110, 8},
        {"COMBOBOX", 1419, "", List, 120, 61, 120, 60},
        {"STATIC", IDC_STATIC, "&Observed intensities:", Label, 7, 81, 110, 8},
        {"COMBOBOX", 1420, "", List, 120, 79, 120, 60},
        {"STATIC", IDC_STATIC, "&Calculated intensities:", Label, 7, 99, 110, 8},
        {"COMBOBOX", 1422, "", List, 120, 97, 120, 60},
        {"STATIC", IDC_STATIC, "&Peaks:", Label, 7, 117, 110, 8},
        {"COMBOBOX", 1421, "", List, 120, 115, 120, 60},
        {"STATIC", IDC_STATIC, "&Difference plot relative height:", Label, 7, 136, 110, 8},
        {"EDIT", 1418, "", Field, 120, 134, 50, 14},
        {"BUTTON", 1413, "&Frame around diagram", Check, 7, 158, 110, 10},
        {"BUTTON", 1308, "&Grid", Check, 120, 158, 110, 10},
        {"BUTTON", 1414, "&Reflection hints", Check, 7, 174, 110, 10},
        {"BUTTON", 1415, "Cro&sshair", Check, 120, 174, 110, 10},
    },
};

// Seven colour lists on the left, five line widths on the right.
const DialogTemplate StylesPage = {
    258,
    "Styles",
    PageStyle,
    0,
    0,
    250,
    200,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "B&ackground color:", Label, 7, 9, 70, 8},
        {"COMBOBOX", 1045, "", ColorList, 78, 7, 80, 120},
        {"STATIC", IDC_STATIC, "Bo&rder color:", Label, 7, 29, 70, 8},
        {"COMBOBOX", 1046, "", ColorList, 78, 27, 80, 120},
        {"STATIC", IDC_STATIC, "I&Calc color:", Label, 7, 49, 70, 8},
        {"COMBOBOX", 1047, "", ColorList, 78, 47, 80, 120},
        {"STATIC", IDC_STATIC, "I&Obs color:", Label, 7, 69, 70, 8},
        {"COMBOBOX", 1048, "", ColorList, 78, 67, 80, 120},
        {"STATIC", IDC_STATIC, "&Difference color:", Label, 7, 89, 70, 8},
        {"COMBOBOX", 1049, "", ColorList, 78, 87, 80, 120},
        {"STATIC", IDC_STATIC, "&Peak color:", Label, 7, 109, 70, 8},
        {"COMBOBOX", 1050, "", ColorList, 78, 107, 80, 120},
        {"STATIC", IDC_STATIC, "&Grid color:", Label, 7, 129, 70, 8},
        {"COMBOBOX", 1051, "", ColorList, 78, 127, 80, 120},
        {"STATIC", IDC_STATIC, "&Thickness (mm)", Label, 170, 9, 72, 8},
        {"EDIT", 1421, "", Field, 170, 27, 40, 14},
        {"EDIT", 1422, "", Field, 170, 47, 40, 14},
        {"EDIT", 1423, "", Field, 170, 67, 40, 14},
        {"EDIT", 1424, "", Field, 170, 87, 40, 14},
        {"EDIT", 1425, "", Field, 170, 107, 40, 14},
    },
};

// Radiation (four buttons exchanged as one index), wavelength and unit, the Lorentz-polarisation
// correction, the 2Theta range with the scaling switch, and the profile with its four values.
// The group boxes come last so that the radio group runs from its first button to the next group.
const DialogTemplate PowderSettings = {
    311,
    "Powder Pattern Settings",
    DialogStyle,
    0,
    0,
    330,
    262,
    8,
    Face,
    {
        {"BUTTON", 1615, "&X-Ray (laboratory)", FirstRadio, 14, 18, 130, 10},
        {"BUTTON", 1616, "X-Ray (s&ynchroton)", Radio, 14, 30, 130, 10},
        {"BUTTON", 1589, "&Neutron", Radio, 14, 42, 130, 10},
        {"BUTTON", 1590, "&Electron", Radio, 14, 54, 130, 10},
        {"STATIC", IDC_STATIC, "Wa&velength:", Label, 160, 18, 60, 8},
        {"COMBOBOX", 1586, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | ES_AUTOHSCROLL | WS_VSCROLL, 160, 28,
         100, 120},
        {"COMBOBOX", 1587, "", List, 264, 28, 52, 60},
        {"STATIC", 1621, "", Label, 160, 46, 156, 8},
        {"BUTTON", 1584, "&Lorentz factor", Check, 14, 86, 130, 10},
        {"BUTTON", 1585, "&Polarisation factor", Check, 160, 86, 130, 10},
        {"STATIC", IDC_STATIC, "2Theta &min (deg.):", Label, 14, 120, 70, 8},
        {"EDIT", 1592, "", Field, 86, 118, 50, 14},
        {"STATIC", IDC_STATIC, "2Theta m&ax:", Label, 160, 120, 60, 8},
        {"EDIT", 1593, "", Field, 222, 118, 50, 14},
        {"BUTTON", 1607, "&Scale calculated intensities to Int.max=1000", Check, 14, 138, 290, 10},
        {"STATIC", IDC_STATIC, "Pr&ofile function:", Label, 14, 168, 70, 8},
        {"COMBOBOX", 1466, "", List, 86, 166, 110, 80},
        {"STATIC", IDC_STATIC, "&w =", Label, 210, 168, 20, 8},
        {"EDIT", 1047, "", Field, 232, 166, 40, 14},
        {"STATIC", IDC_STATIC, "2&Theta Step [\xB0]:", Label, 14, 188, 70, 8},
        {"EDIT", 1334, "", Field, 86, 186, 40, 14},
        {"STATIC", IDC_STATIC, "&FWHM [\xB0]:", Label, 160, 188, 60, 8},
        {"EDIT", 1046, "", Field, 222, 186, 50, 14},
        {"STATIC", IDC_STATIC, "&Base width (in multiples of FWHM):", Label, 14, 208, 140, 8},
        {"EDIT", 1048, "", Field, 160, 206, 40, 14},
        {"STATIC", 1633, "", Label, 14, 224, 300, 8},
        {"BUTTON", IDOK, "OK", DefaultButton, 212, 241, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", Button, 268, 241, 50, 14},
        {"BUTTON", IDC_STATIC, "Radiation", Group | WS_GROUP, 7, 7, 316, 62},
        {"BUTTON", IDC_STATIC, "LP correction", Group, 7, 74, 316, 28},
        {"BUTTON", IDC_STATIC, "2Theta range", Group, 7, 106, 316, 48},
        {"BUTTON", IDC_STATIC, "Profile", Group, 7, 156, 316, 80},
    },
};

// The radiation, then nine coefficients in two columns (labels 1602, 1603, 1606 ... 1618).
const DialogTemplate DummyScattering = {
    314,
    "Dummy Atom Scattering Factor Coefficients",
    DialogStyle,
    0,
    0,
    220,
    140,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "&Radiation type:", Label, 7, 9, 60, 8},
        {"COMBOBOX", 1601, "", List, 70, 7, 80, 60},
        {"STATIC", 1602, "a1:", Label, 7, 30, 20, 8},
        {"EDIT", 1604, "", Field, 30, 28, 70, 14},
        {"STATIC", 1603, "b1:", Label, 112, 30, 20, 8},
        {"EDIT", 1605, "", Field, 135, 28, 70, 14},
        {"STATIC", 1606, "a2:", Label, 7, 48, 20, 8},
        {"EDIT", 1607, "", Field, 30, 46, 70, 14},
        {"STATIC", 1608, "b2:", Label, 112, 48, 20, 8},
        {"EDIT", 1609, "", Field, 135, 46, 70, 14},
        {"STATIC", 1610, "a3:", Label, 7, 66, 20, 8},
        {"EDIT", 1611, "", Field, 30, 64, 70, 14},
        {"STATIC", 1612, "b3:", Label, 112, 66, 20, 8},
        {"EDIT", 1613, "", Field, 135, 64, 70, 14},
        {"STATIC", 1614, "a4:", Label, 7, 84, 20, 8},
        {"EDIT", 1615, "", Field, 30, 82, 70, 14},
        {"STATIC", 1616, "b4:", Label, 112, 84, 20, 8},
        {"EDIT", 1617, "", Field, 135, 82, 70, 14},
        {"STATIC", 1618, "c:", Label, 7, 102, 20, 8},
        {"EDIT", 1262, "", Field, 30, 100, 70, 14},
        {"BUTTON", IDOK, "OK", DefaultButton, 108, 120, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", Button, 163, 120, 50, 14},
    },
};

}  // namespace

// Hands out a view and no copy; the array has static storage, so the view stays valid for the
// whole run.
std::span<const StringResource> PowderDiagramStrings()
{
    // The span takes its length from the array, so a new row needs no count to be updated.
    return Strings;
}

// Installs the templates and the menu but not the strings, which travel through
// PowderDiagramStrings; a caller that wants the texts too must install them itself.
void InstallPowderDiagramTables()
{
    // Each template carries its own number as its first member, here 257, so none is passed.
    InstallDialogTemplate(DiagramPage);
    // Ids 1421 to 1423 are lists on the diagram page and line widths on this one. That works
    // because a control is looked up within its own page.
    InstallDialogTemplate(StylesPage);
    // The texts 1621 and 1633 start empty and have ids of their own, unlike the IDC_STATIC labels,
    // so they can be filled at run time.
    InstallDialogTemplate(PowderSettings);
    // The coefficient fields are not numbered evenly: a1 and b1 are 1604 and 1605, a2 is 1607, and
    // c is 1262. Code must list the ids and cannot count them up.
    InstallDialogTemplate(DummyScattering);
    // The menu rows hold no number of their own, so the resource id is given here.
    InstallMenuResource(IDR_POPUP_DIAGRAM, DiagramPopup);
}

}  // namespace resources
