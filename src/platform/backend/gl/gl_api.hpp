/*
 * Declares the table of GL function pointers that the renderer calls through, so that drawing code
 * is written once for the desktop and the web. One macro lists the functions, and GlApi expands it
 * into its members, so the list is the single place that says what the table holds. The pointers
 * start out null: load() has to succeed, with a loader that suits the current context, before
 * anything is called through glApi(). GlRenderer::init() refuses to go on while CreateShader is
 * still null.
 */
#pragma once
// The GL entry points the renderer uses, the same set on OpenGL ES 3.0, WebGL 2 and desktop
// OpenGL 3.3 core. On the desktop they are looked up through the window system after a
// context exists; on the web they are linked directly.
#ifndef __EMSCRIPTEN__
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

namespace eng {

// Each row gives a pointer type from the GLES 3 header and the function's name without its gl
// prefix. The macro passed as X decides what a row turns into, so one list can serve several
// expansions. To use a further GL function, add a row here; it must exist in all three APIs named
// above, or the table could not be filled on one of them. Each row but the last ends in a
// backslash, and a line comment between rows would swallow the rows after it, because the lines
// are joined before comments are removed.
#define RUVU_GL_FUNCTIONS(X)                                                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                                               \
    X(PFNGLGETERRORPROC, GetError)                                                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                           \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                 \
    X(PFNGLSCISSORPROC, Scissor)                                                                   \
    X(PFNGLENABLEPROC, Enable)                                                                     \
    X(PFNGLDISABLEPROC, Disable)                                                                   \
    X(PFNGLCLEARPROC, Clear)                                                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                             \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                               \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                               \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                               \
    X(PFNGLCULLFACEPROC, CullFace)                                                                 \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                               \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                       \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                           \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                 \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                           \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                               \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                       \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                             \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                               \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                               \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                               \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                             \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                             \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                           \
    X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                                                     \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                       \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                           \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                           \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                           \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                           \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                             \
    X(PFNGLFINISHPROC, Finish)

// Holds one pointer per row of RUVU_GL_FUNCTIONS, so a call reads gl.Clear(...) where plain GL has
// glClear(...). The members are ordinary pointers with no check on use: calling one that is still
// null is undefined behaviour, not a GL error. The functions act on whichever context is current
// on the calling thread, so a filled table does not remove the need for a current context. Code
// that draws takes a const reference from glApi() and leaves the pointers as load() set them.
struct GlApi {
// Turns a row into a member declaration: X(PFNGLFINISHPROC, Finish) becomes PFNGLFINISHPROC Finish
// = nullptr. The null initialiser is what lets a caller tell an unfilled table from a filled one.
// The helper is undefined right after its use, so its name does not leak into the files that
// include this header.
#define RUVU_GL_MEMBER(type, name) type name = nullptr;
    // Expands to the members in the order of the rows. No semicolon follows, as the helper macro
    // already ends each declaration with one.
    RUVU_GL_FUNCTIONS(RUVU_GL_MEMBER)
#undef RUVU_GL_MEMBER

    using Loader = void* (*)(const char* name);
    // Looks every function up (the web build links them and ignores the loader). False, with
    // the first missing name, when one is not there.
    bool load(Loader loader, const char** missing = nullptr);
};

// The table the renderer draws with; filled by load().
GlApi& glApi();

} // namespace eng
