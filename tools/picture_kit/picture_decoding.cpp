// Decoding of the picture files that the sample's tools read from installed packages: JPEG through
// libjpeg and PNG through libpng's simplified reader, both to 8-bit RGBA.
#include "tools/picture_kit/picture_decoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace
{
// The manager must stay the first member: libjpeg passes back only a pointer to it in info->err,
// and the casts in JpegErrorExit and ReadJpeg turn that into a pointer to the whole struct to
// reach the jump buffer.
struct JpegErrors
{
    jpeg_error_mgr manager;
    jmp_buf back;
};

// libjpeg does not expect its error exit to return, and the stock one ends the process. This one
// jumps to the setjmp in ReadJpeg, which then returns false.
void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// No object with a destructor may live in this frame: the error exit jumps back to it. The rows go
// into the RGB buffer, sized here from the header; the caller widens them to RGBA.
bool ReadJpeg(j_decompress_ptr info, const std::string& bytes, RgbaImage* image, std::string* rgb)
{
    if (setjmp(reinterpret_cast<JpegErrors*>(info->err)->back))
        return false;
    // The jump target is set before this call because creating the decoder and reading the header
    // can already raise errors.
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    // Must stand between the header, which sets a default output colour space, and the start,
    // which fixes the output format.
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    if (info->output_components != 3 || info->output_width == 0 || info->output_height == 0)
        return false;
    image->width = info->output_width;
    image->height = info->output_height;
    rgb->resize(static_cast<size_t>(image->width) * image->height * 3);
    // libjpeg advances output_scanline itself, so it serves as loop counter and row offset: at
    // width 100, scanline 2 starts at byte 600.
    while (info->output_scanline < info->output_height)
    {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            &(*rgb)[static_cast<size_t>(info->output_scanline) * image->width * 3]);
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(info);
    return true;
}

bool DecodeJpeg(const std::string& bytes, RgbaImage& image)
{
    jpeg_decompress_struct info;
    // With zeroed memory the destroy call finds nothing to free if creation fails early.
    std::memset(&info, 0, sizeof info);
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.emit_message = JpegQuiet;
    std::string rgb;
    const bool read = ReadJpeg(&info, bytes, &image, &rgb);
    // Runs after success and failure alike, since ReadJpeg leaves libjpeg's memory for its caller
    // to free.
    jpeg_destroy_decompress(&info);
    if (!read)
        return false;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
    {
        std::memcpy(&image.pixels[i * 4], &rgb[i * 3], 3);
        image.pixels[i * 4 + 3] = static_cast<char>(0xFF);
    }
    return true;
}

bool DecodePng(const std::string& bytes, RgbaImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return false;
    // Asks libpng to convert palette, grey or 16-bit pictures to 8-bit RGBA. PNG_IMAGE_SIZE
    // depends on the format, so the buffer is sized after this.
    png.format = PNG_FORMAT_RGBA;
    image.width = png.width;
    image.height = png.height;
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, &image.pixels[0], 0, nullptr))
    {
        png_image_free(&png);
        return false;
    }
    return true;
}

bool StartsWith(const std::string& bytes, const char* magic)
{
    const size_t n = std::strlen(magic);
    return bytes.size() >= n && bytes.compare(0, n, magic) == 0;
}
} // namespace

bool DecodePicture(const std::string& bytes, RgbaImage& image)
{
    image = RgbaImage();
    bool decoded = false;
    if (StartsWith(bytes, "\xFF\xD8"))
        decoded = DecodeJpeg(bytes, image);
    else if (StartsWith(bytes, "\x89PNG"))
        decoded = DecodePng(bytes, image);
    // A decoder may have set the width and height before it failed, so the image is cleared again
    // here.
    if (!decoded || image.Empty())
    {
        image = RgbaImage();
        return false;
    }
    return true;
}
