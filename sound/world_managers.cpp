/*
 * Plugs the sound table and the music player into the managed world. RegisterSoundManagers stores
 * a load and a release callback for each; loading passes the world's member to RemakeManager with
 * a lambda that runs the manager's Load, and releasing passes the same member to ReleaseManager.
 */
#include "sound/world_managers.h"

#include "core/managed_world.h"
#include "sound/music_manager.h"
#include "sound/sounds_manager.h"

namespace
{
ResultCode LoadSounds(CManagedWorld* world, uint32_t)
{
    return RemakeManager(world->m_pPrivate, world->m_pSoundsManager,
                         [](CSoundsManager& m) { return m.Load(); });
}

void ReleaseSounds(CManagedWorld* world)
{
    ReleaseManager(world->m_pSoundsManager);
}

ResultCode LoadMusic(CManagedWorld* world, uint32_t)
{
    return RemakeManager(world->m_pPrivate, world->m_pMusicManager,
                         [](CMusicManager& m) { return m.Load(); });
}

void ReleaseMusic(CManagedWorld* world)
{
    ReleaseManager(world->m_pMusicManager);
}
} // namespace

void RegisterSoundManagers(CManagedWorld* world)
{
    world->SetManagerMaker(MANAGER_SOUNDS, ManagerMaker{LoadSounds, ReleaseSounds, nullptr, nullptr});
    world->SetManagerMaker(MANAGER_MUSIC, ManagerMaker{LoadMusic, ReleaseMusic, nullptr, nullptr});
}
