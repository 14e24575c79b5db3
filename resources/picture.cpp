// The structure picture: the bitmap settings dialog and the texts of the picture export.
#include "resourceareas.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"

namespace resources {

namespace {

const StringResource strings[] = {
    {168, "Structure picture will be saved as %s in file %s."},
    {584, "[%d x %d pixels; %d bytes]"},
};

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD button = WS_VISIBLE | WS_TABSTOP;

const DialogTemplate dialogs[] = {
    {200,
     "Bitmap Settings",
     dialogStyle,
     0,
     0,
     240,
     110,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", 1276, "", WS_VISIBLE | SS_LEFT, 7, 7, 226, 20},
         {"STATIC", IDC_STATIC, "&Resolution (dpi):", WS_VISIBLE | SS_LEFT, 7, 34, 70, 10},
         {"COMBOBOX", 1275, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 80, 32, 80, 80},
         {"STATIC", IDC_STATIC, "&Colour depth (bits):", WS_VISIBLE | SS_LEFT, 7, 52, 70, 10},
         {"COMBOBOX", 1205, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 80, 50, 80, 60},
         {"STATIC", 1350, "", WS_VISIBLE | SS_LEFT, 7, 70, 226, 10},
         {"BUTTON", IDOK, "OK", button | BS_DEFPUSHBUTTON, 129, 89, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", button, 183, 89, 50, 14},
     }},
};

}  // namespace

std::span<const StringResource> PictureStrings()
{
    return strings;
}

void InstallPictureTables()
{
    for (const DialogTemplate& dialog : dialogs)
        InstallDialogTemplate(dialog);
}

}  // namespace resources
