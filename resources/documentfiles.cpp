// Opening and saving files: the classification messages, the format names, the save dialogs'
// filters and titles, and the dialogs around loading (format choice, the list of structures of a
// file and its format, new molecule) and the document's properties.
#include "resources/resourceareas.h"
#include "resources/resourceids.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"

namespace resources {

namespace {

// Holds the fixed data behind opening, listing and saving structures in three constant tables, and
// passes it on in two ways. The accessors at the end return views of the tables without copying
// them, and the install function also hands the dialog templates one at a time to the platform's
// dialog code. A text travels with its number in the same row, whereas a sort line is identified
// by its position alone. Several texts pack a whole list into one string, so their separators and
// the order of their parts matter as much as the wording.
const StringResource strings[] = {
    {IDS_CONVERSION_FAILED, "Cannot read data from file %1.\rAn error occurred during conversion!"},
    {IDS_NO_STRUCTURES, "File %1 contains no structures!"},
    {347, "Properties"},
    {348, "Atomic parameters"},
    {349, "Symmetry records"},
    {350, "Atoms in unit cell"},
    {351, "Explicitely defined bonds"},
    {352, "Created atoms"},
    {353, "Created bonds"},
    {354, "Cell corners"},
    {355, "Cell edges"},
    {356, "Atom labels"},
    {357, "Bond labels"},
    {358, "Texts"},
    {359, "Polyhedra"},
    {360, "Polyhedron faces"},
    {361, "Data type"},
    {362, "Count"},
    {379, "Wyck."},
    {382, "Z"},
    {IDS_PAGE_OF, "Page %d of %d"},
    {448,
     "Text with separators (*.CSV)|*.CSV|Text with tabs (*.TXT)|*.TXT|Formatted text with spaces "
     "(*.PRN)|*.PRN||"},
    {451, "Rich Text (*.RTF)|*.RTF|Plain Text (*.TXT)|*.TXT||"},
    {455, "Distances"},
    {456, "Angles"},
    {457, "Torsion angles"},
    {IDS_INFO_ATOM_TYPE, "Atom type"},
    {498, "Title"},
    {499, "Author(s)"},
    {500, "Name (common)"},
    {501, "Name (systematic)"},
    {502, "Mineral name"},
    {503, "Structure type"},
    {504, "Formula sum"},
    {505, "Formula (structural)"},
    {506, "Formula (analytical)"},
    {507, "Formula type"},
    {508, "Pearson code"},
    {509, "Wyckoff sequence"},
    {538, "Cannot open file\r%1"},
    {539, "Cannot open file\r%1.\r(Unknown file format)"},
    {540, "REL"},
    {541, "Relative Entry Number"},
    {542, "Creation Date"},
    {543, "Update"},
    {544, "Origin"},
    {545, "Reference Code"},
    {546, "Chemical Abstracts Account No."},
    {547, "Year of publication"},
    {548, "Journal"},
    {549, "Compound source"},
    {550, "Formula weight"},
    {551, "Melting point [K]"},
    {552, "R-All"},
    {553, "Cell a,b,c,al,be,ga [\xC5,deg]"},
    {554, "Cell relative a:b:c"},
    {555, "Cell volume [\xC5\xB3]"},
    {556, "Density (measured) [g/cm\xB3]"},
    {557, "Hermann-Mauguin symbol"},
    {558, "Space group no. (Int.Tab.)"},
    {559, "Recording date/update"},
    {560, "Comments"},
    {561, "Database remarks"},
    {562, "Created"},
    {563, "Code"},
    {564, "CAAN"},
    {565, "Year"},
    {566, "Cell"},
    {567, "a:b:c ratio"},
    {568, "CVOL"},
    {569, "Dens.(m)"},
    {570, "HMS"},
    {571, "SGR no."},
    {572, "DB Date"},
    {573, "DB Remarks"},
    {574, "Warning!\rFile %1\rhas changed since last loading operation!"},
    {587, "Pearson"},
    {588, "Reading structures for File Load dialog..."},
    {589, "Success. %d structures read."},
    {592, "List of structures in "},
    {593, "Done"},
    {740,
     "h k l F-absolute (*.hkl)|*.hkl|h k l F^2 (*.hkl)|*.hkl|h k l vs. Intensity (*.hkl)|*.hkl|ShelX HKLF 4: h k l "
     "F^2 sigma(F^2) (*.hkl)|*.hkl|ShelX HKLF 3: h k l F-abs. sigma(F-abs.) (*.hkl)|*.hkl|2theta [deg.] vs. "
     "intensity (*.dif)|*.dif|d-spacing [\xC5] vs. intensity (*.dif)|*.dif|CIF _refln_xxx (*.cif)|*.cif|Stoe PKS "
     "format (*.pks)|*.pks|All files (*.*)|*.*||"},
    {741, "Save Reflection Parameters"},
    {802, "Save Structure Data As"},
    {803,
     "CIF (*.cif)|*.cif|CRYSTIN (*.cry)|*.cry|Cambridge CSD (*.csd;*.dat,*.fdat)|*.csd;*.dat;*.fdat|Protein Data "
     "Bank (*.pdb;*.ent)|*.pdb;*.ent|ShelX (*.ins;*.res;*.dat)|*.ins;*.res;*.dat|Schakal (*.dat)|*.dat|XYZ "
     "(*.xyz)|*.xyz|Pelorin Configuration (*.cfg)|*.cfg|KPlot (*.kpl)|*.kpl|MDL Molfile (*.mol,*.mdl)|*.mol;*.mdl|"
     "Cerius2 CSSR (*.cssr)|*.cssr||"},
    {804, "Save Graphics As"},
    {805, "VRML (*.wrl)|*.wrl|Windows Metafile (*.wmf)|*.wmf|Bitmap (*.bmp)|*.bmp||"},
    {810, "Cannot create Pelorin Configuration File %1 !"},
    {811, "Cannot create symmetry data file %1\nfor Pelorin Configuration File %2 !"},
    {812, "Save Molecule As"},
    {813,
     "Pelorin Molecule (*.pmo)|*.pmo|MDL molfile (*.mol,*.mdl)|*.mol;*.mdl|Cerius2 CSSR (*.cssr)|*.cssr|XYZ "
     "(*.xyz)|*.xyz||"},
    {896,
     "Pelorin (*.PLD)|*.PLD|Vistrel 2 (*.VSF)|*.VSF|Vistrel 1.x (*.VS1)|*.VS1|CIF (*.CIF)|*.CIF|CRYSTIN "
     "(*.CRY)|*.CRY|CSD-FDAT (*.CSD;*.DAT)|*.CSD;*.DAT|Protein Data Bank (*.PDB;*.ENT)|*.PDB;*.ENT|SHELX "
     "(*.INS;*.RES;*.DAT)|*.INS;*.RES;*.DAT|XYZ (*.XYZ)|*.XYZ|Schakal (*.DAT)|*.DAT|VRML (*.WRL)|*.WRL|Windows "
     "Metafile (*.WMF)|*.WMF|Bitmap (*.BMP)|*.BMP||"},
    {941, "Save Peaks As"},
    {942, "2theta [deg.] vs. intensity (*.dif)|*.dif|d-spacing [\xC5] vs. intensity (*.dif)|*.dif||"},
    {1100,
     "(Automatic)|Vistrel 1.x|ZB Structure File|ZB Picture File|ZB Text File|Crystin (ICSD Download)|Cambridge "
     "Structural Database FDAT|ShelX INS or RES Format|(ZB: unknown)|Schakal|ORTEP|Crystallographic Information "
     "File (CIF)|Protein Data Bank|XYZ (no cell, atoms only)|TYPIX|Crystmet|LPF Flat Format|X'Pert Plus "
     "IDF|Sybyl Mol Format|Sybyl Mol2 Format|Cerius 2 Format (CSSR)|MDL Mol Format|KPlot Format"},
    {1101,
     "Vistrel 2.x or Pelorin 1.x|Vistrel 2.x|Pelorin Kernel Script|Pelorin Molecule|Pelorin Configuration "
     "File|Tarvex File Browser Download (SIF)"},
    {1102, "X'Pert HighScore Plus (HPF)"},
    {1103,
     "2Theta [deg.] vs. Intensity;CIF: _refln_xxx;Stoe PKS;h k l F^2;Philips UDI;h k l |F|;d-spacing [\xC5] vs. "
     "Intensity;(ambiguous two-column format);ShelX HKLF-4: h k l F^2 sigma(F^2);ShelX HKLF-3: h k l |F| "
     "sigma(|F|);h k l Intensity;(ambiguous 4-column hkl format);(ambiguous 5-column hkl format);"},
    {1104, "Vistrel 3/4 document|Vistrel 3/4 Flat Text Format|Vistrel 3/4 XML"},
    {1122, "Created with %1"},
    {1123,
     "Peaks: 2theta [deg.] vs. Intensity (*.dif)|*.dif|Peaks: d-spacing [\xC5] vs. Intensity (*.dif)|*.dif|h k l "
     "F-absolute (*.hkl)|*.hkl|h k l F^2 (*.hkl)|*.hkl|h k l vs. Intensity (*.hkl)|*.hkl|ShelX HKLF 4: h k l F^2 "
     "sigma(F^2) (*.hkl)|*.hkl|ShelX HKLF 3: h k l F-abs. sigma(F-abs.) (*.hkl)|*.hkl|CIF _refln_xxx "
     "(*.cif)|*.cif|Stoe PKS format (*.pks)|*.pks||"},
    {1124, "Save Diffraction Data"},
    {1134, "Save Diffraction Diagram As"},
    {1135, "Windows Metafile (*.wmf)|*.wmf|Bitmap (*.bmp)|*.bmp||"},
    {1154,
     "Structure parameters from Crystallographic Information File|Reflection parameters from Crystallographic "
     "Information File"},
    {1160, "2thmin 2thmax Icalc Iexp;h k l mult d |Fcalc| |Fexp| diff;2thmin 2thmax Iexp"},
};

// The sort lines of the list-format dialog: line k is sort key k.
const char* const sortLines[] = {
    "[No sorting]",
    "Relative Entry Number",
    "Creation date",
    "Update",
    "Origin",
    "Reference Code",
    "Chem.Abstr.Acc.No.",
    "Year of publication",
    "Journal",
    "Author(s)",
    "Title",
    "Formula sum",
    "Formula (structural)",
    "Formula (analytical)",
    "Formula type",
    "Name (common)",
    "Name (systematic)",
    "Structure type",
    "Mineral name",
    "Compound source",
    "Formula weight",
    "Melting point",
    "R-all",
    "Cell a,b,c,al,be,ga",
    "Cell relative a:b:c",
    "Cell volume",
    "Z",
    "Density (measured)",
    "Hermann-Mauguin symbol",
    "Space group no.",
    "Wyckoff sequence",
    "Pearson code",
    "Recording/update",
    "Comments",
    "Database remarks",
};

// Base for the dialogs that stand as windows of their own. DS_SETFONT announces that the template
// carries a point size and a typeface, which are the 8 and "MS Shell Dlg" in the rows below; the
// two have to stay together. WS_VISIBLE is absent, which suits a modal dialog because Windows
// shows it once it is set up. Dialog 231 adds WS_THICKFRAME to let the user resize it.
constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// Names no button type, and type 0 is the plain push button. That is why BS_AUTOCHECKBOX can be
// combined with it for the check boxes 1306, 1005 and 1006.
constexpr DWORD button = WS_VISIBLE | WS_TABSTOP;
// The button that Enter presses; each dialog that has buttons uses it once, for IDOK. Button types
// are numbers in the low bits and not independent flags, so a check box must build on the plain
// style: BS_DEFPUSHBUTTON (1) combined with BS_AUTOCHECKBOX (3) gives 3, and the default type is
// lost.
constexpr DWORD defaultButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// LBS_NOTIFY makes the list box report selection changes and double clicks to the dialog. Sorting
// is left out so that entries stay in the order they are added, as "Columns shown" (1139) needs
// for its column order; the "Columns not shown" list (1138) adds LBS_SORT for itself.
constexpr DWORD listBox = WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY;

// For templates 215 and 251, which are shown inside a parent window. It can't be built from
// dialogStyle, because WS_CHILD and WS_POPUP exclude each other.
constexpr DWORD pageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// LVS_REPORT gives the list its columns, and LVS_NOSORTHEADER keeps the column headers from acting
// as buttons. The list in dialog 231 doesn't use this style: it leaves out LVS_SINGLESEL, so
// several structures can be selected, and LVS_SHOWSELALWAYS keeps them marked while the focus is
// on a button.
constexpr DWORD countList = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER;

// A row gives number, caption, style, position, size, font and controls; a control gives class,
// id, text, style, position and size, measured in dialog units. Pages 215 and 251 keep a margin of
// 7: 7 + 186 + 7 = 200 wide and 7 + 166 + 7 = 180 high. Control order is also the tab order, and a
// label's mnemonic moves to the next control, so "&File" in 231 must stay directly before list
// 1305. Ids need to be unique only within one dialog: 1138 is a list view in 215 and a list box in
// 232. A combo box's height includes its opened list.
const DialogTemplate dialogs[] = {
    {215,
     "Picture contents",
     pageStyle,
     0,
     0,
     200,
     180,
     8,
     "MS Shell Dlg",
     {
         {"SysListView32", 1138, "", countList, 7, 7, 186, 166},
     }},
    {251,
     "Created atoms",
     pageStyle,
     0,
     0,
     200,
     180,
     8,
     "MS Shell Dlg",
     {
         {"SysListView32", 1138, "", countList, 7, 7, 186, 166},
     }},
    {231,
     "Load structure",
     dialogStyle | WS_THICKFRAME,
     0,
     0,
     320,
     126,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", 1276, "&File '%s' : %d structures.", WS_VISIBLE | SS_LEFT, 7, 7, 306, 10},
         {"SysListView32", 1305, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 7, 20, 306, 78},
         {"BUTTON", IDOK, "OK", defaultButton, 7, 105, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", button, 61, 105, 50, 14},
         {"BUTTON", 1322, "&Settings...", button, 115, 105, 50, 14},
         {"BUTTON", 1313, "&Copy", button, 169, 105, 50, 14},
         {"BUTTON", 1324, "&Print...", button, 223, 105, 50, 14},
     }},
    {232,
     "Structure list format",
     dialogStyle,
     0,
     0,
     290,
     190,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", IDC_STATIC, "Columns not shown:", WS_VISIBLE | SS_LEFT, 7, 7, 120, 10},
         {"LISTBOX", 1138, "", listBox | LBS_SORT | LBS_EXTENDEDSEL, 7, 18, 120, 110},
         {"BUTTON", 1325, ">>", button | WS_DISABLED, 133, 50, 24, 14},
         {"BUTTON", 1326, "<<", button | WS_DISABLED, 133, 70, 24, 14},
         {"STATIC", IDC_STATIC, "Columns shown:", WS_VISIBLE | SS_LEFT, 163, 7, 120, 10},
         {"LISTBOX", 1139, "", listBox, 163, 18, 120, 110},
         {"STATIC", IDC_STATIC, "Sort by:", WS_VISIBLE | SS_LEFT, 7, 136, 40, 10},
         {"COMBOBOX", 1292, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 50, 134, 120, 120},
         {"BUTTON", 1306, "&Descending", button | BS_AUTOCHECKBOX, 180, 135, 80, 10},
         {"BUTTON", 1005, "&Full Row Selection", button | BS_AUTOCHECKBOX, 7, 152, 100, 10},
         {"BUTTON", 1006, "Display &Grid", button | BS_AUTOCHECKBOX, 120, 152, 80, 10},
         {"BUTTON", IDOK, "OK", defaultButton, 179, 169, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", button, 233, 169, 50, 14},
     }},
    {324,
     "Choose File Format",
     dialogStyle,
     0,
     0,
     240,
     120,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", 1487, "", WS_VISIBLE | SS_LEFT, 7, 7, 226, 10},
         {"LISTBOX", 1305, "", listBox, 7, 20, 226, 72},
         {"BUTTON", IDOK, "OK", defaultButton, 129, 99, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", button, 183, 99, 50, 14},
     }},
    {332,
     "New Molecule",
     dialogStyle,
     0,
     0,
     200,
     70,
     8,
     "MS Shell Dlg",
     {
         {"STATIC", IDC_STATIC, "Start from rigid body or molecule:", WS_VISIBLE | SS_LEFT, 7, 7, 186, 10},
         {"COMBOBOX", 1554, "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 7, 20, 186, 100},
         {"BUTTON", IDOK, "OK", defaultButton, 89, 49, 50, 14},
         {"BUTTON", IDCANCEL, "Cancel", button, 143, 49, 50, 14},
     }},
};

}  // namespace

// Two kinds of packed list need care when a text is edited. A save filter alternates label and
// pattern and ends with two bars; the dialog reports the choice counted from 1, so in 1135 the
// metafile is 1 and the bitmap 2. The same number means different formats in different filters: 1
// is "h k l F-absolute" in 740 but 2theta peaks in 1123. Name lists such as 1100 are divided by
// bars, but 1103 and 1160 use semicolons because their entries contain bars themselves, as in
// "|F|".
std::span<const StringResource> DocumentFilesStrings()
{
    // The span takes its length from the array, so an added row is included without a count to
    // update. Placeholders differ between rows: "%1" is replaced by position, while "%d" expects
    // an integer in printf style, so a text must keep the kind it has.
    return strings;
}

// Gives read access to the same templates that InstallDocumentFilesTables passes on; calling it
// installs nothing.
std::span<const DialogTemplate> DocumentFilesDialogs()
{
    // The view stays valid as long as the program runs, because the table has static storage.
    return dialogs;
}

// The index in this view is the sort key: 0 is "[No sorting]", 1 the entry number, 11 "Formula
// sum" and 34 "Database remarks". A line inserted in the middle shifts the keys after it. Combo
// box 1292 in dialog 232 therefore has no CBS_SORT, unlike 1554 in dialog 332, since alphabetical
// order would separate a line's place in the box from its key.
std::span<const char* const> DocumentFilesSortLines()
{
    // The entries are pointers to string literals, so a caller may keep them without copying the
    // text.
    return sortLines;
}

// Covers the dialogs alone; the strings and sort lines are reached through their accessors and
// need no call here.
void InstallDocumentFilesTables()
{
    // Iterating by reference passes on the table's own elements, which outlive the loop, and
    // avoids copying a template with its controls. A new row in the table is installed without any
    // change here.
    for (const DialogTemplate& dialog : dialogs)
        InstallDialogTemplate(dialog);
}

}  // namespace resources
