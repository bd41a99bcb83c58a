/*
 * Attaching puts one shared math object and the size limits into the world's private part before
 * building and loading the engine on that part; detaching releases, deletes and unhooks the engine
 * but leaves the math in place.
 */
#include "tests/game/recording_screen.h"

#include "core/math3d.h"
#include "core/world.h"
#include "core/world_private.h"

C3DEngineRecording* AttachRecordingScreen(CWorld* world)
{
    CWorldPrivate* p = world->m_pPrivate;
    auto* math = new C3DMath();
    world->m_p3DMath = math;
    p->m_p3DMath = math;
    p->m_nMaxTextureWidth = 2048;
    p->m_nMaxTextureHeight = 2048;
    p->m_nVirtualWidth = 1024;
    p->m_nVirtualHeight = 768;
    auto* engine = new C3DEngineRecording(p);
    engine->Load(nullptr);
    world->m_p3DEngine = engine;
    return engine;
}

void DetachRecordingScreen(CWorld* world, C3DEngineRecording* engine)
{
    engine->Release();
    delete engine;
    world->m_p3DEngine = nullptr;
}
