// CCairoDC: a device context on a Cairo image (32-bit RGB, opaque, white when made). Pens and
// brushes are drawn without smoothing, pixel for pixel as the raster operation says; text is
// drawn smoothed in the installed stand-in for the selected face, with real metrics from it.
#pragma once

#include "dc.h"

#include <cairo.h>

#include <memory>
#include <vector>

// Text as every Cairo device draws and measures it, with the font sized in the context's units:
// drawn with the state's colours, alignment and background mode at (x, y).
void DrawCairoText(cairo_t* cr, const DCState& state, const LOGFONTA& font, int x, int y, std::string_view text);
CSize CairoTextExtent(const LOGFONTA& font, std::string_view text);
TEXTMETRICA CairoTextMetrics(const LOGFONTA& font);
// Dash patterns of thin pens in pixels, on and off alternately; empty for a solid pen.
std::vector<int> DashPattern(UINT style);

class CCairoDC : public CDC {
public:
    CCairoDC(int width, int height, int pixelsPerInch = 96);
    ~CCairoDC() override;

    cairo_surface_t* GetSurface() const { return m_surface; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The colour of one pixel; CLR_INVALID outside the image.
    COLORREF PixelAt(int x, int y) const;

protected:
    void DrawPolyline(const POINT* points, int count) override;
    void DrawPolygon(const POINT* points, int count) override;
    void DrawRectangle(const RECT& r) override;
    void DrawEllipse(const RECT& r) override;
    void DrawSolidRect(const RECT& r, COLORREF color) override;
    void DrawTextAt(int x, int y, std::string_view text) override;
    CSize MeasureText(std::string_view text) const override;
    TEXTMETRICA MeasureFont() const override;
    int DeviceCaps(int index) const override;
    std::uint32_t* Pixels(const RECT& area, CSize& size, int& stride) const override;
    void PixelsChanged(const RECT& area) override;
    // Draws from now on into that 32-bit image, which the context keeps a reference to.
    void SetSurface(cairo_surface_t* surface);

private:
    class ShapeCache;
    struct Mask;

    // The mask of the context, emptied, for a drawing along the points.
    Mask& MaskFor(const POINT* points, int count);
    void AddLines(Mask& mask, const POINT* points, int count, bool closed);
    void Paint(const Mask& mask);

    int m_width;
    int m_height;
    int m_pixelsPerInch;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::unique_ptr<Mask> m_mask;
    std::unique_ptr<ShapeCache> m_shapes;
};
