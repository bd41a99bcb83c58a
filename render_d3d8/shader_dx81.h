#pragma once
// The Direct3D engine shader: a pixel shader assembled from shader assembly text, current between Begin
// and End.
#include "engine3d/shader.h"

#include <cstdint>

class C3DShaderDX81 : public C3DShader
{
public:
    explicit C3DShaderDX81(CWorldPrivate* privateBlock) : C3DShader(privateBlock), m_nPixelShader(0) {}

    ResultCode Release() override;
    // The whole rendered picture into the texture, when the shader is loaded.
    void CaptureToTexture(C3DTexture* texture, uint32_t stage) override;
    ResultCode Begin() override;
    ResultCode End() override;
    ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name) override;
    ResultCode LoadFromPacker(PackerRecord* record) override;
    ResultCode LoadFromFile(const WCHAR* path) override;

    uint32_t m_nPixelShader;

private:
    // Assembles the text (or the file when text is null) into the pixel shader.
    ResultCode Assemble(const void* text, uint32_t size, const WCHAR* path);
};
