/*
 * Creates, selects, reads and deletes pixel shaders and their constants. Setters go to
 * m_pRecording while a state block is being recorded and otherwise to the live state, which the
 * getters read. The serial given at creation links a shader to the programs built from it.
 */
#include "platform/d3d8/device.h"

#include <cstring>

HRESULT CDirect3DDevice8::CreatePixelShader(const DWORD* tokens, DWORD* handle)
{
    if (handle == nullptr)
        return D3DERR_INVALIDCALL;
    *handle = 0;
    auto code = std::make_unique<CPixelShaderCode>();
    if (!TranslatePixelShader(tokens, code.get()))
        return D3DERR_INVALIDCALL;
    // Programs are keyed by this number, so they do not depend on how handles are given out.
    code->m_nSerial = m_nNextShaderSerial++;
    const DWORD added = m_pixelShaders.Add(std::move(code));
    if (added == 0)
        return D3DERR_OUTOFVIDEOMEMORY;
    *handle = added;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::SetPixelShader(DWORD handle)
{
    // Handle 0 is valid and selects no shader.
    if (handle != 0 && m_pixelShaders.Find(handle) == nullptr)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordPixelShader(handle);
    else
        PutPixelShader(handle);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetPixelShader(DWORD* handle)
{
    if (handle == nullptr)
        return D3DERR_INVALIDCALL;
    *handle = m_state.m_nPixelShader;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::DeletePixelShader(DWORD handle)
{
    // Ownership moves here, keeping the code alive until its serial has been used below.
    std::unique_ptr<CPixelShaderCode> code = m_pixelShaders.Remove(handle);
    if (code == nullptr)
        return D3DERR_INVALIDCALL;
    if (m_state.m_nPixelShader == handle)
    {
        m_state.m_nPixelShader = 0;
        m_nDirty |= kDirtyProgram;
    }
    MakeCurrent();
    // The current program is released and forgotten before the cache drops this shader's programs;
    // PrepareDraw then looks up another.
    if (m_pProgram != nullptr && m_pProgram->m_nPixelShader == code->m_nSerial)
    {
        m_gl.UseProgram(0);
        m_pProgram = nullptr;
    }
    m_programs.ForgetPixelShader(code->m_nSerial);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::SetPixelShaderConstant(DWORD firstRegister, const void* data, DWORD count)
{
    // Subtracting avoids overflow: firstRegister + count could wrap round and pass.
    if (data == nullptr || firstRegister > kPixelShaderConstants ||
        count > kPixelShaderConstants - firstRegister)
        return D3DERR_INVALIDCALL;
    const float* values = static_cast<const float*>(data);
    for (DWORD i = 0; i < count; ++i)
    {
        // A register is four floats, so register i starts at values + 4 * i.
        if (m_pRecording != nullptr)
            m_pRecording->RecordPixelConstant(firstRegister + i, values + 4 * i);
        else
            PutPixelConstant(firstRegister + i, values + 4 * i);
    }
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetPixelShaderConstant(DWORD firstRegister, void* data, DWORD count)
{
    if (data == nullptr || firstRegister > kPixelShaderConstants ||
        count > kPixelShaderConstants - firstRegister)
        return D3DERR_INVALIDCALL;
    std::memcpy(data, m_state.m_aPixelConstants[firstRegister], count * sizeof m_state.m_aPixelConstants[0]);
    return D3D_OK;
}
