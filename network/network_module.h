#pragma once
// The network module row "OS" of the module catalogue and its create function.
#include "core/module_entry.h"

// Id 1, "OS", "Default OS Network", version 0x10000, mask 0x08400000.
const ModuleDescriptor* NetworkModuleDescriptorOS();

// A new CNetworkEngineOS made with the private block, or null.
CBaseObject* CreateNetworkOS(CWorldPrivate* privateBlock);
