#include "network/network_module.h"

#include "network/network_engine_os.h"

#include <new>

namespace
{
const ModuleDescriptor g_networkOS = {1, u"OS", u"Default OS Network", 0x10000, 0x08400000};
} // namespace

const ModuleDescriptor* NetworkModuleDescriptorOS()
{
    return &g_networkOS;
}

CBaseObject* CreateNetworkOS(CWorldPrivate* privateBlock)
{
    return new (std::nothrow) CNetworkEngineOS(privateBlock);
}
