// Every OpenGL and GLU function the program calls, under its own name: each calls on through the
// process's table once the libraries are open. Before that no context can be current, and a call
// does nothing (returning zero), as OpenGL's own functions do without a current context.
#include "glfunctions.h"

#include <type_traits>

#define PELORIN_GL_ENTRY_POINT(result, name, parameters, arguments) \
    extern "C" result name parameters                               \
    {                                                               \
        const GlFunctions* gl = OpenedGlFunctions();                \
        if (!gl)                                                    \
            return std::type_identity_t<result>();                  \
        return gl->name arguments;                                  \
    }
PELORIN_GL_FUNCTIONS(PELORIN_GL_ENTRY_POINT)
PELORIN_GLU_FUNCTIONS(PELORIN_GL_ENTRY_POINT)
