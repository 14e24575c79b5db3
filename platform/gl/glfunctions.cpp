#include "glfunctions.h"

#include <dlfcn.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// A pointer to a function found by name, cast to the type of the table's slot.
template <typename Function>
bool Resolve(Function& slot, void* found, const char* name, std::string& error)
{
    slot = reinterpret_cast<Function>(found);
    if (!slot && error.empty())
        error = std::string("OpenGL function ") + name + " not found";
    return slot != nullptr;
}

void* OpenLibrary(const char* name, int scope, std::string& error)
{
    void* library = dlopen(name, RTLD_LAZY | scope);
    if (!library) {
        // The loader's reason names the library.
        const char* reason = dlerror();
        error = reason ? reason : std::string(name) + ": cannot be opened";
    }
    return library;
}

bool ResolveAll(void* mesa, void* glu, GlFunctions& table, std::string& error)
{
    bool found = true;
#define PELORIN_RESOLVE_OSMESA(name) found = Resolve(table.name, dlsym(mesa, #name), #name, error) && found;
    PELORIN_OSMESA_FUNCTIONS(PELORIN_RESOLVE_OSMESA)
#undef PELORIN_RESOLVE_OSMESA
    if (!found)
        return false;
#define PELORIN_RESOLVE_GL(result, name, parameters, arguments) \
    found = Resolve(table.name, reinterpret_cast<void*>(table.OSMesaGetProcAddress(#name)), #name, error) && found;
    PELORIN_GL_FUNCTIONS(PELORIN_RESOLVE_GL)
#undef PELORIN_RESOLVE_GL
#define PELORIN_RESOLVE_GLU(result, name, parameters, arguments) \
    found = Resolve(table.name, dlsym(glu, #name), #name, error) && found;
    PELORIN_GLU_FUNCTIONS(PELORIN_RESOLVE_GLU)
#undef PELORIN_RESOLVE_GLU
    return found;
}

std::atomic<const GlFunctions*> g_opened{nullptr};

// Mesa's software renderer takes tens of megabytes for each frame it sets up (more for a large
// structure) and frees them once the frame is drawn. By default the C library hands memory freed
// at the top of its heap, and blocks of more than 128 KiB, back to the system at once, so that
// every frame faulted its memory in again: a picture turned on a window took about three times
// as long. The heap keeps it instead, up to a bound.
void KeepFreedMemoryForFrames()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

bool LoadGlFunctions(const char* mesaLibrary, const char* gluLibrary, GlFunctions& table, std::string& error)
{
    error.clear();
    // Mesa's library first and for everyone: GLU calls OpenGL by name, and those calls must reach
    // Mesa (directly or through this layer's entry points) rather than the dispatcher GLU itself
    // depends on.
    void* mesa = OpenLibrary(mesaLibrary, RTLD_GLOBAL, error);
    void* glu = mesa ? OpenLibrary(gluLibrary, RTLD_LOCAL, error) : nullptr;
    if (glu && ResolveAll(mesa, glu, table, error))
        return true;
    table = GlFunctions();
    if (glu)
        dlclose(glu);
    if (mesa)
        dlclose(mesa);
    return false;
}

const GlFunctions* OpenGlFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept open until the process ends: Mesa's state outlives its contexts.
        static GlFunctions table;
        std::string error;
        if (LoadGlFunctions(MesaLibrary, GluLibrary, table, error)) {
            KeepFreedMemoryForFrames();
            g_opened.store(&table, std::memory_order_release);
        } else {
            std::fprintf(stderr, "OpenGL rendering is unavailable: %s\n", error.c_str());
        }
    });
    return OpenedGlFunctions();
}

const GlFunctions* OpenedGlFunctions()
{
    return g_opened.load(std::memory_order_acquire);
}
