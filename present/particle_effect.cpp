/*
 * Holds what the effect kinds share: the timer, the alpha curves and the drawing of one sprite
 * from the system's common sprite object. A sprite kind sets itself up with InitSprite, turns each
 * time step into a progress t with Progress, passes t to ParticuleEasing and gives the resulting
 * alpha to RenderSprite.
 */
#include "present/particle_effect.h"

#include "core/random.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "present/particle_system.h"

#include <cmath>
#include <cstring>

float ParticuleEasing(uint32_t easing, float t, float alpha)
{
    // Rise while t is below the first point, plateau, fall past the second point.
    struct Curve
    {
        float m_fRiseEnd, m_fRise, m_fFallStart, m_fFall;
    };
    // The factors bring the cubes to about 1 where the plateau starts: 125 x 0.2^3 = 1, and 27 x
    // 0.33^3 = 0.97.
    static const Curve curves[] = {
        {0.33f, 27.0f, 0.66f, 27.0f},
        {0.2f, 125.0f, 0.7f, 37.037033f},
        {0.1f, 1000.0f, 0.66f, 27.0f},
    };
    // Curve 3 has no plateau: it rises to 1 at t = 0.5 and falls back to 0 at t = 1.
    if (easing == 3)
    {
        if (t < 0.5f)
            return 8.0f * t * t * t;
        const float u = t - 0.5f;
        return 1.0f - 8.0f * u * u * u;
    }
    if (easing >= sizeof(curves) / sizeof(curves[0]))
        return alpha;
    const Curve& c = curves[easing];
    float value = 1.0f;
    if (t < c.m_fRiseEnd)
        value = c.m_fRise * t * t * t;
    else if (t > c.m_fFallStart)
    {
        const float u = t - c.m_fFallStart;
        value = 1.0f - c.m_fFall * u * u * u;
    }
    // Curve 0 ends at 1 - 27 x 0.34^3 = -0.06; unclamped, ParticuleAlphaByte would wrap that to
    // 241, nearly opaque.
    return value < 0.0f ? 0.0f : value;
}

uint8_t ParticuleAlphaByte(float alpha)
{
    // NaN fails both comparisons below and so gives 0.
    const float scaled = alpha * 255.0f;
    // Outside the range of an int (only from a broken curve) nothing shows.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu);
}

CParticuleEffect::CParticuleEffect(CWorldPrivate* privateBlock, CParticuleSystem* system)
    : m_pPrivate(privateBlock), m_nKind(0), m_pSystem(system), m_nTexture(PARTICULE_TEXTURE_STAR),
      m_nSprite(PARTICULE_SPRITE_COUNT), m_nEasing(4), m_fRemaining(1.0f),
      m_fDuration(1.0f), m_vPosition{0.0f, 0.0f, 0.0f}, m_nColor(0xFFFFFFFF), m_pMatrix(nullptr)
{
}

ResultCode CParticuleEffect::Load()
{
    return RESULT_OK;
}

ResultCode CParticuleEffect::Release()
{
    return RESULT_OK;
}

void CParticuleEffect::Update() {}

void CParticuleEffect::Render() {}

bool CParticuleEffect::Advance(float)
{
    return true;
}

uint32_t CParticuleEffect::GetKind()
{
    return m_nKind;
}

void CParticuleEffect::SetPosition(const float* position)
{
    if (position != nullptr)
        std::memcpy(m_vPosition, position, sizeof(m_vPosition));
}

bool CParticuleEffect::Progress(float step, bool wrap, float* t)
{
    // With duration 2 and a step of 0.5, 1.5 remains and t is 0.25. A remainder of exactly 0 still
    // counts as running, with t = 1.
    m_fRemaining -= step;
    if (m_fRemaining < 0.0f)
    {
        if (!wrap)
            return true;
        // The overshoot is dropped, so the new round begins at t = 0.
        m_fRemaining = m_fDuration;
    }
    // A duration of 0 would give 0 / 0: such an effect stays at its start.
    *t = m_fDuration > 0.0f ? (m_fDuration - m_fRemaining) / m_fDuration : 0.0f;
    return false;
}

ResultCode CParticuleEffect::InitSprite(const float* position, uint32_t texture, uint32_t sprite,
                                        uint32_t easing, float duration, uint32_t color, const float* matrix)
{
    // Checked before anything is stored, since RenderSprite later uses both values as indices.
    if (texture >= PARTICULE_TEXTURE_COUNT || sprite >= PARTICULE_SPRITE_COUNT)
        return RESULT_FAIL;
    SetPosition(position);
    m_nTexture = texture;
    m_nSprite = sprite;
    m_nEasing = easing;
    m_fDuration = duration;
    m_fRemaining = duration;
    m_nColor = color;
    // Only the pointer is kept, so the matrix must outlive the effect.
    m_pMatrix = matrix;
    return RESULT_OK;
}

float CParticuleEffect::RandomAngle()
{
    // The factor is 2 pi / 2^32, which spreads a 32-bit random number over one turn.
    return static_cast<float>(Random(m_pPrivate)) * 1.4629181e-9f;
}

void CParticuleEffect::RenderSprite(float alpha, const float* angle, const float* scale)
{
    C3DObject* sprites = m_pSystem->m_pSprites;
    if (sprites == nullptr)
        return;
    // The sprite object is shared by the effects, so each draw sets its texture, placement and
    // colour anew.
    sprites->SetTexture(m_pSystem->m_apTextures[m_nTexture], m_nSprite, 0);
    if (m_pMatrix != nullptr)
    {
        sprites->SetMatrix(m_pMatrix);
        sprites->Translate(m_vPosition);
    }
    else
    {
        sprites->LoadIdentity();
        sprites->SetPosition(m_vPosition);
    }
    if (angle != nullptr)
        sprites->RotateZ(*angle);
    if (scale != nullptr)
        sprites->Scale(*scale);
    sprites->SetColor(m_nColor);
    sprites->SetAlpha(ParticuleAlphaByte(alpha));
    sprites->DrawSubset(m_nSprite);
}
