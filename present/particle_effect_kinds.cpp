/*
 * Gives five kinds of effect their motion and alpha. Init stores the arguments and sets the timer,
 * Advance turns the time step into an angle, scale, position or alpha, and Render only draws the
 * values that Advance left, so Advance comes first. Four kinds draw a sprite through RenderSprite,
 * while the text kind goes through the system's text callback. All but the blinking kind report
 * their end by returning true from Advance.
 */
#include "present/particle_effect_kinds.h"

#include "core/random.h"
#include "core/world_private.h"
#include "present/particle_system.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kPi = 3.14159265f;
} // namespace

CParticuleEffectPulse::CParticuleEffectPulse(CWorldPrivate* privateBlock, CParticuleSystem* system)
    : CParticuleEffect(privateBlock, system), m_fAngle(0.0f), m_fAlpha(0.0f), m_fScale(0.0f)
{
    m_nKind = PARTICULE_PULSE;
}

ResultCode CParticuleEffectPulse::Init(const float* position, uint32_t texture, uint32_t sprite,
                                       uint32_t easing, float duration, uint32_t color, const float* matrix)
{
    if (Failed(InitSprite(position, texture, sprite, easing, duration, color, matrix)))
        return RESULT_FAIL;
    m_fAngle = RandomAngle();
    return RESULT_OK;
}

bool CParticuleEffectPulse::Advance(float step)
{
    float t = 0.0f;
    if (Progress(step, false, &t))
        return true;
    // Growth starts slowly: the scale is 0 at t = 0, 0.29 at 0.5 and 1 at the end.
    m_fScale = 1.0f - std::cos(t * (kPi / 2.0f));
    // For a curve beyond 3 the old alpha comes back, which is 0 from the constructor, so the
    // sprite stays invisible.
    m_fAlpha = ParticuleEasing(m_nEasing, t, m_fAlpha);
    return false;
}

void CParticuleEffectPulse::Render()
{
    RenderSprite(m_fAlpha, &m_fAngle, &m_fScale);
}

CParticuleEffectSpin::CParticuleEffectSpin(CWorldPrivate* privateBlock, CParticuleSystem* system)
    : CParticuleEffect(privateBlock, system), m_fStartAngle(0.0f), m_fAngle(0.0f), m_fAlpha(0.0f)
{
    m_nKind = PARTICULE_SPIN;
}

ResultCode CParticuleEffectSpin::Init(const float* position, uint32_t texture, uint32_t sprite,
                                      uint32_t easing, float duration, uint32_t color, const float* matrix)
{
    if (Failed(InitSprite(position, texture, sprite, easing, duration, color, matrix)))
        return RESULT_FAIL;
    m_fStartAngle = RandomAngle();
    return RESULT_OK;
}

// The angle is worked out from the start angle each time rather than added up frame by frame. t x
// duration is the elapsed time: duration 2 and t = 0.5 give pi.
bool CParticuleEffectSpin::Advance(float step)
{
    float t = 0.0f;
    if (Progress(step, false, &t))
        return true;
    // Half a turn per second.
    m_fAngle = m_fStartAngle + kPi * t * m_fDuration;
    m_fAlpha = ParticuleEasing(m_nEasing, t, m_fAlpha);
    return false;
}

void CParticuleEffectSpin::Render()
{
    RenderSprite(m_fAlpha, &m_fAngle, nullptr);
}

CParticuleEffectBlink::CParticuleEffectBlink(CWorldPrivate* privateBlock, CParticuleSystem* system)
    : CParticuleEffect(privateBlock, system), m_fAlpha(0.0f)
{
    m_nKind = PARTICULE_BLINK;
}

ResultCode CParticuleEffectBlink::Init(const float* position, uint32_t texture, uint32_t sprite,
                                       uint32_t easing, float duration, uint8_t randomPhase, uint32_t color,
                                       const float* matrix)
{
    if (Failed(InitSprite(position, texture, sprite, easing, duration, color, matrix)))
        return RESULT_FAIL;
    // The factor is 2^-32: a random number of 2147483648 and a duration of 2 leave 1, halfway
    // through the curve. Without a random phase 0 remains, so the first positive step wraps to the
    // curve's start.
    m_fRemaining = randomPhase ? static_cast<float>(Random(m_pPrivate)) * 2.3283064e-10f * duration : 0.0f;
    return RESULT_OK;
}

bool CParticuleEffectBlink::Advance(float step)
{
    float t = 0.0f;
    // The result can be ignored because a wrapping Progress always answers false; this effect
    // never ends by itself.
    Progress(step, true, &t);
    m_fAlpha = ParticuleEasing(m_nEasing, t, m_fAlpha);
    return false;
}

void CParticuleEffectBlink::Render()
{
    RenderSprite(m_fAlpha, nullptr, nullptr);
}

CParticuleEffectSpark::CParticuleEffectSpark(CWorldPrivate* privateBlock, CParticuleSystem* system)
    : CParticuleEffect(privateBlock, system), m_fStartAngle(0.0f), m_fAngle(0.0f),
      m_fAlpha(0.0f), m_vVelocity{0.0f, 0.0f, 0.0f}, m_fGravity(0.0f)
{
    m_nKind = PARTICULE_SPARK;
}

ResultCode CParticuleEffectSpark::Init(const float* position, uint32_t texture, uint32_t sprite,
                                       uint32_t easing, const float* velocity, float gravity, float duration,
                                       uint32_t color, const float* matrix)
{
    if (Failed(InitSprite(position, texture, sprite, easing, duration, color, matrix)))
        return RESULT_FAIL;
    // Without a velocity the current one stays, zero after construction.
    if (velocity != nullptr)
        std::memcpy(m_vVelocity, velocity, sizeof(m_vVelocity));
    m_fGravity = gravity;
    m_fStartAngle = RandomAngle();
    return RESULT_OK;
}

bool CParticuleEffectSpark::Advance(float step)
{
    float t = 0.0f;
    if (Progress(step, false, &t))
        return true;
    m_fAngle = m_fStartAngle + kPi * t * m_fDuration;
    // The sine runs through about eight waves over the whole life, whatever the duration. In its
    // negative halves the alpha byte wraps, an alpha of -0.1 giving 231.
    m_fAlpha = ParticuleEasing(m_nEasing, t, m_fAlpha) * std::sin(50.0f * t);
    // The frame's length in frames of 1/30 s.
    const float frames = static_cast<float>(m_pPrivate->m_dTimerFactor);
    // The position moves with the velocity from before this frame's gravity. A frame of 1/15 s
    // counts as 2, so a velocity of 3 moves it by 6.
    for (int axis = 0; axis < 3; ++axis)
        m_vPosition[axis] += m_vVelocity[axis] * frames;
    m_vVelocity[1] += frames * m_fGravity * 0.75f;
    return false;
}

void CParticuleEffectSpark::Render()
{
    RenderSprite(m_fAlpha, &m_fAngle, nullptr);
}

CParticuleEffectText::CParticuleEffectText(CWorldPrivate* privateBlock, CParticuleSystem* system)
    : CParticuleEffect(privateBlock, system), m_fTextScaleX(0.0f), m_fTextScaleY(0.0f), m_nTextFlags(0),
      m_bOwnsText(0), m_pText(nullptr), m_vDrawPosition{0.0f, 0.0f, 0.0f}
{
    m_nKind = PARTICULE_TEXT;
}

CParticuleEffectText::~CParticuleEffectText()
{
    // Virtual dispatch reaches no derived class from a destructor, so the class is named; this
    // frees a copy not yet released.
    CParticuleEffectText::Release();
}

ResultCode CParticuleEffectText::Init(const float* position, const WCHAR* text, uint8_t copy, float scaleX,
                                      float scaleY, uint16_t textFlags, float duration, uint32_t color)
{
    SetPosition(position);
    m_fTextScaleX = scaleX;
    m_fTextScaleY = scaleY;
    m_nTextFlags = textFlags;
    m_fDuration = duration;
    m_fRemaining = duration;
    m_nColor = color;
    // Without a copy the caller's text is only pointed at and must outlive the effect. A null text
    // is accepted, and Render then draws nothing.
    if (copy && text != nullptr)
    {
        size_t length = 0;
        while (text[length] != 0)
            ++length;
        WCHAR* owned = new WCHAR[length + 1];
        std::memcpy(owned, text, (length + 1) * sizeof(WCHAR));
        m_pText = owned;
        m_bOwnsText = 1;
    }
    else
        m_pText = text;
    return RESULT_OK;
}

ResultCode CParticuleEffectText::Release()
{
    if (m_bOwnsText && m_pText != nullptr)
    {
        delete[] m_pText;
        // Cleared so that a second Release, such as the destructor's, does not free the copy
        // twice.
        m_pText = nullptr;
    }
    return RESULT_OK;
}

bool CParticuleEffectText::Advance(float step)
{
    float t = 0.0f;
    if (Progress(step, false, &t))
        return true;
    std::memcpy(m_vDrawPosition, m_vPosition, sizeof(m_vDrawPosition));
    // m_vPosition itself stays put. With a y scale of 40 the drawn y is 20 less at t = 0.5 and 40
    // less at the end.
    m_vDrawPosition[1] -= t * m_fTextScaleY;
    const float alpha = ParticuleEasing(0, t, 0.0f);
    // The alpha of curve 0 replaces the one given to Init; m_nEasing plays no part here.
    m_nColor = (m_nColor & 0x00FFFFFFu) | static_cast<uint32_t>(ParticuleAlphaByte(alpha)) << 24;
    return false;
}

void CParticuleEffectText::Render()
{
    if (m_pSystem->m_pfnTextCallback == nullptr || m_pText == nullptr)
        return;
    const float scale[2] = {m_fTextScaleX, m_fTextScaleY};
    m_pSystem->m_pfnTextCallback(m_vDrawPosition, m_nColor, scale, m_nTextFlags, m_pText,
                                 m_pSystem->m_pTextCallbackData);
}
