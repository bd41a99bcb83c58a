#pragma once
// Recording texture: keeps the decoded pixels in memory in place of a device texture.
#include "engine3d/texture.h"
#include "tools/engine3d_recording/recording_counters.h"

#include <vector>

class C3DTextureRecording : public C3DTexture
{
public:
    C3DTextureRecording(CWorldPrivate* privateBlock, int* liveCounter);

    ResultCode Release() override;
    // The texel at those fractions of the size, v = 0 the top row; ARGB.
    uint32_t GetPixel(float u, float v) override;
    ResultCode CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const uint8_t* pixels,
                                const WCHAR* name) override;

    // Rows bottom first, as decoded.
    std::vector<uint8_t> m_aPixels;

private:
    C3DLiveCount m_Live;
};
