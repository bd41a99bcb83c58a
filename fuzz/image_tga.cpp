// TGA decoding (both compressions) from memory and from a limited C stream.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_image::Run(data, size, u"fuzz/input.tga", &C3DTextureRaw::ReadTga);
}
