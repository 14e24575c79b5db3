// Measuring the structure: the measure tool (223) and the object-information tool (224), the
// property names of the object information.
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/resources.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

// "Atom type" (471) is the list views' string, which the object information shares.
const StringResource Strings[] = {
    {366, "Crystal coordinates"},
    {367, "Reference coordinates"},
    {368, "View coordinates"},
    {369, "Atom no."},
    {376, "Symbol"},
    {384, "Bond no."},
    {470, "Chemical composition"},
    {472, "Position"},
    {473, "Original coordinates"},
    {474, "Atom code (no., symmetry)"},
    {475, "Atom symbol(s)"},
    {476, "Atom code 1 (no., symmetry)"},
    {IDS_INFO_ATOM_CODE_2, "Atom code 2 (no., symmetry)"},
    {478, "Bond length"},
    {479, "Atom label no."},
    {480, "Label text"},
    {481, "Label size"},
    {482, "Label position (x, y, z)"},
    {483, "Bond label no."},
    {484, "User-defined text no."},
    {485, "Content"},
    {486, "Text size"},
    {487, "Text position"},
    {488, "Legend"},
    {489, "Relative to"},
    {490, "Center of picture"},
    {491, "Top left"},
    {492, "Top right"},
    {493, "Bottom left"},
    {494, "Bottom right"},
    {495, "Coordinate system"},
};

// WS_VISIBLE shows the window as soon as it is created. A modeless dialog whose template lacks it
// stays hidden until ShowWindow is called.
constexpr DWORD ToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT;
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the chosen rows marked while the focus is on a button such as Copy;
// otherwise the selection would seem to vanish.
constexpr DWORD ReportList = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;

// The closing button has IDCANCEL, so Done, Escape and the caption's close box all arrive as the
// same command. Control numbers need to be unique only within one dialog, which is why 1305 and
// 1313 can occur again in the object information.
const DialogTemplate Measure = {
    223,
    "Measure",
    ToolStyle,
    0,
    0,
    260,
    150,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", 1315, "&Measured or reported interatomic distances:", WS_VISIBLE | SS_LEFT, 7, 7, 246, 10},
        {"SysListView32", 1305, "", ReportList, 7, 19, 246, 104},
        {"BUTTON", 1313, "&Copy", Button, 7, 129, 50, 14},
        {"BUTTON", 1223, "&Delete", Button, 61, 129, 50, 14},
        {"BUTTON", IDCANCEL, "Done", Button | BS_DEFPUSHBUTTON, 203, 129, 50, 14},
    },
};

// The list keeps the report style, so it can still have several columns, though no header shows
// their titles.
const DialogTemplate ObjectInfo = {
    224,
    "Object Info",
    ToolStyle,
    0,
    0,
    230,
    170,
    8,
    "MS Shell Dlg",
    {
        {"SysListView32", 1305, "", ReportList | LVS_NOCOLUMNHEADER, 7, 7, 216, 136},
        {"BUTTON", 1313, "&Copy", Button, 7, 149, 50, 14},
        {"BUTTON", IDCANCEL, "Close", Button | BS_DEFPUSHBUTTON, 173, 149, 50, 14},
    },
};

}  // namespace

// The span refers to a table that lives as long as the program, so a caller may keep it.
std::span<const StringResource> MeasureStrings()
{
    return Strings;
}

void InstallMeasureTables()
{
    InstallDialogTemplate(Measure);
    InstallDialogTemplate(ObjectInfo);
}

}  // namespace resources
