/*
 * Exercises the wgl layer by rendering small scenes into DIB sections and windows and reading the
 * pixels back. A test selects a drawing surface, gives it a pixel format, creates a context, makes
 * it current and draws; the picture reaches the surface when the context is released or deleted,
 * or on SwapBuffers for a double-buffered window. Pixels are therefore compared only after that
 * step. RenderedDib holds the reference picture that a window's output must match exactly. The
 * current context is kept per thread, so a test has to release or delete its own before it ends.
 */
#include "platform/gdi/tests/dibsection.h"
#include "platform/gdi/tests/palettedisplay.h"
#include "platform/gl/tests/litscene.h"
#include "platform/gl/wgl.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Mesa keeps a framebuffer for each kind of buffer a context was made current on, and a few
// small objects for every context ever made current, until the process ends, even after every
// context is destroyed; the leak checker of sanitized builds is told so.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its C name and takes one suppression per line; leaks
    // whose allocation stack passes through a matching module are not reported.
    return "leak:libOSMesa.so\n";
}

namespace {

// Equals the clear colour of DrawLitScene: blue 64 / 255 comes back as 64 of 255.
constexpr COLORREF Clear = RGB(0, 0, 64);
// With no ambient light and a white lamp, a surface facing the viewer shows the material's colour
// alone: 0.2, 0.6 and 0.8 of 255 are 51, 153 and 204.
constexpr COLORREF Lit = RGB(51, 153, 204);  // the sphere's diffuse colour, lit head-on
constexpr COLORREF Red = RGB(255, 0, 0);

// ChoosePixelFormat looks only at the flags, the pixel type and the colour bits. The depth asked
// for here does not sway the choice, since the formats on offer have the same 32 bits.
PIXELFORMATDESCRIPTOR Asked(DWORD flags, BYTE colourBits)
{
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = flags;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = colourBits;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// A memory context holding the bitmap, given the pixel format that renders into it.
bool SelectForRendering(CDC& dc, DibSection& dib, BYTE colourBits)
{
    dc.CreateCompatibleDC(nullptr);
    // The bitmap goes in before the format is set: SetPixelFormat stores the format on the
    // selected bitmap and refuses one whose colour bits differ from the bitmap's own.
    dc.SelectObject(&dib.bitmap);
    const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, colourBits);
    return SetPixelFormat(&dc, ChoosePixelFormat(&dc, &pfd), &pfd);
}

bool Near(COLORREF expected, COLORREF actual)
{
    // Lighting and interpolation may round differently, so each channel may be off by up to 2: a
    // red of 49 passes for 51, 48 does not. The channels are subtracted as ints, so a negative
    // difference does not wrap.
    return std::abs(GetRValue(expected) - GetRValue(actual)) <= 2 &&
           std::abs(GetGValue(expected) - GetGValue(actual)) <= 2 &&
           std::abs(GetBValue(expected) - GetBValue(actual)) <= 2;
}

// The scene rendered into a 200 x 200 DIB section of 24 bits, bottom-up, as the picture is
// rendered for printing and export.
struct RenderedDib {
    CDC dc;
    DibSection dib{200, 200, 24};

    RenderedDib()
    {
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&dib.bitmap);
        const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, 24);
        const int format = ChoosePixelFormat(&dc, &pfd);
        EXPECT_TRUE(SetPixelFormat(&dc, format, &pfd));
        HGLRC context = wglCreateContext(&dc);
        EXPECT_NE(nullptr, context);
        EXPECT_TRUE(wglMakeCurrent(&dc, context));
        DrawLitScene();
        // Releasing the context copies its picture into the DIB section; until then the bits still
        // hold what was there before rendering.
        EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
        EXPECT_TRUE(wglDeleteContext(context));
    }

    // The pixel as stored: row y from the top is row 199 - y in memory, bytes blue, green, red.
    COLORREF Stored(int x, int y) const
    {
        // A row of 200 pixels takes 600 bytes, already a multiple of four, so it has no padding.
        // Pixel (100, 2) is at 197 * 600 + 300 = 118500.
        const BYTE* p = dib.bits + (199 - y) * DibRowBytes(200, 24) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    }
};

TEST(PixelFormat, ChoosesByFlagsBufferingAndColourBitsAndDescribesEveryFormat)
{
    CDC dc;
    const PIXELFORMATDESCRIPTOR window = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 24);
    const int windowFormat = ChoosePixelFormat(&dc, &window);
    PIXELFORMATDESCRIPTOR described;
    // The return value is the number of formats, whichever valid one was described, so it also
    // serves below to form a number just past the last.
    const int count = DescribePixelFormat(&dc, windowFormat, sizeof described, &described);
    EXPECT_GT(count, 1);
    EXPECT_EQ(sizeof described, described.nSize);
    EXPECT_TRUE(described.dwFlags & PFD_DRAW_TO_WINDOW);
    EXPECT_TRUE(described.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_EQ(PFD_TYPE_RGBA, described.iPixelType);
    EXPECT_EQ(24, described.cColorBits);
    EXPECT_EQ(32, described.cDepthBits);

    // Leaving out the double-buffer flag asks for a single buffer. A mismatch costs 1000 points,
    // far more than a difference in colour bits can, so the single-buffered format wins although
    // both window formats have 24 bits.
    const PIXELFORMATDESCRIPTOR single = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24);
    DescribePixelFormat(&dc, ChoosePixelFormat(&dc, &single), sizeof described, &described);
    EXPECT_FALSE(described.dwFlags & PFD_DOUBLEBUFFER);

    // An exact depth scores 0. Asked for 16, the 24-bit format scores 8 and the 32-bit one 16; a
    // format with too few bits scores over 100, so more bits are preferred to fewer.
    for (BYTE bits : {BYTE(16), BYTE(24), BYTE(32)}) {
        const PIXELFORMATDESCRIPTOR bitmap = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, bits);
        DescribePixelFormat(&dc, ChoosePixelFormat(&dc, &bitmap), sizeof described, &described);
        EXPECT_TRUE(described.dwFlags & PFD_DRAW_TO_BITMAP);
        EXPECT_EQ(bits, described.cColorBits);
    }

    // The requested drawing flags must all be present in one format, and none draws to both
    // windows and bitmaps, so the answer is 0.
    const PIXELFORMATDESCRIPTOR both = Asked(PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP, 24);
    EXPECT_EQ(0, ChoosePixelFormat(&dc, &both));
    PIXELFORMATDESCRIPTOR indexed = window;
    indexed.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(0, ChoosePixelFormat(&dc, &indexed));
    // Formats are numbered from 1, so both 0 and count + 1 are outside the range and describe
    // nothing.
    EXPECT_EQ(0, DescribePixelFormat(&dc, count + 1, sizeof described, &described));
    EXPECT_EQ(0, DescribePixelFormat(&dc, 0, sizeof described, nullptr));
}

TEST(PixelFormat, AWindowFormatOnAPaletteDisplayNeedsAPaletteOfEightBits)
{
    CPaletteDisplayDC display(NewPaletteDisplay(), 16, 16);
    CDC trueColour;
    const PIXELFORMATDESCRIPTOR window = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24);
    const PIXELFORMATDESCRIPTOR bitmap = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, 24);
    PIXELFORMATDESCRIPTOR described;
    // The same format number is described differently by device: on a palette display, a window
    // format is reported as 8 bits that need a palette.
    DescribePixelFormat(&display, ChoosePixelFormat(&display, &window), sizeof described, &described);
    EXPECT_TRUE(described.dwFlags & PFD_NEED_PALETTE);
    EXPECT_EQ(8, described.cColorBits);
    // Bits and shift for red, green and blue in turn: red fills bits 0 to 2, green 3 to 5 and blue
    // 6 to 7, eight in all.
    EXPECT_EQ(std::vector<int>({3, 0, 3, 3, 2, 6}),
              std::vector<int>({described.cRedBits, described.cRedShift, described.cGreenBits, described.cGreenShift,
                                described.cBlueBits, described.cBlueShift}));
    // Bitmap formats are not drawn through the display's palette, so their description stays the
    // same even on this device.
    DescribePixelFormat(&display, ChoosePixelFormat(&display, &bitmap), sizeof described, &described);
    EXPECT_FALSE(described.dwFlags & PFD_NEED_PALETTE);
    DescribePixelFormat(&trueColour, ChoosePixelFormat(&trueColour, &window), sizeof described, &described);
    EXPECT_FALSE(described.dwFlags & PFD_NEED_PALETTE);
    EXPECT_EQ(24, described.cColorBits);
}

TEST(PixelFormat, IsSetOnlyWhereItFitsAndAWindowKeepsItsFormat)
{
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    DibSection dib(8, 8, 24);
    memory.SelectObject(&dib.bitmap);
    const PIXELFORMATDESCRIPTOR asked32 = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, 32);
    const PIXELFORMATDESCRIPTOR asked24 = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, 24);
    const PIXELFORMATDESCRIPTOR window = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24);
    EXPECT_FALSE(SetPixelFormat(&memory, ChoosePixelFormat(&memory, &asked32), &asked32));  // a 24-bit bitmap
    // A window format is refused on a context with a bitmap selected, whatever its colour bits.
    EXPECT_FALSE(SetPixelFormat(&memory, ChoosePixelFormat(&memory, &window), &window));
    EXPECT_EQ(nullptr, wglCreateContext(&memory));  // no format yet
    EXPECT_TRUE(SetPixelFormat(&memory, ChoosePixelFormat(&memory, &asked24), &asked24));
    EXPECT_EQ(ChoosePixelFormat(&memory, &asked24), GetPixelFormat(&memory));

    CWnd view;
    view.Create("", "", WS_VISIBLE, CRect(0, 0, 50, 40), nullptr, 0);
    CDC* dc = view.GetDC();
    const int format = ChoosePixelFormat(dc, &window);
    // The reverse of the memory case: a window's context has no selected bitmap, so a bitmap
    // format does not fit even at the right depth.
    EXPECT_FALSE(SetPixelFormat(dc, ChoosePixelFormat(dc, &asked24), &asked24));
    EXPECT_TRUE(SetPixelFormat(dc, format, &window));
    view.ReleaseDC(dc);
    // Another context of the same window has it too, and it cannot change.
    dc = view.GetDC();
    // The format is kept on the drawing surface, not on the device context, so it outlives the
    // released one.
    EXPECT_EQ(format, GetPixelFormat(dc));
    const PIXELFORMATDESCRIPTOR doubled = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 24);
    EXPECT_FALSE(SetPixelFormat(dc, ChoosePixelFormat(dc, &doubled), &doubled));
    // Setting the format the window already has succeeds and changes nothing; only a different one
    // is refused.
    EXPECT_TRUE(SetPixelFormat(dc, format, &window));
    view.ReleaseDC(dc);
}

TEST(RenderingContexts, AreCountedFromCreationToDeletion)
{
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    DibSection dib(8, 8, 24);
    memory.SelectObject(&dib.bitmap);
    const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, 24);
    ASSERT_TRUE(SetPixelFormat(&memory, ChoosePixelFormat(&memory, &pfd), &pfd));
    // The count covers the whole process, so the test compares against the number it started with
    // rather than zero.
    const int before = CountRenderingContexts();
    HGLRC first = wglCreateContext(&memory);
    HGLRC second = wglCreateContext(&memory);
    EXPECT_EQ(before + 2, CountRenderingContexts());
    ASSERT_TRUE(wglMakeCurrent(&memory, first));
    EXPECT_TRUE(wglDeleteContext(first));  // the current one
    EXPECT_EQ(before + 1, CountRenderingContexts());
    EXPECT_TRUE(wglDeleteContext(second));
    // The deleted handle is only looked up in the set of live contexts and not dereferenced, so a
    // second deletion simply fails.
    EXPECT_FALSE(wglDeleteContext(second));
    EXPECT_EQ(before, CountRenderingContexts());
}

TEST(BitmapContext, RendersTheLitSphereIntoTheDibSectionRightSideUpInItsChannelOrder)
{
    const RenderedDib picture;
    EXPECT_PRED2(Near, Lit, picture.Stored(100, 100));
    // The quad spans y from 0.9 to 1 in a range of -1 to 1, which is rows 0 to 9. Row 12 is just
    // below it and row 199 is the bottom; a picture stored upside down would put red there.
    for (const auto& [x, y] : {std::pair{0, 199}, {199, 199}, {0, 12}, {199, 12}})
        EXPECT_EQ(Clear, picture.Stored(x, y)) << x << "," << y;
    // The quad covers the top tenth: the first rows of the picture, the last in memory.
    EXPECT_EQ(Red, picture.Stored(100, 2));
    EXPECT_EQ(Red, picture.Stored(0, 0));
    // The sphere's radius of 0.6 is 60 pixels, so it starts near row 40; row 30 lies in the
    // background between it and the quad.
    EXPECT_NE(Red, picture.Stored(100, 30));
    // The memory context sees the same picture.
    EXPECT_EQ(Red, picture.dc.GetPixel(100, 2));
    EXPECT_PRED2(Near, Lit, picture.dc.GetPixel(100, 100));
}

void ClearBlue(GLbitfield mask)
{
    // The colour matters only when the mask includes the colour buffer; with the depth bit alone
    // no pixel turns blue.
    glClearColor(0, 0, 1, 1);
    glClear(mask);
}

// A blue square in the bottom-right corner of a 40 x 30 picture.
void DrawBlueCorner()
{
    glViewport(0, 0, 40, 30);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with y counted upwards. The square from (30, 0) to (40, 10) thus
    // covers columns 30 to 39 and rows 20 to 29 from the top, so pixel (35, 25) is inside and (5,
    // 5) is not.
    gluOrtho2D(0, 40, 0, 30);
    glColor3f(0, 0, 1);
    glRecti(30, 0, 40, 10);
}

TEST(BitmapContext, KeepsWhatGdiDrewBeforeAndWhatItRendersAfterwards)
{
    DibSection dib(40, 30, 32);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&dib.bitmap);
    dc.FillSolidRect(0, 0, 10, 10, RGB(0, 200, 0));
    const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, 32);
    ASSERT_TRUE(SetPixelFormat(&dc, ChoosePixelFormat(&dc, &pfd), &pfd));
    HGLRC context = wglCreateContext(&dc);
    ASSERT_TRUE(wglMakeCurrent(&dc, context));
    EXPECT_EQ(context, wglGetCurrentContext());
    EXPECT_EQ(&dc, wglGetCurrentDC());
    // Over the white, without clearing.
    DrawBlueCorner();
    // Deleting the current context hands its picture over first.
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(nullptr, wglGetCurrentContext());
    EXPECT_EQ(nullptr, wglGetCurrentDC());
    // GDI's rectangle survives because the bitmap's picture is read into the context before the
    // first drawing, and the whole buffer is written back on release.
    EXPECT_EQ(RGB(0, 200, 0), dc.GetPixel(5, 5));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(35, 25));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(20, 15));
}

// A context made current again on its bitmap after GDI painted over its last picture (red) goes
// on from the bitmap's picture wherever its drawing does not replace every pixel, and leaves the
// bitmap as it is when it draws nothing.
TEST(BitmapContext, GoesOnFromWhatTheBitmapHoldsUnlessAClearReplacesIt)
{
    constexpr COLORREF Green = RGB(0, 200, 0), Blue = RGB(0, 0, 255);
    struct Case {
        const char* name;
        void (*draw)();
        COLORREF topLeft;
        COLORREF bottomRight;
    };
    const Case cases[] = {
        {"nothing drawn", [] {}, Green, Green},
        {"drawn over", DrawBlueCorner, Green, Blue},
        {"depth cleared, drawn over",
         [] {
             // A clear without the colour bit leaves the picture standing, so the bitmap must
             // still be read in before the square is drawn.
             ClearBlue(GL_DEPTH_BUFFER_BIT);
             DrawBlueCorner();
         },
         Green, Blue},
        {"cleared but green",
         [] {
             // With green masked off, the clear sets red to 0 and blue to 255 but keeps the green
             // of 200, giving RGB(0, 200, 255). Such a clear does not replace the picture, so the
             // bitmap has to be read first.
             glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
             ClearBlue(GL_COLOR_BUFFER_BIT);
             glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
         },
         RGB(0, 200, 255), RGB(0, 200, 255)},
        {"cleared", [] { ClearBlue(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }, Blue, Blue},
    };
    for (const Case& c : cases) {
        DibSection dib(40, 30, 32);
        CDC dc;
        ASSERT_TRUE(SelectForRendering(dc, dib, 32));
        HGLRC context = wglCreateContext(&dc);
        ASSERT_TRUE(wglMakeCurrent(&dc, context));
        // Red is left in the context's own buffer, which is kept between uses while the size stays
        // the same. If the bitmap were not read again, this stale red would show up in the
        // results.
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
        ASSERT_EQ(RGB(255, 0, 0), dc.GetPixel(5, 5));
        dc.FillSolidRect(0, 0, 40, 30, Green);
        ASSERT_TRUE(wglMakeCurrent(&dc, context));
        c.draw();
        // Deletion releases the context first. When nothing was drawn, the bitmap is still marked
        // as unread and the stale buffer is not written over it.
        EXPECT_TRUE(wglDeleteContext(context));
        EXPECT_EQ(c.topLeft, dc.GetPixel(5, 5)) << c.name;
        EXPECT_EQ(c.bottomRight, dc.GetPixel(35, 25)) << c.name;
    }
}

// The lit scene, then a green square behind the sphere over the whole viewport, rendered into a
// bitmap: the square shows only where the scene left the depth buffer far.
std::vector<COLORREF> SceneWithGreenBehind(bool startRasterising)
{
    DibSection dib(200, 200, 24);
    CDC dc;
    EXPECT_TRUE(SelectForRendering(dc, dib, 24));
    HGLRC context = wglCreateContext(&dc);
    EXPECT_TRUE(wglMakeCurrent(&dc, context));
    DrawLitScene();
    if (startRasterising)
        StartRasterising();
    // DrawLitScene ends with lighting off and the depth test on, so this colour is used as it is.
    // In depth, the quad at z = -1 lies at 0.75, the sphere's front at 0.35 and the red quad at
    // 0.25; only the cleared background, at 1, is farther.
    glColor3f(0, 1, 0);
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, -1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, 1, -1);
    glVertex3f(-1, 1, -1);
    glEnd();
    EXPECT_TRUE(wglDeleteContext(context));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

TEST(BitmapContext, DrawsOnOverTheColoursAndDepthsOfWhatItStartedRasterising)
{
    // Without a current context there is nothing to start.
    StartRasterising();
    const std::vector<COLORREF> started = SceneWithGreenBehind(true);
    // Pixels are stored row by row from the top, so (x, y) is at y * 200 + x.
    EXPECT_PRED2(Near, Lit, started[100 * 200 + 100]);
    EXPECT_EQ(Red, started[2 * 200 + 100]);
    EXPECT_EQ(RGB(0, 255, 0), started[199 * 200]);
    // Starting the rasteriser early may change when the work is done but not a single pixel of the
    // result.
    EXPECT_EQ(SceneWithGreenBehind(false), started);
}

TEST(WindowContext, SwapBuffersGivesTheWindowTheSamePixelsAsTheBitmap)
{
    const RenderedDib picture;
    CWnd view;
    ASSERT_TRUE(view.Create("", "Structure", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CDC* dc = view.GetDC();
    const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 24);
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glClearColor(0.0f, 0.0f, 64 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawLitScene();
    // Double-buffered: nothing shows before the swap.
    EXPECT_EQ(RGB(255, 255, 255), dc->GetPixel(100, 100));
    // The swap writes the buffer to the window. Releasing a double-buffered context does not, so
    // without this call the picture would be lost.
    ASSERT_TRUE(SwapBuffers(dc));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    view.ReleaseDC(dc);

    dc = view.GetDC();
    // The viewport starts at the bottom-left corner. The window is 200 high like the bitmap, so
    // rows line up and the pixels can be compared exactly, without a tolerance.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(picture.Stored(x, y), dc->GetPixel(x, y)) << x << "," << y;
    // A clear is not limited by the viewport, so the strip to the right of the scene has the clear
    // colour too.
    EXPECT_EQ(Clear, dc->GetPixel(299, 199));
    view.ReleaseDC(dc);
}

TEST(WindowContext, FollowsTheWindowsSizeAndRefusesAContextOfAnotherFormat)
{
    CWnd view;
    view.Create("", "", WS_VISIBLE, CRect(0, 0, 30, 20), nullptr, 0);
    CDC* dc = view.GetDC();
    const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24);
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC context = wglCreateContext(dc);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    view.ReleaseDC(dc);

    // Made current again on the larger window, it renders into a buffer of the new size.
    view.MoveWindow(0, 0, 60, 40);
    dc = view.GetDC();
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Single-buffered: the picture shows when the context stops being current.
    ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
    // The last pixel of the 60 x 40 window lies outside the former 30 x 20 area, so it is red only
    // if the buffer grew.
    EXPECT_EQ(RGB(255, 0, 0), dc->GetPixel(59, 39));

    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, 4, 4);
    memory.SelectObject(&bitmap);
    // The new bitmap was never given a pixel format, and a context can only be made current on a
    // surface with the format it was created for.
    EXPECT_FALSE(wglMakeCurrent(&memory, context));
    EXPECT_FALSE(SwapBuffers(dc));  // no context current
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_FALSE(wglDeleteContext(context));
    view.ReleaseDC(dc);
}

}  // namespace

namespace {

// The corners are used directly as clip coordinates, so -1 to 1 spans the viewport whatever the
// matrices hold.
constexpr const char* PlainVertex =
    "#version 130\nin vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n";
constexpr const char* RedFragment = "#version 130\nvoid main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
// The name red is not declared, so compilation fails and no program is linked.
constexpr const char* BrokenFragment = "#version 130\nvoid main() { gl_FragColor = red; }\n";
// The list ends at the null pointer, and a name's position becomes its attribute location: corner
// gets 0.
constexpr const char* CornerAttribute[] = {"corner", nullptr};

// A context on a 200 x 200 DIB section of 24 bits, current while it lives.
struct CurrentBitmapContext {
    CDC dc;
    DibSection dib{200, 200, 24};
    HGLRC context = nullptr;

    CurrentBitmapContext()
    {
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&dib.bitmap);
        const PIXELFORMATDESCRIPTOR pfd = Asked(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL, 24);
        EXPECT_TRUE(SetPixelFormat(&dc, ChoosePixelFormat(&dc, &pfd), &pfd));
        context = wglCreateContext(&dc);
        EXPECT_TRUE(wglMakeCurrent(&dc, context));
    }
    ~CurrentBitmapContext()
    {
        // This releases whichever context is current on the thread, not necessarily this object's
        // own. A test that nests two of these must make the outer one current again before drawing
        // with it.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    // A copy would hold the same context handle, and both destructors would try to delete it.
    CurrentBitmapContext(const CurrentBitmapContext&) = delete;
    CurrentBitmapContext& operator=(const CurrentBitmapContext&) = delete;
};

}  // namespace

TEST(ContextPrograms, AreMadeOncePerContextWithTheirAttributesBoundAndDrawWhatTheySay)
{
    EXPECT_EQ(0u, CurrentContextProgram(PlainVertex, RedFragment, CornerAttribute)) << "no current context";
    CurrentBitmapContext first;
    EXPECT_FALSE(CurrentContextHasProgram(PlainVertex, RedFragment, CornerAttribute));
    const GLuint program = CurrentContextProgram(PlainVertex, RedFragment, CornerAttribute);
    ASSERT_NE(0u, program);
    // The second request finds the program by its sources and attribute names and returns the same
    // one without compiling again.
    EXPECT_EQ(program, CurrentContextProgram(PlainVertex, RedFragment, CornerAttribute));
    EXPECT_EQ(0, glGetAttribLocation(program, "corner"));
    EXPECT_TRUE(CurrentContextHasProgram(PlainVertex, RedFragment, CornerAttribute));
    // A failed build yields 0, which is remembered under its key like any program, so the same
    // sources are not compiled again in this context.
    EXPECT_EQ(0u, CurrentContextProgram(PlainVertex, BrokenFragment, CornerAttribute));

    // A square over the left half.
    const float corners[] = {-1, -1, 0, -1, -1, 1, 0, 1};
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glEnableVertexAttribArray(0);
    // No buffer object is bound, so the pointer refers to the array itself, which must stay alive
    // until the draw call. The strip covers x from -1 to 0, columns 0 to 99.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    {
        // Another context makes its own.
        CurrentBitmapContext second;
        EXPECT_FALSE(CurrentContextHasProgram(PlainVertex, RedFragment, CornerAttribute));
        EXPECT_NE(0u, CurrentContextProgram(PlainVertex, RedFragment, CornerAttribute));
    }
    // The first context's picture was already written to its bitmap when the second became
    // current. Nothing is drawn between this call and the release, so the bitmap keeps that
    // picture.
    EXPECT_TRUE(wglMakeCurrent(&first.dc, first.context));
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(Red, first.dc.GetPixel(50, 100));
    EXPECT_EQ(RGB(0, 0, 0), first.dc.GetPixel(150, 100));
}
