// Pixel art: the program's small pictures written as text, one character a pixel, and installed as
// bitmap resources; and the pixels of pictures drawn once on a device context. The characters name the colours of one palette:
//   '#' black, 'd' dark grey, 'e' pale grey, 'w' white, 'b' blue, 'l' light blue, 'c' cyan,
//   'r' red, 'p' pink, 'y' yellow, 'o' orange, 'n' brown, 'g' green, 'm' magenta;
// every other character ('.') is the picture's ground.
#pragma once

#include "platform/core/types.h"

#include <span>
#include <string_view>
#include <vector>

class CDC;
class CFont;

namespace resources {

// The rows of pictures written one picture after the other, each `height` rows from the top.
using PixelRows = std::span<const std::string_view>;

// Whether every row has the width and the rows make whole pictures; for a static_assert beside
// the pictures.
constexpr bool PixelArtFits(PixelRows rows, int width, int height)
{
    for (const std::string_view row : rows)
        if (row.size() != size_t(width))
            return false;
    return !rows.empty() && rows.size() % size_t(height) == 0;
}

// Installs bitmap `id`: the pictures of `rows`, each width × height, side by side from the left,
// `ground` where their characters name no colour. The pixels are kept for the program's run.
void InstallPixelArt(UINT id, int width, int height, PixelRows rows, COLORREF ground);

// A font of the dialogs' face, its height in pixels.
void CreateDialogFont(CFont& font, LONG height);
// The pixels of a drawn picture, row by row from the top.
std::vector<COLORREF> PixelsOf(const CDC& dc, int width, int height);

}  // namespace resources
