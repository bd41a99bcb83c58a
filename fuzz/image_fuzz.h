#pragma once
// Shared body of the image decoder targets: the input decoded from memory (through the loader, so that
// the size rules and the shrink run too) and from a C stream with a byte limit; every decoded buffer is
// read whole so that a short one shows.
#include "core/world_private.h"
#include "engine3d/texture_raw.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace fuzz_image
{
inline void CheckDecoded(C3DTextureRaw& image, ResultCode result)
{
    if (result == RESULT_OK)
    {
        const uint32_t bits = image.m_nBitsPerPixel;
        Check(bits == 8 || bits == 16 || bits == 24 || bits == 32);
        Check(image.m_pPixels != nullptr && image.m_nWidth != 0 && image.m_nHeight != 0);
        const size_t size = static_cast<size_t>(image.m_nWidth) * image.m_nHeight * bits / 8;
        volatile uint32_t sum = 0;
        for (size_t i = 0; i < size; ++i)
            sum = sum + image.m_pPixels[i];
    }
    else
    {
        Check(image.m_pPixels == nullptr);
    }
    image.Release();
}

typedef ResultCode (C3DTextureRaw::*FileReader)(FILE* file, uint32_t limit);

inline int Run(const uint8_t* data, size_t size, const WCHAR* name, FileReader fileReader)
{
    static CWorldPrivate world{};
    world.m_nMaxTextureWidth = 64;
    world.m_nMaxTextureHeight = 64;

    C3DTextureRaw fromMemory(&world);
    CheckDecoded(fromMemory, fromMemory.MakeFromAddress(data, static_cast<uint32_t>(size), name));

    if (size == 0)
        return 0; // fmemopen needs a non-empty buffer
    std::vector<uint8_t> bytes(data, data + size);
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr)
        return 0;
    // A limit a little short of the data, as for an archive entry followed by others.
    const uint32_t limit = static_cast<uint32_t>(size - data[size - 1] % (size < 16 ? size : 16));
    C3DTextureRaw fromFile(&world);
    CheckDecoded(fromFile, (fromFile.*fileReader)(file, limit));
    std::fclose(file);
    return 0;
}
} // namespace fuzz_image
