// Pixel-shader text, as a shader file of the archive brings it, through the assembler: an accepted text
// gives tokens that the device's translator takes whole, a refused one says why.
#include "platform/d3d8/pixel_shader.h"
#include "fuzz/fuzz_check.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/shader_tokens.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result = D3DXAssembleShader(data, static_cast<UINT>(size), 0, nullptr, &code, &errors);
    if (SUCCEEDED(result))
    {
        Check(code != nullptr && errors == nullptr);
        const DWORD bytes = code->GetBufferSize();
        Check(bytes >= 2 * sizeof(DWORD) && bytes % sizeof(DWORD) == 0);
        const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
        Check((tokens[0] & 0xFFFFFF00u) == (kShaderVersionBase | 0x100u) && (tokens[0] & 0xFFu) <= 4);
        Check(tokens[bytes / sizeof(DWORD) - 1] == kShaderEnd);
        CPixelShaderCode translated;
        Check(TranslatePixelShader(tokens, &translated));
        code->Release();
    }
    else
    {
        Check(code == nullptr && errors != nullptr && errors->GetBufferSize() != 0);
        errors->Release();
    }
    return 0;
}
