#pragma once
// The D3DX 8 helpers over the Direct3D 8 layer: texture creation, surface
// copies with filtering and the pixel-shader assembler (ps.1.0 to ps.1.4).
#include "platform/d3d8/d3d8.h"

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

inline constexpr IID IID_ID3DXBuffer = {0x564D0D80u, 0x0101, 0x0008, {0, 0, 0, 0, 0, 0, 0, 0x01}};

class ID3DXBuffer : public IUnknown
{
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    ~ID3DXBuffer() = default;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer);

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;

// Filters: one of the kinds, plus flags.
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;
constexpr DWORD D3DX_FILTER_MIRROR_U = 0x00010000;
constexpr DWORD D3DX_FILTER_MIRROR_V = 0x00020000;
constexpr DWORD D3DX_FILTER_MIRROR = 0x00070000;
constexpr DWORD D3DX_FILTER_DITHER = 0x00080000;

// Levels 0 (or D3DX_DEFAULT) make the whole chain down to 1 x 1; a format
// the device cannot sample is replaced by the nearest one it can.
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

struct PALETTEENTRY;

// Copies the source rectangle into the destination rectangle, converting
// the format and scaling: NONE and POINT take the nearest texel, LINEAR
// interpolates, TRIANGLE and BOX average the source area under each
// destination texel. Dithering is not done. Texels equal to a non-zero
// colour key (ARGB) become transparent black. Palettes are not supported.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* destSurface, const PALETTEENTRY* destPalette,
                                   const RECT* destRect, IDirect3DSurface8* srcSurface,
                                   const PALETTEENTRY* srcPalette, const RECT* srcRect, DWORD filter,
                                   D3DCOLOR colorKey);

// Assembles pixel-shader text into the tokens that CreatePixelShader takes.
// A failure leaves the messages ("(line N): error: ...") in the error buffer
// when one is asked for. No constants buffer is made.
HRESULT D3DXAssembleShader(const void* source, UINT sourceLength, DWORD flags, ID3DXBuffer** constants,
                           ID3DXBuffer** compiledShader, ID3DXBuffer** errors);
HRESULT D3DXAssembleShaderFromFileW(LPCWSTR path, DWORD flags, ID3DXBuffer** constants,
                                    ID3DXBuffer** compiledShader, ID3DXBuffer** errors);
