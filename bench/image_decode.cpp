// Decoding a 1024 x 1024 RGB picture (a gradient with noise) from memory, as PNG and as JPEG: through the
// texture reader and through a bare loop of the same library calls into one buffer. After the runs the
// ratio of each reader to its bare loop is printed.
#include "bench/ratio_reporter.h"
#include "bench/require.h"
#include "core/world_private.h"
#include "engine3d/texture_raw.h"
#include "tools/file_writers/image_writers.h"

#include <benchmark/benchmark.h>

// libjpeg's header needs FILE and size_t first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Times decoding of input that is encoded once from a single fixed picture and then kept for the
// life of the process. The reader benchmarks share one loop that builds and releases an image
// object in each iteration; the bare ones create and destroy the library's state each time but
// keep writing into one buffer allocated beforehand. Fixtures are fetched ahead of the loops, so
// encoding stays out of the measured time. The side length also sets the reader's texture limits
// and the size of the bare buffers.
constexpr uint32_t kSide = 1024;

// Top row first, RGB.
std::string Picture()
{
    std::string pixels(static_cast<size_t>(kSide) * kSide * 3, '\0');
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            // The seed starts from a constant and advances once per pixel, so each run gets the
            // same picture and the three channels of a pixel share one noise value. The top five
            // bits give 0 to 31, shifted to -16 to 15.
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 27) - 16;
            const int base[3] = {static_cast<int>(x / 4), static_cast<int>(y / 4),
                                 static_cast<int>((x + y) / 8)};
            for (int c = 0; c < 3; ++c)
            {
                int value = base[c] + noise;
                // Each base lies within 0 to 255, but the noise can push it out: at x = 1023 the
                // first channel is 255, and noise of 15 makes 270, stored as 255. Without the
                // clamp the cast to a byte would wrap it to 14.
                value = value < 0 ? 0 : (value > 255 ? 255 : value);
                pixels[(static_cast<size_t>(y) * kSide + x) * 3 + c] = static_cast<char>(value);
            }
        }
    return pixels;
}

const std::string& PngBytes()
{
    // Encoded on the first call only; the returned reference stays valid until exit.
    static const std::string bytes = []
    {
        PngFixture fixture;
        fixture.width = kSide;
        fixture.height = kSide;
        fixture.colorType = 2;
        const std::string pixels = Picture();
        for (uint32_t y = 0; y < kSide; ++y)
            fixture.rows.push_back(pixels.substr(static_cast<size_t>(y) * kSide * 3, kSide * 3));
        return EncodePng(fixture);
    }();
    Require(!bytes.empty());
    return bytes;
}

const std::string& JpegBytes()
{
    static const std::string bytes = EncodeJpeg(kSide, kSide, 3, Picture(), 90);
    Require(!bytes.empty());
    return bytes;
}

void DecodeThroughReader(benchmark::State& state, const std::string& bytes, const WCHAR* name)
{
    CWorldPrivate world{};
    world.m_nMaxTextureWidth = kSide;
    world.m_nMaxTextureHeight = kSide;
    for (auto _ : state)
    {
        // The image gets a pointer to the world, which is declared outside the loop and so
        // outlives each image.
        C3DTextureRaw image(&world);
        Require(image.MakeFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), name) == RESULT_OK);
        Require(image.m_nWidth == kSide && image.m_nHeight == kSide && image.m_nBitsPerPixel == 24);
        benchmark::DoNotOptimize(image.m_pPixels);
        image.Release();
    }
}

void ReaderPng(benchmark::State& state)
{
    DecodeThroughReader(state, PngBytes(), u"textures/fixture.png");
}

void ReaderJpeg(benchmark::State& state)
{
    DecodeThroughReader(state, JpegBytes(), u"textures/fixture.jpg");
}

// A cursor over borrowed bytes. m_nPosition stays at or below m_nSize, which the subtraction in
// ReadFromMemory relies on.
struct MemoryReader
{
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPosition;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Comparing with what is left avoids a sum that could overflow. With 100 bytes and position
    // 90, a request for 20 exceeds the 10 left; png_error then jumps away without returning, so
    // the copy is not reached.
    if (count > reader->m_nSize - reader->m_nPosition)
        png_error(png, "short data");
    std::memcpy(out, reader->m_pData + reader->m_nPosition, count);
    reader->m_nPosition += count;
}

// The jump target must belong to a frame that is still active when libpng fails, so the reading
// calls sit together in this function. It has no local objects whose destructors a jump would
// skip, and png and info remain the caller's to destroy.
bool BarePngDecode(png_structp png, png_infop info, MemoryReader* reader, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_read_info(png, info);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Protects the row buffers: png_read_image writes rowbytes into each row, and there is room
    // for 1024 * 3 = 3072. A 16-bit RGB file would need 6144 and is refused.
    if (png_get_image_width(png, info) != kSide || png_get_rowbytes(png, info) != kSide * 3)
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

void BarePng(benchmark::State& state)
{
    const std::string& bytes = PngBytes();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 3);
    std::vector<png_bytep> rows(kSide);
    for (uint32_t y = 0; y < kSide; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * kSide * 3;
    for (auto _ : state)
    {
        // Made anew per iteration so that reading starts at byte 0 again.
        MemoryReader reader = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Require(png != nullptr && info != nullptr);
        Require(BarePngDecode(png, info, &reader, rows.data()));
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

void BareJpeg(benchmark::State& state)
{
    const std::string& bytes = JpegBytes();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 3);
    for (auto _ : state)
    {
        // The fixture is known to be good: the default error exit is enough here.
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        // Set before jpeg_create_decompress, which may already report errors through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        Require(info.output_width == kSide && info.output_components == 3);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.data() + static_cast<size_t>(info.output_scanline) * kSide * 3;
            Require(jpeg_read_scanlines(&info, &row, 1) == 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(ReaderPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePng)->Unit(benchmark::kMillisecond);
BENCHMARK(ReaderJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BareJpeg)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"ReaderPng", "BarePng"}, {"ReaderJpeg", "BareJpeg"}});
}
