/*
 * Turns pixel-shader text into a buffer of tokens for CreatePixelShader. The file form reads the
 * whole file into memory and hands it to the text form, which runs the assembler and copies its
 * tokens, or its messages on failure, into a new buffer that the caller must release.
 */
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/shader_assembler.h"
#include "platform/win32/file_io.h"

#include <cstring>
#include <vector>

namespace
{
void Report(const std::string& text, ID3DXBuffer** errors)
{
    // The extra byte holds the terminating zero. If this buffer cannot be made the messages are
    // dropped, and the caller still gets the assembler's failure code.
    if (errors == nullptr || FAILED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors)))
        return;
    std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
}
} // namespace

HRESULT D3DXAssembleShader(const void* source, UINT sourceLength, DWORD /*flags*/, ID3DXBuffer** constants,
                           ID3DXBuffer** compiledShader, ID3DXBuffer** errors)
{
    // The outputs are cleared before the arguments are checked, so a failed call does not leave
    // stale pointers in them.
    if (constants != nullptr)
        *constants = nullptr;
    if (compiledShader != nullptr)
        *compiledShader = nullptr;
    if (errors != nullptr)
        *errors = nullptr;
    if (source == nullptr || compiledShader == nullptr)
        return D3DERR_INVALIDCALL;
    std::vector<DWORD> tokens;
    std::string messages;
    if (!AssemblePixelShader(static_cast<const char*>(source), sourceLength, &tokens, &messages))
    {
        Report(messages, errors);
        return D3DXERR_INVALIDDATA;
    }
    const DWORD size = static_cast<DWORD>(tokens.size() * sizeof(DWORD));
    if (FAILED(D3DXCreateBuffer(size, compiledShader)))
        return E_OUTOFMEMORY;
    std::memcpy((*compiledShader)->GetBufferPointer(), tokens.data(), size);
    return D3D_OK;
}

HRESULT D3DXAssembleShaderFromFileW(LPCWSTR path, DWORD flags, ID3DXBuffer** constants,
                                    ID3DXBuffer** compiledShader, ID3DXBuffer** errors)
{
    if (errors != nullptr)
        *errors = nullptr;
    if (path == nullptr || compiledShader == nullptr)
        return D3DERR_INVALIDCALL;
    *compiledShader = nullptr;
    FILE* file = _wfopen(path, u"rb");
    if (file == nullptr)
    {
        Report("error: cannot open the file\n", errors);
        return D3DXERR_INVALIDDATA;
    }
    std::vector<char> text;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.insert(text.end(), chunk, chunk + got);
    std::fclose(file);
    // The data pointer of an empty vector may be null, and D3DXAssembleShader refuses a null
    // source as an invalid call; the literal keeps it non-null.
    const char* source = text.empty() ? "" : text.data();
    return D3DXAssembleShader(source, static_cast<UINT>(text.size()), flags, constants, compiledShader,
                              errors);
}
