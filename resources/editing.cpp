// Structure editing: the space-group dialog (198) and its messages.
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {586, "%1:\nInvalid space group!"},
    {1064,
     "Please note: There are no special site informations (Wyckoff positions, multiplicities)\navailable for space "
     "group setting %1!\nA structure solution may fail due to missing Wyckoff positions.\nContinue with this space "
     "group setting?"},
};

// The symbol or code of the space group.
const DialogTemplate Symmetry = {
    198,
    "Symmetry",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    220,
    70,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Space-group &symbol (Hermann-Mauguin) or code:", WS_VISIBLE, 7, 9, 206, 8},
        {"EDIT", 1260, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 7, 21, 206, 14},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 108, 49, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 163, 49, 50, 14},
    },
};

}  // namespace

std::span<const StringResource> EditingStrings()
{
    return Strings;
}

void InstallEditingTables()
{
    InstallDialogTemplate(Symmetry);
}

}  // namespace resources
