// Engine runs while the user works: the messages of launching, resuming and taking results, the
// status texts of finished runs, the hint of the progress window, the run list's viewer (269) and
// the refinement dialog (283).
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/slider.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

// Supplies the texts and dialog layouts for engine runs as constant tables, with no logic of its
// own. Two routes lead out: EngineJobsStrings lends the string table to its caller, and
// InstallEngineJobsTables passes the two dialog templates to InstallDialogTemplate. A text is tied
// to its user by its number and its inserts, a control by its id, so renumbering a row here means
// changing the code that uses it too. The order of controls in a template counts as well, because
// Windows dialogs take the Tab order and the target of a label's mnemonic from it.
const StringResource Strings[] = {
    {708, "&Resume..."},
    {711, "&Stop"},
    {778, "Cannot start or continue optimization for %1. Cause:\n%2"},
    {780, "(Unspecified error)"},
    {790, "Cannot create molecule file %1 for Pelorin Kernel !"},
    {894, "Cannot create Restart file\n%1\nfor Pelorin Kernel!"},
    {918, "Cannot recover informations to create Restart file for Pelorin Kernel!"},
    {956, "Cannot create molecule file\n%1\nto resume Pelorin Kernel process!"},
    {1097, "Structure solution calculation for seed %1!d! (max. %2!d!) finished. R=%3%, cost function=%4."},
    {1098, "Structure solution calculation finished. (Best) seed value: %1. R=%2%, cost function=%3."},
    {1099, "Structure solution calculation finished, transformed to %1. R=%2%, cost function=%3."},
    {1159,
     "Please note:\r\nThis command opens the docking window \"Structure Solution Progress\" that has been introduced "
     "with Pelorin version 1.8 and replaces the \"Structure Solution Progress Viewer\" dialog window that has been "
     "used in versions 1.7 and earlier.\r\n\n(For more information press the F1 key.)\r\n\n(Choose \"Yes\", if you "
     "want to see this information the next time you run this command, or \"No\" otherwise.)"},
    {1162, "Cannot create the job folder %1 for Pelorin Kernel !"},
    {1163, "Cannot start Pelorin Kernel %1 :\n%2"},
    {1164, "Cannot copy Pelorin Kernel to %1 !"},
};

// The settings of a local optimisation of the current structure.
const DialogTemplate Refine = {
    IDD_REFINE,
    "Refine structure",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    290,
    196,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Cost function &balance:", WS_VISIBLE, 7, 9, 120, 8},
        {"STATIC", 1511, "", WS_VISIBLE | SS_RIGHT, 233, 9, 50, 8},
        {"msctls_trackbar32", 1171, "", WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS, 7, 20, 276, 18},
        {"STATIC", IDC_STATIC, "Potential energy", WS_VISIBLE, 7, 40, 100, 8},
        {"STATIC", IDC_STATIC, "Diffraction data", WS_VISIBLE | SS_RIGHT, 183, 40, 100, 8},
        {"STATIC", IDC_STATIC, "Stop if cost function variation is belo&w", WS_VISIBLE, 7, 59, 150, 8},
        {"EDIT", 1563, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 160, 57, 50, 14},
        {"STATIC", IDC_STATIC, "&for", WS_VISIBLE, 214, 59, 14, 8},
        {"EDIT", 1552, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 230, 57, 30, 14},
        {"STATIC", IDC_STATIC, "steps.", WS_VISIBLE, 262, 59, 24, 8},
        {"STATIC", IDC_STATIC, "&Refresh rate (cycles):", WS_VISIBLE, 7, 79, 150, 8},
        {"EDIT", 1456, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 160, 77, 50, 14},
        {"BUTTON", 1457, "&Enable Auto Build", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 99, 120, 10},
        {"BUTTON", 1458, "&Auto Build Settings...", WS_VISIBLE | WS_TABSTOP, 160, 97, 100, 14},
        {"BUTTON", 1533, "Create input files only but do &not run kernel", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7,
         121, 200, 10},
        {"STATIC", 1453, "", WS_VISIBLE | SS_LEFT, 7, 137, 220, 20},
        {"BUTTON", 1454, "&Location...", WS_VISIBLE | WS_TABSTOP, 233, 137, 50, 14},
        {"BUTTON", IDOK, "Start", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 178, 175, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 233, 175, 50, 14},
    },
};

// The run list's viewer: one chosen run with its chart.
const DialogTemplate ProgressViewer = {
    269,
    "Structure Solution Progress Viewer",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
    0,
    0,
    260,
    190,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "&Process/Document:", WS_VISIBLE, 7, 9, 70, 8},
        {"COMBOBOX", 1460, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 7, 173, 100},
        {"STATIC", 1465, "", WS_VISIBLE | SS_LEFT, 7, 26, 246, 136},
        {"BUTTON", 1326, "&Remove", WS_VISIBLE | WS_TABSTOP, 7, 169, 50, 14},
        {"BUTTON", 1464, "&Stop", WS_VISIBLE | WS_TABSTOP, 148, 169, 50, 14},
        {"BUTTON", IDCANCEL, "Close", WS_VISIBLE | WS_TABSTOP, 203, 169, 50, 14},
    },
};

}  // namespace

// The numbered inserts follow the FormatMessage notation, where a plain %1 takes text and %1!d! an
// integer. Similar messages differ in their arguments: 1097 wants two integers for the seed and
// its maximum, then R in %3 and the cost function in %4, whereas 1098 takes the seed as text and
// has R in %2. Switching a caller from one to the other means rebuilding its argument list.
std::span<const StringResource> EngineJobsStrings()
{
    // The span points into the static array and takes its length from it, so it stays valid while
    // the program runs, and a new row is included without a count to update.
    return Strings;
}

void InstallEngineJobsTables()
{
    // The empty text 1511 sits between the balance label and slider 1171, but a static text takes
    // no focus, so Alt+B still lands on the slider. A focusable control put between them would
    // take over that key.
    InstallDialogTemplate(Refine);
    // Close uses IDCANCEL, so the Esc key and the close box of the caption arrive as the same
    // command as the button.
    InstallDialogTemplate(ProgressViewer);
}

}  // namespace resources
