#pragma once
// The Direct3D engine texture: one managed level (it survives a device reset), uploaded top row first,
// and the stage states it applies when an object draws.
#include "engine3d/texture.h"
#include "platform/d3d8/d3d8.h"

#include <cstdint>

class C3DTextureDX81 : public C3DTexture
{
public:
    explicit C3DTextureDX81(CWorldPrivate* privateBlock);
    ~C3DTextureDX81() override;

    ResultCode Release() override;
    void ApplyStageStates(uint32_t renderFlags, uint32_t stage) override;
    void Bind(uint32_t stage) override;
    // The whole rendered picture scaled into the texture.
    ResultCode CopyFromRenderTarget(uint8_t update, uint8_t wholeWindow, uint8_t grey,
                                    uint32_t level) override;
    // ARGB of the texel at (u, v); 0 when it cannot be read.
    uint32_t GetPixel(float u, float v) override;
    ResultCode CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const uint8_t* pixels,
                                const WCHAR* name) override;

private:
    void ReleaseDeviceTexture();

    IDirect3DTexture8* m_pTexture;
};
