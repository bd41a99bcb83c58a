// PNG decoding from memory and from a limited C stream.
#include "fuzz/image_fuzz.h"

namespace
{
uint32_t ReadU32BigEndian(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Keep each run small: skip headers announcing more than 4 million pixels.
    if (size >= 24 &&
        static_cast<uint64_t>(ReadU32BigEndian(data + 16)) * ReadU32BigEndian(data + 20) > (1u << 22))
        return 0;
    return fuzz_image::Run(data, size, u"fuzz/input.png", &C3DTextureRaw::ReadPng);
}
