/*
 * Bursts and flying parts are both turned into sparks of the base particle system, with random
 * speed, life and picture. Explosions add all their sparks at once, while LaunchPart queues a
 * FlyingPart that Update moves each frame through MovePart, which drops sparks along the way and
 * ends in ExplodeAround. The parts live in m_listParts and belong to this class, whereas the
 * sparks belong to the base, so Release and Clear have to empty both. Load must succeed before
 * bursts produce anything, because the counts start at 0.
 */
#include "game/widgets/particules.h"

#include "core/param.h"
#include "core/random.h"
#include "core/world_private.h"
#include "game/widgets/widget_world.h"

#include <cmath>
#include <new>

namespace
{
constexpr const WCHAR* SECTION = u"PARTICULES";
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kFlightSpeed = 0.025f;
constexpr float kPi = 3.14159265359f;

} // namespace

CParticules::CParticules(CWorldPrivate* privateBlock)
    : CParticuleSystem(privateBlock), m_nUpMinCount(0), m_nUpMaxCount(0), m_fUpMinGravity(0.0f),
      m_fUpMaxGravity(0.0f), m_fUpMinVelocity(0.0f), m_fUpMaxVelocity(0.0f), m_nAroundMinCount(0),
      m_nAroundMaxCount(0), m_fAroundMinVelocity(0.0f), m_fAroundMaxVelocity(0.0f)
{
}

CParticules::~CParticules()
{
    FreeParts();
}

ResultCode CParticules::Load(const ParticuleSprite* sprites)
{
    if (Failed(CParticuleSystem::Load(sprites)))
        return RESULT_FAIL;
    const CParam* game = GameSettingsOf(m_pPrivate);
    // The counts are kept in 8 bits, so a setting of 300 would become 44.
    const auto count = [game](const WCHAR* key, int32_t fallback)
    { return static_cast<uint8_t>(game != nullptr ? game->GetInt(SECTION, key, fallback) : fallback); };
    const auto real = [game](const WCHAR* key, float fallback)
    { return game != nullptr ? game->GetFloat(SECTION, key, fallback) : fallback; };
    m_nUpMinCount = count(u"EXPLOSION_UP_MIN_COUNT", 30);
    m_nUpMaxCount = count(u"EXPLOSION_UP_MAX_COUNT", 60);
    m_fUpMinGravity = real(u"EXPLOSION_UP_MIN_GRAVITY", 0.5f);
    m_fUpMaxGravity = real(u"EXPLOSION_UP_MAX_GRAVITY", 0.8f);
    m_fUpMinVelocity = real(u"EXPLOSION_UP_MIN_VELOCITY", 5.0f);
    m_fUpMaxVelocity = real(u"EXPLOSION_UP_MAX_VELOCITY", 10.0f);
    m_nAroundMinCount = count(u"EXPLOSION_AROUND_MIN_COUNT", 15);
    m_nAroundMaxCount = count(u"EXPLOSION_AROUND_MAX_COUNT", 30);
    m_fAroundMinVelocity = real(u"EXPLOSION_AROUND_MIN_VELOCITY", 3.0f);
    m_fAroundMaxVelocity = real(u"EXPLOSION_AROUND_MAX_VELOCITY", 8.0f);
    return RESULT_OK;
}

ResultCode CParticules::Release()
{
    CParticuleSystem::Release();
    FreeParts();
    return RESULT_OK;
}

void CParticules::Clear()
{
    CParticuleSystem::Clear();
    FreeParts();
}

void CParticules::FreeParts()
{
    // The list holds bare pointers, so each part is unlinked first and then deleted through its
    // real type. Starting from the head every round also makes a second call on an emptied list
    // harmless.
    while (void* item = m_listParts.GetFirst())
    {
        m_listParts.RemoveCurrent(true);
        delete static_cast<FlyingPart*>(item);
    }
}

float CParticules::RandomUnit()
{
    return static_cast<float>(static_cast<double>(Random(m_pPrivate)) / 4294967296.0);
}

float CParticules::RandomBetween(float a, float b)
{
    return a + RandomUnit() * (b - a);
}

int32_t CParticules::RandomCount(uint8_t minimum, uint8_t maximum)
{
    // The fraction is cut off: limits of 30 and 60 with a draw of 0.55 give 46.5, hence 46 sparks.
    return static_cast<int32_t>(minimum + RandomUnit() * static_cast<float>(maximum - minimum));
}

ResultCode CParticules::ExplodeUp(const float* position, uint32_t texture, uint32_t subsetBase,
                                  uint32_t easing, float duration, uint32_t, const float* matrix)
{
    const int32_t count = RandomCount(m_nUpMinCount, m_nUpMaxCount);
    for (int32_t i = 0; i < count; ++i)
    {
        const float gravity = RandomBetween(m_fUpMinGravity, m_fUpMaxGravity);
        const float dx = RandomUnit() - 0.5f;
        // Negative y points up the screen. The rise lies between half and all of the speed and the
        // sideways part is at most half of it, so no spark starts downwards; gravity bends it back
        // later.
        const float dy = -0.5f - RandomUnit() * 0.5f;
        const float speed = RandomBetween(m_fUpMinVelocity, m_fUpMaxVelocity);
        const float velocity[3] = {speed * dx, speed * dy, 0.0f};
        const auto k = static_cast<uint32_t>(RandomUnit() * 3.0f);
        // Each spark lives between half and all of the duration, so that a burst thins out instead
        // of vanishing in one frame.
        const float life = (0.5f + RandomUnit() * 0.5f) * duration;
        AddSpark(position, texture, subsetBase + 4 * k, easing, velocity, gravity, life, kWhite, matrix);
    }
    return RESULT_OK;
}

ResultCode CParticules::ExplodeAround(const float* position, uint32_t texture, uint32_t subsetBase,
                                      uint32_t easing, float duration, uint32_t, const float* matrix)
{
    const int32_t count = RandomCount(m_nAroundMinCount, m_nAroundMaxCount);
    for (int32_t i = 0; i < count; ++i)
    {
        // The two axes are drawn independently from -1 to 1, so directions fill a square rather
        // than a circle, and a spark towards a corner can be about 1.4 times as fast as the drawn
        // speed.
        const float dx = 2.0f * RandomUnit() - 1.0f;
        const float dy = 2.0f * RandomUnit() - 1.0f;
        const float speed = RandomBetween(m_fAroundMinVelocity, m_fAroundMaxVelocity);
        const float velocity[3] = {speed * dx, speed * dy, 0.0f};
        const auto k = static_cast<uint32_t>(RandomUnit() * 3.0f);
        const float life = (0.5f + RandomUnit() * 0.5f) * duration;
        AddSpark(position, texture, subsetBase + 4 * k, easing, velocity, 0.0f, life, kWhite, matrix);
    }
    return RESULT_OK;
}

ResultCode CParticules::LaunchPart(const float* start, const float* target, uint32_t texture,
                                   uint32_t subsetBase, uint32_t easing, float duration, uint32_t color,
                                   const float* matrix)
{
    // The braces zero the part, which is what starts its progress at 0. When memory runs out the
    // part is silently dropped, and the caller still gets RESULT_OK.
    auto* part = new (std::nothrow) FlyingPart{};
    if (part == nullptr)
        return RESULT_OK;
    for (int i = 0; i < 3; ++i)
    {
        part->m_vStart[i] = start[i];
        // The last trail point begins at the target, so a part that starts far from it drops a
        // spark on its very first move.
        part->m_vTarget[i] = part->m_vLastTrail[i] = target[i];
    }
    part->m_fTrailStep = RandomBetween(1.0f, 5.0f);
    part->m_fSwingX = -150.0f - RandomUnit() * 50.0f;
    const bool negative = !(RandomUnit() > 0.5f);
    part->m_fSwingY = (50.0f + RandomUnit() * 50.0f) * (negative ? -1.0f : 1.0f);
    part->m_nTexture = texture;
    part->m_nSubsetBase = subsetBase;
    part->m_nEasing = easing;
    part->m_fDuration = duration;
    part->m_nColor = color;
    // Just the pointer is kept, so the matrix must outlive the flight.
    part->m_pMatrix = matrix;
    // A part the list did not take has no other owner and would leak.
    if (Failed(m_listParts.AddTail(part)))
        delete part;
    return RESULT_OK;
}

bool CParticules::MovePart(FlyingPart* part, float step)
{
    // With a timer factor of 1 a flight takes about 40 updates. The cap at 1 makes the last
    // position the landing point even after a long frame.
    part->m_fProgress = std::fmin(part->m_fProgress + step * kFlightSpeed, 1.0f);
    const float t = part->m_fProgress;
    float at[3];
    for (int i = 0; i < 3; ++i)
        at[i] = part->m_vStart[i] + (part->m_vTarget[i] - part->m_vStart[i]) * t;
    // The swings are added to the straight line and vanish at both ends, so the path still starts
    // and lands on its points. At t = 0.25 the x swing is at its full -150 to -200 while the y
    // swing, at twice the frequency, is back at 0.
    at[0] += std::sin(2.0f * kPi * t) * part->m_fSwingX;
    at[1] += std::sin(4.0f * kPi * t) * part->m_fSwingY;

    // The distance is measured from the last spark, not from the last frame, so slow parts gather
    // it over several updates. One call leaves one trail spark at most, however far the part
    // jumped.
    const float dx = at[0] - part->m_vLastTrail[0], dy = at[1] - part->m_vLastTrail[1],
                dz = at[2] - part->m_vLastTrail[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > part->m_fTrailStep)
    {
        const float b = RandomBetween(0.9f, 1.1f);
        const float a = RandomBetween(0.9f, 1.1f);
        const float life = (0.5f + RandomUnit() * 0.5f) * part->m_fDuration;
        const auto k = static_cast<uint32_t>(RandomUnit() * 3.0f);
        // A trail spark drifts at about a hundredth of the current swing; a and b shift the phase
        // by up to a tenth so that neighbouring sparks spread apart.
        const float velocity[3] = {std::sin(a * t * 2.0f * kPi) * part->m_fSwingX * 0.01f,
                                   std::sin(b * t * 4.0f * kPi) * part->m_fSwingY * 0.01f, 0.0f};
        AddSpark(at, part->m_nTexture, part->m_nSubsetBase + 4 * k, part->m_nEasing, velocity, 0.0f, life,
                 kWhite, part->m_pMatrix);
        part->m_fTrailStep = RandomBetween(1.0f, 5.0f);
        for (int i = 0; i < 3; ++i)
            part->m_vLastTrail[i] = at[i];
    }
    if (t < 1.0f)
        return false;
    ExplodeAround(at, part->m_nTexture, part->m_nSubsetBase, part->m_nEasing, part->m_fDuration, kWhite,
                  nullptr);
    return true;
}

void CParticules::Update()
{
    // The base steps its effects first, so sparks added by the parts below get their first step in
    // the next frame.
    CParticuleSystem::Update();
    const float step = TimerFactorOf(m_pPrivate);
    void* item = m_listParts.GetFirst();
    while (item != nullptr)
    {
        auto* part = static_cast<FlyingPart*>(item);
        if (MovePart(part, step))
        {
            // RemoveCurrent hands back the following item, so GetNext must not be called as well
            // or a part would be skipped. The list has one cursor: nothing reached from MovePart
            // may walk m_listParts, not even IsEmpty.
            item = m_listParts.RemoveCurrent(true);
            delete part;
        }
        else
            item = m_listParts.GetNext();
    }
}

CParticuleEffect* CParticules::Blink(const float* position, uint32_t texture, uint32_t subset,
                                     uint32_t easing, float duration, uint8_t randomPhase, uint32_t,
                                     const float* matrix)
{
    return AddBlink(position, texture, subset, easing, duration, randomPhase, kWhite, matrix);
}

CParticuleEffect* CParticules::Spin(const float* position, uint32_t texture, uint32_t subset, uint32_t easing,
                                    float duration, uint32_t color, const float* matrix)
{
    return AddSpin(position, texture, subset, easing, duration, color, matrix);
}

bool CParticules::IsEmpty()
{
    return m_listParts.GetFirst() == nullptr;
}

bool CParticules::IsIdle()
{
    // A landed part leaves the list while its burst is still running, so IsEmpty can be true well
    // before this is.
    return IsEmpty() && m_listEffects.GetFirst() == nullptr;
}
