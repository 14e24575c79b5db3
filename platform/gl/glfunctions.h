// The OpenGL, GLU and off-screen Mesa functions the program calls, found at run time. Mesa's
// libraries are opened when the first rendering context is made, not when the program starts: a
// process that renders nothing never maps them (nor the code generator they pull in). This layer
// defines every OpenGL and GLU function below under its own name (glentrypoints.cpp), calling on
// through the table of the libraries once they are open; no library of ours links Mesa. A function
// the program starts to use is added to its list here, or the program does not link.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/osmesa.h>

#include <string>

// The libraries, by the names their packages install them under.
constexpr const char* MesaLibrary = "libOSMesa.so.8";
constexpr const char* GluLibrary = "libGLU.so.1";

// clang-format off
// X(result, name, (parameters), (arguments)): OpenGL's, found through Mesa's OSMesaGetProcAddress.
#define PELORIN_GL_FUNCTIONS(X) \
    X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader)) \
    X(void, glBegin, (GLenum mode), (mode)) \
    X(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar* name), (program, index, name)) \
    X(void, glBitmap, (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte* bitmap), (width, height, xorig, yorig, xmove, ymove, bitmap)) \
    X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
    X(void, glClear, (GLbitfield mask), (mask)) \
    X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
    X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue)) \
    X(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue)) \
    X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha)) \
    X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
    X(void, glColorMaterial, (GLenum face, GLenum mode), (face, mode)) \
    X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr), (size, type, stride, ptr)) \
    X(void, glCompileShader, (GLuint shader), (shader)) \
    X(GLuint, glCreateProgram, (), ()) \
    X(GLuint, glCreateShader, (GLenum type), (type)) \
    X(void, glDeleteProgram, (GLuint program), (program)) \
    X(void, glDeleteShader, (GLuint shader), (shader)) \
    X(void, glDeleteSync, (GLsync sync), (sync)) \
    X(void, glDisable, (GLenum cap), (cap)) \
    X(void, glDisableClientState, (GLenum cap), (cap)) \
    X(void, glDisableVertexAttribArray, (GLuint index), (index)) \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices), (mode, count, type, indices)) \
    X(void, glDrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels), (width, height, format, type, pixels)) \
    X(void, glEnable, (GLenum cap), (cap)) \
    X(void, glEnableClientState, (GLenum cap), (cap)) \
    X(void, glEnableVertexAttribArray, (GLuint index), (index)) \
    X(void, glEnd, (), ()) \
    X(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags)) \
    X(void, glFinish, (), ()) \
    X(void, glFlush, (), ()) \
    X(void, glFogf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params)) \
    X(void, glFogi, (GLenum pname, GLint param), (pname, param)) \
    X(void, glFrontFace, (GLenum mode), (mode)) \
    X(GLint, glGetAttribLocation, (GLuint program, const GLchar* name), (program, name)) \
    X(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params)) \
    X(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params)) \
    X(void, glGetLightfv, (GLenum light, GLenum pname, GLfloat* params), (light, pname, params)) \
    X(void, glGetMaterialfv, (GLenum face, GLenum pname, GLfloat* params), (face, pname, params)) \
    X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params)) \
    X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params)) \
    X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name), (program, name)) \
    X(GLboolean, glIsEnabled, (GLenum cap), (cap)) \
    X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params)) \
    X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params)) \
    X(void, glLineWidth, (GLfloat width), (width)) \
    X(void, glLinkProgram, (GLuint program), (program)) \
    X(void, glLoadIdentity, (), ()) \
    X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
    X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params)) \
    X(void, glMatrixMode, (GLenum mode), (mode)) \
    X(void, glMultMatrixf, (const GLfloat* m), (m)) \
    X(void, glNormal3fv, (const GLfloat* v), (v)) \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const void* ptr), (type, stride, ptr)) \
    X(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
    X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param)) \
    X(void, glPixelZoom, (GLfloat xfactor, GLfloat yfactor), (xfactor, yfactor)) \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode)) \
    X(void, glPopAttrib, (), ()) \
    X(void, glPopClientAttrib, (), ()) \
    X(void, glPopMatrix, (), ()) \
    X(void, glPushAttrib, (GLbitfield mask), (mask)) \
    X(void, glPushClientAttrib, (GLbitfield mask), (mask)) \
    X(void, glPushMatrix, (), ()) \
    X(void, glRasterPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glRecti, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2)) \
    X(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z)) \
    X(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z)) \
    X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glShadeModel, (GLenum mode), (mode)) \
    X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar*const* string, const GLint* length), (shader, count, string, length)) \
    X(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
    X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glUniform1i, (GLint location, GLint v0), (location, v0)) \
    X(void, glUseProgram, (GLuint program), (program)) \
    X(void, glVertex2i, (GLint x, GLint y), (x, y)) \
    X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, glVertex3fv, (const GLfloat* v), (v)) \
    X(void, glVertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer), (index, size, type, normalized, stride, pointer)) \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr), (size, type, stride, ptr)) \
    X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, glWindowPos2i, (GLint x, GLint y), (x, y))

// GLU's, found in its library.
#define PELORIN_GLU_FUNCTIONS(X) \
    X(void, gluCylinder, (GLUquadric* quad, GLdouble base, GLdouble top, GLdouble height, GLint slices, GLint stacks), (quad, base, top, height, slices, stacks)) \
    X(void, gluDeleteQuadric, (GLUquadric* quad), (quad)) \
    X(void, gluDisk, (GLUquadric* quad, GLdouble inner, GLdouble outer, GLint slices, GLint loops), (quad, inner, outer, slices, loops)) \
    X(void, gluLookAt, (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ), (eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ)) \
    X(GLUquadric*, gluNewQuadric, (), ()) \
    X(void, gluOrtho2D, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top), (left, right, bottom, top)) \
    X(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar), (fovy, aspect, zNear, zFar)) \
    X(void, gluQuadricDrawStyle, (GLUquadric* quad, GLenum draw), (quad, draw)) \
    X(void, gluSphere, (GLUquadric* quad, GLdouble radius, GLint slices, GLint stacks), (quad, radius, slices, stacks))

// Mesa's off-screen functions, found in its library.
#define PELORIN_OSMESA_FUNCTIONS(X) \
    X(OSMesaGetProcAddress) \
    X(OSMesaCreateContextExt) \
    X(OSMesaDestroyContext) \
    X(OSMesaMakeCurrent)
// clang-format on

struct GlFunctions {
#define PELORIN_GL_POINTER(result, name, parameters, arguments) decltype(&::name) name = nullptr;
    PELORIN_GL_FUNCTIONS(PELORIN_GL_POINTER)
    PELORIN_GLU_FUNCTIONS(PELORIN_GL_POINTER)
#undef PELORIN_GL_POINTER
#define PELORIN_OSMESA_POINTER(name) decltype(&::name) name = nullptr;
    PELORIN_OSMESA_FUNCTIONS(PELORIN_OSMESA_POINTER)
#undef PELORIN_OSMESA_POINTER
};

// Opens the two libraries (Mesa's for the whole process, so that GLU's own OpenGL calls reach it)
// and fills the table. False, with a reason that names the library or function missing, when one
// cannot be opened or lacks a function; the libraries are then closed again.
bool LoadGlFunctions(const char* mesaLibrary, const char* gluLibrary, GlFunctions& table, std::string& error);

// A bitmap's picture is read into its context only when something is first drawn over it
// (wgl.cpp): a picture that begins by clearing the whole colour buffer never needs it. The entry
// points call these before the functions that write pixels (glentrypoints.cpp) and before glClear.
void BeforeDrawing();
void BeforeClearing(GLbitfield mask);

// The process's table: the first call opens the libraries, every later one answers as it did.
// Null when they cannot be opened; the reason is written once to the standard error.
const GlFunctions* OpenGlFunctions();
// The process's table when the libraries have been opened, else null; never opens them.
const GlFunctions* OpenedGlFunctions();
