// PNG through libpng: every colour type and depth comes out as 8-bit grey, grey and alpha, RGB or RGBA,
// the file's top row last in memory. The library reads through the image input, so neither form reads
// past its block or limit. Library errors return here through png_jmpbuf.
#include "engine3d/image_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr uint32_t MAX_IMAGE_SIDE = 0xFFFF;
// No deflate stream expands by more than this.
constexpr uint64_t DEFLATE_MAX_RATIO = 1032;

struct PngLayout
{
    png_uint_32 m_nWidth;
    png_uint_32 m_nHeight;
    int m_nBitDepth;
    int m_nColorType;
    size_t m_nRowBytes;
    uint64_t m_nStoredBits; // the image data as stored, before any transformation
};

void PngReadFromInput(png_structp png, png_bytep out, size_t count)
{
    CImageInput* input = static_cast<CImageInput*>(png_get_io_ptr(png));
    if (count > UINT32_MAX || !input->ReadExactly(out, static_cast<uint32_t>(count)))
        png_error(png, "read past the end of the image data");
}

// No object with a destructor may live in the frames that png_error jumps over.
bool ReadPngHeader(png_structp png, png_infop info, CImageInput* input, PngLayout* layout)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, input, PngReadFromInput);
    png_set_sig_bytes(png, 1);
    png_read_info(png, info);

    const int depth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    layout->m_nStoredBits = static_cast<uint64_t>(png_get_image_width(png, info)) *
                            png_get_image_height(png, info) * png_get_channels(png, info) *
                            static_cast<uint64_t>(depth);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    else if (depth < 8)
        png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    png_get_IHDR(png, info, &layout->m_nWidth, &layout->m_nHeight, &layout->m_nBitDepth,
                 &layout->m_nColorType, nullptr, nullptr, nullptr);
    layout->m_nRowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

uint32_t BytesPerPixel(int colorType)
{
    switch (colorType)
    {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 0;
    }
}

// The transformed layout fits the record, and the input can hold the image the header announces.
bool IsUsableLayout(const PngLayout& layout, uint32_t bytesPerPixel, uint32_t inputSize)
{
    if (bytesPerPixel == 0 || layout.m_nBitDepth != 8 || layout.m_nWidth == 0 || layout.m_nHeight == 0 ||
        layout.m_nWidth > MAX_IMAGE_SIDE || layout.m_nHeight > MAX_IMAGE_SIDE)
        return false;
    if (layout.m_nRowBytes != static_cast<size_t>(layout.m_nWidth) * bytesPerPixel)
        return false;
    return layout.m_nStoredBits / 8 <= static_cast<uint64_t>(inputSize) * DEFLATE_MAX_RATIO;
}

ResultCode DecodePng(png_structp png, png_infop info, CImageInput& input, DecodedImage& image,
                     CWorldPrivate* world)
{
    PngLayout layout = {};
    if (!ReadPngHeader(png, info, &input, &layout))
        return RESULT_FAIL;
    const uint32_t bytesPerPixel = BytesPerPixel(layout.m_nColorType);
    if (!IsUsableLayout(layout, bytesPerPixel, input.GetSize()))
        return RESULT_FAIL;

    const uint32_t width = layout.m_nWidth;
    const uint32_t height = layout.m_nHeight;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(ImageByteCount(width, height, bytesPerPixel)));
    png_bytepp rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (pixels == nullptr || rows == nullptr)
    {
        std::free(pixels);
        std::free(rows);
        return StoreLastError(world, RESULT_OUT_OF_MEMORY);
    }
    // The file's top row goes to the last memory row.
    for (uint32_t i = 0; i < height; ++i)
        rows[i] = pixels + static_cast<size_t>(height - 1 - i) * layout.m_nRowBytes;
    const bool read = ReadPngRows(png, rows);
    std::free(rows);
    if (!read)
    {
        std::free(pixels);
        return RESULT_FAIL;
    }
    return StoreDecodedImage(image, bytesPerPixel, width, height, pixels);
}
} // namespace

ResultCode ReadPngImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world)
{
    // One signature byte decides; the library checks the other seven.
    png_byte first = 0;
    if (input.Read(&first, 1) != 1 || !png_check_sig(&first, 1))
        return RESULT_FAIL;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return RESULT_FAIL;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return RESULT_FAIL;
    }
    const ResultCode result = DecodePng(png, info, input, image, world);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}
