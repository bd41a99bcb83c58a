// Headerless RAW decoding from memory and from a limited C stream. Only inputs of exactly 196,608 bytes
// decode (and then go through the shrink), which mutation alone seldom hits: seed a run with such a file,
// e.g. `head -c 196608 /dev/urandom > corpus/seed.raw`, and pass -max_len=196608 -len_control=0.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_image::Run(data, size, u"fuzz/input.raw", &C3DTextureRaw::ReadRaw);
}
