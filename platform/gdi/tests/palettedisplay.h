// An eight-bit palette display for tests: window contexts on images of their own whose
// capabilities say 8 bits per pixel and a system palette of 256 colours, all black at first,
// which every context of the display shares.
#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/memdc.h"
#include "platform/gdi/palette.h"

#include <memory>
#include <vector>

using SystemPaletteColours = std::vector<PALETTEENTRY>;

class CPaletteDisplayDC : public CBitmapDC {
public:
    CPaletteDisplayDC(std::shared_ptr<SystemPaletteColours> system, int width, int height)
        : CBitmapDC(std::make_shared<BitmapData>(width, height, 32, true, width * 4)), m_system(std::move(system))
    {
    }

protected:
    int DeviceCaps(int index) const override
    {
        switch (index) {
        case BITSPIXEL:
            return 8;
        case RASTERCAPS:
            return RC_PALETTE;
        case SIZEPALETTE:
            return int(m_system->size());
        default:
            return CBitmapDC::DeviceCaps(index);
        }
    }
    SystemPaletteColours* SystemPalette() override { return m_system.get(); }

private:
    std::shared_ptr<SystemPaletteColours> m_system;
};

inline std::shared_ptr<SystemPaletteColours> NewPaletteDisplay()
{
    return std::make_shared<SystemPaletteColours>(256);
}

// Another window's palette of these colours realized in the foreground on the display: the
// system colours changed.
inline UINT RealizeOnDisplay(const std::shared_ptr<SystemPaletteColours>& system, std::vector<PALETTEENTRY> colours)
{
    CPaletteDisplayDC other(system, 4, 4);
    CPalette palette;
    LOGPALETTE lp;
    lp.palPalEntry = std::move(colours);
    if (!palette.CreatePalette(&lp))
        return 0;
    other.SelectPalette(&palette, FALSE);
    return other.RealizePalette();
}
