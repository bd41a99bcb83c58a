/*
 * Connects the DX81 renderer to the module registry, pairing its catalogue row with the functions
 * that create and destroy it.
 */
#include "render_d3d8/render_d3d8_module.h"

#include "core/module_registry.h"
#include "render_d3d8/engine_dx81.h"

#include <new>

namespace
{
// Index into RendererTable, counted from 0.
constexpr uint32_t kDX81Row = 2;
} // namespace

const ModuleDescriptor* RendererModuleDescriptorDX81()
{
    return &RendererTable[kDX81Row];
}

CBaseObject* CreateRendererDX81(CWorldPrivate* privateBlock)
{
    return new (std::nothrow) C3DEngineDX81(privateBlock);
}

ResultCode RegisterRendererDX81(CWorld* world)
{
    return RegisterModule(world, MODULE_3D, RendererModuleDescriptorDX81(), CreateRendererDX81,
                          DestroyModule);
}
