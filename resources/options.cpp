// The options sheet: its caption and its pages Desktop (237), Tracking (154, the mouse) and
// Stepping (155, the keyboard).
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {112, "Options"},
};

// A page is a child window of the sheet, and a property sheet takes the text of a page's tab from
// the template's caption.
constexpr DWORD pageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
constexpr DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD edit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD label = WS_VISIBLE | SS_LEFT;

// The indents of 7, 19 and 31 units set the wizard box under the empty-window box and the Welcome
// box under the wizard box. The template only places them; it does not make one depend on another.
const DialogTemplate Desktop{
    237,
    "Desktop",
    pageStyle,
    0,
    0,
    250,
    150,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", 1351, "&Double buffering", check, 7, 7, 180, 10},
        {"BUTTON", 1352, "&Refuse screen saving", check, 7, 20, 180, 10},
        {"BUTTON", 1398, "&Print black on white", check, 7, 33, 180, 10},
        {"STATIC", IDC_STATIC, "&Size of print buffer (KB):", label, 7, 50, 110, 8},
        {"EDIT", 1423, "", edit, 120, 48, 60, 12},
        {"BUTTON", 1399, "&Auto-Save", check, 7, 68, 70, 10},
        {"STATIC", IDC_STATIC, "&Interval (min.):", label, 80, 69, 60, 8},
        {"EDIT", 1400, "", edit, 145, 67, 35, 12},
        {"BUTTON", 1401, "&Open empty structure solution window when starting", check, 7, 88, 236, 10},
        {"BUTTON", 1634, "&Launch Structure Solution Wizard", check, 19, 101, 224, 10},
        {"BUTTON", 1635, "Show &Welcome page", check, 31, 114, 212, 10},
        {"BUTTON", 1625, "Check for available &updates when starting", check, 7, 132, 236, 10},
    },
};

// A page of seven speeds and the tracking page's cursor switch below them.
DialogTemplate SpeedPage(UINT id, const char* caption, int firstEdit, const char* const (&labels)[7])
{
    // Each turn adds a label and then its edit field, so the label's underlined letter leads to
    // that field. Row i starts at 7 + 16 * i and its field is firstEdit + i: with firstEdit 1051,
    // row 6 is at y = 103 with field 1057. The label is 8 high against the field's 12, so 2 more
    // units centre it.
    DialogTemplate page{id, caption, pageStyle, 0, 0, 250, 150, 8, "MS Shell Dlg", {}};
    for (int i = 0; i < 7; ++i) {
        const short y = short(7 + 16 * i);
        page.items.push_back({"STATIC", IDC_STATIC, labels[i], label, 7, short(y + 2), 170, 8});
        page.items.push_back({"EDIT", UINT(firstEdit + i), "", edit, 185, y, 50, 12});
    }
    return page;
}

// The order is tied to the field numbers: entry i labels field 1051 + i. SpeedPage takes an array
// of exactly seven, so one of another size does not compile.
const char* const TrackingLabels[7] = {
    "Rotation about &x (degrees per cm):", "Rotation about &y (degrees per cm):", "Rotation about &z (degrees per cm):",
    "&Horizontal shift (cm per cm):",      "&Vertical shift (cm per cm):",        "&Enlargement factor (per cm):",
    "Viewing &distance (per cm):",
};
// Same order as TrackingLabels, here for the fields 1059 to 1065.
const char* const SteppingLabels[7] = {
    "Rotation about &x (degrees per keystroke):", "Rotation about &y (degrees per keystroke):",
    "Rotation about &z (degrees per keystroke):", "&Horizontal shift (cm per keystroke):",
    "&Vertical shift (cm per keystroke):",        "&Enlargement factor (per keystroke):",
    "Viewing &distance (per keystroke):",
};

}  // namespace

std::span<const StringResource> OptionsStrings()
{
    return Strings;
}

void InstallOptionsTables()
{
    InstallDialogTemplate(Desktop);
    DialogTemplate tracking = SpeedPage(154, "Tracking", 1051, TrackingLabels);
    // Row 6 ends at 103 + 12 = 115, so the switch at 121 clears it. Its number 1058 lies between
    // the last tracking field, 1057, and the first stepping field, 1059.
    tracking.items.push_back({"BUTTON", 1058, "&Hide mouse cursor while tracking", check, 7, 121, 236, 10});
    InstallDialogTemplate(tracking);
    InstallDialogTemplate(SpeedPage(155, "Stepping", 1059, SteppingLabels));
}

}  // namespace resources
