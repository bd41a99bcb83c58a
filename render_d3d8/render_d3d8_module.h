#pragma once
// The 3D module "DX81" for the module catalogue.
#include "core/module_entry.h"
#include "core/result.h"

// The catalogue row: id 2, "DX81", "DirectX 8.1", mask 0x01000001.
const ModuleDescriptor* RendererModuleDescriptorDX81();

// A new C3DEngineDX81 made with the private block, or null.
CBaseObject* CreateRendererDX81(CWorldPrivate* privateBlock);
