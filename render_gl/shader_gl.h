#pragma once
// The OpenGL engine shader: one fragment program built from text through the ARB shader objects, made
// current with up to three textures on units 0 to 2.
#include "engine3d/shader.h"

#include <cstddef>
#include <cstdint>

class C3DShaderOpenGL12 : public C3DShader
{
public:
    explicit C3DShaderOpenGL12(CWorldPrivate* privateBlock);
    // Deletes the program and the shader without the base's release.
    ~C3DShaderOpenGL12() override;

    ResultCode Release() override;
    // A new picture of the window's size (rounded up to powers of two) in the texture.
    void CaptureToTexture(C3DTexture* texture, uint32_t level) override;
    // Begin without textures.
    ResultCode Begin() override;
    ResultCode End() override;
    ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name) override;
    ResultCode LoadFromPacker(PackerRecord* record) override;
    ResultCode LoadFromFile(const WCHAR* path) override;

    // Makes the program current with the textures (each may be null) on units 0, 1 and 2 and points the
    // samplers "Texture0" to "Texture2" at those units.
    ResultCode Begin(C3DTexture* texture0, C3DTexture* texture1, C3DTexture* texture2);

    uint32_t GetProgram() const { return m_nProgram; }
    uint32_t GetShaderObject() const { return m_nShader; }

private:
    // The fragment shader object; 0 or 0x80000007 (also without the shader-object extensions).
    ResultCode CreateShaderObject();
    // Hands the text over, compiles, links; 0 or 0x80000007.
    ResultCode FinishProgram(const char* text, size_t size);
    void DeleteObjects();
    bool HasShaderObjects() const;

    uint32_t m_nShader;
    uint32_t m_nProgram;
};
