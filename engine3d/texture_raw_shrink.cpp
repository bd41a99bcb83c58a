/*
 * Reduces an oversized image to the world's texture limits by averaging blocks of pixels. Shrink
 * works out a whole-number factor for each axis, AverageBlocks fills a new buffer, and that buffer
 * then replaces the old one in the record.
 */
#include "core/log.h"
#include "core/world_private.h"
#include "engine3d/image_codec.h"
#include "engine3d/texture_raw.h"

#include <cstdlib>

namespace
{
// Each target pixel and channel: the mean of its fx x fy source block, remainder dropped.
void AverageBlocks(const uint8_t* source, uint32_t width, uint32_t bytesPerPixel, uint32_t fx, uint32_t fy,
                   uint8_t* target, uint32_t targetWidth, uint32_t targetHeight)
{
    const size_t sourceRow = static_cast<size_t>(width) * bytesPerPixel;
    const uint64_t blockSize = static_cast<uint64_t>(fx) * fy;
    // A pixel has at most 255 / 8 = 31 whole bytes, so 32 sums suffice. They need 64 bits: a 32768
    // x 32768 block of 255s adds up to about 2^38.
    uint64_t sums[256 / 8];
    for (uint32_t y = 0; y < targetHeight; ++y)
        for (uint32_t x = 0; x < targetWidth; ++x)
        {
            for (uint32_t c = 0; c < bytesPerPixel; ++c)
                sums[c] = 0;
            // With 4 x 2 blocks, 4 bytes per pixel and 4096-byte rows, target pixel (3, 1) starts
            // at 1 * 2 * 4096 + 3 * 4 * 4 = 8240.
            const uint8_t* block = source + static_cast<size_t>(y) * fy * sourceRow +
                                   static_cast<size_t>(x) * fx * bytesPerPixel;
            for (uint32_t row = 0; row < fy; ++row)
            {
                const uint8_t* p = block + row * sourceRow;
                for (uint32_t column = 0; column < fx; ++column)
                    for (uint32_t c = 0; c < bytesPerPixel; ++c)
                        sums[c] += *p++;
            }
            uint8_t* out = target + (static_cast<size_t>(y) * targetWidth + x) * bytesPerPixel;
            for (uint32_t c = 0; c < bytesPerPixel; ++c)
                out[c] = static_cast<uint8_t>(sums[c] / blockSize);
        }
}
} // namespace

ResultCode C3DTextureRaw::Shrink(const WCHAR* name)
{
    if (m_pPrivate == nullptr || m_pPixels == nullptr)
        return RESULT_OK;
    const uint32_t maxWidth = m_pPrivate->m_nMaxTextureWidth;
    const uint32_t maxHeight = m_pPrivate->m_nMaxTextureHeight;
    if (!IsPowerOfTwo(maxWidth) || !IsPowerOfTwo(maxHeight) || !IsPowerOfTwo(m_nWidth) ||
        !IsPowerOfTwo(m_nHeight))
        return RESULT_OK;

    // Each axis is limited separately, so the proportions can change: 1024 x 512 under limits of
    // 256 x 256 becomes 256 x 256, with fx = 4 and fy = 2. Powers of two make these divisions
    // exact, so the blocks cover the whole source.
    const uint32_t targetWidth = m_nWidth < maxWidth ? m_nWidth : maxWidth;
    const uint32_t targetHeight = m_nHeight < maxHeight ? m_nHeight : maxHeight;
    const uint32_t fx = m_nWidth / targetWidth;
    const uint32_t fy = m_nHeight / targetHeight;
    const uint32_t bytesPerPixel = m_nBitsPerPixel / 8u;
    if ((fx == 1 && fy == 1) || bytesPerPixel == 0)
        return RESULT_OK;

    Log(m_pPrivate->m_szLogPath, 0, u"# C3DTextureRaw resized texture from %dx%d to %dx%d : \"%s\"\n",
        static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), static_cast<int>(targetWidth),
        static_cast<int>(targetHeight), name != nullptr ? name : u"N/A texture name");

    uint8_t* target =
        static_cast<uint8_t*>(std::malloc(ImageByteCount(targetWidth, targetHeight, bytesPerPixel)));
    // The old image is still whole at this point, so a failed allocation loses nothing.
    if (target == nullptr)
        return RESULT_FAIL;
    // The old width sets the source row length, so the size fields may change only after this
    // call.
    AverageBlocks(m_pPixels, m_nWidth, bytesPerPixel, fx, fy, target, targetWidth, targetHeight);
    std::free(m_pPixels);
    m_pPixels = target;
    m_nWidth = static_cast<uint16_t>(targetWidth);
    m_nHeight = static_cast<uint16_t>(targetHeight);
    return RESULT_OK;
}
