// Test helpers: DIB headers and DIB sections of a given size and layout.
#pragma once

#include "platform/gdi/bitmap.h"

// A negative height makes the rows run from the top down.
inline BITMAPINFO DibHeader(int width, int height, int bitCount)
{
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = WORD(bitCount);
    return info;
}

struct DibSection {
    CBitmap bitmap;
    BYTE* bits = nullptr;

    DibSection(int width, int height, int bitCount)
    {
        const BITMAPINFO info = DibHeader(width, height, bitCount);
        void* p = nullptr;
        bitmap.Attach(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0));
        bits = static_cast<BYTE*>(p);
    }
};
