// CBitmapDC: a Cairo device context drawing into a bitmap's pixels, as a window's context into
// the window's image or as a memory context into the bitmap selected into it. A bitmap in the
// drawing surface's own layout (32 bits, top-down) is drawn in place; any other is drawn through
// a 32-bit copy whose touched pixels are read from the bitmap before and written back after each
// call, so the bitmap's bits are always the picture, whoever else writes them.
#pragma once

#include "bitmap.h"
#include "cairodc.h"

#include <memory>

class CBitmapDC : public CCairoDC {
public:
    // A window's context on its image.
    explicit CBitmapDC(std::shared_ptr<BitmapData> image, int pixelsPerInch = 96);
    // A memory context compatible with a device of that size and resolution (its capabilities
    // are the device's), with a monochrome bitmap of one pixel selected.
    CBitmapDC(int deviceWidth, int deviceHeight, int pixelsPerInch);
    ~CBitmapDC() override;

    CBitmap* GetCurrentBitmap() const override { return m_bitmap; }
    std::shared_ptr<BitmapData> DrawingBitmap() const override { return m_target; }

protected:
    void DrawPolyline(const POINT* points, int count) override;
    void DrawPolygon(const POINT* points, int count) override;
    void DrawRectangle(const RECT& r) override;
    void DrawEllipse(const RECT& r) override;
    void DrawSolidRect(const RECT& r, COLORREF color) override;
    void DrawTextAt(int x, int y, std::string_view text) override;
    int DeviceCaps(int index) const override;
    std::uint32_t* Pixels(const RECT& area, CSize& size, int& stride) const override;
    void PixelsChanged(const RECT& area) override;
    CBitmap* SelectBitmap(CBitmap* bitmap) override;

private:
    void Target(std::shared_ptr<BitmapData> bitmap);
    // The area a pen drawing along the points may touch.
    CRect PenReach(const POINT* points, int count) const;
    void Load(const RECT& area) const;
    void Store(const RECT& area) const;

    std::shared_ptr<BitmapData> m_target;
    bool m_copied = false;  // drawn through a 32-bit copy
    bool m_memory;
    CBitmap* m_bitmap = nullptr;
    int m_deviceWidth;
    int m_deviceHeight;
};

// A memory context compatible with dc (null: the screen); free it with DeleteDC.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
