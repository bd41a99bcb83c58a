/*
 * Offers the DirectSound engine to the module registry, pairing its catalogue row with a creating
 * function and the shared DestroyModule.
 */
#include "sound/sound_module.h"

#include "core/module_registry.h"
#include "sound/sound_engine_ds8.h"

#include <new>

namespace
{
constexpr uint32_t kDX81Row = 2;
} // namespace

const ModuleDescriptor* AudioModuleDescriptorDX81()
{
    return &AudioTable[kDX81Row];
}

CBaseObject* CreateAudioDX81(CWorldPrivate* privateBlock)
{
    // With nothrow, a failed allocation gives null instead of an exception.
    return new (std::nothrow) CSoundEngineDS8(privateBlock);
}

ResultCode RegisterAudioDX81(CWorld* world)
{
    return RegisterModule(world, MODULE_AUDIO, AudioModuleDescriptorDX81(), CreateAudioDX81, DestroyModule);
}
