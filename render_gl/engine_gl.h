#pragma once
// The OpenGL 1.2 back end of the 3D engine: the window's device context, the rendering context, the
// pixel format and palette, the implementation probe, the camera, the frame operations and the OpenGL
// kinds of every engine resource.
#include "engine3d/engine.h"
#include "render_gl/engine_gl_data.h"

class C3DEngineOpenGL12 : public C3DEngine
{
public:
    // Zeroes the block and publishes it in the world.
    explicit C3DEngineOpenGL12(CWorldPrivate* privateBlock);
    // Deletes the camera if it is still there.
    ~C3DEngineOpenGL12() override;

    ResultCode Load(HWND window) override;
    ResultCode Release() override;
    ResultCode SetDisplayMode(HWND window, uint16_t width, uint16_t height, uint8_t fullscreen,
                              uint8_t colorDepth, uint8_t reset) override;
    ResultCode ReleaseDisplayMode(uint8_t deviceLost) override;
    ResultCode SetLight(uint32_t light) override;
    ResultCode PointSpriteInit() override;
    ResultCode FogingInit() override;
    ResultCode BeginFrame() override;
    ResultCode EndFrame() override;
    void Clear() override;
    C3DObject* CreateObject(uint32_t format, uint32_t renderFlags) override;
    ResultCode ReleaseObject(C3DObject* object) override;
    C3DObjectIndex* CreateObjectIndex(uint32_t indexCount, uint32_t kind) override;
    ResultCode ReleaseObjectIndex(C3DObjectIndex* index) override;
    C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override;
    ResultCode ReleaseTexture(C3DTexture* texture, uint8_t direct) override;
    C3DShader* CreateShader(uint32_t flags, uint32_t value) override;
    ResultCode ReleaseShader(C3DShader* shader) override;
    C3DStencilShadow* CreateStencilShadow(uint32_t casterCount, uint32_t value) override;
    ResultCode ReleaseStencilShadow(C3DStencilShadow* shadow) override;
    // Always 0: the pixel format has a stencil buffer.
    ResultCode CheckStencilShadowSupport() override;

    C3DEngineOpenGL12Data* Data() { return &m_Data; }

private:
    // Picks and sets the window's pixel format, with a palette for palette-based formats.
    ResultCode SetupPixelFormat();
    void SetupPalette(HDC dc, const PIXELFORMATDESCRIPTOR& format);
    // Load's failure of the context or the extension library: error text and code.
    ResultCode FailNoCompatibleContext();
    // The implementation probe and the states fixed for the life of the context.
    void ProbeImplementation();
    void ApplySwapInterval();

    C3DEngineOpenGL12Data m_Data;
};
