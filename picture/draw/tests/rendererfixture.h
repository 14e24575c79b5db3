// The renderer's road in tests: a 24-bit bottom-up DIB section on a memory context with an
// OpenGL context made current on it, as printing and export render; pixels are read back from
// the bitmap once the context has handed its picture over.
#pragma once

#include "picture/draw/picturegeometry.h"
#include "picture/draw/picturerenderer.h"

#include "model/displaygeometry.h"
#include "model/structure.h"

#include "picture/draw/tests/bitmapcontext.h"

#include "platform/os/system.h"
#include "platform/ui/progress.h"

#include <gtest/gtest.h>

#include <cstdlib>

class RenderTarget {
public:
    RenderTarget(int width, int height, int bits = 24)
        : m_width(width), m_height(height), m_bitmap(width, height, bits), dc(m_bitmap.dc)
    {
        EXPECT_NE(nullptr, m_bitmap.context);
        GetPixelsPerCm(dc, pixelsPerCm[0], pixelsPerCm[1]);
    }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // The renderer's result; the context stays current for state checks until Finish.
    int Render(CStructure& s, const PictureOptions& options, int blackOnWhite = 0, int width = -1, int height = -1)
    {
        CPictureRenderer renderer(&s, &dc, width < 0 ? m_width : width, height < 0 ? m_height : height, pixelsPerCm,
                                  blackOnWhite, &options, 0);
        return renderer.Draw();
    }
    // Hands the picture to the bitmap.
    void Finish() { m_bitmap.Release(); }
    // The context current again, for another picture.
    bool MakeCurrent() { return m_bitmap.MakeCurrent(); }
    // Row y from the top.
    COLORREF Pixel(int x, int y) const { return dc.GetPixel(x, y); }
    // Where a view position lands, as the painter projects it.
    POINT Project(const CStructure& s, const float* view) const
    {
        const int centre[2] = {m_width / 2, m_height / 2};
        POINT p{-1, -1};
        float e;
        ProjectViewPoint(s.displayData, pixelsPerCm, centre, view, p, e);
        return p;
    }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += Pixel(x, y) == colour;
        return n;
    }

private:
    int m_width;
    int m_height;
    BitmapContext m_bitmap;

public:
    CDC& dc;
    float pixelsPerCm[2] = {};
};

// No overlays, fine spheres and cylinders, nothing superimposed.
inline void RenderPlainly(CDisplayData& d, PictureOptions& options)
{
    d.resolutions[1] = d.resolutions[3] = 40;
    d.superimposeMode = 0;
    d.legendShown = 0;
    d.coordSystemShown = 0;
    options.hideUserTexts = 1;
}

inline int Brightness(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c);
}

// A progress service that reports Ctrl+Break at every step from the given one on; every step is
// due.
class BreakingProgress {
public:
    explicit BreakingProgress(int breakAt) : m_breakAt(breakAt)
    {
        m_clock = SetTickSource([this] { return m_ticks += 10000; });
        m_service.SetBreakKeyTest([this] { return ++m_steps >= m_breakAt; });
        SetCurrentProgress(&m_service);
        m_service.BeginProgress(-1);
    }
    ~BreakingProgress()
    {
        SetCurrentProgress(nullptr);
        SetTickSource(m_clock);
    }
    BreakingProgress(const BreakingProgress&) = delete;
    BreakingProgress& operator=(const BreakingProgress&) = delete;
    int Steps() const { return m_steps; }

private:
    CProgressService m_service;
    TickSource m_clock;
    DWORD m_ticks = 0;
    int m_steps = 0;
    int m_breakAt;
};
