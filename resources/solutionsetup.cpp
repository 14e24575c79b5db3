// Solution set-up: the structure-solution wizard's caption, buttons, summary texts and the
// messages of its automatic settings' caller; the advanced-settings sheet with its four pages, the
// row texts of the expert parameters ("$$" a heading, "$>" a parameter, grouped by page) and
// their descriptions.
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

// Supplies the texts and the four page templates used to set up a structure solution.
// SolutionSetupStrings lends the string table; the templates go out either as a span from
// SolutionSetupDialogs or one by one to InstallDialogTemplate through InstallSolutionSetupTables.
// All four pages come from one builder, AdvancedPage, and differ in id, caption and introduction,
// so a change to the builder changes them together. Their lists and description fields start
// empty, while the row texts and descriptions stand in the string table. Table and templates have
// static storage, so both spans can be kept without copying.
const StringResource Strings[] = {
    {700, "Structure Solution Wizard"},
    {835, "Start"},
    {984, "Advanced Settings for Structure Solution"},
    {1070, "Save && Quit"},
    {1071, "Current structure parameters:\r\n|Structure parameters:\r\n"},
    {1072, "> Cell parameters: undefined.\r\n"},
    {1073, "> Cell parameters: a=%s, b=%s, c=%s [\xC5]; al=%s, be=%s, ga=%s [deg].\r\n"},
    {1074, "> Space group: %s.\r\n"},
    {1075, "> %d molecule(s): "},
    {1076, "> No molecules.\r\n"},
    {1077, "> Atoms in unit cell: %s.\r\n"},
    {1078, "> No (single) atoms defined.\r\n"},
    {1079, "Diffraction data not used.\r\n"},
    {1080, "Diffraction data: Fhkl parameters.\r\n"},
    {1081, "Diffraction data: %d exp. peak(s); 2theta=%g..%g [deg].\r\n"},
    {1082, "Diffraction data: not defined.\r\n"},
    {1083,
     "Simple repulsion potential|Lennard-Jones potential|Hofmann potential|No potential energy used in "
     "optimization|Simple repulsion potential with charges|Potential: Not defined"},
    {1084,
     "Optimization method: Not defined.|Global optimization (simulated annealing).|Local optimization "
     "(\"refinement\")."},
    {1085, "> Seed range: %d through %d."},
    {1086, "> Seed value: %d."},
    {1087, "> Seed value: Default (1)."},
    {1088, "> Cost function balance: %s.\r\n> Speed: %s.\r\n"},
    {1089, "Advanced settings deviating from defaults:\r\n"},
    // The wizard's own checks of what the engine can run.
    {4800, "Enter all six cell parameters before you go on."},
    {4801, "The cell lengths must be greater than 0 (a = %1!g!, b = %2!g!, c = %3!g! \xC5)."},
    {4802,
     "The angles alpha = %1!g!, beta = %2!g! and gamma = %3!g! deg. do not make a cell: each must lie between 0 and "
     "180 deg., "
     "be smaller than the sum of the other two, and all three together must stay below 360 deg."},
    {4803,
     "No reflections lie in the 2theta range %1!g!..%2!g! deg. for this cell and space group at %3!g! \xC5.\nWiden the "
     "2theta range in the powder settings or check the cell and the wavelength."},
    {4804, "The atoms fill %1!d!% of the cell: more than fits. Check the molecule counts (per asymmetric unit) and Z."},
    {4805, "Diffraction data are used but none are defined: choose the data in step 4."},
    {4806, "Nothing to place: define molecules (step 2) or atoms (step 3)."},
    {4807, "The structure solution cannot start:\n%1"},
    {4821,
     "The space group %1 fixes %2 at %3!g! deg., but the cell has %4!g! deg.: correct the cell or choose another "
     "space group."},
    {4822,
     "Partly occupied: %1. The engine moves whole atoms and cannot find a site that atoms fill in part: this run "
     "places the site's share of atoms as whole atoms wherever the space group lets them stand, so expect a "
     "worse fit than the known structure's."},
    {4811,
     "> Chosen because every atom is placed: the run refines their positions.|"
     "> Chosen because no atom is placed: the search starts from random positions, with several seeds.|"
     "> Chosen because not every atom is placed: the search starts from random positions, with several seeds.|"
     "> Chosen on the optimization page."},
    {4820,
     "The atoms fill %1!d!% of the cell; no crystal fills more than %2!d!%. Check the molecule counts (per "
     "asymmetric unit) and Z."},
    {996, "The parameters below deal with the flexibility of molecules."},
    {997, "Set 1 to use flexible molecules, 0 otherwise (default: 0)"},
    {998, "Define the flexibility parameter \"stiffness\" (minimum: 0, maximum: 5000, default: 400)"},
    {999, "Define the weighting factor for molecule distortion energy (minimum: 0, maximum: 10, default: 1)"},
    {1000, "The parameters below are the maximum shift length of molecules"},
    {1001,
     "Define the maximum shift length of molecules (in \xC5) in the initialization phase (phase 0).\nMinimum 0.01, "
     "maximum 10, default 3"},
    {1002,
     "Define the maximum shift length of molecules (in \xC5) in the first optimization phase (phase 1).\nMinimum 0.01, "
     "maximum 10, default 3"},
    {1003,
     "Define the maximum shift length of molecules (in \xC5) in the second optimization phase (phase 2).\nMinimum "
     "0.01, maximum 10, default 3"},
    {1004,
     "Define the maximum shift length of molecules (in \xC5) in the third optimization phase (phase 3).\nMinimum 0.01, "
     "maximum 10, default 0.5"},
    {1005, "The parameters below are the maximum rotation angles of molecules"},
    {1006,
     "Define the maximum rotation angle of molecules (in degrees) in the initialization phase (phase 0).\nMinimum 0.1, "
     "maximum 360, default 270"},
    {1007,
     "Define the maximum rotation angle of molecules (in degrees) in the first optimization phase (phase 1).\nMinimum "
     "0.1, maximum 360, default 180"},
    {1008,
     "Define the maximum rotation angle of molecules (in degrees) in the second optimization phase (phase 2).\nMinimum "
     "0.1, maximum 360, default 90"},
    {1009,
     "Define the maximum rotation angle of molecules (in degrees) in the third optimization phase (phase 3).\nMinimum "
     "0.1, maximum 360, default 25"},
    {1011,
     "Define the maximum rotation angle of a molecule part (in degrees) around a rotatable bond.\nMinimum 0.1, maximum "
     "360, default 270"},
    {1012,
     "Define the maximum shift length of molecules (in \xC5) during intermediate local optimizations "
     "(\"quench\").\nMinimum 0.01, maximum 10, default 3"},
    {1013,
     "Define the maximum rotation angle of molecules (in degrees) during intermediate local optimizations "
     "(\"quench\").\nMinimum 0.1, maximum 360, default 90"},
    {1014,
     "Define the maximum rotation angle of a molecule part (in degrees) around a rotatable bond during intermediate "
     "local optimizations (\"quench\").\nMinimum 0.1, maximum 360, default 90"},
    {1015, "The parameters below deal with local optimization (\"refinement\")"},
    {1016,
     "Define the maximum shift length of molecules (in \xC5) during first part of local optimization "
     "(\"refinement\").\nMinimum 0.01, maximum 10, default 0.1"},
    {1017,
     "Define the maximum shift length of molecules (in \xC5) during second part of local optimization "
     "(\"refinement\").\nMinimum 0.01, maximum 10, default 0.1"},
    {1018,
     "Define the maximum rotation angle of molecules (in degrees) during first part of local optimization "
     "(\"refinement\").\nMinimum 0.1, maximum 360, default 0.5"},
    {1019,
     "Define the maximum rotation angle of molecules (in degrees) during second part of local optimization "
     "(\"refinement\").\nMinimum 0.1, maximum 360, default 0.5"},
    {1020,
     "Define the maximum rotation angle of a molecule part (in degrees) around a rotatable bond during first part of "
     "local optimization (\"refinement\").\nMinimum 0.1, maximum 360, default 270"},
    {1021,
     "Define the maximum rotation angle of a molecule part (in degrees) around a rotatable bond during second part of "
     "local optimization (\"refinement\").\nMinimum 0.1, maximum 360, default 270"},
    {1022, "The parameters below describe the maximum shift lengths of atoms"},
    {1023,
     "Define the maximum shift length of atoms (in \xC5) in initialization phase (phase 0).\nMinimum 0.01, maximum 10, "
     "default 1.5"},
    {1024,
     "Define the maximum shift length of atoms (in \xC5) in first optimization phase (phase 1).\nMinimum 0.01, maximum "
     "10, default 0.9"},
    {1025,
     "Define the maximum shift length of atoms (in \xC5) in second optimization phase (phase 2).\nMinimum 0.01, "
     "maximum 10, default 0.5"},
    {1026,
     "Define the maximum shift length of atoms (in \xC5) in third optimization phase (phase 3).\nMinimum 0.01, maximum "
     "10, default 0.3"},
    {1027,
     "The parameters below describe the maximum shift length of atoms during local optimization (\"refinement\")"},
    {1028,
     "Define the maximum shift length of atoms (in \xC5) during first part of local optimization "
     "(\"refinement\").\nMinimum 0.01, maximum 10, default 2.7"},
    {1029,
     "Define the maximum shift length of atoms (in \xC5) during second part of local optimization "
     "(\"refinement\").\nMinimum 0.01, maximum 10, default 0.8"},
    {1030, "The parameters below deal with smooth intensity differences"},
    {1031, "Define if to use smoothing of R-factor hypersurface (1) or not (0). Default is 0"},
    {1032, "Define the exponent coefficient of the R-factor smoothing function.\nMinimum 0, maximum 100, default 3"},
    {1033,
     "Define the overall temperature factor B0 (minimum 0, maximum 100, default 1.3)\nor leave this field blank to let "
     "the kernel optimize the value automatically."},
    {1034, "The parameters below deal with the check of peak positions"},
    {1035,
     "Define if to check the agreement of experimental and calculated peak positions in order to verify unit cell "
     "parameters (1=yes, 0=no, default is 1)."},
    {1036, "Define the maximum average deviation of peak positions.\nMinimum 0, maximum 1, default 0.05"},
    {1037, "The parameters below deal with R-factor calculation"},
    {1038,
     "Define if to use profile instead of peaks in order to avoid problems in peak assignment (1=yes, 0=no, default is "
     "0)."},
    {1039, "Define the profile step size in profile calculation.\nMinimum 0.001, maximum 0.5, default 0.01"},
    {1040, "Define the full width of profile at half maximum (FWHM).\nMinimum 0.01, maximum 1, default 0.15"},
    {1041,
     "Define if to increase the R-factor contribution of peaks at large 2theta values (1=yes, 0=no, default is 0)."},
    {1042,
     "Define the angle above which intensity difference contribution is increased.\nMinimum 5, maximum 120, default "
     "25"},
    {1043, "Define the maximum weighting factor for high-angle contributions.\nMinimum 1, maximum 100, default 10"},
    {1044, "The parameters below deal with the automatic determination of the starting Monte-Carlo temperature"},
    {1045,
     "Define if to determine the starting \"temperature\" for simulated annealing automatically (1=yes, 0=no, default "
     "is 0)."},
    {1046,
     "Define the minimum percentage of accepted changes for start of simulated annealing.\nInteger values from 1 "
     "through 99, default is 75."},
    {1047,
     "Define the maximum search \"temperature\" before start of simulated annealing.\nMinimum 1, maximum 10000, "
     "default 10000"},
    {1048, "The parameters below deal with intermediate local optimizations (\"quenches\")"},
    {1049, "Define if to perform short local optimizations after extensive modifications (1=yes, 0=no, default is 0)"},
    {1050,
     "Define the minimum number of intermediate quench steps.\nInteger values from 1 through 1000, default is 10."},
    {1051, "The parameters below define the simulated annealing \"temperature\" for \"refinement\""},
    {1052,
     "Define the control parameter \"temperature\" for first part of local optimization (\"refinement\").\nMinimum "
     "0.0000001, maximum 0.1, default 0.0001"},
    {1053,
     "Define the control parameter \"temperature\" for second part of local optimization (\"refinement\").\nMinimum "
     "0.0000001, maximum 0.1, default 0.00001"},
    {1054, "The parameters below deal with the calculation of Monte-Carlo steps per temperature step"},
    {1055,
     "Define the minimum number of Monte-Carlo steps per T-step in initialization phase (phase 0).\nInteger values "
     "from 1 through 10000, default is 10."},
    {1056,
     "Define the minimum number of Monte-Carlo steps per T-step in first optimization phase (phase 1).\nInteger values "
     "from 1 through 10000, default is 10."},
    {1057,
     "Define the minimum number of Monte-Carlo steps per T-step in second optimization phase (phase 2).\nInteger "
     "values from 1 through 10000, default is 10."},
    {1058,
     "Define the minimum number of Monte-Carlo steps per T-step in third optimization phase (phase 3).\nInteger values "
     "from 1 through 10000, default is 10."},
    {1059, "The parameters below deal with simulated annealing"},
    {1060,
     "Define the initial control parameter value \"temperature\" for simulated annealing.\nMinimum 0.0000001, maximum "
     "10000, default 0.5"},
    {1061, "Define the reduction factor for control parameter.\nMinimum 0.1, maximum 0.999, default 0.9"},
    {1062,
     "Define the tlimit where simulated annealing stops when t reaches tlimit.\nMinimum 0.0000001, maximum 0.1, "
     "default 0.001"},
    {1063,
     "Define the number of equilibration steps per degree-of-freedom in initialization phase.\nInteger value from 1 "
     "through 10000, default is 300"},
    {1113, "The parameters below deal with the merging of reflections"},
    {1114,
     "Define if to reduce the influence of |F(hkl)| differences, if |F(hkl)| is greater than zero: 1 = yes, 0 = no. "
     "Default: 0."},
    {1115,
     "Provided that individual Friedel reflections are present in the hkl input data, use average for Friedel "
     "reflections (1) or not (0). Default: 0."},
    {1116,
     "Provided that individual symmetry equivalent reflections are present in the hkl input data, use average for "
     "symmetry equivalent reflections (1) or not (0). Default: 0."},
    {1117, "The parameters below deal with (precession) geometry"},
    {1118,
     "Provided that precession geometry has been used in the electron diffraction experiment, define if to modify the "
     "calculated intensities accordingly (1) or not (0). Default: 0."},
    {1119,
     "Define the precession angle alpha used in the electron diffraction experiment. Minimum: 0, maximum: 90 degrees. "
     "Default: 0."},
    {985,
     "$$Flexibility|"
     "$>Use flexible molecules|"
     "$>Flexibility parameter|"
     "$>Weighting factor for molecule distortion energy|"
     "$$Maximum shift of molecules [\xC5"
     "]|"
     "$>...in initialization phase (phase 0)|"
     "$>...in first optimization phase (phase 1)|"
     "$>...in middle optimization phase (phase 2)|"
     "$>...in final optimization phase (phase 3)|"
     "$$Maximum rotation of molecules [deg]|"
     "$>...in initialization phase (phase 0)|"
     "$>...in first optimization phase (phase 1)|"
     "$>...in middle optimization phase (phase 2)|"
     "$>...in final optimization phase (phase 3)"},
    {991,
     "$$More parameters|"
     "$>Max. rotation of molecule part [deg] around rotatable bond|"
     "$>Max. shift of molecules [\xC5"
     "] during intermediate local optimizations|"
     "$>Max. rotation of molecules [deg] during intermediate local optimizations|"
     "$>Max. rotation of molecule part [deg] around rotatable bond during intermed. loc. opt.|"
     "$$Local optimization (\"refinement\")|"
     "$>Max. shift of mol. [\xC5"
     "] during first part of local opt.|"
     "$>Max. shift of mol. [\xC5"
     "] during second part of local opt.|"
     "$>Max. rot. of mol. [deg] during first part of local opt.|"
     "$>Max. rot. of mol. [deg] during second part of local opt.|"
     "$>Max. rot. of mol part [deg] during first part of local opt.|"
     "$>Max. rot. of mol. part [deg] during second part of local opt."},
    {1158,
     "$$Position|"
     "$>Allow molecule atoms to be placed on special positions"},
    {992,
     "$$Maximum shift lengths of atoms [\xC5"
     "]|"
     "$>...in initialization phase (phase 0)|"
     "$>...in first optimization phase (phase 1)|"
     "$>...in middle optimization phase (phase 2)|"
     "$>...in final optimization phase (phase 3)|"
     "$$Local optimization (\"refinement\")|"
     "$>Max. shift of atoms [\xC5"
     "] during first part of local opt. (\"refinement\")|"
     "$>Max. shift of atoms [\xC5"
     "] during second part of local opt. (\"refinement\")"},
    {993,
     "$$Smooth intensity differences|"
     "$>Smoothing of R-factor hypersurface|"
     "$>Exponent coefficient of R-factor smoothing function|"
     "$$Temperature factor|"
     "$>Overall temperature factor B0|"
     "$$Check of peak positions|"
     "$>Check agreement of exp. and calc. peak positions in order to verify unit cell parameters|"
     "$>Maximum average deviation of peak positions|"
     "$$R-factor calculation|"
     "$>Use profile instead of peaks in order to avoid problems in peak assignment|"
     "$>Profile step size in profile calculation|"
     "$>Full width at half maximum (FWHM)|"
     "$>Increase R-factor contribution of peaks at large 2theta values|"
     "$>Angle above which intensity difference contribution is increased|"
     "$>Max. weighting factor for high-angle contributions"},
    {1110,
     "$$Merge reflections;"
     "$>Use average for Friedel reflections;"
     "$>Use average for symmetry equivalent reflections;"
     "$>Reduce influence of |F(hkl)| differences, if |F(hkl)| > 0;"
     "$$Geometry;"
     "$>Use precession geometry;"
     "$>Precession angle alpha"},
    {994,
     "$$Automatic determination of starting Monte-Carlo temperature|"
     "$>Automatically determine starting \"temperature\" fo simulated annealing|"
     "$>Minimum percentage of accepted changes for start of simulated annealing|"
     "$>Maximum search \"temperature\" before start of simulated annealing|"
     "$$Intermediate local optimizations (\"quenches\")|"
     "$>Perform short local optimization after extensive modifications|"
     "$>Minimum number of intermediate quench steps|"
     "$$Simulated annealing \"temperature\" for refinement|"
     "$>Control parameter \"temperature\" for first part of local optimization (\"refinement\")|"
     "$>Control parameter \"temperature\" for second part of local optimization (\"refinement\")"},
    {995,
     "$$Calculation of Monte-Carlo steps per temperature step|"
     "$>Minimum number of Monte-Carlo steps per T-step in initialization phase|"
     "$>Minimum number of Monte-Carlo steps per T-step in first optimization phase (phase 1)|"
     "$>Minimum number of Monte-Carlo steps per T-step in second optimization phase (phase 2)|"
     "$>Minimum number of Monte-Carlo steps per T-step in third optimization phase (phase 3)|"
     "$$Simulated annealing|"
     "$>Initial control parameter value \"temperature\" for simulated annealing|"
     "$>Reduction factor for control parameter|"
     "$>Simulated annealing stops when t reaches t-limit|"
     "$>Equilibration steps per degree-of-freedom in initialization phase"},
};

// WS_CHILD lets the template live inside another window, here as a page of a sheet, and WS_CAPTION
// goes with the caption, which a property sheet uses as the page's tab label. DS_SETFONT announces
// that the template carries a point size and a face name; the 8 and "MS Shell Dlg" in AdvancedPage
// depend on it. That font also sets the size of a dialog unit, so another size or face rescales
// the whole page. WS_VISIBLE is left out because a property sheet shows its pages itself.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
// LVS_REPORT gives the list columns, such as the "Content" column that the introductions mention.
// At most one row can be selected, which suits the single description field below, and
// LVS_SHOWSELALWAYS keeps that row marked when the focus moves away. LVS_NOSORTHEADER stops the
// header from acting as buttons: the rows make sense in table order alone, since a "$>" parameter
// belongs to the "$$" heading above it. With LVS_OWNERDRAWFIXED the list does not paint its rows;
// the page window receives WM_DRAWITEM and has to draw them, and WM_MEASUREITEM lets it set the
// row height.
constexpr DWORD SettingsList =
    WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER;

// A page of expert parameters: what it is about, the settings list and the description of the
// selected row. The list is tall enough for the longest page's rows (28), so that none lies
// out of sight.
DialogTemplate AdvancedPage(UINT id, const char* caption, const char* intro)
{
    // The controls run from x = 7 to 7 + 326 = 333 on a page 340 wide. Downwards the introduction
    // ends at 25, the list fills 29 to 301 and the description 306 to 328, which leaves 7 of the
    // 335. The 28 rows are those of the molecules, headings included: 14 in string 985, 12 in 991
    // and 2 in 1158. Single atoms have 8 (992), diffraction 15 + 7 = 22 (993 and 1110),
    // optimization 10 + 10 = 20 (994 and 995). A taller list must push the description and the
    // page height down by the same amount.
    return {
        id,
        caption,
        PageStyle,
        0,
        0,
        340,
        335,
        8,
        "MS Shell Dlg",
        {
            {"STATIC", IDC_STATIC, intro, WS_VISIBLE, 7, 7, 326, 18},
            {"SysListView32", 1305, "", SettingsList, 7, 29, 326, 272},
            {"STATIC", 1276, "", WS_VISIBLE, 7, 306, 326, 22},
        },
    };
}

// The elements come from function calls, so the array is filled during dynamic initialisation, and
// a static initialiser in another source file may run before that. The list has id 1305 and the
// description field 1276 on each of the four pages, so a control must be looked up in its own
// page's window, not by id across the sheet. Each introduction holds one line break and needs at
// least two lines, for which the builder allows 18 units. A page added here reaches both the span
// and the installing loop with no other change in this table.
const DialogTemplate AdvancedPages[] = {
    AdvancedPage(328, "Molecules",
                 "Advanced settings for the handling of molecules.\nClick on a value in the \"Content\" column to "
                 "change its corresponding setting."),
    AdvancedPage(329, "Single atoms",
                 "Advanced settings for the handling of single atoms.\nClick on a value in the \"Content\" column "
                 "to change its corresponding setting."),
    AdvancedPage(330, "Diffraction",
                 "Advanced settings for the handling of peaks, intensities and R-factor calculation.\nClick on a "
                 "value in the \"Content\" column to change its corresponding setting."),
    AdvancedPage(331, "Optimization",
                 "Advanced settings for the optimization.\nClick on a value in the \"Content\" column to change "
                 "its corresponding setting."),
};

}  // namespace

// The entries mark their inserts in two ways, and each must be formatted in the matching one.
// Texts such as 1073 and 1081 use printf marks, filled in the order they stand: 1081 takes an int
// for %d, then two doubles for %g, so a dropped or swapped mark shifts what follows. Texts such as
// 4801 and 4821 number their inserts, %3!g! being the third argument, so a reworded sentence may
// use them in another order. The ids are not ascending (4822 stands before 4811, and 985 follows
// 1119), so a lookup cannot bisect the span.
std::span<const StringResource> SolutionSetupStrings()
{
    // Some entries pack a list into one string, split at '|' with none at the end: 1083 holds six
    // potentials, 1084 three methods, 4811 four reasons, and 985 has 13 bars for its 14 rows. A
    // part is known by its position alone, so inserting one renumbers those behind it. String 1110
    // splits at ';' instead, because its row about |F(hkl)| contains bars and would be torn apart.
    // The byte \xC5 is the angstrom sign in Windows code page 1252; a hex escape swallows each hex
    // digit after it, so a following digit or letter a to f needs a break in the literal.
    return Strings;
}

// Lends the templates as data, while InstallSolutionSetupTables hands the same objects on for
// installing. The span has four elements in array order, from index 0 for page 328 (Molecules) to
// index 3 for page 331 (Optimization). It refers to AdvancedPages itself and builds nothing on the
// call, so its contents can be read once that array's dynamic initialisation has run.
std::span<const DialogTemplate> SolutionSetupDialogs()
{
    // Nothing in these templates ties a row to its description. Descriptions 996 to 1009 match the
    // 14 rows of string 985 one for one, and 1044 to 1053 the 10 rows of 994, but adding a row
    // number to a first id does not work throughout: the headings "More parameters" in 991 and
    // "Temperature factor" in 993 have no description, and 1110 puts its |F(hkl)| row third while
    // description 1114 comes first in its block. The ranges and defaults in the descriptions are
    // words that check nothing, so code that applies such limits has to change together with them.
    return AdvancedPages;
}

// Hands over the page templates and leaves the strings alone; those go out through
// SolutionSetupStrings, so the sheet needs both. Call it after static initialisation is done,
// because AdvancedPages is filled in that phase.
void InstallSolutionSetupTables()
{
    // The reference makes the loop pass on the static templates themselves instead of copies with
    // their control lists. The length comes from the array, so there is no count to adjust when a
    // page is added or removed.
    for (const DialogTemplate& page : AdvancedPages)
        InstallDialogTemplate(page);
}

}  // namespace resources
