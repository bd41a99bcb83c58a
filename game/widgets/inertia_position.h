#pragma once
// Turns a drag of the pointer into a throw: the last pointer steps are kept with their durations, the
// release works out a velocity from them, and each frame then hands out a displacement that shrinks
// geometrically.
#include "core/high_res_timer.h"
#include "game/world/input_targets.h"
#include "present/world_component.h"

#include <cstdint>

constexpr uint32_t INERTIA_SAMPLE_COUNT = 4;

struct InertiaSample
{
    uint64_t m_nMicroseconds;
    float m_fDeltaX;
    float m_fDeltaY;
};

class CInertiaPosition : public CWorldComponent, public CInertiaInput
{
public:
    explicit CInertiaPosition(CWorldPrivate* privateBlock);
    ~CInertiaPosition() override = default;

    // Reads [DRAGGING_INERTIA] and starts the stopwatch; 0.
    ResultCode Load() override;

    // The pointer went down, moved, went up; RESULT_FAIL in every case (callers do not look).
    ResultCode Begin(float x, float y) override;
    ResultCode Move(float x, float y) override;
    ResultCode End(float x, float y) override;
    // This frame's displacement (x, y, 0); the velocity then shrinks by the decrease ratio.
    void GetDelta(float* out);
    void Stop();

    // The stopwatch is held by value: no allocation, so no drag step ever runs without it.
    CHighResTimer m_Timer;
    float m_vVelocity[2];
    InertiaSample m_aSamples[INERTIA_SAMPLE_COUNT];
    // Samples since the drag began; it stops at 255, since only "four or more" matters.
    uint8_t m_nSampleCount;
    float m_fTestDistance;
    float m_fSpeedDecRatio;
    float m_fSpeedFactor;
    float m_vLastPosition[2];

private:
    void AddSample(uint32_t slot, float x, float y);
};
