#pragma once
// The frame clock: each Update stores the frame's length in 1/30-second units
// (the timer factor) and the frame rate in the world's private block.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

struct CWorldPrivate;

class CTimerFactor : public CBaseObject
{
public:
    explicit CTimerFactor(CWorldPrivate* pPrivate);
    ~CTimerFactor() override = default;

    // Reads the counter and its frequency. RESULT_FAIL when either is not available.
    ResultCode Start();
    // Sets m_dTimerFactor and, for a factor other than 0, m_dFrameRate.
    ResultCode Update();

private:
    CWorldPrivate* m_pPrivate;
    int64_t m_nFrequency;
    int64_t m_nLastCounter;
};
