#pragma once
// The image decoders and the PNG encoder behind C3DTextureRaw. A decoder fills the image only on
// success (pixels from malloc, rows bottom row first, channels R, G, B, A); on failure it frees what it
// allocated. Results: 0, 0x80000001 (not this format, bad or short data, a library error) or 0x80000002
// (out of memory, also stored in the world's last error).
#include "core/result.h"
#include "engine3d/image_input.h"
#include "platform/win32/win32_types.h"

#include <cstddef>
#include <cstdint>

struct CWorldPrivate;

struct DecodedImage
{
    uint8_t m_nBitsPerPixel;
    uint16_t m_nWidth;
    uint16_t m_nHeight;
    uint8_t* m_pPixels;
};

ResultCode ReadPngImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world);
ResultCode ReadJpegImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world);
// Never answers 0x80000002 (an allocation failure is answered 0x80000001, the last error still holds it).
ResultCode ReadTgaImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world);
ResultCode ReadRawImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world);

// Rows of width x bits / 8 bytes, the first one written on top. 0, 0x8500000B (the file cannot be
// created, also the world's last error) or 0x80000001.
ResultCode WritePngImage(uint16_t width, uint16_t height, uint8_t bits, const uint8_t* pixels,
                         const WCHAR* path, CWorldPrivate* world);

// Stores the code as the world's last error (when there is a world) and answers it.
ResultCode StoreLastError(CWorldPrivate* world, ResultCode code);

// width x height x bytes per pixel, computed without overflow.
inline size_t ImageByteCount(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    return static_cast<size_t>(width) * height * bytesPerPixel;
}

// Hands a decoded image to the caller and answers 0; the sides fit 16 bits.
inline ResultCode StoreDecodedImage(DecodedImage& image, uint32_t bytesPerPixel, uint32_t width,
                                    uint32_t height, uint8_t* pixels)
{
    image.m_nBitsPerPixel = static_cast<uint8_t>(bytesPerPixel * 8);
    image.m_nWidth = static_cast<uint16_t>(width);
    image.m_nHeight = static_cast<uint16_t>(height);
    image.m_pPixels = pixels;
    return RESULT_OK;
}

// 1, 2, 4, ... (0 is not one).
inline bool IsPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}
