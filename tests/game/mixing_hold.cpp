/*
 * Switches manual mixing on the DirectSound device behind the world's sound engine; an engine of
 * another kind, or none, leads to false.
 */
#include "tests/game/mixing_hold.h"

#include "game/world/hidden_objects_world.h"
#include "platform/dsound/dsound_test.h"
#include "sound/sound_engine_ds8.h"

bool HoldMixing(CHiddenObjectsWorld* world, bool hold)
{
    const auto* engine = dynamic_cast<const CSoundEngineDS8*>(world->m_pSoundEngine);
    IDirectSound8* device = engine != nullptr ? engine->GetData().m_pDevice : nullptr;
    return device != nullptr && DirectSoundSetManualMixing(device, hold ? TRUE : FALSE) == DS_OK;
}
