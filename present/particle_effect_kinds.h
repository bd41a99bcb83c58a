#pragma once
// The five particle kinds: a pulse growing from nothing, a spinning sprite, a blinking sprite that never
// ends by itself, a spark thrown under gravity, and a rising text drawn through the system's text
// callback. Init takes the arguments of the system's Add operation of the kind, in the same order.
#include "platform/win32/win32_types.h"
#include "present/particle_effect.h"

class CParticuleEffectPulse : public CParticuleEffect
{
public:
    CParticuleEffectPulse(CWorldPrivate* privateBlock, CParticuleSystem* system);

    void Render() override;
    bool Advance(float step) override;
    virtual ResultCode Init(const float* position, uint32_t texture, uint32_t sprite, uint32_t easing,
                            float duration, uint32_t color, const float* matrix);

    float m_fAngle;
    float m_fAlpha;
    float m_fScale;
};

class CParticuleEffectSpin : public CParticuleEffect
{
public:
    CParticuleEffectSpin(CWorldPrivate* privateBlock, CParticuleSystem* system);

    void Render() override;
    bool Advance(float step) override;
    virtual ResultCode Init(const float* position, uint32_t texture, uint32_t sprite, uint32_t easing,
                            float duration, uint32_t color, const float* matrix);

    float m_fStartAngle;
    float m_fAngle;
    float m_fAlpha;
};

class CParticuleEffectBlink : public CParticuleEffect
{
public:
    CParticuleEffectBlink(CWorldPrivate* privateBlock, CParticuleSystem* system);

    void Render() override;
    bool Advance(float step) override;
    // With a random phase the first cycle is cut short by a random part of the duration.
    virtual ResultCode Init(const float* position, uint32_t texture, uint32_t sprite, uint32_t easing,
                            float duration, uint8_t randomPhase, uint32_t color, const float* matrix);

    float m_fAlpha;
};

class CParticuleEffectSpark : public CParticuleEffect
{
public:
    CParticuleEffectSpark(CWorldPrivate* privateBlock, CParticuleSystem* system);

    void Render() override;
    // Moves by the velocity times the timer factor, the velocity falling by 0.75 x gravity a frame.
    bool Advance(float step) override;
    virtual ResultCode Init(const float* position, uint32_t texture, uint32_t sprite, uint32_t easing,
                            const float* velocity, float gravity, float duration, uint32_t color,
                            const float* matrix);

    float m_fStartAngle;
    float m_fAngle;
    float m_fAlpha;
    float m_vVelocity[3];
    float m_fGravity;
};

class CParticuleEffectText : public CParticuleEffect
{
public:
    CParticuleEffectText(CWorldPrivate* privateBlock, CParticuleSystem* system);
    // Frees a copy Release has not freed.
    ~CParticuleEffectText() override;

    // Frees the copy of the text.
    ResultCode Release() override;
    void Render() override;
    // Rises by the y scale over its life, fading in and out on curve 0.
    bool Advance(float step) override;
    // Without copy the caller's text must live as long as the effect and is shown as it is at each frame.
    virtual ResultCode Init(const float* position, const WCHAR* text, uint8_t copy, float scaleX,
                            float scaleY, uint16_t textFlags, float duration, uint32_t color);

    float m_fTextScaleX;
    float m_fTextScaleY;
    uint16_t m_nTextFlags;
    uint8_t m_bOwnsText;
    const WCHAR* m_pText;
    float m_vDrawPosition[3];
};
