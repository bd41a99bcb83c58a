#pragma once
// The Direct3D engine camera: hands the world's matrices and viewport to the device.
#include "engine3d/camera.h"

#include <cstdint>

class C3DCameraDX81 : public C3DCamera
{
public:
    explicit C3DCameraDX81(CWorldPrivate* privateBlock) : C3DCamera(privateBlock), m_aGammaRamp() {}

    // Projection, then view; the answer is the view's.
    ResultCode Set3DProjection() override;
    // The 2D projection with the identity view.
    ResultCode Set2DProjection() override;
    ResultCode SetGammaRamp() override;
    ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    // Not available: RESULT_FAIL.
    ResultCode SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;

    // Red, green, then blue entries.
    uint16_t m_aGammaRamp[3 * 256];
};
