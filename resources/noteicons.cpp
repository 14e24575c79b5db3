// The system's note icons as pictures of our own: the exclamation icon (a yellow triangle with an
// exclamation mark, 16 x 16) that pages show beside a warning.
#include "resources/pixelart.h"
#include "resources/resourceareas.h"

#include <string_view>

namespace resources {

namespace {

constexpr std::string_view Exclamation[] = {
    ".......##.......", "......#yy#......", "......#yy#......", ".....#yyyy#.....",
    ".....#y##y#.....", "....#yy##yy#....", "....#yy##yy#....", "...#yyy##yyy#...",
    "...#yyy##yyy#...", "..#yyyy##yyyy#..", "..#yyyyyyyyyy#..", ".#yyyyy##yyyyy#.",
    ".#yyyyy##yyyyy#.", "#yyyyyyyyyyyyyy#", "################", "................",
};
static_assert(PixelArtFits(Exclamation, 16, 16));

}  // namespace

void InstallNoteIconTables()
{
    // The ground is the dialog face, on which the icon stands.
    InstallPixelArt(IDB_NOTE_EXCLAMATION, 16, 16, Exclamation, RGB(212, 208, 200));
}

}  // namespace resources
