/*
 * Turns top-down RGB(A) pixels into TGA or RAW file bytes. EncodeTga writes an 18-byte header,
 * collects the pixels in file order and channel order, then joins them as they are or passes them
 * to the packet encoder. Collecting first lets runs continue from one row into the next.
 */
#include "tools/file_writers/image_writers.h"

#include "tools/file_writers/little_endian_bytes.h"

namespace
{
// One pixel as the file stores it: B, G, R (A).
std::string TgaPixel(const std::string& pixels, size_t index, uint32_t bytesPerPixel)
{
    // The caller's pixels must hold width * height * bytesPerPixel bytes, since the index is not
    // checked here.
    const size_t at = index * bytesPerPixel;
    std::string out = {pixels[at + 2], pixels[at + 1], pixels[at]};
    if (bytesPerPixel == 4)
        out += pixels[at + 3];
    return out;
}

// Runs of 2 to 128 equal pixels become run packets, everything else raw packets of up to 128.
std::string EncodeTgaPackets(const std::vector<std::string>& stored)
{
    std::string out;
    size_t i = 0;
    while (i < stored.size())
    {
        size_t run = 1;
        while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i])
            ++run;
        if (run >= 2)
        {
            // The high bit marks a run packet and the low seven bits hold the length less one: 3
            // pixels give 0x82, 128 give 0xFF.
            out += static_cast<char>(0x80 + run - 1);
            out += stored[i];
            i += run;
            continue;
        }
        size_t raw = 1;
        // The raw packet stops before a pixel that equals its successor, leaving that pair to a
        // run packet: A B C C becomes raw A B, then a run of two C. The last pixel has no
        // successor and may join.
        while (i + raw < stored.size() && raw < 128 &&
               (i + raw + 1 >= stored.size() || stored[i + raw] != stored[i + raw + 1]))
            ++raw;
        out += static_cast<char>(raw - 1);
        for (size_t k = 0; k < raw; ++k)
            out += stored[i + k];
        i += raw;
    }
    return out;
}
} // namespace

std::string EncodeTga(uint16_t width, uint16_t height, uint8_t bits, const std::string& pixels,
                      bool runLength, bool topOrigin)
{
    const uint32_t bytesPerPixel = bits / 8u;
    std::string out(12, '\0');
    out[2] = static_cast<char>(runLength ? 10 : 2);
    out += LittleEndian16(width);
    out += LittleEndian16(height);
    out += static_cast<char>(bits);
    // The low bits state the alpha depth, 0x20 a top-left origin.
    out += static_cast<char>((bits == 32 ? 8 : 0) | (topOrigin ? 0x20 : 0));

    std::vector<std::string> stored;
    for (uint32_t row = 0; row < height; ++row)
    {
        const uint32_t source = topOrigin ? row : height - 1 - row;
        for (uint32_t x = 0; x < width; ++x)
            stored.push_back(TgaPixel(pixels, static_cast<size_t>(source) * width + x, bytesPerPixel));
    }
    if (runLength)
        return out + EncodeTgaPackets(stored);
    for (const std::string& pixel : stored)
        out += pixel;
    return out;
}

std::string EncodeRaw(const std::string& pixels)
{
    const size_t rowBytes = RAW_IMAGE_SIDE * 3;
    std::string out;
    // The test comes before the decrement, so the body sees rows 255 down to 0 although the
    // counter is unsigned.
    for (uint32_t row = RAW_IMAGE_SIDE; row-- > 0;)
        out += pixels.substr(row * rowBytes, rowBytes);
    return out;
}
