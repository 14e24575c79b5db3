// The list pane of a structure window: the titles of its ten lists on screen and on paper, the
// list format dialog (217), the configuration list's row pictures (291), its question before
// the current configuration is deleted and its commands' prompts.
#include "resources/pixelart.h"
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"

namespace resources {

namespace {

// The titles form two runs of ten in the same order, so list n has 27000 + n and 27010 + n: the
// peak list, n = 8, has 27008 and 27018. A new list must take the same place in both runs. The
// wording may differ between them, as 27007 and 27017 show. A command's prompt holds two texts
// split by the line break: by the MFC convention, the status bar's sentence and then the short
// tip.
const StringResource Strings[] = {
    {934,
     "The configuration to be deleted from the configuration list corresponds to the current set of structure "
     "parameters in the Pelorin document.\n(Deleting of a configuration does not delete current structure "
     "parameters.)\nDo you want to delete this configuration?"},
    {27000, "Atomic parameter list"},
    {27001, "List of created atoms"},
    {27002, "List of created bonds"},
    {27003, "List of atom types"},
    {27004, "List of bond types"},
    {27005, "List of polyhedra"},
    {27006, "Reflection Parameter List"},
    {27007, "List of Intensity Data"},
    {27008, "Peak list"},
    {27009, "Configuration list"},
    {27010, "Atomic parameter list"},
    {27011, "List of created atoms"},
    {27012, "List of created bonds"},
    {27013, "List of atom types"},
    {27014, "List of bond types"},
    {27015, "List of polyhedra"},
    {27016, "Reflection Parameter List"},
    {27017, "Step-Scan Data List"},
    {27018, "Peak list"},
    {27019, "List of Configurations"},
    {ID_LIST_FORMAT, "Choose the columns, the sorting and the look of the list\nList Format"},
    {ID_CFG_SELECT, "Overwrite current structure parameters with selected configuration\nSelect Configuration"},
    {ID_CFG_AUTO_SELECTION,
     "Automatically select configuration that is marked in the configuration list\nAuto Selection"},
    {ID_CFG_ADD, "Copies structural parameters of current structure to configuration list\nAdd Configuration"},
    {ID_CFG_DELETE, "Removes the selected configuration(s) from the list\nDelete Configuration"},
    {ID_CFG_EDIT_COMMENT, "Edit comment for selected configuration\nEdit Comment"},
};

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
// Each check box opens a group of its own, so the arrow keys stay on it and Tab moves to the next.
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// The owner draws the rows, yet LBS_HASSTRINGS keeps each row's text in the box; without it an
// owner-drawn list would hold only the item data.
constexpr DWORD Columns =
    WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
constexpr DWORD Choice = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST;

// A static text stands directly before the control its underlined letter reaches: Alt+S on "Sort
// for" goes to combo box 1292 because that is the next tab stop. The combo box's height of 100 is
// for the dropped list, and "&&" shows as one ampersand.
const DialogTemplate Dialogs[] = {
    {217,
     "List format",
     DialogStyle,
     0,
     0,
     262,
     192,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", 1088, "[List type]", Label, 7, 7, 248, 10},
         {"LISTBOX", 1305, "", Columns, 7, 20, 122, 144},
         {"STATIC", IDC_STATIC, "&Sort for:", Label, 136, 20, 119, 10},
         {"COMBOBOX", 1292, "", Choice, 136, 32, 119, 100},
         {"BUTTON", 1306, "&Descending", Check, 136, 50, 119, 10},
         {"BUTTON", 1310, "Enhanced features", Group, 136, 68, 119, 58},
         {"BUTTON", 1307, "&Full Row Selection", Check, 142, 82, 110, 10},
         {"BUTTON", 1308, "Display &Grid", Check, 142, 96, 110, 10},
         {"BUTTON", 1309, "Enable &Header Drag && Drop", Check, 142, 110, 110, 10},
         {"BUTTON", IDOK, "OK", DefaultButton, 151, 171, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", Button, 205, 171, 50, 14},
     }},
};

// The configuration list's row pictures, 16 x 16 each on black (the mask colour): a sheet, and
// the sheet with a green mark for the configuration the structure shows.
constexpr std::string_view ConfigurationRows[] = {
    "................", "...dddddddd.....", "...dwwwwwwdd....", "...dwwwwwwdwd...", "...dwddddwddddd.",
    "...dwwwwwwwwwwd.", "...dwddddddddwd.", "...dwwwwwwwwwwd.", "...dwddddddddwd.", "...dwwwwwwwwwwd.",
    "...dwddddddddwd.", "...dwwwwwwwwwwd.", "...dwwwwwwwwwwd.", "...dddddddddddd.", "................",
    "................", "................", "...dddddddd.....", "...dwwwwwwdd....", "...dwwwwwwdwd...",
    "...dwddddwddddd.", "...dwwwwwwwwwwd.", "...dwdddddddgwd.", "...dwwwwwwwggwd.", "...dwgwdddggdwd.",
    "...dwggwwggwwwd.", "...dwdgggggddwd.", "...dwwwgggwwwwd.", "...dwwwwgwwwwwd.", "...dddddddddddd.",
    "................", "................",
};
// Two pictures of 16 rows make the 32 strings. A row of the wrong length or a missing one stops
// the build instead of shifting the picture.
static_assert(PixelArtFits(ConfigurationRows, 16, 16));

}  // namespace

std::span<const StringResource> ListPaneStrings()
{
    return Strings;
}

std::span<const DialogTemplate> ListPaneDialogs()
{
    return Dialogs;
}

void InstallListPaneTables()
{
    for (const DialogTemplate& dialog : Dialogs)
        InstallDialogTemplate(dialog);
    // The 32 rows become a strip of 32 x 16 pixels, the plain sheet at x = 0 and the marked one at
    // x = 16. '#' gives the same black as the ground and would be masked out with it, so outlines
    // here must use another character, such as 'd'.
    InstallPixelArt(291, 16, 16, ConfigurationRows, RGB(0, 0, 0));
}

}  // namespace resources
