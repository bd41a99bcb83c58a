/*
 * Sets up the world's limits and projections before creating and loading the engine on its private
 * block.
 */
#include "tools/engine3d_recording/recording_world.h"

CRecordingWorld::CRecordingWorld() : m_World(800, 600)
{
    CWorldPrivate* p = m_World.Private();
    p->m_nMaxTextureWidth = 2048;
    p->m_nMaxTextureHeight = 2048;
    m_World.Math()->MatrixIdentity(p->m_mPerspective);
    m_World.Math()->MatrixIdentity(p->m_m2DProjection);
    m_pEngine.reset(new C3DEngineRecording(p));
    m_pEngine->Load(nullptr);
}

CRecordingWorld::~CRecordingWorld()
{
    // Release comes before the unique_ptr deletes the engine.
    if (m_pEngine)
        m_pEngine->Release();
}
