/*
 * Compresses grey or RGB pixels into a JPEG in memory through libjpeg. EncodeJpeg checks the input
 * and owns the compressor, the error manager and the output buffer, while Compress makes the
 * library calls that can fail. A fatal library error jumps back into Compress, which returns
 * false, so cleanup runs in one place on both paths.
 */
#include "tools/file_writers/image_writers.h"

#include <cstdio>
#include <cstdlib>

#include <csetjmp>
#include <jpeglib.h>

namespace
{
struct ErrorReturn
{
    // Must stay the first member: libjpeg only knows a pointer to the manager, and the casts
    // recover the whole struct from it.
    jpeg_error_mgr manager;
    jmp_buf back;
};

// Replaces libjpeg's default handler, which exits the process. An error_exit handler must not
// return to the library.
void ReturnOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorReturn*>(info->err)->back, 1);
}

bool Compress(j_compress_ptr info, uint32_t width, uint32_t height, int components, const std::string& pixels,
              int quality, bool progressive, unsigned char** buffer, unsigned long* size)
{
    // Has to be set before the first library call that can fail. No local here has a destructor
    // that the jump would skip.
    if (setjmp(reinterpret_cast<ErrorReturn*>(info->err)->back))
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, buffer, size);
    info->image_width = width;
    info->image_height = height;
    info->input_components = components;
    info->in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality, sampling and
    // progression then override them.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    for (int c = 0; c < info->num_components; ++c)
    {
        // The defaults halve the chroma resolution of RGB input; factors of 1 keep every component
        // at full size.
        info->comp_info[c].h_samp_factor = 1;
        info->comp_info[c].v_samp_factor = 1;
    }
    if (progressive)
        jpeg_simple_progression(info);
    jpeg_start_compress(info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    while (info->next_scanline < height)
    {
        // libjpeg advances next_scanline itself, which makes it both the loop counter and the row
        // index. The cast only satisfies the library's non-const row type.
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(const_cast<char*>(pixels.data() + info->next_scanline * rowBytes));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}
} // namespace

std::string EncodeJpeg(uint32_t width, uint32_t height, int components, const std::string& pixels,
                       int quality, bool progressive)
{
    if ((components != 1 && components != 3) ||
        pixels.size() != static_cast<size_t>(width) * height * components)
        return std::string();
    jpeg_compress_struct info = {};
    ErrorReturn errors = {};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ReturnOnError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(&info, width, height, components, pixels, quality, progressive, &buffer, &size);
    jpeg_destroy_compress(&info);
    std::string out = ok ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
    // jpeg_mem_dest allocated this buffer with malloc because it was given a null pointer.
    // Destroying the compressor does not release it, so it is freed after the copy.
    std::free(buffer);
    return out;
}
