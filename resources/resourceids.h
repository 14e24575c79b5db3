// The resource ids that more than one part of the program names: every command (the menus,
// accelerators, toolbars and prompts of resources/ name it beside the part that handles it), every
// menu and toolbar, strings several handlers show, dialogs and controls the tests drive. Each id
// has one name here, by which the tables of resources/ define it too; an id that one file of code
// alone names with its table stays beside that file's code.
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

// The main frame's menu, icon and standard toolbar; its other toolbars.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_BUILD_TOOLBAR = 132;
constexpr UINT IDR_PICTURE_TOOLBAR = 137;
constexpr UINT IDR_TRACKING_TOOLBAR = 141;
constexpr UINT IDR_MEASURE_TOOLBAR = 227;
// The document template's menu and strings.
constexpr UINT IDR_PELORINTYPE = 130;
// Context menus: the document view's Edit menu; the picture's menus of the building restrictions
// (on the status icons), nothing selected, objects selected, the coordinate system and the legend
// (the menus for nothing or objects selected hold a pop-up for a structure with a cell, then one
// for a structure without); the diffraction diagram's; the list panes', one pop-up per pane kind.
constexpr UINT IDR_POPUP_EDIT = 119;
constexpr UINT IDR_POPUP_RESTRICTIONS = 211;
constexpr UINT IDR_POPUP_PICTURE = 238;
constexpr UINT IDR_POPUP_SELECTION = 995;
constexpr UINT IDR_POPUP_COORDSYSTEM = 996;
constexpr UINT IDR_POPUP_LEGEND = 997;
constexpr UINT IDR_POPUP_DIAGRAM = 243;
constexpr UINT IDR_LIST_PANE_MENUS = 216;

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
constexpr UINT IDS_MOLECULE_FILE = 790;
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

// Commands that one part handles, named by the menus, accelerators and toolbars of resources/.

// The document's commands that build and destroy the structure picture: the Build menu, the Build
// toolbar and the picture's context menus. Fills and additions:
constexpr UINT ID_BUILD_FILL_SUPER_CELL = 32791;
constexpr UINT ID_BUILD_FILL_UNIT_CELL = 32792;
constexpr UINT ID_BUILD_FILL_CELL_RANGE = 32793;
constexpr UINT ID_BUILD_FILL_BOX = 32794;
constexpr UINT ID_BUILD_FILL_SPHERE = 32795;
constexpr UINT ID_BUILD_ADD_ATOMS = 32797;
constexpr UINT ID_BUILD_SPHERES = 32798;
constexpr UINT ID_BUILD_COORDINATION_SPHERES = 32799;
constexpr UINT ID_BUILD_MOLECULES = 32800;
constexpr UINT ID_BUILD_COMPLETE_FRAGMENTS = 32801;
constexpr UINT ID_BUILD_FIXED_SPHERES = 32911;
constexpr UINT ID_BUILD_FILL_COORDINATION_SPHERES = 32912;
constexpr UINT ID_BUILD_ADD_ALL_ATOMS = 32939;
constexpr UINT ID_BUILD_ADD_CELL_EDGES = 33087;
constexpr UINT ID_BUILD_ADD_UNIT_CELL_EDGES = 32862;
// The rules of building and what is built by them.
constexpr UINT ID_BUILD_FILTER = 32786;
constexpr UINT ID_BUILD_CONNECTIVITY = 32788;
constexpr UINT ID_BUILD_CONNECT_ATOMS = 32802;
constexpr UINT ID_BUILD_MOLECULE_CAGE = 32938;
constexpr UINT ID_BUILD_INSERT_BOND = 33013;
constexpr UINT ID_BUILD_ADD_POLYHEDRA_SELECTED = 32863;
constexpr UINT ID_BUILD_ADD_POLYHEDRA = 33041;
constexpr UINT ID_BUILD_ADD_POLYHEDRA_NOW = 32927;
// Destroying.
constexpr UINT ID_DESTROY_MOLECULES = 32852;
constexpr UINT ID_DESTROY_NON_BONDED_ATOMS = 32853;
constexpr UINT ID_DESTROY_ALL = 32854;
constexpr UINT ID_DESTROY_POLYHEDRA = 32926;
constexpr UINT ID_DESTROY_FRAGMENT = 32928;
constexpr UINT ID_DESTROY_ATOMS = 32929;
constexpr UINT ID_DESTROY_BONDS = 32930;
constexpr UINT ID_DESTROY_ATOM_LABELS = 32931;
constexpr UINT ID_DESTROY_BOND_LABELS = 32932;
constexpr UINT ID_DESTROY_TEXT = 32933;
constexpr UINT ID_DESTROY_CELL_EDGES = 33086;

// The document's other commands: loading a structure.
constexpr UINT ID_FILE_LOAD_STRUCTURE = 32936;
// The picture's commands.
constexpr UINT ID_ORIENTATION = 32814;
constexpr UINT ID_ROTATE_STRUCTURE = 32816;
constexpr UINT ID_SHIFT_STRUCTURE = 32817;
constexpr UINT ID_CENTER_OF_ROTATION = 32865;
constexpr UINT ID_PICTURE_WIRE_MODEL = 32872;
constexpr UINT ID_PICTURE_BALL_AND_STICK = 32874;
constexpr UINT ID_PICTURE_SPACE_FILLING = 32875;
constexpr UINT ID_PICTURE_PERSPECTIVE = 32876;
constexpr UINT ID_PICTURE_DEPTH_CUEING = 32877;
constexpr UINT ID_PICTURE_LIGHTING = 32878;
constexpr UINT ID_PICTURE_STEREO = 32880;
constexpr UINT ID_PICTURE_ELLIPSOIDS = 32886;
constexpr UINT ID_PICTURE_RENDERING = 32892;
constexpr UINT ID_RESET_ORIENTATION = 32903;
constexpr UINT ID_CENTER_OF_ROTATION_NOW = 32993;
constexpr UINT ID_PICTURE_AXES = 33035;
constexpr UINT ID_AUTO_FORMAT = 32832;
// The structure's data.
constexpr UINT ID_FILE_PROPERTIES = 32775;
constexpr UINT ID_BIBLIOGRAPHIC_DATA = 32776;
constexpr UINT ID_EDIT_CELL = 32777;
constexpr UINT ID_EDIT_SPACE_GROUP = 32778;
constexpr UINT ID_INSERT_ATOM = 32934;
constexpr UINT ID_VIEW_UPDATE_ALL = 33033;
constexpr UINT ID_ATOM_TYPES = 33036;
constexpr UINT ID_TRANSFORM_TO_P1 = 33106;
// Types and designs.
constexpr UINT ID_EDIT_ATOM_DESIGNS = 32914;
constexpr UINT ID_EDIT_BOND_DESIGNS = 32915;
constexpr UINT ID_EDIT_POLYHEDRON_DESIGNS = 32925;
constexpr UINT ID_COPY_STYLE = 32923;
constexpr UINT ID_PASTE_STYLE = 32924;
constexpr UINT ID_ATOM_DESIGNS = 33038;
constexpr UINT ID_BOND_DESIGNS = 33039;
constexpr UINT ID_POLYHEDRON_DESIGNS = 33040;
constexpr UINT ID_CELL_EDGES_DESIGN = 33111;
// Labels and texts.
constexpr UINT ID_ATOM_LABELS = 32804;
constexpr UINT ID_BOND_LABELS = 32805;
constexpr UINT ID_TEXT = 32806;
constexpr UINT ID_ADD_LABELS = 32858;
constexpr UINT ID_ADD_TEXT = 32860;
constexpr UINT ID_EDIT_BOND_LABELS = 32917;
constexpr UINT ID_EDIT_ATOM_LABELS = 32918;
constexpr UINT ID_ADD_ATOM_LABELS = 32920;
constexpr UINT ID_ADD_BOND_LABELS = 32921;
constexpr UINT ID_EDIT_TEXT = 32922;

// The document's Structure and Diffraction commands that it alone handles.
constexpr UINT ID_START_REFINEMENT = 33091;
constexpr UINT ID_INSERT_DIFFRACTION_DATA = 33060;

// The structure view's commands: those it handles or sends.
constexpr UINT ID_VIEW_PAGEVIEW = 32820;
constexpr UINT ID_VIEW_CENTER_ADJUST = 32868;
constexpr UINT ID_VIEW_GRID = 32888;
constexpr UINT ID_VIEW_OPEN_FACES = 32889;
constexpr UINT ID_VIEW_ADJUST = 32944;
constexpr UINT ID_FILE_SAVE_MOLECULES = 33078;
// The commands that open the picture's dialogs, the mode commands and the selection commands.
constexpr UINT ID_BUILD_FILL_AREA = 32796;
constexpr UINT ID_VIEW_ADJUST_SETTINGS = 32813;
constexpr UINT ID_VIEW_GRID_SETTINGS = 32819;
constexpr UINT ID_VIEW_ROCKNROLL_SETTINGS = 32833;
constexpr UINT ID_VIEW_DIRECTION = 32864;
constexpr UINT ID_VIEW_ZOOM = 32871;
constexpr UINT ID_TRACKING_ROTATE_XY = 32894;
constexpr UINT ID_VIEW_ROCKNROLL = 32902;
constexpr UINT ID_TRACKING_ROTATE_Z = 32905;
constexpr UINT ID_TRACKING_SHIFT = 32906;
constexpr UINT ID_TRACKING_ENLARGEMENT = 32907;
constexpr UINT ID_TRACKING_DISTANCE = 32908;
constexpr UINT ID_TRACKING_NONE = 32909;
constexpr UINT ID_BUILD_INSERT_BONDS = 32913;
constexpr UINT ID_VIEW_HIDE = 32937;
// The tools: object information, and measuring distances, angles and torsion angles.
constexpr UINT ID_TOOL_OBJECT_INFO = 32828;
constexpr UINT ID_TOOL_MEASURE_DISTANCES = 32829;
constexpr UINT ID_TOOL_MEASURE_ANGLES = 32830;
constexpr UINT ID_TOOL_MEASURE_TORSIONS = 32831;
// The structure edits that start from the picture.
constexpr UINT ID_CHANGE_ATOM_TYPE = 33080;
constexpr UINT ID_CHANGE_BOND_LENGTH = 33081;
constexpr UINT ID_ROTATABLE_BOND = 33113;

// The document window's commands: its panes.
constexpr UINT ID_PANE_NEXT = 33042;
constexpr UINT ID_PANE_PREVIOUS = 33043;
constexpr UINT ID_DIFFRACTION_DIAGRAM = 33044;
constexpr UINT ID_STRUCTURE_PICTURE = 33045;
constexpr UINT ID_ARRANGE_PANES = 33046;
constexpr UINT ID_MAXIMIZE_PANE = 33047;
// The data pane's commands: the lists, the data sheet, the results report, the distances and
// angles; and the configuration list.
constexpr UINT ID_LIST_ATOMIC_PARAMETERS = 32956;
constexpr UINT ID_LIST_CREATED_ATOMS = 32824;
constexpr UINT ID_LIST_BONDS = 32825;
constexpr UINT ID_LIST_ATOM_TYPES = 32963;
constexpr UINT ID_LIST_BOND_TYPES = 32964;
constexpr UINT ID_LIST_POLYHEDRA = 32969;
constexpr UINT ID_LIST_REFLECTIONS = 33103;
constexpr UINT ID_LIST_PEAKS = 33064;
constexpr UINT ID_DATA_SHEET = 33105;
constexpr UINT ID_RESULTS_REPORT = 33032;
constexpr UINT ID_DISTANCES_AND_ANGLES = 32826;
constexpr UINT ID_CONFIGURATION_LIST = 33070;

// The list pane's commands.
constexpr UINT ID_LIST_FORMAT = 32950;
constexpr UINT ID_LIST_SELECT_SITE_ATOMS = 32958;
constexpr UINT ID_LIST_SELECT_ALL_BONDS = 32960;
constexpr UINT ID_LIST_EDIT_ATOM_TYPES = 32965;
constexpr UINT ID_LIST_SELECT_TYPE_ATOMS = 32966;
constexpr UINT ID_LIST_EDIT_BOND_TYPES = 32967;
constexpr UINT ID_LIST_SELECT_TYPE_BONDS = 32968;
constexpr UINT ID_LIST_SELECT_ALL_POLYHEDRA = 32971;
constexpr UINT ID_LIST_DELETE_SITES = 33012;
constexpr UINT ID_LIST_SAVE_REFLECTIONS = 33056;
constexpr UINT ID_LIST_SAVE_PEAKS = 33114;
constexpr UINT ID_LIST_SAVE_SCAN_DATA = 33057;
constexpr UINT ID_CFG_SELECT = 33082;
constexpr UINT ID_CFG_AUTO_SELECTION = 33100;
constexpr UINT ID_CFG_ADD = 33107;
constexpr UINT ID_CFG_DELETE = 33108;
constexpr UINT ID_CFG_EDIT_COMMENT = 33110;

// The distance and angle list's commands.
constexpr UINT ID_DISTANG_SETTINGS = 32972;
constexpr UINT ID_DISTANG_ESD = 32975;
constexpr UINT ID_DISTANG_COORDINATION = 32976;
constexpr UINT ID_DISTANG_REPEAT_SYMBOL = 32977;
constexpr UINT ID_DISTANG_CODE_MATRIX = 32978;
constexpr UINT ID_DISTANG_CODE_ATOM = 32979;
constexpr UINT ID_DISTANG_UNIT_ANGSTROEM = 32980;
constexpr UINT ID_DISTANG_UNIT_PICOMETRE = 32981;
constexpr UINT ID_DISTANG_UNIT_NANOMETRE = 32982;
constexpr UINT ID_DISTANG_CODE_NONE = 32983;
constexpr UINT ID_DISTANG_ADD = 32988;

// The data sheet's and the results report's commands.
constexpr UINT ID_DATASHEET_SETTINGS = 32984;
constexpr UINT ID_RESULTS_PLAIN = 33073;
constexpr UINT ID_RESULTS_FORMATTED = 33074;
constexpr UINT ID_RESULTS_SMALL = 33083;
constexpr UINT ID_RESULTS_NORMAL = 33084;
constexpr UINT ID_RESULTS_CURRENT = 33101;
constexpr UINT ID_RESULTS_ALL = 33102;

// The diagram pane's commands.
constexpr UINT ID_DIAGRAM_ZOOM_OUT = 33022;
constexpr UINT ID_DIAGRAM_PREVIOUS_ZOOM = 33023;
constexpr UINT ID_DIAGRAM_SCALE_ABSOLUTE = 33024;
constexpr UINT ID_DIAGRAM_SCALE_RELATIVE = 33025;
constexpr UINT ID_DIAGRAM_SCALE_NONE = 33026;
constexpr UINT ID_DIAGRAM_MODE_ZOOMING = 33027;
constexpr UINT ID_DIAGRAM_MODE_TRACKING = 33028;

// The main frame's commands and status panes.
constexpr UINT ID_POTENTIAL_PARAMETERS = 33065;
constexpr UINT ID_SHOW_PROGRESS = 33068;
constexpr UINT ID_INDICATOR_PARMS = 32945;
constexpr UINT ID_INDICATOR_ATOMS = 32946;
constexpr UINT ID_INDICATOR_BONDS = 32947;
constexpr UINT ID_INDICATOR_POLYHEDRA = 32948;
constexpr UINT ID_INDICATOR_RFACTOR = 33109;
// The framework's help commands: the help mode in which the next item clicked shows its help
// (Shift+F1), help for the active window (F1).
constexpr UINT ID_CONTEXT_HELP = 57669;
constexpr UINT ID_HELP = 57670;

// The Help menu's manuals and web pages, and the online update.
constexpr UINT ID_HELP_MANUAL_TUTORIAL = 33125;
constexpr UINT ID_HELP_NEWS = 32998;
constexpr UINT ID_HELP_SUPPORT = 32999;
constexpr UINT ID_HELP_UPDATE_PAGE = 33115;
constexpr UINT ID_HELP_KNOWN_BUGS = 33116;
constexpr UINT ID_HELP_USING = 57668;
constexpr UINT ID_HELP_INDEX = 57666;
constexpr UINT ID_HELP_SEARCH = 33124;
constexpr UINT ID_HELP_ONLINE_UPDATE = 33118;

// The application's File commands.
constexpr UINT ID_FILE_SAVE_ALL = 32773;

// The program options.
constexpr UINT ID_TOOLS_OPTIONS = 32910;

// The search for structure files.
constexpr UINT ID_FILE_SEARCH = 32771;
