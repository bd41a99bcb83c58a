// The PNG encoder: 8-bit samples, colour type by bits per pixel, record row 0 on top. The file is
// written beside the target under a temporary name and renamed over it only when complete.
#include "engine3d/image_codec.h"
#include "platform/win32/file_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <string>

namespace
{
int ColorTypeForBits(uint8_t bits)
{
    switch (bits)
    {
    case 16:
        return PNG_COLOR_TYPE_GRAY_ALPHA;
    case 24:
        return PNG_COLOR_TYPE_RGB;
    case 32:
        return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
        return PNG_COLOR_TYPE_GRAY;
    }
}

struct PngPicture
{
    uint16_t m_nWidth;
    uint16_t m_nHeight;
    uint8_t m_nBitsPerPixel;
    const uint8_t* m_pPixels;
};

// No object with a destructor may live in the frames that png_error jumps over.
bool WritePngChunks(png_structp png, png_infop info, png_infop endInfo, FILE* file, const PngPicture& image,
                    png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, image.m_nWidth, image.m_nHeight, 8, ColorTypeForBits(image.m_nBitsPerPixel),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, endInfo);
    return true;
}

bool EncodePng(FILE* file, const PngPicture& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    png_infop endInfo = png_create_info_struct(png);
    const size_t rowBytes = static_cast<size_t>(image.m_nWidth) * image.m_nBitsPerPixel / 8;
    png_bytepp rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * (image.m_nHeight + 1u)));
    bool written = false;
    if (info != nullptr && endInfo != nullptr && rows != nullptr)
    {
        for (uint32_t i = 0; i < image.m_nHeight; ++i)
            rows[i] = const_cast<png_bytep>(image.m_pPixels + i * rowBytes); // libpng only reads them
        written = WritePngChunks(png, info, endInfo, file, image, rows);
    }
    std::free(rows);
    png_destroy_info_struct(png, &endInfo);
    png_destroy_write_struct(&png, &info);
    return written;
}
} // namespace

ResultCode WritePngImage(uint16_t width, uint16_t height, uint8_t bits, const uint8_t* pixels,
                         const WCHAR* path, CWorldPrivate* world)
{
    const PngPicture image = {width, height, bits, pixels};
    // A grey row reads width bytes: fewer than 8 bits per pixel would read past each row.
    if (path == nullptr || path[0] == 0 || image.m_pPixels == nullptr || image.m_nBitsPerPixel < 8)
        return RESULT_FAIL;

    const std::u16string temporary = std::u16string(path) + u".tmp";
    FILE* file = _wfopen(temporary.c_str(), u"wb");
    if (file == nullptr)
        return StoreLastError(world, RESULT_IMAGE_CREATE);
    const bool encoded = EncodePng(file, image);
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed)
    {
        _wremove(temporary.c_str());
        return RESULT_FAIL;
    }
    if (_wrename(temporary.c_str(), path) != 0)
    {
        _wremove(temporary.c_str());
        return StoreLastError(world, RESULT_IMAGE_CREATE);
    }
    return RESULT_OK;
}
