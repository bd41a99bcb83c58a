#pragma once
// What the world asks of its optional platform modules (audio, input, network). The two operations take
// the same slots, right after the destructor, as the 3D engine's Load and Release.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CWorldModule : public CBaseObject
{
public:
    ~CWorldModule() override;

    virtual ResultCode Load(HWND window) = 0;
    virtual ResultCode Release() = 0;
};

// An input module hands out device handles (1 or 2) and polls them into the world's input state.
class CInputModule : public CWorldModule
{
public:
    ~CInputModule() override;

    // A new handle for the device, or null.
    virtual void* AcquireDevice(uint32_t device) = 0;
    virtual void ReleaseDevice(uint32_t device, void* handle) = 0;
    virtual ResultCode UpdateDevice(void* handle) = 0;
};
