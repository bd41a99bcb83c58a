#pragma once
// Renderer-independent base of the engine camera: screen orientation and rotation, the world's
// perspective, 2D and view matrices; the device operations are the renderer's.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

struct CWorldPrivate;

class C3DCamera : public CBaseObject
{
public:
    explicit C3DCamera(CWorldPrivate* privateBlock);
    ~C3DCamera() override = default;

    virtual ResultCode Load();
    virtual ResultCode Release();
    // View matrix = inverse of the camera matrix.
    virtual ResultCode UpdateView();
    virtual ResultCode Set3DProjection();
    virtual ResultCode Set2DProjection();
    virtual ResultCode SetGammaRamp();
    // View matrix = identity, then UpdateView.
    virtual ResultCode ResetView();
    // Aspect, perspective and 2D matrices from the virtual size, orientation and rotation.
    virtual ResultCode SetProjection();
    // 1 to 4; portrait (3, 4) exchanges the virtual size once.
    virtual ResultCode SetOrientation(uint32_t orientation);
    // 1 to 4; sets the rotation angle; portrait exchanges the real size once.
    virtual ResultCode SetRotation(uint32_t rotation);
    virtual ResultCode SetFullViewport();
    virtual ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    virtual ResultCode DisableScissor();
    virtual ResultCode SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height);

    uint32_t GetOrientation() const { return m_nOrientation; }
    float GetRotation() const { return m_fRotation; }
    bool IsSwapped() const { return m_bSwapped != 0; }

    CWorldPrivate* m_pPrivate;
    uint32_t m_nOrientation;
    float m_fRotation;
    uint8_t m_bSwapped;
};
