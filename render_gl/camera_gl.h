#pragma once
// The OpenGL engine camera: hands the world's matrices and rectangles to OpenGL.
#include "engine3d/camera.h"

class C3DCameraOpenGL12 : public C3DCamera
{
public:
    explicit C3DCameraOpenGL12(CWorldPrivate* privateBlock) : C3DCamera(privateBlock) {}

    // The projection matrix becomes the world's perspective matrix; the matrix mode stays projection.
    ResultCode Set3DProjection() override;
    ResultCode Set2DProjection() override;
    ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    ResultCode DisableScissor() override;
    // y grows downwards from the top of the screen.
    ResultCode SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
};
