// An OpenGL rendering context on a memory context whose DIB section (bottom-up rows of the given
// colour bits) Mesa renders into, as printing and bitmap export render the picture. The context
// is made current at once.
#pragma once

#include "platform/gdi/tests/dibsection.h"
#include "platform/gl/wgl.h"

class BitmapContext {
public:
    BitmapContext(int width, int height, int bits) : m_dib(width, height, bits)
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
        if (SetPixelFormat(&dc, ChoosePixelFormat(&dc, &pfd), &pfd))
            context = wglCreateContext(&dc);
        MakeCurrent();
    }
    ~BitmapContext()
    {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    bool MakeCurrent() { return context && wglMakeCurrent(&dc, context); }
    // Hands the picture to the bitmap.
    void Release() { wglMakeCurrent(nullptr, nullptr); }

    CDC dc;
    HGLRC context = nullptr;

private:
    DibSection m_dib;
};
