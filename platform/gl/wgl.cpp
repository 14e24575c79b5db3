// glWindowPos2i (OpenGL 1.4) places the picture a bitmap context starts from; the shader
// programs are OpenGL 2.0's.
#include "wgl.h"

#include "platform/gdi/bitmap.h"
#include "platform/gl/glfunctions.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct RenderingContext {
    OSMesaContext mesa = nullptr;
    int format = 0;
    // Mesa's picture: rows from the bottom up, each pixel the bytes blue, green, red, alpha, as a
    // 32-bit bottom-up DIB.
    std::vector<std::uint32_t> buffer;
    int width = 0;
    int height = 0;
    std::shared_ptr<BitmapData> target;  // where the picture goes while current
    HDC dc = nullptr;
    bool current = false;  // in some thread
    // The programs made in the context, by their sources and attribute names.
    std::map<std::string, GLuint> programs;
};

namespace {

constexpr int DepthBits = 32;

PIXELFORMATDESCRIPTOR Format(DWORD flags, BYTE colourBits)
{
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = flags | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = colourBits;
    const BYTE channel = colourBits == 16 ? 5 : 8;
    pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = channel;
    pfd.cRedShift = BYTE(2 * channel);
    pfd.cGreenShift = channel;
    pfd.cDepthBits = DepthBits;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

const std::vector<PIXELFORMATDESCRIPTOR>& Formats()
{
    static const std::vector<PIXELFORMATDESCRIPTOR> formats = {
        Format(PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, 24), Format(PFD_DRAW_TO_WINDOW, 24),
        Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 24),  Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 32),
        Format(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI, 16),
    };
    return formats;
}

// A window's format on a palette device: 8 colour bits, red in the low 3, green in the next 3,
// blue in the high 2, shown through a palette.
void DescribeThroughPalette(PIXELFORMATDESCRIPTOR& pfd)
{
    pfd.dwFlags |= PFD_NEED_PALETTE;
    pfd.cColorBits = 8;
    pfd.cRedBits = 3;
    pfd.cRedShift = 0;
    pfd.cGreenBits = 3;
    pfd.cGreenShift = 3;
    pfd.cBlueBits = 2;
    pfd.cBlueShift = 6;
}

const PIXELFORMATDESCRIPTOR* FormatNumbered(int format)
{
    return format >= 1 && format <= int(Formats().size()) ? &Formats()[size_t(format - 1)] : nullptr;
}

// Live contexts, and whether each is current in some thread.
std::mutex& ContextsLock()
{
    static std::mutex lock;
    return lock;
}
std::set<HGLRC>& Contexts()
{
    static std::set<HGLRC> contexts;
    return contexts;
}

thread_local HGLRC t_current = nullptr;
// This thread's current context while its bitmap's picture is still to be read into it.
thread_local HGLRC t_unread = nullptr;

void WriteBuffer(const RenderingContext& c, BitmapData& target)
{
    const int width = std::min(c.width, target.width);
    const int height = std::min(c.height, target.height);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = c.buffer.data() + std::ptrdiff_t(c.height - 1 - y) * c.width;
        if (target.IsDeviceFormat())
            std::memcpy(target.Row(y), row, size_t(width) * 4);
        else
            target.WriteRow(y, 0, width, row);
    }
}

// Mesa renders into a picture of its own and copies it into the buffer when it finishes, so a
// bitmap's pixels are drawn into that picture, with every state that would change them set
// aside.
void LoadBitmap(RenderingContext& c, const BitmapData& source)
{
    for (int y = 0; y < c.height; ++y) {
        std::uint32_t* row = c.buffer.data() + std::ptrdiff_t(c.height - 1 - y) * c.width;
        source.ReadRow(y, 0, c.width, row);
        for (int x = 0; x < c.width; ++x)
            row[x] |= 0xFF000000u;
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    for (GLenum capability : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_ALPHA_TEST, GL_SCISSOR_TEST, GL_FOG,
                              GL_TEXTURE_1D, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP, GL_DITHER})
        glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelZoom(1, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glWindowPos2i(0, 0);
    glDrawPixels(c.width, c.height, GL_BGRA, GL_UNSIGNED_BYTE, c.buffer.data());
    glPopClientAttrib();
    glPopAttrib();
}

// The bitmap's picture read into the context where it is still to be read.
void ReadPendingBitmap()
{
    HGLRC c = t_unread;
    if (!c)
        return;
    // LoadBitmap draws: the context no longer waits for the picture before it does.
    t_unread = nullptr;
    LoadBitmap(*c, *c->target);
}

bool IsBitmapFormat(int format)
{
    const PIXELFORMATDESCRIPTOR* pfd = FormatNumbered(format);
    return pfd && (pfd->dwFlags & PFD_DRAW_TO_BITMAP);
}

// Ends this thread's current context: its picture goes to its bitmap, or to its window when
// single-buffered.
void ReleaseCurrent()
{
    HGLRC c = t_current;
    if (!c)
        return;
    glFinish();
    const PIXELFORMATDESCRIPTOR* pfd = FormatNumbered(c->format);
    // A bitmap whose picture was never read has had nothing drawn over it.
    if (c->target && !(pfd->dwFlags & PFD_DOUBLEBUFFER) && t_unread != c)
        WriteBuffer(*c, *c->target);
    t_unread = nullptr;
    OpenedGlFunctions()->OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    c->target = nullptr;
    c->dc = nullptr;
    std::lock_guard lock(ContextsLock());
    c->current = false;
    t_current = nullptr;
}

// A compiled shader of the kind, or 0 when the source does not compile.
GLuint CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes)
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = vertex ? CompileShader(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    GLuint program = 0;
    if (fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        for (GLuint i = 0; attributes && attributes[i]; ++i)
            glBindAttribLocation(program, i, attributes[i]);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The program keeps what it was linked from.
    if (vertex)
        glDeleteShader(vertex);
    if (fragment)
        glDeleteShader(fragment);
    return program;
}

std::string ProgramKey(const char* vertexSource, const char* fragmentSource, const char* const* attributes)
{
    std::string key = std::string(vertexSource) + '\0' + fragmentSource;
    for (const char* const* a = attributes; a && *a; ++a)
        key += '\0' + std::string(*a);
    return key;
}

}  // namespace

int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR* descriptor)
{
    if (!descriptor || descriptor->iPixelType != PFD_TYPE_RGBA)
        return 0;
    constexpr DWORD required = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    const DWORD wanted = descriptor->dwFlags & required;
    const bool anyBuffering = (descriptor->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) != 0;
    const bool doubleBuffer = (descriptor->dwFlags & PFD_DOUBLEBUFFER) != 0;
    int best = 0, bestScore = 0;
    for (int i = 1; i <= int(Formats().size()); ++i) {
        const PIXELFORMATDESCRIPTOR& f = *FormatNumbered(i);
        if ((f.dwFlags & wanted) != wanted)
            continue;
        const int bits = f.cColorBits, asked = descriptor->cColorBits;
        const int colour = bits >= asked ? bits - asked : 100 + asked - bits;
        const bool buffering = !anyBuffering && ((f.dwFlags & PFD_DOUBLEBUFFER) != 0) != doubleBuffer;
        const int score = (buffering ? 1000 : 0) + colour;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    const PIXELFORMATDESCRIPTOR* pfd = FormatNumbered(format);
    const std::shared_ptr<BitmapData> surface = dc ? dc->DrawingBitmap() : nullptr;
    if (!pfd || !surface)
        return FALSE;
    const bool memory = dc->GetCurrentBitmap() != nullptr;
    const bool fits =
        (pfd->dwFlags & PFD_DRAW_TO_BITMAP) ? memory && pfd->cColorBits == surface->bitsPerPixel : !memory;
    if (!fits || (surface->pixelFormat && surface->pixelFormat != format))
        return FALSE;
    surface->pixelFormat = format;
    return TRUE;
}

int GetPixelFormat(HDC dc)
{
    const std::shared_ptr<BitmapData> surface = dc ? dc->DrawingBitmap() : nullptr;
    return surface ? surface->pixelFormat : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor)
{
    const PIXELFORMATDESCRIPTOR* pfd = FormatNumbered(format);
    if (!pfd)
        return 0;
    if (descriptor && bytes >= sizeof *descriptor) {
        *descriptor = *pfd;
        if ((pfd->dwFlags & PFD_DRAW_TO_WINDOW) && dc && (dc->GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
            DescribeThroughPalette(*descriptor);
    }
    return int(Formats().size());
}

HGLRC wglCreateContext(HDC dc)
{
    const int format = GetPixelFormat(dc);
    if (!format)
        return nullptr;
    // The first context opens Mesa's libraries; without them no context is made.
    const GlFunctions* gl = OpenGlFunctions();
    OSMesaContext mesa = gl ? gl->OSMesaCreateContextExt(OSMESA_BGRA, DepthBits, 0, 0, nullptr) : nullptr;
    if (!mesa)
        return nullptr;
    auto* context = new RenderingContext;
    context->mesa = mesa;
    context->format = format;
    std::lock_guard lock(ContextsLock());
    Contexts().insert(context);
    return context;
}

int CountRenderingContexts()
{
    std::lock_guard lock(ContextsLock());
    return int(Contexts().size());
}

BOOL wglDeleteContext(HGLRC context)
{
    {
        std::lock_guard lock(ContextsLock());
        if (!Contexts().count(context) || (context->current && t_current != context))
            return FALSE;
    }
    if (t_current == context)
        ReleaseCurrent();
    OpenedGlFunctions()->OSMesaDestroyContext(context->mesa);
    std::lock_guard lock(ContextsLock());
    Contexts().erase(context);
    delete context;
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (!context) {
        ReleaseCurrent();
        return TRUE;
    }
    const std::shared_ptr<BitmapData> surface = dc ? dc->DrawingBitmap() : nullptr;
    {
        std::lock_guard lock(ContextsLock());
        if (!Contexts().count(context) || (context->current && t_current != context))
            return FALSE;
    }
    if (!surface || surface->pixelFormat != context->format)
        return FALSE;
    ReleaseCurrent();

    RenderingContext& c = *context;
    if (c.width != surface->width || c.height != surface->height) {
        c.width = surface->width;
        c.height = surface->height;
        c.buffer.assign(size_t(c.width) * size_t(c.height), 0xFF000000u);
    }
    if (!OpenedGlFunctions()->OSMesaMakeCurrent(c.mesa, c.buffer.data(), GL_UNSIGNED_BYTE, c.width, c.height))
        return FALSE;
    c.target = surface;
    c.dc = dc;
    std::lock_guard lock(ContextsLock());
    c.current = true;
    t_current = context;
    // A bitmap's picture so far is where its context goes on drawing; read when first drawn over
    // (copying it in costs milliseconds a frame, and most pictures clear the buffer first).
    if (IsBitmapFormat(c.format))
        t_unread = context;
    return TRUE;
}

HGLRC wglGetCurrentContext()
{
    return t_current;
}

HDC wglGetCurrentDC()
{
    return t_current ? t_current->dc : nullptr;
}

BOOL SwapBuffers(HDC dc)
{
    const std::shared_ptr<BitmapData> surface = dc ? dc->DrawingBitmap() : nullptr;
    if (!t_current || !surface || surface->pixelFormat != t_current->format)
        return FALSE;
    ReadPendingBitmap();
    glFinish();
    WriteBuffer(*t_current, *surface);
    return TRUE;
}

void BeforeDrawing()
{
    ReadPendingBitmap();
}

void BeforeClearing(GLbitfield mask)
{
    if (!t_unread)
        return;
    GLint written[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_COLOR_WRITEMASK, written);
    // A clear of every pixel's every channel leaves nothing of the picture.
    const bool replaces = (mask & GL_COLOR_BUFFER_BIT) && !glIsEnabled(GL_SCISSOR_TEST) && written[0] && written[1] &&
                          written[2] && written[3];
    if (replaces)
        t_unread = nullptr;
    else
        ReadPendingBitmap();
}

void StartRasterising()
{
    // A fence flushes the commands so far without waiting for them.
    if (t_current)
        glDeleteSync(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
}

bool CurrentContextHasProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes)
{
    return t_current && t_current->programs.count(ProgramKey(vertexSource, fragmentSource, attributes)) != 0;
}

GLuint CurrentContextProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes)
{
    if (!t_current)
        return 0;
    std::string key = ProgramKey(vertexSource, fragmentSource, attributes);
    const auto found = t_current->programs.find(key);
    if (found != t_current->programs.end())
        return found->second;
    const GLuint program = LinkProgram(vertexSource, fragmentSource, attributes);
    t_current->programs.emplace(std::move(key), program);
    return program;
}
