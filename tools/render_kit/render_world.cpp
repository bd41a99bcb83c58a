/*
 * Fills the settings block that a renderer reads, so that drawing can run without the game; the
 * block points at the math object stored beside it, so it must not be used after this object is
 * gone.
 */
#include "tools/render_kit/render_world.h"

CRenderWorld::CRenderWorld(int width, int height) : m_pPrivate(new CWorldPrivate())
{
    CWorldPrivate* p = m_pPrivate.get();
    p->m_p3DMath = &m_Math;
    // Sizes are kept in 16 bits, so one above 65535 would wrap round.
    p->m_nVirtualWidth = p->m_nRealWidth = static_cast<uint16_t>(width);
    p->m_nVirtualHeight = p->m_nRealHeight = static_cast<uint16_t>(height);
    p->m_fScaleX = p->m_fScaleY = p->m_fScaleZ = 1.0f;
    p->m_nColorDepth = 32;
    p->m_fViewNear = 1.0f;
    p->m_fViewFar = 20000.0f;
    p->m_fViewNear2D = -1000.0f;
    p->m_fViewFar2D = 1000.0f;
    p->m_fViewFieldDeg = 45.0f;
    p->m_AlphaBlending = SwitchPair{1, 1};
    p->m_Lighting = SwitchPair{1, 1};
    p->m_Switch5 = SwitchPair{1, 1};
    p->m_fPointSpriteMaxSize = 64.0f;
    p->m_fPointSpriteMinSize = 1.0f;
    m_Math.MatrixIdentity(p->m_mCamera);
    m_Math.MatrixIdentity(p->m_mView);
}
