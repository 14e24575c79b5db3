// The renderer's road in tests: a 24-bit bottom-up DIB section on a memory context with an
// OpenGL context made current on it, as printing and export render; pixels are read back from
// the bitmap once the context has handed its picture over.
#pragma once

#include "picture/draw/picturegeometry.h"
#include "picture/draw/picturerenderer.h"

#include "model/displaygeometry.h"
#include "model/structure.h"

#include "platform/gdi/tests/dibsection.h"
#include "platform/gl/wgl.h"
#include "platform/os/system.h"
#include "platform/ui/progress.h"

#include <gtest/gtest.h>

#include <cstdlib>

class RenderTarget {
public:
    RenderTarget(int width, int height, int bits = 24) : m_width(width), m_height(height), m_dib(width, height, bits)
    {
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&m_dib.bitmap);
        PIXELFORMATDESCRIPTOR pfd;
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = BYTE(bits);
        pfd.cDepthBits = 32;
        EXPECT_TRUE(SetPixelFormat(&dc, ChoosePixelFormat(&dc, &pfd), &pfd));
        m_context = wglCreateContext(&dc);
        EXPECT_TRUE(wglMakeCurrent(&dc, m_context));
        GetPixelsPerCm(dc, pixelsPerCm[0], pixelsPerCm[1]);
    }
    ~RenderTarget()
    {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_context);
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
    void Finish() { wglMakeCurrent(nullptr, nullptr); }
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

    CDC dc;
    float pixelsPerCm[2] = {};

private:
    int m_width;
    int m_height;
    DibSection m_dib;
    HGLRC m_context = nullptr;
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
