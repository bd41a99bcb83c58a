/*
 * Ties the OpenGL engine to the module registry: a row of RendererTable describes it,
 * CreateRendererOpenGL makes it, giving null when memory runs out, and DestroyModule is registered
 * as its counterpart.
 */
#include "render_gl/render_gl_module.h"

#include "core/module_registry.h"
#include "render_gl/engine_gl.h"

#include <new>

namespace
{
constexpr uint32_t kOpenGLRow = 4;
} // namespace

const ModuleDescriptor* RendererModuleDescriptorOpenGL()
{
    return &RendererTable[kOpenGLRow];
}

CBaseObject* CreateRendererOpenGL(CWorldPrivate* privateBlock)
{
    return new (std::nothrow) C3DEngineOpenGL12(privateBlock);
}

ResultCode RegisterRendererOpenGL(CWorld* world)
{
    return RegisterModule(world, MODULE_3D, RendererModuleDescriptorOpenGL(), CreateRendererOpenGL,
                          DestroyModule);
}
