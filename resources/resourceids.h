// The resource ids that more than one part of the program names: commands one part handles and
// another posts or routes, strings several handlers show, dialogs and controls the tests drive.
// Each id has one name here, by which the tables of resources/ define it too; an id that one file
// of code alone names stays beside that file's code.
#pragma once

#include "platform/core/types.h"

// Commands of the structure, picture and pane menus that several views route or post.
constexpr UINT ID_ATOMIC_PARAMETERS = 32779;
constexpr UINT ID_EDIT_ATOM_TYPES = 32780;
constexpr UINT ID_EDIT_BOND_TYPES = 32781;
constexpr UINT ID_DELETE_OBJECTS = 32785;
constexpr UINT ID_BUILD_FILTER_OFF = 32787;
constexpr UINT ID_COORDINATE_SYSTEM = 32810;
constexpr UINT ID_LEGEND = 32811;
constexpr UINT ID_REPRESENTATION = 32812;
constexpr UINT ID_REDRAW_PICTURE = 32901;
constexpr UINT ID_BUILD_MOLECULE_CAGE_OFF = 32940;
// The picture repaints from its buffer, so that its notes on building restrictions are current.
constexpr UINT ID_REFRESH_PICTURE = 32943;
constexpr UINT ID_EDIT_ATOM_PARAMETERS = 32959;
constexpr UINT ID_LIST_SAVE_AS = 32985;
constexpr UINT ID_EDIT_INVERT_SELECTION = 32994;
constexpr UINT ID_PANE_UPDATE = 32997;
constexpr UINT ID_SAVE_STRUCTURE_AS = 33077;
constexpr UINT ID_FILE_SAVE_GRAPHICS = 33079;
constexpr UINT ID_HELP_MANUAL_QUICKSTART = 33123;
constexpr UINT ID_WINDOW_CLOSE_ALL = 32834;
constexpr UINT ID_FILE_NEW_MOLECULE = 33122;
constexpr UINT ID_VIEW_PROGRESSPANE = 33067;  // the progress pane's command and pane id

// The powder commands of the document and its diagram pane.
constexpr UINT ID_POWDER_SETTINGS = 33054;
constexpr UINT ID_DIAGRAM_SETTINGS = 33055;
constexpr UINT ID_SAVE_DIFFRACTION_DATA = 33061;
constexpr UINT ID_STICK_PATTERN = 33071;
constexpr UINT ID_PROFILE_PATTERN = 33072;

// Structure solution: the document's commands, and the main frame's that they post.
constexpr UINT ID_SOLVE_WITH_WIZARD = 33049;  // the main frame's: run the wizard and start
constexpr UINT ID_AUTO_BUILD_SETTINGS = 33052;
constexpr UINT ID_AUTO_BUILD = 33053;
constexpr UINT ID_DETERMINE_SPACE_GROUP = 33062;
constexpr UINT ID_FIND_SYMMETRY = 33063;
constexpr UINT ID_SOLVE_STRUCTURE = 33066;
constexpr UINT ID_REFINE = 33075;  // the document's Refine command
constexpr UINT ID_REFINE_STRUCTURE = 33076;  // the main frame's: refinement dialog and run
constexpr UINT ID_STOP_STRUCTURE_SOLUTION = 33088;
constexpr UINT ID_START_STRUCTURE_SOLUTION = 33089;

// The main frame's menu, icon and standard toolbar; the Build toolbar.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_BUILD_TOOLBAR = 132;

// Dialogs and controls.
constexpr UINT IDD_REFINE = 283;
constexpr UINT IDC_MOL_IDENTIFIER = 1538;
constexpr UINT IDC_MOL_FROM_FILE = 1540;
constexpr UINT IDC_MOL_PLACE = 1564;
constexpr UINT IDC_MOL_MORE = 1568;
constexpr UINT IDC_MOL_LESS = 1569;
constexpr UINT IDC_MOL_TOTAL = 1570;

// Strings of opening files and of searching them.
constexpr UINT IDS_CONVERSION_FAILED = 109;
constexpr UINT IDS_NO_STRUCTURES = 110;
constexpr UINT IDS_PAGE_OF = 446;
constexpr UINT IDS_OLD_SETTINGS_TAKEN_OVER = 1157;

// Strings of importing diffraction data.
constexpr UINT IDS_DIFF_EQUIVALENTS_FOUND = 1111;
constexpr UINT IDS_DIFF_NO_EQUIVALENTS = 1112;
constexpr UINT IDS_PEAKS_INVALID = 1138;
constexpr UINT IDS_PEAKS_INVALID_COUNT = 1142;
constexpr UINT IDS_REFLECTIONS_READ = 1150;

// Strings of the building operations' progress and results.
constexpr UINT IDS_NOTHING_TO_ADD = 116;  // the Add Atoms dialog's: no atom, operation or code given
constexpr UINT IDS_POINT_SIZE_IGNORED = 145;
constexpr UINT IDS_FILLING_UNIT_CELL = 307;
constexpr UINT IDS_SUCCESS_ATOMS = 310;
constexpr UINT IDS_CONNECTING = 311;
constexpr UINT IDS_SUCCESS_BONDS = 312;
constexpr UINT IDS_ADDING_ALL_ATOMS = 313;
constexpr UINT IDS_FILLING_SPHERE_CYCLES = 320;  // "… %d (of %d) cycles run …"
constexpr UINT IDS_FILLING_COORDINATION = 321;  // "… %d (of %d) atoms checked …"
constexpr UINT IDS_SUCCESS_MOLECULES = 323;
constexpr UINT IDS_COMPLETING_FRAGMENTS = 324;
constexpr UINT IDS_POLYMERIC = 325;
constexpr UINT IDS_MOLECULES_BREAK = 326;
constexpr UINT IDS_ADDING_POLYHEDRA = 327;
constexpr UINT IDS_SUCCESS_POLYHEDRA = 328;
constexpr UINT IDS_USER_BREAK_ATOMS = 329;

// Strings of writing pictures.
constexpr UINT IDS_SUCCESS = 337;
constexpr UINT IDS_WRITING_METAFILE = 341;
constexpr UINT IDS_METAFILE_FAILED = 342;

// Strings of the object information.
constexpr UINT IDS_INFO_ATOM_TYPE = 471;
constexpr UINT IDS_INFO_ATOM_CODE_2 = 477;

// Strings of the engine's runs and their files.
constexpr UINT IDS_SCRIPT_FILTER = 705;
constexpr UINT IDS_SCRIPT_FILE = 736;
constexpr UINT IDS_POTENTIAL_FILE = 737;
constexpr UINT IDS_PEAK_FILE = 738;
constexpr UINT IDS_SPACEGROUP_FILE = 787;
constexpr UINT IDS_CONFIGURATION_FILE = 800;
constexpr UINT IDS_SAVE_SCRIPT_AS = 801;
constexpr UINT IDS_REFLECTION_FILE = 832;
constexpr UINT IDS_RFACTOR = 892;
constexpr UINT IDS_NO_RFACTOR = 893;
constexpr UINT IDS_RESULT_NOT_LISTED = 898;  // a calculated configuration joins no list
constexpr UINT IDS_PATTERN_CANCELLED = 961;

// The wizards' button texts.
constexpr UINT IDS_WIZARD_BACK = 859;
constexpr UINT IDS_WIZARD_NEXT = 860;
constexpr UINT IDS_WIZARD_CANCEL = 861;
constexpr UINT IDS_WIZARD_FINISH = 862;
