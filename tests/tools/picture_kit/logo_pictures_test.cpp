/*
 * Draws the logos and title layers, decodes them back to RGBA and judges them by sampled pixels in
 * bands of rows rather than against stored images. Each picture goes through Decoded, and Count
 * then sums the gold, opaque and clear points between two rows. Gold is held to loose bounds,
 * which leave room for changes in letter shapes, while clear areas must match an exact number of
 * samples.
 */
#include "tools/picture_kit/logo_pictures.h"
#include "tools/picture_kit/picture_decoding.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct Counts
{
    int gold = 0, opaque = 0, clear = 0;
};

// Points of the rows (every other one each way): gold ones, opaque ones and fully clear ones.
Counts Count(const RgbaImage& image, uint32_t top, uint32_t bottom)
{
    Counts counts;
    for (uint32_t y = top; y < bottom; y += 2)
        for (uint32_t x = 0; x < image.width; x += 2)
        {
            // Read as unsigned, since where plain char is signed a byte of 255 would come out as
            // -1 and fail the comparisons below.
            const auto* p =
                reinterpret_cast<const unsigned char*>(&image.pixels[(size_t{y} * image.width + x) * 4]);
            // Blue must lie more than 40 below green: (212, 175, 55) counts because 95 < 175,
            // while white fails because 295 is not below 255.
            counts.gold += p[3] > 200 && p[0] > 170 && p[1] > 120 && p[2] + 40 < p[1];
            counts.opaque += p[3] == 255;
            counts.clear += p[3] == 0;
        }
    return counts;
}

RgbaImage Decoded(const std::string& bytes)
{
    RgbaImage image;
    // A non-fatal check, because ASSERT can only be used in a function returning void; the callers
    // check the size next.
    EXPECT_TRUE(DecodePicture(bytes, image));
    return image;
}

TEST(LogoPictures, EveryLogoWritesItsNameInGoldOverItsGround)
{
    const std::pair<const char*, std::function<std::string(const std::string&)>> logos[] = {
        {"splash", SplashLogo},
        {"publisher", PublisherLogo},
        {"studio", StudioLogo},
        {"collection", CollectionLogo}};
    for (const auto& [name, draw] : logos)
    {
        const RgbaImage logo = Decoded(draw(kMainFontFace));
        ASSERT_EQ(logo.width, 1024u) << name;
        ASSERT_EQ(logo.height, 1024u) << name;
        // The name's band holds the gold letters; the sky above it has none, the padding is black.
        EXPECT_GT(Count(logo, 480, 620).gold, 1500) << name;
        EXPECT_LT(Count(logo, 0, 40).gold, 50) << name;
        const auto* padding =
            reinterpret_cast<const unsigned char*>(&logo.pixels[(size_t{900} * 1024 + 500) * 4]);
        EXPECT_LT(padding[0] + padding[1] + padding[2], 30) << name;
    }
    EXPECT_THROW(PublisherLogo("/nowhere/face.ttf"), PictureSourceError);
}

TEST(LogoPictures, TheTitleLayersStackAPlateOverTheGroundOverTheSky)
{
    const RgbaImage plate = Decoded(TitlePlate(kMainFontFace));
    ASSERT_EQ(plate.width, 512u);
    EXPECT_GT(Count(plate, 120, 200).gold, 800);
    EXPECT_GT(Count(plate, 110, 210).opaque, 10000);
    const Counts below = Count(plate, 300, 512);
    // Half of the 512 columns by half of the 212 rows, so one sampled point that is not fully
    // clear fails the test.
    EXPECT_EQ(below.clear, 256 * 106);

    for (uint32_t screen : {0u, 1u})
    {
        const ScreenLayers layers = ScreenLayerPictures(screen);
        const RgbaImage sky = Decoded(layers.sky);
        const RgbaImage hills = Decoded(layers.hills);
        ASSERT_EQ(sky.width, 512u);
        ASSERT_EQ(hills.height, 512u);
        EXPECT_EQ(Count(sky, 0, 512).opaque, 256 * 256) << screen;
        // Clear above the ground's edge, opaque at the foot.
        EXPECT_EQ(Count(hills, 0, 64).clear, 256 * 32) << screen;
        EXPECT_EQ(Count(hills, 448, 512).opaque, 256 * 32) << screen;
    }
}
} // namespace
