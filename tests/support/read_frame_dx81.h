/*
 * Copies the back buffer into a packed frame row by row, because the surface's Pitch can be larger
 * than size times 4 bytes.
 */
#pragma once
// The Direct3D device's back buffer of size x size, read back top row first.
#include "platform/d3d8/d3d8.h"
#include "tests/support/pixel_frame.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline CPixelFrame ReadDX81Frame(IDirect3DDevice8* device, int size)
{
    // If a call below fails, the pixels keep this filler, which At() shows as 0xADBEEF.
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0xDEADBEEFu);
    IDirect3DSurface8* surface = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
    {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        {
            for (int y = 0; y < size; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y) * size],
                            static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                            size * sizeof(uint32_t));
            surface->UnlockRect();
        }
        // GetBackBuffer added a reference, which has to be given back.
        surface->Release();
    }
    return CPixelFrame(std::move(pixels), size);
}
