#pragma once
// A decoded image: bits per pixel (8 grey, 16 grey and alpha, 24 RGB, 32 RGBA), width, height and one
// malloc'd buffer of tightly packed rows, the bottom row of the picture first, channels R, G, B, A.
// Read from ".tga", ".png", ".jpg" or ".raw" (chosen by the name's extension) from memory, an archive entry
// or a disk file; checked against the world's power-of-two rule and shrunk to the renderer's largest
// texture; written as PNG.
#include "core/base_object.h"
#include "core/packer.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <cstdio>

struct CWorldPrivate;
class CImageInput;
struct DecodedImage;

typedef ResultCode (*ImageReader)(CImageInput& input, DecodedImage& image, CWorldPrivate* world);

class C3DTextureRaw : public CBaseObject
{
public:
    explicit C3DTextureRaw(CWorldPrivate* privateBlock);
    // Never frees the pixels (see Release and Attach).
    ~C3DTextureRaw() override;

    virtual ResultCode Load();
    // Frees the pixel buffer, whatever its origin; always 0.
    virtual ResultCode Release();
    // Copies width x height x bits / 8 bytes (zeros when pixels is null).
    virtual ResultCode Create(uint16_t width, uint16_t height, uint8_t bits, const uint8_t* pixels);
    // Takes the caller's buffer without copying. A caller that keeps owning it deletes the record
    // without calling Release.
    virtual ResultCode Attach(uint16_t width, uint16_t height, uint8_t bits, uint8_t* pixels);
    // The loaders overwrite the sizes and the pixel pointer: release the previous image first.
    // The name only chooses the decoder and names the image in the shrink trace.
    virtual ResultCode MakeFromAddress(const void* address, uint32_t size, const WCHAR* name);
    // The entry that the archive finder found last, read within its size.
    virtual ResultCode LoadFromPacker(PackerRecord* record);
    virtual ResultCode LoadFromFile(const WCHAR* path);
    // Only ".png" (any case) is written.
    virtual ResultCode SaveToFile(const WCHAR* path);

    // Decoders: a C stream from its current position up to a byte limit, or a memory block. On
    // failure the record's fields stay as they were.
    ResultCode ReadPng(FILE* file, uint32_t limit);
    ResultCode ReadPngFromMemory(const void* address, uint32_t size);
    ResultCode ReadJpeg(FILE* file, uint32_t limit);
    ResultCode ReadJpegFromMemory(const void* address, uint32_t size);
    ResultCode ReadTga(FILE* file, uint32_t limit);
    ResultCode ReadTgaFromMemory(const void* address, uint32_t size);
    ResultCode ReadRaw(FILE* file, uint32_t size);
    ResultCode ReadRawFromMemory(const void* address, uint32_t size);
    // Record row 0 becomes the file's top row. Written to a temporary file beside the target, which
    // replaces the target only when complete.
    ResultCode WritePng(uint16_t width, uint16_t height, uint8_t bits, const uint8_t* pixels,
                        const WCHAR* path);

    // Block averaging down to the renderer's largest texture, when both sizes and both limits are
    // powers of two.
    ResultCode Shrink(const WCHAR* name);

    uint8_t GetBitsPerPixel() const { return m_nBitsPerPixel; }
    uint16_t GetWidth() const { return m_nWidth; }
    uint16_t GetHeight() const { return m_nHeight; }
    uint8_t* GetPixels() const { return m_pPixels; }

    CWorldPrivate* m_pPrivate;
    uint8_t m_nBitsPerPixel;
    uint16_t m_nWidth;
    uint16_t m_nHeight;
    uint8_t* m_pPixels;

private:
    ResultCode Decode(ImageReader reader, CImageInput& input);
    // The power-of-two rule and the shrink that follow every load.
    ResultCode FinishLoad(ResultCode decoded, ResultCode notPowerOfTwo, const WCHAR* name);
};
