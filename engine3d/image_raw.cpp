// Headerless RAW: exactly 256 x 256 pixels of R, G, B, taken as stored.
#include "engine3d/image_codec.h"

#include <cstdlib>

namespace
{
constexpr uint16_t RAW_SIDE = 256;
constexpr uint32_t RAW_SIZE = RAW_SIDE * RAW_SIDE * 3;
} // namespace

ResultCode ReadRawImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world)
{
    // Testing for exactly 196608 bytes (256 x 256 x 3) before the malloc turns away a file of
    // another length without allocating.
    if (input.GetRemaining() != RAW_SIZE)
        return RESULT_FAIL;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(RAW_SIZE));
    if (pixels == nullptr)
        return StoreLastError(world, RESULT_OUT_OF_MEMORY);
    if (!input.ReadExactly(pixels, RAW_SIZE))
    {
        std::free(pixels);
        return RESULT_FAIL;
    }
    // Only the failed read above frees the block; after this call the function leaves it alone.
    return StoreDecodedImage(image, 3, RAW_SIDE, RAW_SIDE, pixels);
}
