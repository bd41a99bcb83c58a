#pragma once
// The Direct3D 8.1 back end of the 3D engine: the device for the main window, the frame, device loss,
// lights and fog, and the Direct3D kinds of every engine resource.
#include "engine3d/engine.h"
#include "render_d3d8/engine_dx81_data.h"

class C3DEngineDX81 : public C3DEngine
{
public:
    // Zeroes the block and publishes it in the world.
    explicit C3DEngineDX81(CWorldPrivate* privateBlock);
    ~C3DEngineDX81() override;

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
    ResultCode CheckStencilShadowSupport() override;

    // Sleeps while the device is lost; resets it once it can be reset.
    virtual ResultCode RestoreLostDevice(HRESULT deviceResult);

    C3DEngineDX81Data* Data() { return &m_Data; }

private:
    // The presentation parameters of a mode (the depth-stencil fields and multisampling are kept).
    void FillPresentation(HWND window, uint32_t width, uint32_t height, bool fullscreen, uint8_t colorDepth);
    // Four creation attempts with falling vertex processing.
    ResultCode CreateDevice();
    void DeleteEngineStateBlock();
    void RecordEngineStateBlock();
    void ClearTarget();

    C3DEngineDX81Data m_Data;
};
