// Assigning peaks by hand: the assign-peaks dialog (313) with its diagram, and the diagram's
// cursors over a block (319), a pair (321), a free observed peak (324) and while an observed
// peak is carried (322) or may be dropped (323).
#include "platform/ui/button.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/resources.h"
#include "platform/ui/static.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

using Rows = const char* const[16];

// The arrow, with the sign of what a press does at its lower right.
constexpr Rows OverBlock = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooXXXX.........",
    "XoX.............", "XX......XXX.XXX.", "X.......XoX.XoX.", "........XoX.XoX.",
    "........XoX.XoX.", "........XoX.XoX.", "........XXX.XXX.", "................",
};
constexpr Rows OverPair = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooXXXX.........",
    "XoX.....X.......", "XX.......X......", "X.........X.....", "...........X....",
    "............X...", ".............X..", "...........XXXXX", "................",
};
constexpr Rows OverPeak = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooXXXX......X..",
    "XoX..........X..", "XX...........X..", "X............X..", ".............X..",
    ".............X..", ".............X..", "..........XXXXXX", "................",
};
constexpr Rows CarryPeak = {
    "................", ".......X........", "......XXX.......", ".....XoXoX......",
    ".......X........", ".......X........", ".......X........", ".......X........",
    ".......X........", ".......X........", "...X...X...X....", "..XX...X...XX...",
    ".XXXXXXXXXXXXX..", "..XX.......XX...", "...X.......X....", "................",
};
constexpr Rows DropPeak = {
    "................", ".......X........", ".......X........", ".......X........",
    ".......X........", ".......X........", ".......X........", "...X...X...X....",
    "....X..X..X.....", ".....X.X.X......", "......XXX.......", ".......X........",
    "................", ".XXXXXXXXXXXXX..", ".XoooooooooooX..", ".XXXXXXXXXXXXX..",
};

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD Label = WS_VISIBLE | SS_LEFT;
constexpr DWORD Field = WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD List = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD Radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD Button = WS_VISIBLE | WS_TABSTOP;

// The two lists side by side, the range fields and the modes below them, the diagram across the
// dialog and the buttons at its foot. The group box comes after its buttons so that the radio
// group runs from the first of them to the next group.
const DialogTemplate AssignPeaks = {
    313,
    "Assign Peaks",
    DialogStyle,
    0,
    0,
    420,
    316,
    8,
    "MS Shell Dlg",
    {
        {"STATIC", IDC_STATIC, "&Peaks from experimental data:", Label, 7, 7, 150, 8},
        {"SysListView32", 1596, "", List, 7, 17, 150, 96},
        {"STATIC", IDC_STATIC, "Peaks from &calculated reflection parameters:", Label, 165, 7, 248, 8},
        {"SysListView32", 1597, "", List, 165, 17, 248, 96},
        {"STATIC", IDC_STATIC, "2Theta range to be used for structure solution:", Label, 7, 120, 200, 8},
        {"STATIC", IDC_STATIC, "2Theta (&min.) [deg]:", Label, 7, 136, 72, 8},
        {"EDIT", 1592, "", Field, 80, 134, 46, 14},
        {"STATIC", IDC_STATIC, "2Theta (ma&x.):", Label, 136, 136, 56, 8},
        {"EDIT", 1593, "", Field, 192, 134, 46, 14},
        {"BUTTON", 1203, "&Select", Radio | WS_GROUP | WS_TABSTOP, 258, 133, 42, 10},
        {"BUTTON", 1069, "&Zoom", Radio, 304, 133, 40, 10},
        {"BUTTON", 1070, "&Track", Radio, 348, 133, 40, 10},
        {"BUTTON", IDC_STATIC, "Mode", WS_VISIBLE | BS_GROUPBOX | WS_GROUP, 250, 118, 163, 30},
        {"STATIC", IDC_STATIC, "Peak &assignment diagram:", Label, 7, 156, 150, 8},
        {"STATIC", 1436, "", WS_VISIBLE, 7, 166, 406, 122},
        {"BUTTON", 1029, "&Reset", Button, 7, 295, 54, 14},
        {"BUTTON", 1598, "Zoom &out", Button, 67, 295, 54, 14},
        {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 299, 295, 54, 14},
        {"BUTTON", IDCANCEL, "Cancel", Button, 359, 295, 54, 14},
    },
};

}  // namespace

void InstallAssignPeaksTables()
{
    InstallDialogTemplate(AssignPeaks);
    InstallCursorResource(319, {OverBlock, {0, 0}});
    InstallCursorResource(321, {OverPair, {0, 0}});
    InstallCursorResource(322, {CarryPeak, {7, 1}});
    InstallCursorResource(323, {DropPeak, {7, 14}});
    InstallCursorResource(324, {OverPeak, {0, 0}});
}

}  // namespace resources
