// Solution jobs: the messages of the job files and of the short engine runs, and the dialog that
// edits a result configuration's comment (308).
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

namespace resources {

namespace {

// Provides the texts that report a failed job file or short engine run, and the small dialog for a
// configuration's comment. The two leave by separate ways: SolutionJobsStrings lends the table as
// a span, while InstallSolutionJobsTables passes the dialog template to InstallDialogTemplate, and
// neither does the other's work. Inserts are numbered, so they are filled by position: 877 needs
// two, the report and then the error.
const StringResource Strings[] = {
    {IDS_SCRIPT_FILE, "Cannot create Pelorin Kernel Script File %1 !"},
    {IDS_POTENTIAL_FILE, "Cannot create potential parameters file %1 for Pelorin Kernel !"},
    {IDS_PEAK_FILE, "Cannot create peak list file %1 for Pelorin Kernel !"},
    {IDS_SPACEGROUP_FILE, "Cannot create space-group information file %1 for Pelorin Kernel !"},
    {IDS_CONFIGURATION_FILE, "Cannot create file %1 with structural parameters for Pelorin Kernel !"},
    {IDS_REFLECTION_FILE, "Cannot create hkl-F list file %1 for Pelorin Kernel !"},
    {875, "Cannot execute Pelorin Kernel (SOLVCORE.EXE) to run Cost Function Calculation\n%1"},
    {876, "Cannot open Results Report file %1 !"},
    {877, "Error in Results Report %1:\n\n%2"},
    {IDS_RESULT_NOT_LISTED,
     "Please note:\nThe resulting configuration will not be added to the configuration list, since neither "
     "diffraction data nor potential parameters have been defined.\nTo define potential parameters, use the \"Start "
     "Solution\" command from the Structure menu."},
    {905, "Cannot execute Pelorin Kernel (SOLVCORE.EXE) to run R-factor calculation\n%1"},
    {906, "Cannot read R-factor result from calculation with Pelorin Kernel (SOLVCORE.EXE)\n%1"},
    {909,
     "Warning!\nAt least one atom in the parameter list has site occupation factor < 1.\nThese factors will be "
     "ignored in the following cost function calculation (using 1.0 instead)."},
    {963, "The cost function cannot be calculated due to user break in peak position calculation!"},
    {964, "The R-factor cannot be calculated due to user break in peak position calculation!"},
    {966, "The R-factor cannot be calculated: there are no reflections in the 2theta range of the pattern."},
    {967, "The cost function cannot be calculated: there are no reflections in the 2theta range of the pattern."},
    {968, "The R-factor cannot be calculated: no observed peak could be assigned to a reflection."},
    {969, "The cost function cannot be calculated: no observed peak could be assigned to a reflection."},
};

// The free-text comment of one result configuration.
const DialogTemplate ConfigurationComment = {
    308,
    "Edit Configuration Comment",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    260,
    70,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "&Comment for selected configuration:", WS_VISIBLE, 7, 9, 246, 8},
        {"EDIT", 1439, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 7, 21, 246, 14},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 148, 49, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 203, 49, 50, 14},
    },
};

}  // namespace

// The span points into the static table, so nothing is built or copied on a call. Look each id up
// singly: the cost function text comes first in the pair 963 and 964 but second in 966/967 and
// 968/969, so a fixed offset would pick the wrong one.
std::span<const StringResource> SolutionJobsStrings()
{
    return Strings;
}

void InstallSolutionJobsTables()
{
    // The template keeps a margin of 7 units: the field ends at 7 + 246 = 253 and Cancel at 203 +
    // 50 = 253, in a width of 260. OK is the default button, so Enter in field 1439 accepts the
    // comment, and ES_AUTOHSCROLL lets it grow longer than the field is wide.
    InstallDialogTemplate(ConfigurationComment);
}

}  // namespace resources
