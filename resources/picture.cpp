// The structure picture: the bitmap settings dialog, the texts of the picture export and of the
// small dialogs, and the status icons.
#include "resourceareas.h"

#include "pixelart.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/static.h"
#include "resources/resourceids.h"

#include <string_view>

namespace resources {

namespace {

// Strings 168 and 584 are printf-style formats, so the values must match them in order and type:
// 168 takes two texts, the file type and then the file, and 584 takes three ints, the width, the
// height and the size in bytes.
const StringResource strings[] = {
    {IDS_POINT_SIZE_IGNORED,
     "The point size given in the Choose Font dialog box will be ignored!\nInstead, the font will be scaled "
     "automatically from the size\ngiven in Centimeters in the Text Size field."},
    {168, "Structure picture will be saved as %s in file %s."},
    {584, "[%d x %d pixels; %d bytes]"},
    {678, "Current settings for hkl = "},
    {685, "Viewing Direction"},
};

constexpr DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD button = WS_VISIBLE | WS_TABSTOP;

// The resolution is a CBS_DROPDOWN, so a value outside the list can be typed; the colour depth is
// a CBS_DROPDOWNLIST and takes only listed values. The heights of 80 and 60 are for the dropped
// lists. Texts 1276 and 1350 start empty but have numbers of their own by which code can reach
// them, unlike the IDC_STATIC labels.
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

// The two sizes serve the row array, the build-time check and the installation alike, so a new
// size means redrawing the pictures but changing no other number.
constexpr int StatusIconWidth = 32;
constexpr int StatusIconHeight = 24;

// The status icons in the picture's lower-left corner, 32 x 24 pixels of pixel art (pixelart.h) on
// the face of the classic controls.
struct StatusIcon {
    UINT id;
    // The length is fixed: a row too many does not compile, and a missing one leaves an empty
    // string at the end, which StatusIconsFit refuses because its length 0 is not 32.
    std::string_view rows[StatusIconHeight];
};

// The order of the icons does not matter, since each is installed under its own number. A dot is a
// pixel of the ground colour, not a transparent one: InstallPixelArt writes it into the bitmap
// like the others.
constexpr StatusIcon StatusIcons[] = {
    // A funnel: the filtered sites
    {210,
     {
         "................................", "................................", "...##########################...",
         "...#wwwwwwwwwwwwwwwwwwwwwwwww#..", "...##########################...", "....#bbbbbbbbbbbbbbbbbbbbbbb#...",
         ".....#bbbbbbbbbbbbbbbbbbbbb#....", "......#bbbbbbbbbbbbbbbbbbb#.....", ".......#bbbbbbbbbbbbbbbbb#......",
         "........#bbbbbbbbbbbbbbb#.......", ".........#bbbbbbbbbbbbb#........", "..........#bbbbbbbbbbb#.........",
         "...........#bbbbbbbbb#..........", "............#bbbbbbb#...........", "............#bbbbbbb#...........",
         "............#bbbbbbb#...........", "............#bbbbbbb#...........", "............#bbbbbbb#...........",
         "............#bbbbbbb#...........", "............#bbbbbbb#...........", "............##bbbbb##...........",
         "..............#####.............", "................................", "................................",
     }},
    // The molecule cage: bonded atoms in a box
    {211,
     {
         "................................", "................................", "....########################....",
         "....#......................#....", "....#......................#....", "....#...rrr................#....",
         "....#..rwrrr...............#....", "....#..rrrrr#..............#....", "....#...rrr..#.............#....",
         "....#.........#............#....", "....#..........#...........#....", "....#...........#gggg......#....",
         "....#...........gwgggg.....#....", "....#...........ggggggg#...#....", "....#...........gggggg..#..#....",
         "....#............gggg....#.#....", "....#.....................##....", "....#....................rrr....",
         "....#...................rwrrr...", "....#...................rrrrr...", "....#....................rrr....",
         "....########################....", "................................", "................................",
     }},
    // A warning: the picture is incomplete
    {212,
     {
         "................................", "...............##...............", "..............#yy#..............",
         "..............#yy#..............", ".............#yyyy#.............", ".............#yyyy#.............",
         "............#yyyyyy#............", "............#yy##yy#............", "...........#yyy##yyy#...........",
         "...........#yyy##yyy#...........", "..........#yyyy##yyyy#..........", "..........#yyyy##yyyy#..........",
         ".........#yyyyy##yyyyy#.........", ".........#yyyyy##yyyyy#.........", "........#yyyyyy##yyyyyy#........",
         "........#yyyyyyyyyyyyyy#........", ".......#yyyyyyy##yyyyyyy#.......", ".......#yyyyyyy##yyyyyyy#.......",
         "......#yyyyyyyyyyyyyyyyyy#......", "......####################......", "................................",
         "................................", "................................", "................................",
     }},
    // An eye struck through: objects are hidden
    {213,
     {
         "................................", "................................", "..........................rr....",
         ".........................rrr....", "...........##########...rrr.....", "........###wwwwwwwwww#rrr.......",
         "......##wwwwwwwwwwwwwrrr##......", ".....#wwwwwww####wwwrrrwww#.....", "....#wwwwwww#bbbb#wrrrwwwww#....",
         "...#wwwwwww#bb##brrrb#wwwwww#...", "..#wwwwwwww#b####rrbb#wwwwwww#..", "..#wwwwwwww#b##rrr#bb#wwwwwww#..",
         "...#wwwwwww#bbrrrbbbb#wwwwww#...", "....#wwwwwww#rrrbbbb#wwwwwww#...", ".....#wwwwwwrrr####wwwwwwww#....",
         "......##wwwrrrwwwwwwwwwww##.....", "........#rrrwwwwwwwwwww##.......", ".......rrr.##########...........",
         "......rrr.......................", ".....rrr........................", "....rr..........................",
         "................................", "................................", "................................",
     }},
};

// PixelArtFits checks the rows of one bitmap, so the icons are checked in turn. Being constexpr,
// the loop can run in the compiler for the static_assert below.
constexpr bool StatusIconsFit()
{
    for (const StatusIcon& icon : StatusIcons)
        if (!PixelArtFits(icon.rows, StatusIconWidth, StatusIconHeight))
            return false;
    return true;
}
// A badly drawn row stops the build here; at run time InstallPixelArt would cut a long row and
// fill up a short one with ground, without notice.
static_assert(StatusIconsFit());

}  // namespace

std::span<const StringResource> PictureStrings()
{
    return strings;
}

// Installs two kinds of resource, dialog templates and bitmaps. The strings go another way,
// through PictureStrings.
void InstallPictureTables()
{
    for (const DialogTemplate& dialog : dialogs)
        InstallDialogTemplate(dialog);
    // The templates of the tool dialogs are kept apart from the table above and come from
    // PictureToolDialogs, so a change to one of them belongs there.
    for (const DialogTemplate& dialog : PictureToolDialogs())
        InstallDialogTemplate(dialog);
    // 24 rows at a height of 24 give one picture, so each bitmap is 32 x 24. The ground is a fixed
    // light grey written into the pixels; it does not follow the user's system colours.
    for (const StatusIcon& icon : StatusIcons)
        InstallPixelArt(icon.id, StatusIconWidth, StatusIconHeight, icon.rows, RGB(212, 208, 200));
}

}  // namespace resources
