/*
 * Images are encoded to PNG bytes in memory through libpng. EncodeRgbaPng cuts a flat pixel buffer
 * into rows for EncodePng, which prepares the row pointers, palette and transparency, and
 * WriteChunks then makes the libpng calls that can fail midway. A failure at any of these stages
 * comes back as an empty string.
 */
#include "tools/file_writers/image_writers.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace
{
void AppendToString(png_structp png, png_bytep data, size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void FlushNothing(png_structp) {}

// libpng reports an error by jumping back to the setjmp below, which skips C++ destructors in
// between. The strings and vectors therefore live in EncodePng, and this function is handed
// pointers to them.
bool WriteChunks(png_structp png, png_infop info, const PngFixture& f, std::string* out, png_bytepp rows,
                 png_colorp palette, int paletteCount, png_bytep alphas, int alphaCount, png_color_16p key)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendToString, FlushNothing);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (paletteCount > 0)
        png_set_PLTE(png, info, palette, paletteCount);
    if (alphaCount > 0 || key != nullptr)
        png_set_tRNS(png, info, alphas, alphaCount, key);
    // The header, palette and transparency must be set before this call, which writes them ahead
    // of the pixels.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

uint16_t Sample(const std::string& bytes, size_t at)
{
    // The high byte comes first: bytes 01 02 give 0x0102. The casts to uint8_t stop a byte of 0x80
    // or more from being sign-extended.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
}
} // namespace

std::string EncodePng(const PngFixture& f)
{
    // Row lengths are not compared here, so each row must already hold the bytes its width, bit
    // depth and colour type need.
    if (f.rows.size() != f.height)
        return std::string();
    // libpng takes non-const row pointers, so they point into this copy, which must stay unchanged
    // until writing ends.
    std::vector<std::string> rowCopies = f.rows;
    std::vector<png_bytep> rows;
    for (std::string& row : rowCopies)
        rows.push_back(reinterpret_cast<png_bytep>(&row[0]));

    std::vector<png_color> palette;
    // An incomplete last triple is dropped: 7 bytes give 2 colours.
    for (size_t i = 0; i + 2 < f.palette.size(); i += 3)
        palette.push_back({static_cast<png_byte>(f.palette[i]), static_cast<png_byte>(f.palette[i + 1]),
                           static_cast<png_byte>(f.palette[i + 2])});
    std::string alphas;
    png_color_16 key = {};
    png_color_16p keyPointer = nullptr;
    // A palette image takes the bytes as alphas of its entries. Otherwise 2 bytes are a grey key
    // and 6 an RGB key; other sizes write no transparency.
    if (f.colorType == PNG_COLOR_TYPE_PALETTE)
        alphas = f.transparency;
    else if (f.transparency.size() == 2)
    {
        key.gray = Sample(f.transparency, 0);
        keyPointer = &key;
    }
    else if (f.transparency.size() == 6)
    {
        key.red = Sample(f.transparency, 0);
        key.green = Sample(f.transparency, 2);
        key.blue = Sample(f.transparency, 4);
        keyPointer = &key;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return std::string();
    png_infop info = png_create_info_struct(png);
    std::string out;
    const bool written =
        info != nullptr &&
        WriteChunks(png, info, f, &out, rows.data(), palette.data(), static_cast<int>(palette.size()),
                    reinterpret_cast<png_bytep>(alphas.empty() ? nullptr : &alphas[0]),
                    static_cast<int>(alphas.size()), keyPointer);
    // Reached after success and failure alike, even when the info struct could not be created.
    png_destroy_write_struct(&png, &info);
    return written ? out : std::string();
}

std::string EncodeRgbaPng(uint32_t width, uint32_t height, const std::string& pixels)
{
    // Widening before the multiplication keeps a large width from wrapping at 32 bits where size_t
    // is 64 bits wide.
    const size_t rowBytes = size_t{width} * 4;
    if (pixels.size() != rowBytes * height)
        return std::string();
    PngFixture png;
    png.width = width;
    png.height = height;
    png.colorType = 6;
    for (uint32_t y = 0; y < height; ++y)
        png.rows.push_back(pixels.substr(y * rowBytes, rowBytes));
    return EncodePng(png);
}
