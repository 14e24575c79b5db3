// One frame of the structure picture's size on a window: a 1600 x 1200 window context drawing
// 1,000 lit GLU spheres of 20 slices and 20 stacks (the picture's default tessellation), a
// quadric made and freed for each, then handed to the window's image by SwapBuffers.

#include "platform/gl/wgl.h"
#include "platform/ui/wnd.h"

#include <benchmark/benchmark.h>

namespace {

void DrawSpheres()
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < 1000; ++i) {
        GLUquadric* quadric = gluNewQuadric();
        gluQuadricDrawStyle(quadric, GLU_FILL);
        glPushMatrix();
        glTranslatef(float(i % 10) - 4.5f, float(i / 10 % 10) - 4.5f, float(i / 100) - 4.5f);
        gluSphere(quadric, 0.4, 20, 20);
        glPopMatrix();
        gluDeleteQuadric(quadric);
    }
}

void BM_WindowContextFrame(benchmark::State& state)
{
    CWnd view;
    view.Create("", "Structure", WS_VISIBLE, CRect(0, 0, 1600, 1200), nullptr, 0);
    CDC* dc = view.GetDC();
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    if (!SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd)) {
        state.SkipWithError("no pixel format");
        return;
    }
    HGLRC context = wglCreateContext(dc);
    wglMakeCurrent(dc, context);
    glViewport(0, 0, 1600, 1200);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, 1600.0 / 1200.0, 1, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(12, 9, 16, 0, 0, 0, 0, 1, 0);
    const GLfloat light[] = {1, 1, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    for (auto _ : state) {
        DrawSpheres();
        SwapBuffers(dc);
    }
    benchmark::DoNotOptimize(dc->GetPixel(800, 600));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    view.ReleaseDC(dc);
}
BENCHMARK(BM_WindowContextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
