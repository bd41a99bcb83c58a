#pragma once
// One short-lived sprite or text of a particle system: position, colour, duration and an alpha curve,
// advanced by the frame's time step until its time is up. The base effect ends at its first step; the
// kinds (particle_effect_kinds.h) give it a shape.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

class CParticuleSystem;
struct CWorldPrivate;

// The kind codes, which are also the system's enable and selection bits.
enum ParticuleKind : uint32_t
{
    PARTICULE_PULSE = 0x1,
    PARTICULE_SPIN = 0x2,
    PARTICULE_BLINK = 0x4,
    PARTICULE_SPARK = 0x8,
    PARTICULE_TEXT = 0x10
};

// The system's textures.
enum ParticuleTexture : uint32_t
{
    PARTICULE_TEXTURE_FIREWORK = 0,
    PARTICULE_TEXTURE_STAR = 1,
    PARTICULE_TEXTURE_PULSE = 2,
    PARTICULE_TEXTURE_COUNT = 3
};

constexpr uint32_t PARTICULE_SPRITE_COUNT = 20;

// The alpha of curve 0 to 3 at t (0 at the start, 1 at the end); another curve answers `alpha` unchanged.
float ParticuleEasing(uint32_t easing, float t, float alpha);
// The low 8 bits of trunc (alpha x 255), so that a negative alpha wraps (-0.5 gives 129).
uint8_t ParticuleAlphaByte(float alpha);

class CParticuleEffect : public CBaseObject
{
public:
    // Star texture, no sprite, curve 4, one second, at the origin, white, no matrix.
    CParticuleEffect(CWorldPrivate* privateBlock, CParticuleSystem* system);
    ~CParticuleEffect() override = default;

    virtual ResultCode Load();
    virtual ResultCode Release();
    // The system advances effects with Advance; this does nothing.
    virtual void Update();
    virtual void Render();
    // True when the effect has ended.
    virtual bool Advance(float step);
    virtual uint32_t GetKind();
    virtual void SetPosition(const float* position);

    CWorldPrivate* m_pPrivate;
    uint32_t m_nKind;
    CParticuleSystem* m_pSystem;
    uint32_t m_nTexture;
    uint32_t m_nSprite;
    uint32_t m_nEasing;
    float m_fRemaining;
    float m_fDuration;
    float m_vPosition[3];
    uint32_t m_nColor;
    const float* m_pMatrix;

protected:
    // The time step: false with the progress t when the effect goes on, true when its time is up (a
    // wrapping effect starts its time again instead).
    bool Progress(float step, bool wrap, float* t);
    // The arguments every sprite kind takes; RESULT_FAIL for a texture or sprite the system has not.
    ResultCode InitSprite(const float* position, uint32_t texture, uint32_t sprite, uint32_t easing,
                          float duration, uint32_t color, const float* matrix);
    // A random angle in [0, 2 pi).
    float RandomAngle();
    // The sprite drawn at the position, turned by the angle and scaled by the scale when given.
    void RenderSprite(float alpha, const float* angle, const float* scale);
};
