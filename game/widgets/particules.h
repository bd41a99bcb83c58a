#pragma once
// The game's particle system: bursts of sparks thrown upwards or all around a point, and parts that fly
// from the scene to a target point in an arc, leaving a trail of sparks, and burst where they land.
#include "core/list.h"
#include "present/particle_system.h"

#include <cstdint>

// A part on its way to the target.
struct FlyingPart
{
    float m_fProgress;
    float m_vLastTrail[3];
    // Distance to travel before the next trail spark.
    float m_fTrailStep;
    float m_vStart[3];
    float m_vTarget[3];
    float m_fSwingX;
    float m_fSwingY;
    uint32_t m_nTexture;
    uint32_t m_nSubsetBase;
    uint32_t m_nEasing;
    float m_fDuration;
    uint32_t m_nColor;
    const float* m_pMatrix;
};

class CParticules : public CParticuleSystem
{
public:
    explicit CParticules(CWorldPrivate* privateBlock);
    // The flying parts go; the effects with the base.
    ~CParticules() override;

    using CParticuleSystem::Load;
    // The base's sprites and textures, then the [PARTICULES] burst settings; RESULT_FAIL when the base
    // fails.
    ResultCode Load(const ParticuleSprite* sprites) override;
    ResultCode Release() override;
    // The effects step, then every flying part moves; a part that arrives bursts and goes.
    void Update() override;
    void Clear() override;

    // Each spark takes subset base + 4 k, k one of 0, 1, 2; the sparks are white. Always 0.
    virtual ResultCode LaunchPart(const float* start, const float* target, uint32_t texture,
                                  uint32_t subsetBase, uint32_t easing, float duration, uint32_t color,
                                  const float* matrix);
    virtual ResultCode ExplodeUp(const float* position, uint32_t texture, uint32_t subsetBase,
                                 uint32_t easing, float duration, uint32_t color, const float* matrix);
    virtual ResultCode ExplodeAround(const float* position, uint32_t texture, uint32_t subsetBase,
                                     uint32_t easing, float duration, uint32_t color, const float* matrix);
    // A white blink.
    virtual CParticuleEffect* Blink(const float* position, uint32_t texture, uint32_t subset, uint32_t easing,
                                    float duration, uint8_t randomPhase, uint32_t color, const float* matrix);
    virtual CParticuleEffect* Spin(const float* position, uint32_t texture, uint32_t subset, uint32_t easing,
                                   float duration, uint32_t color, const float* matrix);
    // No flying part is left.
    virtual bool IsEmpty();
    // No flying part and no effect is left.
    virtual bool IsIdle();

    CList m_listParts;
    uint8_t m_nUpMinCount;
    uint8_t m_nUpMaxCount;
    float m_fUpMinGravity;
    float m_fUpMaxGravity;
    float m_fUpMinVelocity;
    float m_fUpMaxVelocity;
    uint8_t m_nAroundMinCount;
    uint8_t m_nAroundMaxCount;
    float m_fAroundMinVelocity;
    float m_fAroundMaxVelocity;

private:
    // r in [0, 1) from the world's generator.
    float RandomUnit();
    // a + r (b - a).
    float RandomBetween(float a, float b);
    int32_t RandomCount(uint8_t minimum, uint8_t maximum);
    void FreeParts();
    // Moves the part; true when it arrived.
    bool MovePart(FlyingPart* part, float step);
};
