#include "platform/gdi/tests/dibsection.h"
#include "platform/gl/glfunctions.h"
#include "platform/gl/wgl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Whether this process has a library of that name mapped.
bool Maps(const char* library)
{
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find(library) != std::string::npos;
}

// Makes one context on a small bitmap and deletes it again; whether it was made.
bool MakeContext()
{
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    DibSection dib(8, 8, 24);
    memory.SelectObject(&dib.bitmap);
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
    pfd.cColorBits = 24;
    if (!SetPixelFormat(&memory, ChoosePixelFormat(&memory, &pfd), &pfd))
        return false;
    HGLRC context = wglCreateContext(&memory);
    return context && wglDeleteContext(context);
}

// Checks, in a process started afresh, that nothing of Mesa (nor the code generator it pulls in)
// is mapped until the first context is made and that OpenGL's functions do nothing before that;
// exits with 0 when so, else with 1 and the faults written to the standard error.
[[noreturn]] void CheckMesaIsOpenedByTheFirstContext()
{
    std::string faults;
    for (const char* library : {"libOSMesa", "libLLVM", "libGLU"})
        if (Maps(library))
            faults += std::string(library) + " mapped at the start; ";
    GLint viewport[4] = {1, 2, 3, 4};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (gluNewQuadric() || glIsEnabled(GL_DEPTH_TEST) || viewport[0] != 1 || OpenedGlFunctions())
        faults += "OpenGL answered before a context was made; ";
    if (!MakeContext())
        faults += "no context made; ";
    for (const char* library : {"libOSMesa", "libGLU"})
        if (!Maps(library))
            faults += std::string(library) + " not mapped after a context was made; ";
    std::fputs(faults.c_str(), stderr);
    std::exit(faults.empty() ? 0 : 1);
}

}  // namespace

TEST(GlFunctionsDeathTest, MesaIsOpenedByTheFirstContextOnly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckMesaIsOpenedByTheFirstContext(), testing::ExitedWithCode(0), "^$");
}

TEST(GlFunctions, ALibraryOrFunctionThatIsMissingIsNamedAndNothingIsFound)
{
    const struct {
        const char* mesa;
        const char* glu;
        const char* named;
    } cases[] = {
        {"libpelorin-missing.so.1", GluLibrary, "libpelorin-missing.so.1"},
        {"libz.so.1", "libpelorin-missing.so.1", "libpelorin-missing.so.1"},
        // A library that is not Mesa's lacks its first function.
        {"libz.so.1", "libz.so.1", "OSMesaGetProcAddress"},
    };
    for (const auto& c : cases) {
        GlFunctions table;
        std::string error;
        EXPECT_FALSE(LoadGlFunctions(c.mesa, c.glu, table, error)) << c.mesa << " " << c.glu;
        EXPECT_NE(std::string::npos, error.find(c.named)) << error;
        EXPECT_EQ(nullptr, table.OSMesaGetProcAddress);
        EXPECT_EQ(nullptr, table.gluSphere);
    }
}
