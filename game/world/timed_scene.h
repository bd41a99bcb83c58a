#pragma once
// What timed play asks of a hidden-object scene beyond the level's own operations: the object kinds of
// each param (the chain of steps from the param's first kind, each naming the next), the extra seconds
// and zoom ratio that the external settings give them, and the param that a time-out restarts.
#include <cstdint>

// Object kinds 0 to 3 (extra, hidden, collection, bonus) are steps; any other value ends the chain.
constexpr uint32_t TIMED_STEP_KINDS = 4;

class CTimedScene
{
public:
    virtual ~CTimedScene() = default;
    virtual uint32_t GetParamCount() = 0;
    // The kind of the param's first step.
    virtual uint32_t GetFirstStepKind(uint32_t param) = 0;
    // The kind of the step after the param's step of that kind.
    virtual uint32_t GetNextStepKind(uint32_t param, uint32_t kind) = 0;
    virtual void SetExtraSeconds(uint32_t param, uint32_t kind, int32_t seconds) = 0;
    virtual void SetZoomRatio(uint32_t param, float ratio) = 0;
    // The param being played.
    virtual uint32_t GetCurrentParam() = 0;
    // The param's time ran out.
    virtual void OnTimeOver() = 0;
};
