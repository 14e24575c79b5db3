// Every OpenGL and GLU function the program calls, under its own name: each calls on through the
// process's table once the libraries are open. Before that no context can be current, and a call
// does nothing (returning zero), as OpenGL's own functions do without a current context.
#include "glfunctions.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace {

// The functions that write pixels, glClear aside. A function added to the lists that writes or
// reads the colour buffer is added here, or it works on a bitmap's stale picture.
constexpr std::string_view DrawingFunctions[] = {"glBegin",        "glBitmap",     "glDrawArrays",
                                                 "glDrawElements", "glDrawPixels", "glRecti",
                                                 "gluCylinder",    "gluDisk",      "gluSphere"};

enum class Touch { None, Draws, Clears };

constexpr Touch TouchOf(std::string_view name)
{
    if (name == "glClear")
        return Touch::Clears;
    return std::ranges::find(DrawingFunctions, name) != std::end(DrawingFunctions) ? Touch::Draws : Touch::None;
}

template <Touch touch, class... Arguments>
void BeforeCall([[maybe_unused]] const Arguments&... arguments)
{
    if constexpr (touch == Touch::Draws)
        BeforeDrawing();
    else if constexpr (touch == Touch::Clears)
        BeforeClearing(arguments...);
}

}  // namespace

#define PELORIN_GL_ENTRY_POINT(result, name, parameters, arguments) \
    extern "C" result name parameters                               \
    {                                                               \
        const GlFunctions* gl = OpenedGlFunctions();                \
        if (!gl)                                                    \
            return std::type_identity_t<result>();                  \
        BeforeCall<TouchOf(#name)> arguments;                       \
        return gl->name arguments;                                  \
    }
PELORIN_GL_FUNCTIONS(PELORIN_GL_ENTRY_POINT)
PELORIN_GLU_FUNCTIONS(PELORIN_GL_ENTRY_POINT)
