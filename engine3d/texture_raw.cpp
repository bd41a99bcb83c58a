/*
 * Fills an image record from memory, an archive entry or a disk file, and saves it as PNG. Each
 * loader picks a decoder by extension, wraps its source in a CImageInput and runs Decode, which
 * stores the pixels and sizes; FinishLoad then applies the size rule and the shrink. A loader can
 * fail after Decode has stored a buffer, so the caller has to call Release after a failure too.
 * Nothing here frees an earlier buffer before a new one replaces it.
 */
#include "engine3d/texture_raw.h"

#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/image_codec.h"
#include "engine3d/image_input.h"
#include "platform/win32/file_io.h"

#include <cstdlib>
#include <cstring>

namespace
{
struct ImageFormat
{
    const WCHAR* m_szExtension;
    ImageReader m_pfnReader;
};

// A new format needs only a row here. The extension includes its dot and must match whole, so
// ".jpeg" finds no row although ".jpg" does.
const ImageFormat kImageFormats[] = {
    {u".tga", ReadTgaImage},
    {u".png", ReadPngImage},
    {u".jpg", ReadJpegImage},
    {u".raw", ReadRawImage},
};

// The decoder for the name's extension, or null.
ImageReader FindImageReader(const WCHAR* name)
{
    const WCHAR* extension = GetFileExtension(name);
    for (const ImageFormat& format : kImageFormats)
        if (CompareNoCase(extension, format.m_szExtension) == RESULT_OK)
            return format.m_pfnReader;
    return nullptr;
}

// The length of a file opened for reading; the file is left at its start.
bool MeasureFile(FILE* file, uint32_t* length)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    // Where long has 64 bits, a file can be longer than the 32-bit limit that CImageInput takes;
    // such a file is refused, not cut. The seek back matters because decoding starts at the
    // current position.
    const long end = std::ftell(file);
    if (end < 0 || static_cast<unsigned long>(end) > UINT32_MAX || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    *length = static_cast<uint32_t>(end);
    return true;
}
} // namespace

C3DTextureRaw::C3DTextureRaw(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nBitsPerPixel(0), m_nWidth(0), m_nHeight(0), m_pPixels(nullptr)
{
}

C3DTextureRaw::~C3DTextureRaw() = default;

ResultCode C3DTextureRaw::Load()
{
    return RESULT_OK;
}

// The sizes keep their old values; only the pointer is cleared, which makes a second call
// harmless. The buffer must come from malloc, also when it arrived through Attach.
ResultCode C3DTextureRaw::Release()
{
    std::free(m_pPixels);
    m_pPixels = nullptr;
    return RESULT_OK;
}

ResultCode C3DTextureRaw::Create(uint16_t width, uint16_t height, uint8_t bits, const uint8_t* pixels)
{
    const size_t size = ImageByteCount(width, height, bits) / 8;
    // malloc(0) may return null, which would look like a failed allocation, so an empty image asks
    // for one byte. A 4 x 2 image at 24 bits needs 4 * 2 * 24 / 8 = 24 bytes.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size != 0 ? size : 1));
    if (copy == nullptr)
        return RESULT_FAIL;
    if (pixels != nullptr)
        std::memcpy(copy, pixels, size);
    else
        std::memset(copy, 0, size);
    // The fields change only once the copy exists, so a failed allocation leaves the record as it
    // was.
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = bits;
    m_pPixels = copy;
    return RESULT_OK;
}

ResultCode C3DTextureRaw::Attach(uint16_t width, uint16_t height, uint8_t bits, uint8_t* pixels)
{
    m_nWidth = width;
    m_nHeight = height;
    m_nBitsPerPixel = bits;
    m_pPixels = pixels;
    return RESULT_OK;
}

ResultCode C3DTextureRaw::MakeFromAddress(const void* address, uint32_t size, const WCHAR* name)
{
    ResultCode result = RESULT_FAIL;
    const ImageReader reader = FindImageReader(name);
    if (reader != nullptr)
    {
        CImageInput input = CImageInput::FromMemory(address, size);
        result = Decode(reader, input);
    }
    // Reached with RESULT_FAIL when no decoder matches the name. Images from memory report a size
    // violation under their own code, unlike those from files and archives.
    return FinishLoad(result, RESULT_NOT_POW2_MEMORY, name);
}

ResultCode C3DTextureRaw::LoadFromPacker(PackerRecord* record)
{
    ResultCode result = RESULT_FAIL;
    const WCHAR* name = record != nullptr ? record->m_szEntryName : nullptr;
    const ImageReader reader = FindImageReader(name);
    // Read from the entry's first byte and never past its end.
    if (reader != nullptr && record->m_pFile != nullptr &&
        std::fseek(record->m_pFile, static_cast<long>(record->m_nEntryOffset), SEEK_SET) == 0)
    {
        // The stream belongs to the archive record, so it stays open, positioned wherever the
        // decoder stopped.
        CImageInput input = CImageInput::FromFile(record->m_pFile, record->m_nEntrySize);
        result = Decode(reader, input);
    }
    return FinishLoad(result, RESULT_NOT_POW2, name);
}

ResultCode C3DTextureRaw::LoadFromFile(const WCHAR* path)
{
    ResultCode result = RESULT_FAIL;
    const ImageReader reader = FindImageReader(path);
    if (reader != nullptr)
    {
        FILE* file = _wfopen(path, u"rb");
        // A file that cannot be opened returns at once with its own error code, bypassing the size
        // rule and the shrink.
        if (file == nullptr)
            return StoreLastError(m_pPrivate, RESULT_FILE_OPEN);
        uint32_t length = 0;
        if (MeasureFile(file, &length))
        {
            CImageInput input = CImageInput::FromFile(file, length);
            result = Decode(reader, input);
        }
        std::fclose(file);
    }
    return FinishLoad(result, RESULT_NOT_POW2, path);
}

ResultCode C3DTextureRaw::SaveToFile(const WCHAR* path)
{
    if (CompareNoCase(GetFileExtension(path), u".png") != RESULT_OK)
        return RESULT_FAIL;
    return WritePng(m_nWidth, m_nHeight, m_nBitsPerPixel, m_pPixels, path);
}

ResultCode C3DTextureRaw::Decode(ImageReader reader, CImageInput& input)
{
    DecodedImage image = {};
    const ResultCode result = reader(input, image, m_pPrivate);
    if (result != RESULT_OK)
        return result;
    // Reached only on success, so a failed decode leaves the earlier fields alone. The record now
    // owns the decoded buffer.
    m_nBitsPerPixel = image.m_nBitsPerPixel;
    m_nWidth = image.m_nWidth;
    m_nHeight = image.m_nHeight;
    m_pPixels = image.m_pPixels;
    return RESULT_OK;
}

// A size violation or a failed shrink takes precedence over the decode result. The size rule comes
// first and so judges the picture's own size, not the shrunk one. With the rule off, a 300 x 256
// picture passes, and Shrink leaves it at full size.
ResultCode C3DTextureRaw::FinishLoad(ResultCode decoded, ResultCode notPowerOfTwo, const WCHAR* name)
{
    // Runs on whatever sizes the record holds, also after a failed decode.
    if (m_pPrivate != nullptr && m_pPrivate->m_bTexturePow2 != 0 &&
        (!IsPowerOfTwo(m_nWidth) || !IsPowerOfTwo(m_nHeight)))
        return StoreLastError(m_pPrivate, notPowerOfTwo);
    if (Failed(Shrink(name)))
        return RESULT_FAIL;
    return decoded;
}
