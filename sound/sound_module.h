#pragma once
// The audio back end "DX81" for the module catalogue.
#include "core/module_entry.h"
#include "core/result.h"

class CWorld;

// The catalogue row: id 2, "DX81", "DirectX Audio 8.1", version 0x10000, mask 0x02020000.
const ModuleDescriptor* AudioModuleDescriptorDX81();

// A new CSoundEngineDS8 made with the private block, or null.
CBaseObject* CreateAudioDX81(CWorldPrivate* privateBlock);
