/*
 * Registers the strings manager with the managed world as a load and release pair under
 * MANAGER_STRINGS; both functions work on the world's own m_pStringsManager pointer.
 */
#include "present/strings_maker.h"

#include "core/managed_world.h"
#include "present/strings_manager.h"

namespace
{
ResultCode LoadStrings(CManagedWorld* world, uint32_t)
{
    return RemakeManager(world->m_pPrivate, world->m_pStringsManager,
                         [](CStringsManager& m) { return m.Load(); });
}

void ReleaseStrings(CManagedWorld* world)
{
    ReleaseManager(world->m_pStringsManager);
}
} // namespace

void RegisterStringsManager(CManagedWorld* world)
{
    world->SetManagerMaker(MANAGER_STRINGS, ManagerMaker{LoadStrings, ReleaseStrings, nullptr, nullptr});
}
