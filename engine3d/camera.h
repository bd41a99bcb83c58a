#pragma once
// Renderer-independent base of the engine camera: screen orientation and rotation, the world's
// perspective, 2D and view matrices; the device operations are the renderer's.
#include "core/result.h"
#include "core/world_3d_module.h"

#include <cstdint>

struct CWorldPrivate;

class C3DCamera : public C3DModuleCamera
{
public:
    explicit C3DCamera(CWorldPrivate* privateBlock);
    ~C3DCamera() override = default;

    ResultCode Load() override;
    ResultCode Release() override;
    // View matrix = inverse of the camera matrix.
    ResultCode UpdateView() override;
    ResultCode Set3DProjection() override;
    ResultCode Set2DProjection() override;
    ResultCode SetGammaRamp() override;
    // View matrix = identity, then UpdateView.
    ResultCode ResetView() override;
    // Aspect, perspective and 2D matrices from the virtual size, orientation and rotation.
    ResultCode SetProjection() override;
    // 1 to 4; portrait (3, 4) exchanges the virtual size once.
    ResultCode SetOrientation(uint32_t orientation) override;
    // 1 to 4; sets the rotation angle; portrait exchanges the real size once.
    ResultCode SetRotation(uint32_t rotation) override;
    ResultCode SetFullViewport() override;
    ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    virtual ResultCode DisableScissor();
    virtual ResultCode SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height);

    float GetRotation() const { return m_fRotation; }
    bool IsSwapped() const { return m_bSwapped != 0; }

    float m_fRotation;
    uint8_t m_bSwapped;
};
