/*
 * Keeps a copy of the decoded bytes in m_aPixels for GetPixel to sample. CreateFromPixels fills it
 * and Release empties it, after which GetPixel returns 0.
 */
#include "tools/engine3d_recording/texture_recording.h"

C3DTextureRecording::C3DTextureRecording(CWorldPrivate* privateBlock, int* liveCounter)
    : C3DTexture(privateBlock), m_Live(liveCounter)
{
}

ResultCode C3DTextureRecording::Release()
{
    m_aPixels.clear();
    return C3DTexture::Release();
}

ResultCode C3DTextureRecording::CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                                 const uint8_t* pixels, const WCHAR* name)
{
    // Checked before anything is stored, so a refused call keeps the earlier pixels. The 0xFFFF
    // limit lets both sizes fit their 16-bit fields.
    if ((bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 ||
        height == 0 || width > 0xFFFF || height > 0xFFFF || pixels == nullptr)
        return RESULT_FAIL;
    // Rows are packed without padding: 3 x 2 texels of 24 bits take 18 bytes.
    const size_t size = static_cast<size_t>(width) * height * (bitsPerPixel / 8);
    m_aPixels.assign(pixels, pixels + size);
    m_nWidth = static_cast<uint16_t>(width);
    m_nHeight = static_cast<uint16_t>(height);
    m_nBitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
    return C3DTexture::CreateFromPixels(width, height, bitsPerPixel, pixels, name);
}

uint32_t C3DTextureRecording::GetPixel(float u, float v)
{
    if (m_aPixels.empty())
        return 0;
    const auto clampTo = [](float f, uint32_t size)
    {
        const float scaled = f * static_cast<float>(size);
        // Written as a negation so that NaN, like zero and negatives, gives texel 0 and never
        // reaches the integer cast.
        if (!(scaled > 0.0f))
            return 0u;
        const uint32_t n = static_cast<uint32_t>(scaled);
        // A fraction of 1.0 gives n == size, which is brought back to the last texel.
        return n < size ? n : size - 1;
    };
    const uint32_t x = clampTo(u, m_nWidth);
    // Flips v because the bottom row is stored first: with height 4, v = 0 reads row 3 and v = 0.5
    // reads row 1.
    const uint32_t row = m_nHeight - 1 - clampTo(v, m_nHeight);
    const uint32_t bytes = m_nBitsPerPixel / 8u;
    const uint8_t* p = &m_aPixels[(static_cast<size_t>(row) * m_nWidth + x) * bytes];
    switch (bytes)
    {
    case 1:
        return 0xFF000000u | p[0] << 16 | p[0] << 8 | p[0];
    case 2:
        // Two bytes are grey, then alpha; the grey is repeated in all three colours.
        return static_cast<uint32_t>(p[1]) << 24 | p[0] << 16 | p[0] << 8 | p[0];
    case 3:
        return 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    default:
        return static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
}
