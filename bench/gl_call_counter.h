/*
 * Keeps one running total of OpenGL calls and reports how far it grows while a piece of work runs.
 * A directly linked call lands in a __wrap_ symbol, and a call through a GLEW pointer lands in a
 * CountedGL_ stub once CountExtensionCalls has swapped that pointer; both add to the same total.
 * Macros expand the two name lists into these symbols, the saved pointers and the swaps. The order
 * of use is to make the contexts, call CountExtensionCalls, then measure with CountGLCalls. The
 * variables and labels are ordinary global definitions, so just one translation unit of a program
 * may include them.
 */
#pragma once
// Counts the OpenGL calls that the renderers and the Direct3D layer make, for the benchmarks that compare
// them. Entry points that the libraries link to directly are wrapped by the linker (--wrap, the list in
// bench/CMakeLists.txt); those reached through the extension library's pointers are counted by swapping
// each pointer for a stub. Every wrapper or stub adds one to the count and jumps on to the real entry
// point with the caller's registers untouched. x86-64, ELF.
#include <GL/glew.h>

#include <cstdint>
#include <cstring>

// The assembly below refers to the counter by its bare symbol name, and C linkage guarantees that
// name. External linkage matters too: the compiler does not look into the assembler text for uses,
// so a static variable could be dropped or renamed and leave the wrappers with an unresolved
// symbol. The type has to stay 64 bits wide, because incq reads and writes eight bytes; with a
// narrower variable the increment would also touch whatever lies next to it.
extern "C" uint64_t g_nCountedGLCalls;
// The total is never set back to zero. Calls made while contexts and resources are set up already
// raise it, so its absolute value means little and a measurement takes a difference. The increment
// is a plain one without a lock prefix, so the total is exact as long as one thread at a time
// makes the calls; two threads adding at the same moment can lose one. Wrapping is out of reach:
// at a billion calls a second, 64 bits last for more than 500 years.
uint64_t g_nCountedGLCalls = 0;

// Entry points linked directly.
#define COUNTED_GL_CORE(X)                                                                                   \
    X(glBegin)                                                                                               \
    X(glBindTexture)                                                                                         \
    X(glBlendFunc)                                                                                           \
    X(glCallList)                                                                                            \
    X(glClear)                                                                                               \
    X(glClearColor)                                                                                          \
    X(glClearDepth)                                                                                          \
    X(glClearStencil)                                                                                        \
    X(glColor4f)                                                                                             \
    X(glColorMask)                                                                                           \
    X(glColorPointer)                                                                                        \
    X(glCopyTexImage2D)                                                                                      \
    X(glCopyTexSubImage2D)                                                                                   \
    X(glCullFace)                                                                                            \
    X(glDeleteLists)                                                                                         \
    X(glDeleteTextures)                                                                                      \
    X(glDepthFunc)                                                                                           \
    X(glDepthMask)                                                                                           \
    X(glDepthRange)                                                                                          \
    X(glDisable)                                                                                             \
    X(glDisableClientState)                                                                                  \
    X(glDrawArrays)                                                                                          \
    X(glDrawElements)                                                                                        \
    X(glEnable)                                                                                              \
    X(glEnableClientState)                                                                                   \
    X(glEnd)                                                                                                 \
    X(glEndList)                                                                                             \
    X(glFogf)                                                                                                \
    X(glFogfv)                                                                                               \
    X(glFogi)                                                                                                \
    X(glFrontFace)                                                                                           \
    X(glGenLists)                                                                                            \
    X(glGenTextures)                                                                                         \
    X(glGetIntegerv)                                                                                         \
    X(glGetString)                                                                                           \
    X(glHint)                                                                                                \
    X(glIsList)                                                                                              \
    X(glLightModeli)                                                                                         \
    X(glLightf)                                                                                              \
    X(glLightfv)                                                                                             \
    X(glLoadIdentity)                                                                                        \
    X(glLoadMatrixf)                                                                                         \
    X(glMaterialf)                                                                                           \
    X(glMaterialfv)                                                                                          \
    X(glMatrixMode)                                                                                          \
    X(glMultMatrixf)                                                                                         \
    X(glNewList)                                                                                             \
    X(glNormal3f)                                                                                            \
    X(glNormalPointer)                                                                                       \
    X(glPixelStorei)                                                                                         \
    X(glPointSize)                                                                                           \
    X(glPolygonMode)                                                                                         \
    X(glPolygonOffset)                                                                                       \
    X(glPopMatrix)                                                                                           \
    X(glPushMatrix)                                                                                          \
    X(glReadBuffer)                                                                                          \
    X(glReadPixels)                                                                                          \
    X(glScissor)                                                                                             \
    X(glShadeModel)                                                                                          \
    X(glStencilFunc)                                                                                         \
    X(glStencilMask)                                                                                         \
    X(glStencilOp)                                                                                           \
    X(glTexCoord2f)                                                                                          \
    X(glTexCoordPointer)                                                                                     \
    X(glTexEnvf)                                                                                             \
    X(glTexEnvi)                                                                                             \
    X(glTexGenfv)                                                                                            \
    X(glTexGeni)                                                                                             \
    X(glTexParameteri)                                                                                       \
    X(glVertex2i)                                                                                            \
    X(glVertex3f)                                                                                            \
    X(glVertexPointer)                                                                                       \
    X(glViewport)

// Entry points reached through the extension library's pointers (__glew<name>).
#define COUNTED_GL_POINTERS(X)                                                                               \
    X(ActiveTextureARB)                                                                                      \
    X(AttachObjectARB)                                                                                       \
    X(AttachShader)                                                                                          \
    X(BindFramebuffer)                                                                                       \
    X(BindSampler)                                                                                           \
    X(BindTextureUnit)                                                                                       \
    X(BindVertexArray)                                                                                       \
    X(BlendEquation)                                                                                         \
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
    X(PointParameterf)                                                                                       \
    X(PointParameterfv)                                                                                      \
    X(ProgramUniform1f)                                                                                      \
    X(ProgramUniform1i)                                                                                      \
    X(ProgramUniform3f)                                                                                      \
    X(ProgramUniform3fv)                                                                                     \
    X(ProgramUniform4f)                                                                                      \
    X(ProgramUniform4fv)                                                                                     \
    X(ProgramUniformMatrix3fv)                                                                               \
    X(ProgramUniformMatrix4fv)                                                                               \
    X(ProvokingVertex)                                                                                       \
    X(SamplerParameterf)                                                                                     \
    X(SamplerParameterfv)                                                                                    \
    X(SamplerParameteri)                                                                                     \
    X(ShaderSource)                                                                                          \
    X(ShaderSourceARB)                                                                                       \
    X(TextureParameteri)                                                                                     \
    X(TextureParameteriv)                                                                                    \
    X(TextureStorage2D)                                                                                      \
    X(TextureSubImage2D)                                                                                     \
    X(Uniform1iARB)                                                                                          \
    X(UseProgram)                                                                                            \
    X(UseProgramObjectARB)                                                                                   \
    X(VertexArrayAttribBinding)                                                                              \
    X(VertexArrayAttribFormat)                                                                               \
    X(VertexArrayElementBuffer)                                                                              \
    X(VertexArrayVertexBuffer)

// Emits the function that receives the calls to one directly linked entry point. With
// --wrap=glClear the linker turns an undefined reference to glClear into __wrap_glClear, while
// __real_glClear names the library's function. Jumping instead of calling leaves the return
// address and any stack arguments where the caller put them, so the real function returns straight
// to the caller and one body fits every signature. The increment changes only the flags, which the
// calling convention does not keep across a call. The @PLT suffix lets the jump reach a function
// in a shared library.
#define COUNTED_GL_WRAPPER(name)                                                                             \
    asm(".text\n.globl __wrap_" #name "\n.type __wrap_" #name ", @function\n__wrap_" #name                   \
        ":\n\tincq g_nCountedGLCalls(%rip)\n\tjmp __real_" #name "@PLT\n");
// Makes one wrapper for each name in the list, which has to agree with the linker options. A name
// without its --wrap option leaves its __real_ symbol undefined, and an option without a name here
// leaves the __wrap_ symbol undefined as soon as something calls that function; either stops the
// link. A name entered twice would define its label twice. Wrapping acts on undefined references
// in the objects being linked, so calls that a shared library makes within itself do not reach the
// counter.
COUNTED_GL_CORE(COUNTED_GL_WRAPPER)

#define COUNTED_GL_STUB(name)                                                                                \
    extern "C" void* g_pCountedGL_##name;                                                                    \
    void* g_pCountedGL_##name = nullptr;                                                                     \
    extern "C" void CountedGL_##name();                                                                      \
    asm(".text\n.globl CountedGL_" #name "\n.type CountedGL_" #name ", @function\nCountedGL_" #name          \
        ":\n\tincq g_nCountedGLCalls(%rip)\n\tjmp *g_pCountedGL_" #name "(%rip)\n");
COUNTED_GL_POINTERS(COUNTED_GL_STUB)

// Puts the stubs in place of the extension library's pointers, once every context has been made (its
// initialisation fills them again).
inline void CountExtensionCalls()
{
// Installs one stub, and the order of the two copies matters. The stub jumps through
// g_pCountedGL_, so the real address is saved there before the GLEW pointer is overwritten. In
// reverse order the stub's own address would be saved, and the stub would jump to itself for ever;
// a second swap without GLEW refilling its pointers in between would do the same. The bytes are
// moved with memcpy because each GLEW pointer has its own function type while the saved one is a
// void*, so no cast is needed for each entry point.
#define COUNTED_GL_SWAP(name)                                                                                \
    if (__glew##name != nullptr)                                                                             \
    {                                                                                                        \
        void (*stub)() = &CountedGL_##name;                                                                  \
        std::memcpy(&g_pCountedGL_##name, &__glew##name, sizeof(void*));                                     \
        std::memcpy(&__glew##name, &stub, sizeof(void*));                                                    \
    }
    // An entry point that GLEW could not find has a null pointer, and the test in the macro leaves
    // it null. Code that checks the pointer to learn whether a feature exists therefore gets the
    // same answer as without counting; with a stub there, it would take that path and jump to a
    // null address. Calls made through the pointers before this line are not counted. If GLEW is
    // initialised again later, the real addresses return and counting by this route stops until
    // the swap is repeated.
    COUNTED_GL_POINTERS(COUNTED_GL_SWAP)
#undef COUNTED_GL_SWAP
}

// The calls counted while the work ran.
template <class TWork> uint64_t CountGLCalls(TWork work)
{
    // Remembers the total instead of clearing it, so measurements can be nested without disturbing
    // each other. Suppose the total is 5000 and the outer work makes 10 calls, runs an inner
    // CountGLCalls whose work makes 30, then makes 2 more. The inner one starts at 5010, ends at
    // 5040 and returns 30; the outer one ends at 5042 and returns 42, with the inner calls
    // included.
    const uint64_t before = g_nCountedGLCalls;
    // Runs once, on the calling thread. A call is counted on entry, before the real function runs,
    // so one that OpenGL rejects with an error counts like any other. A glCallList adds one
    // however many commands the list replays, while commands recorded between glNewList and
    // glEndList were counted as they were recorded. A triangle sent as glBegin, three glVertex3f
    // and glEnd adds 5. Work that creates shaders or textures on its first run also counts those
    // calls, so run it once beforehand when a steady frame is wanted.
    work();
    // The total is read afresh here, after the wrappers have changed it behind the compiler's
    // back. Work that makes no listed call gives 0. Calls to entry points outside the two lists
    // are absent from the result, so two renderers compare fairly only when the lists cover what
    // both of them use. No glFinish is needed before this line, because counting happens on the
    // processor at the moment of the call; the result says how many calls were issued and nothing
    // about how long the graphics card takes over them.
    return g_nCountedGLCalls - before;
}
