// The picture's bitmap files: the size a picture takes at a chosen resolution, and the file itself
// (file header, information header, the rows as a DIB section holds them), written beside its
// target and renamed onto it only once complete.
#pragma once

#include "platform/core/cstring.h"
#include "platform/gdi/bitmap.h"

#include <cstdint>

// The largest picture a bitmap export draws, in pixels.
constexpr std::int64_t MaxBitmapPixels = std::int64_t(1) << 30;
// The resolutions a bitmap export takes (dots per inch).
constexpr float MinBitmapDpi = 10;
constexpr float MaxBitmapDpi = 2400;

struct BitmapExportSize {
    std::int64_t width;
    std::int64_t height;
};
// The screen picture of w x h pixels at screenDpi drawn at dpi: each side scaled and truncated.
BitmapExportSize ScaleBitmapSize(int w, int h, float dpi, float screenDpi);

// Writes the header's picture with those bits. FALSE when the file cannot be written; the target
// is then left as it was.
BOOL WriteBitmapFile(const CString& path, const BITMAPINFOHEADER& header, const void* bits);
