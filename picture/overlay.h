// The settings shared by the two overlays drawn over a structure picture, the legend and the
// coordinate system: both keep the same fields and the same 64-byte record payload.
#pragma once

#include "platform/core/types.h"

class CArchive;
struct CoordSystemSettings;

struct OverlaySettings {
    WORD type = 0;  // kind and content bits, read by the overlay painter
    WORD alignment = 0;  // 0 centre, 1 top left, 2 top right, 3 bottom left, 4 bottom right
    float position[2] = {};  // cm from the aligned corner, x to the right, y upwards
    float size[2] = {};  // symbol or axis size, text height (cm)
    float thickness = 0;  // cm
    COLORREF colour = 0;  // 0xFFFFFFFF: black or white against the background
    char fontFace[32] = {};
    LONG fontAttributes = 0;
    RECT screenRect;  // where the painter last drew the overlay; never stored

    // The store's defaults of one overlay, with an empty screen rectangle.
    void LoadDefaults(const CoordSystemSettings& defaults);
    // The overlay and whether it is shown become the store's defaults of new pictures.
    void StoreDefaults(CoordSystemSettings& defaults, BOOL shown) const;
    // With raw 0 the record (tag, length, version, payload; on loading the caller has taken tag
    // and length), with raw set the payload alone.
    void SerializeOverlay(CArchive& ar, LONG tag, BOOL raw);
    // The overlay's rectangle of extent pixels inside area; scale is pixels per cm in x and y.
    // An unknown alignment gives an empty rectangle.
    void GetPlacementRect(RECT* out, const SIZE& extent, const RECT& area, const float scale[2]) const;
};
