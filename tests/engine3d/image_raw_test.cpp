// Headerless RAW images: exactly 256 x 256 RGB, taken as stored.
#include "tests/engine3d/image_test_support.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

namespace
{
// Row y of the picture (0 at the top) holds bytes y, 255 - y, x.
std::string Picture()
{
    std::string pixels;
    for (uint32_t y = 0; y < RAW_IMAGE_SIDE; ++y)
        for (uint32_t x = 0; x < RAW_IMAGE_SIDE; ++x)
            pixels += Bytes({static_cast<int>(y), static_cast<int>(255 - y), static_cast<int>(x)});
    return pixels;
}
} // namespace

TEST(ImageRaw, ExactSizeIsTakenAsStoredFromEverySource)
{
    const std::string picture = Picture();
    const std::string stored = EncodeRaw(picture);
    ASSERT_EQ(stored.size(), 196608u);
    for (ImageSource source : kImageSources)
    {
        SCOPED_TRACE(SourceName(source));
        auto world = MakeImageWorld();
        TestImage image(world.get());
        ASSERT_EQ(LoadImageFrom(source, image, "textures/picture.raw", stored), RESULT_OK);
        EXPECT_EQ(image.m_nBitsPerPixel, 24);
        EXPECT_EQ(image.m_nWidth, 256);
        EXPECT_EQ(image.m_nHeight, 256);
        EXPECT_EQ(PixelBytes(image), stored);
        // The writer stores the bottom row first, so the picture's top row is the last memory row.
        EXPECT_EQ(MemoryRow(image, 255), picture.substr(0, 768));
    }
}

TEST(ImageRaw, OneByteOffIsRefused)
{
    const std::string stored = EncodeRaw(Picture());
    for (ImageSource source : kImageSources)
        for (const std::string& bytes : {stored.substr(1), stored + "x"})
        {
            SCOPED_TRACE(std::string(SourceName(source)) + " " + std::to_string(bytes.size()));
            auto world = MakeImageWorld();
            TestImage image(world.get());
            EXPECT_EQ(LoadImageFrom(source, image, "textures/picture.raw", bytes), RESULT_FAIL);
            EXPECT_EQ(image.m_pPixels, nullptr);
        }
}
