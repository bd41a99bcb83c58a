// Two nine-part frames drawn through both renderers: one of ordinary size with a striped upper edge
// repeating four times, and one shorter than two borders whose middle row is gone.
#include "core/world.h"
#include "present/nine_patch.h"
#include "tests/present/particle_pixel_fixture.h"

#include <vector>

namespace
{
constexpr uint32_t kSide = 16;
// The nine parts' colours; the upper edge is green on its left half and blue on its right.
constexpr uint32_t kColours[9] = {0xFF0000, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                                  0xFFFFFF, 0x800000, 0x008000, 0x000080};
constexpr uint32_t kUpperRight = 0x0000FF;
constexpr uint32_t kGrey = 0x404040;

// A 16 x 16 picture, bottom row first: its left half `left`, its right half `right`.
std::vector<uint8_t> Picture(uint32_t left, uint32_t right)
{
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            const uint32_t c = x < kSide / 2 ? left : right;
            pixels.insert(pixels.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                         static_cast<uint8_t>(c), 0xFF});
        }
    return pixels;
}

class NinePatchPixelTest : public BothRenderersTest
{
protected:
    void DrawFrames(C3DEngine* engine)
    {
        m_World.m_p3DEngine = engine;
        P()->m_pWorld = &m_World;
        C3DTexture* textures[9];
        for (uint32_t k = 0; k < 9; ++k)
        {
            // Nearest texels, repeating both ways.
            textures[k] = ::MakeTexture(engine, 0x49, 32, kSide, kSide,
                                        Picture(kColours[k], k == 1 ? kUpperRight : kColours[k]), 0x6);
            ASSERT_NE(textures[k], nullptr);
        }
        CNinePatch tall(P()), short_(P());
        ASSERT_EQ(tall.Create(textures), RESULT_OK);
        ASSERT_EQ(short_.Create(textures), RESULT_OK);
        // x 16 .. 112; y 12 .. 60 with the body from 28 to 44.
        const NinePatchRect r = tall.SetRect(96, 48, 16, 0xFFFFFFFF);
        EXPECT_EQ(r.m_fTop, -24.0f);
        const float tallAt[3] = {64, 36, 0};
        tall.SetPosition(tallAt);
        // 20 high: two rows of 16 meeting at y 96.
        const NinePatchRect s = short_.SetRect(96, 20, 16, 0xFFFFFFFF);
        EXPECT_EQ(s.m_fTop, -16.0f);
        const float shortAt[3] = {64, 96, 0};
        short_.SetPosition(shortAt);

        P()->m_nClearColor = 0xFF000000 | kGrey;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        EXPECT_EQ(tall.Draw(), RESULT_OK);
        EXPECT_EQ(short_.Draw(), RESULT_OK);
        tall.ReleaseBuffers();
        short_.ReleaseBuffers();
        m_World.m_p3DEngine = nullptr;
    }

    CWorld m_World;
};

TEST_F(NinePatchPixelTest, CornersEdgesAndBodyLandInTheirCellsAtBothSizes)
{
    InBothRenderers([this](C3DEngine* engine) { DrawFrames(engine); },
                    {
                        // The tall frame, row by row; the upper edge's stripes are 8 pixels wide.
                        {24, 20, kColours[0]},
                        {36, 20, kColours[1]},
                        {44, 20, kUpperRight},
                        {52, 20, kColours[1]},
                        {92, 20, kUpperRight},
                        {104, 20, kColours[2]},
                        {24, 36, kColours[3]},
                        {64, 36, kColours[4]},
                        {104, 36, kColours[5]},
                        {24, 52, kColours[6]},
                        {64, 52, kColours[7]},
                        {104, 52, kColours[8]},
                        {10, 36, kGrey},
                        {118, 36, kGrey},
                        {64, 8, kGrey},
                        {64, 64, kGrey},
                        // The short frame: top row 80 .. 96, bottom row 96 .. 112, no body.
                        {24, 84, kColours[0]},
                        {36, 84, kColours[1]},
                        {104, 84, kColours[2]},
                        {24, 108, kColours[6]},
                        {64, 92, kColours[1]},
                        {64, 100, kColours[7]},
                        {104, 108, kColours[8]},
                        {64, 76, kGrey},
                        {64, 116, kGrey},
                    });
}
} // namespace
