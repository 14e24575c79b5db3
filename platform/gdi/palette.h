// Palettes: CPalette, the framework's wrapper of a palette handle, and the logical palette it is
// made from. A palette matters only on a palette device (RC_PALETTE in GetDeviceCaps(RASTERCAPS)),
// whose pixels can show only the colours of its system palette; a context's palette functions
// are in dc.h.
#pragma once

#include "gdiobjects.h"

#include <vector>

using HPALETTE = HGDIOBJ;

// The version every logical palette carries.
constexpr WORD PaletteVersion = 0x300;

struct LOGPALETTE {
    WORD palVersion = PaletteVersion;
    std::vector<PALETTEENTRY> palPalEntry;
};

// Null for another version, no colours or more than 65535.
HPALETTE CreatePalette(const LOGPALETTE* palette);

class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    // 0 without a palette.
    int GetEntryCount() const;
    // Copies up to count colours from start on; returns how many it copied.
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    operator HPALETTE() const { return m_hObject; }
};
