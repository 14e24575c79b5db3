// Find Symmetry: the wizard's three pages (tolerances, symmetry elements, transformation), its
// caption, the messages of its failing steps and the texts of the tolerance scan.
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/slider.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

// Provides the texts and page layouts of the symmetry wizard as constant tables. The strings go
// out through FindSymmetryStrings, and the three page templates through InstallFindSymmetryTables,
// in the order parameters, elements, transformation. The failure texts 902 to 904 take one integer
// in the form %1!d!, while the progress texts 1091 and 1092 use printf's %d, so the two sorts need
// different formatters. Control ids are not consecutive wherever the layout suggests it, which
// matters to code that walks through them in a loop.
const StringResource Strings[] = {
    {748, "Find Symmetry Wizard"},
    {902,
     "Cannot run the location of symmetry elements!\n(An error occured while executing KPLOT.EXE or an input file "
     "could not be created or the output file could not be read.)\n(Error number %1!d!)"},
    {903,
     "Cannot assign space-group to the previously found symmetry elements!\n(An error occured when executing RGS.EXE "
     "or when reading or writing from/to an input/output file.)\n(Error number %1!d!)"},
    {904,
     "Cannot transform cell to target space-group!\n(An error occured when running KPLOT.EXE or when writing "
     "to/reading from a temporary file.)\n(Error number %1!d!)"},
    {1091, "Searching for symmetry elements. %d of %d tolerance parameter sets checked. %d candidate(s) found."},
    {1092, "Searching for symmetry elements completed. %d candidate(s) found."},
};

// The pages are child windows because they are shown inside the wizard's frame and not on their
// own. They share this style and the size of 320 by 170 units, so a larger page would no longer
// match its neighbours.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
constexpr DWORD Label = WS_VISIBLE;
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
// A read-only edit still lets the user select and copy its text, which a static label would not.
// WS_TABSTOP is left out so that Tab goes straight on to the fields that can be changed.
constexpr DWORD Shown = WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY;

// The four tolerances and the slider that sets them together.
const DialogTemplate Parameters = {
    273,
    "Find Symmetry - Parameters",
    PageStyle,
    0,
    0,
    320,
    170,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Tolerances of the search, from high to low:", Label, 7, 7, 306, 8},
        {"STATIC", IDC_STATIC, "High", Label, 7, 23, 24, 8},
        {"msctls_trackbar32", 1171, "", WS_VISIBLE | WS_TABSTOP | TBS_AUTOTICKS, 33, 17, 250, 22},
        {"STATIC", IDC_STATIC, "Low", SS_RIGHT | Label, 285, 23, 28, 8},
        {"STATIC", IDC_STATIC,
         "Tolerance &factor used in the search for 2-, 3-, 4-, and 6-fold axes matching the lattice:", Label, 7, 46,
         240, 18},
        {"EDIT", 1511, "", Field, 253, 47, 60, 14},
        {"STATIC", IDC_STATIC, "Tolerance [\xC5] used for &symmetry checks:", Label, 7, 74, 240, 8},
        {"EDIT", 1512, "", Field, 253, 71, 60, 14},
        {"STATIC", IDC_STATIC, "&Tolerance for the search for translational symmetry:", Label, 7, 94, 240, 8},
        {"EDIT", 1513, "", Field, 253, 91, 60, 14},
        {"STATIC", IDC_STATIC, "Tolerance [\xC5] for the &merging of symmetry-related atoms:", Label, 7, 114, 240, 8},
        {"EDIT", 1591, "", Field, 253, 111, 60, 14},
        {"BUTTON", 1517, "&Defaults", WS_VISIBLE | WS_TABSTOP, 253, 135, 60, 14},
    },
};

// What the search found: centres and translations, and the symmetry elements.
const DialogTemplate Elements = {
    274,
    "Find Symmetry - Symmetry Elements",
    PageStyle,
    0,
    0,
    320,
    170,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "&Centers and translational symmetries:", Label, 7, 7, 306, 8},
        {"SysListView32", 1139, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOSORTHEADER, 7, 18, 306, 48},
        {"STATIC", IDC_STATIC, "Symmetry &elements:", Label, 7, 72, 306, 8},
        {"SysListView32", 1138, "", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOSORTHEADER, 7, 83, 306, 80},
    },
};

// The space group found, the origin shift and the cell transformation.
const DialogTemplate Transformation = {
    275,
    "Find Symmetry - Transformation",
    PageStyle,
    0,
    0,
    320,
    170,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "Space group found:", Label, 7, 9, 80, 8},
        {"EDIT", 1369, "", Shown, 90, 5, 223, 16},
        {"BUTTON", IDC_STATIC, "Origin shift", WS_VISIBLE | BS_GROUPBOX, 7, 30, 306, 34},
        {"STATIC", IDC_STATIC, "x:", Label, 16, 46, 12, 8},
        {"EDIT", 1021, "", Field, 30, 43, 60, 14},
        {"STATIC", IDC_STATIC, "y:", Label, 112, 46, 12, 8},
        {"EDIT", 1022, "", Field, 126, 43, 60, 14},
        {"STATIC", IDC_STATIC, "z:", Label, 208, 46, 12, 8},
        {"EDIT", 1023, "", Field, 222, 43, 60, 14},
        {"BUTTON", IDC_STATIC, "Cell transformation", WS_VISIBLE | BS_GROUPBOX, 7, 70, 306, 82},
        {"EDIT", 1015, "", Field, 30, 86, 60, 14},
        {"EDIT", 1016, "", Field, 126, 86, 60, 14},
        {"EDIT", 1017, "", Field, 222, 86, 60, 14},
        {"EDIT", 1018, "", Field, 30, 108, 60, 14},
        {"EDIT", 1019, "", Field, 126, 108, 60, 14},
        {"EDIT", 1020, "", Field, 222, 108, 60, 14},
        {"EDIT", 1024, "", Field, 30, 130, 60, 14},
        {"EDIT", 1025, "", Field, 126, 130, 60, 14},
        {"EDIT", 1026, "", Field, 222, 130, 60, 14},
    },
};

}  // namespace

std::span<const StringResource> FindSymmetryStrings()
{
    return Strings;
}

void InstallFindSymmetryTables()
{
    // The four tolerance fields are 1511, 1512, 1513 and then 1591, so a loop that counts up from
    // 1511 would miss the last one. The slider has High at its left end and Low at its right,
    // which means that a growing position stands for a smaller tolerance.
    InstallDialogTemplate(Parameters);
    // The upper list is 1139 and the lower one 1138, the reverse of what their places suggest.
    // LVS_NOSORTHEADER makes the column headers inert, so a click on them cannot ask for a new row
    // order.
    InstallDialogTemplate(Elements);
    // The nine cell fields run from 1015 to 1020 for the first two rows and from 1024 to 1026 for
    // the third, since 1021 to 1023 belong to the origin shift. Counting from zero, row 1 column 2
    // is 1015 + 3 + 2 = 1020, but the same formula for row 2 column 1 gives 1022, the y shift,
    // where 1025 is needed.
    InstallDialogTemplate(Transformation);
}

}  // namespace resources
