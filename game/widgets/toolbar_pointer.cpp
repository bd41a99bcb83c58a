#include "core/world_private.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"

bool CToolbar::OnBand(float x, float y) const
{
    const float top = VirtualHeight() - const_cast<CToolbar*>(this)->GetBandHeight();
    return x >= m_fMenuBarWidth && y >= top;
}

ResultCode CToolbar::HitTest(float x, float y)
{
    return x < m_fMenuBarWidth || y > VirtualHeight() - GetBandHeight() ? RESULT_OK : RESULT_FAIL;
}

ResultCode CToolbar::OnPointerDown(float x, float y)
{
    // Every held pointer's moves are followed, so that one crossing the band scrolls it by its own steps.
    m_fLastPointerX = x;
    if (!OnBand(x, y))
        return RESULT_FAIL;
    m_bDragging = 1;
    if (m_pInertia != nullptr)
        m_pInertia->Begin(x, y);
    return RESULT_OK;
}

// A drag that began in the playfield and crosses the band is taken and scrolls it, but only a drag of
// the band feeds its throw.
ResultCode CToolbar::OnPointerMove(float x, float y)
{
    const float dx = x - m_fLastPointerX;
    m_fLastPointerX = x;
    if (!m_bDragging && !OnBand(x, y))
        return RESULT_FAIL;
    if (m_bDragging && m_pInertia != nullptr)
        m_pInertia->Move(x, y);
    m_fScrollOffset += dx;
    return RESULT_OK;
}

ResultCode CToolbar::OnPointerUp(float x, float y)
{
    if (!m_bDragging && !OnBand(x, y))
        return RESULT_FAIL;
    const bool dragged = m_bDragging != 0;
    m_bDragging = 0;
    m_fTickerProgress = 0.0f;
    m_nTickerPhase = TOOLBAR_SCROLL_WAIT_START;
    if (dragged && m_pInertia != nullptr)
        m_pInertia->End(x, y);
    m_fReleaseSpring = 1.0f;
    return RESULT_OK;
}
