#pragma once
// The OpenGL engine texture: uploads with a full mipmap chain, applies its stage states when an object
// draws, and copies the framebuffer for screenshots and shaders.
#include "engine3d/texture.h"

#include <cstdint>

// The next power of two at or above n (0 gives 2).
uint32_t RoundUpPowerOfTwo(uint32_t n);

class C3DTextureOpenGL12 : public C3DTexture
{
public:
    explicit C3DTextureOpenGL12(CWorldPrivate* privateBlock);
    // Deletes the OpenGL texture if one is left.
    ~C3DTextureOpenGL12() override;

    ResultCode Release() override;
    void ApplyStageStates(uint32_t renderFlags, uint32_t stage) override;
    void Bind(uint32_t stage) override;
    ResultCode CopyFromRenderTarget(uint8_t update, uint8_t wholeWindow, uint8_t grey,
                                    uint32_t level) override;
    ResultCode CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel, const uint8_t* pixels,
                                const WCHAR* name) override;

    uint32_t GetTextureName() const { return m_nTextureName; }

private:
    void DeleteTexture();
    // The texture environments: texture x colour; previous stage and texture mixed by the vertex colour.
    void ApplyModulation(bool combine);
    void ApplyInterpolation();
    // Format 0x400: a texture projected from the first light through eye-linear coordinates.
    void ApplyProjectedLight();

    uint32_t m_nTextureName;
};
