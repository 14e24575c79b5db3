/*
 * Makes logical palettes and carries them through a device context to a palette device's screen.
 * SelectPalette copies the colours into the context, RealizePalette writes them into the system
 * palette, and UpdateColors then moves the pixels already shown to the nearest colours of that
 * palette. Realising does nothing before a palette is selected, and a context whose
 * SystemPalette() is null skips both later steps.
 */
#include "palette.h"

#include "dc.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// The system palette's colour nearest to the pixel word 0x00RRGGBB, as such a word.
std::uint32_t NearestColour(const std::vector<PALETTEENTRY>& system, std::uint32_t pixel)
{
    const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
    const PALETTEENTRY* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (const PALETTEENTRY& e : system) {
        const int dr = e.peRed - red, dg = e.peGreen - green, db = e.peBlue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less, so the first of equally near colours wins. The largest distance, 3 * 255
        // * 255 = 195075, fits an int; only an empty system palette leaves best null.
        if (distance < bestDistance) {
            best = &e;
            bestDistance = distance;
        }
    }
    return best ? std::uint32_t(best->peRed) << 16 | std::uint32_t(best->peGreen) << 8 | best->peBlue : pixel;
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != PaletteVersion || palette->palPalEntry.empty() ||
        palette->palPalEntry.size() > std::numeric_limits<WORD>::max())
        return nullptr;
    auto* h = new GdiObjectData{GdiObjectData::Palette, {}, {}, {}, false};
    h->palette = palette->palPalEntry;
    return h;
}

BOOL CPalette::CreatePalette(const LOGPALETTE* palette)
{
    return !m_hObject && Attach(::CreatePalette(palette));
}

int CPalette::GetEntryCount() const
{
    return m_hObject && m_hObject->kind == GdiObjectData::Palette ? int(m_hObject->palette.size()) : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    const UINT size = UINT(GetEntryCount());
    // Without a palette size is 0, so this also keeps the null handle from being read below, and
    // size - start from wrapping. Of 16 colours, start 10 and count 20 copy 6.
    if (!entries || start >= size)
        return 0;
    const UINT copied = std::min(count, size - start);
    std::copy_n(m_hObject->palette.begin() + start, copied, entries);
    return copied;
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    Note("SelectPalette", {LONG(forceBackground)});
    if (!palette || !palette->GetEntryCount())
        return nullptr;
    // A copy, so realising never goes back to the palette object. A refused palette leaves the
    // earlier selection in place.
    m_paletteColours = palette->m_hObject->palette;
    m_paletteInBackground = forceBackground != FALSE;
    return std::exchange(m_palette, palette);
}

UINT CDC::RealizePalette()
{
    Note("RealizePalette", {});
    std::vector<PALETTEENTRY>* system = SystemPalette();
    if (!system || !m_palette || m_paletteInBackground)
        return 0;
    UINT changed = 0;
    size_t placed = 0;
    for (const PALETTEENTRY& colour : m_paletteColours) {
        if (placed == system->size())
            break;
        const auto end = system->begin() + std::ptrdiff_t(placed);
        // A colour placed earlier in this pass takes no second slot. Red, red, blue realised over
        // black, blue, white puts red in slot 0, skips the second red and finds blue already in
        // slot 1, so the result is 1.
        if (std::any_of(system->begin(), end, [&](const PALETTEENTRY& e) { return SameColour(e, colour); }))
            continue;
        PALETTEENTRY& slot = (*system)[placed++];
        if (!SameColour(slot, colour))
            ++changed;
        slot = colour;
        slot.peFlags = 0;
    }
    return changed;
}

void CDC::UpdateColors()
{
    Note("UpdateColors", {});
    const std::vector<PALETTEENTRY>* system = SystemPalette();
    if (!system)
        return;
    const CRect all(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    CSize size;
    int stride = 0;
    std::uint32_t* pixels = Pixels(all, size, stride);
    if (!pixels)
        return;
    CRect area;
    if (!area.IntersectRect(all, CRect(0, 0, size.cx, size.cy)))
        return;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            // The stride counts pixels here, not bytes; the top byte of the pixel is kept.
            std::uint32_t& p = pixels[std::ptrdiff_t(y) * stride + x];
            p = (p & 0xFF000000u) | NearestColour(*system, p & 0x00FFFFFFu);
        }
    PixelsChanged(area);
}
