// TGA: uncompressed (type 2) and run-length (type 10) true colour, 24 or 32 bits, no image ID, no colour
// map, origin 0. Rows are taken in file order; pixels B, G, R (A) become R, G, B (A).
#include "core/little_endian.h"
#include "engine3d/image_codec.h"

#include <cstdlib>

namespace
{
constexpr uint32_t TGA_FIXED_SIZE = 12;
constexpr uint32_t TGA_IMAGE_FIELDS_SIZE = 6;
constexpr uint8_t TGA_UNCOMPRESSED = 2;
constexpr uint8_t TGA_RUN_LENGTH = 10;
constexpr uint32_t TGA_PACKET_PIXELS = 128;

struct TgaLayout
{
    uint8_t m_nType;
    uint16_t m_nWidth;
    uint16_t m_nHeight;
    uint32_t m_nBytesPerPixel;
};

// The 12 fixed bytes: everything 0 but the image type, 2 or 10.
bool ReadTgaFixedPart(CImageInput& input, TgaLayout& layout)
{
    uint8_t fixed[TGA_FIXED_SIZE];
    if (!input.ReadExactly(fixed, TGA_FIXED_SIZE))
        return false;
    // Byte 0 being 0 also means that no image ID follows, so the pixels start right after the 18
    // header bytes.
    for (uint32_t i = 0; i < TGA_FIXED_SIZE; ++i)
        if (i != 2 && fixed[i] != 0)
            return false;
    layout.m_nType = fixed[2];
    return layout.m_nType == TGA_UNCOMPRESSED || layout.m_nType == TGA_RUN_LENGTH;
}

// Continues where ReadTgaFixedPart stopped, so it must run second. The sixth byte is consumed to
// bring the input to the first pixel, but its value is not looked at.
bool ReadTgaImageFields(CImageInput& input, TgaLayout& layout)
{
    uint8_t fields[TGA_IMAGE_FIELDS_SIZE];
    if (!input.ReadExactly(fields, TGA_IMAGE_FIELDS_SIZE))
        return false;
    layout.m_nWidth = LoadLittleEndian16(fields);
    layout.m_nHeight = LoadLittleEndian16(fields + 2);
    const uint8_t bits = fields[4];
    layout.m_nBytesPerPixel = bits / 8u;
    // Refusing a zero side keeps the later pixel counts above 0, and the depth test leaves 3 or 4
    // as bytes per pixel.
    return layout.m_nWidth != 0 && layout.m_nHeight != 0 && (bits == 24 || bits == 32);
}

// The two pixels must not overlap: target[0] is written before source[0] is read, so an in-place
// call would lose the blue value.
void StoreTgaPixel(const uint8_t* source, uint8_t* target, uint32_t bytesPerPixel)
{
    target[0] = source[2];
    target[1] = source[1];
    target[2] = source[0];
    if (bytesPerPixel == 4)
        target[3] = source[3];
}

ResultCode ReadTgaUncompressed(CImageInput& input, const TgaLayout& layout, uint8_t** pixels,
                               CWorldPrivate* world)
{
    const size_t size = ImageByteCount(layout.m_nWidth, layout.m_nHeight, layout.m_nBytesPerPixel);
    // The header's size against the bytes there are, before allocating.
    if (size > input.GetRemaining())
        return RESULT_FAIL;
    uint8_t* image = static_cast<uint8_t*>(std::malloc(size));
    if (image == nullptr)
        return StoreLastError(world, RESULT_OUT_OF_MEMORY);
    if (!input.ReadExactly(image, static_cast<uint32_t>(size)))
    {
        std::free(image);
        return RESULT_FAIL;
    }
    // Swaps in place, which needs the saved blue byte: 10 20 30 becomes 30 20 10. A fourth byte,
    // alpha, stays where it is.
    for (size_t i = 0; i < size; i += layout.m_nBytesPerPixel)
    {
        const uint8_t blue = image[i];
        image[i] = image[i + 2];
        image[i + 2] = blue;
    }
    *pixels = image;
    return RESULT_OK;
}

// Packets: h >= 128 repeats the next pixel h - 127 times, h < 128 is followed by h + 1 pixels. Packets
// may cross rows but never the image's end.
bool ReadTgaPackets(CImageInput& input, const TgaLayout& layout, uint8_t* image)
{
    const uint32_t bpp = layout.m_nBytesPerPixel;
    const size_t total = static_cast<size_t>(layout.m_nWidth) * layout.m_nHeight;
    // 512 bytes, enough for the longest literal packet: 128 pixels of 4 bytes.
    uint8_t packet[TGA_PACKET_PIXELS * 4];
    size_t written = 0;
    while (written < total)
    {
        uint8_t head = 0;
        if (!input.ReadExactly(&head, 1))
            return false;
        const bool run = head >= 128;
        // Both forms give 1 to 128: head 130 is a run of 3, head 2 announces 3 separate pixels. A
        // count of at least 1 makes the loop advance on each pass.
        const uint32_t count = run ? head - 127u : head + 1u;
        // Checked before the packet is written out; written never exceeds total, so the
        // subtraction cannot wrap.
        if (count > total - written)
            return false;
        if (!input.ReadExactly(packet, (run ? 1 : count) * bpp))
            return false;
        uint8_t* out = image + written * bpp;
        // A run reads its one stored pixel again for each copy, while a literal packet moves
        // through the buffer.
        for (uint32_t i = 0; i < count; ++i, out += bpp)
            StoreTgaPixel(packet + (run ? 0 : i * bpp), out, bpp);
        written += count;
    }
    return true;
}

ResultCode ReadTgaRle(CImageInput& input, const TgaLayout& layout, uint8_t** pixels, CWorldPrivate* world)
{
    // Each packet holds at most 128 pixels in at least 1 + bytes-per-pixel bytes.
    const size_t total = static_cast<size_t>(layout.m_nWidth) * layout.m_nHeight;
    // Rounded up: 129 pixels need 2 packets, so at 24 bits at least 2 x 4 = 8 bytes must be left.
    // This is a lower bound; a file that passes can still run short in ReadTgaPackets.
    const size_t fewestPackets = (total + TGA_PACKET_PIXELS - 1) / TGA_PACKET_PIXELS;
    if (fewestPackets * (1 + layout.m_nBytesPerPixel) > input.GetRemaining())
        return RESULT_FAIL;
    uint8_t* image = static_cast<uint8_t*>(std::malloc(total * layout.m_nBytesPerPixel));
    if (image == nullptr)
        return StoreLastError(world, RESULT_OUT_OF_MEMORY);
    if (!ReadTgaPackets(input, layout, image))
    {
        std::free(image);
        return RESULT_FAIL;
    }
    *pixels = image;
    return RESULT_OK;
}
} // namespace

ResultCode ReadTgaImage(CImageInput& input, DecodedImage& image, CWorldPrivate* world)
{
    TgaLayout layout = {};
    if (!ReadTgaFixedPart(input, layout) || !ReadTgaImageFields(input, layout))
        return RESULT_FAIL;
    uint8_t* pixels = nullptr;
    const ResultCode result = layout.m_nType == TGA_UNCOMPRESSED
                                  ? ReadTgaUncompressed(input, layout, &pixels, world)
                                  : ReadTgaRle(input, layout, &pixels, world);
    // Running out of memory also comes back as RESULT_FAIL here; the helper has by then handed
    // RESULT_OUT_OF_MEMORY to StoreLastError.
    if (result != RESULT_OK)
        return RESULT_FAIL;
    return StoreDecodedImage(image, layout.m_nBytesPerPixel, layout.m_nWidth, layout.m_nHeight, pixels);
}
