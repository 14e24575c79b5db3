// Annotating the structure: the label dialogs of atoms and bonds, the user-text dialog with its
// choice of bibliographic texts, the two cell-edge dialogs, and the five pages of the
// bibliographic data sheet with its caption. Each field's label comes just before it.
#include "resources/resourceareas.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"

#include <vector>

namespace resources {

namespace {

// Text 146 speaks of a size in Angstroem, the unit of field 1201 in the two label dialogs; the
// user-text dialog gives its field 1201 in cm.
const StringResource Strings[] = {
    {146,
     "The point size given in the Choose Font dialog box will be ignored!\nInstead, the font will be scaled "
     "automatically from the size\ngiven in Angstroem in the Text Size field."},
    {169, "Bibliographic data"},
};

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// A property sheet shows its pages as child windows and takes a page's caption as the tab text,
// hence WS_CHILD together with WS_CAPTION. The pages carry no OK or Cancel, as the sheet supplies
// them.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
// ES_WANTRETURN lets Enter start a new line; without it, Enter in a dialog would press the default
// button. ES_AUTOHSCROLL is left out so that long lines wrap.
constexpr DWORD Remarks = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN;
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// The user can pick from the list but not type. CBS_DROPDOWNLIST is 3 and CBS_DROPDOWN is 2, so
// or-ing the latter onto this style would change nothing; TextList is therefore spelled out in
// full.
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL;
constexpr DWORD TextList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL;
// Owner drawing means the dialog's window has to paint the entries itself. CBS_HASSTRINGS makes
// the box still keep their texts, so these can be read back.
constexpr DWORD ColorList = List | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
// UDS_SETBUDDYINT writes the number into the buddy field, but UDS_AUTOBUDDY is absent, so the code
// that runs the dialog has to name the buddy.
constexpr DWORD Spin = WS_VISIBLE | UDS_ARROWKEYS | UDS_SETBUDDYINT;
constexpr const char* Face = "MS Shell Dlg";

// What both label dialogs show: content, format, individual text, position, alignment, size,
// colour, font and style, with OK and Cancel; the rows below y 157 are each dialog's own.
std::vector<DialogItem> LabelItems()
{
    // The order of the list is also the Tab order, so rows that a caller appends come after
    // Cancel. The last shared row, the check boxes at y 159, ends at 169; appended rows start at
    // 174. The height of a combo box includes its opened list, which is why 100 fits into rows 18
    // units apart. In the texts, the hex escape \xC5 must be followed by a character that is no
    // hex digit, here the bracket, or the escape would swallow it.
    return {
        {"STATIC", IDC_STATIC, "&Content:", Label, 7, 9, 56, 8},
        {"COMBOBOX", 1194, "", List, 66, 7, 124, 100},
        {"STATIC", IDC_STATIC, "Forma&t:", Label, 7, 27, 56, 8},
        {"COMBOBOX", 1195, "", List, 66, 25, 124, 100},
        {"STATIC", IDC_STATIC, "&Individual text:", Label, 7, 45, 56, 8},
        {"COMBOBOX", 1196, "", TextList, 66, 43, 124, 100},
        {"BUTTON", IDC_STATIC, "Position relative to object [\xC5]", Group, 7, 62, 183, 34},
        {"STATIC", IDC_STATIC, "&X:", Label, 14, 78, 10, 8},
        {"EDIT", 1197, "", Field, 26, 76, 36, 14},
        {"STATIC", IDC_STATIC, "&Y:", Label, 72, 78, 10, 8},
        {"EDIT", 1198, "", Field, 84, 76, 36, 14},
        {"STATIC", IDC_STATIC, "&Z:", Label, 130, 78, 10, 8},
        {"EDIT", 1199, "", Field, 142, 76, 36, 14},
        {"STATIC", IDC_STATIC, "Align&ment:", Label, 7, 105, 56, 8},
        {"COMBOBOX", 1200, "", List, 66, 103, 80, 60},
        {"STATIC", IDC_STATIC, "Text si&ze [\xC5]:", Label, 7, 123, 56, 8},
        {"EDIT", 1201, "", Field, 66, 121, 40, 14},
        {"STATIC", IDC_STATIC, "C&olor:", Label, 7, 141, 56, 8},
        {"COMBOBOX", 1205, "", ColorList, 66, 139, 80, 100},
        {"BUTTON", 1202, "&Font...", Button | WS_GROUP, 150, 139, 40, 14},
        {"BUTTON", 1206, "&Underline", Check, 7, 159, 56, 10},
        {"BUTTON", 1207, "&Strike out", Check, 70, 159, 56, 10},
        {"BUTTON", 1208, "O&paque", Check, 133, 159, 56, 10},
        {"BUTTON", IDOK, "OK", DefaultButton, 200, 7, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", Button, 200, 25, 50, 14},
    };
}

// LabelItems() returns a new list at each call, so what is appended here does not reach the dialog
// for adding labels.
DialogTemplate EditLabelDialog()
{
    DialogTemplate dialog{176, "Edit atom label(s)", DialogStyle, 0, 0, 257, 190, 8, Face, LabelItems()};
    dialog.items.push_back({"BUTTON", 1211, "Use this design as &default for new labels", Check, 7, 174, 183, 10});
    // Continues the button column: OK at 7, Cancel at 25, Apply at 43, in steps of 18.
    dialog.items.push_back({"BUTTON", 1020, "&Apply", Button, 200, 43, 50, 14});
    return dialog;
}

DialogTemplate AddLabelDialog()
{
    // 14 units taller than the edit dialog, which makes room for the second check box: it ends at
    // 188 + 10 = 198 and leaves the same margin of 6 that the edit dialog has below 184.
    DialogTemplate dialog{178, "Add atom label(s)", DialogStyle, 0, 0, 257, 204, 8, Face, LabelItems()};
    dialog.items.push_back({"BUTTON", 1209, "Use &atom's main color", Check, 7, 174, 183, 10});
    dialog.items.push_back({"BUTTON", 1210, "Update &existing label definitions", Check, 7, 188, 183, 10});
    return dialog;
}

// Shares many ids with the label dialogs, among them 1196 to 1198, 1201, 1202 and 1205 to 1207,
// but has no 1194, 1195, 1199, 1200 or 1208. Code serving both kinds must not expect a Z field, an
// alignment or the opaque switch here, and must read lengths in cm instead of Angstroem.
const DialogTemplate UserText = {
    179,
    "Edit text",
    DialogStyle,
    0,
    0,
    316,
    138,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "&Text:", Label, 7, 9, 56, 8},
        {"COMBOBOX", 1196, "", TextList, 66, 7, 138, 100},
        {"BUTTON", 1203, "&Get...", Button | WS_GROUP, 208, 7, 40, 14},
        {"BUTTON", IDC_STATIC, "Position relative to picture center [cm]", Group, 7, 26, 241, 34},
        {"STATIC", IDC_STATIC, "&X:", Label, 14, 42, 10, 8},
        {"EDIT", 1197, "", Field, 26, 40, 40, 14},
        {"STATIC", IDC_STATIC, "&Y:", Label, 76, 42, 10, 8},
        {"EDIT", 1198, "", Field, 88, 40, 40, 14},
        {"STATIC", IDC_STATIC, "Text &size [cm]:", Label, 7, 69, 56, 8},
        {"EDIT", 1201, "", Field, 66, 67, 40, 14},
        {"STATIC", IDC_STATIC, "C&olor:", Label, 7, 87, 56, 8},
        {"COMBOBOX", 1205, "", ColorList, 66, 85, 92, 100},
        {"BUTTON", 1202, "&Font...", Button | WS_GROUP, 164, 85, 40, 14},
        {"BUTTON", 1206, "&Underline", Check, 7, 106, 60, 10},
        {"BUTTON", 1207, "Stri&ke out", Check, 70, 106, 60, 10},
        {"BUTTON", 1211, "Use this style as &default for new text", Check, 7, 122, 197, 10},
        {"BUTTON", IDOK, "OK", DefaultButton, 259, 7, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", Button, 259, 25, 50, 14},
        {"BUTTON", 1020, "&Apply", Button, 259, 43, 50, 14},
    },
};

// A report list shows nothing until columns have been added to it, and the template adds none.
// LVS_SINGLESEL limits the choice to one text, and LVS_SHOWSELALWAYS keeps it marked while the
// focus is on the check box below.
const DialogTemplate GetText = {
    177,
    "Get text",
    DialogStyle,
    0,
    0,
    290,
    176,
    8,
    Face,
    {
        {"SysListView32", 1138, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 7, 276,
         128},
        {"BUTTON", 1005, "Insert selected text as &field", Check, 7, 140, 160, 10},
        {"BUTTON", IDOK, "OK", DefaultButton, 179, 155, 50, 14},
        {"BUTTON", IDCANCEL, "Cancel", Button, 233, 155, 50, 14},
    },
};

// Pen, thickness, colour and the enhancing switch of both cell-edge dialogs, from the top y.
void AddEdgeStyleItems(std::vector<DialogItem>& items, short y)
{
    // The sums are computed as int, and brace initialization refuses to narrow them, hence the
    // casts to short. Seen from y, the rows lie at 0, 18, 36 and 56, so the block ends at y + 66:
    // 158 for y = 92 and 73 for y = 7.
    const std::vector<DialogItem> rows = {
        {"STATIC", IDC_STATIC, "&Pen:", Label, 7, short(y + 2), 60, 8},
        {"COMBOBOX", 1222, "", List, 70, y, 70, 60},
        {"STATIC", IDC_STATIC, "&Thickness (mm):", Label, 7, short(y + 20), 60, 8},
        {"EDIT", 1225, "", Field, 70, short(y + 18), 40, 14},
        {"STATIC", IDC_STATIC, "C&olor:", Label, 7, short(y + 38), 60, 8},
        {"COMBOBOX", 1205, "", ColorList, 70, short(y + 36), 90, 100},
        {"BUTTON", 1409, "&Enhance cell edge drawing", Check, 7, short(y + 56), 153, 10},
    };
    // Appends behind what the caller has already listed, so the place of the call decides the
    // place in the Tab order.
    items.insert(items.end(), rows.begin(), rows.end());
}

DialogTemplate AddCellEdgesDialog()
{
    DialogTemplate dialog{325, "Add Cell Edges", DialogStyle, 0, 0, 230, 170, 8, Face, {}};
    dialog.items.push_back({"BUTTON", IDC_STATIC, "Range of cells", Group, 7, 7, 160, 78});
    dialog.items.push_back({"STATIC", IDC_STATIC, "from", Label, 30, 20, 40, 8});
    dialog.items.push_back({"STATIC", IDC_STATIC, "to", Label, 96, 20, 40, 8});
    static const char* const axes[3] = {"&a:", "&b:", "&c:"};
    for (int axis = 0; axis < 3; ++axis) {
        // The rows lie at 31, 49 and 67; the last one ends at 81, inside the group box that
        // reaches to 85.
        const short y = short(31 + 18 * axis);
        dialog.items.push_back({"STATIC", IDC_STATIC, axes[axis], Label, 14, short(y + 2), 14, 8});
        // end 0 is the "from" column at x 30 and end 1 the "to" column at x 96, in line with the
        // two headings above.
        for (int end = 0; end < 2; ++end) {
            const short x = short(30 + 66 * end);
            // Numbered by column, then axis: "from" has 1091 to 1093 and "to" 1094 to 1096, so
            // "to" of b is 1091 + 3 + 1 = 1095. The spin buttons follow the same scheme from 1112,
            // which makes its partner 1116; a field and its spin button thus lie 21 apart.
            dialog.items.push_back({"EDIT", UINT(1091 + 3 * end + axis), "", Field, x, y, 30, 14});
            dialog.items.push_back(
                {"msctls_updown32", UINT(1112 + 3 * end + axis), "", Spin, short(x + 31), y, 22, 14});
        }
    }
    // 92 leaves 7 units below the group box, which ends at 85.
    AddEdgeStyleItems(dialog.items, 92);
    dialog.items.push_back({"BUTTON", IDOK, "OK", DefaultButton, 173, 7, 50, 14});
    dialog.items.push_back({"BUTTON", IDCANCEL, "Cancel", Button, 173, 25, 50, 14});
    return dialog;
}

DialogTemplate CellEdgesDesignDialog()
{
    DialogTemplate dialog{326, "Cell Edges Design", DialogStyle, 0, 0, 230, 106, 8, Face, {}};
    AddEdgeStyleItems(dialog.items, 7);
    // The shared block that starts at 7 ends at 73, so this row can stand at 78.
    dialog.items.push_back({"BUTTON", 1424, "&Show unit cell axes a, b, c", Check, 7, 78, 153, 10});
    dialog.items.push_back({"BUTTON", IDOK, "OK", DefaultButton, 173, 7, 50, 14});
    dialog.items.push_back({"BUTTON", IDCANCEL, "Cancel", Button, 173, 25, 50, 14});
    return dialog;
}

// A page of labelled one-line fields, one row every 18 units from the top.
struct PageRow {
    // Needs to be unique within its page only; several ids return on other pages with another
    // meaning.
    UINT id;
    const char* label;
};

// The field starts at 10 + labelWidth and is 263 - labelWidth wide, so its right edge stays at
// 273, 7 units from the page's edge. A label width of 80 gives a field at 90, 183 wide. The width
// must stay below 263, and at most eight rows fit: the eighth ends at 7 + 7 * 18 + 14 = 147 of
// 150. Neither limit is checked.
DialogTemplate FieldPage(UINT id, const char* caption, std::initializer_list<PageRow> rows, short labelWidth)
{
    DialogTemplate page{id, caption, PageStyle, 0, 0, 280, 150, 8, Face, {}};
    short y = 7;
    for (const PageRow& row : rows) {
        page.items.push_back({"STATIC", IDC_STATIC, row.label, Label, 7, short(y + 2), labelWidth, 8});
        page.items.push_back({"EDIT", row.id, "", Field, short(10 + labelWidth), y, short(263 - labelWidth), 14});
        y = short(y + 18);
    }
    return page;
}

DialogTemplate CompoundPage()
{
    // The order of the rows sets their place on the page and in the Tab order; the ids do not
    // follow it, so fields must be found by id and not by counting.
    return FieldPage(202, "Compound",
                     {{1280, "&Formula (structural):"},
                      {1281, "Formula (&analytical):"},
                      {1277, "&Name (common):"},
                      {1278, "Name (s&ystematic):"},
                      {1279, "Structure &type:"},
                      {1282, "&Mineral name:"},
                      {1283, "&Compound source:"}},
                     80);
}

DialogTemplate CrystalDataPage()
{
    // Built by hand because the fields are narrower than FieldPage would make them: for a label
    // width of 170 it too would start them at 180, but 93 wide instead of 60. The ids 1278 to 1282
    // also occur on the Compound page, where 1278 is the systematic name and not the formula
    // weight, so a value must be read through its own page's window.
    DialogTemplate page{203, "Crystal data", PageStyle, 0, 0, 280, 150, 8, Face, {}};
    const PageRow rows[] = {
        {1278, "&Formula weight:"},    {1279, "&Density (measured; g/cm\xB3):"},
        {1280, "&Melting point [K]:"}, {1281, "&R (all):"},
        {1282, "R (&obs):"},           {1111, "&Number of formula units per cell (Z value):"},
    };
    short y = 7;
    for (const PageRow& row : rows) {
        page.items.push_back({"STATIC", IDC_STATIC, row.label, Label, 7, short(y + 2), 170, 8});
        page.items.push_back({"EDIT", row.id, "", Field, 180, y, 60, 14});
        y = short(y + 18);
    }
    return page;
}

// The page range is split into two fields, 1290 for the first page and 1291 for the last, with a
// plain dash between them. 1287 is not used, so the ids from 1284 to 1292 have a gap.
const DialogTemplate Publication = {
    204,
    "Publication",
    PageStyle,
    0,
    0,
    280,
    150,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "&Title:", Label, 7, 9, 80, 8},
        {"EDIT", 1284, "", Field, 90, 7, 183, 14},
        {"STATIC", IDC_STATIC, "&Authors' names:", Label, 7, 27, 80, 8},
        {"EDIT", 1285, "", Field, 90, 25, 183, 14},
        {"STATIC", IDC_STATIC, "ASTM &Coden:", Label, 7, 45, 80, 8},
        {"EDIT", 1286, "", Field, 90, 43, 50, 14},
        {"STATIC", IDC_STATIC, "Publication &year:", Label, 7, 63, 80, 8},
        {"EDIT", 1288, "", Field, 90, 61, 50, 14},
        {"STATIC", IDC_STATIC, "&Volume:", Label, 7, 81, 80, 8},
        {"EDIT", 1289, "", Field, 90, 79, 50, 14},
        {"STATIC", IDC_STATIC, "&Pages:", Label, 7, 99, 80, 8},
        {"EDIT", 1290, "", Field, 90, 97, 50, 14},
        {"STATIC", IDC_STATIC, "-", Label, 145, 99, 8, 8},
        {"EDIT", 1291, "", Field, 156, 97, 50, 14},
        {"STATIC", IDC_STATIC, "Chemical Abstracts C&ode:", Label, 7, 117, 80, 8},
        {"EDIT", 1292, "", Field, 90, 115, 116, 14},
    },
};

// 1288 and 1289 are here the database list and the remarks, but year and volume on the Publication
// page. The latest update has 1210, outside the run of its neighbours 1100, 1101 and 1103.
const DialogTemplate Origin = {
    205,
    "Origin",
    PageStyle,
    0,
    0,
    280,
    150,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "&Database:", Label, 7, 9, 64, 8},
        {"COMBOBOX", 1288, "", List, 74, 7, 199, 80},
        {"STATIC", IDC_STATIC, "Reference &code:", Label, 7, 27, 64, 8},
        {"EDIT", 1100, "", Field, 74, 25, 80, 14},
        {"STATIC", IDC_STATIC, "&Recording date:", Label, 7, 45, 64, 8},
        {"EDIT", 1101, "", Field, 74, 43, 60, 14},
        {"STATIC", IDC_STATIC, "Latest &update:", Label, 144, 45, 64, 8},
        {"EDIT", 1210, "", Field, 210, 43, 63, 14},
        {"STATIC", IDC_STATIC, "Creation &method:", Label, 7, 63, 64, 8},
        {"EDIT", 1103, "", Field, 74, 61, 199, 14},
        {"STATIC", IDC_STATIC, "Remar&ks:", Label, 7, 81, 64, 8},
        {"EDIT", 1289, "", Remarks, 74, 79, 199, 64},
    },
};

const DialogTemplate Comments = {
    206,
    "Comments",
    PageStyle,
    0,
    0,
    280,
    150,
    8,
    Face,
    {
        {"STATIC", IDC_STATIC, "&Comments:", Label, 7, 7, 80, 8},
        {"EDIT", 1290, "", Remarks, 7, 18, 266, 125},
    },
};

}  // namespace

std::span<const StringResource> EditingAnnotationStrings()
{
    return Strings;
}

// The constant templates hold vectors and are built during static initialization, so this must run
// after that, not from a static object in another source file.
void InstallEditingAnnotationTables()
{
    // The braced list holds copies of the constants beside the freshly built dialogs. All eleven
    // are made before the first is installed and are destroyed when the loop ends, so a reference
    // to one of them is good only inside the loop.
    for (const DialogTemplate& dialog :
         {EditLabelDialog(), AddLabelDialog(), UserText, GetText, AddCellEdgesDialog(), CellEdgesDesignDialog(),
          CompoundPage(), CrystalDataPage(), Publication, Origin, Comments})
        InstallDialogTemplate(dialog);
}

}  // namespace resources
