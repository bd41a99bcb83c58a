#pragma once
// The game world that the element fuzz targets read their records on.
#include "core/random.h"
#include "game/world/hidden_objects_world.h"

// One game world without its widgets for every input: normal play, its random numbers seeded with 7 when
// it is made.
inline CWorldPrivate* FuzzGameWorld()
{
    static CHiddenObjectsWorld* world = []
    {
        auto* made = new CHiddenObjectsWorld();
        SeedRandom(made->m_pPrivate, 7);
        made->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
        return made;
    }();
    return world->m_pPrivate;
}
