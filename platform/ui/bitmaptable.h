// The bitmap table: the program's bitmap resources addressed by number, as pixels. The program's
// resources install theirs at start-up, tests install their own.
#pragma once

#include "platform/core/types.h"

#include <span>

struct BitmapResource {
    UINT id;
    int width;
    int height;
    const COLORREF* pixels;  // width × height, row by row from the top
};

// Replaces the whole table; the entries (not their pixels) are copied.
void InstallBitmapTable(std::span<const BitmapResource> entries);
// Installs one bitmap beside the others, replacing one of the same number; an area of the program
// installs its bitmaps so.
void InstallBitmap(const BitmapResource& entry);
// Null when there is no such bitmap.
const BitmapResource* FindBitmap(UINT id);
