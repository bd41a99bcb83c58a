#pragma once
// The 3D module "GL" for the module catalogue.
#include "core/module_entry.h"
#include "core/result.h"

class CWorld;

// The catalogue row: id 4, "GL", "OpenGL 1.2", version 0x10000, mask 0x01000010.
const ModuleDescriptor* RendererModuleDescriptorOpenGL();

// A new C3DEngineOpenGL12 made with the private block, or null.
CBaseObject* CreateRendererOpenGL(CWorldPrivate* privateBlock);
