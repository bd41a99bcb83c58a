// Headerless RAW decoding from memory and from a limited C stream. Only inputs of exactly 196,608 bytes
// decode (and then go through the shrink), which mutation alone seldom hits: the corpus holds such a
// picture and image_raw.max_len lets the run keep inputs of its length.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_image::Run(data, size, u"fuzz/input.raw", &C3DTextureRaw::ReadRaw);
}
