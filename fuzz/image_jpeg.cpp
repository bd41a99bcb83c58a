// JPEG decoding from memory and through the limited file source.
#include "fuzz/image_fuzz.h"

namespace
{
// The largest picture that any frame header in the input announces (a truncated JPEG decodes, so
// the decoder allocates what the header says).
uint64_t LargestFrame(const uint8_t* data, size_t size)
{
    uint64_t largest = 0;
    for (size_t i = 0; i + 9 <= size; ++i)
    {
        const uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 ||
            marker == 0xCC)
            continue;
        const uint64_t height = static_cast<uint64_t>(data[i + 5]) << 8 | data[i + 6];
        const uint64_t width = static_cast<uint64_t>(data[i + 7]) << 8 | data[i + 8];
        if (width * height > largest)
            largest = width * height;
    }
    return largest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (LargestFrame(data, size) > (1u << 22))
        return 0;
    return fuzz_image::Run(data, size, u"fuzz/input.jpg", &C3DTextureRaw::ReadJpeg);
}
