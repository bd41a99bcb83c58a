/*
 * Assembles pixel shader text from memory, a packer entry or a file into a device shader, and
 * makes it current between Begin and End. The three loaders first release the old shader, then
 * tell the base class, then meet in Assemble. A handle of 0 means no shader is loaded.
 */
#include "render_d3d8/shader_dx81.h"

#include "engine3d/shader_entry.h"
#include "engine3d/texture.h"
#include "platform/d3d8/d3dx8.h"
#include "render_d3d8/device_result.h"
#include "render_d3d8/engine_dx81_data.h"

#include <vector>

// The base goes first; if it fails, the device shader and its handle are kept.
ResultCode C3DShaderDX81::Release()
{
    if (Failed(C3DShader::Release()))
        return RESULT_FAIL;
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (m_nPixelShader != 0 && device != nullptr)
        device->DeletePixelShader(m_nPixelShader);
    m_nPixelShader = 0;
    return RESULT_OK;
}

void C3DShaderDX81::CaptureToTexture(C3DTexture* texture, uint32_t stage)
{
    if (m_nPixelShader != 0 && texture != nullptr)
        texture->CopyFromRenderTarget(0, 1, 0, stage);
}

// With no shader loaded this succeeds and leaves the device as it is, so drawing goes on with the
// texture stages.
ResultCode C3DShaderDX81::Begin()
{
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (m_nPixelShader == 0 || device == nullptr)
        return RESULT_OK;
    return DeviceResult(device->SetPixelShader(m_nPixelShader));
}

ResultCode C3DShaderDX81::End()
{
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    // Handle 0 gives pixels back to the texture stages.
    return device != nullptr ? DeviceResult(device->SetPixelShader(0)) : RESULT_FAIL;
}

// Overwrites the handle without deleting the old shader, so callers must Release first. On failure
// the handle stays 0 from that Release.
ResultCode C3DShaderDX81::Assemble(const void* text, uint32_t size, const WCHAR* path)
{
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (device == nullptr)
        return RESULT_FAIL;
    ID3DXBuffer* code = nullptr;
    // The path is used when text is null, so a caller passes one or the other.
    const HRESULT assembled = text != nullptr ? D3DXAssembleShader(text, size, 0, nullptr, &code, nullptr)
                                              : D3DXAssembleShaderFromFileW(path, 0, nullptr, &code, nullptr);
    if (FAILED(assembled) || code == nullptr)
        return RESULT_FAIL;
    DWORD handle = 0;
    const HRESULT created =
        device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), &handle);
    // The code is copied into the shader.
    code->Release();
    if (FAILED(created))
        return RESULT_FAIL;
    m_nPixelShader = handle;
    return RESULT_OK;
}

ResultCode C3DShaderDX81::MakeFromAddress(const void* address, uint32_t size, const WCHAR* name)
{
    if (Failed(Release()))
        return RESULT_FAIL;
    C3DShader::MakeFromAddress(address, size, name);
    if (address == nullptr || size == 0)
        return RESULT_FAIL;
    return Assemble(address, size, nullptr);
}

ResultCode C3DShaderDX81::LoadFromPacker(PackerRecord* record)
{
    if (Failed(Release()))
        return RESULT_FAIL;
    C3DShader::LoadFromPacker(record);
    std::vector<char> text;
    if (!ReadPackerEntryText(record, &text))
        return RESULT_FAIL;
    // The last character is left out of the length: 101 characters read give 100 to assemble.
    return Assemble(text.data(), static_cast<uint32_t>(text.size() - 1), nullptr);
}

ResultCode C3DShaderDX81::LoadFromFile(const WCHAR* path)
{
    if (Failed(Release()))
        return RESULT_FAIL;
    C3DShader::LoadFromFile(path);
    if (path == nullptr)
        return RESULT_FAIL;
    return Assemble(nullptr, 0, path);
}
