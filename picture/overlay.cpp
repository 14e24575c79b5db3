/*
 * Moves overlay settings between the settings store, the archive and the screen. LoadDefaults and
 * StoreDefaults convert to and from the store's types, SerializeOverlay handles both directions of
 * the archive with one field list, and GetPlacementRect turns the centimetre position into a pixel
 * rectangle. The screen rectangle takes no part in storing.
 */
#include "overlay.h"

#include "model/base/conf.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cstring>

namespace {

// Counts the 4-byte version and the 64-byte payload, but not the tag and the length themselves.
constexpr LONG OverlayRecordLength = 68;
constexpr LONG RecordVersion = 1;

}  // namespace

void OverlaySettings::LoadDefaults(const CoordSystemSettings& d)
{
    type = WORD(d.Type);
    alignment = WORD(d.Align);
    std::copy(std::begin(d.Position), std::end(d.Position), position);
    std::copy(std::begin(d.Size), std::end(d.Size), size);
    thickness = d.Thickness;
    colour = d.Color;
    // The field always keeps its terminator.
    std::memset(fontFace, 0, sizeof fontFace);
    // At most 31 characters are copied, so the last zero byte survives a longer name.
    std::strncpy(fontFace, d.FontName.GetString(), sizeof fontFace - 1);
    fontAttributes = d.FontAttributes;
    screenRect = RECT();
}

void OverlaySettings::StoreDefaults(CoordSystemSettings& d, BOOL shown) const
{
    d.Show = shown ? 1 : 0;
    d.Type = short(type);
    d.Align = short(alignment);
    std::copy(std::begin(position), std::end(position), d.Position);
    std::copy(std::begin(size), std::end(size), d.Size);
    d.Thickness = thickness;
    d.Color = colour;
    // The length is bounded by the array, so a face filling all 32 bytes is not read past its end.
    d.FontName = CString(fontFace, int(strnlen(fontFace, sizeof fontFace)));
    d.FontAttributes = short(fontAttributes);
}

void OverlaySettings::SerializeOverlay(CArchive& ar, LONG tag, BOOL raw)
{
    if (!raw) {
        if (ar.IsStoring()) {
            ar << tag << OverlayRecordLength << RecordVersion;
        } else {
            // The version is read only to step over it; the payload is read the same way whatever
            // it says.
            LONG version;
            ar >> version;
        }
    }
    // The order of these transfers is the record layout: 2 + 2 + 20 + 4 + 32 + 4 bytes make 64.
    TransferField(ar, type);
    TransferField(ar, alignment);
    for (float* v : {&position[0], &position[1], &size[0], &size[1], &thickness})
        TransferField(ar, *v);
    TransferField(ar, colour);
    TransferTextField(ar, fontFace);
    TransferField(ar, fontAttributes);
}

void OverlaySettings::GetPlacementRect(RECT* out, const SIZE& extent, const RECT& area, const float scale[2]) const
{
    const LONG w = extent.cx, h = extent.cy;
    // Positions count upwards but pixels count downwards, so dy is subtracted below. With area 400
    // x 300, extent 100 x 50, scale 40 and position (-0.05, 0.05), alignment 4 puts the corner at
    // (398, 298) and gives {298, 248, 398, 298}.
    const float dx = position[0] * scale[0], dy = position[1] * scale[1];
    switch (alignment) {
    case 0: {
        // The midpoint is an integer division, and the half extents below are too, so an odd
        // extent of 5 gives a rectangle 4 wide.
        const LONG cx = LONG((area.left + area.right) / 2 + dx);
        const LONG cy = LONG((area.top + area.bottom) / 2 - dy);
        *out = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        return;
    }
    case 1: {
        const LONG x = LONG(area.left + dx), y = LONG(area.top - dy);
        *out = {x, y, x + w, y + h};
        return;
    }
    case 2: {
        const LONG x = LONG(area.right + dx), y = LONG(area.top - dy);
        *out = {x - w, y, x, y + h};
        return;
    }
    case 3: {
        const LONG x = LONG(area.left + dx), y = LONG(area.bottom - dy);
        *out = {x, y - h, x + w, y};
        return;
    }
    case 4: {
        const LONG x = LONG(area.right + dx), y = LONG(area.bottom - dy);
        *out = {x - w, y - h, x, y};
        return;
    }
    default:
        *out = RECT();
    }
}
