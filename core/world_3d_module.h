#pragma once
// What the world asks of its 3D module and of the module's camera. The operations are the first slots of
// the 3D engine and of its camera, in their order, so that the engine classes derive from these without
// a change to their slot lists; the members are the first ones of both classes.
#include "core/result.h"
#include "core/world_module.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct CWorldPrivate;

class C3DModuleCamera : public CBaseObject
{
public:
    // Orientation 1.
    explicit C3DModuleCamera(CWorldPrivate* privateBlock);
    ~C3DModuleCamera() override;

    virtual ResultCode Load() = 0;
    virtual ResultCode Release() = 0;
    virtual ResultCode UpdateView() = 0;
    virtual ResultCode Set3DProjection() = 0;
    virtual ResultCode Set2DProjection() = 0;
    virtual ResultCode SetGammaRamp() = 0;
    virtual ResultCode ResetView() = 0;
    virtual ResultCode SetProjection() = 0;
    virtual ResultCode SetOrientation(uint32_t orientation) = 0;
    virtual ResultCode SetRotation(uint32_t rotation) = 0;
    virtual ResultCode SetFullViewport() = 0;
    virtual ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) = 0;

    // 1 to 4.
    uint32_t GetOrientation() const { return m_nOrientation; }

    CWorldPrivate* m_pPrivate;
    uint32_t m_nOrientation;
};

// Load (window) and Release are the module's first two operations.
class C3DModule : public CWorldModule
{
public:
    // No camera until the module's Load makes one.
    explicit C3DModule(CWorldPrivate* privateBlock);
    ~C3DModule() override;

    virtual ResultCode SetDisplayMode(HWND window, uint16_t width, uint16_t height, uint8_t fullscreen,
                                      uint8_t colorDepth, uint8_t reset) = 0;
    virtual ResultCode ReleaseDisplayMode(uint8_t deviceLost) = 0;
    virtual ResultCode SetLight(uint32_t light) = 0;
    virtual ResultCode LightingInit(uint32_t count) = 0;
    virtual ResultCode PointSpriteInit() = 0;
    virtual ResultCode FogingInit() = 0;
    virtual ResultCode BeginFrame() = 0;
    // Ends the frame and presents it.
    virtual ResultCode EndFrame() = 0;

    C3DModuleCamera* GetCamera() const { return m_p3DCamera; }

    CWorldPrivate* m_pPrivate;
    C3DModuleCamera* m_p3DCamera;
};
