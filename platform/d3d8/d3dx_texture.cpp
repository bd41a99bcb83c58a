/*
 * Adjusts a texture request to what the device takes, then passes it to the device's
 * CreateTexture.
 */
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/pixel_format.h"

namespace
{
// The nearest format the device samples.
D3DFORMAT SampledFormat(D3DFORMAT format)
{
    // A format missing from the pixel-format table becomes 32-bit ARGB, whatever its own depth.
    if (FindPixelFormat(format) != nullptr)
        return format;
    return D3DFMT_A8R8G8B8;
}
} // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture)
{
    if (device == nullptr || texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    D3DCAPS8 caps;
    if (FAILED(device->GetDeviceCaps(&caps)))
        return D3DERR_INVALIDCALL;
    if (width == 0 || width == D3DX_DEFAULT)
        width = 256;
    if (height == 0 || height == D3DX_DEFAULT)
        height = 256;
    width = width < caps.MaxTextureWidth ? width : caps.MaxTextureWidth;
    height = height < caps.MaxTextureHeight ? height : caps.MaxTextureHeight;
    if (levels == D3DX_DEFAULT)
        levels = 0;
    // Counts the halvings of the longer side: 256 x 64 gives 9 levels. CreateTexture refuses a
    // longer chain, so the count is cut to fit; 0 passes through and means the whole chain.
    UINT chain = 1;
    for (UINT size = width > height ? width : height; size > 1; size /= 2)
        ++chain;
    if (levels > chain)
        levels = chain;
    return device->CreateTexture(width, height, levels, usage, SampledFormat(format), pool, texture);
}
