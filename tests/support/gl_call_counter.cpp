/*
 * Counts OpenGL calls by entry point and, for calls that set a state, how many set what the
 * context already holds. Directly linked functions are caught by the linker through __wrap_ and
 * __real_ names; extension functions are caught by exchanging GLEW's pointers, so
 * CountExtensionCalls must run after GLEW has loaded them. Plain entries only count and jump on,
 * while checked ones first pass through Enter, which may query the context. Counters run on for
 * the life of the program. CountGLCalls takes them before and after the work, switches the checks
 * on in between, and reports the differences as totals and sorted text.
 */
#include "tests/support/gl_call_counter.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
// One entry point's calls; the stubs written in assembly add one to the first member.
struct CCounted
{
    // Must stay the first member and 64 bits wide: the assembly stubs add one with incq at the
    // address of the whole struct, so a member placed before it would be counted up instead.
    uint64_t m_nCalls;
    // Raised at most once per call, and only through Enter. Entries that are merely counted keep
    // it at zero, so a zero there means not tested rather than never redundant.
    uint64_t m_nRedundant;
    // Points at a string literal built by the macros, so it needs no freeing. Extension entries
    // get the "gl" put back in front, since their list holds the names without it.
    const char* m_pName;
};

// On only while CountGLCalls runs its work. Outside that span the wrappers still count but send no
// queries, which keeps the rest of the run free of their cost.
bool g_bChecking = false;
// True from glBegin to glEnd. OpenGL refuses state queries in that span, so the comparisons cannot
// be made there and calls such as glColor4f are counted without being tested.
bool g_bInBegin = false;
// True while a display list is recorded without being executed. Recorded calls leave the context
// as it is, so comparing them with its present state would say nothing about the state when the
// list is played.
bool g_bCompiling = false;

// Shared entry of the checked wrappers. It has to run before the real call: the test compares the
// arguments with the state still in force, and after the call nearly everything would look
// redundant. The test comes as a callable so that its queries are made only when wanted.
template <class TCheck> void Enter(CCounted* counted, TCheck redundant)
{
    // The call is counted whatever the flags say, so the call totals do not depend on whether a
    // comparison was possible.
    ++counted->m_nCalls;
    // The order matters: the flags are read first, and the short circuit keeps redundant() from
    // querying the context inside glBegin or during list recording.
    if (g_bChecking && !g_bInBegin && !g_bCompiling && redundant())
        ++counted->m_nRedundant;
}
} // namespace

// The linker's name for the unwrapped function. glGetIntegerv is itself one of the counted
// entries, so the checks below ask through this name; otherwise their own queries would be added
// to the program's count.
extern "C" void __real_glGetIntegerv(GLenum name, GLint* values);

namespace
{
// Gives the first value of an integer state. The buffer has four places because some names write
// more than one value, such as the two of GL_POLYGON_MODE or the four of GL_VIEWPORT, even when
// just the first is of interest.
GLint Int(GLenum name)
{
    GLint values[4] = {};
    __real_glGetIntegerv(name, values);
    return values[0];
}

// Compares as many leading values as the list holds, so the list may have at most four. For
// glViewport(0, 0, 800, 600) all four values must agree; for a single blend factor the list has
// one value and the rest of the buffer is ignored.
bool Ints(GLenum name, std::initializer_list<GLint> want)
{
    GLint values[4] = {};
    __real_glGetIntegerv(name, values);
    // Walks through the queried values in step with the wanted ones; the first difference ends the
    // comparison.
    const GLint* have = values;
    for (GLint value : want)
        if (*have++ != value)
            return false;
    return true;
}

// Compares exactly, without tolerance: a state handed over as floats is expected back unchanged,
// and a tiny change is still a real change. By the float rules 0 and -0 count as equal, while a
// NaN equals nothing and so is not reported as redundant.
bool Same(const GLfloat* have, const GLfloat* want, int count)
{
    for (int i = 0; i < count; ++i)
        if (have[i] != want[i])
            return false;
    return true;
}

// Sixteen places hold the largest state asked for here, a 4 by 4 matrix, so count may be at most
// 16. The caller must pass at least count readable values. glGetFloatv is not among the wrapped
// entries, so this query leaves no trace in the counts.
bool Floats(GLenum name, const GLfloat* want, int count)
{
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    return Same(values, want, count);
}

// Lets the check lists write the arguments of a call as a braced list. The list's elements lie one
// after another in memory, so its begin pointer serves as the array that Floats expects.
bool FloatsAre(GLenum name, std::initializer_list<GLfloat> want)
{
    return Floats(name, want.begin(), static_cast<int>(want.size()));
}

// Whether the first value that the query writes is the value.
template <class T, class TQuery> bool FirstIs(T value, TQuery query)
{
    // T follows the type of the argument in the call, so a float parameter is read back through a
    // float query and an integer one through an integer query. Four places leave room for names
    // that answer with a colour or a vector.
    T have[4] = {};
    query(have);
    return have[0] == value;
}

// Takes the address of its own parameter to pass a single value as an array of one. glClearDepth
// narrows its double to float first, so that both sides of the comparison have the same precision.
bool Float(GLenum name, GLfloat want)
{
    return Floats(name, &want, 1);
}

// The answer is turned into a bool before the comparison, so glEnable passes true and glDisable
// false to the same test. glIsEnabled also accepts the client arrays, which is why
// glEnableClientState and its counterpart use it too.
bool Enabled(GLenum capability, bool want)
{
    return (glIsEnabled(capability) != GL_FALSE) == want;
}

// What the context keeps of a light's position or direction: the value in eye space, through the
// model-view matrix (column-major) of the moment of the call; positions agree to rounding.
bool EyeSpaceSame(const GLfloat* have, const GLfloat* value, bool direction)
{
    // Reads the matrix at the time of the check, which is the one the real call is about to use.
    // The same light position sent again after the camera has moved is therefore a real change and
    // not a redundant call.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // A direction has no fourth component in the caller's array, so value[3] must not be read for
    // it. Zero also removes the translation column, as a direction only turns with the matrix.
    const GLfloat w = direction ? 0.0f : value[3];
    for (int i = 0; i < (direction ? 3 : 4); ++i)
    {
        // Row i of the matrix times the vector. With a translation of 5 along x, held in m[12],
        // the position {1, 0, 0, 1} gives 1 + 5 = 6 for i = 0, while the direction {1, 0, 0} stays
        // at 1.
        const GLfloat eye = m[i] * value[0] + m[4 + i] * value[1] + m[8 + i] * value[2] + m[12 + i] * w;
        // The allowed difference grows with the value but never falls below 1e-5: an eye
        // coordinate of 200 may differ by 0.002, one of 0.5 by 0.00001. An exact comparison would
        // miss repeats, because the context may round its own multiplication differently.
        if (std::fabs(eye - have[i]) > 1e-5f * std::fmax(1.0f, std::fabs(eye)))
            return false;
    }
    return true;
}

// How many floats a light parameter has, and so how many may be read from the caller's pointer.
// The default of one matters for glLightf, which passes the address of a single float; comparing
// four there would read past it.
int LightValues(GLenum name)
{
    switch (name)
    {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

// Position and spot direction are kept transformed by the context, so they cannot be compared with
// the arguments as they stand and go through EyeSpaceSame. The other parameters are stored as
// given and are compared directly.
bool LightSame(GLenum light, GLenum name, const GLfloat* value)
{
    GLfloat have[4] = {};
    glGetLightfv(light, name, have);
    if (name == GL_POSITION || name == GL_SPOT_DIRECTION)
        return EyeSpaceSame(have, value, name == GL_SPOT_DIRECTION);
    return Same(have, value, LightValues(name));
}

// A material call is redundant only when every side and every part it names already has the value,
// so the first difference answers false. With GL_FRONT_AND_BACK and GL_AMBIENT_AND_DIFFUSE that
// takes four queries: two sides, each with two parts.
bool MaterialSame(GLenum face, GLenum name, const GLfloat* value)
{
    // Limits the comparison to what the caller's array holds: glMaterialf with GL_SHININESS passes
    // one float, colour indexes are three, and the colours are four.
    const int count = name == GL_SHININESS ? 1 : name == GL_COLOR_INDEXES ? 3 : 4;
    for (GLenum side : {GLenum(GL_FRONT), GLenum(GL_BACK)})
    {
        // The context answers for one side at a time, so GL_FRONT_AND_BACK takes both passes of
        // the loop and a single side skips the other one.
        if (face != GL_FRONT_AND_BACK && face != side)
            continue;
        for (GLenum part : {GLenum(GL_AMBIENT), GLenum(GL_DIFFUSE)})
        {
            // Passes over the part the call does not name; the combined name keeps both. For names
            // such as GL_SPECULAR neither part remains and the block after the loop does the
            // comparison.
            if (name != part && !(name == GL_AMBIENT_AND_DIFFUSE))
                continue;
            GLfloat have[4] = {};
            // GL_AMBIENT_AND_DIFFUSE can be set but not queried, so for that name the current part
            // is asked for in its place.
            glGetMaterialfv(side, name == GL_AMBIENT_AND_DIFFUSE ? part : name, have);
            if (!Same(have, value, count))
                return false;
        }
        // The parameters that the part loop left out, such as specular, emission and shininess,
        // compared once for the side.
        if (name != GL_AMBIENT && name != GL_DIFFUSE && name != GL_AMBIENT_AND_DIFFUSE)
        {
            GLfloat have[4] = {};
            glGetMaterialfv(side, name, have);
            if (!Same(have, value, count))
                return false;
        }
    }
    return true;
}

// The matrix calls act on the stack chosen by glMatrixMode, so glLoadIdentity and glLoadMatrixf
// must be compared with the matrix of that mode. In texture mode the query answers for the active
// texture unit, the same one the load would change.
GLenum MatrixOfMode()
{
    switch (Int(GL_MATRIX_MODE))
    {
    case GL_PROJECTION:
        return GL_PROJECTION_MATRIX;
    case GL_TEXTURE:
        return GL_TEXTURE_MATRIX;
    default:
        return GL_MODELVIEW_MATRIX;
    }
}

// An array's size, type, stride, pointer and buffer as the call would set them.
bool ArraySame(GLenum size, GLenum type, GLenum stride, GLenum pointer, GLenum buffer, GLint wantSize,
               GLenum wantType, GLsizei wantStride, const void* wantPointer)
{
    // Pointers have a query of their own, since an integer query could not hold a 64-bit address.
    void* have = nullptr;
    glGetPointerv(pointer, &have);
    // Normals have a fixed size and no size state, so glNormalPointer passes 0 to skip that part.
    // The buffer belongs to the comparison because a pointer call also takes over the buffer bound
    // to GL_ARRAY_BUFFER at that moment: offset 0 in one buffer and offset 0 in another are
    // different arrays.
    return (size == 0 || Int(size) == wantSize) && Int(type) == static_cast<GLint>(wantType) &&
           Int(stride) == wantStride && have == wantPointer && Int(buffer) == Int(GL_ARRAY_BUFFER_BINDING);
}

// Translates a texture target into the name that queries its binding; targets not listed are
// treated as two-dimensional. The answer concerns the active texture unit, which is also the unit
// glBindTexture changes.
GLenum BindingOf(GLenum target)
{
    switch (target)
    {
    case GL_TEXTURE_1D:
        return GL_TEXTURE_BINDING_1D;
    case GL_TEXTURE_3D:
        return GL_TEXTURE_BINDING_3D;
    case GL_TEXTURE_CUBE_MAP:
        return GL_TEXTURE_BINDING_CUBE_MAP;
    default:
        return GL_TEXTURE_BINDING_2D;
    }
}

// A query of texture unit n's own state, the active unit given back after it.
template <class TQuery> bool OnUnit(GLuint unit, TQuery query)
{
    // The state holds the full constant, GL_TEXTURE0 plus the unit, so it can be handed back below
    // without any conversion.
    const GLint active = Int(GL_ACTIVE_TEXTURE);
    // Uses GLEW's glActiveTexture pointer, which is not the ActiveTextureARB pointer that gets
    // exchanged, so changing units for a check is not counted as a call of the program.
    glActiveTexture(GL_TEXTURE0 + unit);
    const bool same = query();
    // Without this the program's next texture call would land on the queried unit, and counting
    // would change the picture it is meant to observe.
    glActiveTexture(static_cast<GLenum>(active));
    return same;
}

// Compares an array of uniforms element by element; get reads one location and size is the number
// of floats in one element, at most 16. A count of zero compares nothing and is reported as the
// same.
template <class TGet>
bool UniformsSame(TGet get, GLint location, const GLfloat* value, GLsizei count, int size)
{
    // A location of -1 stands for a uniform the program does not have. OpenGL ignores a write to
    // it but raises an error for a query, so no query is made and the call is not listed as
    // redundant.
    if (location < 0)
        return false;
    for (GLsizei i = 0; i < count; ++i)
    {
        // The elements of a uniform array have consecutive locations. For two vec3 elements at
        // location 7, values 0 to 2 are compared with location 7 and values 3 to 5 with location
        // 8.
        GLfloat have[16] = {};
        get(location + i, have);
        if (!Same(have, value + i * size, size))
            return false;
    }
    return true;
}

// Binds the program to the query so that UniformsSame needs only a location. The ProgramUniform
// calls name their program themselves, so the check works whether or not that program is in use.
bool ProgramUniformsSame(GLuint program, GLint location, const GLfloat* value, GLsizei count, int size)
{
    return UniformsSame([program](GLint at, GLfloat* have) { glGetUniformfv(program, at, have); }, location,
                        value, count, size);
}

// Integer uniforms, in practice also the samplers, are read back as integers. Uniform1iARB names
// no program, so its check passes in the current one.
bool ProgramUniformIntSame(GLuint program, GLint location, GLint value)
{
    GLint have = 0;
    if (location < 0)
        return false;
    // Asked only after the location has been found valid, for the same reason as in UniformsSame.
    glGetUniformiv(program, location, &have);
    return have == value;
}
} // namespace

// Entry points linked directly, counted only.
#define COUNTED_GL_CORE(X)                                                                                   \
    X(glCallList)                                                                                            \
    X(glClear)                                                                                               \
    X(glCopyTexImage2D)                                                                                      \
    X(glCopyTexSubImage2D)                                                                                   \
    X(glDeleteLists)                                                                                         \
    X(glDeleteTextures)                                                                                      \
    X(glDrawArrays)                                                                                          \
    X(glDrawElements)                                                                                        \
    X(glGenLists)                                                                                            \
    X(glGenTextures)                                                                                         \
    X(glGetIntegerv)                                                                                         \
    X(glGetString)                                                                                           \
    X(glIsList)                                                                                              \
    X(glMultMatrixf)                                                                                         \
    X(glPopMatrix)                                                                                           \
    X(glPushMatrix)                                                                                          \
    X(glReadPixels)                                                                                          \
    X(glTexGenfv)                                                                                            \
    X(glVertex2i)                                                                                            \
    X(glVertex3f)

// Entry points reached through the extension library's pointers (__glew<name>), counted only.
#define COUNTED_GL_POINTERS(X)                                                                               \
    X(AttachObjectARB)                                                                                       \
    X(AttachShader)                                                                                          \
    X(BlitNamedFramebuffer)                                                                                  \
    X(CheckNamedFramebufferStatus)                                                                           \
    X(CompileShader)                                                                                         \
    X(CompileShaderARB)                                                                                      \
    X(CreateBuffers)                                                                                         \
    X(CreateFramebuffers)                                                                                    \
    X(CreateProgram)                                                                                         \
    X(CreateProgramObjectARB)                                                                                \
    X(CreateRenderbuffers)                                                                                   \
    X(CreateSamplers)                                                                                        \
    X(CreateShader)                                                                                          \
    X(CreateShaderObjectARB)                                                                                 \
    X(CreateTextures)                                                                                        \
    X(CreateVertexArrays)                                                                                    \
    X(DeleteBuffers)                                                                                         \
    X(DeleteFramebuffers)                                                                                    \
    X(DeleteObjectARB)                                                                                       \
    X(DeleteProgram)                                                                                         \
    X(DeleteRenderbuffers)                                                                                   \
    X(DeleteSamplers)                                                                                        \
    X(DeleteShader)                                                                                          \
    X(DeleteVertexArrays)                                                                                    \
    X(DetachObjectARB)                                                                                       \
    X(DetachShader)                                                                                          \
    X(DisableVertexArrayAttrib)                                                                              \
    X(DrawRangeElements)                                                                                     \
    X(DrawRangeElementsBaseVertex)                                                                           \
    X(EnableVertexArrayAttrib)                                                                               \
    X(GetProgramInfoLog)                                                                                     \
    X(GetProgramiv)                                                                                          \
    X(GetShaderInfoLog)                                                                                      \
    X(GetShaderiv)                                                                                           \
    X(GetUniformLocation)                                                                                    \
    X(GetUniformLocationARB)                                                                                 \
    X(LinkProgram)                                                                                           \
    X(LinkProgramARB)                                                                                        \
    X(MultiTexCoord2fARB)                                                                                    \
    X(NamedBufferData)                                                                                       \
    X(NamedBufferSubData)                                                                                    \
    X(NamedFramebufferRenderbuffer)                                                                          \
    X(NamedFramebufferTexture)                                                                               \
    X(NamedRenderbufferStorage)                                                                              \
    X(ShaderSource)                                                                                          \
    X(ShaderSourceARB)                                                                                       \
    X(TextureStorage2D)                                                                                      \
    X(TextureSubImage2D)                                                                                     \
    X(VertexArrayAttribBinding)                                                                              \
    X(VertexArrayAttribFormat)                                                                               \
    X(VertexArrayElementBuffer)                                                                              \
    X(VertexArrayVertexBuffer)

// Makes a counter and an assembly stub for a function whose signature need not be known. The stub
// changes no argument register and no stack slot, and it jumps instead of calling, so the real
// function finds its arguments untouched and returns straight to the caller. The counter has C
// linkage because the assembly refers to it by its plain name. The linker must be told to wrap
// each listed name, or __real_ stays unresolved.
#define COUNTED_GL_WRAPPER(name)                                                                             \
    extern "C" CCounted g_GLCount_##name;                                                                    \
    CCounted g_GLCount_##name = {0, 0, #name};                                                               \
    asm(".text\n.globl __wrap_" #name "\n.type __wrap_" #name ", @function\n__wrap_" #name                   \
        ":\n\tincq g_GLCount_" #name "(%rip)\n\tjmp __real_" #name "@PLT\n");
// One stub and one counter for each name in the list. The same list later fills ALL, so a name
// added to it is both counted and reported.
COUNTED_GL_CORE(COUNTED_GL_WRAPPER)

#define COUNTED_GL_STUB(name)                                                                                \
    extern "C" CCounted g_GLCount_##name;                                                                    \
    CCounted g_GLCount_##name = {0, 0, "gl" #name};                                                          \
    extern "C" void* g_pCountedGL_##name;                                                                    \
    void* g_pCountedGL_##name = nullptr;                                                                     \
    extern "C" void CountedGL_##name();                                                                      \
    asm(".text\n.globl CountedGL_" #name "\n.type CountedGL_" #name ", @function\nCountedGL_" #name          \
        ":\n\tincq g_GLCount_" #name "(%rip)\n\tjmp *g_pCountedGL_" #name "(%rip)\n");
COUNTED_GL_POINTERS(COUNTED_GL_STUB)

// Entry points linked directly whose calls set a state: (name, parameters, arguments, whether the state
// already has the value).
#define CHECKED_GL_CORE(X)                                                                                   \
    X(glEnable, (GLenum c), (c), Enabled(c, true))                                                           \
    X(glDisable, (GLenum c), (c), Enabled(c, false))                                                         \
    X(glEnableClientState, (GLenum a), (a), Enabled(a, true))                                                \
    X(glDisableClientState, (GLenum a), (a), Enabled(a, false))                                              \
    X(glBindTexture, (GLenum t, GLuint n), (t, n), Int(BindingOf(t)) == static_cast<GLint>(n))               \
    X(glBlendFunc, (GLenum s, GLenum d), (s, d),                                                             \
      Ints(GL_BLEND_SRC_RGB, {GLint(s)}) && Ints(GL_BLEND_SRC_ALPHA, {GLint(s)}) &&                          \
          Ints(GL_BLEND_DST_RGB, {GLint(d)}) && Ints(GL_BLEND_DST_ALPHA, {GLint(d)}))                        \
    X(glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a),                              \
      FloatsAre(GL_COLOR_CLEAR_VALUE, {r, g, b, a}))                                                         \
    X(glClearDepth, (GLclampd d), (d), Float(GL_DEPTH_CLEAR_VALUE, static_cast<GLfloat>(d)))                 \
    X(glClearStencil, (GLint s), (s), Int(GL_STENCIL_CLEAR_VALUE) == s)                                      \
    X(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a),                                 \
      FloatsAre(GL_CURRENT_COLOR, {r, g, b, a}))                                                             \
    X(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a),                       \
      [&]                                                                                                    \
      {                                                                                                      \
          GLboolean have[4] = {};                                                                            \
          glGetBooleanv(GL_COLOR_WRITEMASK, have);                                                           \
          return have[0] == r && have[1] == g && have[2] == b && have[3] == a;                               \
      }())                                                                                                   \
    X(glColorPointer, (GLint s, GLenum t, GLsizei st, const void* p), (s, t, st, p),                         \
      ArraySame(GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_POINTER,     \
                GL_COLOR_ARRAY_BUFFER_BINDING, s, t, st, p))                                                 \
    X(glCullFace, (GLenum m), (m), Int(GL_CULL_FACE_MODE) == static_cast<GLint>(m))                          \
    X(glDepthFunc, (GLenum f), (f), Int(GL_DEPTH_FUNC) == static_cast<GLint>(f))                             \
    X(glDepthMask, (GLboolean w), (w), (Int(GL_DEPTH_WRITEMASK) != 0) == (w != GL_FALSE))                    \
    X(glDepthRange, (GLclampd n, GLclampd f), (n, f),                                                        \
      [&]                                                                                                    \
      {                                                                                                      \
          GLdouble have[2] = {};                                                                             \
          glGetDoublev(GL_DEPTH_RANGE, have);                                                                \
          return have[0] == n && have[1] == f;                                                               \
      }())                                                                                                   \
    X(glFogf, (GLenum n, GLfloat v), (n, v), Float(n, v))                                                    \
    X(glFogfv, (GLenum n, const GLfloat* v), (n, v), Floats(n, v, n == GL_FOG_COLOR ? 4 : 1))                \
    X(glFogi, (GLenum n, GLint v), (n, v), Int(n) == v)                                                      \
    X(glFrontFace, (GLenum m), (m), Int(GL_FRONT_FACE) == static_cast<GLint>(m))                             \
    X(glHint, (GLenum t, GLenum m), (t, m), Int(t) == static_cast<GLint>(m))                                 \
    X(glLightModeli, (GLenum n, GLint v), (n, v), Int(n) == v)                                               \
    X(glLightf, (GLenum l, GLenum n, GLfloat v), (l, n, v), LightSame(l, n, &v))                             \
    X(glLightfv, (GLenum l, GLenum n, const GLfloat* v), (l, n, v), LightSame(l, n, v))                      \
    X(glLoadIdentity, (), (),                                                                                \
      [&]                                                                                                    \
      {                                                                                                      \
          const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};                     \
          return Floats(MatrixOfMode(), identity, 16);                                                       \
      }())                                                                                                   \
    X(glLoadMatrixf, (const GLfloat* m), (m), Floats(MatrixOfMode(), m, 16))                                 \
    X(glMaterialf, (GLenum f, GLenum n, GLfloat v), (f, n, v), MaterialSame(f, n, &v))                       \
    X(glMaterialfv, (GLenum f, GLenum n, const GLfloat* v), (f, n, v), MaterialSame(f, n, v))                \
    X(glMatrixMode, (GLenum m), (m), Int(GL_MATRIX_MODE) == static_cast<GLint>(m))                           \
    X(glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), FloatsAre(GL_CURRENT_NORMAL, {x, y, z}))     \
    X(glNormalPointer, (GLenum t, GLsizei st, const void* p), (t, st, p),                                    \
      ArraySame(0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE, GL_NORMAL_ARRAY_POINTER,                    \
                GL_NORMAL_ARRAY_BUFFER_BINDING, 0, t, st, p))                                                \
    X(glPixelStorei, (GLenum n, GLint v), (n, v), Int(n) == v)                                               \
    X(glPointSize, (GLfloat s), (s), Float(GL_POINT_SIZE, s))                                                \
    X(glPolygonMode, (GLenum f, GLenum m), (f, m),                                                           \
      f == GL_FRONT_AND_BACK && Ints(GL_POLYGON_MODE, {GLint(m), GLint(m)}))                                 \
    X(glPolygonOffset, (GLfloat f, GLfloat u), (f, u),                                                       \
      Float(GL_POLYGON_OFFSET_FACTOR, f) && Float(GL_POLYGON_OFFSET_UNITS, u))                               \
    X(glReadBuffer, (GLenum m), (m), Int(GL_READ_BUFFER) == static_cast<GLint>(m))                           \
    X(glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), Ints(GL_SCISSOR_BOX, {x, y, w, h})) \
    X(glShadeModel, (GLenum m), (m), Int(GL_SHADE_MODEL) == static_cast<GLint>(m))                           \
    X(glStencilFunc, (GLenum f, GLint r, GLuint m), (f, r, m),                                               \
      Int(GL_STENCIL_FUNC) == static_cast<GLint>(f) && Int(GL_STENCIL_REF) == r &&                           \
          static_cast<GLuint>(Int(GL_STENCIL_VALUE_MASK)) == m &&                                            \
          Int(GL_STENCIL_BACK_FUNC) == static_cast<GLint>(f) && Int(GL_STENCIL_BACK_REF) == r &&             \
          static_cast<GLuint>(Int(GL_STENCIL_BACK_VALUE_MASK)) == m)                                         \
    X(glStencilMask, (GLuint m), (m),                                                                        \
      static_cast<GLuint>(Int(GL_STENCIL_WRITEMASK)) == m &&                                                 \
          static_cast<GLuint>(Int(GL_STENCIL_BACK_WRITEMASK)) == m)                                          \
    X(glStencilOp, (GLenum f, GLenum df, GLenum p), (f, df, p),                                              \
      Int(GL_STENCIL_FAIL) == static_cast<GLint>(f) &&                                                       \
          Int(GL_STENCIL_PASS_DEPTH_FAIL) == static_cast<GLint>(df) &&                                       \
          Int(GL_STENCIL_PASS_DEPTH_PASS) == static_cast<GLint>(p) &&                                        \
          Int(GL_STENCIL_BACK_FAIL) == static_cast<GLint>(f) &&                                              \
          Int(GL_STENCIL_BACK_PASS_DEPTH_FAIL) == static_cast<GLint>(df) &&                                  \
          Int(GL_STENCIL_BACK_PASS_DEPTH_PASS) == static_cast<GLint>(p))                                     \
    X(glTexCoord2f, (GLfloat s, GLfloat t), (s, t),                                                          \
      FloatsAre(GL_CURRENT_TEXTURE_COORDS, {s, t, 0.0f, 1.0f}))                                              \
    X(glTexCoordPointer, (GLint s, GLenum t, GLsizei st, const void* p), (s, t, st, p),                      \
      ArraySame(GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE, GL_TEXTURE_COORD_ARRAY_STRIDE,     \
                GL_TEXTURE_COORD_ARRAY_POINTER, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, s, t, st, p))         \
    X(glTexEnvf, (GLenum t, GLenum n, GLfloat v), (t, n, v),                                                 \
      FirstIs(v, [&](GLfloat* have) { glGetTexEnvfv(t, n, have); }))                                         \
    X(glTexEnvi, (GLenum t, GLenum n, GLint v), (t, n, v),                                                   \
      FirstIs(v, [&](GLint* have) { glGetTexEnviv(t, n, have); }))                                           \
    X(glTexGeni, (GLenum c, GLenum n, GLint v), (c, n, v),                                                   \
      FirstIs(v, [&](GLint* have) { glGetTexGeniv(c, n, have); }))                                           \
    X(glTexParameteri, (GLenum t, GLenum n, GLint v), (t, n, v),                                             \
      FirstIs(v, [&](GLint* have) { glGetTexParameteriv(t, n, have); }))                                     \
    X(glVertexPointer, (GLint s, GLenum t, GLsizei st, const void* p), (s, t, st, p),                        \
      ArraySame(GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_POINTER, \
                GL_VERTEX_ARRAY_BUFFER_BINDING, s, t, st, p))                                                \
    X(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), Ints(GL_VIEWPORT, {x, y, w, h}))

#define CHECKED_GL_WRAPPER(name, params, args, ...)                                                          \
    extern "C" void __real_##name params;                                                                    \
    CCounted g_GLCount_##name = {0, 0, #name};                                                               \
    extern "C" void __wrap_##name params                                                                     \
    {                                                                                                        \
        Enter(&g_GLCount_##name, [&] { return __VA_ARGS__; });                                               \
        __real_##name args;                                                                                  \
    }
CHECKED_GL_CORE(CHECKED_GL_WRAPPER)

// The calls that open and close the spans where calls set nothing yet.
CCounted g_GLCount_glBegin = {0, 0, "glBegin"};
CCounted g_GLCount_glEnd = {0, 0, "glEnd"};
CCounted g_GLCount_glNewList = {0, 0, "glNewList"};
CCounted g_GLCount_glEndList = {0, 0, "glEndList"};
extern "C" void __real_glBegin(GLenum mode);
extern "C" void __real_glEnd();
extern "C" void __real_glNewList(GLuint list, GLenum mode);
extern "C" void __real_glEndList();

// Written by hand, like the three after it, because besides counting these calls change the flags
// that Enter reads.
extern "C" void __wrap_glBegin(GLenum mode)
{
    ++g_GLCount_glBegin.m_nCalls;
    // Set before the real call, so that no check can query the context once the primitive is open.
    g_bInBegin = true;
    __real_glBegin(mode);
}

extern "C" void __wrap_glEnd()
{
    ++g_GLCount_glEnd.m_nCalls;
    // Inside the pair the flag kept queries away; from here on the next state call can be compared
    // again.
    g_bInBegin = false;
    __real_glEnd();
}

extern "C" void __wrap_glNewList(GLuint list, GLenum mode)
{
    ++g_GLCount_glNewList.m_nCalls;
    // Only GL_COMPILE defers the calls. With GL_COMPILE_AND_EXECUTE they also take effect at once,
    // so comparing them with the context still makes sense and the checks go on.
    g_bCompiling = mode == GL_COMPILE;
    __real_glNewList(list, mode);
}

extern "C" void __wrap_glEndList()
{
    ++g_GLCount_glEndList.m_nCalls;
    // Calls after the list act on the context directly again. State that a list changes when it is
    // played needs no tracking here, since the checks ask the context and keep no copy of their
    // own.
    g_bCompiling = false;
    __real_glEndList();
}

// Entry points reached through the extension library's pointers whose calls set a state.
#define CHECKED_GL_POINTERS(X)                                                                               \
    X(ActiveTextureARB, (GLenum t), (t), Int(GL_ACTIVE_TEXTURE) == static_cast<GLint>(t))                    \
    X(BindFramebuffer, (GLenum t, GLuint f), (t, f),                                                         \
      (t == GL_READ_FRAMEBUFFER || Int(GL_DRAW_FRAMEBUFFER_BINDING) == static_cast<GLint>(f)) &&             \
          (t == GL_DRAW_FRAMEBUFFER || Int(GL_READ_FRAMEBUFFER_BINDING) == static_cast<GLint>(f)))           \
    X(BindSampler, (GLuint u, GLuint s), (u, s),                                                             \
      OnUnit(u, [&] { return Int(GL_SAMPLER_BINDING) == static_cast<GLint>(s); }))                           \
    X(BindTextureUnit, (GLuint u, GLuint t), (u, t),                                                         \
      OnUnit(u, [&] { return Int(GL_TEXTURE_BINDING_2D) == static_cast<GLint>(t); }))                        \
    X(BindVertexArray, (GLuint a), (a), Int(GL_VERTEX_ARRAY_BINDING) == static_cast<GLint>(a))               \
    X(BlendEquation, (GLenum m), (m),                                                                        \
      Int(GL_BLEND_EQUATION_RGB) == static_cast<GLint>(m) &&                                                 \
          Int(GL_BLEND_EQUATION_ALPHA) == static_cast<GLint>(m))                                             \
    X(PointParameterf, (GLenum n, GLfloat v), (n, v), Float(n, v))                                           \
    X(PointParameterfv, (GLenum n, const GLfloat* v), (n, v),                                                \
      Floats(n, v, n == GL_POINT_DISTANCE_ATTENUATION ? 3 : 1))                                              \
    X(ProgramUniform1f, (GLuint p, GLint l, GLfloat v), (p, l, v), ProgramUniformsSame(p, l, &v, 1, 1))      \
    X(ProgramUniform1i, (GLuint p, GLint l, GLint v), (p, l, v), ProgramUniformIntSame(p, l, v))             \
    X(ProgramUniform3f, (GLuint p, GLint l, GLfloat x, GLfloat y, GLfloat z), (p, l, x, y, z),               \
      [&]                                                                                                    \
      {                                                                                                      \
          const GLfloat v[3] = {x, y, z};                                                                    \
          return ProgramUniformsSame(p, l, v, 1, 3);                                                         \
      }())                                                                                                   \
    X(ProgramUniform3fv, (GLuint p, GLint l, GLsizei c, const GLfloat* v), (p, l, c, v),                     \
      ProgramUniformsSame(p, l, v, c, 3))                                                                    \
    X(ProgramUniform4f, (GLuint p, GLint l, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (p, l, x, y, z, w), \
      [&]                                                                                                    \
      {                                                                                                      \
          const GLfloat v[4] = {x, y, z, w};                                                                 \
          return ProgramUniformsSame(p, l, v, 1, 4);                                                         \
      }())                                                                                                   \
    X(ProgramUniform4fv, (GLuint p, GLint l, GLsizei c, const GLfloat* v), (p, l, c, v),                     \
      ProgramUniformsSame(p, l, v, c, 4))                                                                    \
    X(ProgramUniformMatrix3fv, (GLuint p, GLint l, GLsizei c, GLboolean t, const GLfloat* v),                \
      (p, l, c, t, v), !t && ProgramUniformsSame(p, l, v, c, 9))                                             \
    X(ProgramUniformMatrix4fv, (GLuint p, GLint l, GLsizei c, GLboolean t, const GLfloat* v),                \
      (p, l, c, t, v), !t && ProgramUniformsSame(p, l, v, c, 16))                                            \
    X(ProvokingVertex, (GLenum m), (m), Int(GL_PROVOKING_VERTEX) == static_cast<GLint>(m))                   \
    X(SamplerParameterf, (GLuint s, GLenum n, GLfloat v), (s, n, v),                                         \
      FirstIs(v, [&](GLfloat* have) { glGetSamplerParameterfv(s, n, have); }))                               \
    X(SamplerParameterfv, (GLuint s, GLenum n, const GLfloat* v), (s, n, v),                                 \
      [&]                                                                                                    \
      {                                                                                                      \
          GLfloat have[4] = {};                                                                              \
          glGetSamplerParameterfv(s, n, have);                                                               \
          return Same(have, v, n == GL_TEXTURE_BORDER_COLOR ? 4 : 1);                                        \
      }())                                                                                                   \
    X(SamplerParameteri, (GLuint s, GLenum n, GLint v), (s, n, v),                                           \
      FirstIs(v, [&](GLint* have) { glGetSamplerParameteriv(s, n, have); }))                                 \
    X(TextureParameteri, (GLuint t, GLenum n, GLint v), (t, n, v),                                           \
      FirstIs(v, [&](GLint* have) { glGetTextureParameteriv(t, n, have); }))                                 \
    X(TextureParameteriv, (GLuint t, GLenum n, const GLint* v), (t, n, v),                                   \
      [&]                                                                                                    \
      {                                                                                                      \
          GLint have[4] = {};                                                                                \
          glGetTextureParameteriv(t, n, have);                                                               \
          return std::memcmp(have, v, (n == GL_TEXTURE_SWIZZLE_RGBA ? 4 : 1) * sizeof(GLint)) == 0;          \
      }())                                                                                                   \
    X(Uniform1iARB, (GLint l, GLint v), (l, v),                                                              \
      ProgramUniformIntSame(static_cast<GLuint>(Int(GL_CURRENT_PROGRAM)), l, v))                             \
    X(UseProgram, (GLuint p), (p), Int(GL_CURRENT_PROGRAM) == static_cast<GLint>(p))                         \
    X(UseProgramObjectARB, (GLhandleARB p), (p), Int(GL_CURRENT_PROGRAM) == static_cast<GLint>(p))

// The extension counterpart of CHECKED_GL_WRAPPER: a typed function that checks, then calls
// through the saved pointer. Its signature and calling convention must match GLEW's pointer type,
// as its address is stored there. The condition is taken as variable arguments because commas in
// its braces and lambdas would otherwise split it. g_pReal_ is null until CountExtensionCalls
// fills it, and that same step makes the stub reachable.
#define CHECKED_GL_STUB(name, params, args, ...)                                                             \
    CCounted g_GLCount_##name = {0, 0, "gl" #name};                                                          \
    decltype(__glew##name) g_pReal_##name = nullptr;                                                         \
    void GLAPIENTRY Checked_##name params                                                                    \
    {                                                                                                        \
        Enter(&g_GLCount_##name, [&] { return __VA_ARGS__; });                                               \
        g_pReal_##name args;                                                                                 \
    }
// The conditions follow what a call would change. Binding GL_FRAMEBUFFER sets the draw and the
// read binding, so both must agree, while GL_READ_FRAMEBUFFER looks at the read binding alone.
// Transposed matrices are never reported as redundant, since the query gives the values in column
// order and a direct comparison would be wrong.
CHECKED_GL_POINTERS(CHECKED_GL_STUB)

namespace
{
// Each entry brings its own trailing comma, so the lists can be set one after another in the
// initializer below.
#define COUNTED_GL_ENTRY(name) &g_GLCount_##name,
// Takes the same arguments as the checked lists but uses only the name; the parameters and the
// condition are dropped.
#define CHECKED_GL_ENTRY(name, params, args, ...) &g_GLCount_##name,
// The table that reports run over. It is made from the same lists as the stubs, with the four
// hand-written counters at the end, so an index means the same entry in each array of counts. Its
// order also decides how entries with equal counts are listed.
CCounted* const ALL[] = {COUNTED_GL_CORE(COUNTED_GL_ENTRY) COUNTED_GL_POINTERS(COUNTED_GL_ENTRY)
                                 CHECKED_GL_CORE(CHECKED_GL_ENTRY) CHECKED_GL_POINTERS(CHECKED_GL_ENTRY) &
                             g_GLCount_glBegin,
                         &g_GLCount_glEnd, &g_GLCount_glNewList, &g_GLCount_glEndList};
#undef COUNTED_GL_ENTRY
#undef CHECKED_GL_ENTRY
} // namespace

// Puts the counting stubs in place of GLEW's function pointers. It may be called repeatedly: a
// pointer that already leads to its stub is left alone, and one that GLEW has loaded afresh is
// exchanged again. Until it has run, extension calls go to the driver uncounted.
void CountExtensionCalls()
{
// A null pointer stays null, so the program can still tell that a function is missing. The
// comparison with the stub is essential on a second call: saving the stub as its own target would
// make it jump to itself forever. The pointers are copied as bytes because the stub is declared
// without parameters and its type differs from GLEW's.
#define COUNTED_GL_SWAP(name)                                                                                \
    {                                                                                                        \
        void (*stub)() = &CountedGL_##name;                                                                  \
        if (__glew##name != nullptr && std::memcmp(&__glew##name, &stub, sizeof(void*)) != 0)                \
        {                                                                                                    \
            std::memcpy(&g_pCountedGL_##name, &__glew##name, sizeof(void*));                                 \
            std::memcpy(&__glew##name, &stub, sizeof(void*));                                                \
        }                                                                                                    \
    }
// The same exchange with matching types, so the pointers can be compared and assigned directly.
// The real pointer is saved first, as the stub calls through it from the moment it is installed.
#define CHECKED_GL_SWAP(name, params, args, ...)                                                             \
    if (__glew##name != nullptr && __glew##name != &Checked_##name)                                          \
    {                                                                                                        \
        g_pReal_##name = __glew##name;                                                                       \
        __glew##name = &Checked_##name;                                                                      \
    }
    // Expands to one exchange for each listed name; the two helper macros are of use only here and
    // are undefined right after.
    COUNTED_GL_POINTERS(COUNTED_GL_SWAP)
    CHECKED_GL_POINTERS(CHECKED_GL_SWAP)
#undef COUNTED_GL_SWAP
#undef CHECKED_GL_SWAP
}

namespace
{
// Follows the table's length, so arrays sized by it grow along when a list gets a new name.
constexpr size_t kEntries = sizeof(ALL) / sizeof(ALL[0]);

// "name count, ..." of the entries with a count, most first.
std::string Listed(const uint64_t* counts)
{
    // Sorts indices instead of the counts, because the index is what ties a count to its name in
    // ALL.
    std::vector<size_t> order;
    // Entries that were not called are left out; when nothing was called the text is empty.
    for (size_t i = 0; i < kEntries; ++i)
        if (counts[i] != 0)
            order.push_back(i);
    // A stable sort keeps equal counts in table order, so the same calls give the same text from
    // run to run. With glClear 1, glDrawElements 40 and glEnable 1 the text is "glDrawElements 40,
    // glClear 1, glEnable 1".
    std::stable_sort(order.begin(), order.end(),
                     [counts](size_t a, size_t b) { return counts[a] > counts[b]; });
    std::string text;
    // The separator goes in front of each entry but the first, which is told by the text still
    // being empty, so none is left over at the end.
    for (size_t i : order)
        text += (text.empty() ? "" : ", ") + std::string(ALL[i]->m_pName) + " " + std::to_string(counts[i]);
    return text;
}
} // namespace

// Runs the work once, on the calling thread, and reports the OpenGL calls made meanwhile. The
// context pointer is passed through untouched and gives the plain function its data. The OpenGL
// context must be current during the work, because the checks query it.
CGLCallCount CountGLCalls(void (*work)(void*), void* context)
{
    // Hold the counters' values from before the work first, and the differences after it. The loop
    // below fills every place before any is read.
    uint64_t calls[kEntries];
    uint64_t redundant[kEntries];
    for (size_t i = 0; i < kEntries; ++i)
    {
        // The counters are never set back to zero, so calls made earlier, for example while
        // loading, have to be taken off later.
        calls[i] = ALL[i]->m_nCalls;
        redundant[i] = ALL[i]->m_nRedundant;
    }
    // Switched on as late as possible and off right after the work, so only calls made by the work
    // are tested. The queries make the work slower, so its duration here says little about its
    // normal speed.
    g_bChecking = true;
    work(context);
    g_bChecking = false;
    CGLCallCount count;
    for (size_t i = 0; i < kEntries; ++i)
    {
        // What the work added: a counter that stood at 120 before and at 150 after gives 30. The
        // place is reused, so from here on the array holds differences.
        calls[i] = ALL[i]->m_nCalls - calls[i];
        redundant[i] = ALL[i]->m_nRedundant - redundant[i];
        // The totals are summed from the same differences as the texts, so the numbers listed by
        // name add up to them. A redundant call is also part of the call total.
        count.m_nCalls += calls[i];
        count.m_nRedundant += redundant[i];
    }
    // Listed now, since the arrays hold the differences only once the loop is done. The second
    // text names only entries with redundant calls and is empty when there were none.
    count.m_szCalls = Listed(calls);
    count.m_szRedundant = Listed(redundant);
    return count;
}
