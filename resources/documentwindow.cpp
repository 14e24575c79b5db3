// The document window: the Arrange Panes dialog (262) with the texts of its data-pane switch and
// its question before the window is made anew, and the notes of Find Symmetry on a changed cell
// content.
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

// Text 907 names %2 before %1: the cell contents before the transformation belong to %1 and those
// after it to %2, whatever their order in the sentence. 698 and 699 are opposite captions for one
// switch, and the template below starts with the wording of 698.
const StringResource Strings[] = {
    {698, "&Hide Data Pane"},
    {699, "Sho&w Data Pane"},
    {907,
     "Warning!\nUnit cell contents of compound after transformation (%2) deviate from unit cell contents before "
     "(%1).\n"},
    {935,
     "This may be caused by a cell transformation or by site occupation factors, which are not regarded in the "
     "transformation.\nYou should check the atomic parameter list."},
    {1161,
     "Changing the order of diffraction and structure picture pane\r\nrequires a re-creation of the current "
     "document window.\r\nIf there are progress graphs in the Structure Solution Progress window for this document "
     "window, these will get lost. (The calculation results and configurations itself will not get lost.)\r\n\nDo "
     "you want to continue re-arranging the panes?"},
};

// Holds neither WS_GROUP nor WS_TABSTOP, so the first button of a set adds both and the second
// joins that set.
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;

// WS_GROUP on 1433 parts the two radio pairs; without it, choosing an order would clear the choice
// of columns or rows. The ids of a pair are not adjacent: a range from 1432 to 1435 would also
// take in 1433 and the check box 1434.
const DialogTemplate ArrangePanes = {
    262,
    "Arrange Panes",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    230,
    124,
    8,
    "MS Shell Dlg",
    {
        {"BUTTON", IDC_STATIC, "Graphics panes", WS_VISIBLE | BS_GROUPBOX, 7, 7, 216, 40},
        {"BUTTON", 1432, "Two &Columns", Radio | WS_GROUP | WS_TABSTOP, 14, 19, 90, 10},
        {"BUTTON", 1435, "Two &Rows", Radio, 14, 32, 90, 10},
        {"BUTTON", IDC_STATIC, "Order", WS_VISIBLE | BS_GROUPBOX, 7, 51, 216, 40},
        {"BUTTON", 1433, "&Structure picture in first pane (left or top, rsp.)", Radio | WS_GROUP | WS_TABSTOP, 14, 63,
         200, 10},
        {"BUTTON", 1436, "&Diffraction diagram in first pane", Radio, 14, 76, 200, 10},
        {"BUTTON", 1434, "&Hide Data Pane", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 103, 100, 10},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 118, 101, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 173, 101, 50, 14},
    },
};

}  // namespace

// The span views the static array without copying it and takes its length from it, so a new row
// needs no count.
std::span<const StringResource> DocumentWindowStrings()
{
    return Strings;
}

void InstallDocumentWindowTables()
{
    InstallDialogTemplate(ArrangePanes);
}

}  // namespace resources
