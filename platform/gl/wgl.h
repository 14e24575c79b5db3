// OpenGL on device contexts: pixel formats and rendering contexts. OpenGL 1.x and GLU are Mesa's;
// every context renders through Mesa's off-screen renderer into a buffer of its own, so the
// pixels are the same headless and on screen. A context on a memory context renders into the
// selected bitmap: the bitmap is read into the buffer before the first drawing after the
// context is made current (not at all when a clear of the whole colour buffer comes first) and
// written back (rows and channels in the bitmap's order) when it stops being current, is
// deleted or its buffers are swapped (not when nothing was drawn). A context on a window renders into a buffer of the
// window's size, which SwapBuffers hands to the window's image (single-buffered: also when
// the context stops being current). Mesa's libraries are opened by the first context made
// (glfunctions.h); the OpenGL and GLU functions are this layer's, calling on into them.
#pragma once

#include "platform/core/types.h"
#include "platform/gdi/dc.h"

// The functions beyond OpenGL 1.1 (shaders) are declared too: the layer defines
// those the program calls (glfunctions.h).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glu.h>

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
constexpr DWORD PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;
constexpr BYTE PFD_MAIN_PLANE = 0;

// 40 bytes, as the system fills it in.
struct PIXELFORMATDESCRIPTOR {
    WORD nSize = 0;
    WORD nVersion = 0;
    DWORD dwFlags = 0;
    BYTE iPixelType = 0;
    BYTE cColorBits = 0;
    BYTE cRedBits = 0;
    BYTE cRedShift = 0;
    BYTE cGreenBits = 0;
    BYTE cGreenShift = 0;
    BYTE cBlueBits = 0;
    BYTE cBlueShift = 0;
    BYTE cAlphaBits = 0;
    BYTE cAlphaShift = 0;
    BYTE cAccumBits = 0;
    BYTE cAccumRedBits = 0;
    BYTE cAccumGreenBits = 0;
    BYTE cAccumBlueBits = 0;
    BYTE cAccumAlphaBits = 0;
    BYTE cDepthBits = 0;
    BYTE cStencilBits = 0;
    BYTE cAuxBuffers = 0;
    BYTE iLayerType = 0;
    BYTE bReserved = 0;
    DWORD dwLayerMask = 0;
    DWORD dwVisibleMask = 0;
    DWORD dwDamageMask = 0;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

struct RenderingContext;
using HGLRC = RenderingContext*;

// The formats (numbered from 1): RGBA windows, double- or single-buffered, with 24 colour bits;
// bitmaps of 24, 32 and 16 bits. All have a 32-bit depth buffer. ChoosePixelFormat returns the
// format that has every drawing and support flag asked for, then the buffering asked for, then
// the colour bits nearest above (or else below) those asked for; 0 when none has the flags.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// A window format on a window's context, a bitmap format on a memory context whose bitmap has
// its colour bits. A window keeps its format: setting another fails.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC dc);
// Returns the number of formats; fills descriptor when it is given and bytes holds it. 0 for a
// format out of range. On a palette device (RC_PALETTE) a window format is described as the
// device shows it: 8 colour bits (red 3 from bit 0, green 3 from bit 3, blue 2 from bit 6) and
// PFD_NEED_PALETTE; the picture is rendered as on any other device.
int DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor);

// Null when the context's pixels have no format set, or when Mesa's libraries cannot be opened
// (the reason is written to the standard error once).
HGLRC wglCreateContext(HDC dc);
// The rendering contexts created and not yet deleted, in all threads.
int CountRenderingContexts();
// Deletes a context, handing over its picture first when it is this thread's current one.
// FALSE for a context current in another thread.
BOOL wglDeleteContext(HGLRC context);
// Makes the context current on the device context in this thread, the previous one handing
// over its picture first; a null context only does the latter. FALSE when the device
// context's format is not the context's, or the context is current in another thread.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// Hands the current context's picture to the device context's window or bitmap.
BOOL SwapBuffers(HDC dc);
// Sets Mesa's rasteriser threads to work on what the current context has drawn so far, and
// returns at once: they begin only when the drawing is flushed, and glFlush waits for the
// picture. A caller that prepares more to draw lets them shade the first part meanwhile.
// Nothing without a current context.
void StartRasterising();

// The current context's shader program of these two GLSL sources, with the attribute names
// bound to the locations of their positions in attributes (null-terminated): compiled and linked
// the first time the context is asked for it and kept with the context until it is deleted.
// 0 without a current context or when the sources do not compile or link (the answer kept too).
GLuint CurrentContextProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes);
// Whether the current context was asked for that program before (made or not).
bool CurrentContextHasProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes);
