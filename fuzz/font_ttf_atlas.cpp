// Reads fuzzed bytes as a TrueType font packed into a glyph atlas: byte 0 gives the character size (1 to
// 64), byte 1 the space size, bytes 2 to 9 eight character codes (32 plus the byte; 32 itself stands for
// no code), the rest is the face. A packed atlas is a power of two rows high, its coverage fills it, and
// every cell lies inside its rows, right of the padded row start; a refused face packs nothing.
#include "fuzz/fuzz_check.h"
#include "present/zelph_font_glyph_atlas.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr size_t kHeaderSize = 10;
constexpr uint32_t kCodes = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= kHeaderSize)
        return 0;
    const uint8_t charSize = static_cast<uint8_t>(1 + data[0] % 64);
    uint32_t codes[kCodes];
    for (uint32_t i = 0; i < kCodes; ++i)
        codes[i] = data[2 + i] == 0 ? 0 : 32u + data[2 + i];
    // The face in a block of its own, so that a read past it shows.
    const std::vector<uint8_t> face(data + kHeaderSize, data + size);

    FontAtlas atlas;
    if (Failed(RenderFontAtlas(face.data(), face.size(), codes, kCodes, charSize, data[1], atlas)))
    {
        Check(atlas.m_nHeight == 0 && atlas.m_Coverage.empty());
        return 0;
    }
    const uint32_t height = atlas.m_nHeight;
    Check(height >= ATLAS_MIN_HEIGHT && (height & (height - 1)) == 0);
    Check(atlas.m_Coverage.size() == static_cast<size_t>(ATLAS_WIDTH) * height);
    for (uint32_t i = 0; i < ATLAS_CELLS; ++i)
    {
        const GlyphRect& rect = atlas.m_aRects[i];
        if (i >= kCodes || codes[i] == 0)
        {
            Check(rect.m_fUMin == 0.0f && rect.m_fUMax == 0.0f && rect.m_fVMin == 0.0f &&
                  rect.m_fVMax == 0.0f);
            continue;
        }
        Check(rect.m_fUMin >= static_cast<float>(ATLAS_PADDING) / ATLAS_WIDTH && rect.m_fUMin < 1.0f);
        Check(rect.m_fUMax >= rect.m_fUMin);
        Check(rect.m_fVMin >= 0.0f && rect.m_fVMin <= rect.m_fVMax && rect.m_fVMax <= 1.0f);
    }
    Check(AtlasBottomUp(atlas).size() == atlas.m_Coverage.size());
    return 0;
}
