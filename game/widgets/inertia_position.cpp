/*
 * A drag feeds Begin, then Move for the pointer's steps, then End. Move stores each step with its
 * duration in a ring of four slots, and End averages the slots into m_vVelocity, which GetDelta
 * then pays out call by call. Begin has to come first, since it sets the position and restarts the
 * stopwatch that the first step is measured from.
 */
#include "game/widgets/inertia_position.h"

#include "core/math3d.h"
#include "core/param.h"
#include "core/world_private.h"

namespace
{
constexpr float kSpeedFactor = 30.0f;
constexpr float kMicrosecond = 0.000001f;
} // namespace

CInertiaPosition::CInertiaPosition(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_vVelocity(), m_aSamples(), m_nSampleCount(0), m_fTestDistance(0.0f),
      m_fSpeedDecRatio(0.0f), m_fSpeedFactor(0.0f), m_vLastPosition()
{
}

ResultCode CInertiaPosition::Load()
{
    const CParam* game = m_pPrivate != nullptr ? m_pPrivate->m_pParamPath : nullptr;
    m_fSpeedDecRatio =
        game != nullptr ? game->GetFloat(u"DRAGGING_INERTIA", u"DRAGGING_SPEED_DEC_RATIO", 0.95f) : 0.95f;
    m_fTestDistance =
        game != nullptr ? game->GetFloat(u"DRAGGING_INERTIA", u"DRAGGING_TEST_REF", 30.0f) : 30.0f;
    m_fSpeedFactor = kSpeedFactor;
    m_Timer.Start();
    return RESULT_OK;
}

void CInertiaPosition::AddSample(uint32_t slot, float x, float y)
{
    // Time and deltas both count from the previous event, so Move must replace m_vLastPosition and
    // restart the stopwatch after this call, not before it.
    m_aSamples[slot] = {m_Timer.GetElapsedMicroseconds(), x - m_vLastPosition[0], y - m_vLastPosition[1]};
    // A u8 that wraps at 256, as the ring index follows it.
    ++m_nSampleCount;
}

ResultCode CInertiaPosition::Begin(float x, float y)
{
    Stop();
    m_vLastPosition[0] = x;
    m_vLastPosition[1] = y;
    m_nSampleCount = 0;
    m_Timer.Start();
    return RESULT_FAIL;
}

ResultCode CInertiaPosition::Move(float x, float y)
{
    Stop();
    AddSample(m_nSampleCount % INERTIA_SAMPLE_COUNT, x, y);
    m_vLastPosition[0] = x;
    m_vLastPosition[1] = y;
    m_Timer.Start();
    return RESULT_FAIL;
}

ResultCode CInertiaPosition::End(float x, float y)
{
    if (m_nSampleCount == 0)
        AddSample(0, x, y);
    // Slot 0 is left out of the average below, so fewer than two samples would make the divisor m
    // zero. A press and release without a move ends here with no throw.
    if (m_nSampleCount < 2)
        return RESULT_FAIL;
    const uint32_t n = m_nSampleCount < INERTIA_SAMPLE_COUNT ? m_nSampleCount : INERTIA_SAMPLE_COUNT;
    const uint32_t m = n - 1;
    float step[2] = {0.0f, 0.0f};
    uint64_t microseconds = 0;
    for (uint32_t i = 1; i < n; ++i)
    {
        step[0] += m_aSamples[i].m_fDeltaX;
        step[1] += m_aSamples[i].m_fDeltaY;
        microseconds += m_aSamples[i].m_nMicroseconds;
    }
    step[0] /= static_cast<float>(m);
    step[1] /= static_cast<float>(m);
    const uint64_t duration = microseconds / m;
    C3DMath* math = m_pPrivate != nullptr ? m_pPrivate->m_p3DMath : nullptr;
    const float length = math != nullptr ? math->Vec2Length(step) : 0.0f;
    // At or below the threshold the velocity keeps the zero that Begin or Move left in it: with
    // the default of 30, an average step of 25 gives no throw.
    if (length > m_fTestDistance)
    {
        const float factor = static_cast<float>(duration) * kMicrosecond * m_fSpeedFactor;
        m_vVelocity[0] = step[0] * factor;
        m_vVelocity[1] = step[1] * factor;
    }
    return RESULT_FAIL;
}

void CInertiaPosition::GetDelta(float* out)
{
    out[0] = out[1] = out[2] = 0.0f;
    if (m_vVelocity[0] == 0.0f && m_vVelocity[1] == 0.0f)
        return;
    const double tf = m_pPrivate != nullptr ? m_pPrivate->m_dTimerFactor : 0.0;
    out[0] = static_cast<float>(m_vVelocity[0] * tf);
    out[1] = static_cast<float>(m_vVelocity[1] * tf);
    // The shrinking goes by calls, not by elapsed time: a velocity of 10 and a ratio of 0.95 yield
    // 10, 9.5 and 9.025, each times that frame's timer factor.
    m_vVelocity[0] *= m_fSpeedDecRatio;
    m_vVelocity[1] *= m_fSpeedDecRatio;
}

void CInertiaPosition::Stop()
{
    m_vVelocity[0] = 0.0f;
    m_vVelocity[1] = 0.0f;
}
