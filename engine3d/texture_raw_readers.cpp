/*
 * Runs one fixed decoder on a C stream or a memory block, with no choice by extension. Each read
 * wraps its source in a CImageInput and hands it to Decode, which replaces the record's fields
 * only on success. Neither the size rule nor the shrink follows, so the image keeps its decoded
 * size unless the caller calls Shrink. An earlier pixel buffer is not freed, and a stream stays
 * open for the caller to close.
 */
#include "engine3d/image_codec.h"
#include "engine3d/image_input.h"
#include "engine3d/texture_raw.h"

ResultCode C3DTextureRaw::ReadPng(FILE* file, uint32_t limit)
{
    CImageInput input = CImageInput::FromFile(file, limit);
    return Decode(ReadPngImage, input);
}

ResultCode C3DTextureRaw::ReadPngFromMemory(const void* address, uint32_t size)
{
    CImageInput input = CImageInput::FromMemory(address, size);
    return Decode(ReadPngImage, input);
}

ResultCode C3DTextureRaw::ReadJpeg(FILE* file, uint32_t limit)
{
    CImageInput input = CImageInput::FromFile(file, limit);
    return Decode(ReadJpegImage, input);
}

ResultCode C3DTextureRaw::ReadJpegFromMemory(const void* address, uint32_t size)
{
    CImageInput input = CImageInput::FromMemory(address, size);
    return Decode(ReadJpegImage, input);
}

ResultCode C3DTextureRaw::ReadTga(FILE* file, uint32_t limit)
{
    CImageInput input = CImageInput::FromFile(file, limit);
    return Decode(ReadTgaImage, input);
}

ResultCode C3DTextureRaw::ReadTgaFromMemory(const void* address, uint32_t size)
{
    CImageInput input = CImageInput::FromMemory(address, size);
    return Decode(ReadTgaImage, input);
}

ResultCode C3DTextureRaw::ReadRaw(FILE* file, uint32_t size)
{
    CImageInput input = CImageInput::FromFile(file, size);
    return Decode(ReadRawImage, input);
}

ResultCode C3DTextureRaw::ReadRawFromMemory(const void* address, uint32_t size)
{
    CImageInput input = CImageInput::FromMemory(address, size);
    return Decode(ReadRawImage, input);
}

// Writes the image given by the arguments, not the one in the record; only the world pointer comes
// from the record.
ResultCode C3DTextureRaw::WritePng(uint16_t width, uint16_t height, uint8_t bits, const uint8_t* pixels,
                                   const WCHAR* path)
{
    return WritePngImage(width, height, bits, pixels, path, m_pPrivate);
}
