// JPEG through libjpeg with the system's own data sources. The decoder's fatal errors jump back here
// (the decompressor is destroyed and the buffers freed); its warnings go to standard error as usual.
#include "engine3d/image_codec.h"
#include "engine3d/image_jpeg_source.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr uint32_t JPEG_MAX_COMPONENTS = 4;

struct JpegErrorManager
{
    jpeg_error_mgr m_Manager;
    jmp_buf m_Return;
};

void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->m_Return, 1);
}

jmp_buf& ReturnPoint(j_decompress_ptr info)
{
    return reinterpret_cast<JpegErrorManager*>(info->err)->m_Return;
}

// No object with a destructor may live in the frames that the error exit jumps over.
bool StartJpeg(j_decompress_ptr info, CImageInput* input, JSAMPARRAY* row)
{
    if (setjmp(ReturnPoint(info)))
        return false;
    jpeg_create_decompress(info);
    if (input->IsMemory())
        jpeg_memory_src(info, input->GetAddress(), input->GetSize());
    else
        jpeg_file_range_src(info, input->GetFile(), input->GetSize());
    jpeg_read_header(info, TRUE);
    jpeg_start_decompress(info);
    // Rows are copied into a buffer of 4 bytes a pixel.
    if (info->output_components < 1 || static_cast<uint32_t>(info->output_components) > JPEG_MAX_COMPONENTS)
        return false;
    *row =
        (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                   info->output_width * static_cast<JDIMENSION>(info->output_components), 1);
    return true;
}

// Scanline k (0 at the top) goes to memory row height - 1 - k.
bool ReadJpegRows(j_decompress_ptr info, JSAMPARRAY row, uint8_t* pixels)
{
    if (setjmp(ReturnPoint(info)))
        return false;
    const size_t rowBytes = static_cast<size_t>(info->output_width) * info->output_components;
    const JDIMENSION height = info->output_height;
    while (info->output_scanline < height)
    {
        const JDIMENSION k = info->output_scanline;
        if (jpeg_read_scanlines(info, row, 1) != 1)
            return false;
        std::memcpy(pixels + static_cast<size_t>(height - 1 - k) * rowBytes, row[0], rowBytes);
    }
    jpeg_finish_decompress(info);
    return true;
}

ResultCode DecodeJpeg(j_decompress_ptr info, CImageInput& input, DecodedImage& image, CWorldPrivate* world)
{
    JSAMPARRAY row = nullptr;
    if (!StartJpeg(info, &input, &row))
        return RESULT_FAIL;
    const uint32_t width = info->output_width;
    const uint32_t height = info->output_height;
    const uint32_t components = static_cast<uint32_t>(info->output_components);
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return RESULT_FAIL;
    uint8_t* pixels =
        static_cast<uint8_t*>(std::calloc(ImageByteCount(width, height, JPEG_MAX_COMPONENTS), 1));
    if (pixels == nullptr)
        return StoreLastError(world, RESULT_OUT_OF_MEMORY);
    if (!ReadJpegRows(info, row, pixels))
    {
        std::free(pixels);
        return RESULT_FAIL;
    }
    return StoreDecodedImage(image, components, width, height, pixels);
}
} // namespace

ResultCode ReadJpegImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world)
{
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrorManager errors;
    std::memset(&errors, 0, sizeof errors);
    info.err = jpeg_std_error(&errors.m_Manager);
    errors.m_Manager.error_exit = JpegErrorExit;
    const ResultCode result = DecodeJpeg(&info, input, image, world);
    jpeg_destroy_decompress(&info);
    return result;
}
