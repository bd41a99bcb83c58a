/*
 * Builds the palette entries for a pixel format. The table starts from the system's colours; an
 * RGBA format then replaces every entry by the colour that its index encodes, while a colour-index
 * format replaces just the first few.
 */
#include "render_gl/palette_gl.h"

#include <algorithm>

namespace
{
// The channel of entry i scaled to 0..255; a channel without bits stays 0.
BYTE Channel(uint32_t i, uint32_t shift, uint32_t bits)
{
    // Keeps out a division by zero and a shift by the full word width or more.
    if (bits == 0 || bits > 8 || shift > 31)
        return 0;
    const uint32_t maximum = (1u << bits) - 1;
    // With 3 bits at shift 5, entry 0xA0 gives 5, and 5 * 255 / 7 is 182; a full field gives 255.
    return static_cast<BYTE>(((i >> shift) & maximum) * 255 / maximum);
}
} // namespace

std::vector<PALETTEENTRY> BuildLogicalPalette(const PIXELFORMATDESCRIPTOR& format,
                                              const std::vector<PALETTEENTRY>& system)
{
    // 4 colour bits give 16 entries; 8 or more give 256.
    const uint32_t count = format.cColorBits >= 8 ? 256u : 1u << format.cColorBits;
    std::vector<PALETTEENTRY> entries(count, PALETTEENTRY{0, 0, 0, 0});
    std::copy_n(system.begin(), std::min<size_t>(system.size(), count), entries.begin());
    if (format.iPixelType == PFD_TYPE_RGBA)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            entries[i].peRed = Channel(i, format.cRedShift, format.cRedBits);
            entries[i].peGreen = Channel(i, format.cGreenShift, format.cGreenBits);
            entries[i].peBlue = Channel(i, format.cBlueShift, format.cBlueBits);
            entries[i].peFlags = 0;
        }
        return entries;
    }
    // PC_NOCOLLAPSE gives the colour its own palette slot instead of matching it to an existing
    // one.
    static const PALETTEENTRY FIRST[4] = {{0, 0, 0, PC_NOCOLLAPSE},
                                          {255, 0, 0, PC_NOCOLLAPSE},
                                          {0, 255, 0, PC_NOCOLLAPSE},
                                          {0, 0, 255, PC_NOCOLLAPSE}};
    std::copy_n(FIRST, std::min<size_t>(4, count), entries.begin());
    return entries;
}
