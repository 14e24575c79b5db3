// The structure-solution wizard's pages (welcome, cell and space group, molecules, atoms,
// automatic settings, optimisation, environment and summary) with their texts and messages, the
// Place Atoms and molecule placement dialogs and the choice among a file's molecules. Radio
// groups run from a button with WS_GROUP to the next control with it; each field's label comes
// just before it.
#include "resources/resourceareas.h"
#include "resources/resourceids.h"
#include "resources/wizardpictures.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/slider.h"
#include "platform/ui/spinbutton.h"
#include "platform/ui/static.h"

namespace resources {

namespace {

// Holds the wizard's page and dialog templates with their texts, and gives them out through two
// functions. Each page function lists its controls and passes them to Page, which adds the picture
// and the common frame; the molecules and atoms pages first go through AddContents for their
// shared foot. The three dialogs build their templates directly, without the picture. Nothing is
// built until InstallSolutionWizardTables runs, which calls the builders and passes each result to
// InstallDialogTemplate. The order of controls matters throughout, since it decides the tab order,
// which field a label's key reaches, and where a radio group ends.
const StringResource Strings[] = {
    {IDS_SCRIPT_FILTER, "Pelorin Kernel Input (*.INP)|*.INP|All files (*.*)|*.*||"},
    {709,
     "The target INP file %1 does already exist in the specified directory. Choose YES to overwrite this and all "
     "other files in that directory. If you choose NO, you should select another target directory using the "
     "\"Change\" button on the current page."},
    {710,
     "The target directory %1 already exists and contains one or more files. Choose YES to overwrite these files. If "
     "you choose NO, you should select another target directory using the \"Change\" button on the current page."},
    {IDS_SAVE_SCRIPT_AS, "Save Script File As"},
    {806, "Load Molecule From File"},
    {807,
     "Vistrel, Pelorin (*.vsf,*.pld,*.pmo)|*.vsf;*.pld;*.pmo|Cambridge CSD-FDAT (*.dat,*.fdat,*.csd)|*.dat;*.fdat;"
     "*.csd|MDL Molfile/SDfile (*.mol,*.mdl,*.sd)|*.mol;*.mdl;*.sd|Cerius2 CSSR (*.cssr,*.dat)|*.cssr;*.dat|Sybyl "
     "MOL/MOL2 (*.mol,*.mol2)|*.mol;*.mol2|CIF (*.cif)|*.cif|All files (*.*)|*.*||"},
    {808, "Cannot load molecule(s) from file %1\nUnknown file format!"},
    {809, "%1:\nNo molecule found or no molecule selected from!"},
    {4808, "%1:\n%2!d! atom(s) that are no chemical element (lone pairs, R groups) were left out of the molecule."},
    {4809, "%1:\n%2!d! atom(s) without a charge (oxidation number) are taken as uncharged (0)."},
    {4810, "%1:\nThe molecule holds no atom of a chemical element and cannot be used."},
    {836, "Note: Molecule count will be multiplied with multiplicity of general site (%d)."},
    {837, "&Fix"},
    {838, "Un&fix"},
    {839,
     "Cannot add this atom to list of placed atoms, because number\nof atoms of type %s (%d) exceeds total count in "
     "unit cell (%d) !"},
    {841, "Unit cell contents: "},
    {842, "Space filling: %d%%. &Method:"},
    {853, " -- Density: %4.2f g/cm3"},
    {908,
     "All atoms in the unit cell are on fixed positions!\nAt least one atom must be on an unfixed or undefined "
     "position. Otherwise the optimization cannot be performed.\nYou must release some fixings or remove some "
     "positions before you can continue.\n(Use \"Place atoms\" button to open the Place Atoms dialog.)"},
    {979, "No &rotation"},
    {980, "&Rotation"},
    {1065,
     "The transformation of the placed atoms was obviously not successfull.\n(There are now more or less atoms in the "
     "unit cell than before transformation.)\nYou should check the list of placed atoms in step 3 of this wizard."},
    {1066,
     "There are atoms placed on (fixed) positions but at least one of them has no Wyckoff site information.\nStructure "
     "solution may fail due to these missing positions!\n(You should correct or clear the list of placed "
     "atoms.)\nContinue with next step of this wizard yet?"},
    {1067, "The transformation of the placed atoms failed due to missing space group information!"},
};

// Style of a template hosted inside the wizard's window. DS_SETFONT belongs with the font size and
// face that Page fills in.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// Style of a window of its own: WS_SYSMENU adds the close box to the caption, and closing that way
// reaches a dialog as IDCANCEL.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// No button type is named because BS_PUSHBUTTON is 0. Without WS_GROUP, a run of such buttons
// stays in the group begun before it, and the arrow keys move among them.
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;
// Enter presses this button from a field that does not use the key itself. WS_GROUP opens a new
// group, which the Cancel button after it joins.
constexpr DWORD DefaultButton = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON;
// A static control takes no focus, so the letter after '&' in its text moves on to the next
// control that does. SS_LEFT is 0 and can be combined with SS_RIGHT or SS_CENTER.
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
// Without ES_AUTOHSCROLL, typing would stop at the field's right edge. WS_GROUP also closes a
// radio group that stands before the field.
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
// Lines need ES_MULTILINE and must end in \r\n, as the summary strings do. With no horizontal
// scrolling, long lines wrap; read-only text can still be selected and copied.
constexpr DWORD TextBox = WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
// BS_AUTOCHECKBOX toggles itself on a click, so a handler reads the new state and must not flip it
// again.
constexpr DWORD Check = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
// Choosing one clears the other automatic radio buttons of its group, so the group's limits must
// be right. Later buttons have no tab stop and are reached with the arrow keys.
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD FirstRadio = Radio | WS_GROUP | WS_TABSTOP;
constexpr DWORD Group = WS_VISIBLE | BS_GROUPBOX;
// The user can pick an entry but not type one. The height given in a template covers the opened
// list, hence values such as 60 or 100 for a field one line high.
constexpr DWORD DropList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL;
// Text can be typed here as well as picked, so it need not match an entry. CBS_SORT places added
// strings alphabetically, so an entry's index is not its order of adding.
constexpr DWORD SortedDropDown = WS_VISIBLE | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL;
// UDS_AUTOBUDDY takes the control just before the spin button as its partner, so the number field
// must come directly before it. UDS_SETBUDDYINT writes the value into that field, and
// UDS_ALIGNRIGHT sets the arrows at its right edge and narrows it.
constexpr DWORD Spin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_AUTOBUDDY;
constexpr DWORD Slider = WS_VISIBLE | WS_TABSTOP | WS_GROUP | TBS_AUTOTICKS;
constexpr DWORD SingleList =
    WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
// Leaves out LVS_SINGLESEL, so several rows can be selected and a handler has to go through the
// whole selection instead of taking the first row.
constexpr DWORD SeveralList = WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;

// The first control of each page. Its right edge, 7 + 306 = 313, is also the limit that the other
// controls keep to, which leaves the column beyond it to the picture.
DialogItem Title(const char* text)
{
    return {"STATIC", 1041, text, Label, 7, 7, 306, 10};
}

// A page with its controls and the picture in its right column.
DialogTemplate Page(UINT id, const char* step, std::vector<DialogItem> items)
{
    // The picture goes last so that it cannot come between a label and its field or between a
    // number field and its spin button.
    items.push_back(WizardPagePicture());
    return {id, step, PageStyle, 0, 0, WizardPageWidth, WizardPageHeight, 8, "MS Shell Dlg", std::move(items)};
}

// The cell's contents, the space filling and its method, and the expert settings' button (hidden
// on these pages) at the foot of the molecules and atoms pages.
void AddContents(std::vector<DialogItem>& items)
{
    // The lists above end at y = 154 on both pages (62 + 92 and 44 + 110), so this block can start
    // at 160. It begins empty and has room for two lines of text.
    items.push_back({"STATIC", 1571, "", Label, 7, 160, 306, 18});
    // The same wording as string 842 with 0 filled in. The access key M leads to the combo box
    // that follows, so the two must stay adjacent.
    items.push_back({"STATIC", 1575, "Space filling: 0%. &Method:", Label | SS_RIGHT, 7, 184, 120, 8});
    items.push_back({"COMBOBOX", 1576, "", DropList, 130, 182, 90, 60});
    // Button includes WS_VISIBLE, so the template creates this button shown; hiding it is a matter
    // for run time.
    items.push_back({"BUTTON", 1628, "Ad&vanced settings...", Button, 232, 181, 81, 14});
}

// The large text box starts empty, so its welcome text has to be set at run time. Its id 1276 is
// also the description field's id on the advanced pages, so an id means something only together
// with its dialog.
DialogTemplate WelcomePage()
{
    return Page(335, "Preparation of Structure Solution - Welcome",
                {Title("Define settings step-by-step and finally start structure solution."),
                 {"EDIT", 1276, "", TextBox, 7, 24, 306, 140},
                 {"BUTTON", 1636, "Do not show this Welcome page again", Check, 7, 174, 200, 10},
                 {"BUTTON", 1641, "View &Quickstart...", Button, 233, 172, 80, 14}});
}

// Ids 1445 to 1450 run a, b, c, alpha, beta, gamma, and the controls are listed in that order too,
// so Tab goes down the left column before the right one. The group box comes before the controls
// it surrounds and takes part in neither.
DialogTemplate CellPage()
{
    return Page(265, "Preparation of Structure Solution - Step 1 of 8",
                {Title("Define cell parameters and space-group."),
                 {"BUTTON", IDC_STATIC, "Cell parameters", Group, 7, 22, 306, 70},
                 {"STATIC", IDC_STATIC, "&a [\xC5]:", Label, 15, 38, 50, 8},
                 {"EDIT", 1445, "", Field, 68, 36, 60, 12},
                 {"STATIC", IDC_STATIC, "&b:", Label, 15, 54, 50, 8},
                 {"EDIT", 1446, "", Field, 68, 52, 60, 12},
                 {"STATIC", IDC_STATIC, "&c:", Label, 15, 70, 50, 8},
                 {"EDIT", 1447, "", Field, 68, 68, 60, 12},
                 {"STATIC", IDC_STATIC, "alp&ha (deg.):", Label, 160, 38, 60, 8},
                 {"EDIT", 1448, "", Field, 224, 36, 60, 12},
                 {"STATIC", IDC_STATIC, "be&ta:", Label, 160, 54, 60, 8},
                 {"EDIT", 1449, "", Field, 224, 52, 60, 12},
                 {"STATIC", IDC_STATIC, "&gamma:", Label, 160, 70, 60, 8},
                 {"EDIT", 1450, "", Field, 224, 68, 60, 12},
                 {"STATIC", IDC_STATIC, "&Space-group:", Label, 7, 104, 56, 8},
                 {"EDIT", 1369, "", Field, 68, 102, 160, 12},
                 {"BUTTON", 1531, "Cha&nge...", Button, 236, 101, 60, 14},
                 {"BUTTON", 1639, "(Re-)&determine space group after optimization", Check, 7, 124, 250, 10}});
}

// The spin button follows field 1015 directly and so becomes its partner; a control put between
// them would be taken instead. "Mor&e" uses E because M already belongs to "&Method" in the foot.
// The step number in the caption is plain text, and messages such as 1065 and 4806 also name
// steps, so a renumbering has to change both.
DialogTemplate MoleculesPage()
{
    std::vector<DialogItem> items = {
        Title("Define molecules."),
        {"STATIC", IDC_STATIC, "&Identifier:", Label, 7, 26, 40, 8},
        {"COMBOBOX", IDC_MOL_IDENTIFIER, "", SortedDropDown, 50, 24, 110, 100},
        {"BUTTON", IDC_MOL_FROM_FILE, "&From File...", Button, 166, 23, 60, 14},
        {"STATIC", IDC_STATIC, "C&ount:", Label, 7, 44, 40, 8},
        {"EDIT", 1015, "", Field, 50, 42, 30, 14},
        {"msctls_updown32", 1112, "", Spin, 80, 42, 22, 14},
        {"STATIC", IDC_MOL_TOTAL, "", Label, 106, 45, 207, 8},
        {"BUTTON", 1325, "&Add molecule(s)", Button, 232, 23, 81, 14},
        {"SysListView32", 1138, "", SingleList, 7, 62, 219, 92},
        {"BUTTON", IDC_MOL_MORE, "Mor&e", Button, 232, 62, 81, 14},
        {"BUTTON", IDC_MOL_LESS, "&Less", Button, 232, 80, 81, 14},
        {"BUTTON", IDC_MOL_PLACE, "&Place molecule(s)...", Button, 232, 98, 81, 14},
        {"BUTTON", 1223, "&Delete molecule", Button, 232, 116, 81, 14},
    };
    // Must come before Page, which takes the vector over by move and closes it with the picture;
    // items added to the local vector afterwards would not reach the template.
    AddContents(items);
    return Page(280, "Preparation of Structure Solution - Step 2 of 8", std::move(items));
}

// There are two number fields here, the count 1015 and Z 1111, but one spin button: it serves Z,
// because that field stands directly before it. Id 1111 is the z coordinate in the Place Atoms and
// molecule dialogs, so handlers cannot be shared by id alone.
DialogTemplate AtomsPage()
{
    std::vector<DialogItem> items = {
        Title("Define atoms in unit cell."),
        {"STATIC", IDC_STATIC, "&Element:", Label, 7, 26, 32, 8},
        {"COMBOBOX", 1488, "", SortedDropDown, 42, 24, 40, 120},
        {"STATIC", IDC_STATIC, "O&xid. no.:", Label, 90, 26, 38, 8},
        {"EDIT", 1238, "", Field, 130, 24, 30, 12},
        {"STATIC", IDC_STATIC, "C&ount:", Label, 168, 26, 25, 8},
        {"EDIT", 1015, "", Field, 196, 24, 30, 12},
        {"BUTTON", 1325, "&Add", Button, 232, 23, 81, 14},
        {"SysListView32", 1305, "", SingleList, 7, 44, 219, 110},
        {"BUTTON", 1223, "&Delete", Button, 232, 44, 81, 14},
        {"BUTTON", 1578, "&Place atoms...", Button, 232, 62, 81, 14},
        {"STATIC", IDC_STATIC, "&Z (formula units):", Label, 232, 86, 81, 8},
        {"EDIT", 1111, "", Field, 232, 98, 40, 14},
        {"msctls_updown32", 1112, "", Spin, 272, 98, 22, 14},
    };
    AddContents(items);
    return Page(279, "Preparation of Structure Solution - Step 3 of 8", std::move(items));
}

// Buttons 1631 and 1632 form one group, so choosing one clears the other. The note after them
// carries WS_GROUP for the sole purpose of ending that group, as a static text needs none itself;
// without it the group would run on into the controls that follow.
DialogTemplate AutomaticPage()
{
    return Page(
        333, "Preparation of Structure Solution - Step 5 of 8",
        {Title("Choose between automatic and manual structure solution settings."),
         {"BUTTON", 1630, "&Adjust parameters for structure solution calculation automatically", Check, 7, 28, 300, 10},
         {"STATIC", IDC_STATIC,
          "Please note: It is strongly recommended to use this option, unless you are familiar with the advanced "
          "structure solution settings!",
          Label, 19, 42, 294, 18},
         {"BUTTON", IDC_STATIC, "How to proceed", Group, 7, 68, 306, 46},
         {"BUTTON", 1631, "Go to the final page (skip manual settings)", FirstRadio, 15, 82, 290, 10},
         {"BUTTON", 1632, "Continue with next page (to check and/or adjust settings manually)", Radio, 15, 97, 290, 10},
         {"STATIC", IDC_STATIC,
          "Note: You will find a summary on the final page and can use \"Back\" to change parameters, if necessary.",
          Label | WS_GROUP, 7, 124, 306, 18}});
}

// The slider texts define what its ends mean: left is potential energy or high success rate, right
// is diffraction data or high speed. They line up with the slider, which spans 100 to 260, the
// right-hand text ending at 185 + 75 = 260. Swapping them would require turning round the code
// that reads the position. Labels 1511 and 1510 start empty beside their sliders.
DialogTemplate OptimisationPage()
{
    // A style without WS_VISIBLE for the convergence criterion's labels; its box and fields remove
    // the same bit from their usual styles. The controls are still created, so fields 1563 and
    // 1552 can be found, read and set by id. They occupy y = 144 to 174, which explains the gap
    // above the button.
    constexpr DWORD Hidden = 0;
    return Page(290, "Preparation of Structure Solution - Step 7 of 8",
                {Title("Define optimization settings."),
                 {"STATIC", IDC_STATIC, "&Seed value (or range):", Label, 7, 28, 90, 8},
                 {"EDIT", 1527, "", Field, 100, 26, 45, 12},
                 {"STATIC", IDC_STATIC, "-", Label | SS_CENTER, 147, 28, 10, 8},
                 {"EDIT", 1528, "", Field, 159, 26, 45, 12},
                 {"STATIC", IDC_STATIC, "&Cost function balance:", Label, 7, 50, 90, 8},
                 {"msctls_trackbar32", 1172, "", Slider, 100, 46, 160, 18},
                 {"STATIC", 1511, "", Label, 266, 50, 40, 8},
                 {"STATIC", IDC_STATIC, "potential energy", Label, 100, 66, 75, 8},
                 {"STATIC", IDC_STATIC, "diffraction data", Label | SS_RIGHT, 185, 66, 75, 8},
                 {"STATIC", IDC_STATIC, "&Optimization speed:", Label, 7, 88, 90, 8},
                 {"msctls_trackbar32", 1500, "", Slider, 100, 84, 160, 18},
                 {"STATIC", 1510, "", Label, 266, 88, 40, 8},
                 {"STATIC", IDC_STATIC, "high success rate", Label, 100, 104, 75, 8},
                 {"STATIC", IDC_STATIC, "high speed", Label | SS_RIGHT, 185, 104, 75, 8},
                 {"STATIC", IDC_STATIC, "Optimization &method:", Label, 7, 126, 90, 8},
                 {"COMBOBOX", 1576, "", DropList, 100, 124, 160, 60},
                 {"BUTTON", IDC_STATIC, "Convergence criterion:", Group & ~WS_VISIBLE, 7, 144, 306, 30},
                 {"STATIC", IDC_STATIC, "Stop if cost function variation is belo&w", Hidden, 15, 158, 140, 8},
                 {"EDIT", 1563, "", Field & ~WS_VISIBLE, 158, 156, 40, 12},
                 {"STATIC", IDC_STATIC, "&for", Hidden, 203, 158, 14, 8},
                 {"EDIT", 1552, "", Field & ~WS_VISIBLE, 220, 156, 40, 12},
                 {"STATIC", IDC_STATIC, "steps.", Hidden, 265, 158, 30, 8},
                 {"BUTTON", 1628, "Ad&vanced settings...", Button, 232, 181, 81, 14}});
}

// SS_PATHELLIPSIS replaces the middle of a path that is too long for 241 units with dots, so the
// end with the file name stays readable. This affects the drawing, not the text the control holds.
DialogTemplate EnvironmentPage()
{
    return Page(267, "Preparation of Structure Solution - Step 8 of 8",
                {Title("Define environment settings."),
                 {"STATIC", IDC_STATIC, "&Refresh rate (cycles):", Label, 7, 28, 90, 8},
                 {"EDIT", 1456, "", Field, 100, 26, 50, 12},
                 {"BUTTON", 1457, "Enable A&uto Build", Check, 7, 48, 110, 10},
                 {"BUTTON", 1458, "&Auto Build Settings...", Button, 120, 46, 90, 14},
                 {"BUTTON", 1638, "Find best &orientation", Check, 7, 68, 150, 10},
                 {"BUTTON", 1533, "Create input files only but do &not run kernel", Check, 7, 90, 250, 10},
                 {"BUTTON", 1454, "&Location...", Button, 7, 106, 60, 14},
                 {"STATIC", 1453, "(Output file name)", Label | SS_PATHELLIPSIS, 72, 109, 241, 8}});
}

// Both boxes are filled at run time. The lower one is 30 units high, about three lines, so longer
// warnings depend on its scroll bar. Id 1571 is a plain label on the molecules and atoms pages but
// an edit control here.
DialogTemplate SummaryPage()
{
    return Page(334, "Preparation of Structure Solution - Summary",
                {Title("Confirm settings for structure solution."),
                 {"STATIC", IDC_STATIC, "Parameters and settings:", Label, 7, 24, 200, 8},
                 {"EDIT", 1571, "", TextBox, 7, 34, 306, 96},
                 {"STATIC", IDC_STATIC, "Warnings from automatic adjustment of settings:", Label, 7, 136, 200, 8},
                 {"EDIT", 1637, "", TextBox, 7, 146, 306, 30},
                 {"BUTTON", 1628, "Ad&vanced settings...", Button, 232, 181, 81, 14}});
}

// The "&Fix" frame spans y = 56 to 140 and holds five check boxes that switch independently, not a
// radio choice, since each has its own automatic toggle. OK is the default button, so Enter in a
// coordinate field goes there and not to "&Add", unless the dialog changes its default at run
// time.
DialogTemplate PlaceAtomsDialog()
{
    return {292,
            "Place Atoms",
            DialogStyle,
            0,
            0,
            340,
            216,
            8,
            "MS Shell Dlg",
            {
                {"STATIC", IDC_STATIC, "Ato&m type:", Label, 7, 9, 45, 8},
                {"COMBOBOX", 1235, "", DropList, 55, 7, 70, 100},
                {"STATIC", IDC_STATIC, "&Wyckoff position:", Label, 135, 9, 62, 8},
                {"COMBOBOX", 1253, "", DropList, 200, 7, 50, 100},
                {"STATIC", IDC_STATIC, "&x:", Label, 7, 28, 10, 8},
                {"EDIT", 1109, "", Field, 18, 26, 55, 12},
                {"STATIC", IDC_STATIC, "&y:", Label, 80, 28, 10, 8},
                {"EDIT", 1110, "", Field, 91, 26, 55, 12},
                {"STATIC", IDC_STATIC, "&z:", Label, 153, 28, 10, 8},
                {"EDIT", 1111, "", Field, 164, 26, 55, 12},
                {"BUTTON", 1326, "&Add", Button, 226, 25, 50, 14},
                {"STATIC", IDC_STATIC, "&Predefined or fixed atom positions:", Label, 7, 46, 200, 8},
                {"SysListView32", 1139, "", SeveralList, 7, 56, 250, 130},
                {"BUTTON", IDC_STATIC, "&Fix", Group, 264, 56, 69, 84},
                {"BUTTON", 1618, "all below", Check, 270, 68, 60, 10},
                {"BUTTON", 1614, "Wyck. pos.", Check, 270, 82, 60, 10},
                {"BUTTON", 1615, "x", Check, 270, 96, 60, 10},
                {"BUTTON", 1616, "y", Check, 270, 110, 60, 10},
                {"BUTTON", 1617, "z", Check, 270, 124, 60, 10},
                {"BUTTON", 1224, "&Remove", Button, 264, 146, 69, 14},
                {"BUTTON", IDOK, "OK", DefaultButton, 226, 195, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 283, 195, 50, 14},
            }};
}

// The two radio buttons are listed together, ahead of the fields on their rows, so that they form
// one group; the Count label's WS_GROUP ends it. By position the first goes with the count at y =
// 25 to 28, the second with the reference and x, y, z at y = 42 to 44. The captions of 1573 and
// 1627 equal strings 837 and 980, whose counterparts 838 and 979 keep the same access keys, F and
// R.
DialogTemplate PlaceMoleculesDialog()
{
    return {293,
            "Molecules",
            DialogStyle,
            0,
            0,
            420,
            250,
            8,
            "MS Shell Dlg",
            {
                {"STATIC", IDC_STATIC, "&Identifier:", Label, 7, 9, 40, 8},
                {"COMBOBOX", 1538, "", SortedDropDown, 50, 7, 120, 100},
                {"BUTTON", 1540, "Fr&om File...", Button, 176, 6, 60, 14},
                {"BUTTON", 1541, "Add molec&ule(s) to unit cell", FirstRadio, 7, 27, 125, 10},
                {"BUTTON", 1542, "&Place one molecule at position:", Radio, 7, 43, 125, 10},
                {"STATIC", IDC_STATIC, "C&ount:", Label | WS_GROUP, 140, 28, 25, 8},
                {"EDIT", 1015, "", Field, 168, 25, 30, 14},
                {"msctls_updown32", 1112, "", Spin, 198, 25, 22, 14},
                {"STATIC", IDC_STATIC, "R&ef.:", Label, 140, 44, 20, 8},
                {"COMBOBOX", 1526, "", DropList, 162, 42, 50, 100},
                {"STATIC", IDC_STATIC, "&x:", Label, 220, 44, 8, 8},
                {"EDIT", 1109, "", Field, 230, 42, 48, 12},
                {"STATIC", IDC_STATIC, "&y:", Label, 284, 44, 8, 8},
                {"EDIT", 1110, "", Field, 294, 42, 48, 12},
                {"STATIC", IDC_STATIC, "&z:", Label, 348, 44, 8, 8},
                {"EDIT", 1111, "", Field, 358, 42, 48, 12},
                {"BUTTON", 1537, "Fix this molecule at the gi&ven position x,y,z", Check, 19, 60, 185, 10},
                {"BUTTON", 1626, "Allo&w rotation of this molecule around that x,y,z", Check, 210, 60, 200, 10},
                {"BUTTON", 1325, "&Add molecule(s)", Button, 7, 76, 80, 14},
                {"STATIC", 1425, "", Label, 95, 79, 318, 8},
                {"SysListView32", 1138, "", SeveralList, 7, 96, 320, 124},
                {"BUTTON", 1568, "&More", Button, 333, 96, 80, 14},
                {"BUTTON", 1569, "&Less", Button, 333, 114, 80, 14},
                {"BUTTON", 1573, "&Fix", Button, 333, 132, 80, 14},
                {"BUTTON", 1627, "&Rotation", Button, 333, 150, 80, 14},
                {"BUTTON", 1223, "&Delete molecule(s)", Button, 333, 168, 80, 14},
                {"BUTTON", IDOK, "OK", DefaultButton, 306, 229, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 363, 229, 50, 14},
            }};
}

// SingleList limits the choice to one row, so one molecule is taken from a file that holds
// several. Label 1555 is 16 units high, enough for two lines, and starts empty.
DialogTemplate SelectMoleculeDialog()
{
    return {288,
            "Select Molecule",
            DialogStyle,
            0,
            0,
            260,
            160,
            8,
            "MS Shell Dlg",
            {
                {"STATIC", 1555, "", Label, 7, 7, 246, 16},
                {"SysListView32", 1305, "", SingleList, 7, 27, 246, 105},
                {"BUTTON", IDOK, "OK", DefaultButton, 146, 139, 50, 14},
                {"BUTTON", IDCANCEL, "Cancel", Button, 203, 139, 50, 14},
            }};
}

}  // namespace

// In the file filter 807, bars separate each description from its patterns and a double bar ends
// the list. An extension does not settle the format: *.dat stands under both CSD-FDAT and CSSR,
// *.mol under both MDL and Sybyl. In 842 the "%%" is what makes printf formatting print one
// percent sign.
std::span<const StringResource> SolutionWizardStrings()
{
    return Strings;
}

// The strings are not part of this step; they go out through SolutionWizardStrings. Since the
// pages are built here and not as static objects, WizardPagePicture is called when this function
// runs and not during static initialisation.
void InstallSolutionWizardTables()
{
    // The braces build all eleven templates before the first one is installed. They are
    // temporaries that live until the loop ends, so a pointer or reference to one must not be kept
    // beyond it. A new page or dialog takes effect after its builder is added to this list.
    for (const DialogTemplate& dialog :
         {WelcomePage(), CellPage(), MoleculesPage(), AtomsPage(), AutomaticPage(), OptimisationPage(),
          EnvironmentPage(), SummaryPage(), PlaceAtomsDialog(), PlaceMoleculesDialog(), SelectMoleculeDialog()})
        InstallDialogTemplate(dialog);
}

}  // namespace resources
