/*
 * Fills the private block first, then builds and loads the engine on it, since the engine is
 * handed only a bare pointer to that block.
 */
#include "tests/engine3d_recording/recording_world.h"

CRecordingWorld::CRecordingWorld() : m_pPrivate(new CWorldPrivate())
{
    CWorldPrivate* p = m_pPrivate.get();
    p->m_p3DMath = &m_Math;
    p->m_nVirtualWidth = 800;
    p->m_nVirtualHeight = 600;
    p->m_nRealWidth = 800;
    p->m_nRealHeight = 600;
    p->m_fScaleX = 1.0f;
    p->m_fScaleY = 1.0f;
    p->m_fScaleZ = 1.0f;
    p->m_fViewFieldDeg = 45.0f;
    p->m_fViewNear = 1.0f;
    p->m_fViewFar = 20000.0f;
    p->m_fViewNear2D = -1000.0f;
    p->m_fViewFar2D = 1000.0f;
    p->m_fPointSpriteMinSize = 1.0f;
    p->m_fPointSpriteMaxSize = 64.0f;
    p->m_nMaxTextureWidth = 2048;
    p->m_nMaxTextureHeight = 2048;
    m_Math.MatrixIdentity(p->m_mPerspective);
    m_Math.MatrixIdentity(p->m_m2DProjection);
    m_Math.MatrixIdentity(p->m_mCamera);
    m_Math.MatrixIdentity(p->m_mView);
    m_pEngine.reset(new C3DEngineRecording(p));
    m_pEngine->Load(nullptr);
}

CRecordingWorld::~CRecordingWorld()
{
    // Runs before the members are destroyed, so the block and the math object it points to still
    // exist; afterwards they go in reverse order: engine, block, math.
    if (m_pEngine)
        m_pEngine->Release();
}
