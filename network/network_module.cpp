/*
 * Ties the OS network engine to the module registry: descriptor, create function and destroy
 * function go in together under MODULE_NETWORK.
 */
#include "network/network_module.h"

#include "core/module_registry.h"
#include "network/network_engine_os.h"

#include <new>

namespace
{
constexpr uint32_t kOSRow = 1;
} // namespace

const ModuleDescriptor* NetworkModuleDescriptorOS()
{
    return &NetworkTable[kOSRow];
}

CBaseObject* CreateNetworkOS(CWorldPrivate* privateBlock)
{
    // A failed allocation gives null instead of an exception.
    return new (std::nothrow) CNetworkEngineOS(privateBlock);
}

ResultCode RegisterNetworkOS(CWorld* world)
{
    return RegisterModule(world, MODULE_NETWORK, NetworkModuleDescriptorOS(), CreateNetworkOS, DestroyModule);
}
